#include "core/history/recordguard.h"

#include "core/datam.h"
#include "db/connection.h"
#include "db/sqltext.h"

#include <algorithm>

namespace core {

QString ConcurrentChange::text() const
{
    QString out = deleted ? QStringLiteral("This record was deleted by another user since you opened it.")
                          : QStringLiteral("This record was changed by another user since you opened it.");
    for (const ChangeEntry& e : changes) out += QStringLiteral("\n") + describe(e);
    return out;
}

QString RecordGuard::current(db::Connection& c)
{
    return c.open(QStringLiteral("select pg_current_snapshot()::text as snap")).text(0, 0);
}

void RecordGuard::loaded(db::Connection& c) { snapshot_ = current(c); }

void RecordGuard::forget()
{
    record_ = {};
    snapshot_.clear();
}

namespace {

void rollbackQuietly(db::Connection& c)
{
    try {
        c.exec(QStringLiteral("rollback"));
    } catch (...) {
        // the failure being reported is the one to tell
    }
}

// the statements bound to their text now, so that a text they cannot carry fails
// before anything is sent; bytes travel beside the text and cannot be joined
struct Bound {
    QStringList texts;
    std::vector<db::Statement> withBytes;
};

QString quoted(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts) out << db::quote(t);
    return out.join(QLatin1Char(','));
}

Bound bindAll(const std::vector<db::Statement>& statements)
{
    Bound b;
    for (const db::Statement& s : statements) {
        bool bytes = false;
        for (const auto& p : s.params) bytes = bytes || p.second.kind() == db::Value::Kind::Bytes;
        if (bytes) {
            std::vector<QByteArray> ignored;
            db::bindParams(s.sql, s.params, ignored);  // the check; the connection binds again
            b.withBytes.push_back(s);
        } else {
            b.texts << db::bindParams(s.sql, s.params);
        }
    }
    return b;
}

}  // namespace

QString RecordGuard::rowSql() const
{
    return QStringLiteral("select 1 from %1 where %2=%3").arg(record_.table, record_.keyColumn, db::quote(record_.key));
}

QString RecordGuard::changesSql() const
{
    // Our own transaction's rows, and those of the window's own saves, are no change
    // of another user.
    const QString since = QStringLiteral(
                              "not pg_visible_in_snapshot(h.xact_id, %1::pg_snapshot)"
                              " and h.xact_id is distinct from pg_current_xact_id_if_assigned()")
                              .arg(db::quote(snapshot_)) +
                          (own_ && !own_->isEmpty() ? QStringLiteral(" and h.xact_id::text <> all(array[%1])").arg(quoted(*own_)) : QString());
    return historyRowsSql(record_.parts, since);
}

ConcurrentChange RecordGuard::lockAndRead(db::Connection& c, const QString& pre)
{
    const QString row = rowSql();
    // The lock waits for a save of another user to end; each statement after it sees
    // what that save wrote.
    QString check = QStringLiteral(
                        "select exists(%1)::int as present, pg_current_xact_id_if_assigned()::text as mine, h.*"
                        " from (select 1) one left join lateral (")
                        .arg(row);
    if (snapshot_.isEmpty()) check += QStringLiteral("select null::bigint as hist_id) h on true");
    else check += changesSql() + QStringLiteral(") h on true order by h.hist_id desc");
    // The check reads before the statements run (they may change the key itself);
    // the lock has given the transaction its id, so its own rows are left out either
    // way, and the statements' results (no rows) leave the check's rows the answer.
    QString sql = QStringLiteral("begin;") + row + QStringLiteral(" for update;") + check;
    if (!pre.isEmpty()) sql += QLatin1Char(';') + pre;
    db::Dataset rows;
    try {
        rows = c.open(sql);
    } catch (...) {
        rollbackQuietly(c);
        throw;
    }
    lastXact_ = rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("mine"));
    ConcurrentChange out;
    out.deleted = rows.isEmpty() || rows.text(0, QStringLiteral("present")) != QLatin1String("1");
    ValueNames names;
    out.changes = readChanges(rows, names);
    std::reverse(out.changes.begin(), out.changes.end());
    return out;
}

ConcurrentChoice RecordGuard::decide(db::Connection& c, const QString& pre, bool canSaveAsNew)
{
    for (;;) {
        ConcurrentChange change = lockAndRead(c, pre);
        if (!change.deleted && change.changes.empty()) return ConcurrentChoice::Proceed;
        // what the user is about to see counts as seen: a later change asks again
        const QString seen = c.open(QStringLiteral("rollback;select pg_current_snapshot()::text as snap")).text(0, 0);
        change.canSaveAsNew = change.deleted && canSaveAsNew;
        const ConcurrentChoice choice = dm().askConcurrent(change);
        if (choice != ConcurrentChoice::Proceed) return choice;
        if (change.deleted) return ConcurrentChoice::KeepEditing;  // nothing left to overwrite
        snapshot_ = seen;
    }
}

void RecordGuard::rememberOwnSave(const QString& xact)
{
    if (own_ && !xact.isEmpty()) own_->append(xact);
}

bool RecordGuard::saveInOneTrip(db::Connection& c, const QString& statements)
{
    // The usual save finds no change of another user: the lock, the check, the
    // statements, the commit and the new version go in one round trip. The check
    // refuses (history_unchanged) when the record is gone or was changed; then
    // nothing is written and the save asks as ever (decide).
    QString sql = QStringLiteral("begin;") + rowSql() + QStringLiteral(" for update;select history_unchanged(exists(") + rowSql() +
                  QStringLiteral("), ") +
                  (snapshot_.isEmpty() ? QStringLiteral("false") : QStringLiteral("exists(") + changesSql() + QLatin1Char(')')) +
                  QStringLiteral(");");
    if (!statements.isEmpty()) sql += statements + QLatin1Char(';');
    // the transaction's id, read after its commit through a setting of the session
    sql += QStringLiteral(
        "select set_config('saxora.saved_xact', coalesce(pg_current_xact_id_if_assigned()::text, ''), false);"
        "commit;select pg_current_snapshot()::text as snap, current_setting('saxora.saved_xact') as mine");
    db::Dataset d;
    try {
        d = c.open(sql);
    } catch (const db::DbError& e) {
        rollbackQuietly(c);
        if (e.sqlstate() == QLatin1String("SX409")) return false;
        throw;
    }
    lastXact_ = d.text(0, QStringLiteral("mine"));
    rememberOwnSave(lastXact_);
    snapshot_ = d.text(0, QStringLiteral("snap"));
    return true;
}

void RecordGuard::writeNow(db::Connection& c, const QString& sql)
{
    if (!own_) own_ = std::make_shared<QStringList>();
    QString xact;
    try {
        xact = c.open(QStringLiteral("begin;") + sql + QStringLiteral(";select pg_current_xact_id()::text as mine")).text(0, 0);
        c.exec(QStringLiteral("commit"));
    } catch (...) {
        rollbackQuietly(c);
        throw;
    }
    rememberOwnSave(xact);
}

ConcurrentChoice RecordGuard::beginSave(db::Connection& c, bool canSaveAsNew) { return decide(c, {}, canSaveAsNew); }

SaveOutcome RecordGuard::save(db::Connection& c, const SaveSteps& steps)
{
    const Bound b = bindAll(steps.build ? steps.build() : std::vector<db::Statement>{});
    const QString joined = b.texts.join(QLatin1Char(';'));
    const auto rest = [&] {
        for (const db::Statement& s : b.withBytes) c.exec(s.sql, s.params);
        if (steps.write) steps.write(c);
    };
    if (!hasRecord() && !steps.write && b.texts.size() + b.withBytes.size() <= 1) {
        // one statement is a transaction of its own
        if (!joined.isEmpty()) c.exec(joined);
        rest();
        return SaveOutcome::Saved;
    }
    if (!hasRecord()) {
        c.exec(QStringLiteral("begin;") + joined);
        try {
            rest();
            c.exec(QStringLiteral("commit"));
        } catch (...) {
            rollbackQuietly(c);
            throw;
        }
        return SaveOutcome::Saved;
    }
    if (b.withBytes.empty() && !steps.write && saveInOneTrip(c, joined)) return SaveOutcome::Saved;
    switch (decide(c, joined, bool(steps.saveAsNew))) {
    case ConcurrentChoice::Proceed:
        break;
    case ConcurrentChoice::Reload:
        if (steps.reload) steps.reload();
        return SaveOutcome::Reloaded;
    case ConcurrentChoice::SaveAsNew:
        steps.saveAsNew();
        return SaveOutcome::SavedAsNew;
    case ConcurrentChoice::KeepEditing:
        return SaveOutcome::NotSaved;
    }
    try {
        rest();
        if (own_ && lastXact_.isEmpty())
            lastXact_ = c.open(QStringLiteral("select pg_current_xact_id_if_assigned()::text as mine")).text(0, 0);
        rememberOwnSave(lastXact_);
        // the version saved is the one shown from now on
        snapshot_ = c.open(QStringLiteral("commit;select pg_current_snapshot()::text as snap")).text(0, 0);
    } catch (...) {
        rollbackQuietly(c);
        throw;
    }
    return SaveOutcome::Saved;
}

}  // namespace core
