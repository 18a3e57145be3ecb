// Times the sample search on a large collection (bench/generate-collection):
// for each search of the table below, from "Filter Start" (the statement built
// from the panel's values) to the filled list, the median of three runs, the
// share of samples found, and the scan nodes of the statement's plan.
//
//   bench_search_bench DBNAME [--runs N]
//
// Fails (exit 1) when a search takes 0.3 s or more (1 s for a pattern under three
// characters, which no trigram index can serve) or its plan reads samplet,
// met_elem or a mineral table by a sequential scan (except those short patterns).

#include "session.h"

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "samples/list/samplet2_form.h"
#include "samples/list/samplet2_sql.h"
#include "samples/search/search_lines.h"
#include "samples/search/search_sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace samples::search;

namespace {

struct Case {
    const char* name;
    std::function<void(Criteria&)> fill;
    bool shortPattern = false;
};

Range range(const char* c1, const char* v1, const char* ao = "", const char* c2 = "", const char* v2 = "")
{
    return {QString::fromLatin1(c1), QString::fromLatin1(v1), QString::fromLatin1(ao), QString::fromLatin1(c2), QString::fromLatin1(v2)};
}

void add(Criteria& c, Group g, const Added& a)
{
    if (a.line) c.group(g).push_back(*a.line);
}

std::vector<Case> cases(const QString& oxide)
{
    auto set = [](std::initializer_list<std::pair<const char*, QString>> list) {
        // a copy: the list's array ends with the statement that made it
        const std::vector<std::pair<const char*, QString>> f(list);
        return [f](Criteria& c) {
            for (const auto& [k, v] : f) c.fields.insert(QLatin1String(k), v);
        };
    };
    return {
        {"Basic: sample name", set({{"name", "-00123"}})},
        {"Basic: date of sampling", set({{"date.c1", "="}, {"date.d1", "2000.01.01"}})},
        {"Artefact: name", set({{"art", "stone 1003"}})},
        {"Locality: name", set({{"loc", "Creek 1005"}})},
        {"Locality: children too", set({{"loc", "Hill 150"}, {"children", "1"}})},
        {"Storage place: person", set({{"tnev", "Kovács 600"}})},
        {"Sampled by: person", set({{"sznev", "Balogh 599"}})},
        {"Physical properties", [](Criteria& c) { add(c, Group::Physical, physicalLine("Density(g/cm3)", range(">", "3.25"))); }},
        {"Color and Fabric: colour", set({{"color", "Dark grey"}})},
        {"Macroscopical: mineral > ++", [](Criteria& c) { add(c, Group::Macro, mineralValueLine(Group::Macro, "Albite", range(">", "++"))); }},
        {"Microscopical: PValue", [](Criteria& c) { add(c, Group::Micro, mineralPvalueLine(Group::Micro, "Actinolite", range(">", "79"))); }},
        {"Cathodoluminescence: contains",
         [](Criteria& c) { c.group(Group::Cl).push_back(mineralContainLine(Group::Cl, "Almandine")); }},
        {"Isotopes: Sr", [](Criteria& c) { add(c, Group::Isotope, isotopeLine("^87^Sr/^86^Sr", range(">", "0.7135"))); }},
        {"Chemistry: element or-range",
         [oxide](Criteria& c) {
             Chemistry ch;
             ch.elementId = oxide;
             ch.elementFormula = "oxide";
             ch.value = range("<", "1", "or", ">", "59");
             add(c, Group::Chemistry, chemistryLine(ch));
         }},
        {"Chemistry: ext. id, date, analyst",
         [](Criteria& c) {
             Chemistry ch;
             ch.extId = "X1290";
             ch.dateC1 = ">=";
             ch.date1 = "2018.01.01";
             ch.name = "Balogh";
             add(c, Group::Chemistry, chemistryLine(ch));
         }},
        {"ESR", [](Criteria& c) { add(c, Group::Esr, valueLine(Group::Esr, "gain", "Gain", range(">", "0.9"))); }},
        {"FA and QTA", [](Criteria& c) { add(c, Group::FaQta, valueLine(Group::FaQta, "n100", "N 100%", range(">=", "490"))); }},
        {"Conservation (with a sample name)",
         [](Criteria& c) {
             c.fields.insert("name", "marble");
             c.group(Group::Conservation).push_back(*conservationLine("Ammonium oxalate"));
         }},
        {"Literature", [](Criteria& c) { c.group(Group::Literature).push_back(*literatureLine("part 1499")); }},
        {"Combined: type, artefact institute", set({{"type", "2 - Archeological"}, {"art.lab", "Laboratory 74"}})},
        {"Combined: colour, mineral, name",
         [](Criteria& c) {
             c.fields.insert("color", "red");
             c.fields.insert("name", "marble");
             c.group(Group::Macro).push_back(mineralContainLine(Group::Macro, "Albite"));
         }},
        {"Combined: country, date or-range",
         set({{"orszag", "Hungary"}, {"date.c1", "<"}, {"date.d1", "1990.03.01"}, {"date.ao", "or"}, {"date.c2", ">"}, {"date.d2", "2022.10.01"}})},
        {"Short pattern (2 characters)", set({{"desc", "77"}}), true},
    };
}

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
    const QRegularExpression scanNode(QStringLiteral("((?:Parallel )?(?:Seq|Index|Index Only|Bitmap Heap|Bitmap Index) Scan)(?: using (\\S+))? on (\\S+)"));
    for (const Case& k : cases(oxide)) {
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
        QStringList scans;
        bool seq = false;
        conn.exec("begin;");
        conn.exec(samples::searchPlannerSettings);
        if (!b.prelude.sql.isEmpty()) conn.exec(b.prelude.sql, b.prelude.params);
        const db::Dataset plan = conn.open("explain " + searchSql(b, list.list_order));
        conn.exec("commit;");
        for (int r = 0; r < plan.rowCount(); ++r) {
            const auto m = scanNode.match(plan.text(r, 0));
            if (!m.hasMatch()) continue;
            const QString table = m.captured(3);
            QString node = m.captured(1).replace(QStringLiteral("Index Only Scan"), QStringLiteral("IdxOnly")).replace(QStringLiteral("Index Scan"), QStringLiteral("Idx")).replace(QStringLiteral("Bitmap Heap Scan"), QStringLiteral("Bitmap")).replace(QStringLiteral("Bitmap Index Scan"), QStringLiteral("BitmapIdx")).replace(QStringLiteral("Seq Scan"), QStringLiteral("Seq"));
            if (m.captured(1).contains(QLatin1String("Bitmap Index"))) continue;
            scans << node + QLatin1Char(' ') + table;
            if (m.captured(1).contains(QLatin1String("Seq")) &&
                (table == QLatin1String("samplet") || table == QLatin1String("met_elem") || table.startsWith(QLatin1String("samp_miner")) ||
                 table == QLatin1String("samp_cl")))
                seq = true;
        }
        scans.removeDuplicates();
        const double med = median(times);
        const double limit = k.shortPattern ? 1.0 : 0.3;
        const bool bad = med >= limit || (seq && !k.shortPattern);
        fail = fail || bad;
        std::printf("%-38s %9d %6.2f%% %9.3f  %s%s\n", k.name, rows, 100.0 * rows / total, med, qPrintable(scans.join(QStringLiteral(", "))),
                    bad ? "  <-- FAIL" : "");
        std::fflush(stdout);
    }
    std::printf("%s\n", fail ? "search_bench: FAILED" : "search_bench: every search within its limit");
    return fail ? 1 : 0;
}
