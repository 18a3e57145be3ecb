#pragma once
// Two or more searches combined into one statement the server plans as a whole:
// each search is a sub-select of sample keys (keySelect), joined left to right by
// "and" (intersect), "or" (union) and "and not" (except). A "The children too:"
// search finds its localities inside its own sub-select, so two of them never
// share a locality set.

#include "samples/search/search_sql.h"

namespace samples::search {

enum class Op { And,
                Or,
                AndNot };

// "and", "or", "and not"
QString opCaption(Op op);
const std::vector<Op>& ops();

struct Part {
    Op op = Op::And;  // how it joins what stands before it; the first part's is not read
    Criteria criteria;
};

struct Combined {
    QString keys;       // the set of sample keys: a statement of one column
    db::Params params;  // the values it binds
    QString message;    // a refused search: the notice; nothing may be sent
    bool ok() const { return message.isEmpty(); }
};

Combined combine(const std::vector<Part>& parts);

// The step before the list: the set's keys, found by one statement, land in the
// session's temporary table combined_keys (its rows replaced each time), so that
// the count and the list read them instead of finding them twice; the list then
// reads the samples by key, never the whole collection. Binds c.params.
QString combinedPrelude(const Combined& c);
// the one statement of the step that finds the keys
QString combinedInsert(const Combined& c);
// the number of samples found, after the step
extern const QString combinedCountSql;
// the list's condition, after the step: the samples whose key is in the set
extern const QString combinedCondition;

}  // namespace samples::search
