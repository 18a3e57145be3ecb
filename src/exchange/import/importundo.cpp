/*
 * Finds what changed since an import and takes the import back. changedSinceImport reads the
 * history rows of the batch's samples, analyses and measurements that other transactions wrote,
 * and folds them into one readable line per sample. undoImport deletes the batch's rows inside one
 * transaction, except for the samples in keep, and then stamps the batch as undone. importListSql
 * supplies the statement the Imports window lists.
 */
#include "exchange/import/importundo.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "exchange/import/importcreate.h"

#include <QCoreApplication>
#include <QMap>

namespace exchange {
namespace {

QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

// Builds the list used in "not in (...)"; the leading 0 keeps the list valid SQL when ids is
// empty, so an empty keep yields "0" and {5,9} yields "0,5,9".
QString idList(const QSet<int>& ids)
{
    QString s = QStringLiteral("0");
    for (int id : ids) s += QLatin1Char(',') + QString::number(id);
    return s;
}

}  // namespace

QList<ChangedSince> changedSinceImport(db::Connection& c, int batchId)
{
    // The import's own rows never reach the history (the batch's row stands for
    // them), so every history row of the batch's samples and analyses written by
    // another transaction is a change made since. A row added since counts once
    // however often it was edited; the values and names of such an analysis are
    // part of it.
    const QString sql = QStringLiteral(
                            "with b as (select batch_id,xact_id from import_batch where batch_id=%1),"
                            " mine as (select s.sample_id from samplet s join b on s.import_batch=b.batch_id),"
                            " ana as (select a.alkmet_id::text as k,a.alkmet_id from alk_met a join b on a.import_batch=b.batch_id),"
                            " mes as (select m.meres_id::text as k,m.meres_id from meresek m join b on m.import_batch=b.batch_id),"
                            " h as (select h.* from history h where h.xact_id<>(select xact_id from b)"
                            "  and (h.sample_id in (select sample_id from mine)"
                            "   or h.table_name='alk_met' and h.row_key in (select k from ana)"
                            "   or h.table_name in ('met_elem','alkmet_nev') and h.owner_id in (select alkmet_id from ana)"
                            "   or h.table_name='meresek' and h.row_key in (select k from mes)"
                            "   or h.table_name in ('samp_isotop','meres_nev') and h.owner_id in (select meres_id from mes))),"
                            " w as (select h.row_key,coalesce(h.sample_id,a.sample_id,m.id) as sample_id,"
                            "  case when h.table_name='alk_met' and h.row_key in (select k from ana) then 'analysis edited'"
                            "   when h.table_name in ('met_elem','alkmet_nev') and h.owner_id in (select alkmet_id from ana) then 'analysis edited'"
                            "   when h.table_name='meresek' and h.row_key in (select k from mes) then 'analysis edited'"
                            "   when h.table_name in ('samp_isotop','meres_nev') and h.owner_id in (select meres_id from mes) then 'analysis edited'"
                            "   when h.table_name in ('met_elem','alkmet_nev') then null"
                            "   when h.table_name='alk_met' and h.action='I' then 'analyses'"
                            "   when h.table_name='kepekt' and h.action='I' then 'photos'"
                            "   when h.table_name='mint_lit' and h.action='I' then 'links'"
                            "   when h.table_name='meresek' and h.action='I' then 'measurements'"
                            "   else 'edited' end as what"
                            "  from h left join alk_met a on h.table_name in ('met_elem','alkmet_nev') and a.alkmet_id=h.owner_id"
                            "  left join meresek m on h.table_name in ('samp_isotop','meres_nev') and m.meres_id=h.owner_id)"
                            " select w.sample_id,s.sample_name,w.what,count(distinct w.row_key) as n from w"
                            " join samplet s on s.sample_id=w.sample_id where w.what is not null"
                            " group by w.sample_id,s.sample_name,w.what order by 1")
                            .arg(batchId);
    // Each result row is one (sample, kind of change, count) triple; kinds mapped to null, such as
    // value or name rows of analyses outside the batch, were already dropped by the where clause.
    const db::Dataset d = c.open(sql);
    // Grouping by sample id in a QMap yields samples in ascending id order, and the inner QMap
    // orders a sample's kinds alphabetically by key.
    QMap<int, QPair<QString, QMap<QString, int>>> bySample;
    for (int r = 0; r < d.rowCount(); ++r) {
        const db::Row row = d.row(r);
        auto& entry = bySample[row.toInt(QStringLiteral("sample_id"))];
        entry.first = row.text(QStringLiteral("sample_name"));
        entry.second[row.text(QStringLiteral("what"))] = row.toInt(QStringLiteral("n"));
    }
    QList<ChangedSince> out;
    for (auto it = bySample.cbegin(); it != bySample.cend(); ++it) {
        QStringList parts;
        for (auto w = it->second.cbegin(); w != it->second.cend(); ++w) {
            // Keys are the SQL's what values, so a sample with ("analyses", 2) and ("edited", 1)
            // becomes "2 analyses added, edited"; any key not matched earlier, which can only be
            // "measurements", takes the last branch.
            if (w.key() == u"edited") parts << tr("edited");
            else if (w.key() == u"analysis edited") parts << tr("analysis values edited");
            else if (w.key() == u"analyses") parts << tr("%1 analyses added").arg(w.value());
            else if (w.key() == u"photos") parts << tr("%1 photos added").arg(w.value());
            else if (w.key() == u"links") parts << tr("%1 literature links added").arg(w.value());
            else parts << tr("%1 measurements added").arg(w.value());
        }
        out.append({it.key(), it->first, parts.join(QStringLiteral(", "))});
    }
    return out;
}

void undoImport(db::Connection& c, int batchId, const QSet<int>& keep, int userId)
{
    const QString b = QString::number(batchId);
    const QString kept = idList(keep);
    c.exec(QStringLiteral("begin"));
    try {
        // the batch's rows leave the history as they came: unrecorded, the
        // batch's row stands for them; rows added since are recorded as deleted
        c.exec(QStringLiteral("select set_config('saxora.import_batch','%1',true)").arg(b));
        // The filter on meresek uses its id column because that column holds the sample id, as the
        // history query's coalesce with m.id shows; rows of kept samples stay with them.
        c.exec(QStringLiteral("delete from alk_met where import_batch=%1 and sample_id not in (%2)").arg(b, kept));
        c.exec(QStringLiteral("delete from meresek where import_batch=%1 and id not in (%2)").arg(b, kept));
        // Analyses and measurements are deleted before the samples they refer to by sample id.
        c.exec(QStringLiteral("delete from samplet where import_batch=%1 and sample_id not in (%2)").arg(b, kept));
        // Entries the batch created in the reference lists and localities are removed in the same
        // transaction, so a failure there rolls back the deletes above too.
        deleteCreatedEntries(c, batchId);
        c.exec(QStringLiteral("update import_batch set undone_at=now(),undone_by=%1 where batch_id=%2")
                   .arg(userId ? QString::number(userId) : QStringLiteral("null"), b));
        c.exec(QStringLiteral("commit"));
    } catch (...) {
        try {
            // A rollback is tried only on an open connection, and its own failure is swallowed so
            // that throw passes on the first error rather than the rollback's.
            if (c.isOpen()) c.exec(QStringLiteral("rollback"));
        } catch (...) {
        }
        throw;
    }
}

QString importListSql()
{
    // Kind 'S' shows as Samples and every other code as Analyses. The left joins keep batches
    // whose user row is missing. concat_ws skips nulls, so undone is empty until the batch is
    // undone and then holds its time and the undoing user's name.
    return QStringLiteral(
        "select b.batch_id,b.imported_at,u.user_name,b.file_name,case b.kind when 'S' then 'Samples' else 'Analyses' end"
        " as kind,b.rows_good,b.rows_faulty,b.samples,b.analyses,b.undone_at,b.user_id,"
        "concat_ws(' ',b.undone_at,ub.user_name) as undone from import_batch b"
        " left join users u on u.user_id=b.user_id left join users ub on ub.user_id=b.undone_by order by b.batch_id desc");
}

}  // namespace exchange
