// The rows of the hostile-text suite for the sample editor's sections and their
// dialogs: the external identifier, the mineral techniques, the chemical analysis,
// the macroscopic and microscopic descriptions with their components, and photos.

#include "hostile.h"

#include "controls/idfield.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "db/sqltext.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/sections/chemical/analysis_editor.h"
#include "samples/sections/chemical/chemical_page.h"
#include "samples/sections/identification/ident_page.h"
#include "samples/sections/macromicro/componentm.h"
#include "samples/sections/macromicro/components.h"
#include "samples/sections/macromicro/macro_page.h"
#include "samples/sections/macromicro/micro_page.h"
#include "samples/sections/minerals/mineraladd_f.h"
#include "samples/sections/minerals/technique_page.h"
#include "samples/sections/photos/addpicture_f.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace hostile {
namespace {

// Looks the section up by its Latin-1 name and downcasts it with dynamic_cast. A section that is
// missing, or of another type, gives null. That records a non-fatal failure carrying the name, and
// the null is still returned to the caller.
template <class S>
S* sectionOf(samples::Tsamplem2* editor, const char* name)
{
    auto* s = dynamic_cast<S*>(editor->section(QString::fromLatin1(name)));
    EXPECT_NE(s, nullptr) << name;
    return s;
}

// the editor on the sample, on the node (0: where it opens), with act run in it
void inEditor(HostileFixture& h, const QString& sample, int node, int id, const std::function<void(samples::Tsamplem2*)>& act)
{
    // The sample id is set before inWindow shows the editor, so the window opens on that sample.
    samples::Tsamplem2* editor = samples::sampleEditor();
    editor->setSampleId(sample);
    inWindow<QDialog>(h, editor, [&](QDialog*) {
        // Node 0 keeps the node the editor opens at. Any other node is selected together with id.
        // A failed selection is recorded with the node number, but act still runs.
        if (node) {
            EXPECT_TRUE(editor->selectNode(node, id)) << node;
        }
        // act runs inside the inWindow callback, that is, while the editor is shown.
        act(editor);
    });
}

// the identifier is an inventory number when it is no IGSN: printable text without
// control characters, blanks around it dropped, at most 60 characters
HostileWindow externalId()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplem2_extident");
    w.writes = {QStringLiteral("samplet")};
    // The query's %1 later takes the id returned by enter. The 60 is the length cap named in the
    // comment above.
    TextField f{"External ID", QStringLiteral("select ext_ident from samplet where sample_id=%1"), true, 60};
    // Only text that still holds a control character after trimming counts as refused. trimmed()
    // drops tab, newline and other whitespace controls at the ends first. So "\tABC\n" passes as
    // "ABC", while "A" followed by U+0001 and then "B" is refused.
    f.refuses = [](const QString& text) {
        for (QChar c : text.trimmed())
            if (c.category() == QChar::Other_Control) return true;
        return false;
    };
    w.fields = {f};
    // The new sample's id becomes the context string handed to enter.
    w.arrange = [](HostileFixture& h) { return addSample(h, QStringLiteral("Identified")); };
    // There is one field, so the field index is ignored. The id returned fills %1 of the read-back
    // query.
    w.enter = [](HostileFixture& h, const QString& id, int, const QString& text) {
        inEditor(h, id, 0, 0, [&](samples::Tsamplem2* editor) {
            auto* ident = sectionOf<samples::IdentSection>(editor, "ident");
            type(ident->externalIdBox(), text);
            h.press(ident->externalIdSaveButton());
        });
        return id;
    };
    return w;
}

// a mineral row's value on the scale, typed into its editable list (Tmineraladd),
// and the technique page's description beside the rows
HostileWindow mineral()
{
    HostileWindow w;
    w.name = QStringLiteral("Tmineraladd");
    // Each of the two tables matches one field's read-back query.
    w.writes = {QStringLiteral("samp_miner"), QStringLiteral("samplet")};
    w.fields = {{"Value: scale", QStringLiteral("select ertek from samp_miner where sample_id=%1")},
                {"Description", QStringLiteral("select mic_desc from samplet where sample_id=%1")}};
    // Builds a sample, a meresek row of tipus 332 for it, a jarulekt entry and a samp_miner row
    // with ertek '+' joining them. The three ids are joined with commas: with sample 5, meres 9
    // and row 12 the context is "5,9,12".
    w.arrange = [](HostileFixture& h) {
        const QString sample = addSample(h, QStringLiteral("Thin section"));
        const QString meres = h.scalar(QStringLiteral("insert into meresek (id, tipus) values (%1, 332) returning meres_id").arg(sample));
        const QString quartz = h.scalar(QStringLiteral("insert into jarulekt (jarulek_nev) values ('Quartz (h)') returning jarulek_kod"));
        const QString row = h.scalar(QStringLiteral("insert into samp_miner (sample_id, jarulek_kod, ertek, meres_id) values (%1, %2, '+', %3) "
                                                    "returning samp_miner_id")
                                         .arg(sample, quartz, meres));
        return QStringList{sample, meres, row}.join(QLatin1Char(','));
    };
    w.enter = [](HostileFixture& h, const QString& context, int f, const QString& text) {
        const QStringList c = context.split(QLatin1Char(','));
        if (f == 0) {
            // The dialog lives on the stack for the length of this branch. inWindow only shows it.
            samples::Tmineraladd d;
            // setup takes the row id (c[2]) before the meres id (c[1]), the reverse of their order
            // in the context.
            d.setup(QStringLiteral("mic"), c[0], c[2], c[1]);
            inWindow<samples::Tmineraladd>(h, &d, [&](samples::Tmineraladd* d) {
                type(d->scale(), text);
                h.press(d->okButton());
            });
        } else {
            // The description goes through the full editor, on the node given the same number 332
            // as the meresek tipus above.
            inEditor(h, c[0], 332, 0, [&](samples::Tsamplem2* editor) {
                auto* page = sectionOf<samples::TechniqueSection>(editor, "minerals_mic");
                type(page->descriptionText(), text);
                h.press(page->saveButton());
            });
        }
        // Both read-back queries are keyed by sample_id, so both fields return the sample id.
        return c[0];
    };
    return w;
}

// the analysis page's external ID (the page and the dialog Taddmetod2 are one editor)
HostileWindow analysis()
{
    HostileWindow w;
    w.name = QStringLiteral("Taddmetod2");
    w.writes = {QStringLiteral("alk_met")};
    w.fields = {{"External ID", QStringLiteral("select external_id from alk_met where alkmet_id=%1")}};
    w.arrange = [](HostileFixture& h) {
        const QString sample = addSample(h, QStringLiteral("Analysed"));
        const QString method = h.scalar(QStringLiteral("insert into metodt (metod_name) values ('XRF (h)') returning metod_id"));
        // The laboratory row is created with country and city codes 0 so that alk_met can
        // reference it.
        const QString lab = h.scalar(QStringLiteral("insert into labort (labor_nev, orszag_kod, varos_kod) values ('Lab (h)', 0, 0) returning labor_kod"));
        return sample + QLatin1Char(',') +
               h.scalar(QStringLiteral("insert into alk_met (sample_id, met_id, labor_kod, external_id, date) values (%1, %2, %3, 'E-1', "
                                       "'2024-03-01') returning alkmet_id")
                            .arg(sample, method, lab));
    };
    w.enter = [](HostileFixture& h, const QString& context, int, const QString& text) {
        // The context is "sample,alkmet_id". Each part is cut out with section().
        const QString sample = context.section(QLatin1Char(','), 0, 0), analysis = context.section(QLatin1Char(','), 1, 1);
        // The analysis id is passed as the node's id, so the editor selects that analysis under
        // node 350.
        inEditor(h, sample, 350, analysis.toInt(), [&](samples::Tsamplem2* editor) {
            auto* page = sectionOf<samples::ChemicalSection>(editor, "chemical");
            // The external ID box belongs to the analysis editor embedded in the page. It is saved
            // with the page's own button.
            type(page->analysis()->externalIdBox(), text);
            h.press(page->saveButton());
        });
        // The read-back is keyed by alkmet_id, so the analysis id is returned, not the sample.
        return analysis;
    };
    return w;
}

// the macroscopic description's texts (descriptive edition)
HostileWindow macroDescription()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplem2_macrdesc");
    w.writes = {QStringLiteral("macroscop_desc")};
    // The second arg() turns %2 into a literal "%1", which keeps a placeholder for the id. For
    // example, "surface" gives "select surface from macroscop_desc where sample_id=%1".
    const QString back = QStringLiteral("select %1 from macroscop_desc where sample_id=%2");
    w.fields = {{"Surface", back.arg(QStringLiteral("surface"), QStringLiteral("%1"))},
                {"Bulk", back.arg(QStringLiteral("bulk"), QStringLiteral("%1"))}};
    w.arrange = [](HostileFixture& h) {
        // The edition is set on the fixture's data module before the sample is added. The editor
        // opened later by enter therefore sees it.
        h.dataModule().edition_code = core::Edition::Descriptive;
        return addSample(h, QStringLiteral("Described"));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        inEditor(h, id, 7, 0, [&](samples::Tsamplem2* editor) {
            auto* page = sectionOf<samples::MacroSection>(editor, "macrdesc");
            // Field 0 is the surface text and field 1 the bulk text, in the order of w.fields.
            type(f == 0 ? page->surface() : page->bulk(), text);
            // This page is saved through pressSave on the page widget, not through a button
            // getter.
            pressSave(h, page->page());
        });
        return id;
    };
    return w;
}

// the microscopic description's texts (descriptive edition)
HostileWindow microDescription()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplem2_micrdesc");
    w.writes = {QStringLiteral("microscop_desc")};
    const QString back = QStringLiteral("select %1 from microscop_desc where sample_id=%2");
    // The order of these pairs fixes the field indexes that enter uses in its fields[] array.
    for (const auto& [label, column] : std::vector<std::pair<QString, QString>>{
             {"Matrix", "matrix_com"}, {"Non-plastic components", "npcom"}, {"Surface", "surface_desc"}, {"Bulk", "bulk_desc"}})
        w.fields.push_back({label, back.arg(column, QStringLiteral("%1"))});
    w.arrange = [](HostileFixture& h) {
        h.dataModule().edition_code = core::Edition::Descriptive;
        const QString sample = addSample(h, QStringLiteral("Described"));
        // Unlike the macroscopic case, the sample starts with a microscop_desc row, with homogen
        // 'h'.
        h.admin().exec(QStringLiteral("insert into microscop_desc (sample_id, homogen) values (%1, 'h')").arg(sample));
        return sample;
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        inEditor(h, id, 8, 0, [&](samples::Tsamplem2* editor) {
            auto* page = sectionOf<samples::MicroSection>(editor, "micrdesc");
            // The array follows the label order above: 0 matrix, 1 non-plastic components, 2
            // surface, 3 bulk.
            QPlainTextEdit* fields[] = {page->matrixComment(), page->npComment(), page->surface(), page->bulk()};
            type(fields[f], text);
            pressSave(h, page->page());
        });
        return id;
    };
    return w;
}

// a component's name and description (Tcomponentm), of both kinds
HostileWindow component()
{
    HostileWindow w;
    w.name = QStringLiteral("Tcomponentm");
    w.writes = {QStringLiteral("sample_macr_komp"), QStringLiteral("sample_micr_komp")};
    // Each table pushes a name field and then a description field. Fields 0 and 1 are macroscopic,
    // fields 2 and 3 microscopic, which is what f < 2 and f % 2 in enter rely on.
    for (const char* table : {"sample_macr_komp", "sample_micr_komp"}) {
        // The multi-argument arg() fills %1, %2 and %3 in one pass. For sample_macr_komp the
        // result is "select %1 from sample_macr_komp where sample_id=%2". The later
        // back.arg("component", "%1") then gives "select component from sample_macr_komp where
        // sample_id=%1".
        const QString back = QStringLiteral("select %1 from %2 where sample_id=%3").arg(QStringLiteral("%1"), QLatin1String(table), QStringLiteral("%2"));
        w.fields.push_back({QStringLiteral("%1 name").arg(QLatin1String(table)), back.arg(QStringLiteral("component"), QStringLiteral("%1"))});
        w.fields.push_back({QStringLiteral("%1 description").arg(QLatin1String(table)), back.arg(QStringLiteral("description"), QStringLiteral("%1"))});
    }
    w.arrange = [](HostileFixture& h) {
        h.dataModule().edition_code = core::Edition::Descriptive;
        const QString sample = addSample(h, QStringLiteral("Components"));
        // Each table gets one 'Grit' component, so editComponent has a row to edit in either
        // panel.
        for (const char* table : {"sample_macr_komp", "sample_micr_komp"})
            h.admin().exec(QStringLiteral("insert into %1 (sample_id, component) values (%2, 'Grit')").arg(QLatin1String(table), sample));
        return sample;
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        // Fields 0 and 1 open node 7 and fields 2 and 3 open node 8, the same nodes that the
        // macroscopic and microscopic description rows use.
        inEditor(h, id, f < 2 ? 7 : 8, 0, [&](samples::Tsamplem2* editor) {
            samples::ComponentPanel* panel = f < 2 ? sectionOf<samples::MacroSection>(editor, "macrdesc")->components()
                                                   : sectionOf<samples::MicroSection>(editor, "micrdesc")->components();
            // The handler is registered before editComponent, so it is already waiting when that
            // call shows the Tcomponentm dialog.
            h.whenShown<samples::Tcomponentm>(QStringLiteral("Tcomponentm"), [&](samples::Tcomponentm* d) {
                // Even fields type the component's name and odd fields its description.
                if (f % 2 == 0) type(d->nameEdit(), text);
                else type(d->descriptionEdit(), text);
                h.press(d->okButton());
            });
            panel->editComponent();
        });
        return id;
    };
    return w;
}

// an existing photo's name and text (Taddpicture)
HostileWindow photo()
{
    HostileWindow w;
    w.name = QStringLiteral("Taddpicture");
    w.writes = {QStringLiteral("kepekt")};
    w.fields = {{"Name", QStringLiteral("select kepnev from kepekt where kep_id=%1")},
                {"Text", QStringLiteral("select szoveg from kepekt where kep_id=%1")}};
    w.arrange = [](HostileFixture& h) {
        const QString sample = addSample(h, QStringLiteral("Photographed"));
        // The context is "sample,kep_id". The photo row starts with kepnev 'side', szoveg 'about'
        // and csoport 1, so both fields overwrite existing text.
        return sample + QLatin1Char(',') +
               h.scalar(QStringLiteral("insert into kepekt (sample_id, kepnev, szoveg, csoport) values (%1, 'side', 'about', 1) "
                                       "returning kep_id")
                            .arg(sample));
    };
    w.enter = [](HostileFixture& h, const QString& context, int f, const QString& text) {
        const QString sample = context.section(QLatin1Char(','), 0, 0), kep = context.section(QLatin1Char(','), 1, 1);
        samples::Taddpicture d;
        // setup receives the photo id first, then the sample, an empty string and 0.
        d.setup(kep, sample, QString(), 0);
        inWindow<samples::Taddpicture>(h, &d, [&](samples::Taddpicture* d) {
            // The two branches return different widget types, so one is cast to QWidget* to give
            // the conditional a common type.
            type(f == 0 ? static_cast<QWidget*>(d->nameField()) : d->textField(), text);
            h.press(d->okButton());
        });
        // Both read-back queries are keyed by kep_id, so the photo id is returned.
        return kep;
    };
    return w;
}

}  // namespace

// Calling each builder only fills in the HostileWindow. Its arrange and enter lambdas run later,
// when the suite uses the row.
std::vector<HostileWindow> sectionWindows()
{
    return {externalId(), mineral(), analysis(), macroDescription(), microDescription(), component(), photo()};
}

}  // namespace hostile
