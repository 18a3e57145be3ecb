// Times the combination of two searches on a large collection (bench/generate-collection):
// for every pair of the search benchmark's searches (search_cases.h) combined with
// "or" (each pair once) and with "and not" (both orders), from "Combine" to the
// filled list (the count first, then the list, as the panel runs it), and reads
// the combined statement's plan.
//
//   bench_combine_bench DBNAME [--runs N] [--each] [--only TEXT] [--explain]
//
// Prints the slowest combinations, the figures over all of them and every one over
// its bound (--each: every combination; --only: the pairs with a search whose
// name holds the text; --explain: the step's plan with its times, EXPLAIN ANALYZE,
// of every combination printed). Fails (exit 1) when a combination takes
// 0.5 s or more or its plan reads samplet by a sequential scan.

#include "search_cases.h"
#include "session.h"

#include "core/datam.h"
#include "samples/list/samplet2_form.h"
#include "samples/list/samplet2_sql.h"
#include "samples/search/combine_sql.h"
#include "samples/search/saved_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace samples::search;

namespace {

struct Result {
    QString name;
    qint64 rows;
    double seconds;
    QStringList scans;
    bool bad;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_combine_bench DBNAME [--runs N] [--each]\n");
        return 2;
    }
    const int runs = a.indexOf("--runs") > 0 ? std::max(1, a.value(a.indexOf("--runs") + 1).toInt()) : 1;
    const bool each = a.contains("--each");
    const bool explain = a.contains("--explain");
    const QString only = a.indexOf("--only") > 0 ? a.value(a.indexOf("--only") + 1) : QString();
    auto* dm = new core::Tdm(&app);
    if (!bench::connected(dm->conn().connect(bench::programAccount(a[1])))) return 1;
    dm->rights = QStringLiteral("D");
    db::Connection& conn = dm->conn();
    const QString oxide = conn.open("select min(elem_kod) from elemt where oxidos='O'").text(0, 0);
    const std::vector<bench::Case> cases = bench::cases(oxide);

    samples::Tsamplet2 list;
    list.resize(1200, 700);
    std::vector<Result> results;
    for (Op op : {Op::Or, Op::AndNot})
        for (size_t i = 0; i < cases.size(); ++i)
            for (size_t j = 0; j < cases.size(); ++j) {
                if (i == j || (op == Op::Or && j < i)) continue;
                std::vector<Part> parts(2);
                cases[i].fill(parts[0].criteria);
                cases[j].fill(parts[1].criteria);
                parts[1].op = op;
                if (!only.isEmpty() && !QLatin1String(cases[i].name).contains(only) && !QLatin1String(cases[j].name).contains(only)) continue;
                std::vector<double> times;
                qint64 rows = 0;
                Combined c;
                for (int r = 0; r < runs; ++r) {
                    QElapsedTimer t;
                    t.start();
                    c = combine(parts);
                    showCombination(list, c, [&rows](qint64 n) { rows = n; });
                    list.applySearchWidths();
                    times.push_back(t.nsecsElapsed() / 1e9);
                }
                if (rows != list.list().rowCount()) std::printf("count %lld and list %d differ\n", rows, list.list().rowCount());
                // the plans as the list runs them: the step that finds the keys, then the list
                conn.exec("begin;");
                conn.exec(samples::searchPlannerSettings);
                bench::Scans scans = bench::planScans(conn.open("explain " + combinedInsert(c), c.params));
                conn.exec(combinedPrelude(c), c.params);
                const bench::Scans listed = bench::planScans(conn.open("explain " + searchSql(Built{{}, combinedCondition, {}, {}, {}}, list.list_order)));
                conn.exec("commit;");
                scans.nodes += listed.nodes;
                scans.seqOnSamplet = scans.seqOnSamplet || listed.seqOnSamplet;
                const double med = median(times);
                const bool bad = med >= 0.5 || scans.seqOnSamplet;
                const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(cases[i].name), opCaption(op), QLatin1String(cases[j].name));
                results.push_back(Result{name, rows, med, scans.nodes, bad});
                if (each || bad)
                    std::printf("%-90s %8lld %7.3f  %s%s\n", qPrintable(name), rows, med, qPrintable(scans.nodes.join(QStringLiteral(", "))), bad ? "  <-- FAIL" : "");
                if (explain && (each || bad)) {
                    // the step as the list runs it, timed by the server; rolled back, so nothing stays
                    conn.exec("begin;");
                    conn.exec(samples::searchPlannerSettings);
                    conn.exec("create temporary table if not exists combined_keys (sample_id integer primary key);");
                    const db::Dataset plan = conn.open("explain (analyze, buffers) " + combinedInsert(c), c.params);
                    conn.exec("rollback;");
                    for (int r = 0; r < plan.rowCount(); ++r) std::printf("    %s\n", qPrintable(plan.text(r, 0)));
                }
                std::fflush(stdout);
            }
    std::vector<Result> sorted = results;
    std::sort(sorted.begin(), sorted.end(), [](const Result& x, const Result& y) { return x.seconds > y.seconds; });
    std::printf("\nslowest:\n");
    for (size_t k = 0; k < std::min<size_t>(8, sorted.size()); ++k)
        std::printf("%-90s %8lld %7.3f  %s\n", qPrintable(sorted[k].name), sorted[k].rows, sorted[k].seconds, qPrintable(sorted[k].scans.join(QStringLiteral(", "))));
    std::vector<double> all;
    int failed = 0, seqSamplet = 0;
    for (const Result& r : results) {
        all.push_back(r.seconds);
        failed += r.bad ? 1 : 0;
        seqSamplet += r.scans.join(QLatin1Char(',')).contains(QLatin1String("Seq samplet")) ? 1 : 0;
    }
    std::printf("\n%zu combinations: median %.3f s, slowest %.3f s; plans with a sequential scan of samplet: %d; over the bound: %d\n", results.size(),
                median(all), sorted.front().seconds, seqSamplet, failed);
    std::printf("%s\n", failed ? "combine_bench: FAILED" : "combine_bench: every combination within its limit");
    return failed ? 1 : 0;
}
