/*
 * Defines the named searches the benchmark runs and the reading of their plans. cases() returns
 * one Case per search, in report order. Each Case's fill writes field values or group lines into a
 * Criteria, and the chemistry case uses the element id the caller passes as oxide. planScans walks
 * the rows of an explain result, keeps a short label for each scan node and flags a sequential
 * scan on the tables the benchmark treats as large.
 */
#pragma once
// The searches the search benchmarks run on a large collection (bench/generate-collection):
// one or more per group of the search panel and a few combinations of criteria.

#include "samples/search/search_lines.h"
#include "samples/search/search_sql.h"

#include "db/dataset.h"

#include <QRegularExpression>
#include <functional>
#include <vector>

namespace bench {

using namespace samples::search;

// name is the report's first column; fill is called once per case to set the criteria before any
// timed run.
struct Case {
    const char* name;
    std::function<void(Criteria&)> fill;
};

// Builds a Range from Latin-1 literals. The last three parts default to empty, so range(">",
// "3.25") is a one-sided bound with no second comparison.
inline Range range(const char* c1, const char* v1, const char* ao = "", const char* c2 = "", const char* v2 = "")
{
    return {QString::fromLatin1(c1), QString::fromLatin1(v1), QString::fromLatin1(ao), QString::fromLatin1(c2), QString::fromLatin1(v2)};
}

// Appends the built line only when a.line is set; otherwise the group gets nothing and the case
// runs without that criterion.
inline void add(Criteria& c, Group g, const Added& a)
{
    if (a.line) c.group(g).push_back(*a.line);
}

inline std::vector<Case> cases(const QString& oxide)
{
    // Returns a fill that writes each key and value into c.fields, with the key taken as a Latin-1
    // name.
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
             // A chemistry line on the element id passed in, matching values below 1 or above 59,
             // so both ends are searched in one line.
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
             // Sets a basic field as well as the group line, so the conservation criterion is
             // timed together with a name search.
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
        {"Short pattern (2 characters)", set({{"desc", "77"}})},
    };
}

// The scan nodes of a plan ("explain" output), shortened ("Idx samplet"), and
// whether it reads samplet, sample_text, met_elem or a mineral table by a sequential scan.
struct Scans {
    // Labels such as "Idx samplet" or "Parallel Seq met_elem", each once, in plan order.
    QStringList nodes;
    // True for a sequential scan on samplet, sample_text, met_elem, samp_cl or any table whose
    // name starts with samp_miner.
    bool seqOnLarge = false;
    bool seqOnSamplet = false;
};

inline Scans planScans(const db::Dataset& plan)
{
    // Group 1 is the scan kind with an optional Parallel prefix, group 2 the index name, and group
    // 3 the relation after "on".
    static const QRegularExpression scanNode(
        QStringLiteral("((?:Parallel )?(?:Seq|Index|Index Only|Bitmap Heap|Bitmap Index) Scan)(?: using (\\S+))? on (\\S+)"));
    Scans s;
    for (int r = 0; r < plan.rowCount(); ++r) {
        const auto m = scanNode.match(plan.text(r, 0));
        if (!m.hasMatch()) continue;
        const QString table = m.captured(3);
        // A Bitmap Index Scan's "on" names an index, not a table; its Bitmap Heap Scan parent
        // carries the table.
        if (m.captured(1).contains(QLatin1String("Bitmap Index"))) continue;
        // Shortens the kind, so "Index Scan using samplet_pkey on samplet" becomes "Idx samplet";
        // a Parallel prefix stays.
        QString node = m.captured(1)
                           .replace(QStringLiteral("Index Only Scan"), QStringLiteral("IdxOnly"))
                           .replace(QStringLiteral("Index Scan"), QStringLiteral("Idx"))
                           .replace(QStringLiteral("Bitmap Heap Scan"), QStringLiteral("Bitmap"))
                           .replace(QStringLiteral("Seq Scan"), QStringLiteral("Seq"));
        s.nodes << node + QLatin1Char(' ') + table;
        // A "Parallel Seq Scan" contains "Seq" too, so it is checked like a plain one.
        if (!m.captured(1).contains(QLatin1String("Seq"))) continue;
        if (table == QLatin1String("samplet")) s.seqOnSamplet = true;
        if (table == QLatin1String("samplet") || table == QLatin1String("sample_text") || table == QLatin1String("met_elem") ||
            table.startsWith(QLatin1String("samp_miner")) || table == QLatin1String("samp_cl"))
            s.seqOnLarge = true;
    }
    // A scan of the same kind on the same table that appears in several plan nodes is listed once,
    // at its first place.
    s.nodes.removeDuplicates();
    return s;
}

}  // namespace bench
