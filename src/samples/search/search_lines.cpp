/*
 * Builds each compound group's search line: the text the list shows, a statement fragment starting
 * with " and " that refers to samp, and the LineData the line can be rebuilt from. Ranges go
 * through check, which validates the typed numbers with core::NumberFields and gives canonical
 * text for the statement while the typed text is shown. Property captions, isotope quantities and
 * columns are accepted only from fixed tables. Values reach the statement quoted, as patterns or
 * as canonical numbers. lineFromData is the way back from saved data: it dispatches on group and
 * kind, turns a DbError into a message, and attaches again the keys of picked entries.
 */
#include "samples/search/search_lines.h"

#include "core/numinput.h"
#include "db/error.h"
#include "db/sqltext.h"

#include <QDate>

namespace samples::search {
namespace {

// The checked parts of a range: the typed values for the list, the canonical
// numbers for the statement.
struct Checked {
    // True only when the first comparison and value are present and, if numbers are checked, they
    // passed.
    bool given = false;
    // True only when and/or, the second comparison and the second value are all present.
    bool second = false;
    QString c1, v1, ao, c2, v2;  // typed, trimmed
    QString n1, n2;              // canonical
    QString message;
};

Checked check(const Range& r, const QString& label, bool numbers = true)
{
    Checked k;
    k.c1 = comparison(r.c1);
    k.v1 = r.v1.trimmed();
    // Without a first comparison or value, the range is simply not given: no message, and the
    // second half is ignored.
    if (k.c1.isEmpty() || k.v1.isEmpty()) return k;
    k.ao = andOr(r.ao);
    k.c2 = comparison(r.c2);
    k.v2 = r.v2.trimmed();
    // An incomplete second half is dropped without a message.
    k.second = !k.ao.isEmpty() && !k.c2.isEmpty() && !k.v2.isEmpty();
    if (numbers) {
        core::NumberFields n;
        n.add(QStringLiteral("1"), k.v1, core::NumberRule{label});
        if (k.second) n.add(QStringLiteral("2"), k.v2, core::NumberRule{label});
        // On failure the message is set and given stays false.
        if (!n.ok()) {
            k.message = n.message();
            return k;
        }
        k.n1 = n.sql(QStringLiteral("1"));
        if (k.second) k.n2 = n.sql(QStringLiteral("2"));
    }
    k.given = true;
    return k;
}

// "(" N C1 V1 [" " A " " N C2 V2] ")"
QString rangeText(const QString& name, const QString& c1, const QString& v1, const QString& ao, const QString& c2, const QString& v2,
                  bool second)
{
    // For example, name "Density(g/cm3)", ">" "2", "and", "<" "3" give (Density(g/cm3)>2 and
    // Density(g/cm3)<3).
    QString t = QLatin1Char('(') + name + c1 + v1;
    if (second) t += QLatin1Char(' ') + ao + QLatin1Char(' ') + name + c2 + v2;
    return t + QLatin1Char(')');
}

Added rangeLine(const QString& shown, const QString& column, const Range& r, const QString& label)
{
    // One checked range yields two texts: the shown one with the typed values and the statement
    // one with the column and the canonical numbers.
    const Checked k = check(r, label);
    if (!k.message.isEmpty()) return {std::nullopt, k.message};
    // A range not given yields an empty Added with no message.
    if (!k.given) return {};
    return {Line{rangeText(shown, k.c1, k.v1, k.ao, k.c2, k.v2, k.second), rangeText(column, k.c1, k.n1, k.ao, k.c2, k.n2, k.second)},
            {}};
}

QString mineralExists(Group g, const QString& mineral, const QString& test)
{
    const QString w = mineralView(g);
    // The fragment tests for a row of the group's view for this sample and mineral, with the
    // mineral name quoted. Any test is added inside the same exists.
    QString f = QStringLiteral(" and exists(select 1 from ") + w + QStringLiteral(" where ") + w + QStringLiteral(".sample_id=samp.sample_id and ") + w + QStringLiteral(".jarulek_nev=") + db::quote(mineral);
    if (!test.isEmpty()) f += QStringLiteral(" and (") + test + QLatin1Char(')');
    return f + QLatin1Char(')');
}

// One scale comparison. "=" is the stored text; "<" and ">" compare positions on
// the scale, ">" including the value itself (so "> ++" finds "++" and "+++"); a
// stored text that is not on the scale matches neither.
QString scaleTest(const QString& view, const QString& cmp, const QString& scale)
{
    if (cmp == QLatin1String("=")) return view + QStringLiteral(".ertek=") + db::quote(scale);
    // The position is 1-based: "++" gives 3. A stored text that is not on the scale makes
    // array_position null, so the comparison is null and matches nothing. For example, "> ++"
    // becomes ord>=3.
    const QString pos = QString::number(mineralScale().indexOf(scale) + 1);
    const QString ord = QStringLiteral("array_position(array['+-','+','++','+++'],btrim(") + view + QStringLiteral(".ertek))");
    return ord + (cmp == QLatin1String(">") ? QStringLiteral(">=") : QStringLiteral("<")) + pos;
}

QString scaleShown(const QString& cmp, const QString& scale)
{
    // "=" shows the value in quotes and the other comparisons show it as '%value%'.
    return cmp == QLatin1String("=") ? QLatin1Char('\'') + scale + QLatin1Char('\'') : QStringLiteral("'%") + scale + QStringLiteral("%'");
}

bool scaleComparison(const QString& c) { return c == QLatin1String("<") || c == QLatin1String("=") || c == QLatin1String(">"); }

// The data a line is made again from: its kind, the named parts and the range as given.
LineData dataOf(const char* kind, std::initializer_list<std::pair<const char*, QString>> parts, const Range* r = nullptr)
{
    // The range parts are stored as typed, untrimmed, so rebuilding checks them again exactly as
    // on entry.
    LineData d;
    d.insert(QStringLiteral("kind"), QLatin1String(kind));
    for (const auto& [part, value] : parts) d.insert(QLatin1String(part), value);
    if (r) {
        d.insert(QStringLiteral("c1"), r->c1);
        d.insert(QStringLiteral("v1"), r->v1);
        d.insert(QStringLiteral("ao"), r->ao);
        d.insert(QStringLiteral("c2"), r->c2);
        d.insert(QStringLiteral("v2"), r->v2);
    }
    return d;
}

Range rangeOf(const LineData& d)
{
    return {d.value(QStringLiteral("c1")), d.value(QStringLiteral("v1")), d.value(QStringLiteral("ao")), d.value(QStringLiteral("c2")),
            d.value(QStringLiteral("v2"))};
}

Added withData(Added a, LineData d)
{
    // Data is attached only when a line was made; a message passes through unchanged.
    if (a.line) a.line->data = std::move(d);
    return a;
}

}  // namespace

const std::vector<Named>& physicalProperties()
{
    // The captions are what lines show and match on; the columns enter the statement as
    // identifiers, and this table is their only source.
    static const std::vector<Named> table = {
        {"Density(g/cm3)", "phis.density"},
        {"Compressive-stregth(N/mm2)", "phis.comp_stren"},
        {"Bending-tension-strength(N/mm2)", "phis.bending"},
        {"Abrasion-resistance(cm3/50cm)", "phis.abrasion"},
        {"Water-absorption(Vol.-%)", "phis.water_abs"},
        {"Modulus-of-elasticity(kp/cm2)", "phis.modofel"},
    };
    return table;
}

const std::vector<Named>& isotopeQuantities()
{
    static const std::vector<Named> table = {
        {"~d~^13^C vs PDB (\u2030)", "samp.d13c"},
        {"~d~^18^O vs PDB (\u2030)", "samp.d18o"},
        {"%CaCo3", "samp.caco3"},
        {"^87^Sr/^86^Sr", "samp.sr87"},
    };
    return table;
}

bool searchableColumn(Group g, const QString& column)
{
    // Only these columns of the ESR and FA/QTA groups can be searched; every other group gets
    // false.
    static const QStringList esr = {"gain", "h", "dolom", "tot6", "spli", "integr", "spread",
                                    "w", "stdinten", "stdinteg", "stdw", "stdspli", "stdsprea", "intens",
                                    "integr2", "spli2", "w2", "spread2", "odour", "colour2", "stdcol"};
    static const QStringList fa = {"n100", "mgs100", "mga100", "n99", "mgs99", "mga99", "mmgs100",
                                   "mmga100", "mmgs99", "mmga99", "smgs100", "smga100", "smgs99", "smga99",
                                   "mgs1mgs9", "mga1mga9", "aga", "roa", "dbox", "sdbox", "coefbox"};
    if (g == Group::Esr) return esr.contains(column);
    if (g == Group::FaQta) return fa.contains(column);
    return false;
}

const QStringList& mineralScale()
{
    // The order must match the array in scaleTest's statement, because positions are compared on
    // both sides.
    static const QStringList scale = {QStringLiteral("+-"), QStringLiteral("+"), QStringLiteral("++"), QStringLiteral("+++")};
    return scale;
}

QString mineralView(Group g)
{
    switch (g) {
    case Group::Micro:
        return QStringLiteral("minertorzs");
    case Group::Macro:
        return QStringLiteral("minertorzs_mac");
    case Group::Cl:
        return QStringLiteral("minertorzs_cl");
    default:
        // The callers in this file pass only Micro, Macro or Cl.
        throw std::logic_error("not a mineral group");
    }
}

Added physicalLine(const QString& caption, const Range& r)
{
    // The caption is compared trimmed. An unknown caption gives an empty Added, which lineFromData
    // reports as not a line of this group.
    for (const Named& p : physicalProperties())
        if (caption.trimmed() == QString::fromUtf8(p.caption))
            return withData(rangeLine(caption.trimmed(), QLatin1String(p.column), r, caption.trimmed()),
                            dataOf("physical", {{"what", caption.trimmed()}}, &r));
    return {};
}

Added isotopeLine(const QString& formula, const Range& r)
{
    // The formula must match a caption exactly; it is not trimmed.
    for (const Named& q : isotopeQuantities())
        if (formula == QString::fromUtf8(q.caption))
            return withData(rangeLine(formula, QLatin1String(q.column), r, QStringLiteral("Isotope value")), dataOf("isotope", {{"what", formula}}, &r));
    return {};
}

Added valueLine(Group g, const QString& column, const QString& shownName, const Range& r)
{
    // the column comes from a register and becomes an identifier: only known ones
    if (!searchableColumn(g, column)) return {};
    // The column is qualified by the group's table: esrt for ESR, faqta otherwise.
    const QString table = g == Group::Esr ? QStringLiteral("esrt.") : QStringLiteral("faqta.");
    return withData(rangeLine(shownName, table + column, r, shownName), dataOf("value", {{"column", column}, {"name", shownName}}, &r));
}

Line mineralContainLine(Group g, const QString& mineral)
{
    // The shown text keeps the mineral as given, while the statement uses it trimmed. lineFromData
    // checks beforehand that it is not empty.
    return {QStringLiteral("Contain: ") + mineral, mineralExists(g, mineral.trimmed(), {}), dataOf("contain", {{"mineral", mineral}})};
}

Added mineralValueLine(Group g, const QString& mineral, const Range& r)
{
    const QString name = mineral.trimmed();
    const QString c1 = comparison(r.c1), c2 = comparison(r.c2), ao = andOr(r.ao);
    const QString s1 = r.v1.trimmed(), s2 = r.v2.trimmed();
    // The first half needs <, = or > and a value on the scale; otherwise there is no line and no
    // message.
    if (name.isEmpty() || !scaleComparison(c1) || !mineralScale().contains(s1)) return {};
    // A second half with an unknown comparison or value is dropped without a message.
    const bool second = !ao.isEmpty() && scaleComparison(c2) && mineralScale().contains(s2);
    const QString w = mineralView(g);
    QString test = scaleTest(w, c1, s1);
    if (second) test += QLatin1Char(' ') + ao + QLatin1Char(' ') + scaleTest(w, c2, s2);
    const QString shown =
        QStringLiteral("Value Exp.: ") + rangeText(name, c1, scaleShown(c1, s1), ao, c2, scaleShown(c2, s2), second) + QStringLiteral("; Mineral: ") + name;
    return {Line{shown, mineralExists(g, name, test), dataOf("scale", {{"mineral", name}}, &r)}, {}};
}

Added mineralPvalueLine(Group g, const QString& mineral, const Range& r)
{
    const QString name = mineral.trimmed();
    if (name.isEmpty()) return {};
    // The pvalue numbers are checked like any range and then compared with the view's pertek
    // column.
    const Checked k = check(r, QStringLiteral("PValue"));
    if (!k.message.isEmpty()) return {std::nullopt, k.message};
    if (!k.given) return {};
    const QString shown = QStringLiteral("Pvalue Exp.: ") + rangeText(name, k.c1, k.v1, k.ao, k.c2, k.v2, k.second) + QStringLiteral("; Mineral: ") + name;
    const QString test = rangeText(mineralView(g) + QStringLiteral(".pertek"), k.c1, k.n1, k.ao, k.c2, k.n2, k.second);
    return {Line{shown, mineralExists(g, name, test), dataOf("pvalue", {{"mineral", name}}, &r)}, {}};
}

std::optional<Line> conservationLine(const QString& substance)
{
    const QString s = substance.trimmed();
    if (s.isEmpty()) return std::nullopt;
    // The statement matches the substance case-insensitively through upper and containsPattern,
    // inside samp_konz joined to konzt.
    return Line{QStringLiteral("Contain: ") + substance,
                QStringLiteral(" and exists(select 1 from samp_konz  join konzt on konzt.konz_id=samp_konz.konz_id"
                               " where samp_konz.sample_id=samp.sample_id and upper(konzt.konz_nev) like upper( ") +
                    containsPattern(s) + QStringLiteral("))"),
                dataOf("conservation", {{"substance", substance}})};
}

std::optional<Line> literatureLine(const QString& title)
{
    const QString t = title.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return Line{QStringLiteral("Contain: ") + title,
                QStringLiteral(" and exists(select 1 from mint_lit  join litt on litt.lit_id=mint_lit.lit_id"
                               " where mint_lit.sample_id=samp.sample_id and upper(litt.title) like upper(") +
                    containsPattern(t) + QStringLiteral("))"),
                dataOf("literature", {{"title", title}})};
}

// Keeps the text before the first ';', trimmed: "12; Fe" gives "12".
QString firstCode(const QString& picked) { return picked.section(QLatin1Char(';'), 0, 0).trimmed(); }

Added chemistryLine(const Chemistry& c)
{
    // v collects the shown text, j the joins onto alk_met alkm, and k the conditions. All given
    // conditions must hold for one and the same analysis row.
    QString v, k, j;
    const QString method = c.method.trimmed();
    if (!method.isEmpty()) {
        v += QStringLiteral("Methode:") + method + QLatin1Char(';');
        // metodt is joined only when a method is given, so an analysis without a method still
        // matches otherwise.
        j += QStringLiteral(" join metodt on metodt.metod_id=alkm.met_id");
        k += QStringLiteral(" and metodt.metod_name like ") + containsPattern(method);
    }
    if (!c.institute.isEmpty()) {
        v += QStringLiteral(" Institute:") + c.institute + QLatin1Char(';');
        j += QStringLiteral(" join labort on labort.labor_kod=alkm.labor_kod");
        k += QStringLiteral(" and labort.labor_nev like ") + containsPattern(c.institute);
    }
    if (!c.extId.trimmed().isEmpty()) {
        v += QStringLiteral(" External ID:") + c.extId + QLatin1Char(';');
        k += QStringLiteral(" and alkm.external_id like ") + containsPattern(c.extId.trimmed());
    }
    const QString dc1 = comparison(c.dateC1);
    // The date must parse as yyyy.MM.dd; an invalid date drops the whole date condition.
    // Formatting it again gives the canonical text that is quoted.
    const QDate d1 = QDate::fromString(c.date1, QStringLiteral("yyyy.MM.dd"));
    if (!dc1.isEmpty() && d1.isValid()) {
        const QString t1 = d1.toString(QStringLiteral("yyyy.MM.dd"));
        v += QStringLiteral(" (Date") + dc1 + t1;
        k += QStringLiteral(" and (alkm.date") + dc1 + db::quote(t1);
        const QString ao = andOr(c.dateAo), dc2 = comparison(c.dateC2);
        const QDate d2 = QDate::fromString(c.date2, QStringLiteral("yyyy.MM.dd"));
        // The second date needs and/or, a comparison and a valid date; otherwise the bracket
        // closes after the first.
        if (!ao.isEmpty() && !dc2.isEmpty() && d2.isValid()) {
            const QString t2 = d2.toString(QStringLiteral("yyyy.MM.dd"));
            v += QLatin1Char(' ') + ao + QStringLiteral(" Date") + dc2 + t2 + QStringLiteral(");");
            k += QLatin1Char(' ') + ao + QStringLiteral(" alkm.date") + dc2 + db::quote(t2) + QLatin1Char(')');
        } else {
            v += QStringLiteral(");");
            k += QLatin1Char(')');
        }
    }
    if (!c.name.isEmpty()) {
        v += QStringLiteral(" Name:") + c.name + QLatin1Char(';');
        k += QStringLiteral(" and exists (select 1 from alkmet_nev alkmn join szemelyt on szemelyt.nev_kod=alkmn.nev_kod where alkmn.alkmet_id=alkm.alkmet_id"
                            " and alkmn.nev_kod in (select nev_kod from szemelyt where upper(addszemelynev(nev_kod)) like ") +
             upperPattern(c.name) + QStringLiteral(") )");
    }
    const QString element = firstCode(c.elementId);
    // An empty element key or "0" means no element was picked.
    if (!element.isEmpty() && element != QLatin1String("0")) {
        const QString id = db::sqlKey(element);
        const QString exists = QStringLiteral(" and exists (select 1 from met_elem mete where mete.alkmet_id=alkm.alkmet_id and mete.elem_kod=") + id;
        const Checked r = check(c.value, QStringLiteral("Value"));
        // An invalid value range gives no line and its message.
        if (!r.message.isEmpty()) return {std::nullopt, r.message};
        if (r.given && r.second && r.ao == QLatin1String("or")) {
            // each side of an "or" as its own range of the element's values: the index
            // on (element, value) reads the two ranges, where one test over both
            // would read every value of the element and filter them
            v += QStringLiteral("Element/Oxid :") + rangeText(c.elementFormula, r.c1, r.v1, r.ao, r.c2, r.v2, r.second);
            const QString side = QStringLiteral("select mete.alkmet_id from met_elem mete where mete.elem_kod=") + id + QStringLiteral(" and mete.ertek");
            k += QStringLiteral(" and alkm.alkmet_id in (") + side + r.c1 + r.n1 + QStringLiteral(" union all ") + side + r.c2 + r.n2 + QLatin1Char(')');
        } else if (r.given) {
            v += QStringLiteral("Element/Oxid :") + rangeText(c.elementFormula, r.c1, r.v1, r.ao, r.c2, r.v2, r.second);
            k += exists + QStringLiteral(" and ") + rangeText(QStringLiteral("mete.ertek"), r.c1, r.n1, r.ao, r.c2, r.n2, r.second) + QLatin1Char(')');
        } else {
            // An element with no range matches any value it has.
            v += QStringLiteral("Element/Oxid :") + c.elementFormula;
            k += exists + QLatin1Char(')');
        }
    }
    // When nothing was given there is no line and no message.
    if (v.isEmpty()) return {};
    // The inputs are kept as given; the element's key is kept as its first code only.
    const LineData data = dataOf("chemistry",
                                 {{"method", c.method},
                                  {"institute", c.institute},
                                  {"ext", c.extId},
                                  {"date.c1", c.dateC1},
                                  {"date.d1", c.date1},
                                  {"date.ao", c.dateAo},
                                  {"date.c2", c.dateC2},
                                  {"date.d2", c.date2},
                                  {"person", c.name},
                                  {"element.key", firstCode(c.elementId)},
                                  {"element", c.elementFormula}},
                                 &c.value);
    // Everything is joined into one exists on alk_met tied to samp.
    return {Line{v, QStringLiteral(" and exists (select 1 from alk_met alkm ") + j + QStringLiteral(" where alkm.sample_id=samp.sample_id ") + k + QStringLiteral(" )"), data}, {}};
}

const std::vector<LinePick>& linePicks()
{
    // Part names are the LineData keys that carry names. Only element has byKey set, and its lines
    // search by the key itself rather than the name.
    static const std::vector<LinePick> table = {
        {"mineral", "mineral", "select jarulek_nev as n from jarulekt where jarulek_kod=:id"},
        {"substance", "conservation substance", "select konz_nev as n from konzt where konz_id=:id"},
        {"title", "literature", "select title as n from litt where lit_id=:id"},
        {"method", "method", "select metod_name as n from metodt where metod_id=:id"},
        {"institute", "institute of the analysis", "select labor_nev as n from labort where labor_kod=:id"},
        {"person", "person of the analysis", "select coalesce(lastname,'')||', '||coalesce(firstname,'') as n from szemelyt where nev_kod=:id"},
        {"element", "element", "select elem_inev as n from elemt where elem_kod=:id", true},
    };
    return table;
}

void keepKey(Line& l, const QString& part, const QString& id)
{
    const QString key = id.trimmed();
    // The key is kept under the part's name plus ".key" only when the part has a name and the key
    // is a plain integer other than 0. For example, mineral with 12 gives mineral.key = 12.
    if (l.data.value(part).trimmed().isEmpty() || !db::isPlainInteger(key) || key == QLatin1String("0")) return;
    l.data.insert(part + QStringLiteral(".key"), key);
}

Added lineFromData(Group g, const LineData& d)
{
    const QString kind = d.value(QStringLiteral("kind"));
    const auto is = [&kind](const char* k) { return kind == QLatin1String(k); };
    const auto part = [&d](const char* p) { return d.value(QLatin1String(p)); };
    const Range r = rangeOf(d);
    Added a;
    try {
        switch (g) {
        case Group::Physical:
            if (is("physical")) a = physicalLine(part("what"), r);
            break;
        case Group::Isotope:
            if (is("isotope")) a = isotopeLine(part("what"), r);
            break;
        case Group::Esr:
        case Group::FaQta:
            if (is("value")) a = valueLine(g, part("column"), part("name"), r);
            break;
        case Group::Micro:
        case Group::Macro:
        case Group::Cl:
            // A contain line needs a non-empty mineral; otherwise a stays empty and is reported
            // below.
            if (is("contain") && !part("mineral").trimmed().isEmpty()) a.line = mineralContainLine(g, part("mineral"));
            if (is("scale")) a = mineralValueLine(g, part("mineral"), r);
            if (is("pvalue")) a = mineralPvalueLine(g, part("mineral"), r);
            break;
        case Group::Conservation:
            if (is("conservation")) a.line = conservationLine(part("substance"));
            break;
        case Group::Literature:
            if (is("literature")) a.line = literatureLine(part("title"));
            break;
        case Group::Chemistry:
            if (is("chemistry"))
                a = chemistryLine(Chemistry{part("method"), part("institute"), part("ext"), part("date.c1"), part("date.d1"), part("date.ao"),
                                            part("date.c2"), part("date.d2"), part("person"), part("element.key"), part("element"), r});
            break;
        case Group::Count:
            break;
        }
    } catch (const db::DbError& e) {
        // a text no column can hold or a key that is no number: no line
        return {std::nullopt, e.message()};
    }
    if (!a.line) {
        // An unknown kind or group, or data that gives no line without saying why, gets this
        // default message.
        if (a.message.isEmpty()) a.message = QStringLiteral("not a line of this group");
        return a;
    }
    for (const LinePick& p : linePicks())
        if (!p.byKey) keepKey(*a.line, QLatin1String(p.part), d.value(QLatin1String(p.part) + QStringLiteral(".key")));
    return a;
}

}  // namespace samples::search
