#pragma once
// The names of the check's rows the lists do not hold, or hold more than once,
// each listed once with its row count and the user's choice for it: an entry of
// the list, a new entry, or the rows left out. "Check again" runs the check with
// the choices.

#include "exchange/import/importcheck.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace db {
class Connection;
}

namespace exchange {

class NameChoices : public QWidget {
    Q_OBJECT
public:
    explicit NameChoices(QWidget* parent = nullptr);
    // the names of the latest check (names chosen earlier stay listed)
    void list(const QMap<QString, NameIssue>& names);
    void clear();
    const QHash<QString, NameChoice>& choices() const { return choices_; }
    QTableWidget* grid() const { return grid_; }
    // why the listed names of some lists cannot be created ("Create it" is not offered)
    QLabel* note() const { return note_; }
    // the choice for a listed name, as the row's controls set it; for a pick,
    // `entry` is the entry's text as the list shows it
    void choose(const QString& key, NameChoice::Kind kind, const QString& entry = {});

signals:
    void checkAgain();

private:
    void rowChanged(int row);
    void fillEntries(QComboBox* box, const NameIssue& issue);

    QTableWidget* grid_;
    QPushButton* again_;
    QLabel* note_;
    QMap<QString, NameIssue> names_;
    QHash<QString, NameChoice> choices_;
};

// The entries of a list the user may pick from for a name: id and caption; only
// those of that name when it is in the list several times.
QList<std::pair<int, QString>> pickableEntries(db::Connection& c, const NameIssue& issue);

}  // namespace exchange
