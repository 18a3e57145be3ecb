#pragma once
// The words the history speaks: a column of a recorded table by the caption the
// program's windows give its field, a table by the name of the record it holds,
// and which columns an added or deleted row leaves out of its list of fields (its
// own generated key and the key of the record it belongs to: they tell the user
// nothing the entry's title and the window do not say already).
//
// Most captions are in the table of captions.cpp. A room whose fields are
// described by a table of its own (the value pages) adds their captions from
// there when its forms are made, so that they are written once.

#include <QString>
#include <utility>
#include <vector>

namespace core {

// the field's caption; the column's own name when nothing names it
QString fieldCaption(const QString& table, const QString& column);
// the record's name ("Sample", "Contact"); the table's own name when nothing names it
QString tableCaption(const QString& table);
bool hasFieldCaption(const QString& table, const QString& column);
bool hasTableCaption(const QString& table);

// whether an added or deleted row lists the column among its fields
bool listedWhenAddedOrDeleted(const QString& table, const QString& column);

// the captions of the fields of table, as a room's own field table names them
void addFieldCaptions(const QString& table, const std::vector<std::pair<QString, QString>>& captions);

}  // namespace core
