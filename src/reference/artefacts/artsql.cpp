/*
 * Builds the checks and SQL text for artefacts and their alternative names. Texts go through
 * db::quote and keys through db::sqlKey. The four dimensions come from artDimensions, whose order
 * is also the insert's column order, and number turns each into a numeric literal or null. The
 * editor calls artProblems before building any statement, so number's exception is a last guard.
 */
#include "reference/artefacts/artsql.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "db/error.h"
#include "db/sqltext.h"

namespace reference {
namespace {

// a dimension as a bare number, or null when the field is empty
QString number(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QStringLiteral("null");
    // checkNumber gives both the verdict and the number's SQL form. An invalid value throws
    // DbError quoting the text as typed, which stops the whole statement from being built.
    const core::CheckedNumber n = core::checkNumber(t, {});
    if (!n.ok) throw db::DbError(QStringLiteral("'%1' is not a valid number").arg(text));
    return n.sql;
}

QString dateText(const QDate& d)
{
    return d.isValid() ? db::quote(core::formatDate(d)) : QStringLiteral("null");
}

}  // namespace

const std::vector<ArtDimension>& artDimensions()
{
    // The list is built once. Its order (width, length, depth, weight) must match the columns
    // named in artInsertSql.
    static const std::vector<ArtDimension> dims = {
        {QStringLiteral("width"), QStringLiteral("Width"), &ArtRecord::width},
        {QStringLiteral("length"), QStringLiteral("Length"), &ArtRecord::length},
        {QStringLiteral("depth"), QStringLiteral("Depth"), &ArtRecord::depth},
        {QStringLiteral("weight"), QStringLiteral("Weight"), &ArtRecord::weight},
    };
    return dims;
}

QStringList artProblems(const ArtRecord& r)
{
    QStringList out;
    if (r.name.isEmpty()) out << msg::artNameEmpty;
    const QString labor = r.laborId.trimmed();
    // An institution ID of "0" counts as none, the same as an empty one.
    if (labor.isEmpty() || labor == QLatin1String("0")) out << msg::instituteEmpty;
    for (const ArtDimension& d : artDimensions()) {
        const QString& v = r.*d.field;
        // Each dimension is checked under its label, so the message names the field; r.*d.field
        // reads the member through the pointer.
        if (const core::CheckedNumber n = core::checkNumber(v, {d.label}); !n.ok) out << n.message;
    }
    return out;
}

QString artLoadSql(const QString& id)
{
    return QStringLiteral(
               "select *,labor_nev,users.user_name,users.teljnev from artefactt left join labort on "
               "artefactt.labor_id=labort.labor_kod left join users on users.user_id=artefactt.letre_user where art_id=") +
           db::sqlKey(id);
}

QString artUpdateSql(const ArtRecord& r)
{
    QString sql = QStringLiteral("update artefactt set art_name=") + db::quote(r.name) + QStringLiteral(",labor_id=") + db::sqlKey(r.laborId) + QStringLiteral(",tip_mat=") + db::quote(r.material) + QStringLiteral(",tip_age=") + db::quote(r.age) + QStringLiteral(",description=") + db::quote(r.description) + QStringLiteral(",dateadd=") + dateText(r.dateAdded);
    for (const ArtDimension& d : artDimensions()) sql += QLatin1Char(',') + d.column + QLatin1Char('=') + number(r.*d.field);
    return sql + QStringLiteral(" where art_id=") + db::sqlKey(r.id);
}

QString artInsertSql(const ArtRecord& r, int currentUserId)
{
    QString sql = QStringLiteral(
                      "begin;insert into artefactt (art_name,labor_id,width,length,depth,weight,tip_mat,tip_age,dateadd,"
                      "description,letre_user,letre_dat) values (") +
                  db::quote(r.name) + QLatin1Char(',') + db::sqlKey(r.laborId);
    for (const ArtDimension& d : artDimensions()) sql += QLatin1Char(',') + number(r.*d.field);
    // letre_dat takes the server's now(). The text leaves the transaction begun with begin still
    // open, so artKeySql must run next in the same session.
    return sql + QLatin1Char(',') + db::quote(r.material) + QLatin1Char(',') + db::quote(r.age) + QLatin1Char(',') + dateText(r.dateAdded) + QLatin1Char(',') + db::quote(r.description) + QLatin1Char(',') + QString::number(currentUserId) + QStringLiteral(",(select  now()))");
}

// The commit ends the transaction artInsertSql opened. currval of gen_id is then read in the same
// session as the insert.
QString artKeySql() { return QStringLiteral("commit; select currval('gen_id') as art_id;"); }

QString altNamesSql() { return QStringLiteral("select * from art_nev where art_id=:par order by art_name"); }

QString altInsertSql(const QString& name, const QString& artId)
{
    // The name is trimmed before quoting, so surrounding spaces never reach the table.
    return QStringLiteral("insert into art_nev (art_name,art_id) values (") + db::quote(name.trimmed()) + QLatin1Char(',') + db::sqlKey(artId) + QLatin1Char(')');
}

QString altDeleteSql() { return QStringLiteral("delete from art_nev where artnev_id=:par"); }

}  // namespace reference
