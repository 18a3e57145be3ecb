/*
 * Builds the query that lists the versions offered to a user, picks out the rows newer than the
 * running program, holds the fixed statements of downloading, recording and publishing a version,
 * and normalises the typed audience text. The audience condition of the list comes from the
 * login's rule. newerRows is applied to that list's result.
 */
#include "admin/update/updatesql.h"

#include "core/loginform.h"
#include "core/version.h"

#include <QStringList>

namespace admin::updatesql {

QString offerList(const QString& userName)
{
    // The where clause is exactly what audience(userName) returns, so the list holds only the rows
    // that condition admits, ordered by datum and not by version number.
    return QStringLiteral("select verz_id,verzioszam,datum,descr from program where ") + core::loginsql::audience(userName) +
           QStringLiteral(" order by datum desc");
}

std::vector<int> newerRows(const db::Dataset& rows, const QString& current)
{
    std::vector<int> out;
    // Newer is decided by core::isNewerVersion on the version text, not by date; the indices keep
    // the rows' order, so with rows 1 and 3 newer the result is {1, 3}.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (core::isNewerVersion(rows.text(r, QStringLiteral("verzioszam")), current)) out.push_back(r);
    return out;
}

const QString payload = QStringLiteral("select program, octet_length(program) as hossz from program where verz_id=:par");
const QString recordUpdate =
    QStringLiteral("begin; insert into user_friss (verziorol,verziora,user_id,datum) values (:par,:par2,:par3,now())");
const QString logoutStamp = QStringLiteral("update belepesek set kilep=now() where be_id=:par");
const QString publish = QStringLiteral("INSERT INTO program (verzioszam,datum,program,userek,descr) VALUES(:vsz,:dat,:RStream,:us,:de)");

QString storedAudience(const QString& typed)
{
    // Example: "x;ALL;y" splits into ["x","ALL","y"]; i runs from 1 to size-2, so only "ALL" is
    // tested and the result is "x;All;y", while "all;x" stays as typed because its first and last
    // tokens are never looked at.
    QStringList tokens = typed.split(QLatin1Char(';'));
    // only a token with a semicolon on both sides is a name
    for (qsizetype i = 1; i + 1 < tokens.size(); ++i)
        if (tokens[i].compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) tokens[i] = QStringLiteral("All");
    return tokens.join(QLatin1Char(';'));
}

}  // namespace admin::updatesql
