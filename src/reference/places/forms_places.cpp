/*
 * Creates each locality window once and links them. The alternative-name dialog goes into the
 * locality editor, and the editor goes into the maintenance tree. The reduced upward tree gets no
 * editor. Both trees are registered as pickers.
 */
#include "reference/places/forms_places.h"

#include "core/datam.h"
#include "reference/forms_reference.h"
#include "reference/lists/reflist.h"
#include "reference/places/alt_loc.h"
#include "reference/places/loc_fa_f.h"
#include "reference/places/localitymod.h"
#include "reference/places/localitytorzs.h"

namespace reference {

void createPlacesForms()
{
    core::Tdm& dm = core::dm();
    // The order matters because each window receives the one made before it: Talt_loc, then
    // Tlocalitym, then the maintenance tree.
    auto* altName = keep(new Talt_loc);
    auto* locality = keep(new Tlocalitym(altName));
    auto* tree = keep(new LocalityTree(LocalityTree::Role::Maintain, locality));
    auto* upward = keep(new LocalityTree(LocalityTree::Role::Upward, nullptr));

    registerList(keep(new RefList(localityList(), locality)), false);  // only the launcher opens it

    // These names are exactly what each tree's launcher() returns, so the slot a tree writes on
    // "Ok" is the one its picker name stands for.
    dm.registerPicker(QStringLiteral("localityfa"), tree);
    dm.registerPicker(QStringLiteral("localityfa2"), upward);
    registerShow(tree);
}

}  // namespace reference
