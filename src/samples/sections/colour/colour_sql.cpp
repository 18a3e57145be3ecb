/*
 * Builds the two SQL texts of the colour page: the load reads the sample's row of colfabtorzs, and
 * the save updates the seven colour and fabric columns of samplet, with keys passed through
 * db::sqlKey or db::keyOrNull.
 */
#include "samples/sections/colour/colour_sql.h"

#include "db/sqltext.h"

namespace samples {

QString colourLoadSql(const QString& sampleId)
{
    return QStringLiteral("select * from colfabtorzs where sample_id=") + db::sqlKey(sampleId);
}

QString colourSaveSql(const QHash<QString, QString>& ids, const QString& mgs, const QString& sampleId)
{
    // QHash::value gives an empty string for a column missing from ids, so that column reaches
    // keyOrNull the same way as an unchosen one.
    auto id = [&ids](const char* column) { return db::keyOrNull(ids.value(QString::fromLatin1(column))); };
    return QStringLiteral("update samplet set") + QStringLiteral(" color_id=") + id("color_id") + QStringLiteral(" ,mgs=") + mgs +
           QStringLiteral(" ,bound_id=") + id("bound_id") + QStringLiteral(" ,fabric_id=") + id("fabric_id") +
           QStringLiteral(" ,fabtype_id=") + id("fabtype_id") + QStringLiteral(" ,ral_id=") + id("ral_id") +
           QStringLiteral(" ,munsell_id=") + id("munsell_id") + QStringLiteral(" where sample_id=") + db::sqlKey(sampleId);
}

}  // namespace samples
