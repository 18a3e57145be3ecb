// The hostile-text row of the sample list's search panel. A search stores
// nothing: its texts must match themselves. A target sample holds the corpus text
// in the searched column, a decoy holds what the text would match if its '%', '_'
// or '\' were taken as wildcards or escapes; the search must list the target
// alone, and the text read back is the target's.

#include "hostile.h"

#include "controls/idfield.h"
#include "core/look/gradbtn.h"
#include "db/sqltext.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"
#include "samples/search/search_panel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace hostile {
namespace {

using samples::search::Panel;

// what a LIKE pattern with unescaped wildcards and escapes would also match:
// another text where the text has '%', '_' or '\', a plain unlike text otherwise
QString decoyOf(const QString& text)
{
    QString d = text;
    d.replace(QLatin1Char('%'), QStringLiteral("pct")).replace(QLatin1Char('_'), QStringLiteral("u")).remove(QLatin1Char('\\'));
    return d.toUpper().contains(text.toUpper()) ? QStringLiteral("nothing alike") : d;
}

// The entry a criterion reads, reached from the sample (%1): the key of its row
const char* const theSample = "%1";
const char* const locality = "select locality_id from samplet where sample_id=%1";
const char* const localityCountry = "select l.orszag_kod from samplet s join localityt l on l.locality_id=s.locality_id where s.sample_id=%1";
const char* const localityContinent = "select l.kont_kod from samplet s join localityt l on l.locality_id=s.locality_id where s.sample_id=%1";
const char* const artefactInstitute = "select a.labor_id from samplet s join artefactt a on a.art_id=s.art_id where s.sample_id=%1";
const char* const artefactCountry = "select l.orszag_kod from samplet s join artefactt a on a.art_id=s.art_id join labort l on l.labor_kod=a.labor_id where s.sample_id=%1";
const char* const artefactCity = "select l.varos_kod from samplet s join artefactt a on a.art_id=s.art_id join labort l on l.labor_kod=a.labor_id where s.sample_id=%1";

struct SearchText {
    const char* label;
    const char* key;  // the panel's field; "chem.ext" is typed into the chemistry line
    bool children;    // with "The children too:" checked: the locality tree's path
    // where the text is held: the table, its column, the key column and the key's
    // statement from the sample (%1)
    const char* table;
    const char* column;
    const char* keyColumn;
    const char* entry;
    int limit = 0;                             // characters the column holds (0: any number)
    bool (*unheld)(const QString&) = nullptr;  // texts the column's checks refuse
};

// a register's name, unique and so held by an index
constexpr int named = db::indexedTextLimit;

// An IGSN or inventory number is one line without blanks at its ends, and no
// sample number of the collection's own ("S" and digits)
bool notAnIdentifier(const QString& t)
{
    static const QRegularExpression control(QStringLiteral("\\p{Cc}")), own(QStringLiteral("^S[0-9]+$"));
    return t.isEmpty() || t != t.trimmed() || t.size() > 60 || t.contains(control) || own.match(t.toUpper().remove(QRegularExpression(QStringLiteral("\\s")))).hasMatch();
}

const SearchText texts[] = {
    {"Name", "name", false, "samplet", "sample_name", "sample_id", theSample},
    {"Description", "desc", false, "samplet", "description", "sample_id", theSample},
    {"Locality", "loc", false, "localityt", "loc_name", "locality_id", locality},
    {"Continent", "kont", false, "kontinentt", "kont_name", "kont_kod", localityContinent, named},
    {"Country", "orszag", false, "orszagt", "orszag_nev", "orszag_kod", localityCountry, named},
    {"Geo.Unit", "region", false, "localityt", "region", "locality_id", locality},
    {"Locality, children too", "loc", true, "localityt", "loc_name", "locality_id", locality},
    {"Continent, children too", "kont", true, "kontinentt", "kont_name", "kont_kod", localityContinent, named},
    {"Country, children too", "orszag", true, "orszagt", "orszag_nev", "orszag_kod", localityCountry, named},
    {"Geo.Unit, children too", "region", true, "localityt", "region", "locality_id", locality},
    {"Storage person", "tnev", false, "szemelyt", "lastname", "nev_kod", "select tnev_kod from samplet where sample_id=%1"},
    {"Storage institute", "tlab", false, "labort", "labor_nev", "labor_kod", "select tlabor_kod from samplet where sample_id=%1"},
    {"Sampler", "sznev", false, "szemelyt", "lastname", "nev_kod", "select sznev_kod from samplet where sample_id=%1"},
    {"Sampler's institute", "szlab", false, "labort", "labor_nev", "labor_kod", "select szlabor_kod from samplet where sample_id=%1"},
    {"Artefact", "art", false, "artefactt", "art_name", "art_id", "select art_id from samplet where sample_id=%1"},
    {"Artefact's institute", "art.lab", false, "labort", "labor_nev", "labor_kod", artefactInstitute},
    {"Artefact's country", "art.orszag", false, "orszagt", "orszag_nev", "orszag_kod", artefactCountry, named},
    {"Artefact's city", "art.varos", false, "varost", "varos_nev", "varos_kod", artefactCity, named},
    {"Colour", "color", false, "colort", "color_name", "color_id", "select color_id from samplet where sample_id=%1", named},
    {"Boundary shape", "bound", false, "boundt", "bound_name", "bound_id", "select bound_id from samplet where sample_id=%1", named},
    {"Fabric", "fabric", false, "fabrict", "fabric_name", "fabric_id", "select fabric_id from samplet where sample_id=%1", named},
    {"Fabric type", "fabtype", false, "fabtypet", "fabtype_name", "fabtype_id", "select fabtype_id from samplet where sample_id=%1", named},
    {"IGSN/Inv.", "extid", false, "samplet", "ext_ident", "sample_id", theSample, 60, notAnIdentifier},
    {"Ext.ID", "chem.ext", false, "alk_met", "external_id", "sample_id", theSample},
    {"Chemistry method", "chem.method", false, "metodt", "metod_name", "metod_id", "select met_id from alk_met where sample_id=%1", named},
    {"Chemistry institute", "chem.lab", false, "labort", "labor_nev", "labor_kod", "select labor_kod from alk_met where sample_id=%1"},
    {"Chemistry person", "chem.name", false, "szemelyt", "lastname", "nev_kod",
     "select n.nev_kod from alkmet_nev n join alk_met a on a.alkmet_id=n.alkmet_id where a.sample_id=%1"},
};

// the held text of the criterion's entry: %1 the sample
QString heldText(const SearchText& t)
{
    return QStringLiteral("select %1 from %2 where %3 = (%4)")
        .arg(QLatin1String(t.column), QLatin1String(t.table), QLatin1String(t.keyColumn), QLatin1String(t.entry));
}

// a sample's own entry in every register the criteria read, each named after the sample
void giveEntries(HostileFixture& h, const QString& sample, const QString& name)
{
    h.admin().exec(QStringLiteral(
                       "with o as (insert into orszagt (orszag_nev) values ('%1 land') returning orszag_kod),"
                       " k as (insert into kontinentt (kont_name) values ('%1 continent') returning kont_kod),"
                       " v as (insert into varost (varos_nev) values ('%1 town') returning varos_kod),"
                       " lab as (insert into labort (labor_nev, orszag_kod, varos_kod) select '%1 institute', orszag_kod, varos_kod from o, v"
                       "  returning labor_kod),"
                       " p as (insert into szemelyt (lastname) values ('%1 person') returning nev_kod),"
                       " a as (insert into artefactt (art_name, labor_id) select '%1 artefact', labor_kod from lab returning art_id),"
                       " l as (insert into localityt (loc_name, region, orszag_kod, kont_kod) select '%1 place', '%1 unit', orszag_kod, kont_kod"
                       "  from o, k returning locality_id),"
                       " c as (insert into colort (color_name) values ('%1 colour') returning color_id),"
                       " b as (insert into boundt (bound_name) values ('%1 boundary') returning bound_id),"
                       " f as (insert into fabrict (fabric_name) values ('%1 fabric') returning fabric_id),"
                       " ft as (insert into fabtypet (fabtype_name) values ('%1 fabric type') returning fabtype_id)"
                       " update samplet set locality_id = l.locality_id, tnev_kod = p.nev_kod, sznev_kod = p.nev_kod,"
                       " tlabor_kod = lab.labor_kod, szlabor_kod = lab.labor_kod, art_id = a.art_id, color_id = c.color_id,"
                       " bound_id = b.bound_id, fabric_id = f.fabric_id, fabtype_id = ft.fabtype_id from o, k, v, lab, p, a, l, c, b, f, ft"
                       " where sample_id = %2")
                       .arg(name, sample));
    // an analysis by a method, an institute and a person of the sample's own
    h.admin().exec(QStringLiteral(
                       "with m as (insert into metodt (metod_name) values ('%2 method') returning metod_id),"
                       " a as (insert into alk_met (sample_id, external_id, met_id, labor_kod)"
                       "  select %1, '%2 analysis', metod_id, (select tlabor_kod from samplet where sample_id=%1) from m returning alkmet_id)"
                       " insert into alkmet_nev (alkmet_id, nev_kod) select alkmet_id, (select tnev_kod from samplet where sample_id=%1) from a")
                       .arg(sample, name));
}

HostileWindow searchPanel()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplet2_search");
    w.matches = true;
    for (const SearchText& t : texts) {
        TextField f{QString::fromLatin1(t.label), heldText(t), false, t.limit};
        if (t.unheld) f.unheld = t.unheld;
        w.fields.push_back(f);
    }
    w.arrange = [](HostileFixture& h) {
        QStringList samples;
        for (const char* name : {"Target", "Decoy"}) {
            samples << addSample(h, QString::fromLatin1(name));
            giveEntries(h, samples.last(), QString::fromLatin1(name));
        }
        return samples.join(QLatin1Char(','));
    };
    w.enter = [](HostileFixture& h, const QString& context, int f, const QString& text) {
        const SearchText& t = texts[f];
        const QString set = QStringLiteral("update %1 set %2 = :t where %3 = (%4)")
                                .arg(QLatin1String(t.table), QLatin1String(t.column), QLatin1String(t.keyColumn), QLatin1String(t.entry));
        // the server holds no NUL, nor a text longer than the column: the rows then keep
        // what they hold; a text the column's checks refuse leaves them without one
        if (t.unheld && t.unheld(text)) {
            // (such a column is the sample's own)
            h.admin().exec(QStringLiteral("update samplet set %1 = null where sample_id in (%2)").arg(QLatin1String(t.column), context));
        } else if (!text.contains(QChar(0)) && (t.limit == 0 || text.size() <= t.limit))
            for (const auto& [sample, held] : {std::pair{context.section(QLatin1Char(','), 0, 0), text},
                                               std::pair{context.section(QLatin1Char(','), 1, 1), decoyOf(text)}})
                h.admin().exec(set.arg(sample), {{QStringLiteral("t"), held}});
        samples::Tsamplet2* list = samples::sampleList();
        QString found;
        inWindow<QDialog>(h, list, [&](QDialog*) {
            auto* panel = dynamic_cast<Panel*>(list->searchPanel());
            panel->szurotorol();
            type(panel->text(QLatin1String(t.key)), text);
            panel->childrenBox()->setChecked(t.children);
            bool added = true;
            if (QLatin1String(t.key).startsWith(QLatin1String("chem."))) {
                // typed into the chemistry line, which its "add" button makes
                h.press(panel->findChild<core::GradBtn*>(QStringLiteral("add.chem")));
                added = h.scripted().prompter.notices().isEmpty();
            }
            if (added) h.press(panel->button(QStringLiteral("Filter Start")));
            // the one sample the list shows; "0" (nothing to read back) for none or several
            found = list->list().rowCount() == 1 ? list->list().data().text(0, QStringLiteral("sample_id")) : QStringLiteral("0");
        });
        return found;
    };
    return w;
}

}  // namespace

std::vector<HostileWindow> searchWindows() { return {searchPanel()}; }

}  // namespace hostile
