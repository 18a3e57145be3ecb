/*
 * Builds the SQL text and the bound parameters for the kepekt table: the list and single-row reads
 * leave out the kep column, the picture is read by a statement of its own, and the insert and
 * update bind their values while the list and delete put the key into the text through db::sqlKey.
 */
#include "samples/sections/photos/photo_sql.h"

#include "db/sqltext.h"

#include <vector>

namespace samples {

namespace {
// Shared by the list and the single-row read; kep is left out so neither moves picture bytes.
const QString columns = QStringLiteral("kep_id,sample_id,szoveg,kepnev,csoport,meres_id");
}

QString photoListSql(const QString& sampleId)
{
    // The sample key goes into the text through db::sqlKey rather than as a bound parameter; rows
    // come back ordered by kepnev.
    return QStringLiteral("select ") + columns + QStringLiteral(" from kepekt where sample_id=") + db::sqlKey(sampleId) + QStringLiteral(" order by kepnev");
}

QString photoRowSql() { return QStringLiteral("select ") + columns + QStringLiteral(" from kepekt where kep_id=:id"); }

QString photoPictureSql() { return QStringLiteral("select kep from kepekt where kep_id=:id"); }

QString photoInsertSql()
{
    return QStringLiteral("INSERT INTO kepekt (kep,sample_id,szoveg,kepnev,csoport,meres_id) VALUES(:RStream,:sam,:szov,:nev,:csop,:mer)");
}

db::Params photoInsertParams(const NewPhoto& p)
{
    const QString mer = p.meresId.trimmed();
    // A meresId that is empty after trimming binds a null meres_id; the sample and measurement
    // keys pass through db::sqlKey and are then bound as integers.
    return {{QStringLiteral("RStream"), db::Value::bytes(p.jpeg)},
            {QStringLiteral("sam"), db::Value(db::sqlKey(p.sampleId).toInt())},
            {QStringLiteral("szov"), db::Value(p.text)},
            {QStringLiteral("nev"), db::Value(p.name)},
            {QStringLiteral("csop"), db::Value(p.category)},
            {QStringLiteral("mer"), mer.isEmpty() ? db::Value() : db::Value(db::sqlKey(mer).toInt())}};
}

// Only kepnev, szoveg and csoport are set, so kep, sample_id and meres_id of the row stay as they
// were.
QString photoUpdateSql() { return QStringLiteral("update kepekt set kepnev=:nev,szoveg=:szov,csoport=:csop where kep_id=:id"); }

db::Params photoUpdateParams(const QString& kepId, const QString& name, const QString& text, int category)
{
    return {{QStringLiteral("nev"), db::Value(name)},
            {QStringLiteral("szov"), db::Value(text)},
            {QStringLiteral("csop"), db::Value(category)},
            {QStringLiteral("id"), db::Value(db::sqlKey(kepId).toInt())}};
}

QString photoDeleteSql(const QString& kepId) { return QStringLiteral("delete from kepekt where kep_id=") + db::sqlKey(kepId); }

const std::vector<PhotoCategory>& photoCategories()
{
    // Built once on first call; photoMenu walks this vector in order, so this order is the order
    // of the groups in the photo tree.
    static const std::vector<PhotoCategory> c = {
        {1, QStringLiteral("1 - Overview"), QStringLiteral("Overview")},
        {2, QStringLiteral("2 - Macroscopical"), QStringLiteral("Macroscopical")},
        {3, QStringLiteral("3 - Microscopical"), QStringLiteral("Microscopical")},
        {4, QStringLiteral("4 - CL"), QStringLiteral("CL")},
        {5, QStringLiteral("5 - XRD"), QStringLiteral("XRD")},
        {6, QStringLiteral("6 - IR"), QStringLiteral("IR")},
    };
    return c;
}

}  // namespace samples
