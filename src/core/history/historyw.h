#pragma once
// The "History" window: the changes of one record (a sample with every section, a
// reference record), newest first: when, who, what, and each changed field's old
// and new value, keys shown by their names. Filters by field and by user.

#include "core/history/changes.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace core {

class GradBtn;
class TreeFit;

class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    HistoryWindow(const QString& title, std::vector<RecordPart> parts, QWidget* parent = nullptr);

    // reads the history again (a failure is shown and leaves the list empty)
    void load();
    QTreeWidget* list() const { return list_; }
    QComboBox* fieldFilter() const { return field_; }
    QComboBox* userFilter() const { return user_; }
    const std::vector<ChangeEntry>& entries() const { return entries_; }

    // shows the window for the record modally
    static void show(const QString& title, std::vector<RecordPart> parts, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillFilters();
    void applyFilters();

    std::vector<RecordPart> parts_;
    std::vector<ChangeEntry> entries_;
    QComboBox* field_;
    QComboBox* user_;
    QLabel* count_;
    QTreeWidget* list_;
    TreeFit* fit_;
    bool sized_ = false;
};

// a line of a list of changes (when, who, what, field, old and new value); a long
// value carries its whole text in the tooltip
QTreeWidgetItem* changeItem(const QStringList& cells);
// the count under a history list: "1 change", "10 changes (25 lines)" when some
// change lists several fields
QString changeCount(int changes, int lines);

// The parts of a reference record: its row of table, and the rows of the dependent
// tables that name it as their owner (a person's contacts, a locality's other names).
std::vector<RecordPart> recordParts(const QString& table, const QString& key, const QStringList& dependents = {});

// The "History" button of an edit window: shows the changes of the record parts()
// names, titled title(); parts() empty (a record not saved yet) shows nothing.
GradBtn* historyButton(QWidget* window, std::function<QString()> title, std::function<std::vector<RecordPart>()> parts);

}  // namespace core
