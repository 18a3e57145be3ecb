// The numbers suite's row for the sample list's search panel: every numeric
// criterion is a number used, not stored. Each sample of the row holds one of the
// numbers the inputs table reads as, in every column the criteria search; a
// search for "= input" then finds the one sample holding the number the input was
// used as, and its value is what the suite reads back. A refused input sends
// nothing and leaves the list as it showed, so the row stays the last one found.

#include "numbers.h"

#include "controls/idfield.h"
#include "controls/keplet_combo.h"
#include "core/look/gradbtn.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"
#include "samples/search/search_panel.h"

#include <QComboBox>

namespace hostile {
namespace {

using samples::search::Group;
using samples::search::Panel;

// what the inputs table reads its accepted inputs as; a sample holds each
const char* const heldNumbers[] = {"12", "-0.5", "0.5", "3", "7", "0.00001", "2500", "0.1234567890123456789"};

// one numeric criterion: how it is set (besides its range) and its add button
struct Criterion {
    const char* label;       // as its notice names it
    const char* readBack;    // the number of the sample found; %1 its key
    const char* range;       // the panel's range rows
    const char* add;         // the group's "add" button; nullptr: a simple criterion
    const char* mineralKey;  // the mineral pick the line needs, if any
};

const Criterion criteria[] = {
    {"MGS", "select mgs::text from samplet where sample_id=%1", "mgs", nullptr, nullptr},
    {"Density(g/cm3)", "select density::text from phisical_prop where sample_id=%1", "phis", "phis", nullptr},
    {"PValue", "select pertek::text from samp_miner_mac where sample_id=%1", "mac.pvalue", "mac.pvalue", "mac.mineral"},
    {"PValue", "select pertek::text from samp_miner where sample_id=%1", "mic.pvalue", "mic.pvalue", "mic.mineral"},
    {"PValue", "select pertek::text from samp_cl where sample_id=%1", "cl.pvalue", "cl.pvalue", "cl.mineral"},
    {"Isotope value", "select d13c::text from samplet where sample_id=%1", "iso", "iso", nullptr},
    {"Value", "select ertek::text from met_elem where sample_id=%1", "chem", "chem", nullptr},
    {"Gain", "select gain::text from esrt where sample_id=%1", "esr", "esr", nullptr},
    {"N 100%", "select n100::text from faqta where sample_id=%1", "fa", "fa", nullptr},
};

// the samples the list shows
QStringList shownKeys(samples::Tsamplet2* list)
{
    QStringList keys;
    for (int r = 0; r < list->list().rowCount(); ++r) keys << list->list().data().text(r, QStringLiteral("sample_id"));
    return keys;
}

// the sample the last search that ran found: what a refused input leaves the row at
QString lastFound;

NumberWindow searchPanel()
{
    NumberWindow w;
    w.name = QStringLiteral("Tsamplet2_search");
    // the panel's numbers are plain decimals: no exponent form (nothing the server wrote is typed back)
    for (const Criterion& c : criteria) {
        NumberField f{QString::fromUtf8(c.label), QString::fromLatin1(c.readBack)};
        f.exponent = false;
        w.fields.push_back(f);
    }
    w.arrange = [](HostileFixture& h) {
        lastFound = QStringLiteral("0");
        const QString mineral = h.scalar(QStringLiteral("insert into jarulekt (jarulek_nev) values ('Calcite (n)') returning jarulek_kod"));
        const QString element = h.scalar(QStringLiteral("select min(elem_kod) from elemt"));
        for (const char* held : heldNumbers) {
            const QString n = QString::fromLatin1(held);
            const QString s = addSample(h, QStringLiteral("Holds %1").arg(n));
            h.admin().exec(QStringLiteral("update samplet set mgs = %2, d13c = %2 where sample_id = %1").arg(s, n));
            h.admin().exec(QStringLiteral("insert into phisical_prop (sample_id, density) values (%1, %2)").arg(s, n));
            for (const char* table : {"samp_miner_mac", "samp_miner", "samp_cl"})
                h.admin().exec(QStringLiteral("insert into %1 (sample_id, jarulek_kod, pertek) values (%2, %3, %4)").arg(QLatin1String(table), s, mineral, n));
            const QString analysis = h.scalar(QStringLiteral("insert into alk_met (sample_id) values (%1) returning alkmet_id").arg(s));
            h.admin().exec(QStringLiteral("insert into met_elem (alkmet_id, elem_kod, sample_id, ertek) values (%1, %2, %3, %4)").arg(analysis, element, s, n));
            h.admin().exec(QStringLiteral("insert into esrt (sample_id, gain) values (%1, %2)").arg(s, n));
            h.admin().exec(QStringLiteral("insert into faqta (sample_id, n100) values (%1, %2)").arg(s, n));
        }
        return mineral + QLatin1Char(',') + element;
    };
    w.enter = [](HostileFixture& h, const QString& context, int f, const QString& text) {
        const Criterion& c = criteria[f];
        samples::Tsamplet2* list = samples::sampleList();
        QString found;
        inWindow<QDialog>(h, list, [&](QDialog*) {
            auto* panel = dynamic_cast<Panel*>(list->searchPanel());
            const QStringList opened = shownKeys(list);
            panel->szurotorol();
            panel->physicalChoice()->setCurrentText(QStringLiteral("Density(g/cm3)"));
            panel->isotopeChoice()->setCurrentIndex(1);  // the first quantity: d13C, in samplet.d13c
            panel->setElement(context.section(QLatin1Char(','), 1, 1));
            panel->setQuantity(Group::Esr, QStringLiteral("gain"));
            panel->setQuantity(Group::FaQta, QStringLiteral("n100"));
            if (c.mineralKey) panel->idField(QLatin1String(c.mineralKey))->set(context.section(QLatin1Char(','), 0, 0), QStringLiteral("Calcite (n)"));
            panel->range(QLatin1String(c.range))->setValues(QStringLiteral("="), text);
            // a group's number is checked at its "add" button, a simple one at "Filter Start"
            bool added = true;
            if (c.add) {
                h.press(panel->findChild<core::GradBtn*>(QStringLiteral("add.") + QLatin1String(c.add)));
                added = !h.scripted().prompter.notices().size();
            }
            if (added) h.press(panel->button(QStringLiteral("Filter Start")));
            if (!h.scripted().prompter.notices().isEmpty()) {
                // refused: the list keeps what it showed, and the row is the last one found
                found = shownKeys(list) == opened ? lastFound : QStringLiteral("0");
                return;
            }
            // the one sample the list shows; "0" (nothing to read back) for none or several
            const QStringList keys = shownKeys(list);
            found = lastFound = keys.size() == 1 ? keys[0] : QStringLiteral("0");
        });
        return found;
    };
    return w;
}

}  // namespace

std::vector<NumberWindow> searchNumberWindows() { return {searchPanel()}; }

}  // namespace hostile
