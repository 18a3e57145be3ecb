#pragma once
// The reference lists and samples the import's check compares with, read in a
// few statements.

#include "exchange/import/importcheck.h"

namespace db {
class Connection;
}

namespace exchange {

ImportLookups loadLookups(db::Connection& c, ImportKind kind);

}  // namespace exchange
