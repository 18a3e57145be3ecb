#include "core/history/changesets.h"

#include "core/datam.h"
#include "core/messages.h"
#include "db/connection.h"

namespace core {
namespace {

// the undos and redos of a change set: its own later rows are no change "since"
const QString ignoredOf = QStringLiteral("array(select c.xact_id from change_set c where c.target = %1)");

// history_changed_since(h, ignored) written out: over a change set's rows the
// planner makes it one anti-join on the history's row index instead of a call a row.
// %1 the ignored transactions, %2 more conditions on the later row l.
const QString changedSince = QStringLiteral(
    "exists (select 1 from history l where l.table_name = h.table_name and l.row_key = h.row_key and l.hist_id > h.hist_id%2"
    " and l.xact_id <> h.xact_id and l.xact_id <> all (%1))");

// the kind of the latest undo or redo of a change set ("" none)
const QString lastTurnSql = QStringLiteral(
    "select coalesce((select kind from change_set where target = :xact::xid8 order by xact_id desc limit 1), '') as turn,"
    " coalesce((select kind from change_set where xact_id = :xact::xid8), 'save') as kind");

}  // namespace

QString changeSetListSql(int limit)
{
    return QStringLiteral(
               "select * from ("
               " select g.xact_id::text as xact, coalesce(c.kind, 'save') as kind,"
               " coalesce(nullif(u.teljnev, ''), u.user_name, '') as who, g.user_id, g.changed_at as at,"
               " to_char(g.changed_at, 'YYYY.MM.DD HH24:MI:SS') as changed,"
               " coalesce(nullif(c.field, ''), g.tables) as what, coalesce(c.rule, '') as rule,"
               " coalesce(c.samples, g.samples) as samples,"
               " coalesce((select t.kind = 'undo' from change_set t where t.target = g.xact_id order by t.xact_id desc limit 1),"
               " false) as undone"
               " from (select h.xact_id, min(h.user_id) as user_id, min(h.changed_at) as changed_at,"
               " count(distinct h.sample_id)::integer as samples, string_agg(distinct h.table_name, ',') as tables"
               " from history h where (nullif(:from, '') is null or h.changed_at >= nullif(:from, '')::date)"
               " and (nullif(:to, '') is null or h.changed_at < nullif(:to, '')::date + 1) group by h.xact_id) g"
               " left join change_set c on c.xact_id = g.xact_id left join users u on u.user_id = g.user_id"
               // an import's transaction is listed once, as the import below
               " where not exists (select 1 from import_batch b where b.xact_id = g.xact_id)"
               " union all"
               " select 'import:' || b.batch_id, 'import', coalesce(nullif(u.teljnev, ''), u.user_name, ''), b.user_id,"
               " b.imported_at, to_char(b.imported_at, 'YYYY.MM.DD HH24:MI:SS'), b.file_name, '',"
               " b.samples + b.analyses, b.undone_at is not null"
               " from import_batch b left join users u on u.user_id = b.user_id"
               " where (nullif(:from, '') is null or b.imported_at >= nullif(:from, '')::date)"
               " and (nullif(:to, '') is null or b.imported_at < nullif(:to, '')::date + 1)"
               ") x where (:uid = 0 or x.user_id = :uid) and (:kind = '' or x.kind = :kind)"
               " order by x.at desc, x.xact desc limit %1")
        .arg(limit);
}

db::Params changeSetListParams(const ChangeSetFilter& f)
{
    auto day = [](const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); };
    return {{QStringLiteral("uid"), f.userId}, {QStringLiteral("kind"), f.kind}, {QStringLiteral("from"), day(f.from)}, {QStringLiteral("to"), day(f.to)}};
}

QString changeSetRowsSql(int limit)
{
    return QStringLiteral(
               "select h.hist_id, h.table_name, h.row_key, h.action,"
               " coalesce(nullif(u.teljnev, ''), u.user_name, h.db_user) as who, h.user_id,"
               " to_char(h.changed_at, 'YYYY.MM.DD HH24:MI:SS') as changed,"
               " h.old_values::text as old_values, h.new_values::text as new_values,"
               " h.sample_id, coalesce(s.sample_name, '') as sample_name,"
               " %1 as changed_since"
               " from history h left join users u on u.user_id = h.user_id left join samplet s on s.sample_id = h.sample_id"
               " where h.xact_id = :xact::xid8 order by changed_since desc, h.hist_id limit %2")
        .arg(changedSince.arg(ignoredOf.arg(QStringLiteral("h.xact_id")), QString()))
        .arg(limit);
}

RestorePlan planRestore(db::Connection& conn, const QString& xact, Restore how)
{
    Tdm& dm = core::dm();
    RestorePlan plan;
    if (xact.startsWith(QLatin1String("import:"))) {
        plan.refusal = QStringLiteral("An import is undone in the Imports window.");
        return plan;
    }
    const db::Params p{{QStringLiteral("xact"), xact}, {QStringLiteral("uid"), dm.current_user_id}};
    const db::Dataset state = conn.open(lastTurnSql, p);
    const QString kind = state.text(0, QStringLiteral("kind"));
    const bool undone = state.text(0, QStringLiteral("turn")) == QLatin1String("undo");
    if (kind == QLatin1String("undo") || kind == QLatin1String("redo"))
        plan.refusal = QStringLiteral("An undo or redo is taken back with Undo or Redo on the change it concerns.");
    else if (how == Restore::Undo && undone)
        plan.refusal = QStringLiteral("This change was undone already.");
    else if (how == Restore::Redo && !undone)
        plan.refusal = QStringLiteral("Only an undone change can be made again.");
    if (!plan.refusal.isEmpty()) return plan;

    // the creator of each row's sample, also of a sample that change deleted
    const db::Dataset counts = conn.open(
        QStringLiteral(
            "select count(distinct h.sample_id) as samples, count(*) as rows, coalesce(min(h.hist_id), 0) as first_hist,"
            " count(*) filter (where h.sample_id is null) as other_rows,"
            " count(distinct h.sample_id) filter (where coalesce(s.letre_user, (select (d.old_values ->> 'letre_user')::integer"
            " from history d where d.table_name = 'samplet' and d.row_key = h.sample_id::text and d.action = 'D'"
            " order by d.hist_id desc limit 1)) is distinct from :uid) as not_own"
            " from history h left join samplet s on s.sample_id = h.sample_id where h.xact_id = :xact::xid8"),
        p);
    plan.samples = counts.text(0, QStringLiteral("samples")).toInt();
    plan.rows = counts.text(0, QStringLiteral("rows")).toInt();
    const bool mayAll = dm.rights.contains(QLatin1Char('D'), Qt::CaseInsensitive);
    const bool mayOwn = mayAll || dm.rights.contains(QLatin1Char('C'), Qt::CaseInsensitive);
    const int notOwn = counts.text(0, QStringLiteral("not_own")).toInt();
    if (plan.rows == 0)
        plan.refusal = QStringLiteral("The change set has no rows.");
    else if (!mayOwn)
        plan.refusal = msg::noRight;
    else if (!mayAll && counts.text(0, QStringLiteral("other_rows")).toInt() > 0)
        plan.refusal = QStringLiteral("Only a user with every right over the records can take back this change.");
    else if (!mayAll && notOwn > 0)
        plan.refusal = QStringLiteral("You have no right to change %1 of these samples.").arg(notOwn);
    if (!plan.refusal.isEmpty()) return plan;

    // a row changed since has a later history row than the set's first: the bound,
    // a constant in the statement, lets the planner read the rows written since at
    // once and match them by a hash, instead of a probe of the row index per row
    db::Params withFirst = p;
    withFirst.push_back({QStringLiteral("first"), qint64(counts.text(0, QStringLiteral("first_hist")).toLongLong())});
    // (the names read for the rows found only: "offset 0" keeps the join above the
    // test, where the planner, which takes a change set for a few rows, would put it
    // below and read a name for every row)
    const db::Dataset changed = conn.open(
        QStringLiteral("select distinct c.sample_id, coalesce(s.sample_name, '') as sample_name"
                       " from (select h.sample_id from history h where h.xact_id = :xact::xid8 and %1 offset 0) c"
                       " left join samplet s on s.sample_id = c.sample_id order by c.sample_id")
            .arg(changedSince.arg(ignoredOf.arg(QStringLiteral(":xact::xid8")), QStringLiteral(" and l.hist_id > :first"))),
        withFirst);
    for (int r = 0; r < changed.rowCount(); ++r)
        plan.changed.push_back((changed.text(r, 0) + QLatin1Char(' ') + changed.text(r, 1)).trimmed());
    return plan;
}

RestoreResult restoreChangeSet(db::Connection& conn, const QString& xact, Restore how, bool changedToo)
{
    const db::Params p{{QStringLiteral("xact"), xact},
                       {QStringLiteral("old"), how == Restore::Undo},
                       {QStringLiteral("too"), changedToo},
                       {QStringLiteral("uid"), core::dm().current_user_id},
                       {QStringLiteral("kind"), how == Restore::Undo ? QStringLiteral("undo") : QStringLiteral("redo")}};
    RestoreResult out;
    try {
        conn.exec(QStringLiteral("begin"));
        const db::Dataset r = conn.open(
            QStringLiteral("select * from change_set_restore(:xact::xid8, :old, :too, %1)").arg(ignoredOf.arg(QStringLiteral(":xact::xid8"))), p);
        out.restored = r.text(0, QStringLiteral("restored")).toInt();
        out.left = r.text(0, QStringLiteral("left_over")).toInt();
        if (out.restored == 0) {
            // nothing written: the change set stays as it was
            conn.exec(QStringLiteral("rollback"));
            return out;
        }
        conn.exec(QStringLiteral(
                      "insert into change_set (kind, user_id, field, rule, samples, target)"
                      " select :kind, nullif(:uid, 0), coalesce(t.field, ''), coalesce(t.rule, ''),"
                      " (select count(distinct sample_id) from history where xact_id = pg_current_xact_id()), :xact::xid8"
                      " from (select 1) one left join change_set t on t.xact_id = :xact::xid8"),
                  p);
        conn.exec(QStringLiteral("commit"));
    } catch (const db::DbError&) {
        try {
            conn.exec(QStringLiteral("rollback"));
        } catch (const db::DbError&) {
            // the session rolled back by itself or is gone; the failure is what counts
        }
        throw;
    }
    return out;
}

}  // namespace core
