#pragma once
// Concurrent editing. A window that saves an existing record keeps a RecordGuard:
// loaded() before it reads the record remembers the version it shows (the
// server's snapshot), and beginSave() at "Save" opens the save's transaction,
// locks the record's main row and reads what other users changed since. With no
// such change the transaction stays open for the window's statements (it then
// commits, and calls loaded() again before it reads the record back or keeps
// showing it). Otherwise the transaction is rolled back and the user is shown who
// changed which fields and chooses:
//   Overwrite    save what is typed over their change (asked again should yet
//                another change arrive meanwhile)
//   Reload       read the record again; what was typed is dropped on purpose
//   KeepEditing  nothing is saved, the window keeps what was typed
//   SaveAsNew    (a deleted record, where the window offers it) save the typed
//                values as a new record
// A deleted record offers only "Save as new" (where it makes sense) and "Keep editing".

#include "core/history/changes.h"

#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace core {

enum class ConcurrentChoice { Proceed,  // no concurrent change, or "Overwrite": the transaction is open
                              Reload,
                              KeepEditing,
                              SaveAsNew };

struct ConcurrentChange {
    bool deleted = false;
    bool canSaveAsNew = false;
    std::vector<ChangeEntry> changes;  // oldest first
    QString text() const;              // the question's text
};

class RecordGuard {
public:
    RecordGuard() = default;
    // lockSql selects the record's main row FOR UPDATE (no row: the record is gone);
    // parts name its history rows
    void setRecord(const QString& lockSql, std::vector<RecordPart> parts);
    bool hasRecord() const { return !lockSql_.isEmpty(); }
    // the version the window shows from now on
    void loaded(db::Connection& c);
    // the version the window read at some earlier time (a list's load)
    void setSnapshot(const QString& snapshot) { snapshot_ = snapshot; }
    void forget();
    // the server's snapshot now: a version for setSnapshot
    static QString current(db::Connection& c);
    const QString& snapshot() const { return snapshot_; }

    // See above. Proceed leaves the transaction open; every other answer leaves none.
    ConcurrentChoice beginSave(db::Connection& c, bool canSaveAsNew);

    // the changes since the version shown, read in the open transaction (for tests and beginSave)
    ConcurrentChange changesSince(db::Connection& c);

private:
    QString lockSql_;
    std::vector<RecordPart> parts_;
    QString snapshot_;
};

}  // namespace core
