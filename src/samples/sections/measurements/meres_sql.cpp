/*
 * Builds the SQL texts and bound parameters for the measurement listings and the measurement
 * dialog. Listing and person statements splice keys into the text through db::sqlKey. Insert and
 * update bind their values instead, from one MeresValues. Both share commonParams for :par to
 * :par5, and each adds its own method, material and key parameters, with different numbers.
 */
#include "samples/sections/measurements/meres_sql.h"

#include "core/dates.h"
#include "db/sqltext.h"
#include "samples/editor/meres_types.h"

namespace samples {

namespace {
// a key as a bound value: null when empty, else its digits (anything else is refused)
db::Value keyValue(const QString& id)
{
    // Blank or whitespace-only keys bind as null, so an unset institute or method writes SQL null.
    if (id.trimmed().isEmpty()) return db::Value::null();
    return db::Value(db::sqlKey(id).toInt());
}

db::Params commonParams(const MeresValues& v)
{
    // The free name is written only for the "Other" material; any other material writes an empty
    // text, not null, into meres_nev.
    const bool other = v.material == otherMaterial;
    return {
        {QStringLiteral("par"), other ? v.freeName : QString()},
        {QStringLiteral("par2"), keyValue(v.laborKod)},
        {QStringLiteral("par3"), v.hasDate ? db::Value(core::formatDate(v.date)) : db::Value::null()},
        {QStringLiteral("par4"), keyValue(v.sampleId)},
        {QStringLiteral("par5"), v.tipus},
    };
}
}  // namespace

QString measurementListingSql(const QString& sampleId)
{
    // materialNameSql gets the "m." prefix so its material text reads from the meresek row; the
    // sample key is spliced in after sqlKey.
    return QStringLiteral("select * ,m.meres_id,  ") + materialNameSql(QStringLiteral("m.")) +
           QStringLiteral("   from meresek m  left join labort l on l.labor_kod=m.labor_kod  left join meres_modszer mm on mm.met_id=m.met_id  where m.id=") +
           db::sqlKey(sampleId);
}

QString measurementPersonsSql(const QString& sampleId)
{
    return QStringLiteral("select lastname,firstname,mn.nev_kod,mn.meres_id  from meres_nev mn  join meresek m on m.meres_id=mn.meres_id join szemelyt sz on sz.nev_kod=mn.nev_kod  where id=") +
           db::sqlKey(sampleId) + QStringLiteral("  order by upper(lastname),upper(firstname) ");
}

QString personListName(const db::Row& row)
{
    return row.text(QStringLiteral("lastname")) + QLatin1Char(',') + row.text(QStringLiteral("firstname"));
}

QString meresReadSql()
{
    return QStringLiteral("select * from meresek m  left join labort l on l.labor_kod=m.labor_kod  left join meres_modszer mm on mm.met_id=m.met_id  where m.meres_id=:par");
}

QString meresPersonsSql(const QString& meresId)
{
    const QString head = QStringLiteral("select lastname,firstname,meres_nev.nev_kod  from meres_nev,szemelyt where meres_nev.nev_kod=szemelyt.nev_kod and ");
    const QString order = QStringLiteral(" order by upper(lastname),upper(firstname) ");
    // An empty key would leave "meres_id=" with no value; -1 keeps the statement complete, so the
    // grid of a new measurement opens on an empty list.
    if (meresId.trimmed().isEmpty()) return head + QStringLiteral(" meres_id=-1") + order;
    return head + QStringLiteral("meres_id=") + db::sqlKey(meresId) + order;
}

QString meresInsertSql()
{
    // The insert opens a transaction that meresCurrvalSql commits; run both on one connection,
    // insert first.
    return QStringLiteral("begin;insert into meresek (meres_nev,labor_kod,datum,id,tipus,met_id,mit_mer)  values (:par,:par2,:par3,:par4,:par5,:par6,:par7)");
}

QString meresCurrvalSql() { return QStringLiteral("commit; select currval('meresek_meres_id_seq') as meres_id;"); }

db::Params meresInsertParams(const MeresValues& v)
{
    db::Params p = commonParams(v);
    // Insert numbering: :par6 is the method and :par7 the material; 0 or less is bound as null.
    p.emplace_back(QStringLiteral("par6"), keyValue(v.methodId));
    p.emplace_back(QStringLiteral("par7"), v.material > 0 ? db::Value(v.material) : db::Value::null());
    return p;
}

QString meresUpdateSql()
{
    return QStringLiteral("update meresek set meres_nev=:par, labor_kod=:par2,datum=:par3,id=:par4,tipus=:par5,met_id=:par7,mit_mer=:par8  where meres_id=:par6");
}

db::Params meresUpdateParams(const MeresValues& v, const QString& meresId)
{
    db::Params p = commonParams(v);
    // Update numbering differs: :par6 is the measurement key, :par7 the method and :par8 the
    // material.
    p.emplace_back(QStringLiteral("par6"), keyValue(meresId));
    p.emplace_back(QStringLiteral("par7"), keyValue(v.methodId));
    p.emplace_back(QStringLiteral("par8"), v.material > 0 ? db::Value(v.material) : db::Value::null());
    return p;
}

QString meresPersonAddSql(const QString& meresId, const QString& personId)
{
    // The person link is spliced into the text, not bound; both keys go through sqlKey.
    return QStringLiteral("insert into meres_nev (meres_id,nev_kod) values (") + db::sqlKey(meresId) + QLatin1Char(',') + db::sqlKey(personId) + QLatin1Char(')');
}

QString meresPersonDelSql(const QString& meresId, const QString& personId)
{
    return QStringLiteral("delete from meres_nev where meres_id=") + db::sqlKey(meresId) + QStringLiteral(" and nev_kod=") + db::sqlKey(personId);
}

}  // namespace samples
