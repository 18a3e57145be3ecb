/*
 * Creates the geological unit and time windows. For each there is an editor, a maintaining tree
 * that uses it and gets a "Basic data" opener, and a picking tree without an editor that is
 * reachable only through its launcher.
 */
#include "reference/geology/forms_geology.h"

#include "core/datam.h"
#include "reference/forms_reference.h"
#include "reference/geology/geo_un_f.h"
#include "reference/geology/geo_un_mod.h"
#include "reference/geology/kor_f.h"
#include "reference/geology/kormod.h"

namespace reference {
namespace {

// a tree that its launcher and its "Basic data" item open
void registerTree(TreeWindow* tree, bool menuItem)
{
    // The tree is registered under the launcher name it reports itself.
    core::dm().registerPicker(tree->launcher(), tree);
    if (menuItem) registerShow(tree);
}

}  // namespace

void createGeologyForms()
{
    auto* unit = keep(new Tgeo_un_mod);
    registerTree(keep(new GeoUnitTree(TreeWindow::Role::Maintain, unit)), true);
    registerTree(keep(new GeoUnitTree(TreeWindow::Role::Pick, nullptr)), false);

    auto* time = keep(new Tkorm);
    registerTree(keep(new KorTree(TreeWindow::Role::Maintain, time)), true);
    registerTree(keep(new KorTree(TreeWindow::Role::Pick, nullptr)), false);
}

}  // namespace reference
