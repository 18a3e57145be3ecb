#pragma once
// Tfrissle ("Online Update"): the versions published for the user that are newer
// than the running program, newest publication first, with the description of
// the row under the cursor. "Update" installs the first row whatever row is
// selected, records the download, stamps the login's logout time and restarts
// the program; "Cancel" goes on with the running version.
//
// The download is recorded in the same transaction that stays open while the
// files are swapped: a failed swap rolls it back, a failed commit puts the
// previous executable back. So a user_friss row exists exactly when the new
// program is in place, and only then does the program restart.

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QStandardItemModel;
class QTableView;

namespace core {
class GradBtn;
}

namespace admin {

class InstallDisk;

class Tfrissle : public QDialog {
    Q_OBJECT
public:
    explicit Tfrissle(QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    QPlainTextEdit* description() const { return descr_; }
    core::GradBtn* updateButton() const { return update_; }
    core::GradBtn* cancelButton() const { return cancel_; }

    // reads the offer list again (done on every showing)
    void load();
    // "Update": true when the new program is in place and the restart was asked for
    bool install();

    // What ends the program once the new executable is in place (the executable's
    // path as argument). The default sets restart_requested and ends the message
    // loop, after which the program starts that executable. Tests record the call.
    using Restarter = std::function<void(const QString& executable)>;
    static void setRestarter(Restarter r);  // empty: the default
    // the file steps of the install (nullptr: the real ones)
    static void setInstallDisk(InstallDisk* disk);
    // sees the bytes that arrived before they are checked (tests damage them as a
    // broken transfer would); empty: none
    static void setArrivalHook(std::function<void(QByteArray&)> hook);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showDescription();

    QTableView* grid_;
    QStandardItemModel* model_;
    QPlainTextEdit* descr_;
    core::GradBtn* update_;
    core::GradBtn* cancel_;
};

}  // namespace admin
