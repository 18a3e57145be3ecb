#pragma once
// The "History" window: the changes of one record (a sample with every section, a
// reference record), newest first: when, who, what, and each changed field's old
// and new value, keys shown by their names. Filters by field and by user.

#include "core/history/changes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTreeWidget;

namespace core {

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

private:
    void fillFilters();
    void applyFilters();

    std::vector<RecordPart> parts_;
    std::vector<ChangeEntry> entries_;
    QComboBox* field_;
    QComboBox* user_;
    QLabel* count_;
    QTreeWidget* list_;
};

}  // namespace core
