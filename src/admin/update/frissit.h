#pragma once
// Tfrissit ("frissit"): the maintainer publishes a build of the program into the
// database for the users named in "Users:" (";all;" or ";user;user2;"). "Ment"
// stores the file named in "Exe:" with its version, date and description; the
// path, version, description and users stay for the next showing, the date is
// set to now on every showing. The second "Cancel" opens the network traffic
// monitor beside it.
//
// Only an ELF executable is stored (a build for another kind of computer after a
// question), an "all" between semicolons in any letter case is stored as "All",
// which is what the users' check looks for, and the bytes travel in binary form.

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace core {
class GradBtn;
}

namespace admin {

class Tfrissit : public QDialog {
    Q_OBJECT
public:
    explicit Tfrissit(QWidget* parent = nullptr);

    QLineEdit* exeField() const { return exe_; }
    QLineEdit* versionField() const { return version_; }
    QLineEdit* dateField() const { return date_; }
    QPlainTextEdit* descriptionField() const { return descr_; }
    QPlainTextEdit* usersField() const { return users_; }
    core::GradBtn* browseButton() const { return browse_; }
    core::GradBtn* ownPathButton() const { return own_; }
    core::GradBtn* saveButton() const { return save_; }
    core::GradBtn* cancelButton() const { return cancel_; }
    core::GradBtn* monitorButton() const { return monitor_; }

    // "Ment": true when the version was stored
    bool ment();
    // "Tallóz" and "Ez"
    void browse();
    void useOwnPath();

    // the open-file dialog: parent, current path; the chosen path or ""
    using FileChooser = std::function<QString(QWidget*, const QString&)>;
    static void setFileChooser(FileChooser chooser);  // empty: the real dialog
    static const QString fileFilter;                  // "All files (*)": programs here have no extension

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* exe_;
    QLineEdit* version_;
    QLineEdit* date_;
    QPlainTextEdit* descr_;
    QPlainTextEdit* users_;
    core::GradBtn* browse_;
    core::GradBtn* own_;
    core::GradBtn* save_;
    core::GradBtn* cancel_;
    core::GradBtn* monitor_;
};

}  // namespace admin
