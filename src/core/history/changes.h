#pragma once
// Rows of the change history as the user reads them: who, when, what, and each
// changed field with its old and new value, keys shown by the names they stand
// for. The History window and the question about a concurrent change both read
// them through historyRowsSql and readChanges.

#include "core/history/captions.h"
#include "core/history/valuenames.h"
#include "db/dataset.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace core {

struct FieldChange {
    QString column;
    QString caption;   // the field's name on the windows
    QString oldValue;  // as shown: a key by its name
    QString newValue;
};

struct ChangeEntry {
    qint64 id = 0;
    QString who;
    QString when;    // 2024.05.31 14:02:11
    QString action;  // "I", "U", "D"
    QString table;
    QString rowKey;
    QString what;  // "Sample changed", "Person deleted", ...
    std::vector<FieldChange> fields;
};

// Where a record's history rows are: the rows of table whose column ("row_key",
// "owner_id" or "sample_id") is value; column "sample" is the whole sample value
// (every section, the persons of its measurements and analyses).
struct RecordPart {
    QString table;
    QString column;
    QString value;
    QStringList columns = {};  // only changes of these columns (a page that shows a few of a row's); empty: any
};

// The select of history rows of the parts, newest first; extra is a further
// condition ("" none) with :names bound from params by the caller.
QString historyRowsSql(const std::vector<RecordPart>& parts, const QString& extra = {});
// the condition of the parts alone ("(h.table_name = 'x' and h.row_key = '1') or ...")
QString partsCondition(const std::vector<RecordPart>& parts);

// the rows of historyRowsSql as entries
std::vector<ChangeEntry> readChanges(const db::Dataset& rows, ValueNames& names);

// "Kovács Anna, 2024.05.31 14:02:11: Sample changed: Short description "a" -> "b"; ..."
QString describe(const ChangeEntry& e);

}  // namespace core
