#pragma once
// A column mapping kept under a name (table import_mapping) and offered again for
// a file with the same headers. The mapping is kept as JSON that names elements
// and isotopes by name and fields by a fixed word, so that it reads the same in
// another database of the collection.

#include "exchange/import/importcheck.h"

namespace db {
class Connection;
}

namespace exchange {

QString mappingJson(const ImportSettings& settings);
// The settings of a kept mapping for a file with `columns` columns; elements and
// isotopes the lists no longer hold are left unmapped.
ImportSettings mappingFromJson(const QString& json, int columns, const ImportLookups& lookups);
// The headers as the table keeps them: a line each.
QString headersText(const QStringList& header);

struct SavedMapping {
    QString name;
    bool fits = false;  // kept for a file with these headers
};
// every kept mapping, those that fit the headers first
QList<SavedMapping> savedMappings(db::Connection& c, const QStringList& header);
QString loadMapping(db::Connection& c, const QString& name);
// replaces a mapping of the same name
void saveMapping(db::Connection& c, const QString& name, const QStringList& header, const ImportSettings& settings);
void deleteMapping(db::Connection& c, const QString& name);

}  // namespace exchange
