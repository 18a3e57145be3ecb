/*
 * Builds the SQL text for the chemical composition: the page's analysis list and value grids, one
 * analysis's header, persons and values, and the inserts, updates and deletes behind editing it.
 * Each function only joins strings: keys go through db::sqlKey, texts through db::quote, and
 * reference keys through keyOrNull, so an unset method or institute is stored as null. A new
 * analysis is written as a sequence: analysisInsertSql opens the transaction, analysisKeySql reads
 * the key inside it, the value rows follow, and the caller commits.
 */
#include "samples/sections/chemical/chem_sql.h"

#include "core/dates.h"
#include "db/sqltext.h"

namespace samples {

namespace {

// An unset reference becomes SQL null. After trimming, "" and "0" (so also " 0 ") give "null"; any
// other id, such as "12", goes through db::sqlKey as the trimmed text.
QString keyOrNull(const QString& id)
{
    const QString t = id.trimmed();
    return t.isEmpty() || t == QLatin1String("0") ? QStringLiteral("null") : db::sqlKey(t);
}

// The date is written as quoted text in core::formatDate's form.
QString dateText(const QDate& d) { return db::quote(core::formatDate(d)); }

}  // namespace

QString analysesSql(const QString& sampleId, const QString& order)
{
    // The order text is pasted in unchecked after "order by", so it must be a complete sort
    // clause.
    return QStringLiteral("select * from alk_mettorzs where alk_mettorzs.sample_id=") + db::sqlKey(sampleId) + QStringLiteral(" order by ") + order;
}

QString pageValuesSql(const QString& alkmetId, bool elements)
{
    // every value whose kind is not "E" belongs with the oxides, a missing kind too
    return QStringLiteral("select *,elem_inev from met_elem left join elemt on met_elem.elem_kod=elemt.elem_kod where ") +
           (elements ? QStringLiteral("elemt.oxidos='E'") : QStringLiteral("coalesce(elemt.oxidos,'')<>'E'")) +
           QStringLiteral(" and alkmet_id=") + db::sqlKey(alkmetId) + QStringLiteral(" order by elem_inev");
}

QString analysisHeaderSql(const QString& alkmetId)
{
    return QStringLiteral("SELECT alk_met.alkmet_id, alk_met.sample_id, alk_met.met_id,metodt.metod_name,alk_met.labor_kod,labort.labor_nev,"
                          "alk_met.external_id, alk_met.date FROM (alk_met LEFT JOIN metodt ON metodt.metod_id = alk_met.met_id) "
                          "LEFT JOIN labort ON labort.labor_kod = alk_met.labor_kod where alkmet_id=") +
           db::sqlKey(alkmetId);
}

QString analysisPersonsSql(const QString& alkmetId)
{
    // An empty key is replaced by the literal 0, so the statement stays well formed instead of
    // ending in "alkmet_id=".
    const QString id = alkmetId.trimmed().isEmpty() ? QStringLiteral("0") : db::sqlKey(alkmetId);
    return QStringLiteral("select lastname,firstname,alkmet_nev.nev_kod from alkmet_nev,szemelyt where alkmet_nev.nev_kod=szemelyt.nev_kod and alkmet_id=") +
           id + QStringLiteral(" order by upper(lastname),upper(firstname) ");
}

QString analysisValuesSql(const QString& alkmetId)
{
    return QStringLiteral("select met_elem.*,elemt.elem_nev,elemt.elem_inev,elemt.oxidos from met_elem left join elemt on met_elem.elem_kod=elemt.elem_kod where alkmet_id=") +
           db::sqlKey(alkmetId) + QStringLiteral(" order by elem_nev");
}

QString analysisInsertSql(const AnalysisHeader& h)
{
    // There is no commit here: the insert leaves its transaction open, so the key read and the
    // value rows join it.
    return QStringLiteral("begin;insert into alk_met (sample_id,met_id,labor_kod,external_id,date) values (") + db::sqlKey(h.sampleId) +
           QLatin1Char(',') + keyOrNull(h.methodId) + QLatin1Char(',') + keyOrNull(h.laborKod) + QLatin1Char(',') + db::quote(h.externalId) +
           QLatin1Char(',') + dateText(h.date) + QLatin1Char(')');
}

// currval gives the value this session last drew from the sequence gen_id. It must run on the same
// connection after the insert.
QString analysisKeySql() { return QStringLiteral("select currval('gen_id') as alkmet_id"); }

QString analysisUpdateSql(const QString& alkmetId, const AnalysisHeader& h)
{
    return QStringLiteral("update alk_met set met_id=") + keyOrNull(h.methodId) + QStringLiteral(",labor_kod=") + keyOrNull(h.laborKod) +
           QStringLiteral(",external_id=") + db::quote(h.externalId) + QStringLiteral(",date=") + dateText(h.date) +
           QStringLiteral(" where alkmet_id=") + db::sqlKey(alkmetId);
}

QString valueUpdateSql(const QString& alkmetId, const QString& elemKod, const QString& ertek)
{
    // ertek goes in unquoted, so it must already be "null" or a checked number's text.
    return QStringLiteral("update met_elem set ertek=") + ertek + QStringLiteral(" where alkmet_id=") + db::sqlKey(alkmetId) +
           QStringLiteral(" and elem_kod=") + db::sqlKey(elemKod);
}

QString valueDeleteSql(const QString& alkmetId, const QString& elemKod)
{
    return QStringLiteral("delete from met_elem where alkmet_id=") + db::sqlKey(alkmetId) + QStringLiteral(" and elem_kod=") + db::sqlKey(elemKod);
}

QString valueInsertSql(const QString& alkmetId, const QString& elemKod, const QString& sampleId)
{
    // A new value row starts with a null value and also stores the sample key.
    return QStringLiteral("insert into met_elem (alkmet_id,elem_kod,ertek,sample_id) values (") + db::sqlKey(alkmetId) + QLatin1Char(',') +
           db::sqlKey(elemKod) + QStringLiteral(",null,") + db::sqlKey(sampleId) + QLatin1Char(')');
}

QString analysisDeleteSql(const QString& alkmetId)
{
    const QString id = db::sqlKey(alkmetId);
    // Persons and values are deleted before the alk_met row, and begin and commit make the three
    // deletes one transaction.
    return QStringLiteral("begin;delete from alkmet_nev where alkmet_id=") + id + QStringLiteral(";delete from met_elem where alkmet_id=") + id +
           QStringLiteral(";delete from alk_met where alkmet_id=") + id + QStringLiteral(";commit;");
}

QString analysisPersonAddSql(const QString& alkmetId, const QString& nevKod)
{
    return QStringLiteral("insert into alkmet_nev (alkmet_id,nev_kod) values (") + db::sqlKey(alkmetId) + QLatin1Char(',') + db::sqlKey(nevKod) + QLatin1Char(')');
}

QString analysisPersonDeleteSql(const QString& alkmetId, const QString& nevKod)
{
    return QStringLiteral("delete from alkmet_nev where alkmet_id=") + db::sqlKey(alkmetId) + QStringLiteral(" and nev_kod=") + db::sqlKey(nevKod);
}

}  // namespace samples
