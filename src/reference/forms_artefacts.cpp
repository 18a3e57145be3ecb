/*
 * Creates the artefact editor with its alternative-name window, and registers the artefact list
 * with that editor as both a launcher picker and a menu item.
 */
#include "reference/forms_artefacts.h"

#include "reference/alt_art.h"
#include "reference/artmod.h"
#include "reference/arttorzs.h"
#include "reference/forms_reference.h"
#include "reference/reflist.h"

namespace reference {

void createArtefactForms()
{
    auto* altName = keep(new Talt_art);
    auto* artefact = keep(new Tartm(altName));
    registerList(keep(new RefList(artList(), static_cast<RecordEditor*>(artefact))), true);
}

}  // namespace reference
