/*
 * Builds the editor's statement texts by appending the sample id, quoted through db::sqlKey, to
 * fixed SQL; only the description save takes a parameter.
 */
#include "samples/editor/samplem2_sql.h"

#include "db/sqltext.h"
#include "samples/editor/meres_types.h"

namespace samples {

QString sampleRowSql(const QString& sampleId)
{
    // The left join keeps a sample with no geo_un row; the inner join on users drops a sample
    // whose letre_user has no users row, so the load then reads no row.
    return QStringLiteral(
               "select ge.geo_nev,samplet.*,addszemelynev(samplet.tnev_kod) AS tnev, addlabornev(samplet.tlabor_kod) AS tlabor,"
               " addszemelynev(samplet.sznev_kod) AS sznev, addlabornev(samplet.szlabor_kod) AS szlabor,calc_dol,d13c,d18o,caco3,sr87,"
               "short_d,users.user_name,users.teljnev from samplet left join geo_un ge on ge.geo_id=samplet.geo_id "
               " join users on users.user_id=samplet.letre_user where sample_id=") +
           db::sqlKey(sampleId);
}

QString measurementNodesSql(const QString& sampleId)
{
    // The material-name columns come from materialNameSql with the s. prefix; distinct folds
    // duplicate rows, and meres_id order sets the node order.
    return QStringLiteral("select distinct s.meres_id,s.meres_nev,s.tipus,   ") + materialNameSql(QStringLiteral("s.")) +
           QStringLiteral("   from meresek s  where s.id=") + db::sqlKey(sampleId) + QStringLiteral(" order by s.meres_id");
}

QString analysisNodesSql(const QString& sampleId)
{
    return QStringLiteral("select alkmet_id,metod_name from alk_mettorzs where alk_mettorzs.sample_id=") + db::sqlKey(sampleId) + QStringLiteral(" order by metod_name");
}

QString measurementNodeCaption(int k, const QString& name)
{
    // Example: k 2 and name Quartz give "Nr. 2 (Quartz)".
    return QStringLiteral("Nr. ") + QString::number(k) + QStringLiteral(" (") + name + QLatin1Char(')');
}

QString descLoadSql(const QString& sampleId)
{
    return QStringLiteral("select description from samplet  where sample_id=") + db::sqlKey(sampleId);
}

QString descSaveSql(const QString& sampleId)
{
    // The description goes in through :par, so its text is never spliced into the statement.
    return QStringLiteral("update samplet set description=:par where sample_id=") + db::sqlKey(sampleId);
}

}  // namespace samples
