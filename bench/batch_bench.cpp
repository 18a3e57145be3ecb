// A batch edit of 50 000 samples with its history, and its undo: each under 5 s.
// The edit sets a new geological unit on the newest 50 000 samples; the undo
// writes the old values back. Exit 1 when a bound is broken.
//
//   bench_batch_bench DBNAME [--samples N]
//
// Connects as the program's account and acts as "admin" (right D).

#include "session.h"

#include "core/datam.h"
#include "core/history/changesets.h"
#include "samples/batch/batch_run.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_batch_bench DBNAME [--samples N]\n");
        return 2;
    }
    const int n = a.indexOf("--samples") > 0 ? a.value(a.indexOf("--samples") + 1).toInt() : 50000;
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;

    std::vector<int> ids;
    const db::Dataset d = dm->conn().open(QStringLiteral("select sample_id from samplet order by sample_id desc limit :n"), {{QStringLiteral("n"), n}});
    for (int r = 0; r < d.rowCount(); ++r) ids.push_back(d.text(r, 0).toInt());

    // a new value for every sample: a geological unit none of them has
    samples::BatchRule rule;
    rule.field = QStringLiteral("geo_id");
    // named by the time, so that the bench runs again on the same database
    const QString unit = QStringLiteral("Batch bench unit ") + QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    rule.key = dm->conn().open(QStringLiteral("insert into geo_un (geo_nev) values (:n) returning geo_id"), {{QStringLiteral("n"), unit}}).text(0, 0);

    QElapsedTimer t;
    t.start();
    const samples::BatchPreview p = samples::batchPreview(dm->conn(), rule, ids, samples::batchUser());
    const double previewS = t.nsecsElapsed() / 1e9;
    t.restart();
    const int changed = samples::batchApply(dm->conn(), rule, unit, ids, samples::batchUser());
    const double applyS = t.nsecsElapsed() / 1e9;
    const QString xact = dm->conn().open(QStringLiteral("select max(xact_id::text::bigint)::text from change_set where kind = 'batch'")).text(0, 0);
    t.restart();
    const core::RestorePlan plan = core::planRestore(dm->conn(), xact, core::Restore::Undo);
    const core::RestoreResult undo = core::restoreChangeSet(dm->conn(), xact, core::Restore::Undo, false);
    const double undoS = t.nsecsElapsed() / 1e9;

    std::printf("samples %zu, preview %.2f s (%d change)\n", ids.size(), previewS, p.changing());
    std::printf("apply   %.2f s, %d samples changed with their history\n", applyS, changed);
    std::printf("undo    %.2f s (plan and write), %d rows written back, %d left, %zu changed since\n", undoS, undo.restored,
                undo.left, plan.changed.size());
    const bool ok = applyS < 5 && undoS < 5 && changed == int(ids.size()) && undo.restored == changed;
    std::printf("%s\n", ok ? "ok: apply and undo each under 5 s" : "FAILED: a bound is broken");
    return ok ? 0 : 1;
}
