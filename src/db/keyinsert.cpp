#include "db/keyinsert.h"

namespace db {

QString insertReadingKey(Connection& c, const QString& insert, const Params& params, const QString& keyText,
                         const QString& keyColumn)
{
    try {
        c.exec(insert, params);
        const Dataset key = c.open(keyText);
        return key.rowCount() == 1 ? key.text(0, keyColumn) : QString();
    } catch (const DbError&) {
        try {
            c.exec(QStringLiteral("rollback;"));
        } catch (const DbError&) {
            // the session has rolled back already, or is gone
        }
        throw;
    }
}

}  // namespace db
