#pragma once
// Searches kept under a name (table saved_search): the panel's criteria as JSON,
// with the keys of the entries picked from a register, so that a renamed entry
// is searched under its new name; an entry deleted since is named in a notice
// and searched for under the name it had (a line that searches by the key, the
// element's, finds nothing then, and the notice says so). The compound groups' lines are kept as
// data (kind, names, comparisons, values, keys), never as statement text: anyone
// who can write a row of the table could otherwise have a statement run by
// whoever loads it. A line that does not read back as data is left out and named.

#include "samples/search/search_sql.h"

#include <QByteArray>
#include <QHash>

namespace db {
class Connection;
}

namespace samples::search {

// The criteria of a saved search; picks: field key -> key of the picked entry;
// unreadable: the lines left out when it was read ("Macroscopical: Contain: Albite").
struct Stored {
    Criteria criteria;
    QHash<QString, QString> picks;
    QStringList unreadable;
};

QByteArray toJson(const Stored& s);
// A text that is no saved search gives empty criteria. Each line is made again
// from its data (lineFromData); a line kept in the older form, as a fragment of
// a statement, or one whose data is no line of its group goes to unreadable.
Stored fromJson(const QByteArray& json);
// the notice for a search with lines left out; what it asks depends on the action
QString unreadableNotice(const QString& searchName, const QStringList& unreadable);

// The fields whose entries are held by key: the caption a notice names them by
// and the statement that reads an entry's name now (its key bound as :id).
struct PickedRegister {
    const char* field;
    const char* caption;
    const char* nameSql;
};
const std::vector<PickedRegister>& pickedRegisters();
bool heldByKey(const QString& field);

// The criteria with every picked entry under its name now, the simple fields'
// and the lines' alike; deleted lists the entries that are gone
// ("locality \"Tokaj\""), their names left as saved; deletedByKey those gone
// from lines that search by the entry's key (the element), which find nothing.
struct Resolved {
    Stored stored;
    QStringList deleted;
    QStringList deletedByKey;
    bool anyDeleted() const { return !deleted.isEmpty() || !deletedByKey.isEmpty(); }
};
Resolved resolve(db::Connection& conn, const Stored& s);
QString deletedNotice(const QString& searchName, const QStringList& deleted, const QStringList& deletedByKey = {});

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
// The notice when the criteria hold a text the table cannot keep: a NUL, which no
// text column and no jsonb value holds; empty when they can be saved.
QString criteriaProblem(const Stored& s);

}  // namespace samples::search
