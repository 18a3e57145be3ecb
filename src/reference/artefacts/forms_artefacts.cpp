/*
 * Creates the alternative-name dialog and hands it to a new artefact editor. Then registers the
 * artefact list with that editor; each object is passed through keep.
 */
#include "reference/artefacts/forms_artefacts.h"

#include "reference/artefacts/alt_art.h"
#include "reference/artefacts/artmod.h"
#include "reference/artefacts/arttorzs.h"
#include "reference/forms_reference.h"
#include "reference/lists/reflist.h"

namespace reference {

void createArtefactForms()
{
    auto* altName = keep(new Talt_art);
    auto* artefact = keep(new Tartm(altName));
    registerList(keep(new RefList(artList(), static_cast<RecordEditor*>(artefact))), true);
}

}  // namespace reference
