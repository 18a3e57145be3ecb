#pragma once
// A recorded value as the user knows it: a key by the name of the entry it stands
// for (a person, a locality, an element), a code by the word the windows show
// for it (a measurement's type, a picture's category), the value itself where
// nothing names it.

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace core {

// Tests and the windows share one resolver that caches per column and key.
class ValueNames {
public:
    // rowKey: the key of the row the value stands in (a few names depend on the row)
    QString show(const QString& table, const QString& column, const QString& value, const QString& rowKey = {});

    // the columns of the tables in their order on the server, read once for all of
    // them; place() is a column's position (after every known one when unknown), so
    // that a row's fields are listed in the order its windows show them
    void readColumnOrder(const QStringList& tables);
    int place(const QString& table, const QString& column) const;

private:
    std::map<QString, QString> cache_;
    std::map<QString, int> places_;  // "table.column" -> attnum
    QStringList ordered_;            // the tables read
};

// whether a value of the column is shown by a name (a lookup or a list of codes)
bool hasValueNames(const QString& table, const QString& column);

// the words for the codes of table's column, as a room's own table names them
// (table "" any table)
void addValueNames(const QString& table, const QString& column, const std::vector<std::pair<QString, QString>>& names);

}  // namespace core
