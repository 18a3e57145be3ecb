#include "core/history/recordguard.h"

#include "core/datam.h"
#include "db/connection.h"

namespace core {

QString ConcurrentChange::text() const
{
    QString out = deleted ? QStringLiteral("This record was deleted by another user since you opened it.")
                          : QStringLiteral("This record was changed by another user since you opened it.");
    for (const ChangeEntry& e : changes) out += QStringLiteral("\n") + describe(e);
    return out;
}

void RecordGuard::setRecord(const QString& lockSql, std::vector<RecordPart> parts)
{
    lockSql_ = lockSql;
    parts_ = std::move(parts);
}

QString RecordGuard::current(db::Connection& c)
{
    return c.open(QStringLiteral("select pg_current_snapshot()::text as snap")).text(0, 0);
}

void RecordGuard::loaded(db::Connection& c) { snapshot_ = current(c); }

void RecordGuard::forget()
{
    lockSql_.clear();
    parts_.clear();
    snapshot_.clear();
}

ConcurrentChange RecordGuard::changesSince(db::Connection& c)
{
    ConcurrentChange out;
    // our own transaction's rows are no change of another user
    const QString since = QStringLiteral(
        "not pg_visible_in_snapshot(h.xact_id, :snap::pg_snapshot)"
        " and h.xact_id is distinct from pg_current_xact_id_if_assigned()");
    const db::Dataset rows = c.open(historyRowsSql(parts_, since), {{QStringLiteral("snap"), snapshot_}});
    ValueNames names;
    out.changes = readChanges(rows, names);
    std::reverse(out.changes.begin(), out.changes.end());
    return out;
}

ConcurrentChoice RecordGuard::beginSave(db::Connection& c, bool canSaveAsNew)
{
    // a window that never took a version has nothing to compare with: it saves as before
    for (;;) {
        c.exec(QStringLiteral("begin"));
        ConcurrentChange change;
        try {
            const bool exists = !c.open(lockSql_).isEmpty();
            if (!snapshot_.isEmpty()) change = changesSince(c);
            change.deleted = !exists;
        } catch (...) {
            try {
                c.exec(QStringLiteral("rollback"));
            } catch (...) {
            }
            throw;
        }
        if (!change.deleted && change.changes.empty()) return ConcurrentChoice::Proceed;
        c.exec(QStringLiteral("rollback"));
        // what the user is about to see counts as seen: a later change asks again
        const QString seen = current(c);
        change.canSaveAsNew = change.deleted && canSaveAsNew;
        const ConcurrentChoice choice = dm().askConcurrent(change);
        if (choice != ConcurrentChoice::Proceed) return choice;
        if (change.deleted) return ConcurrentChoice::KeepEditing;  // nothing left to overwrite
        snapshot_ = seen;
    }
}

}  // namespace core
