#pragma once
// Program version texts such as "1.7.1.2", compared the way people read them:
// part by part between the dots, numbers as numbers ("1.7.1.10" is newer than
// "1.7.1.2"), so the order does not depend on the server's collation.

#include <QString>

namespace core {

// <0, 0 or >0 as a is older than, the same as or newer than b. Blanks around the
// text and around each part are ignored; a missing or empty part counts as 0
// ("1.8" equals "1.8.0"). Two parts that begin with digits compare by those
// numbers (of any length) and then by what follows them as text ("2" < "2b" <
// "10"); a part without leading digits compares with the other as text.
int compareVersions(const QString& a, const QString& b);

// true when candidate is a later version than current
inline bool isNewerVersion(const QString& candidate, const QString& current) { return compareVersions(candidate, current) > 0; }

}  // namespace core
