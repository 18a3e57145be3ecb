#include "core/history/valuenames.h"

#include "core/datam.h"
#include "db/error.h"
#include "db/sqltext.h"

#include <QHash>

namespace core {
namespace {

// the first cell of a select of a name; empty when no row came or it failed
QString named(const QString& sql)
{
    try {
        const db::Dataset d = dm().conn().open(sql);
        return d.isEmpty() ? QString() : d.text(0, 0);
    } catch (const db::DbError&) {
        return {};
    }
}

// the name of the entry a key stands for, by a select that ends in "where key="
QString named(const char* select, const QString& id) { return named(QString::fromUtf8(select) + db::sqlKey(id)); }

struct Lookup {
    const char* table;  // "" any table
    const char* column;
    QString (*name)(const QString& id, const QString& rowKey);
    bool byRow = false;  // the name depends on the row too (its key is passed)
};

// keys of other tables' entries; the same lookups the windows show those entries by
const Lookup lookups[] = {
    {"", "tnev_kod", [](const QString& id, const QString&) { return dm().szemelynev(id); }},
    {"", "sznev_kod", [](const QString& id, const QString&) { return dm().szemelynev(id); }},
    {"", "nev_kod", [](const QString& id, const QString&) { return dm().szemelynev(id); }},
    {"", "tlabor_kod", [](const QString& id, const QString&) { return dm().labornev(id); }},
    {"", "szlabor_kod", [](const QString& id, const QString&) { return dm().labornev(id); }},
    {"", "labor_kod", [](const QString& id, const QString&) { return dm().labornev(id); }},
    {"", "labor_id", [](const QString& id, const QString&) { return dm().labornev(id); }},
    {"", "locality_id", [](const QString& id, const QString&) { return dm().localitynev(id); }},
    {"localityt", "upward", [](const QString& id, const QString&) { return dm().localitynev(id); }},
    {"", "geo_id", [](const QString& id, const QString&) { return dm().geonev(id); }},
    {"geo_un", "geo_papa", [](const QString& id, const QString&) { return dm().geonev(id); }},
    {"", "art_id", [](const QString& id, const QString&) { return dm().artnev(id); }},
    {"", "color_id", [](const QString& id, const QString&) { return dm().colornev(id); }},
    {"", "ral_id", [](const QString& id, const QString&) { return dm().ralnev(id); }},
    {"ralt", "ral_id", [](const QString& id, const QString&) { return id; }},  // the RAL number itself, typed by the user
    {"", "munsell_id", [](const QString& id, const QString&) { return dm().munsellnev(id); }},
    {"", "bound_id", [](const QString& id, const QString&) { return dm().boundnev(id); }},
    {"", "fabric_id", [](const QString& id, const QString&) { return dm().fabricnev(id); }},
    {"", "fabtype_id", [](const QString& id, const QString&) { return dm().fabtypenev(id); }},
    {"", "jarulek_kod", [](const QString& id, const QString&) { return dm().mineralnev(id); }},
    {"", "is_kod", [](const QString& id, const QString&) { return dm().isotopnev(id); }},
    {"", "elem_kod", [](const QString& id, const QString&) { return dm().elemnev(id); }},
    {"", "konz_id", [](const QString& id, const QString&) { return dm().konznev(id); }},
    {"", "lit_id", [](const QString& id, const QString&) { return dm().litnev(id); }},
    {"", "kor_id", [](const QString& id, const QString&) { return dm().kornev(id); }},
    {"korok", "kor_papa", [](const QString& id, const QString&) { return dm().kornev(id); }},
    {"geo_un", "age_of_pr", [](const QString& id, const QString&) { return dm().kornev(id); }},
    {"geo_un", "met_grade", [](const QString& id, const QString&) { return dm().mgradenev(id); }},
    {"", "orszag_kod", [](const QString& id, const QString&) { return dm().orszagnev(id.toInt()); }},
    {"", "varos_kod", [](const QString& id, const QString&) { return dm().varosnev(id.toInt()); }},
    {"", "met_id", [](const QString& id, const QString&) { return dm().meres_modnev(id); }},
    {"alk_met", "met_id", [](const QString& id, const QString&) { return dm().metodnev(id); }},
    {"met_elem_megfelel", "met_id", [](const QString& id, const QString&) { return dm().metodnev(id); }},
    // an article's journal or a chapter's book: the publication's kind says which
    {"litt", "jb_id",
     [](const QString& id, const QString& row) {
         if (!db::isPlainInteger(row)) return QString();
         return named(QStringLiteral("select case when l.fajta = 2 then (select journal_name from journalt where journal_id = %1)"
                                     " else (select title from litt b where b.lit_id = %1) end from litt l where l.lit_id = %2")
                          .arg(db::sqlKey(id), db::sqlKey(row)));
     },
     true},
    {"", "mint_jel", [](const QString& id, const QString&) { return named("select mint_jelnev from mint_jel where mint_kod=", id); }},
    {"localityt", "kont_kod", [](const QString& id, const QString&) { return named("select kont_name from kontinentt where kont_kod=", id); }},
    {"", "freq_id", [](const QString& id, const QString&) { return named("select freq_name from freqt where freq_id=", id); }},
    {"macroscop_desc", "ori_id", [](const QString& id, const QString&) { return named("select ori_name from orientation where ori_id=", id); }},
    {"macroscop_desc", "por_id", [](const QString& id, const QString&) { return named("select por_name from porosity where por_id=", id); }},
    // users by the full name the history names them by
    {"", "letre_user", [](const QString& id, const QString&) { return named("select coalesce(nullif(teljnev, ''), user_name) from users where user_id=", id); }},
    {"uzenofal", "iro", [](const QString& id, const QString&) { return named("select coalesce(nullif(teljnev, ''), user_name) from users where user_id=", id); }},
    {"import_batch", "user_id", [](const QString& id, const QString&) { return named("select coalesce(nullif(teljnev, ''), user_name) from users where user_id=", id); }},
    {"import_batch", "undone_by", [](const QString& id, const QString&) { return named("select coalesce(nullif(teljnev, ''), user_name) from users where user_id=", id); }},
};

// the entries a key may stand for, by the table that held them and how their name
// is read from the values the history kept of their deleted row (o): a key whose
// entry was deleted since is shown by the name it had then
struct Former {
    const char* table;  // "" any table
    const char* column;
    const char* entries;
    const char* name;  // an expression on o
};

const Former formers[] = {
    {"", "tnev_kod", "szemelyt", "concat(o->>'lastname', ', ', o->>'firstname')"},
    {"", "sznev_kod", "szemelyt", "concat(o->>'lastname', ', ', o->>'firstname')"},
    {"", "nev_kod", "szemelyt", "concat(o->>'lastname', ', ', o->>'firstname')"},
    {"", "tlabor_kod", "labort", "o->>'labor_nev'"},
    {"", "szlabor_kod", "labort", "o->>'labor_nev'"},
    {"", "labor_kod", "labort", "o->>'labor_nev'"},
    {"", "labor_id", "labort", "o->>'labor_nev'"},
    {"", "locality_id", "localityt", "o->>'loc_name'"},
    {"localityt", "upward", "localityt", "o->>'loc_name'"},
    {"", "geo_id", "geo_un", "o->>'geo_nev'"},
    {"geo_un", "geo_papa", "geo_un", "o->>'geo_nev'"},
    {"", "art_id", "artefactt", "o->>'art_name'"},
    {"", "color_id", "colort", "o->>'color_name'"},
    {"", "bound_id", "boundt", "o->>'bound_name'"},
    {"", "fabric_id", "fabrict", "o->>'fabric_name'"},
    {"", "fabtype_id", "fabtypet", "o->>'fabtype_name'"},
    {"", "jarulek_kod", "jarulekt", "o->>'jarulek_nev'"},
    {"", "is_kod", "isotopt", "o->>'is_inev'"},
    {"", "elem_kod", "elemt", "o->>'elem_nev'"},
    {"", "konz_id", "konzt", "o->>'konz_nev'"},
    {"", "lit_id", "litt", "o->>'title'"},
    {"", "met_id", "meres_modszer", "o->>'met_nev'"},
    {"alk_met", "met_id", "metodt", "o->>'metod_name'"},
    {"met_elem_megfelel", "met_id", "metodt", "o->>'metod_name'"},
    {"", "munsell_id", "munsellt", "o->>'munsell_kod'"},
    {"", "mint_jel", "mint_jel", "o->>'mint_jelnev'"},
    {"", "freq_id", "freqt", "o->>'freq_name'"},
};

// values kept by their digest (a picture, a password): the picture by the digest's
// first figures, enough to tell two apart; the password not at all
struct Digest {
    const char* table;
    const char* column;
    QString (*shown)(const QString& md5);
};

const Digest digests[] = {
    {"kepekt", "kep", [](const QString& md5) { return QStringLiteral("picture ") + md5.left(8); }},
    {"users", "password", [](const QString&) { return QStringLiteral("(not shown)"); }},
};

template <typename Row>
const Row* find(const Row* begin, const Row* end, const QString& table, const QString& column)
{
    const Row* any = nullptr;
    for (const Row* r = begin; r != end; ++r) {
        if (column != QLatin1String(r->column)) continue;
        if (table == QLatin1String(r->table)) return r;
        if (!*r->table) any = r;
    }
    return any;
}

// the name the entry had when it was deleted, from its last delete in the history;
// empty when the history holds none (deleted before it was kept) or names nothing
QString formerName(const QString& table, const QString& column, const QString& id)
{
    const Former* f = find(std::begin(formers), std::end(formers), table, column);
    if (!f) return {};
    try {
        const db::Dataset d = dm().conn().open(
            QStringLiteral("select %1 from (select old_values as o from history"
                           " where table_name = :t and row_key = :k and action = 'D' order by hist_id desc limit 1) h")
                .arg(QString::fromLatin1(f->name)),
            {{QStringLiteral("t"), QString::fromLatin1(f->entries)}, {QStringLiteral("k"), id}});
        return d.isEmpty() ? QString() : d.text(0, 0).trimmed();
    } catch (const db::DbError&) {
        return {};
    }
}

// codes whose words the windows show, by "table.column" ("" table: any) and code
QHash<QString, QHash<QString, QString>>& codes()
{
    static QHash<QString, QHash<QString, QString>> h = {
        {QStringLiteral("microscop_desc.homogen"), {{"h", "homogenous"}, {"i", "inhomogenous"}}},
        {QStringLiteral("litt.fajta"), {{"1", "Book"}, {"2", "Article"}, {"3", "Other"}, {"4", "Book chapter"}}},
        {QStringLiteral("elemt.oxidos"), {{"E", "Element"}, {"O", "Oxide"}}},
        {QStringLiteral("isotopt.radiogen"), {{"true", "Radiogene"}, {"false", "Stable"}}},
        {QStringLiteral("uzenofal.torolt"), {{"true", "Yes"}, {"false", "No"}}},
        {QStringLiteral("import_batch.kind"), {{"S", "Samples"}, {"A", "Analyses"}}},
    };
    return h;
}

const QHash<QString, QString>* codesOf(const QString& table, const QString& column)
{
    const auto& all = codes();
    auto it = all.constFind(table + QLatin1Char('.') + column);
    if (it == all.constEnd()) it = all.constFind(QLatin1Char('.') + column);
    return it == all.constEnd() ? nullptr : &*it;
}

}  // namespace

bool hasValueNames(const QString& table, const QString& column)
{
    return codesOf(table, column) || find(std::begin(lookups), std::end(lookups), table, column);
}

void addValueNames(const QString& table, const QString& column, const std::vector<std::pair<QString, QString>>& names)
{
    QHash<QString, QString>& h = codes()[table + QLatin1Char('.') + column];
    for (const auto& [code, name] : names) h.insert(code, name);
}

QString ValueNames::show(const QString& table, const QString& column, const QString& value, const QString& rowKey)
{
    if (value.isEmpty()) return value;
    if (const QHash<QString, QString>* c = codesOf(table, column)) return c->value(value, value);
    if (const Digest* d = find(std::begin(digests), std::end(digests), table, column)) return d->shown(value);
    const Lookup* l = find(std::begin(lookups), std::end(lookups), table, column);
    if (!l || !db::isPlainInteger(value)) return value;
    QString key = table + QLatin1Char('.') + column + QLatin1Char('=') + value;
    if (l->byRow) key += QLatin1Char('@') + rowKey;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        QString name = l->name(value, rowKey);
        // 0 is the windows' "none"; any other key that names no entry stands for one
        // deleted since, shown by the name it had then where the history kept it
        if (name.isEmpty() && value != QLatin1String("0")) {
            const QString former = formerName(table, column, value);
            name = former.isEmpty() || former == QLatin1String(",")
                       ? QStringLiteral("(deleted entry %1)").arg(value)
                       : QStringLiteral("%1 (deleted)").arg(former);
        }
        it = cache_.emplace(key, name).first;
    }
    return it->second;
}

void ValueNames::readColumnOrder(const QStringList& tables)
{
    QStringList missing;
    for (const QString& t : tables)
        if (!ordered_.contains(t) && !missing.contains(t)) missing << t;
    if (missing.isEmpty()) return;
    ordered_ << missing;
    QStringList quoted;
    for (const QString& t : missing) quoted << db::quote(t);
    try {
        const db::Dataset d = dm().conn().open(
            QStringLiteral("select c.relname, a.attname, a.attnum from pg_catalog.pg_attribute a"
                           " join pg_catalog.pg_class c on c.oid = a.attrelid"
                           " where c.relnamespace = 'public'::regnamespace and a.attnum > 0 and c.relname = any(array[") +
            quoted.join(QLatin1Char(',')) + QStringLiteral("]::text[])"));
        for (int r = 0; r < d.rowCount(); ++r)
            places_[d.text(r, 0) + QLatin1Char('.') + d.text(r, 1)] = d.text(r, 2).toInt();
    } catch (const db::DbError&) {
        // without the order the fields keep the order of their names
    }
}

int ValueNames::place(const QString& table, const QString& column) const
{
    const auto it = places_.find(table + QLatin1Char('.') + column);
    return it == places_.end() ? 100000 : it->second;
}

}  // namespace core
