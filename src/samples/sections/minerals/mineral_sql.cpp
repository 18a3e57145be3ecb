/*
 * Builds the SQL texts for one mineral technique, taking table, view and column names from the
 * Technique value. Row listings come either from the technique's view or from its table joined to
 * the measurement, mineral and institute tables. Description statements read and write one column
 * of samplet. A technique either binds the key and the text or binds only the text and splices the
 * key in. Keys always pass through db::sqlKey; the scale text is quoted, while the number is
 * inserted exactly as given.
 */
#include "samples/sections/minerals/mineral_sql.h"

#include "db/sqltext.h"

namespace samples {

// The dataset name is "minerals_" plus the technique's key.
QString mineralDataset(const Technique& t) { return QStringLiteral("minerals_") + t.key; }

QString mineralRowsSql(const Technique& t, const QString& sampleId, const QString& order)
{
    // View rows are ordered by the caller's text, which is spliced in unchanged; joined rows
    // always sort by the mineral's name.
    if (t.rowsFromView)
        return QStringLiteral("select * from ") + t.view + QStringLiteral("  where sample_id=") + db::sqlKey(sampleId) + QStringLiteral(" order by ") + order;
    // The measurement's date is renamed meres_datum so it does not clash with other columns of the
    // technique's table.
    return QStringLiteral("select sc.*,jarulek_nev,m.datum as meres_datum,l.labor_nev from ") + t.table +
           QStringLiteral(" sc join meresek m on m.meres_id=sc.meres_id  join jarulekt jt on jt.jarulek_kod=sc.jarulek_kod left join labort l on l.labor_kod=m.labor_kod  where sc.sample_id=") +
           db::sqlKey(sampleId) + QStringLiteral(" order by jt.jarulek_nev");
}

QString descLoadSql(const Technique& t, const QString& sampleId)
{
    return QStringLiteral("select ") + t.descColumn + QStringLiteral(" from samplet where sample_id=") + db::sqlKey(sampleId);
}

QString descRereadSql(const Technique& t)
{
    return QStringLiteral("select ") + t.descColumn + QStringLiteral(" from samplet where sample_id=:par");
}

QString descSaveSql(const Technique& t, const QString& sampleId)
{
    const QString head = QStringLiteral("update samplet set ") + t.descColumn;
    // With descKeyBound, :par is the sample key and :par2 the text, which is the reverse of the
    // other form.
    if (t.descKeyBound) return head + QStringLiteral("=:par2 where sample_id=:par");
    return head + QStringLiteral("=:par where sample_id=") + db::sqlKey(sampleId);
}

db::Params descSaveParams(const Technique& t, const QString& sampleId, const QString& text)
{
    // The key is bound as an integer through sqlKey; the text-only form binds just :par.
    if (t.descKeyBound) return {{QStringLiteral("par"), db::Value(db::sqlKey(sampleId).toInt())}, {QStringLiteral("par2"), text}};
    return {{QStringLiteral("par"), text}};
}

QString mineralRowSql(const Technique& t, const QString& rowKey)
{
    return QStringLiteral("select jarulek_kod,jarulek_nev,ertek,pertek,meres_id  from ") + t.view + QStringLiteral(" where ") + t.keyColumn + QLatin1Char('=') + db::sqlKey(rowKey);
}

QString mineralInsertSql(const Technique& t, const QString& sampleId, const QString& mineral, const QString& scale, const QString& number)
{
    // The number must already be SQL text, for example "null" or "2.5"; the measurement key stays
    // bound as :par2.
    return QStringLiteral("insert into ") + t.table + QStringLiteral(" (sample_id,jarulek_kod,ertek,pertek,meres_id) values (") + db::sqlKey(sampleId) +
           QLatin1Char(',') + db::sqlKey(mineral) + QLatin1Char(',') + db::quote(scale) + QLatin1Char(',') + number + QStringLiteral(",:par2)");
}

QString mineralUpdateSql(const Technique& t, const QString& sampleId, const QString& rowKey, const QString& mineral,
                         const QString& scale, const QString& number)
{
    return QStringLiteral("update ") + t.table + QStringLiteral(" set jarulek_kod=") + db::sqlKey(mineral) + QStringLiteral(",ertek=") + db::quote(scale) +
           QStringLiteral(",pertek=") + number + QStringLiteral(" where ") + t.keyColumn + QLatin1Char('=') + db::sqlKey(rowKey) +
           QStringLiteral(" and sample_id=") + db::sqlKey(sampleId);
}

QString mineralDeleteSql(const Technique& t, const QString& rowKey)
{
    // The delete matches the row key alone, with no sample check.
    return QStringLiteral("delete from ") + t.table + QStringLiteral(" where ") + t.keyColumn + QLatin1Char('=') + db::sqlKey(rowKey);
}

}  // namespace samples
