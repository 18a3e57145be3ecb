#pragma once
// Searches kept under a name (table saved_search): the panel's criteria as JSON,
// with the keys of the entries picked from a register, so that a renamed entry
// is searched under its new name; an entry deleted since is named in a notice
// and searched for under the name it had.

#include "samples/search/search_sql.h"

#include <QByteArray>
#include <QHash>

namespace db {
class Connection;
}

namespace samples::search {

// The criteria of a saved search; picks: field key -> key of the picked entry.
struct Stored {
    Criteria criteria;
    QHash<QString, QString> picks;
};

QByteArray toJson(const Stored& s);
// a text that is no saved search gives empty criteria
Stored fromJson(const QByteArray& json);

// The fields whose entries are held by key: the caption a notice names them by
// and the statement that reads an entry's name now (its key bound as :id).
struct PickedRegister {
    const char* field;
    const char* caption;
    const char* nameSql;
};
const std::vector<PickedRegister>& pickedRegisters();
bool heldByKey(const QString& field);

// The criteria with every picked entry under its name now; deleted lists the
// entries that are gone ("locality \"Tokaj\""), their names left as saved.
struct Resolved {
    Stored stored;
    QStringList deleted;
};
Resolved resolve(db::Connection& conn, const Stored& s);
QString deletedNotice(const QString& searchName, const QStringList& deleted);

// ---- statements ------------------------------------------------------------
// The searches a user sees: own ones, then everybody's, by name. Columns:
// search_id, search_name, shared (1 for everybody's), criteria (text). :user.
extern const QString listSql;
// :name, :owner (null for everybody), :criteria, :user; returns search_id
extern const QString insertSql;
// the search of that name in that scope: :name, :owner (null for everybody)
extern const QString sameNameSql;
extern const QString replaceSql;   // :id, :criteria
extern const QString renameSql;    // :id, :name
extern const QString deleteSql;    // :id
extern const QString criteriaSql;  // :id -> criteria, search_name

// A name as typed: trimmed; the notice when it cannot be a name (empty, too long).
QString nameProblem(const QString& trimmedName);

}  // namespace samples::search
