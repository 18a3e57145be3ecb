#pragma once
// Change sets: every transaction that wrote history is one, named by its
// transaction id. A save of any window is a change set of its history rows; a batch
// edit, an undo and a redo also have a row in change_set (who, when, field, rule,
// count); an import is a row of import_batch. The Recent changes window lists them
// and takes a save or a batch edit back (and makes it again) through undoChangeSet.

#include "db/value.h"

#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace core {

struct ChangeSetFilter {
    int userId = 0;  // 0: every user
    QString kind;    // "" every kind, or "save", "batch", "import", "undo", "redo"
    QDate from, to;  // invalid: open
};

// The change sets newest first, at most limit of them: xact (the transaction, or
// "import:<batch>" for an import), kind, who, user_id, changed (YYYY.MM.DD
// HH24:MI:SS), what (field or tables), rule, samples, undone (true/false).
QString changeSetListSql(int limit = 500);
db::Params changeSetListParams(const ChangeSetFilter& f);

// The rows of one change set as historyRowsSql gives them, with the sample's id and
// name and whether the record was changed again since (changed_since): those first.
QString changeSetRowsSql(int limit = 1000);

// What an undo or redo of one change set finds before it writes.
struct RestorePlan {
    QString refusal;               // why it cannot run ("" when it can)
    int samples = 0;               // samples it writes back
    int rows = 0;                  // history rows
    std::vector<QString> changed;  // "<id> <name>" of the samples changed again since
};

// undo: the old values back; redo: the new values of an undone change set again
enum class Restore { Undo,
                     Redo };

// The plan for the logged-in user of core::dm(): the same right as the change, for
// each sample ("C" own samples, "D" every one; a change of other records needs "D").
RestorePlan planRestore(db::Connection& conn, const QString& xact, Restore how);

struct RestoreResult {
    int restored = 0;
    int left = 0;  // rows whose old value the server no longer takes (a deleted entry)
};

// Writes the values back in one transaction with its change set row; the samples
// changed since are written too when changedToo. Throws db::DbError after a rollback.
RestoreResult restoreChangeSet(db::Connection& conn, const QString& xact, Restore how, bool changedToo);

}  // namespace core
