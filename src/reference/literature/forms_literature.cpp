/*
 * Builds the book list, the editor that picks books from it, and a register list handed that
 * editor, then registers both lists.
 */
#include "reference/literature/forms_literature.h"

#include "reference/forms_reference.h"
#include "reference/literature/litmod.h"
#include "reference/literature/littorzs.h"

namespace reference {

void createLiteratureForms()
{
    auto* books = keep(new LitList(LitList::Kind::Books, nullptr));
    auto* editor = keep(new Tlitm(books));
    registerList(keep(new LitList(LitList::Kind::Register, editor)), true);
    registerList(books, false);
}

}  // namespace reference
