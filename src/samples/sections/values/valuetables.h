#pragma once
// The pages of numbers a sample has at most one row of: physical properties, ESR
// and FA/QTA. Each is described once, by a table of its fields; the page, its
// load and its statements are built from that table, so that every value always
// goes to its own column whatever order a statement lists the columns in.

#include <QString>
#include <QStringList>
#include <vector>

namespace samples {

struct ValueField {
    QString column;
    QString label;  // as the page draws it (formula markup)
    QString name;   // plain, for notices and screen readers
    int insertAt;   // place in the insert's column list (0 first)
    int updateAt;   // place in the update's assignments
    int group = 0;  // the titled block of the page it stands in
    int col = 0;    // column and row inside the block
    int row = 0;
};

struct ValueTable {
    QString page;                    // the page's object name
    QString title;                   // its title band
    QString section;                 // the registered section's name
    int node = 0;                    // the tree node that shows it
    int linkType = 0;                // the literature links it lists
    QString table;                   // one row per sample
    QString keyColumn;               // the row's key
    QString sequence;                // the key's sequence, read with currval after the insert;
                                     // empty: the key is taken by reading the row again
    QString insertHead;              // the insert up to its column list ("begin;insert into esrt")
    QStringList groups;              // titles of the blocks (empty: no title band)
    std::vector<ValueField> fields;  // in page order

    // the columns in the insert's or the update's order
    QStringList insertOrder() const;
    QStringList updateOrder() const;
    const ValueField* field(const QString& column) const;
};

const ValueTable& physicalTable();
const ValueTable& esrTable();
const ValueTable& faTable();

}  // namespace samples
