#include "core/history/changes.h"

#include "core/history/captions.h"
#include "db/sqltext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <set>

namespace core {
namespace {

// a date or time as the program shows them (2024.03.02, 2024.03.02 10:00:00); the
// history keeps them as the server writes them into JSON (2024-03-02T10:00:00+01:00)
QString shownDate(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}:\\d{2}:\\d{2})(?:\\.\\d+)?(?:[+-]\\d{2}(?::\\d{2})?|Z)?)?$"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch()) return text;
    QString out = m.captured(1) + QLatin1Char('.') + m.captured(2) + QLatin1Char('.') + m.captured(3);
    if (m.hasCaptured(4)) out += QLatin1Char(' ') + m.captured(4);
    return out;
}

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
        return shownDate(v.toString());
    default:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
}

QJsonObject parse(const QString& text)
{
    return text.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(text.toUtf8()).object();
}

}  // namespace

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
    QStringList tables;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString t = rows.text(r, QStringLiteral("table_name"));
        if (!t.isEmpty() && !tables.contains(t)) tables << t;
    }
    names.readColumnOrder(tables);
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
        // the fields in the table's order, which is the order its windows show them in
        std::set<std::pair<int, QString>> columns;
        for (auto it = oldValues.begin(); it != oldValues.end(); ++it) columns.insert({names.place(e.table, it.key()), it.key()});
        for (auto it = newValues.begin(); it != newValues.end(); ++it) columns.insert({names.place(e.table, it.key()), it.key()});
        for ([[maybe_unused]] const auto& [place, c] : columns) {
            FieldChange f;
            f.column = c;
            f.caption = fieldCaption(e.table, c);
            f.oldValue = names.show(e.table, c, jsonText(oldValues.value(c)), e.rowKey);
            f.newValue = names.show(e.table, c, jsonText(newValues.value(c)), e.rowKey);
            // an added or deleted row lists the fields it had, but not the keys that tell
            // the user nothing (its own generated key, the record it belongs to)
            if (e.action != QLatin1String("U") && ((f.oldValue.isEmpty() && f.newValue.isEmpty()) || !listedWhenAddedOrDeleted(e.table, c)))
                continue;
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
