#include "core/history/changes.h"

#include "core/datam.h"
#include "db/sqltext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QStringList>
#include <set>

namespace core {
namespace {

struct Caption {
    const char* table;  // "" any table
    const char* column;
    const char* caption;
};

// the names the windows give their fields; a column missing here is shown as it is named
const Caption captions[] = {
    {"", "sample_name", "Sample name"},
    {"", "mint_jel", "Type"},
    {"", "other_type", "Other type"},
    {"", "short_d", "Short description"},
    {"", "description", "Description"},
    {"", "date_of_sam", "Date of sampling"},
    {"", "locality_id", "Locality"},
    {"", "geo_id", "Geological unit"},
    {"", "art_id", "Artefact"},
    {"", "tnev_kod", "Stored by"},
    {"", "tlabor_kod", "Storing institute"},
    {"", "sznev_kod", "Sampled by"},
    {"", "szlabor_kod", "Sampling institute"},
    {"", "color_id", "Colour"},
    {"", "ral_id", "RAL"},
    {"", "munsell_id", "Munsell"},
    {"", "bound_id", "Binding"},
    {"", "fabric_id", "Fabric"},
    {"", "fabtype_id", "Fabric type"},
    {"", "letre_user", "Created by"},
    {"", "letre_date", "Created"},
    {"", "nev_kod", "Person"},
    {"", "labor_kod", "Institute"},
    {"", "labor_id", "Institute"},
    {"", "jarulek_kod", "Mineral"},
    {"", "is_kod", "Isotope"},
    {"", "elem_kod", "Element"},
    {"", "konz_id", "Conservation"},
    {"", "lit_id", "Publication"},
    {"", "kor_id", "Geological time"},
    {"", "orszag_kod", "Country"},
    {"", "varos_kod", "City"},
    {"", "ertek", "Value"},
    {"", "pertek", "Percent"},
    {"", "value", "Value"},
    {"", "pm", "±"},
    {"", "kepnev", "Picture name"},
    {"", "szoveg", "Caption"},
    {"", "kep", "Picture"},
    {"meresek", "datum", "Date"},
    {"meresek", "met_id", "Method"},
    {"meresek", "meres_nev", "Measurement name"},
    {"meresek", "mit_mer", "Measured part"},
    {"meresek", "tipus", "Measurement type"},
    {"alk_met", "met_id", "Method"},
    {"szemelyt", "fokozat", "Title"},
    {"szemelyt", "firstname", "First name"},
    {"szemelyt", "lastname", "Last name"},
    {"szemelyt", "middle", "Middle name"},
    {"szemelyt", "nem", "Sex"},
    {"szemelyt", "iranyitosz", "Postcode"},
    {"elerheto", "eler_megnev", "Contact kind"},
    {"elerheto", "eler", "Contact"},
};

struct Lookup {
    const char* table;  // "" any table
    const char* column;
    QString (*name)(const QString& id);
};

const Lookup lookups[] = {
    {"", "tnev_kod", [](const QString& id) { return dm().szemelynev(id); }},
    {"", "sznev_kod", [](const QString& id) { return dm().szemelynev(id); }},
    {"", "nev_kod", [](const QString& id) { return dm().szemelynev(id); }},
    {"", "tlabor_kod", [](const QString& id) { return dm().labornev(id); }},
    {"", "szlabor_kod", [](const QString& id) { return dm().labornev(id); }},
    {"", "labor_kod", [](const QString& id) { return dm().labornev(id); }},
    {"", "labor_id", [](const QString& id) { return dm().labornev(id); }},
    {"", "locality_id", [](const QString& id) { return dm().localitynev(id); }},
    {"", "geo_id", [](const QString& id) { return dm().geonev(id); }},
    {"", "art_id", [](const QString& id) { return dm().artnev(id); }},
    {"", "color_id", [](const QString& id) { return dm().colornev(id); }},
    {"", "ral_id", [](const QString& id) { return dm().ralnev(id); }},
    {"", "munsell_id", [](const QString& id) { return dm().munsellnev(id); }},
    {"", "bound_id", [](const QString& id) { return dm().boundnev(id); }},
    {"", "fabric_id", [](const QString& id) { return dm().fabricnev(id); }},
    {"", "fabtype_id", [](const QString& id) { return dm().fabtypenev(id); }},
    {"", "jarulek_kod", [](const QString& id) { return dm().mineralnev(id); }},
    {"", "is_kod", [](const QString& id) { return dm().isotopnev(id); }},
    {"", "elem_kod", [](const QString& id) { return dm().elemnev(id); }},
    {"", "konz_id", [](const QString& id) { return dm().konznev(id); }},
    {"", "lit_id", [](const QString& id) { return dm().litnev(id); }},
    {"", "kor_id", [](const QString& id) { return dm().kornev(id); }},
    {"", "letre_user", [](const QString& id) { return dm().usernev(id); }},
    {"", "orszag_kod", [](const QString& id) { return dm().orszagnev(id.toInt()); }},
    {"", "varos_kod", [](const QString& id) { return dm().varosnev(id.toInt()); }},
    {"meresek", "met_id", [](const QString& id) { return dm().meres_modnev(id); }},
    {"alk_met", "met_id", [](const QString& id) { return dm().metodnev(id); }},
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

struct TableName {
    const char* table;
    const char* caption;
};

const TableName tables[] = {
    {"samplet", "Sample"},
    {"meresek", "Measurement"},
    {"meres_nev", "Person of a measurement"},
    {"alk_met", "Chemical analysis"},
    {"alkmet_nev", "Person of an analysis"},
    {"met_elem", "Analysed value"},
    {"samp_miner", "Mineral (microscopic)"},
    {"samp_miner_mac", "Mineral (macroscopic)"},
    {"samp_cl", "Mineral (cathodoluminescence)"},
    {"samp_xrd", "Mineral (XRD)"},
    {"samp_ir", "Mineral (IR)"},
    {"samp_isotop", "Isotope value"},
    {"phisical_prop", "Physical properties"},
    {"esrt", "ESR"},
    {"faqta", "FA/QTA"},
    {"samp_konz", "Conservation"},
    {"mint_lit", "Literature link"},
    {"kepekt", "Picture"},
    {"macroscop_desc", "Macroscopic description"},
    {"microscop_desc", "Microscopic description"},
    {"sample_macr_komp", "Macroscopic component"},
    {"sample_micr_komp", "Microscopic component"},
    {"szemelyt", "Person"},
    {"elerheto", "Contact"},
    {"labort", "Institute"},
    {"illetekes", "Contact person"},
    {"localityt", "Locality"},
    {"loc_nev", "Alternative name"},
    {"artefactt", "Artefact"},
    {"art_nev", "Alternative name"},
    {"litt", "Publication"},
};

QString jsonText(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // the shortest text that reads back as the same number, as the server prints it
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::String:
        return v.toString();
    default:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
}

QJsonObject parse(const QString& text)
{
    return text.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(text.toUtf8()).object();
}

}  // namespace

QString fieldCaption(const QString& table, const QString& column)
{
    const Caption* c = find(std::begin(captions), std::end(captions), table, column);
    return c ? QString::fromUtf8(c->caption) : column;
}

QString tableCaption(const QString& table)
{
    for (const TableName& t : tables)
        if (table == QLatin1String(t.table)) return QString::fromUtf8(t.caption);
    return table;
}

QString ValueNames::show(const QString& table, const QString& column, const QString& value)
{
    if (value.isEmpty()) return value;
    const Lookup* l = find(std::begin(lookups), std::end(lookups), table, column);
    if (!l || !db::isPlainInteger(value) || value == QLatin1String("0")) return value;
    const QString key = table + QLatin1Char('.') + column + QLatin1Char('=') + value;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        const QString name = l->name(value);
        it = cache_.emplace(key, name.isEmpty() ? value : name).first;
    }
    return it->second;
}

QString partsCondition(const std::vector<RecordPart>& parts)
{
    QStringList out;
    for (const RecordPart& p : parts) {
        if (p.column == QLatin1String("sample")) {
            // the whole sample: its rows, and the persons of its measurements and analyses
            // (kept by the measurement or analysis they belong to, as they have no sample column);
            // the keys as arrays computed first, so that each branch reads its own index
            // (an "in (select ...)" branch of an "or" makes the server read all of history)
            const QString id = db::sqlKey(p.value);
            out << QStringLiteral(
                       "(h.sample_id = %1 or (h.table_name = 'meres_nev' and h.owner_id = any(array("
                       "select row_key::integer from history where table_name = 'meresek' and sample_id = %1)))"
                       " or (h.table_name = 'alkmet_nev' and h.owner_id = any(array("
                       "select row_key::integer from history where table_name = 'alk_met' and sample_id = %1))))")
                       .arg(id);
            continue;
        }
        const QString column = p.column == QLatin1String("owner_id") || p.column == QLatin1String("sample_id") ? p.column
                                                                                                               : QStringLiteral("row_key");
        const QString value = column == QLatin1String("row_key") ? db::quote(p.value) : db::sqlKey(p.value);
        QString one = QStringLiteral("(h.table_name = %1 and h.%2 = %3").arg(db::quote(p.table), column, value);
        if (!p.columns.isEmpty()) {
            QStringList quoted;
            for (const QString& c : p.columns) quoted << db::quote(c);
            const QString list = QStringLiteral("array[") + quoted.join(QLatin1Char(',')) + QLatin1Char(']');
            one += QStringLiteral(" and (h.old_values ?| %1 or h.new_values ?| %1)").arg(list);
        }
        out << one + QLatin1Char(')');
    }
    return out.isEmpty() ? QStringLiteral("false") : QLatin1Char('(') + out.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString historyRowsSql(const std::vector<RecordPart>& parts, const QString& extra)
{
    QString sql = QStringLiteral(
                      "select h.hist_id, h.table_name, h.row_key, h.action,"
                      " coalesce(nullif(u.teljnev, ''), u.user_name, h.db_user) as who, h.user_id,"
                      " to_char(h.changed_at, 'YYYY.MM.DD HH24:MI:SS') as changed,"
                      " h.old_values::text as old_values, h.new_values::text as new_values"
                      " from history h left join users u on u.user_id = h.user_id where ") +
                  partsCondition(parts);
    if (!extra.isEmpty()) sql += QStringLiteral(" and ") + extra;
    return sql + QStringLiteral(" order by h.hist_id desc");
}

std::vector<ChangeEntry> readChanges(const db::Dataset& rows, ValueNames& names)
{
    std::vector<ChangeEntry> out;
    out.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.isNull(r, QStringLiteral("hist_id"))) continue;  // the row that only says whether the record is there
        ChangeEntry e;
        e.id = rows.text(r, QStringLiteral("hist_id")).toLongLong();
        e.table = rows.text(r, QStringLiteral("table_name"));
        e.rowKey = rows.text(r, QStringLiteral("row_key"));
        e.action = rows.text(r, QStringLiteral("action"));
        e.who = rows.text(r, QStringLiteral("who"));
        e.when = rows.text(r, QStringLiteral("changed"));
        const QString verb = e.action == QLatin1String("I")   ? QStringLiteral("added")
                             : e.action == QLatin1String("D") ? QStringLiteral("deleted")
                                                              : QStringLiteral("changed");
        e.what = tableCaption(e.table) + QLatin1Char(' ') + verb;
        const QJsonObject oldValues = parse(rows.text(r, QStringLiteral("old_values")));
        const QJsonObject newValues = parse(rows.text(r, QStringLiteral("new_values")));
        std::set<QString> columns;
        for (auto it = oldValues.begin(); it != oldValues.end(); ++it) columns.insert(it.key());
        for (auto it = newValues.begin(); it != newValues.end(); ++it) columns.insert(it.key());
        for (const QString& c : columns) {
            FieldChange f;
            f.column = c;
            f.caption = fieldCaption(e.table, c);
            f.oldValue = names.show(e.table, c, jsonText(oldValues.value(c)));
            f.newValue = names.show(e.table, c, jsonText(newValues.value(c)));
            // an added or deleted row lists the fields it had
            if (e.action != QLatin1String("U") && f.oldValue.isEmpty() && f.newValue.isEmpty()) continue;
            e.fields.push_back(f);
        }
        out.push_back(std::move(e));
    }
    return out;
}

QString describe(const ChangeEntry& e)
{
    QString text = e.who + QStringLiteral(", ") + e.when + QStringLiteral(": ") + e.what;
    QStringList fields;
    for (const FieldChange& f : e.fields) {
        if (e.action == QLatin1String("U"))
            fields << QStringLiteral("%1 \"%2\" -> \"%3\"").arg(f.caption, f.oldValue, f.newValue);
        else
            fields << f.caption;
    }
    if (!fields.isEmpty()) text += QStringLiteral(": ") + fields.join(QStringLiteral("; "));
    return text;
}

}  // namespace core
