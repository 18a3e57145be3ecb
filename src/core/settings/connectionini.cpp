/*
 * Turns a parsed IniFile into connection settings: the section and both required keys are checked
 * before anything is written to s, so a refusal leaves s as it was.
 */
#include "core/settings/connectionini.h"

#include "core/messages.h"

#include <QStringList>

namespace core {

QString connectionSettings(const IniFile& ini, db::ConnectSettings& s)
{
    const QString section = QStringLiteral("DataBase");
    if (!ini.hasSection(section)) return msg::iniSectionMissing;
    QStringList missing;
    for (const char* key : {"host", "databasename"})
        if (!ini.hasKey(section, QLatin1String(key))) missing << QLatin1String(key);
    if (!missing.isEmpty()) return msg::iniKeysMissing.arg(missing.join(QStringLiteral(", ")));
    s.host = ini.readString(section, QStringLiteral("host"));
    s.database = ini.readString(section, QStringLiteral("databasename"));
    // A missing or non-numeric port gives 0.
    s.port = ini.readInteger(section, QStringLiteral("port"), 0);
    return QStringLiteral("Ok");
}

}  // namespace core
