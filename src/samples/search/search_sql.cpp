#include "samples/search/search_sql.h"

#include "core/numinput.h"
#include "db/sqltext.h"

#include <QDate>

namespace samples::search {
namespace {

// The extra joins: alias, text, and the aliases that must stand before it.
struct Join {
    const char* alias;
    const char* text;
    std::vector<const char*> needs;
};

const std::vector<Join>& joins()
{
    static const std::vector<Join> table = {
        {"tszem", " join szemelyt tszem on tszem.nev_kod=samp.tnev_kod", {}},
        {"tlabt", " join labort  tlabt on tlabt.labor_kod=samp.tlabor_kod", {}},
        {"s_szem", " join szemelyt s_szem on s_szem.nev_kod=samp.sznev_kod", {}},
        {"szlab", " join labort  szlab on szlab.labor_kod=samp.szlabor_kod", {}},
        {"art", " join artefactt art on art.art_id=samp.art_id", {}},
        {"labt", " join labort labt on labt.labor_kod=art.labor_id", {"art"}},
        {"orsz_art", " join orszagt orsz_art on orsz_art.orszag_kod=labt.orszag_kod", {"art", "labt"}},
        {"var_art", " join varost var_art on var_art.varos_kod=labt.varos_kod", {"art", "labt"}},
        {"colt", " join colfabtorzs colt on colt.sample_id=samp.sample_id", {}},
        {"phis", " join phisical_prop phis on phis.sample_id=samp.sample_id", {}},
        {"esr", " join esrt on esrt.sample_id=samp.sample_id", {}},
        {"faqta", " join faqta on faqta.sample_id=samp.sample_id", {}},
    };
    return table;
}

const Join& joinOf(const QString& alias)
{
    for (const Join& j : joins())
        if (alias == QLatin1String(j.alias)) return j;
    throw std::logic_error("unknown join alias");
}

// How a simple criterion reads its field(s).
enum class Kind {
    Like,          // the field's text, upper-cased, matched anywhere: %1 is the pattern
    SampleText,    // the same for a text of the sample's own: the fragment is its column in sample_text
    LikeFlat,      // the same, only while "The children too:" is unchecked
    ChildrenTree,  // "The children too:" with any of the four locality texts
    Type,          // the first character of the chosen item
    DateRange,     // date.c1 ... date.d2
    MgsRange,      // mgs.c1 ... mgs.v2
};

struct Criterion {
    int number;
    const char* field;
    Kind kind;
    std::vector<const char*> joins;
    const char* fragment;
};

// The simple criteria in the order their fragments are appended. The person-name,
// locality-name and artefact-name criteria are written as a key set, which the
// trigram indexes of the small registers answer, instead of a test run once per
// sample; the rows found are the same. The sample's own texts are matched in
// sample_text (sampleTextCondition).
const std::vector<Criterion>& criteria()
{
    static const std::vector<Criterion> table = {
        {1, "name", Kind::SampleText, {}, "sample_name"},
        {1, "extid", Kind::SampleText, {}, "ext_ident"},
        {2, "desc", Kind::SampleText, {}, "description"},
        {3, "date.c1", Kind::DateRange, {}, nullptr},
        {4, "type", Kind::Type, {}, " and samp.mint_jel=%1"},
        {5, "tnev", Kind::Like, {"tszem"}, " and samp.tnev_kod in (select nev_kod from szemelyt where upper(addszemelynev(nev_kod)) like %1)"},
        {6, "tlab", Kind::Like, {"tlabt"}, " and upper(tlabt.labor_nev) like %1"},
        {7, "sznev", Kind::Like, {"s_szem"}, " and samp.sznev_kod in (select nev_kod from szemelyt where upper(addszemelynev(nev_kod)) like %1)"},
        {8, "szlab", Kind::Like, {"szlab"}, " and upper(szlab.labor_nev) like %1"},
        {9, "loc", Kind::LikeFlat, {}, " and samp.locality_id_ref in (select locality_id from localityt where upper(loc_name) like %1"
                                       " union select locality_id from loc_nev where upper(loc_name) like %1)"},
        {9, "loc", Kind::ChildrenTree, {}, " and exists (select 1 from up_loc up where up.locality_id=samp.locality_id_ref)"},
        {10, "orszag", Kind::LikeFlat, {}, " and upper(orsz_loc.orszag_nev) like %1"},
        {11, "kont", Kind::LikeFlat, {}, " and upper(kont_loc.kont_name) like %1"},
        {12, "region", Kind::LikeFlat, {}, " and upper(loct.region) like %1"},
        {13, "art", Kind::Like, {"art"}, " and samp.art_id in (select art_id from artefactt where upper(art_name) like %1"
                                         " union select art_id from art_nev where upper(art_name) like %1)"},
        {14, "art.lab", Kind::Like, {"art", "labt"}, " and upper(labt.labor_nev) like %1"},
        {15, "art.orszag", Kind::Like, {"art", "labt", "orsz_art"}, " and upper(orsz_art.orszag_nev) like %1"},
        {16, "art.varos", Kind::Like, {"art", "labt", "var_art"}, " and upper(var_art.varos_nev) like %1"},
        {17, "color", Kind::Like, {"colt"}, " and upper(colt.color_name) like %1"},
        {18, "mgs.c1", Kind::MgsRange, {}, nullptr},
        {19, "bound", Kind::Like, {"colt"}, " and upper(colt.bound_name) like %1"},
        {20, "fabric", Kind::Like, {"colt"}, " and upper(colt.fabric_name) like %1"},
        {21, "fabtype", Kind::Like, {"colt"}, " and upper(colt.fabtype_name) like %1"},
    };
    return table;
}

// The compound groups: the join their lines need, what stands before the group's
// lines and before each line.
struct GroupRule {
    Group group;
    const char* join;
    const char* before;
    const char* eachLine;
};

const std::vector<GroupRule>& groupRules()
{
    static const std::vector<GroupRule> table = {
        {Group::Physical, "phis", " ", " and "},
        {Group::Micro, nullptr, "", ""},
        {Group::Macro, nullptr, "", ""},
        {Group::Cl, nullptr, "", ""},
        {Group::Esr, "esr", "", " and "},
        {Group::FaQta, "faqta", "", " and "},
        {Group::Isotope, nullptr, "", " and "},
        {Group::Conservation, nullptr, "", ""},
        {Group::Literature, nullptr, "", ""},
        {Group::Chemistry, nullptr, "", ""},
    };
    return table;
}

class Builder {
public:
    void need(const QString& alias)
    {
        if (markers_.contains(QLatin1Char(';') + alias + QLatin1Char(';'))) return;
        const Join& j = joinOf(alias);
        for (const char* first : j.needs) need(QLatin1String(first));
        markers_ += QLatin1Char(';') + alias + QLatin1Char(';');
        out.joins += QLatin1String(j.text);
    }
    void add(const QString& fragment) { out.condition += fragment; }

    Built out{QString(), QStringLiteral("1=1"), {}, {}, {}};

private:
    QString markers_;
};

bool childrenTree(const Criteria& c)
{
    if (c.field(QStringLiteral("children")) != QLatin1String("1")) return false;
    for (const char* k : {"loc", "kont", "orszag", "region"})
        if (!c.field(QLatin1String(k)).isEmpty()) return true;
    return false;
}

// a date from the pickers ("yyyy.MM.dd"); anything else is no date
QString dateLiteral(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy.MM.dd"));
    return d.isValid() ? db::quote(d.toString(QStringLiteral("yyyy.MM.dd"))) : QString();
}

void dateRange(const Criteria& c, Builder& b)
{
    const QString c1 = comparison(c.field(QStringLiteral("date.c1")));
    const QString d1 = dateLiteral(c.field(QStringLiteral("date.d1")));
    if (c1.isEmpty() || d1.isEmpty()) return;
    QString f = QStringLiteral(" and ((samp.date_of_sam") + c1 + d1 + QLatin1Char(')');
    const QString ao = andOr(c.field(QStringLiteral("date.ao")));
    const QString c2 = comparison(c.field(QStringLiteral("date.c2")));
    const QString d2 = dateLiteral(c.field(QStringLiteral("date.d2")));
    if (!ao.isEmpty() && !c2.isEmpty() && !d2.isEmpty())
        f += QLatin1Char(' ') + ao + QStringLiteral(" (samp.date_of_sam") + c2 + d2 + QStringLiteral("))");
    else
        f += QLatin1Char(')');
    b.add(f);
}

void mgsRange(const Criteria& c, Builder& b)
{
    const QString c1 = comparison(c.field(QStringLiteral("mgs.c1")));
    const QString v1 = c.field(QStringLiteral("mgs.v1"));
    if (c1.isEmpty() || v1.trimmed().isEmpty()) return;
    core::NumberFields n;
    const core::NumberRule rule{QStringLiteral("MGS")};
    n.add(QStringLiteral("v1"), v1, rule);
    const QString ao = andOr(c.field(QStringLiteral("mgs.ao")));
    const QString c2 = comparison(c.field(QStringLiteral("mgs.c2")));
    const QString v2 = c.field(QStringLiteral("mgs.v2"));
    const bool second = !ao.isEmpty() && !c2.isEmpty() && !v2.trimmed().isEmpty();
    if (second) n.add(QStringLiteral("v2"), v2, rule);
    if (!n.ok()) {
        b.out.message = n.message();
        return;
    }
    QString f = QStringLiteral(" and ((samp.mgs") + c1 + n.sql(QStringLiteral("v1")) + QLatin1Char(')');
    if (second)
        f += QLatin1Char(' ') + ao + QStringLiteral(" (samp.mgs") + c2 + n.sql(QStringLiteral("v2")) + QStringLiteral("))");
    else
        f += QLatin1Char(')');
    b.add(f);
}

}  // namespace

QString containsPattern(const QString& text)
{
    return db::quote(QLatin1Char('%') + db::likeEscape(text) + QLatin1Char('%'));
}

QString upperPattern(const QString& text) { return QStringLiteral("upper(") + containsPattern(text) + QLatin1Char(')'); }

namespace {

// A text of the sample's own (its name, description, external identifier), matched
// in sample_text, the server's copy that carries their indexes. Two characters make
// no trigram: the texts holding their pairs of characters are read from the index of
// such pairs (the server upper-cases before it pairs, as "aß" may grow to "ASS"), and
// tested by strpos, as a LIKE would draw in the trigram index too, which for two
// characters reads all of itself and has every row it finds checked again.
QString sampleTextCondition(const QString& column, const QString& text)
{
    const QString test = text.toUcs4().size() == 2
                             ? QStringLiteral("text_bigrams(upper(%1)) @> text_bigrams(upper(%2)) and strpos(upper(%1), upper(%2)) > 0")
                                   .arg(column, db::quote(text))
                             : QStringLiteral("upper(%1) like %2").arg(column, upperPattern(text));
    return QStringLiteral(" and samp.sample_id in (select sample_id from sample_text where %1)").arg(test);
}

}  // namespace

QString comparison(const QString& item)
{
    const QString t = item.trimmed();
    for (const char* c : {"<", "<=", "=", ">=", ">"})
        if (t == QLatin1String(c)) return t;
    return {};
}

QString andOr(const QString& item)
{
    const QString t = item.trimmed();
    return t == QLatin1String("and") || t == QLatin1String("or") ? t : QString();
}

namespace {

const QString nulInSearch = QStringLiteral("A search text holds a NUL character, which the database cannot store.");

Built buildWith(const Criteria& c, const QString& keyedPrefix)
{
    const bool keyed = !keyedPrefix.isEmpty();
    // a typed text goes into the statement as a literal, which cannot carry a NUL:
    // refused with the notice like a refused number, before anything is built
    for (const QString& text : c.fields)
        if (text.contains(QChar(0))) return Built{{}, QStringLiteral("1=1"), {}, nulInSearch, {}};
    Builder b;
    const bool tree = childrenTree(c);
    const bool boxChecked = c.field(QStringLiteral("children")) == QLatin1String("1");
    for (const Criterion& k : criteria()) {
        const QString text = c.field(QLatin1String(k.field));
        switch (k.kind) {
        case Kind::Like:
        case Kind::LikeFlat:
            if (text.isEmpty() || (k.kind == Kind::LikeFlat && boxChecked)) continue;
            for (const char* alias : k.joins) b.need(QLatin1String(alias));
            // not trimmed; upper-cased by the server, as the column is: the client's
            // case rules need not be the database's (ß, ligatures under a libc locale)
            b.add(QString::fromLatin1(k.fragment).arg(upperPattern(text)));
            break;
        case Kind::SampleText:
            if (text.isEmpty()) continue;
            b.add(sampleTextCondition(QLatin1String(k.fragment), text));
            break;
        case Kind::ChildrenTree:
            if (tree && !keyed) b.add(QLatin1String(k.fragment));
            if (tree && keyed)
                b.add(QStringLiteral(" and samp.locality_id_ref in (select t.locality_id from loc_tree(:%1loc,:%1kont,:%1orszag,:%1region) t)").arg(keyedPrefix));
            break;
        case Kind::Type: {
            const QString first = text.trimmed().left(1);
            if (first == QLatin1String("1") || first == QLatin1String("2") || first == QLatin1String("3"))
                b.add(QString::fromLatin1(k.fragment).arg(first));
            break;
        }
        case Kind::DateRange:
            dateRange(c, b);
            break;
        case Kind::MgsRange:
            mgsRange(c, b);
            break;
        }
    }
    for (const GroupRule& g : groupRules()) {
        const std::vector<Line>& lines = c.group(g.group);
        if (lines.empty()) continue;
        if (g.join) b.need(QLatin1String(g.join));
        QString f = QLatin1String(g.before);
        for (const Line& l : lines) f += QLatin1String(g.eachLine) + l.sql;
        b.add(f);
    }
    if (tree && keyed) {
        // the texts go through the function's own LIKE: escaped, so they match as typed
        for (const char* k : {"loc", "kont", "orszag", "region"})
            b.out.params.push_back({keyedPrefix + QLatin1String(k), db::likeEscape(c.field(QLatin1String(k)))});
    } else if (tree) {
        // the texts go through the function's own LIKE: escaped, so they match as typed
        b.out.prelude.sql = QStringLiteral("select * from upwar_list(:par,:par2,:par3,:par4) ");
        b.out.prelude.params = {{QStringLiteral("par"), db::likeEscape(c.field(QStringLiteral("loc")))},
                                {QStringLiteral("par2"), db::likeEscape(c.field(QStringLiteral("kont")))},
                                {QStringLiteral("par3"), db::likeEscape(c.field(QStringLiteral("orszag")))},
                                {QStringLiteral("par4"), db::likeEscape(c.field(QStringLiteral("region")))}};
    }
    if (!b.out.ok()) return Built{{}, QStringLiteral("1=1"), {}, b.out.message, {}};
    return b.out;
}

// the outer joins the locality criteria read (loct, orsz_loc, kont_loc); the
// planner drops them where nothing reads them
const char* const localityJoins =
    " LEFT JOIN localityt loct ON samp.locality_id_ref = loct.locality_id LEFT JOIN orszagt orsz_loc ON loct.orszag_kod = orsz_loc.orszag_kod"
    " LEFT JOIN kontinentt kont_loc ON kont_loc.kont_kod = loct.kont_kod";

}  // namespace

Built build(const Criteria& c) { return buildWith(c, {}); }

Built buildKeyed(const Criteria& c, const QString& paramPrefix)
{
    if (paramPrefix.isEmpty()) throw std::logic_error("a keyed search needs its parameter prefix");
    return buildWith(c, paramPrefix);
}

QString keySelect(const Built& b)
{
    return QStringLiteral("select samp.sample_id from samplet samp") + QLatin1String(localityJoins) + b.joins + QStringLiteral(" where ") + b.condition;
}

QString searchSql(const Built& b, const QString& listOrder)
{
    return QStringLiteral(
               "SELECT samp.sample_id, samp.sample_name,mj.mint_jelnev, samp.mint_jel, samp.short_d,letre_date,u.teljnev,samp.ext_ident  FROM samplet samp "
               " join mint_jel mj on mj.mint_kod=samp.mint_jel left join users u on u.user_id=samp.letre_user") +
           QLatin1String(localityJoins) + b.joins + QStringLiteral(" where ") + b.condition + QStringLiteral(" order by ") + listOrder;
}

}  // namespace samples::search
