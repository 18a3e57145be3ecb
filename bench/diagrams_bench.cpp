// Times the diagrams window on a large collection (bench/generate-collection):
// from opening the window for every listed sample to a drawn TAS diagram (the
// element register and the values read, the points collected, the chart laid out
// and painted into a picture of the window).
//
//   bench_diagrams_bench DBNAME [--runs N]
//
// The server comes from PGHOST/PGPORT; the program's own account reads. Fails
// (exit 1) when a run takes 1 s or more, or when the values take more than one
// statement.

#include "session.h"

#include "core/datam.h"
#include "diagrams/diagrams_f.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QPixmap>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_diagrams_bench DBNAME [--runs N]\n");
        return 2;
    }
    const int at = a.indexOf(QStringLiteral("--runs"));
    const int runs = at > 0 ? std::max(1, a.value(at + 1).toInt()) : 3;
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;

    // the ids as the sample list holds them after its fetch
    const db::Dataset list = dm->conn().open(QStringLiteral("select sample_id from samplet order by sample_id desc"));
    std::vector<int> ids;
    for (int r = 0; r < list.rowCount(); ++r) ids.push_back(list.text(r, 0).toInt());

    int valueStatements = 0;
    dm->conn().setTrace([&](const QString& sql) {
        if (sql.contains(QLatin1String("from unnest("))) ++valueStatements;
    });
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        valueStatements = 0;
        QElapsedTimer t;
        t.start();
        diagrams::Tdiagrams w;
        w.setSampleIds(ids);
        w.show();  // reads and draws on showing
        QApplication::processEvents();
        const QPixmap drawn = w.grab();  // the window painted, points and all
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("run %d: %zu samples, %zu points drawn, %d value statement(s), %.3f s\n", run + 1, ids.size(),
                    w.diagram().set.points.size(), valueStatements, s);
        ok = ok && s < 1.0 && valueStatements == 1 && !drawn.isNull();
    }
    std::printf("%s\n", ok ? "ok: under 1 s, values in one statement" : "FAILED");
    return ok ? 0 : 1;
}
