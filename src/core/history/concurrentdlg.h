#pragma once
// The question about a concurrent change: who changed which fields of the record
// since it was opened, and the user's choice (see recordguard.h). Enter and
// Escape keep editing, so no key alone overwrites anyone's work.

#include "core/history/recordguard.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace core {

class TreeFit;

class ConcurrentDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConcurrentDialog(const ConcurrentChange& change, QWidget* parent = nullptr);

    ConcurrentChoice choice() const { return choice_; }
    QTreeWidget* changes() const { return list_; }
    QPushButton* button(ConcurrentChoice c) const;

    // shows the question modally (through the modal runner) and returns the choice
    static ConcurrentChoice ask(const ConcurrentChange& change);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* headline_;
    QTreeWidget* list_;
    QPushButton* overwrite_;
    QPushButton* reload_;
    QPushButton* keep_;
    QPushButton* saveNew_;
    ConcurrentChoice choice_ = ConcurrentChoice::KeepEditing;
    TreeFit* fit_;
    bool sized_ = false;
};

}  // namespace core
