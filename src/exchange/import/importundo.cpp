#include "exchange/import/importundo.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "exchange/import/importrun.h"

#include <QCoreApplication>
#include <QMap>

namespace exchange {
namespace {

QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

QString idList(const QSet<int>& ids)
{
    QString s = QStringLiteral("0");
    for (int id : ids) s += QLatin1Char(',') + QString::number(id);
    return s;
}

}  // namespace

QList<ChangedSince> changedSinceImport(db::Connection& c, int batchId)
{
    const QString b = QString::number(batchId);
    // each part gives the sample and what happened to it since the import
    const QString sql = QStringLiteral(
                            "with mine as (select row_id,written from import_row where batch_id=%1 and tabla='samplet'),"
                            " ana as (select row_id,written from import_row where batch_id=%1 and tabla='alk_met')"
                            " select s.sample_id,s.sample_name,'edited' as what from samplet s join mine on mine.row_id=s.sample_id"
                            "  where mine.written<>%2"
                            " union all select a.sample_id,s.sample_name,'analyses' from alk_met a join mine on mine.row_id=a.sample_id"
                            "  join samplet s on s.sample_id=a.sample_id where a.alkmet_id not in (select row_id from ana)"
                            " union all select k.sample_id,s.sample_name,'photos' from kepekt k join mine on mine.row_id=k.sample_id"
                            "  join samplet s on s.sample_id=k.sample_id"
                            " union all select l.sample_id,s.sample_name,'links' from mint_lit l join mine on mine.row_id=l.sample_id"
                            "  join samplet s on s.sample_id=l.sample_id"
                            " union all select m.id,s.sample_name,'measurements' from meresek m join mine on mine.row_id=m.id"
                            "  join samplet s on s.sample_id=m.id"
                            " union all select a.sample_id,s.sample_name,'analysis edited' from alk_met a join ana on ana.row_id=a.alkmet_id"
                            "  join samplet s on s.sample_id=a.sample_id where ana.written<>%3"
                            " order by 1")
                            .arg(b, fingerprintSql(QStringLiteral("samplet")), fingerprintSql(QStringLiteral("alk_met")));
    const db::Dataset d = c.open(sql);
    QMap<int, QPair<QString, QMap<QString, int>>> bySample;
    for (int r = 0; r < d.rowCount(); ++r) {
        const db::Row row = d.row(r);
        auto& entry = bySample[row.toInt(QStringLiteral("sample_id"))];
        entry.first = row.text(QStringLiteral("sample_name"));
        entry.second[row.text(QStringLiteral("what"))] += 1;
    }
    QList<ChangedSince> out;
    for (auto it = bySample.cbegin(); it != bySample.cend(); ++it) {
        QStringList parts;
        for (auto w = it->second.cbegin(); w != it->second.cend(); ++w) {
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
        c.exec(QStringLiteral("delete from alk_met where alkmet_id in (select row_id from import_row where batch_id=%1"
                              " and tabla='alk_met') and sample_id not in (%2)")
                   .arg(b, kept));
        c.exec(QStringLiteral("delete from samplet where sample_id in (select row_id from import_row where batch_id=%1"
                              " and tabla='samplet') and sample_id not in (%2)")
                   .arg(b, kept));
        c.exec(QStringLiteral("update import_batch set undone_at=now(),undone_by=%1 where batch_id=%2")
                   .arg(userId ? QString::number(userId) : QStringLiteral("null"), b));
        c.exec(QStringLiteral("commit"));
    } catch (...) {
        try {
            if (c.isOpen()) c.exec(QStringLiteral("rollback"));
        } catch (...) {
        }
        throw;
    }
}

QString importListSql()
{
    return QStringLiteral(
        "select b.batch_id,b.imported_at,u.user_name,b.file_name,case b.kind when 'S' then 'Samples' else 'Analyses' end"
        " as kind,b.rows_good,b.rows_faulty,b.samples,b.analyses,b.undone_at,b.user_id from import_batch b"
        " left join users u on u.user_id=b.user_id order by b.batch_id desc");
}

}  // namespace exchange
