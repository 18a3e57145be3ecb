#pragma once
// The reference lists and samples the import's check compares with, read in a
// few statements.

#include "exchange/import/importcheck.h"

namespace db {
class Connection;
}

namespace exchange {

ImportLookups loadLookups(db::Connection& c, ImportKind kind);

// "Add to method": the elements a check found uncovered join their methods in the
// method-element table, in one statement (those there by now are left as they are).
void addElementsToMethods(db::Connection& c, const QHash<int, QSet<int>>& uncovered);

}  // namespace exchange
