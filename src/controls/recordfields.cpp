/*
 * Keeps a list of fill and clear pairs, one per field, each registered by a helper that captures
 * the column name and the widget or string it writes to. load runs every fill against row 0 of a
 * dataset with rows, or every clear when it has none. The captured pointers are used on every
 * later load or clear, so they must outlive this object.
 */
#include "controls/recordfields.h"

#include "controls/idfield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace controls {

void RecordFields::hidden(const QString& column, QString* value)
{
    custom([column, value](const db::Dataset& d) { *value = d.text(0, column); }, [value] { value->clear(); });
}

void RecordFields::text(const QString& column, QLineEdit* edit)
{
    custom(
        [column, edit](const db::Dataset& d) {
            edit->setText(d.text(0, column));
            // Moves the cursor to the start so a long value shows its beginning rather than its
            // end.
            edit->setCursorPosition(0);
        },
        [edit] { edit->clear(); });
}

void RecordFields::text(const QString& column, QPlainTextEdit* edit)
{
    custom([column, edit](const db::Dataset& d) { edit->setPlainText(d.text(0, column)); }, [edit] { edit->clear(); });
}

void RecordFields::reference(const QString& idColumn, const QString& nameColumn, IdField* field)
{
    custom([idColumn, nameColumn, field](const db::Dataset& d) { field->set(d.text(0, idColumn), d.text(0, nameColumn)); },
           [field] { field->clear(); });
}

void RecordFields::choice(const QString& column, QComboBox* box)
{
    custom([column, box](const db::Dataset& d) { chooseId(box, d.text(0, column)); }, [box] { chooseId(box, {}); });
}

void RecordFields::custom(Fill fill, Clear clear) { fields_.push_back({std::move(fill), std::move(clear)}); }

void RecordFields::load(const db::Dataset& d)
{
    if (d.isEmpty()) {
        clear();
        return;
    }
    for (const Field& f : fields_) f.fill(d);
}

void RecordFields::clear()
{
    for (const Field& f : fields_) f.clear();
}

void chooseId(QComboBox* box, const QString& id)
{
    // A blank id means none. Otherwise the text is trimmed and read as an int, so " 7" finds the
    // entry whose data is 7, and text that is not a number reads as 0.
    const int i = id.isEmpty() ? -1 : box->findData(id.trimmed().toInt());
    // No matching entry falls back to the first one; an empty list gets -1.
    box->setCurrentIndex(i >= 0 ? i : (box->count() > 0 ? 0 : -1));
}

}  // namespace controls
