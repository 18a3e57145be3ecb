/*
 * Builds the people windows in dependency order: the contact dialog goes into the person editor,
 * which goes into the institution editor, and the person and institution lists are registered with
 * their editors.
 */
#include "reference/people/forms_people.h"

#include "reference/forms_reference.h"
#include "reference/lists/reflist.h"
#include "reference/people/elerhetomod.h"
#include "reference/people/labormod.h"
#include "reference/people/labortorzs.h"
#include "reference/people/szemelymod.h"
#include "reference/people/szemelytorzs.h"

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
