// Times the sample search on a large collection (bench/generate-collection):
// for each search of the table in search_cases.h, from "Filter Start" (the statement built
// from the panel's values) to the filled list, the median of three runs, the
// share of samples found, and the scan nodes of the statement's plan.
//
//   bench_search_bench DBNAME [--runs N]
//
// Fails (exit 1) when a search takes 0.3 s or more or its plan reads samplet,
// sample_text, met_elem or a mineral table by a sequential scan (a pattern of two characters,
// which makes no trigram, included: the index of character pairs serves it).

#include "search_cases.h"
#include "session.h"

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "samples/list/samplet2_form.h"
#include "samples/list/samplet2_sql.h"
#include "samples/search/search_lines.h"
#include "samples/search/search_sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace samples::search;

namespace {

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
        std::fprintf(stderr, "usage: bench_search_bench DBNAME [--runs N]\n");
        return 2;
    }
    const int runs = a.indexOf("--runs") > 0 ? std::max(1, a.value(a.indexOf("--runs") + 1).toInt()) : 3;
    auto* dm = new core::Tdm(&app);
    if (!bench::connected(dm->conn().connect(bench::programAccount(a[1])))) return 1;
    dm->rights = QStringLiteral("D");
    db::Connection& conn = dm->conn();
    const double total = conn.open("select count(*) from samplet").text(0, 0).toDouble();
    const QString oxide = conn.open("select min(elem_kod) from elemt where oxidos='O'").text(0, 0);

    samples::Tsamplet2 list;
    list.resize(1200, 700);
    bool fail = false;
    std::printf("%-38s %9s %7s %9s  %s\n", "search", "rows", "share", "median s", "scans (plan)");
    for (const bench::Case& k : bench::cases(oxide)) {
        Criteria c;
        k.fill(c);
        std::vector<double> times;
        Built b;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            b = build(c);
            list.filter_condition = b.condition;
            list.filter_joins = b.joins;
            list.openSearch(searchSql(b, list.list_order), b.prelude.sql, b.prelude.params);
            list.applySearchWidths();
            times.push_back(t.nsecsElapsed() / 1e9);
        }
        const int rows = list.list().rowCount();
        // the plan, as the list runs the search: in one transaction, under the
        // search's planner settings, the locality-tree step first
        conn.exec("begin;");
        conn.exec(samples::searchPlannerSettings);
        if (!b.prelude.sql.isEmpty()) conn.exec(b.prelude.sql, b.prelude.params);
        const bench::Scans scans = bench::planScans(conn.open("explain " + searchSql(b, list.list_order)));
        conn.exec("commit;");
        const bool seq = scans.seqOnLarge;
        const double med = median(times);
        const bool bad = med >= 0.3 || seq;
        fail = fail || bad;
        std::printf("%-38s %9d %6.2f%% %9.3f  %s%s\n", k.name, rows, 100.0 * rows / total, med, qPrintable(scans.nodes.join(QStringLiteral(", "))),
                    bad ? "  <-- FAIL" : "");
        std::fflush(stdout);
    }
    std::printf("%s\n", fail ? "search_bench: FAILED" : "search_bench: every search within its limit");
    return fail ? 1 : 0;
}
