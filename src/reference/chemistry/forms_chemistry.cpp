/*
 * Builds each chemistry window once, hooks the element and isotope registers into the picker and
 * opener tables, and returns the register windows by name.
 */
#include "reference/chemistry/forms_chemistry.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/modal.h"
#include "core/openers.h"
#include "reference/chemistry/elemmod.h"
#include "reference/chemistry/elemtorzs.h"
#include "reference/chemistry/isotopm.h"
#include "reference/chemistry/isotoptorzs.h"
#include "reference/chemistry/metelem_mt.h"
#include "reference/forms_reference.h"

#include <QPointer>

namespace reference {

void createChemistryForms()
{
    // The QPointer lets the lambdas below detect a deleted window and do nothing.
    QPointer<Telemt> elements = keep(new Telemt(keep(new Telemm)));
    core::dm().registerPicker(QStringLiteral("elemtorzs"), elements, [elements](const QStringList& args) {
        // The picker's first argument is the method id; with no arguments args.value(0) gives "",
        // which clears the filter.
        if (elements) elements->setMethodId(args.value(0));
    });
    core::registerOpener(QStringLiteral("Telemt"), [elements] {
        if (!elements) return;
        // Opened from the menu, the window browses, so a double-click edits; done resets this flag
        // on close.
        elements->setBrowse(1);
        core::showModal(elements);
    });

    QPointer<TIsotops> isotopes = keep(new TIsotops(keep(new Tisotopm)));
    core::dm().registerPicker(QStringLiteral("isotoptorzs"), isotopes);
    core::registerOpener(QStringLiteral("TIsotops"), [isotopes] {
        if (!isotopes) return;
        // Opened from the menu, the isotope window shows both kinds.
        isotopes->setKinds(true, true);
        core::showModal(isotopes);
    });

    // The method-element table is given the same element window.
    registerShow(keep(new Tmet_elem_mt(elements)));
}

Telemt* elementWindow() { return core::Forms::get<Telemt>(QStringLiteral("Telemt")); }
TIsotops* isotopeWindow() { return core::Forms::get<TIsotops>(QStringLiteral("TIsotops")); }

}  // namespace reference
