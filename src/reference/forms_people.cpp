/*
 * Builds the contact, person and institution editors in dependency order, each handed to the next.
 * It registers the people and institution lists as pickers and menu items.
 */
#include "reference/forms_people.h"

#include "reference/elerhetomod.h"
#include "reference/forms_reference.h"
#include "reference/labormod.h"
#include "reference/labortorzs.h"
#include "reference/reflist.h"
#include "reference/szemelymod.h"
#include "reference/szemelytorzs.h"

namespace reference {

void createPeopleForms()
{
    auto* contact = keep(new Telerhetom);
    auto* person = keep(new Tszemelym(contact));
    auto* institution = keep(new Tlaborm(person));

    registerList(keep(new RefList(peopleList(), person)), true);
    registerList(keep(new RefList(institutionList(), institution)), true);
}

}  // namespace reference
