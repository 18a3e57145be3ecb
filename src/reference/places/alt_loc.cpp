/*
 * Builds the insert statement for one alternative locality name: the trimmed name is quoted and
 * the key goes through sqlKey. It also sets up the shared alternative-name dialog as Talt_loc with
 * its caption, field label, missing-name message and that builder.
 */
#include "reference/places/alt_loc.h"

#include "core/messages.h"
#include "db/sqltext.h"

namespace reference {

QString altNameInsertSql(const QString& name, const QString& localityId)
{
    return QStringLiteral("insert into loc_nev (loc_name,locality_id) values (") + db::quote(name.trimmed()) +
           QLatin1Char(',') + db::sqlKey(localityId) + QLatin1Char(')');
}

Talt_loc::Talt_loc(QWidget* parent)
    : AltNameDialog({QStringLiteral("Talt_loc"), QStringLiteral("Alternative locality name"), QStringLiteral("Loc.Name:"),
                     msg::localityNameMissing, altNameInsertSql},
                    parent)
{
}

}  // namespace reference
