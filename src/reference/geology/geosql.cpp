/*
 * Builds the SQL text for the geological unit and geological time windows. Statements that run
 * more than once take their values as bound parameters (:par, :par2), while the load, update and
 * insert statements splice the typed values into the text through db::quote, db::keyOrNull and
 * db::sqlKey, so an empty parent, age or grade key becomes null. geoInsertSql opens a transaction
 * with "begin;" and leaves it open; geoKeySql commits it and reads the sequence's current value,
 * so the two must run in that order on one connection to return the new unit's key.
 */
#include "reference/geology/geosql.h"

#include "db/sqltext.h"

namespace reference {

// Left joins, so a unit without a creator, an age of the protolith or a grade is still listed,
// with nulls in those columns.
QString geoAllRowsSql()
{
    return QStringLiteral(
        "select geo_id,geo_nev,geo_papa,gu.age_of_pr ,k.kor_nev as ageofpr,gu.description,mg.mgrade_nev "
        ",us.teljnev,us.user_name, gu.letre_datum  from geo_un gu left join users us on us.user_id=gu.letre_user  "
        "left join korok k on k.kor_id=gu.age_of_pr left join mgrade mg on mg.mgrade_id=gu.met_grade  "
        "order by geo_papa,geo_nev");
}

QString geoTopSql() { return QStringLiteral("select geo_id,geo_nev from geo_un where geo_papa is null order by geo_nev"); }

QString geoAgesSql() { return QStringLiteral("select geo_id,szulok(gk.kor_id) as kor_nev  from geoun_kor gk"); }

QString geoSamplesSql() { return QStringLiteral("select sample_id from samplet where geo_id=:par"); }

// Only whether any child exists matters, so one row is enough.
QString geoChildSql() { return QStringLiteral("select geo_id from geo_un gu  where geo_papa=:par limit 1 "); }

QString geoDeleteSql()
{
    // The ages rows are removed before the unit row, inside the same begin/commit.
    return QStringLiteral("begin;delete from geoun_kor where geo_id=:par;delete from geo_un where geo_id=:par;commit;");
}

QString geoParentsSql() { return QStringLiteral("select geo_id,geo_papa from geo_un"); }

QString geoLoadSql(const QString& id)
{
    // The unit is joined to itself to fetch the parent's name as geo2; the key is appended as a
    // literal rather than bound.
    return QStringLiteral(
               "select un.*,un2.geo_nev as geo2,us.teljnev,us.user_name,un.age_of_pr,szulok(un.age_of_pr) as ageofpr,"
               "un.met_grade, mg.mgrade_nev, un.description from geo_un un  left join users us on "
               "us.user_id=un.letre_user  left join geo_un un2 on un2.geo_id=un.geo_papa left join mgrade mg on "
               "mg.mgrade_id=un.met_grade where un.geo_id=") +
           db::sqlKey(id);
}

QString geoAgesGridSql()
{
    return QStringLiteral(
        "select gk.geo_id,gk.kor_id,szulok(gk.kor_id) as kor_nev from geoun_kor gk  join korok k on "
        "k.kor_id=gk.kor_id where gk.geo_id=:par");
}

QString geoAgeInsertSql() { return QStringLiteral("insert into geoun_kor (geo_id,kor_id) values (:par,:par2)"); }

QString geoAgeDeleteSql() { return QStringLiteral("delete from geoun_kor where geo_id=:par and kor_id=:par2"); }

QString geoUpdateSql(const GeoRecord& r)
{
    // The name and description go in as given; only the insert trims the name.
    return QStringLiteral("update geo_un set geo_nev=") + db::quote(r.name) + QStringLiteral(",description=") + db::quote(r.description) + QStringLiteral(",geo_papa=") + db::keyOrNull(r.parent) + QStringLiteral(",age_of_pr=") + db::keyOrNull(r.age) + QStringLiteral(",met_grade=") + db::keyOrNull(r.grade) + QStringLiteral(" where geo_id=") + db::sqlKey(r.id);
}

QString geoInsertSql(const GeoRecord& r, int currentUserId)
{
    // Creation time comes from the server's now(), and the creator is the id passed in, not a
    // typed field.
    return QStringLiteral(
               "begin;insert into geo_un (geo_nev,geo_papa,letre_user,letre_datum,age_of_pr,met_grade,description) "
               "values (") +
           db::quote(r.name.trimmed()) + QLatin1Char(',') + db::keyOrNull(r.parent) + QLatin1Char(',') + QString::number(currentUserId) + QStringLiteral(",(select  now())") + QLatin1Char(',') + db::keyOrNull(r.age) + QLatin1Char(',') + db::keyOrNull(r.grade) + QLatin1Char(',') + db::quote(r.description) + QLatin1Char(')');
}

// Must follow geoInsertSql on the same connection: its commit closes the transaction the insert
// opened.
QString geoKeySql() { return QStringLiteral("commit; select currval('geo_un_geo_id_seq') as geo_id;"); }

QString korAllRowsSql() { return QStringLiteral("select kor_id,kor_nev,kor_papa from korok order by kor_papa,sorrend"); }

QString korTopSql() { return QStringLiteral("select kor_id,kor_nev from korok where kor_papa is null order by sorrend"); }

QString korDeleteSql() { return QStringLiteral("delete from korok where kor_id=:par"); }

QString korParentsSql() { return QStringLiteral("select kor_id,kor_papa from korok"); }

QString korLoadSql()
{
    return QStringLiteral("select k.kor_nev,k.kor_papa,szulok(k.kor_papa) as pnev, k.sorrend from korok k where k.kor_id=:par");
}

QString korUpdateSql(const KorRecord& r)
{
    // The order goes in bare through sqlKey, so the caller must have checked it is a whole number.
    QString sql = QStringLiteral("update korok set kor_nev=") + db::quote(r.name.trimmed()) + QStringLiteral(", sorrend=") + db::sqlKey(r.order);
    // The emptiness test trims the parent, so a key of blanks sets kor_papa to null.
    sql += r.parent.trimmed().isEmpty() ? QStringLiteral(", kor_papa=null") : QStringLiteral(",kor_papa=") + db::sqlKey(r.parent);
    return sql + QStringLiteral(" where kor_id=") + db::sqlKey(r.id);
}

QString korInsertSql(const KorRecord& r)
{
    // Unlike the update, the insert keeps the name untrimmed and maps an empty parent through
    // keyOrNull.
    return QStringLiteral("insert into korok (kor_nev,sorrend,kor_papa) values (") + db::quote(r.name) + QLatin1Char(',') + db::sqlKey(r.order) + QLatin1Char(',') + db::keyOrNull(r.parent) + QLatin1Char(')');
}

}  // namespace reference
