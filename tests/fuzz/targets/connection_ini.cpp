/*
 * Decodes any bytes, parses them as an INI file and reads connection settings from it. It checks
 * that names match whatever their letter case. An accepted file must name the host and database in
 * section DataBase, with the values trimmed. A refusal must carry a message and leave the settings
 * as they were.
 */
#include "targets.h"

#include "core/settings/connectionini.h"
#include "core/settings/inifile.h"

namespace fuzz {

void connectionIni(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    core::IniFile ini;
    ini.parse(core::decodeIniText(bytes));
    // names match whatever their letter case
    require(ini.hasSection(QStringLiteral("database")) == ini.hasSection(QStringLiteral("DATABASE")), "section case");
    require(ini.readString(QStringLiteral("DataBase"), QStringLiteral("Host")) ==
                ini.readString(QStringLiteral("dataBASE"), QStringLiteral("hOST")),
            "key case");
    db::ConnectSettings s;
    // A port no file gives, so a refusal that still wrote the port shows in the check below.
    s.port = -12345;
    const QString read = core::connectionSettings(ini, s);
    if (read == QLatin1String("Ok")) {
        const QString section = QStringLiteral("DataBase");
        require(ini.hasKey(section, QStringLiteral("host")) && ini.hasKey(section, QStringLiteral("databasename")),
                "a file that does not say where to connect accepted");
        require(s.host == ini.readString(section, QStringLiteral("host")), "another host than the file's");
        require(s.host == s.host.trimmed() && s.database == s.database.trimmed(), "blanks kept around a value");
    } else {
        require(!read.isEmpty(), "a refusal without a message");
        require(s.host.isEmpty() && s.database.isEmpty() && s.port == -12345, "a refused file changed the settings");
    }
}

}  // namespace fuzz
