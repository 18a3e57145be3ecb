#pragma once
// The import itself: the file read again from its start, each row checked as the
// check did, the valid rows written in blocks of multi-row inserts inside one
// transaction with the batch that records them. Faulty rows go, with a column of
// their messages, into a CSV beside the file. A cancel or a failure rolls every
// row back.

#include "exchange/import/importcheck.h"
#include "exchange/import/tablesource.h"

#include <functional>

namespace db {
class Connection;
}

namespace exchange {

struct ImportResult {
    bool cancelled = false;
    int batchId = 0;
    qint64 samples = 0, analyses = 0, values = 0, faulty = 0;
    qint64 measurements = 0, isotopes = 0;  // isotope measurements and their values
    qint64 created = 0;                     // reference entries and localities created
    QString faultyFile;                     // where the faulty rows went; empty when there were none
};

struct ImportJob {
    QString path;
    ReadOptions options;
    ImportSettings settings;
    int userId = 0;
    bool validOnly = false;  // false: one faulty row and nothing is written
};

// The text of the mapping the batch keeps: a line per column, "header\ttarget".
QString mappingText(const QStringList& header, const ImportSettings& settings);
// "<file>-faulty.csv" beside the file
QString faultyPathFor(const QString& path);
// SHA-256 of the file, read a piece at a time
QString fileChecksum(const QString& path);
// progress(fraction) returns false to cancel. Throws db::DbError (rolled back) and
// std::runtime_error for a file that cannot be read or written.
ImportResult runImport(db::Connection& c, const ImportLookups& lookups, const ImportJob& job,
                       const std::function<bool(double)>& progress);

}  // namespace exchange
