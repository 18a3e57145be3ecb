/*
 * Creates the locality editor and two locality trees: a maintaining one that edits through the
 * editor, and an upward one without an editor. Both trees are registered as pickers under their
 * launcher names, and only the maintaining tree gets a menu opener.
 */
#include "reference/forms_places.h"

#include "core/datam.h"
#include "reference/alt_loc.h"
#include "reference/forms_reference.h"
#include "reference/loc_fa_f.h"
#include "reference/localitymod.h"
#include "reference/localitytorzs.h"
#include "reference/reflist.h"

namespace reference {

void createPlacesForms()
{
    core::Tdm& dm = core::dm();
    auto* altName = keep(new Talt_loc);
    auto* locality = keep(new Tlocalitym(altName));
    auto* tree = keep(new LocalityTree(LocalityTree::Role::Maintain, locality));
    auto* upward = keep(new LocalityTree(LocalityTree::Role::Upward, nullptr));

    registerList(keep(new RefList(localityList(), locality)), false);  // only the launcher opens it

    dm.registerPicker(QStringLiteral("localityfa"), tree);
    dm.registerPicker(QStringLiteral("localityfa2"), upward);
    registerShow(tree);
}

}  // namespace reference
