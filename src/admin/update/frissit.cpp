/*
 * Builds the maintainer's publish dialog and stores a chosen program file in the database. ment
 * runs the whole save: it checks the user, gathers every empty or malformed field into one
 * message, reads the whole file and refuses bytes that are not an ELF executable. It then asks
 * before storing a build for another kind of computer and finally runs updatesql::publish. The
 * open-file dialog can be replaced through setFileChooser, whose chooser is one static shared by
 * every Tfrissit.
 */
#include "admin/update/frissit.h"

#include "admin/traffic/trafficmon.h"
#include "admin/update/elfcheck.h"
#include "admin/update/updatesql.h"
#include "controls/formrow.h"
#include "core/datam.h"
#include "core/dates.h"
#include "core/dialogbuttons.h"
#include "core/fmain.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/startup.h"
#include "core/wait/pwait_procf.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace admin {
namespace {

Tfrissit::FileChooser& chooser()
{
    // A function-local static, so the chooser set through setFileChooser outlives any dialog and
    // starts empty, which means the real QFileDialog.
    static Tfrissit::FileChooser c;
    return c;
}

// the date forms the field takes: with seconds, with minutes, or a day alone
bool validDate(const QString& typed)
{
    // Accepts the full date-time format, the same without seconds, or a day alone. A day is only
    // tried when no space is left after trimming, so a date with a malformed time is refused
    // rather than read as a day.
    const QString t = typed.trimmed();
    for (const QString& f : {core::dateTimeFormat, QStringLiteral("yyyy.MM.dd hh:mm")})
        if (QDateTime::fromString(t, f).isValid()) return true;
    return !t.contains(QLatin1Char(' ')) && core::parseDate(t).isValid();
}

QPlainTextEdit* memo(QWidget* parent, const QString& name, int lines)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setTabChangesFocus(true);
    // The minimum height fits the given number of text lines plus 12 pixels; with a 16-pixel line
    // spacing, 4 lines need 76 pixels.
    m->setMinimumHeight(m->fontMetrics().lineSpacing() * lines + 12);
    return m;
}

}  // namespace

const QString Tfrissit::fileFilter = QStringLiteral("All files (*)");

void Tfrissit::setFileChooser(FileChooser c) { chooser() = std::move(c); }

Tfrissit::Tfrissit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrissit"));
    setWindowTitle(QStringLiteral("frissit"));
    setAccessibleName(windowTitle());

    exe_ = new QLineEdit(this);
    exe_->setObjectName(QStringLiteral("Edit1"));
    browse_ = new core::GradBtn(QStringLiteral("Tallóz"), this);
    browse_->setObjectName(QStringLiteral("GradBtn3"));
    own_ = new core::GradBtn(QStringLiteral("Ez"), this);
    own_->setObjectName(QStringLiteral("GradBtn4"));
    // These buttons are not auto-default, so Enter in a field neither browses nor replaces the
    // path.
    for (core::GradBtn* b : {browse_, own_}) b->setAutoDefault(false);
    version_ = new QLineEdit(this);
    version_->setObjectName(QStringLiteral("Edit2"));
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("Edit3"));
    descr_ = memo(this, QStringLiteral("Memo1"), 4);
    users_ = memo(this, QStringLiteral("Memo2"), 2);
    users_->setPlaceholderText(QStringLiteral(";all; vagy ;user;user2;"));
    users_->setToolTip(users_->placeholderText());

    auto* exeRow = new QHBoxLayout;
    exeRow->addWidget(exe_, 1);
    exeRow->addWidget(browse_);
    exeRow->addWidget(own_);
    QFormLayout* form = controls::editForm();
    form->addRow(controls::buddyLabel(QStringLiteral("Exe:"), exe_, this), exeRow);
    controls::formRow(form, QStringLiteral("Verzio:"), version_, this);
    controls::formRow(form, QStringLiteral("Dátum:"), date_, this);
    controls::formRow(form, QStringLiteral("Description:"), descr_, this);
    controls::formRow(form, QStringLiteral("Users:"), users_, this);

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ment"), core::EnterKey::PressesNone);
    save_ = closing.ok;
    save_->setObjectName(QStringLiteral("GradBtn1"));
    cancel_ = closing.cancel;
    cancel_->setObjectName(QStringLiteral("GradBtn2"));
    monitor_ = new core::GradBtn(QStringLiteral("Cancel"), this);
    monitor_->setObjectName(QStringLiteral("GradBtn5"));
    monitor_->setAutoDefault(false);
    monitor_->setMinimumWidth(90);
    monitor_->setToolTip(QStringLiteral("Network Traffic Monitor"));
    monitor_->setAccessibleDescription(monitor_->toolTip());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(core::buttonRow({save_, cancel_, monitor_}));
    // Tab goes from the path field through its two buttons to the version field, in the row's
    // visual order.
    setTabOrder(exe_, browse_);
    setTabOrder(browse_, own_);
    setTabOrder(own_, version_);
    resize(520, 360);

    connect(browse_, &QPushButton::clicked, this, &Tfrissit::browse);
    connect(own_, &QPushButton::clicked, this, &Tfrissit::useOwnPath);
    connect(save_, &QPushButton::clicked, this, [this] { ment(); });
    connect(monitor_, &QPushButton::clicked, this, [this] { showTrafficMonitor(this); });
}

void Tfrissit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Set on every showing, so a dialog shown again offers the current time while the other fields
    // keep what was typed.
    date_->setText(core::formatDateTime(QDateTime::currentDateTime()));
}

void Tfrissit::browse()
{
    const FileChooser& c = chooser();
    // An installed chooser replaces the dialog; either one starts from the path already in the
    // field.
    const QString path = c ? c(this, exe_->text())
                           : QFileDialog::getOpenFileName(this, QStringLiteral("Tallóz"), exe_->text(), fileFilter);
    // An empty result, as from a cancelled dialog, leaves the field as it was.
    if (!path.isEmpty()) exe_->setText(path);
}

void Tfrissit::useOwnPath() { exe_->setText(core::executablePath()); }

bool Tfrissit::ment()
{
    core::Tdm& d = core::dm();
    // the item is the maintainer's only; the window checks again before it writes
    if (d.current_user_name != core::Tf_main::maintainerName()) {
        d.uzenet(msg::noRight);
        return false;
    }
    // Every failed field is collected, so one message names them all, separated by carriage
    // returns.
    QStringList missing;
    if (exe_->text().trimmed().isEmpty()) missing << QStringLiteral("The field 'Exe:' is empty!");
    if (version_->text().trimmed().isEmpty()) missing << QStringLiteral("The field 'Verzio:' is empty!");
    if (!validDate(date_->text()))
        missing << QStringLiteral("The field 'Dátum:' is not a date (%1)!").arg(core::dateTimeFormat);
    if (users_->toPlainText().trimmed().isEmpty())
        missing << QStringLiteral("The field 'Users:' is empty (;all; or ;user;user2;)!");
    if (!missing.isEmpty()) {
        d.uzenet(missing.join(QLatin1Char('\r')));
        return false;
    }

    const QString path = exe_->text().trimmed();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        d.uzenet(QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll does not report a failed read by itself, so the file's error state is checked
    // afterwards; a partly read file is not stored.
    if (file.error() != QFileDevice::NoError) {
        d.uzenet(QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    // Only the first 64 bytes are inspected, which holds the header of either word size; a file
    // that is not an ELF executable is refused without a question.
    const QString kind = notAnExecutable(bytes.left(64));
    if (!kind.isEmpty()) {
        d.uzenet(kind + QStringLiteral(" It has not been stored."));
        return false;
    }
    const QString elsewhere = notRunnableHere(bytes.left(64));
    // Reached only with a valid executable, so a message here means another machine, word size or
    // byte order, or an unreadable running header. The maintainer may still choose to store it.
    if (!elsewhere.isEmpty() && !d.kerdes(elsewhere + QStringLiteral("\rStore it anyway?"))) return false;

    try {
        // ProcWait is scoped to the try block, so it is destroyed before showError runs.
        core::ProcWait wait;
        // The file goes as a binary value, and the users text passes through storedAudience first.
        d.conn().exec(updatesql::publish, {{QStringLiteral("vsz"), version_->text()},
                                           {QStringLiteral("dat"), date_->text()},
                                           {QStringLiteral("RStream"), db::Value::bytes(bytes)},
                                           {QStringLiteral("us"), updatesql::storedAudience(users_->toPlainText())},
                                           {QStringLiteral("de"), descr_->toPlainText()}});
    } catch (const db::DbError& e) {
        d.showError(e);
        return false;
    }
    // True only when the publish statement ran without a database error.
    return true;
}

}  // namespace admin
