#pragma once
// The fields of a page that shows one record: each field knows the column(s) it
// shows. Loading a result fills every field from its first row; a result without
// a row empties every field, hidden keys included, so that nothing of the record
// shown before can be saved into the next one.
//
//     controls::RecordFields f;
//     f.hidden("esr_id", &key_);
//     f.text("gain", gainEdit);
//     f.reference("color_id", "color_name", colourField);
//     f.load(conn.open(sql));   // no row: every field empty

#include "db/dataset.h"

#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace controls {

class IdField;

class RecordFields {
public:
    using Fill = std::function<void(const db::Dataset& d)>;  // the dataset has a row
    using Clear = std::function<void()>;

    // a value kept out of sight (the row's key)
    void hidden(const QString& column, QString* value);
    // the column's text as the server sent it
    void text(const QString& column, QLineEdit* edit);
    void text(const QString& column, QPlainTextEdit* edit);
    // a reference: the id and the name shown for it
    void reference(const QString& idColumn, const QString& nameColumn, IdField* field);
    // a list whose entries carry their ids as item data; the entry with id 0 (the
    // first) means none and is chosen for null
    void choice(const QString& column, QComboBox* box);
    // anything else
    void custom(Fill fill, Clear clear);

    // fills every field from the first row, or empties them all
    void load(const db::Dataset& d);
    void clear();

private:
    struct Field {
        Fill fill;
        Clear clear;
    };
    std::vector<Field> fields_;
};

// chooses the entry of a list whose item data is this id (the first entry when none is)
void chooseId(QComboBox* box, const QString& id);

}  // namespace controls
