#pragma once
// The undo of an import: what was changed since (samples edited or given
// analyses, photos, links or measurements; analyses whose values were edited),
// then one transaction that deletes exactly the batch's rows, but for those the
// user keeps. Deletes only: no stored value is checked again.

#include <QList>
#include <QSet>
#include <QString>

namespace db {
class Connection;
}

namespace exchange {

struct ChangedSince {
    int sampleId = 0;
    QString name;
    QString what;  // "edited", "2 analyses added", ...
};

QList<ChangedSince> changedSinceImport(db::Connection& c, int batchId);

// keep: samples to leave as they are (with the batch's analyses of them)
// Throws db::DbError; the transaction is rolled back then.
void undoImport(db::Connection& c, int batchId, const QSet<int>& keep, int userId);

// The statement of the Imports window's list.
QString importListSql();

}  // namespace exchange
