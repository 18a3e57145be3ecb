#pragma once
// AboutBox ("About", from the main window's Options): the program's icon, name
// and version, what it is for, and what it runs on (Qt, the PostgreSQL client
// library, the database it is connected to), for a user telling support what
// they have.

#include <QDialog>

class QLabel;

namespace core {

class GradBtn;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
    QLabel* versionLabel() const { return version_; }
    QLabel* detailsLabel() const { return details_; }
    GradBtn* okButton() const { return ok_; }

protected:
    // the connection is read again on every showing
    void showEvent(QShowEvent* e) override;

private:
    QLabel* version_;
    QLabel* details_;
    GradBtn* ok_;
};

}  // namespace core
