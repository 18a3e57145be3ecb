/*
 * Builds the SQL texts of the conservation page. Sample and substance keys are spliced in through
 * db::sqlKey, while the description and the added pair go in as bound parameters.
 */
#include "samples/sections/conservation/konz_sql.h"

#include "db/sqltext.h"

namespace samples {

QString konzDescLoadSql(const QString& sampleId)
{
    return QStringLiteral("select konz_desc from samplet where sample_id=") + db::sqlKey(sampleId);
}

QString konzDescSaveSql(const QString& sampleId)
{
    return QStringLiteral("update samplet set konz_desc=:par where sample_id=") + db::sqlKey(sampleId);
}

QString konzSubstancesSql(const QString& sampleId)
{
    // The inner join leaves out samp_konz rows whose substance is missing from konzt, and the
    // order by sorts the grid by substance name.
    return QStringLiteral("select *,konz_nev from samp_konz sk join konzt k on k.konz_id=sk.konz_id where sk.sample_id=") +
           db::sqlKey(sampleId) + QStringLiteral(" order by k.konz_nev");
}

QString konzAddSql() { return QStringLiteral("insert into samp_konz (sample_id,konz_id) values (:par,:par2)"); }

QString konzDeleteSql(const QString& sampleId, const QString& konzId)
{
    return QStringLiteral("delete from samp_konz where sample_id=") + db::sqlKey(sampleId) + QStringLiteral(" and konz_id=") +
           db::sqlKey(konzId);
}

}  // namespace samples
