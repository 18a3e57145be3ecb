// Times a run of labels to PDF: the one statement that reads the labels' data and
// the writing of the file, for COUNT samples of a database (default 1000, one
// copy each, on the first layout). Exits 1 when the whole takes 5 s or more.
//
//   bench_labels_bench DBNAME [COUNT [FILE]]

#include "session.h"

#include "exchange/labels/labelrun.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_labels_bench DBNAME [COUNT [FILE]]\n");
        return 2;
    }
    core::Tdm dm;
    if (!bench::connected(dm.conn().connect(bench::programAccount(a[1])))) return 1;
    const int count = a.value(2, QStringLiteral("1000")).toInt();
    const QString file = a.value(3, QStringLiteral("/tmp/labels-bench.pdf"));
    const QStringList keys = dm.conn()
                                 .open(QStringLiteral("select string_agg(sample_id::text, ',') from (select sample_id from "
                                                      "samplet order by sample_id limit ") +
                                       QString::number(count) + QStringLiteral(") s"))
                                 .text(0, 0)
                                 .split(QLatin1Char(','));
    QElapsedTimer t;
    t.start();
    exchange::labels::LabelRun run;
    run.layout = &exchange::labels::layouts()[0];
    run.records = exchange::labels::labelRecords(dm.conn().open(exchange::labels::labelDataSql(keys)));
    const qint64 read = t.elapsed();
    const exchange::labels::RunResult r = exchange::labels::writePdf(file, run);
    const qint64 total = t.elapsed();
    std::printf("labels %d, pages %d, marked %d: read %lld ms (one statement), PDF %lld ms, total %lld ms (bound 5000)\n",
                r.labels, r.pages, r.marked, read, total - read, total);
    if (!r.error.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(r.error));
    return total < 5000 && r.error.isEmpty() ? 0 : 1;
}
