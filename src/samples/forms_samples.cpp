#include "samples/forms_samples.h"

#include "core/forms.h"
#include "core/modal.h"
#include "core/openers.h"
#include "samples/editor/samplem2_f.h"
#include "samples/list/samplet2_form.h"
#include "samples/search/search_panel.h"
#include "samples/sections/chemical/addmetod_f.h"
#include "samples/sections/chemical/chemical_page.h"
#include "samples/sections/colour/colour_page.h"
#include "samples/sections/conservation/konz_page.h"
#include "samples/sections/description/desc_page.h"
#include "samples/sections/identification/ident_page.h"
#include "samples/sections/isotopes/isotopadd_f.h"
#include "samples/sections/isotopes/isotope_page.h"
#include "samples/sections/literature/litlink_actions.h"
#include "samples/sections/literature/litlinks.h"
#include "samples/sections/macromicro/micro_page.h"
#include "samples/sections/measurements/meres_section.h"
#include "samples/sections/measurements/meresm_f.h"
#include "samples/sections/minerals/mineraladd_f.h"
#include "samples/sections/minerals/technique_page.h"
#include "samples/sections/photos/addpicture_f.h"
#include "samples/sections/photos/nagykep_f.h"
#include "samples/sections/photos/photos_page.h"
#include "samples/sections/values/values_page.h"

#include <QPointer>
#include <initializer_list>
#include <vector>

namespace samples {
namespace {
QPointer<Tsamplet2>& list()
{
    static QPointer<Tsamplet2> w;
    return w;
}
QPointer<Tsamplem2>& editor()
{
    static QPointer<Tsamplem2> w;
    return w;
}
// the dialogs of the editor's sections
std::vector<QPointer<QDialog>>& dialogs()
{
    static std::vector<QPointer<QDialog>> d;
    return d;
}
}  // namespace

void createForms()
{
    // the sections of the editor; later sections register here too, before the
    // editor is made
    registerIdentSection();
    registerDescSection();
    registerLitLinksSection();
    registerLitLinkActions();
    registerPhotoSection();
    registerTechniqueSections();
    registerMeasurementSection();
    registerColourSection();
    registerKonzSection();
    registerValueSections();
    registerMacroMicroSections();
    registerChemicalSection();
    registerIsotopeSection();
    search::registerSearchPanel();

    for (QDialog* d : std::initializer_list<QDialog*>{new Tmeresm, new Tmineraladd, new Taddpicture, new Tnagykep, new Taddmetod2, new Tisotopadd}) {
        core::Forms::add(d);
        dialogs().emplace_back(d);
    }
    editor() = new Tsamplem2;
    core::Forms::add(editor());
    list() = new Tsamplet2;
    core::Forms::add(list());
    core::registerOpener(QStringLiteral("Tsamplet2"), [] {
        if (!list()) return;
        list()->browse_mode = 1;
        core::showModal(list());
    });
    // the main window's "Find" shortcut: the list with the cursor in its "Find" field
    core::registerOpener(QStringLiteral("Tsamplet2.find"), [] {
        if (!list() || list()->isVisible()) return;
        list()->browse_mode = 1;
        list()->focusFindOnShow();
        core::showModal(list());
    });
}

void destroyForms()
{
    core::unregisterOpener(QStringLiteral("Tsamplet2"));
    core::unregisterOpener(QStringLiteral("Tsamplet2.find"));
    delete list().data();
    delete editor().data();
    for (auto& d : dialogs()) delete d.data();
    dialogs().clear();
}

Tsamplet2* sampleList() { return list(); }
Tsamplem2* sampleEditor() { return editor(); }

}  // namespace samples
