/*
 * Lists the published versions newer than the running program and installs the newest one in place
 * of the running executable. install keeps a fixed order: place check, download, optional arrival
 * hook, content check, download record, file swap, commit, logout stamp and restart. Each failure
 * stops at its step and undoes only what was already done. Three statics, shared by every
 * Tfrissle, let tests replace the restart, the disk operations and the downloaded bytes.
 */
#include "admin/update/frissle.h"

#include "admin/update/installer.h"
#include "admin/update/updatesql.h"
#include "controls/dbgrid.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/look/gradbtn.h"
#include "core/startup.h"
#include "core/wait/pwait_procf.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace admin {
namespace {

// Roles on the version item in column 0 that carry the row's database id and its description,
// which have no columns of their own.
constexpr int idRole = Qt::UserRole + 1;
constexpr int descrRole = Qt::UserRole + 2;

// Opening of the message for a failed swap; the Installer's reason is appended after a carriage
// return.
const QString copyFailed = QStringLiteral("Hiba az Update során: az ideiglenes fájl nem tudta felülírni az indítófájlt!");

Tfrissle::Restarter& restarter()
{
    static Tfrissle::Restarter r;
    return r;
}

InstallDisk*& installDisk()
{
    // nullptr makes Installer fall back to its own real InstallDisk.
    static InstallDisk* d = nullptr;
    return d;
}

std::function<void(QByteArray&)>& arrivalHook()
{
    static std::function<void(QByteArray&)> h;
    return h;
}

void restartIntoNewVersion(const QString& executable)
{
    core::setRestartExecutable(executable);
    core::dm().restart_requested = true;
    QCoreApplication::processEvents();  // pending repaints and messages first
    QCoreApplication::exit(0);          // every loop ends, modal ones too; then the restart
}

// The process wait indicator of one install, taken down before any message.
class InstallWait {
public:
    InstallWait() { core::pwaitProc()->indit(); }
    ~InstallWait() { stop(); }
    // Can be called more than once: on_ lets only the first call end the indicator, so an explicit
    // stop before a message and the destructor at scope exit never both end it.
    void stop()
    {
        if (!on_) return;
        on_ = false;
        core::pwaitProc()->leallit();
    }

private:
    bool on_ = true;
};

// ends the transaction the download's record opened, whatever state it is in
void rollBack()
{
    try {
        core::dm().conn().exec(QStringLiteral("rollback"));
    } catch (const db::DbError&) {
        // the session is gone or the transaction was already ended: nothing is kept either way
    }
}

}  // namespace

void Tfrissle::setRestarter(Restarter r) { restarter() = std::move(r); }

void Tfrissle::setInstallDisk(InstallDisk* disk) { installDisk() = disk; }

void Tfrissle::setArrivalHook(std::function<void(QByteArray&)> hook) { arrivalHook() = std::move(hook); }

Tfrissle::Tfrissle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrissle"));
    setWindowTitle(QStringLiteral("Online Update"));
    setAccessibleName(windowTitle());

    model_ = new QStandardItemModel(0, 2, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Version"), QStringLiteral("Date")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setAccessibleName(QStringLiteral("Versions"));
    grid_->setModel(model_);
    controls::styleGrid(grid_);
    grid_->verticalHeader()->hide();  // row numbers mean nothing here
    grid_->setColumnWidth(0, 70);
    grid_->setColumnWidth(1, 130);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the grid instead of moving between its cells.
    grid_->setTabKeyNavigation(false);

    auto* title = new core::GradLabel(QStringLiteral(" Description"), this);
    descr_ = new QPlainTextEdit(this);
    descr_->setObjectName(QStringLiteral("Memo1"));
    descr_->setReadOnly(true);
    descr_->setAccessibleName(QStringLiteral("Description"));
    descr_->setTabChangesFocus(true);
    title->setBuddy(descr_);

    packageNote_ = new QLabel(this);
    packageNote_->setObjectName(QStringLiteral("packageNote"));
    packageNote_->setWordWrap(true);
    packageNote_->hide();

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Update"), core::EnterKey::PressesNone);
    update_ = closing.ok;
    update_->setObjectName(QStringLiteral("GradBtn1"));
    cancel_ = closing.cancel;
    cancel_->setObjectName(QStringLiteral("GradBtn2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 3);
    layout->addWidget(title);
    layout->addWidget(descr_, 2);
    layout->addWidget(packageNote_);
    layout->addLayout(core::buttonRow({update_, cancel_}));
    resize(420, 400);

    // Connected after setModel, because the selection model belongs to the model just set; moving
    // the cursor refreshes the description.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfrissle::showDescription);
    connect(update_, &QPushButton::clicked, this, [this] { install(); });
}

void Tfrissle::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    load();
    grid_->setFocus();
}

void Tfrissle::load()
{
    core::Tdm& d = core::dm();
    // The list and description are emptied first, so a failed query leaves an empty list and
    // install then reports that there is nothing to install.
    model_->removeRows(0, model_->rowCount());
    descr_->clear();
    db::Dataset rows;
    try {
        rows = d.conn().open(updatesql::offerList(d.current_user_name));
    } catch (const db::DbError& e) {
        d.showError(e);
        return;
    }
    // The order of the indexes from newerRows becomes the grid's order, and install always takes
    // row 0.
    for (int r : updatesql::newerRows(rows, d.program_version)) {
        auto* version = new QStandardItem(rows.text(r, QStringLiteral("verzioszam")));
        version->setData(rows.text(r, QStringLiteral("verz_id")), idRole);
        version->setData(rows.text(r, QStringLiteral("descr")), descrRole);
        model_->appendRow({version, new QStandardItem(rows.text(r, QStringLiteral("datum")))});
    }
    // The cursor starts on the row that Update installs.
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
    showDescription();
    // Only the folder path and whether it is writable are used here; the note shows when the
    // program cannot replace its own file.
    const Installer installer(core::executablePath(), installDisk());
    packageNote_->setText(QStringLiteral("This program may not write its folder %1, so it cannot replace itself: "
                                         "the new version comes through the system's package manager.")
                              .arg(installer.folder()));
    packageNote_->setVisible(!installer.folderWritable());
}

void Tfrissle::showDescription()
{
    const QModelIndex current = grid_->currentIndex();
    // With no current row, or an empty id, the previous text stays; after load that text has been
    // cleared.
    if (!current.isValid() || model_->item(current.row(), 0)->data(idRole).toString().isEmpty()) return;
    descr_->setPlainText(model_->item(current.row(), 0)->data(descrRole).toString());
}

bool Tfrissle::install()
{
    core::Tdm& d = core::dm();
    if (model_->rowCount() == 0) {
        d.uzenet(QStringLiteral("There is no newer version to install."));
        return false;
    }
    // the newest publication, whichever row is selected
    const QString id = model_->item(0, 0)->data(idRole).toString();
    const QString version = model_->item(0, 0)->text();
    Installer installer(core::executablePath(), installDisk());
    // before the download: a program installed system-wide is updated by its package
    if (const QString problem = installer.placeProblem(); !problem.isEmpty()) {
        d.uzenet(problem);
        return false;
    }
    // The indicator runs from here on; each failure path stops it before its message, and the
    // destructor covers any exit that does not.
    InstallWait wait;

    db::Dataset row;
    try {
        // An id that is not a number becomes 0 through toInt.
        row = d.conn().openBinary(updatesql::payload, {{QStringLiteral("par"), id.toInt()}});
    } catch (const db::DbError& e) {
        wait.stop();
        d.showError(e);
        return false;
    }
    // The publication vanished after the list was read, so the list is reloaded and no longer
    // offers it.
    if (row.isEmpty()) {
        wait.stop();
        d.uzenet(QStringLiteral("The version %1 is no longer in the database; nothing has been changed.").arg(version));
        load();
        return false;
    }
    QByteArray bytes = row.bytes(0, QStringLiteral("program"));
    // The hook may change the bytes in place before any check sees them.
    if (arrivalHook()) arrivalHook()(bytes);
    // A missing or non-numeric length becomes 0, which check treats as an empty offer.
    const qint64 stored = row.text(0, QStringLiteral("hossz")).toLongLong();

    const QString problem = installer.check(bytes, stored);
    if (!problem.isEmpty()) {
        wait.stop();
        d.uzenet(problem);
        return false;
    }
    try {
        // The record is written before any file changes; the commit below follows only a
        // successful swap, and rollBack discards the record after a failed one.
        d.conn().exec(updatesql::recordUpdate, {{QStringLiteral("par"), d.program_version},
                                                {QStringLiteral("par2"), version},
                                                {QStringLiteral("par3"), d.current_user_id}});
    } catch (const db::DbError& e) {
        wait.stop();
        d.showError(e);
        return false;
    }
    QString why;
    // A failed swapIn has already moved the previous file back where it could, so only the record
    // is rolled back here.
    if (!installer.swapIn(bytes, &why)) {
        rollBack();
        wait.stop();
        d.uzenet(copyFailed + QStringLiteral("\r") + why);
        return false;
    }
    try {
        d.conn().exec(QStringLiteral("commit"));
    } catch (const db::DbError& e) {
        // not recorded: the previous program goes back, so that both agree
        QString back;
        // The files are restored before the rollback; if that fails, the new program stays and the
        // user is told its path.
        const bool restored = installer.undo(&back);
        rollBack();
        wait.stop();
        d.showError(e);
        if (!restored)
            d.uzenet(QStringLiteral("The previous program could not be put back (%1); the new one stays at %2.")
                         .arg(back, installer.executable()));
        return false;
    }
    try {
        d.conn().exec(updatesql::logoutStamp, {{QStringLiteral("par"), d.login_id}});
    } catch (const db::DbError& e) {
        wait.stop();
        d.showError(e);  // the update is in place: the restart goes on
    }
    // Stopped before the restart, so the indicator is down while the program ends.
    wait.stop();
    const Restarter& r = restarter();
    // An installed Restarter receives the path instead of the program ending, so under a test
    // install returns true with the program still running.
    if (r) r(installer.executable());
    else restartIntoNewVersion(installer.executable());
    return true;
}

}  // namespace admin
