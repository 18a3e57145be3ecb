/*
 * Holds the SQL text of the isotope section: the row list, one row, insert, update and delete of
 * rows, and the read and save of the summary values in samplet. summaryValues() is the one list of
 * summary columns and captions, and the page's edits, summaryReadSql's column list and
 * summarySaveSql are all ordered by it. Most values travel as named parameters, while keys are
 * pasted in through db::sqlKey and the save's number texts are pasted in as given.
 */
#include "samples/sections/isotopes/isotope_sql.h"

#include "db/sqltext.h"

namespace samples {

QString isotopeRowsSql()
{
    // The inner join drops a row whose is_kod has no isotope, while the left joins keep rows
    // without a measurement or laboratory, with empty date and institute.
    return QStringLiteral("select is_inev,m.meres_id,value,pm,si.is_kod,samp_is_id,l.labor_nev,m.datum,m.tipus  from samp_isotop si join isotopt i on i.is_kod=si.is_kod "
                          "left join meresek m on m.meres_id=si.meres_id  left join labort l on l.labor_kod=m.labor_kod  where sampl_id=:par ");
}

QString isotopeRowSql()
{
    return QStringLiteral("select si.is_kod,i.is_inev,si.value,si.pm,si.meres_id from samp_isotop si join isotopt i on i.is_kod=si.is_kod where samp_is_id=:par");
}

QString isotopeRowInsertSql() { return QStringLiteral("insert into samp_isotop (sampl_id,is_kod,value,pm,meres_id) values (:par,:par2,:par3,:par4,:par5)"); }

QString isotopeRowUpdateSql() { return QStringLiteral("update samp_isotop set is_kod=:par,value=:par2,pm=:par3 where samp_is_id=:par4"); }

QString isotopeRowDeleteSql(const QString& key) { return QStringLiteral("delete from samp_isotop where samp_is_id=") + db::sqlKey(key); }

const std::vector<SummaryValue>& summaryValues()
{
    // Built once on first call; the order of these entries is the order of the summary edits and
    // of the numbers summarySaveSql takes.
    static const std::vector<SummaryValue> v = {
        {QStringLiteral("d13c"), QStringLiteral("~d~^13^C vs PDB (\u2030)")},
        {QStringLiteral("d18o"), QStringLiteral("~d~^18^O vs PDB (\u2030)")},
        {QStringLiteral("caco3"), QStringLiteral("%CaCo3")},
        {QStringLiteral("sr87"), QStringLiteral("^87^Sr/^86^Sr")},
        {QStringLiteral("sr87_pm"), QStringLiteral("\u00b1")},
    };
    return v;
}

QString summaryReadSql(const QString& sampleId)
{
    return QStringLiteral("select d13c,d18o,caco3,sr87,sr87_pm from samplet where sample_id=") + db::sqlKey(sampleId);
}

QString summarySaveSql(const QString& sampleId, const std::vector<QString>& numbers)
{
    QString sql = QStringLiteral("update samplet set");
    const auto& v = summaryValues();
    // numbers.at(i) throws std::out_of_range when fewer numbers than values are given; five
    // numbers give "update samplet set d13c=1.5 ,d18o=null ,..." with the where clause appended.
    for (size_t i = 0; i < v.size(); ++i) sql += (i ? QStringLiteral(" ,") : QStringLiteral(" ")) + v[i].column + QLatin1Char('=') + numbers.at(i);
    return sql + QStringLiteral(" where sample_id=") + db::sqlKey(sampleId);
}

}  // namespace samples
