#pragma once
// What the macroscopic and microscopic description pages and their component
// dialog share: lists of a table's entries, titled text boxes, and the choice
// between an insert and an update of the sample's one description row.

#include "db/value.h"

#include <QString>
#include <optional>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QWidget;

namespace db {
class Dataset;
}

namespace samples {

// fills a list with a table's entries (id as item data); the statement puts the
// "none" entry with id 0 first
void fillIdList(QComboBox* box, const db::Dataset& d, const QString& idColumn, const QString& nameColumn);

// a title band over a text box, both in a new panel of the parent
QWidget* titledText(const QString& title, const QString& accessibleName, QPlainTextEdit** edit, QWidget* parent);

// The state letter to save with: "I" (update) when the page read a row, or when
// another user has created the sample's row since; else "N" (insert).
QString saveState(const QString& loadedState, const QString& table, const QString& sampleId);

// A page's "Save" runs that check before its insert or update, so the texts are
// bound first, into the statement the page would send: a text the database cannot
// hold (a NUL) gets its message with nothing sent. No value: refused; otherwise no
// statements of its own (the page's save sends them).
std::optional<std::vector<db::Statement>> refuseUnsendable(const db::Statement& wouldSend);

}  // namespace samples
