#pragma once
// Concurrent editing. A window that saves an existing record keeps a RecordGuard:
// loaded() before it reads the record remembers the version it shows (the
// server's snapshot), and save() at "Save" does the rest:
//  1. builds the save's statements from what is typed, before anything is sent:
//     a text a statement cannot carry (a NUL) is refused with nothing sent;
//  2. opens the transaction, locks the record's main row, runs the statements and
//     reads what other users changed since the version shown, in one round trip;
//  3. no such change: commits and remembers the version it saved. Otherwise it
//     rolls back and shows the user who changed which fields, and the user chooses:
//   Overwrite    save what is typed over their change (asked again should yet
//                another change arrive meanwhile)
//   Reload       read the record again; what was typed is dropped on purpose
//   KeepEditing  nothing is saved, the window keeps what was typed
//   SaveAsNew    (a deleted record, where the window offers it) save the typed
//                values as a new record
// A deleted record offers only "Save as new" (where it makes sense) and "Keep editing".

#include "core/history/changes.h"

#include "db/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

namespace core {

enum class ConcurrentChoice { Proceed,  // no concurrent change, or "Overwrite": the transaction is open
                              Reload,
                              KeepEditing,
                              SaveAsNew };

// the record a window guards: its main row (table, key column, key) and where its history rows are
struct GuardedRecord {
    QString table;
    QString keyColumn;
    QString key;
    std::vector<RecordPart> parts;
};

// what a window's "Save" does, for RecordGuard::save
struct SaveSteps {
    // the save's statements, built from what is typed; a db::DbError here sends nothing
    std::function<std::vector<db::Statement>()> build;
    // writes that need the server's answers on the way (a key read back), after the
    // built statements, in the same transaction; empty: none
    std::function<void(db::Connection&)> write;
    std::function<void()> reload;     // "Reload"
    std::function<void()> saveAsNew;  // a deleted record's "Save as new"; empty: not offered
};

enum class SaveOutcome { Saved,
                         SavedAsNew,
                         Reloaded,
                         NotSaved };

struct ConcurrentChange {
    bool deleted = false;
    bool canSaveAsNew = false;
    std::vector<ChangeEntry> changes;  // oldest first
    QString text() const;              // the question's text
};

class RecordGuard {
public:
    RecordGuard() = default;
    // the main row locked at "Save" (no row: the record is gone); parts name its history rows
    void setRecord(GuardedRecord record) { record_ = std::move(record); }
    bool hasRecord() const { return !record_.table.isEmpty(); }
    const GuardedRecord& record() const { return record_; }
    // the version the window shows from now on
    void loaded(db::Connection& c);
    // the version the window read at some earlier time (a list's load)
    void setSnapshot(const QString& snapshot) { snapshot_ = snapshot; }
    void forget();
    // the server's snapshot now: a version for setSnapshot
    static QString current(db::Connection& c);
    const QString& snapshot() const { return snapshot_; }
    // Guards of one window that write overlapping rows (the sample editor's pages)
    // share the transactions of their saves: those are no change of another user.
    void shareOwnSaves(std::shared_ptr<QStringList> own) { own_ = std::move(own); }
    // A write of the window that does not wait for its "Save" (a button that stores
    // at once: a person added to the record): one transaction of its own, remembered
    // as the window's, so that the next save does not take it for another user's
    // change. A db::DbError leaves no transaction open.
    void writeNow(db::Connection& c, const QString& sql);

    // See above; a db::DbError leaves no transaction open. A window without a
    // record (never loaded, or new) writes in one transaction without the question.
    SaveOutcome save(db::Connection& c, const SaveSteps& steps);

    // Steps 2 and 3 without statements: Proceed leaves the transaction open (the
    // row locked) for the caller's writes; every other answer leaves none.
    ConcurrentChoice beginSave(db::Connection& c, bool canSaveAsNew);

private:
    // the question loop; pre: statements run after the lock, before the check
    ConcurrentChoice decide(db::Connection& c, const QString& pre, bool canSaveAsNew);
    ConcurrentChange lockAndRead(db::Connection& c, const QString& pre);
    // the save without a change of another user in one round trip; false: nothing
    // was written, the record is gone or was changed
    bool saveInOneTrip(db::Connection& c, const QString& statements);
    QString rowSql() const;      // the record's row
    QString changesSql() const;  // its history rows since the version shown

    void rememberOwnSave(const QString& xact);

    GuardedRecord record_;
    QString snapshot_;
    std::shared_ptr<QStringList> own_;
    QString lastXact_;  // the transaction of the last lockAndRead, when its statements assigned one
};

}  // namespace core
