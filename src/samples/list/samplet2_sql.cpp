/*
 * Builds the list's SQL texts and its column width rule. Each function only assembles strings or
 * numbers; callers send the texts themselves.
 */
#include "samples/list/samplet2_sql.h"

#include "db/sqltext.h"

#include <cmath>

namespace samples {

QString sampleListSql(const QString& listOrder)
{
    return QStringLiteral(" select sample_id,sample_name,mj.mint_jelnev,short_d,letre_date,u.teljnev,s.ext_ident from samplet s "
                          " join mint_jel mj on mj.mint_kod=s.mint_jel  join users u on u.user_id=s.letre_user order by ") +
           listOrder;
}

QString sampleDeleteSql(const QString& sampleId)
{
    const QString id = db::sqlKey(sampleId);
    // This is one script: the rows keyed by the sample in the other tables are deleted first and
    // samplet's own row last, all between begin and commit.
    QString sql = QStringLiteral("begin;delete from met_elem where sample_id=") + id + QLatin1Char(';');
    for (const char* table : {"alk_met", "phisical_prop", "samp_miner_mac", "kepekt", "samp_miner", "samp_cl",
                              "samp_konz", "mint_lit", "esrt", "faqta", "samplet"})
        sql += QStringLiteral(" delete from %1 where sample_id=").arg(QLatin1String(table)) + id + QLatin1Char(';');
    return sql + QStringLiteral(" commit;");
}

QString sampleIdList(const db::Dataset& rows)
{
    // The list always starts with "0", so it is never empty, even with no rows or no sample_id
    // column. Rows 17, 12 and 5 give "0,17,12,5".
    QString out = QStringLiteral("0");
    const int col = rows.columnIndex(QStringLiteral("sample_id"));
    if (col < 0) return out;
    out.reserve(rows.rowCount() * 8 + 1);
    for (int r = 0; r < rows.rowCount(); ++r) out += QLatin1Char(',') + rows.text(r, col);
    return out;
}

std::array<int, 7> listWidths(int gridWidth)
{
    // Below 850 pixels each of the two free columns gets 180. From 850 up they split what is left
    // after 510, rounded; a grid 1010 wide gives (1010-510)/2 = 250.
    const int free = gridWidth < 850 ? 180 : int(std::lround((gridWidth - 510) / 2.0));
    return {50, free, 100, 120, free, 110, 100};
}

}  // namespace samples
