/*
 * Builds the statement texts of the value pages from a ValueTable. The load and key selects filter
 * by sample_id through db::sqlKey. The update and insert walk the table's update or insert order
 * and take each column's text from the ValueTexts map. valuesCurrvalSql commits and then reads the
 * new key from the table's sequence.
 */
#include "samples/sections/values/values_sql.h"

#include "db/sqltext.h"

#include <stdexcept>

namespace samples {
namespace {
// Throws std::out_of_range when a column of the order has no entry in v, so a statement is never
// built with a column left out.
QString valueOf(const ValueTexts& v, const QString& column)
{
    const auto it = v.find(column);
    if (it == v.end()) throw std::out_of_range("no value for the column " + column.toStdString());
    return it.value();
}
}  // namespace

QString valuesLoadSql(const ValueTable& t, const QString& sampleId)
{
    return QStringLiteral("select * from ") + t.table + QStringLiteral(" where sample_id=") + db::sqlKey(sampleId);
}

QString valuesKeySql(const ValueTable& t, const QString& sampleId)
{
    return QStringLiteral("select ") + t.keyColumn + QStringLiteral(" from ") + t.table + QStringLiteral(" where sample_id=") +
           db::sqlKey(sampleId);
}

QString valuesUpdateSql(const ValueTable& t, const ValueTexts& v, const QString& key)
{
    // The sample_id=sample_id assignment changes nothing; it lets every column that follows be
    // appended with a leading comma.
    QString sql = QStringLiteral("update ") + t.table + QStringLiteral(" set sample_id=sample_id");
    for (const QString& c : t.updateOrder()) sql += QStringLiteral(" ,") + c + QLatin1Char('=') + valueOf(v, c);
    return sql + QStringLiteral(" where ") + t.keyColumn + QLatin1Char('=') + db::sqlKey(key);
}

QString valuesInsertSql(const ValueTable& t, const ValueTexts& v, const QString& sampleId)
{
    const QStringList order = t.insertOrder();
    QString sql = t.insertHead + QStringLiteral(" (sample_id,") + order.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                  db::sqlKey(sampleId);
    for (const QString& c : order) sql += QLatin1Char(',') + valueOf(v, c);
    return sql + QLatin1Char(')');
}

QString valuesCurrvalSql(const ValueTable& t)
{
    return QStringLiteral("commit; select currval('") + t.sequence + QStringLiteral("') as ") + t.keyColumn + QLatin1Char(';');
}

}  // namespace samples
