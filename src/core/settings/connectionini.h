#pragma once
// Where to connect, as connection.ini says: its [DataBase] section's host,
// databasename and port.

#include "core/settings/inifile.h"
#include "db/connection.h"

#include <QString>

namespace core {

// Fills host, database and port of s from the file's settings: "Ok", or what is
// wrong (no DataBase section, or its host or databasename key is missing; then s
// is left as it was and nothing may be connected, least of all the client library's
// default server). A key written with an empty value is the file's own choice.
QString connectionSettings(const IniFile& ini, db::ConnectSettings& s);

}  // namespace core
