/*
 * Creates and destroys the samples module's windows. At start-up it gives the change history
 * readable names for the section tables' fields and codes, then registers every editor section.
 * Next it creates the section dialogs, the editor and the sample list, and registers the openers
 * that show the list. The list and the editor are held in QPointers, so the accessors return null
 * before createForms and after a window is deleted. destroyForms unregisters the openers before
 * deleting anything.
 */
#include "samples/forms_samples.h"

#include "core/forms.h"
#include "core/history/captions.h"
#include "core/history/valuenames.h"
#include "core/modal.h"
#include "core/openers.h"
#include "samples/editor/meres_types.h"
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
#include "samples/sections/photos/photo_sql.h"
#include "samples/sections/photos/photos_page.h"
#include "samples/sections/values/values_page.h"
#include "samples/sections/values/valuetables.h"

#include <QPointer>
#include <initializer_list>
#include <vector>

namespace samples {
namespace {
QPointer<Tsamplet2>& list()
{
    // A QPointer clears itself when its widget is deleted, which is why the openers test it before
    // use.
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
    // Kept so destroyForms can delete the dialogs createForms made. An entry whose dialog is
    // already gone yields null, and deleting null does nothing.
    static std::vector<QPointer<QDialog>> d;
    return d;
}

// The history names the fields and codes of the sections by the words of their own
// tables: the value pages' fields, the measurement types, measured materials,
// photo categories and the sections a literature link belongs to.
void addHistoryNames()
{
    // Codes 0 to 2 name the sections that have no table of their own. Each value table and each
    // measurement type then appends its link type, and the whole list names mint_lit.type.
    std::vector<std::pair<QString, QString>> sections = {{QStringLiteral("0"), QStringLiteral("Literature")},
                                                         {QStringLiteral("1"), QStringLiteral("Description")},
                                                         {QStringLiteral("2"), QStringLiteral("Color and Fabric")}};
    for (const ValueTable* t : {&physicalTable(), &esrTable(), &faTable()}) {
        std::vector<std::pair<QString, QString>> captions;
        // Each table gets captions that pair a stored column with the field's display name.
        for (const ValueField& f : t->fields) captions.emplace_back(f.column, f.name);
        core::addFieldCaptions(t->table, captions);
        sections.emplace_back(QString::number(t->linkType), t->title.trimmed());
    }
    std::vector<std::pair<QString, QString>> types;
    for (const MeresType& t : meresTypes()) {
        types.emplace_back(QString::number(t.tipus), t.caption);
        sections.emplace_back(QString::number(t.linkType), t.caption);
    }
    // The same type names serve both tables that keep the measurement type in tipus.
    core::addValueNames(QStringLiteral("meresek"), QStringLiteral("tipus"), types);
    core::addValueNames(QStringLiteral("meres_modszer"), QStringLiteral("tipus"), types);
    core::addValueNames(QStringLiteral("mint_lit"), QStringLiteral("type"), sections);
    std::vector<std::pair<QString, QString>> materials;
    for (const MeasuredMaterial& m : measuredMaterials()) materials.emplace_back(QString::number(m.code), m.text);
    core::addValueNames(QStringLiteral("meresek"), QStringLiteral("mit_mer"), materials);
    std::vector<std::pair<QString, QString>> categories;
    for (const PhotoCategory& c : photoCategories()) categories.emplace_back(QString::number(c.code), c.group);
    core::addValueNames(QStringLiteral("kepekt"), QStringLiteral("csoport"), categories);
}

}  // namespace

void createForms()
{
    addHistoryNames();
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

    // Each section dialog is added to core::Forms and also kept in dialogs(), so destroyForms can
    // delete it.
    for (QDialog* d : std::initializer_list<QDialog*>{new Tmeresm, new Tmineraladd, new Taddpicture, new Tnagykep, new Taddmetod2, new Tisotopadd}) {
        core::Forms::add(d);
        dialogs().emplace_back(d);
    }
    // The editor is created only after every registerSection call above, because only editors
    // created after a registration get that section.
    editor() = new Tsamplem2;
    core::Forms::add(editor());
    list() = new Tsamplet2;
    core::Forms::add(list());
    // Opening through this opener sets browse_mode to 1, under which a double-click on a row opens
    // the editor. Tsamplet2::done resets it to 0 on every close.
    core::registerOpener(QStringLiteral("Tsamplet2"), [] {
        if (!list()) return;
        list()->browse_mode = 1;
        core::showModal(list());
    });
    // the main window's "Find" shortcut: the list with the cursor in its "Find" field
    core::registerOpener(QStringLiteral("Tsamplet2.find"), [] {
        // A list already on screen is left as it is rather than shown modally again.
        if (!list() || list()->isVisible()) return;
        list()->browse_mode = 1;
        list()->focusFindOnShow();
        core::showModal(list());
    });
}

void destroyForms()
{
    // The openers are removed first, so none can reach a window during or after its deletion.
    core::unregisterOpener(QStringLiteral("Tsamplet2"));
    core::unregisterOpener(QStringLiteral("Tsamplet2.find"));
    // If the window is already gone, data() returns null and the delete does nothing.
    delete list().data();
    delete editor().data();
    for (auto& d : dialogs()) delete d.data();
    // Emptied so a later createForms starts with no stale entries.
    dialogs().clear();
}

// Both return null before createForms and after destroyForms.
Tsamplet2* sampleList() { return list(); }
Tsamplem2* sampleEditor() { return editor(); }

}  // namespace samples
