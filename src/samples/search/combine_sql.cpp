/*
 * Turns two or more sets of search criteria into one statement of sample keys joined by set
 * operators. It also wraps that statement in a step that stores the keys in a session temporary
 * table, where the count and the list read them. combine builds each part in turn, stops at the
 * first refused one and nests the sub-selects left to right.
 */
#include "samples/search/combine_sql.h"

#include <stdexcept>

namespace samples::search {

QString opCaption(Op op)
{
    switch (op) {
    case Op::And:
        return QStringLiteral("and");
    case Op::Or:
        return QStringLiteral("or");
    case Op::AndNot:
        return QStringLiteral("and not");
    }
    throw std::logic_error("unknown combination");
}

const std::vector<Op>& ops()
{
    static const std::vector<Op> all = {Op::And, Op::Or, Op::AndNot};
    return all;
}

namespace {

QString setOperator(Op op)
{
    switch (op) {
    case Op::And:
        return QStringLiteral(" intersect ");
    case Op::Or:
        return QStringLiteral(" union ");
    case Op::AndNot:
        return QStringLiteral(" except ");
    }
    throw std::logic_error("unknown combination");
}

}  // namespace

Combined combine(const std::vector<Part>& parts)
{
    Combined out;
    // An empty list throws instead of returning a notice, so callers must pass at least one part.
    if (parts.empty()) throw std::logic_error("nothing to combine");
    for (size_t i = 0; i < parts.size(); ++i) {
        // each search binds its own locality texts: s1_loc, s2_loc, ...
        const Built b = buildKeyed(parts[i].criteria, QStringLiteral("s%1_").arg(i + 1));
        // The first refused part ends the run: its notice comes back with no keys and no values.
        if (!b.ok()) return Combined{{}, {}, b.message};
        const QString select = QLatin1Char('(') + keySelect(b) + QLatin1Char(')');
        // left to right, whatever the set operators' own precedence
        out.keys = i == 0 ? select : QLatin1Char('(') + out.keys + setOperator(parts[i].op) + select + QLatin1Char(')');
        out.params.insert(out.params.end(), b.params.begin(), b.params.end());
    }
    return out;
}

QString combinedInsert(const Combined& c) { return QStringLiteral("insert into pg_temp.combined_keys (sample_id) ") + c.keys; }

QString combinedPrelude(const Combined& c)
{
    // The table is created only when this session lacks it, then emptied and filled. Analyze gives
    // the planner its real row count. Set local keeps sequential scans off only until the
    // transaction ends.
    return QStringLiteral("do $$ begin if to_regclass('pg_temp.combined_keys') is null then"
                          " create temporary table combined_keys (sample_id integer primary key); end if; end $$;"
                          " truncate pg_temp.combined_keys; ") +
           combinedInsert(c) +
           // the list reads the samples found by their keys: a read of the whole
           // collection would pass over all the others
           QStringLiteral("; analyze pg_temp.combined_keys; set local enable_seqscan=off;");
}

const QString combinedCountSql = QStringLiteral("select count(*) from pg_temp.combined_keys");
const QString combinedCondition = QStringLiteral("samp.sample_id in (select k.sample_id from pg_temp.combined_keys k)");

}  // namespace samples::search
