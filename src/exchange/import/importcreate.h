#pragma once
// The entries an import creates because the user chose so for a name its lists
// lacked: reference entries, and the missing levels of a locality path under its
// deepest match with the rows' place as centre and bounds. They are written in
// the import's transaction, carry its batch, and the undo takes them back
// unless other records use them by then.

#include "exchange/import/importcheck.h"

namespace db {
class Connection;
}

namespace exchange {

// Creates what `need` (a check of the whole file under `settings`) found chosen
// for creation and the valid rows use (`needed`, choice keys), and turns each of
// those choices into a pick of the new entry; what only faulty rows name is not
// created. Returns the number of entries created.
int createChosenEntries(db::Connection& c, ImportSettings& settings, const CheckSummary& need, const QSet<QString>& needed,
                        int batch, int userId);

// Whether the settings ask for any entry to be created.
bool createsEntries(const ImportSettings& settings);

// The batch's created entries that nothing uses any more, deleted (the undo's last step).
void deleteCreatedEntries(db::Connection& c, int batch);

}  // namespace exchange
