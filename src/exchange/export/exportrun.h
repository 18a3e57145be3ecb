#pragma once
// One export from start to file: the statements run through cursors, and their
// rows are written as they come, so that memory holds one batch of rows and a
// little text whatever the size of the export. The file is written through
// QSaveFile: until the last line is in, the old file (if any) stays as it was, and
// a failed or stopped export leaves nothing behind.

#include "db/connection.h"
#include "exchange/export/exportsql.h"

#include <QString>
#include <functional>
#include <optional>

namespace exchange {

enum class Form { Table,
                  Xml,
                  Xlsx };

struct ExportJob {
    Form form = Form::Table;
    Groups groups;
    QString ids;  // a sample id list ("0,17,12,5"), checked by checkedIdList
    QString path;
    int batchRows = 5000;
    int sheetRows = 1048576;  // the workbook form: rows a sheet holds, its header included
};

struct ExportOutcome {
    enum class Status { Written,
                        Cancelled,
                        StatementFailed,
                        FileFailed };
    Status status = Status::Written;
    std::optional<db::DbError> dbError;  // StatementFailed
    QString fileError;                   // FileFailed
    QString preview;                     // the head of the text, and how many lines follow
    qint64 lines = 0;
    qint64 missing = 0;  // characters the file's encoding lacks ("?" or &#N; in the file)
    // the workbook form: texts cut to what a cell holds, and numbers with more
    // digits than a workbook's number keeps, written as text with every digit
    qint64 cutTexts = 0;
    qint64 textNumbers = 0;
};

// Called while the export runs, at most every 100 ms, with the progress text
// ("25/3": samples in all, the one being written; the table forms: the lines
// written); returns false when the user has stopped the export.
using ExportProgress = std::function<bool(const QString& progress)>;

ExportOutcome runExport(db::Connection& connection, const ExportJob& job, const ExportProgress& progress = {});

}  // namespace exchange
