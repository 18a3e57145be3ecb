/*
 * Creates every reference window once and keeps it both in the form registry and in a guarded
 * list. It also wires each window to the data module's picker launchers and the menu openers.
 * registerList gives a list a picker entry, with an argument setter when the list takes one, and,
 * if asked, a menu opener. registerShow gives any dialog an opener. Openers and setters hold
 * QPointer guards, so they do nothing once their window is gone.
 */
#include "reference/forms_reference.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/modal.h"
#include "core/openers.h"
#include "reference/artefacts/forms_artefacts.h"
#include "reference/chemistry/forms_chemistry.h"
#include "reference/geology/forms_geology.h"
#include "reference/geology/mgradetorzs.h"
#include "reference/lists/refedit.h"
#include "reference/lists/reflist.h"
#include "reference/lists/simplelists.h"
#include "reference/literature/forms_literature.h"
#include "reference/people/forms_people.h"
#include "reference/places/forms_places.h"

#include <QPointer>
#include <vector>

namespace reference {
namespace {

std::vector<QPointer<QDialog>>& created()
{
    static std::vector<QPointer<QDialog>> w;
    return w;
}

void createPair(const RefDesc& d)
{
    // A description without an edit class gets no editor, and the list then receives nullptr.
    RefEdit* editor = d.editClass.isEmpty() ? nullptr : keep(new RefEdit(d));
    // pickOnly lists are reachable only through their launcher, not from the menu.
    registerList(keep(new RefList(d, editor)), !d.pickOnly);
}

}  // namespace

void keepWindow(QDialog* window)
{
    core::Forms::add(window);
    // The QPointer turns null if the window is deleted elsewhere, so destroyForms then deletes
    // nothing twice.
    created().emplace_back(window);
}

void registerShow(QDialog* window)
{
    QPointer<QDialog> guarded(window);
    core::registerOpener(window->objectName(), [guarded] {
        if (guarded) core::showModal(guarded);
    });
}

void registerList(RefList* list, bool menuItem)
{
    const RefDesc& d = list->desc();
    QPointer<RefList> guarded(list);
    std::function<void(const QStringList&)> prepare;
    // Lists that take no argument are registered with an empty prepare function.
    if (d.arg != ListArg::None)
        prepare = [guarded](const QStringList& args) {
            // Only the first launcher argument is used; value(0) yields an empty string when none
            // was passed.
            if (guarded) guarded->setArg(args.value(0));
        };
    core::dm().registerPicker(d.launcher, list, prepare);

    if (!menuItem) return;
    core::registerOpener(d.listClass, [guarded] {
        if (!guarded) return;
        const RefDesc& desc = guarded->desc();
        // Only a menu opening applies the description's menu argument and browse flag; a pick
        // through the launcher leaves them alone.
        if (!desc.menuArg.isEmpty()) guarded->setArg(desc.menuArg);
        if (desc.menuSetsFlag) guarded->setBrowse(1);
        core::showModal(guarded);
    });
}

void createForms()
{
    for (const RefDesc& d : simpleLists()) createPair(d);
    createPair(quantityNames());
    createPair(mgradeList());
    createPeopleForms();
    createPlacesForms();
    createArtefactForms();
    createGeologyForms();
    createLiteratureForms();
    createChemistryForms();
}

void destroyForms()
{
    // Deleting a null pointer does nothing, so windows already destroyed are skipped.
    for (auto& w : created()) delete w.data();
    created().clear();
}

RefList* listWindow(const QString& listClass) { return core::Forms::get<RefList>(listClass); }
RefEdit* editWindow(const QString& editClass) { return core::Forms::get<RefEdit>(editClass); }

}  // namespace reference
