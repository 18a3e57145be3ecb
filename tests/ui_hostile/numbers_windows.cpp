// The rows of the numbers suite: one per window with number fields.

#include "numbers.h"

#include "controls/csakszamedit.h"
#include "controls/kep_sg.h"
#include "controls/keplet_layout.h"
#include "controls/numberedit.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "reference/artefacts/artmod.h"
#include "reference/chemistry/chemsql.h"
#include "reference/chemistry/elemmod.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/sections/chemical/analysis_editor.h"
#include "samples/sections/chemical/chemical_page.h"
#include "samples/sections/chemical/valuegrid.h"
#include "samples/sections/colour/colour_page.h"
#include "samples/sections/isotopes/isotopadd_f.h"
#include "samples/sections/isotopes/isotope_page.h"
#include "samples/sections/isotopes/isotope_sql.h"
#include "samples/sections/macromicro/componentm.h"
#include "samples/sections/macromicro/components.h"
#include "samples/sections/macromicro/macro_page.h"
#include "samples/sections/minerals/mineraladd_f.h"
#include "samples/sections/values/values_page.h"
#include "samples/sections/values/valuetables.h"

#include <QLineEdit>

namespace hostile {
namespace {

// the editor on the sample and node, with act run in it
void inEditor(HostileFixture& h, const QString& sample, int node, int id, const std::function<void(samples::Tsamplem2*)>& act)
{
    // The sample id is set before inWindow shows the editor, and the tree entry (node, id) is
    // picked inside the shown window before act runs on that same editor.
    samples::Tsamplem2* editor = samples::sampleEditor();
    editor->setSampleId(sample);
    inWindow<QDialog>(h, editor, [&](QDialog*) {
        // EXPECT_TRUE does not stop the test, so act still runs on whatever section is current
        // when the pick fails; the failure message carries the node number.
        EXPECT_TRUE(editor->selectNode(node, id)) << node;
        act(editor);
    });
}

template <class S>
S* sectionOf(samples::Tsamplem2* editor, const char* name)
{
    // dynamic_cast gives null when the section registered under name is not an S, so the type the
    // caller names has to match that page's kind.
    return dynamic_cast<S*>(editor->section(QString::fromLatin1(name)));
}

QString measurement(HostileFixture& h, const QString& sample, int tipus)
{
    // Adds one meresek row of the given tipus for the sample and returns its meres_id; the two arg
    // calls fill %1 with the sample and then %2 with tipus.
    return h.scalar(QStringLiteral("insert into meresek (id, tipus) values (%1, %2) returning meres_id").arg(sample).arg(tipus));
}

// a page of one row per sample built from a field table (physical properties, ESR, FA/QTA)
NumberWindow valuesPage(const samples::ValueTable& t)
{
    NumberWindow w;
    // The row is named by the table's section, the same name enter uses to find the page, so each
    // table passed in gives its own row.
    w.name = t.section;
    // One field per table entry, in table order, so index f in enter picks the same entry from
    // t.fields. The readBack keeps a literal %1 for the key: column c of table t reads select
    // c::text from t where sample_id=%1, which the test fills with the sample id enter returns.
    for (const samples::ValueField& f : t.fields)
        w.fields.push_back({f.name, QStringLiteral("select %1::text from %2 where sample_id=%3").arg(f.column, t.table, QStringLiteral("%1"))});
    // The context is one new sample's id, and every input goes to that sample.
    w.arrange = [](HostileFixture& h) { return addSample(h, QStringLiteral("Basalt")); };
    // t is captured by reference, so the ValueTable passed in has to stay alive for as long as
    // this row's enter is called.
    w.enter = [&t](HostileFixture& h, const QString& sample, int f, const QString& text) {
        // Opens the editor on the table's node with id 0, finds the page by section name and types
        // into the edit named by the field's column.
        inEditor(h, sample, t.node, 0, [&](samples::Tsamplem2* editor) {
            auto* page = sectionOf<samples::ValuesSection>(editor, t.section.toLatin1().constData());
            page->edit(t.fields[size_t(f)].column)->setText(text);
            pressSave(h, page->page());
        });
        // The key is the sample itself, since every readBack of this page is keyed by sample_id.
        return sample;
    };
    return w;
}

// an artefact's sizes (Tartm): plain decimals
NumberWindow artefactSizes()
{
    NumberWindow w;
    w.name = QStringLiteral("Tartm");
    // Each label gives its column by lowercasing, so Width reads back through select width::text
    // from artefactt where art_id=%1; exponent is off, so takes() refuses 1e-05 and 2.5E3 here.
    for (const char* c : {"Width", "Length", "Depth", "Weight"}) {
        NumberField f{QLatin1String(c), QStringLiteral("select %1::text from artefactt where art_id=%2").arg(QString::fromLatin1(c).toLower(), QStringLiteral("%1"))};
        f.exponent = false;
        w.fields.push_back(f);
    }
    w.arrange = [](HostileFixture& h) {
        // The artefact row is tied to a fresh lab row with country and city codes 0, and to the
        // admin as creating user.
        const QString lab = h.scalar(QStringLiteral("insert into labort (labor_nev, orszag_kod, varos_kod) values ('Museum', 0, 0) returning labor_kod"));
        return h.scalar(QStringLiteral("insert into artefactt (art_name, labor_id, letre_user, letre_dat) values ('Axe', %1, %2, now()) "
                                       "returning art_id")
                            .arg(lab, adminId(h)));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        auto* e = core::Forms::get<reference::Tartm>(QStringLiteral("Tartm"));
        // The record id is set on the form before inWindow shows it, and the same artefact id is
        // returned as the key.
        e->setRecordId(id);
        inWindow<reference::Tartm>(h, e, [&](reference::Tartm* e) {
            // The edits follow the label order above, so f picks the edit of the field being
            // checked.
            QLineEdit* fields[] = {e->widthEdit(), e->lengthEdit(), e->depthEdit(), e->weightEdit()};
            fields[f]->setText(text);
            h.press(e->okButton());
        });
        return id;
    };
    return w;
}

// the element register's atomic number (Telemm): a whole number
NumberWindow atomicNumber()
{
    NumberWindow w;
    w.name = QStringLiteral("Telemm");
    NumberField f{QStringLiteral("Atomic number"), QStringLiteral("select rendszam::text from elemt where elem_kod=%1")};
    // A whole-number field: takes() refuses any exponent form and any input stored with a decimal
    // point, so 12. (stored as 12) is taken while -0.50 (stored as -0.5) and .5 are refused.
    f.whole = true;
    w.fields = {f};
    w.arrange = [](HostileFixture& h) {
        // The element starts with atomic number 130, so the row holds a number before the first
        // input.
        return h.scalar(QStringLiteral("insert into elemt (elem_inev, oxidos, rendszam, elem_nev) values ('Xq', 'E', 130, 'Xq') returning elem_kod"));
    };
    w.enter = [](HostileFixture& h, const QString& id, int, const QString& text) {
        auto* e = core::Forms::get<reference::Telemm>(QStringLiteral("Telemm"));
        // startEdit has to accept the id before the form is shown; a refusal is recorded without
        // stopping the test.
        EXPECT_TRUE(e->startEdit(id));
        inWindow<reference::Telemm>(h, e, [&](reference::Telemm* e) {
            e->atomicNumberEdit()->setText(text);
            h.press(e->saveButton());
        });
        return id;
    };
    return w;
}

// an isotope row's value and ± (Tisotopadd): -100 … 100
NumberWindow isotopeRow()
{
    NumberWindow w;
    w.name = QStringLiteral("Tisotopadd");
    // Both fields take -100 to 100 and keep the exponent form: 1e-05 is taken, while 2.5E3 reads
    // as 2500 and is refused by the range.
    for (const auto& [label, column] : std::vector<std::pair<QString, QString>>{{"Value", "value"}, {QStringLiteral("\u00b1"), "pm"}})
        w.fields.push_back({label, QStringLiteral("select %1::text from samp_isotop where samp_is_id=%2").arg(column, QStringLiteral("%1")), -100, 100});
    // Builds a sample, a measurement of tipus 341, an isotope and one samp_isotop row holding
    // value 1 and ± 1; the context is their four ids joined as sample,meres,isotope,row.
    w.arrange = [](HostileFixture& h) {
        const QString sample = addSample(h, QStringLiteral("Limestone"));
        const QString meres = measurement(h, sample, 341);
        const QString isotope = h.scalar(QStringLiteral("insert into isotopt (is_inev, is_nev) values ('~d~^13^C', 'd13C (h)') returning is_kod"));
        const QString row = h.scalar(QStringLiteral("insert into samp_isotop (sampl_id, is_kod, value, pm, meres_id) values (%1, %2, 1, 1, %3) "
                                                    "returning samp_is_id")
                                         .arg(sample, isotope, meres));
        return QStringList{sample, meres, isotope, row}.join(QLatin1Char(','));
    };
    w.enter = [](HostileFixture& h, const QString& context, int f, const QString& text) {
        const QStringList c = context.split(QLatin1Char(','));
        // A fresh dialog for each input, set up from the context's ids before it is shown.
        samples::Tisotopadd d;
        d.setup(QStringLiteral("341"), c[0], c[3], c[2], QStringLiteral("~d~^13^C"), QStringLiteral("1"), QStringLiteral("1"), c[1]);
        // Field 0 is the value and field 1 the ±, matching the order of w.fields.
        inWindow<samples::Tisotopadd>(h, &d, [&](samples::Tisotopadd* d) {
            (f == 0 ? d->valueEdit() : d->pmEdit())->setText(text);
            h.press(d->okButton());
        });
        // The row's samp_is_id is the key both readBacks use.
        return c[3];
    };
    return w;
}

// the sample's summary isotope values on the isotope page
NumberWindow isotopeSummary()
{
    NumberWindow w;
    w.name = QStringLiteral("Tsamplem2_isotopes");
    // One field per summary value, in the order summaryEdits() holds the edits; the label is the
    // caption as kepletPlain renders it, which is the text the notice is checked to contain.
    for (const samples::SummaryValue& v : samples::summaryValues())
        w.fields.push_back({controls::kepletPlain(v.caption), QStringLiteral("select %1::text from samplet where sample_id=%2").arg(v.column, QStringLiteral("%1"))});
    w.arrange = [](HostileFixture& h) { return addSample(h, QStringLiteral("Limestone")); };
    w.enter = [](HostileFixture& h, const QString& sample, int f, const QString& text) {
        inEditor(h, sample, 34, 0, [&](samples::Tsamplem2* editor) {
            auto* page = sectionOf<samples::IsotopeSection>(editor, "isotopes");
            page->summaryEdits()[size_t(f)]->setText(text);
            h.press(page->saveButton());
        });
        return sample;
    };
    return w;
}

// an analysis value in the element grid of the analysis page
NumberWindow analysisValue()
{
    NumberWindow w;
    w.name = QStringLiteral("Tsamplem2_analysis");
    // The single field reads back the met_elem value of element Li within the analysis, keyed by
    // alkmet_id.
    w.fields = {{QStringLiteral("Li"), QStringLiteral("select ertek::text from met_elem where alkmet_id=%1 and elem_kod=(select elem_kod from elemt where elem_nev='Li')")}};
    w.arrange = [](HostileFixture& h) {
        const QString sample = addSample(h, QStringLiteral("Granite"));
        const QString method = h.scalar(QStringLiteral("insert into metodt (metod_name) values ('ICP (h)') returning metod_id"));
        const QString lab = h.scalar(QStringLiteral("insert into labort (labor_nev, orszag_kod, varos_kod) values ('Lab', 0, 0) returning labor_kod"));
        // The analysis row gets a method, a lab and a date; a met_elem row with no ertek is then
        // added for each elemt row named Li.
        const QString a = h.scalar(QStringLiteral("insert into alk_met (sample_id, met_id, labor_kod, date) values (%1, %2, %3, '2024-03-01') "
                                                  "returning alkmet_id")
                                       .arg(sample, method, lab));
        h.admin().exec(QStringLiteral("insert into met_elem (alkmet_id, elem_kod, sample_id) select %1, elem_kod, %2 from elemt where elem_nev='Li'")
                           .arg(a, sample));
        // The context is sample,analysis; enter returns the analysis id as the key.
        return sample + QLatin1Char(',') + a;
    };
    w.enter = [](HostileFixture& h, const QString& context, int, const QString& text) {
        const QString sample = context.section(QLatin1Char(','), 0, 0), a = context.section(QLatin1Char(','), 1, 1);
        inEditor(h, sample, 350, a.toInt(), [&](samples::Tsamplem2* editor) {
            auto* page = sectionOf<samples::ChemicalSection>(editor, "chemical");
            controls::Tkep_sg* grid = page->analysis()->elements()->grid();
            // Text goes only into column 2 of each grid row whose column 1 reads Li; if no row
            // matches, nothing is typed before save is pressed.
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->cellText(r, 1) == QLatin1String("Li")) grid->setCellText(r, 2, text);
            h.press(page->saveButton());
        });
        return a;
    };
    return w;
}

// a mineral row's exact value (Tmineraladd): -100 … 100
NumberWindow mineralValue()
{
    NumberWindow w;
    w.name = QStringLiteral("Tmineraladd");
    // Range -100 to 100, read back by samp_miner_id.
    w.fields = {{QStringLiteral("Value"), QStringLiteral("select pertek::text from samp_miner where samp_miner_id=%1"), -100, 100}};
    w.arrange = [](HostileFixture& h) {
        const QString sample = addSample(h, QStringLiteral("Thin section"));
        const QString meres = measurement(h, sample, 332);
        const QString quartz = h.scalar(QStringLiteral("insert into jarulekt (jarulek_nev) values ('Quartz (h)') returning jarulek_kod"));
        const QString row = h.scalar(QStringLiteral("insert into samp_miner (sample_id, jarulek_kod, ertek, meres_id) values (%1, %2, '+', %3) "
                                                    "returning samp_miner_id")
                                         .arg(sample, quartz, meres));
        // The context is sample,meres,row.
        return QStringList{sample, meres, row}.join(QLatin1Char(','));
    };
    w.enter = [](HostileFixture& h, const QString& context, int, const QString& text) {
        const QStringList c = context.split(QLatin1Char(','));
        samples::Tmineraladd d;
        // setup takes the sample, then the row, then the measurement, so the context's second and
        // third ids swap places here.
        d.setup(QStringLiteral("mic"), c[0], c[2], c[1]);
        inWindow<samples::Tmineraladd>(h, &d, [&](samples::Tmineraladd* d) {
            d->exact()->setText(text);
            h.press(d->okButton());
        });
        return c[2];
    };
    return w;
}

// a component's size (Tcomponentm, descriptive edition)
NumberWindow componentSize()
{
    NumberWindow w;
    w.name = QStringLiteral("Tcomponentm");
    w.fields = {{QStringLiteral("Size(mm)"), QStringLiteral("select size::text from sample_macr_komp where sample_id=%1")}};
    w.arrange = [](HostileFixture& h) {
        // The edition is switched to Descriptive before the sample is added.
        h.dataModule().edition_code = core::Edition::Descriptive;
        const QString sample = addSample(h, QStringLiteral("Components"));
        h.admin().exec(QStringLiteral("insert into sample_macr_komp (sample_id, component) values (%1, 'Grit')").arg(sample));
        return sample;
    };
    w.enter = [](HostileFixture& h, const QString& sample, int, const QString& text) {
        inEditor(h, sample, 7, 0, [&](samples::Tsamplem2* editor) {
            // The handler for Tcomponentm is registered first, because editComponent below is the
            // call that brings the dialog up; it types the size and presses OK there.
            h.whenShown<samples::Tcomponentm>(QStringLiteral("Tcomponentm"), [&](samples::Tcomponentm* d) {
                d->sizeEdit()->setText(text);
                h.press(d->okButton());
            });
            sectionOf<samples::MacroSection>(editor, "macrdesc")->components()->editComponent();
        });
        return sample;
    };
    return w;
}

// the colour page's mean grain size
NumberWindow colourGrainSize()
{
    NumberWindow w;
    w.name = QStringLiteral("Tsamplem2_colour");
    // Read back from samplet.mgs, the same column the search panel's MGS criterion reads.
    w.fields = {{QStringLiteral("MGS in mm"), QStringLiteral("select mgs::text from samplet where sample_id=%1")}};
    w.arrange = [](HostileFixture& h) { return addSample(h, QStringLiteral("Coloured")); };
    w.enter = [](HostileFixture& h, const QString& sample, int, const QString& text) {
        inEditor(h, sample, 31, 0, [&](samples::Tsamplem2* editor) {
            auto* page = sectionOf<samples::ColourSection>(editor, "colour");
            page->mgsEdit()->setText(text);
            pressSave(h, page->page());
        });
        return sample;
    };
    return w;
}

}  // namespace

std::vector<NumberWindow> numberWindows()
{
    // Three rows come from valuesPage, each named by its table's section; the test names its
    // instances by w.name, which Google Test needs to be unique.
    std::vector<NumberWindow> out = {valuesPage(samples::physicalTable()), valuesPage(samples::esrTable()), valuesPage(samples::faTable()),
                                     artefactSizes(), atomicNumber(), isotopeRow(), isotopeSummary(), analysisValue(), mineralValue(),
                                     componentSize(), colourGrainSize()};
    // The search panel's row goes last, moved in from searchNumberWindows().
    for (NumberWindow& w : searchNumberWindows()) out.push_back(std::move(w));
    return out;
}

}  // namespace hostile
