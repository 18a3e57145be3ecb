/*
 * Implements start-up: a splash widget painted from the artwork, the program identity, creation of
 * the core windows, and the message loop around the login window. The restart path is kept in a
 * function-local static, so it exists before main() sets it. executablePath falls back to the
 * running file while that path is empty, and both restartProgram and runMessageLoop's failure
 * notice go through it.
 */
#include "core/startup.h"

#include "buildconfig.h"
#include "core/amentes.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/jelszomod.h"
#include "core/loginform.h"
#include "core/look/artwork.h"
#include "core/look/look.h"
#include "core/uzenetm.h"
#include "core/uzenetmod.h"
#include "core/wait/pwait2f.h"
#include "core/wait/pwait_procf.h"
#include "core/wait/pwaitform.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>

namespace core {

Ttolto::Ttolto(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Ttolto"));
    setFixedSize(artwork::splashSize());
}

void Ttolto::showCentered()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    show();
    // repaint() paints synchronously instead of waiting for the event loop to handle an update.
    repaint();
}

void Ttolto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, artwork::splash(size()));
}

void setProgramIdentity()
{
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    QApplication::setApplicationVersion(QStringLiteral(SAXORA_VERSION));
    // the installed menu entry: a desktop matches the running windows to it
    QGuiApplication::setDesktopFileName(QStringLiteral("org.saxora.Saxora"));
    QApplication::setWindowIcon(artwork::programIcon());
}

void createCoreForms()
{
    applyProgramLook();
    Forms::add(new Tuzi);
    Forms::add(new Tjelszom);
    Forms::add(new Tuzenetm);
    Forms::add(new Tamentes);
    pwait();
    pwait2();
    pwaitProc();
}

int runMessageLoop(QApplication& app, QWidget* loginWindow)
{
    Tdm& d = dm();
    // closing the login window, the application's main window, ends the loop
    if (auto* login = qobject_cast<Tlogin*>(loginWindow))
        QObject::connect(login, &Tlogin::programEnding, &app, [] { QCoreApplication::exit(0); });
    // The result of kapcskiep is stored in the data module before the login window is shown.
    d.connect_result = d.kapcskiep();
    loginWindow->show();
    const int rc = app.exec();
    // A restart is tried only after the loop has ended; when the detached start fails, the notice
    // names the path that was tried.
    if (d.restart_requested && !restartProgram())
        d.uzenet(QStringLiteral("The new version of the program could not be started from %1.\rPlease start it again.")
                     .arg(executablePath()));
    return rc;
}

namespace {
QString& restartExecutable()
{
    static QString path;
    return path;
}
}  // namespace

void setRestartExecutable(const QString& path) { restartExecutable() = path; }

QString executablePath()
{
    return restartExecutable().isEmpty() ? QCoreApplication::applicationFilePath() : restartExecutable();
}

bool restartProgram() { return QProcess::startDetached(executablePath(), {}); }

}  // namespace core
