// The start-up sequence as the user meets it: the real message window, the real
// login window and the message loop.

#include "core/startup.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/loginform.h"
#include "core/messages.h"
#include "core/uzenetmod.h"
#include "support/scripted.h"
#include "support/testdb.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

struct Seen {
    QString caption, text, button;
    bool loginVisible = false;
    bool loginOpenAfter = false;  // a moment after the message was confirmed
};

// Runs the message loop with a login window in the given folder, confirms the
// first message window that appears and reports what it showed. With
// closeLogin, a login window still open a moment later is closed by the test.
Seen startIn(const QString& folder, bool closeLogin = false)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    auto* login = new core::Tlogin;
    Seen seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* tuzi = qobject_cast<core::Tuzi*>(w);
            if (tuzi && tuzi->isVisible()) {
                seen.caption = tuzi->windowTitle();
                seen.text = tuzi->text();
                seen.button = tuzi->leftButton()->text();
                seen.loginVisible = login->isVisible();
                tuzi->leftButton()->click();
                poll.stop();
                if (closeLogin)
                    QTimer::singleShot(300, login, [&seen, login] {
                        seen.loginOpenAfter = login->isVisible();
                        login->close();
                    });
                return;
            }
        }
    });
    poll.start();
    QTimer::singleShot(15000, [] { QCoreApplication::exit(99); });  // never hang the suite
    const int rc = core::runMessageLoop(*qApp, login);
    EXPECT_EQ(rc, 0) << "the loop ended because the login window closed, not by the time-out";
    EXPECT_FALSE(login->isVisible());
    delete login;
    QDir::setCurrent(before);
    return seen;
}

// writes connection.ini with these bytes into the folder
bool writeIni(const QString& folder, const QByteArray& bytes)
{
    QFile f(QDir(folder).filePath("connection.ini"));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// the user's configuration folder of the program (the test main's XDG_CONFIG_HOME)
QString configFolder() { return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/saxora"); }

// the warning of a start in the folder when neither place holds the file, as the
// message window shows it (one place a line)
QString missingWarning(const QString& folder)
{
    return msg::iniMissing + QStringLiteral("\nIt was looked for as\n%1/connection.ini\nand as\n%2/connection.ini").arg(folder, configFolder());
}

}  // namespace

TEST(StartUp, WithoutConnectionIniTheWarningNamesBothPlacesAndTheProgramEnds)
{
    core::Tdm dm;
    QTemporaryDir dir;
    const Seen s = startIn(dir.path());
    EXPECT_EQ(s.caption, QStringLiteral("Warning"));
    EXPECT_EQ(s.text, missingWarning(dir.path()));
    EXPECT_EQ(s.button, QStringLiteral("Ok"));
    EXPECT_EQ(dm.connect_result, QString(s.text).replace('\n', '\r'));
}

TEST(StartUp, AnIniBesideTheExecutableDoesNotCountOnlyTheTwoPlaces)
{
    core::Tdm dm;
    QTemporaryDir exeDir, cwd;
    ASSERT_TRUE(writeIni(exeDir.path(), "[DataBase]\nhost=127.0.0.1\n"));
    EXPECT_EQ(startIn(cwd.path()).text, missingWarning(cwd.path()));
}

TEST(StartUp, AnUnreachableServerShowsTheClientLibraryTextAndEnds)
{
    core::Tdm dm;
    QTemporaryDir dir;
    ASSERT_TRUE(writeIni(dir.path(), "[DATABASE]\r\nHost=127.0.0.1\r\nDataBaseName=saxora\r\nPORT=1\r\n"));
    const Seen s = startIn(dir.path());
    EXPECT_EQ(s.caption, QStringLiteral("Warning"));
    EXPECT_TRUE(s.text.contains(QStringLiteral("Connection refused"))) << s.text.toStdString();
    EXPECT_TRUE(s.text.contains(QStringLiteral("port 1"))) << "the library's own text, unchanged";
}

namespace {

// Runs the message loop in the folder and reports whether the login window stayed
// open for the user (it is closed after a moment then).
bool loginWaitsIn(const QString& folder)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    core::Tlogin login;
    bool stillOpen = false;
    QTimer::singleShot(300, [&] {
        stillOpen = login.isVisible();
        login.close();
    });
    QTimer::singleShot(15000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(core::runMessageLoop(*qApp, &login), 0);
    QDir::setCurrent(before);
    return stillOpen;
}

}  // namespace

TEST(StartUp, AReachableServerKeepsTheLoginWindowOpen)
{
    testing_support::TestDatabase database;
    core::Tdm dm;
    QTemporaryDir dir;
    database.writeIni(dir.path());
    EXPECT_TRUE(loginWaitsIn(dir.path())) << "the login window waits for the user";
    EXPECT_EQ(dm.connect_result, QStringLiteral("Ok"));
}

TEST(StartUp, StartedFromTheMenuTheIniOfTheConfigurationFolderConnects)
{
    testing_support::TestDatabase database;
    core::Tdm dm;
    QTemporaryDir home;  // the desktop starts the program in the home folder, which has no connection.ini
    ASSERT_TRUE(QDir().mkpath(configFolder()));
    database.writeIni(configFolder());
    EXPECT_TRUE(loginWaitsIn(home.path()));
    QFile::remove(configFolder() + QStringLiteral("/connection.ini"));
    ASSERT_EQ(dm.connect_result, QStringLiteral("Ok"));
    EXPECT_EQ(dm.conn().open(QStringLiteral("select current_database()")).text(0, 0), database.name());
}

TEST(StartUp, AConnectionIniSavedAsUnicodeConnects)
{
    testing_support::TestDatabase database;
    core::Tdm dm;
    QTemporaryDir dir;
    const db::ConnectSettings s = database.program();
    const QString text = QStringLiteral("; written by Notepad as \"Unicode\"\r\n[DataBase] ; the test server\r\nhost=%1\r\n"
                                        "databasename=%2\r\nport=%3\r\n")
                             .arg(s.host, s.database)
                             .arg(s.port);
    // UTF-16, little-endian, after its byte-order mark
    ASSERT_TRUE(writeIni(dir.path(), "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)));
    EXPECT_TRUE(loginWaitsIn(dir.path()));
    ASSERT_EQ(dm.connect_result, QStringLiteral("Ok"));
    EXPECT_EQ(dm.conn().open(QStringLiteral("select current_database()")).text(0, 0), database.name())
        << "connected to the server the file names, not to the client library's default";
}

TEST(StartUp, AConnectionIniThatDoesNotSayWhereToConnectIsReportedAndTheProgramEnds)
{
    core::Tdm dm;
    QTemporaryDir dir;
    ASSERT_TRUE(writeIni(dir.path(), "[Server]\r\nhost=127.0.0.1\r\ndatabasename=saxora\r\n"));
    const Seen s = startIn(dir.path());
    EXPECT_EQ(s.caption, QStringLiteral("Warning"));
    EXPECT_EQ(s.text, msg::iniSectionMissing);
    EXPECT_EQ(dm.connect_result, msg::iniSectionMissing);
    EXPECT_FALSE(dm.conn().isOpen()) << "nothing was connected, least of all the library's default server";
}

TEST(StartUp, ARequestedRestartStartsTheExecutableOnceAfterTheLoop)
{
    core::Tdm dm;
    QTemporaryDir dir;
    const QString marker = QDir(dir.path()).filePath("started");
    const QString exe = QDir(dir.path()).filePath("fake-saxora");
    QFile script(exe);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    core::setRestartExecutable(exe);
    QTemporaryDir cwd;
    dm.restart_requested = true;
    startIn(cwd.path());
    core::setRestartExecutable({});
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i) QThread::msleep(20);
    QFile m(marker);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly)) << "the new executable was not started";
    EXPECT_EQ(m.readAll(), QByteArray("run\n")) << "exactly one new process";
}

TEST(StartUp, ARestartThatCannotStartTheNewProgramIsReportedBeforeTheProgramEnds)
{
    core::Tdm dm;
    QTemporaryDir cwd;
    const QString missing = QDir(cwd.path()).filePath("gone/saxora");
    core::setRestartExecutable(missing);
    dm.restart_requested = true;
    // every message window is confirmed and read, also the ones after the message loop
    QStringList texts;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* tuzi = qobject_cast<core::Tuzi*>(w); tuzi && tuzi->isVisible()) {
                texts << tuzi->text();
                tuzi->leftButton()->click();
            }
    });
    poll.start();
    const QString before = QDir::currentPath();
    QDir::setCurrent(cwd.path());  // no connection.ini: the login window ends the program at once
    auto* login = new core::Tlogin;
    QTimer::singleShot(15000, [] { QCoreApplication::exit(99); });
    core::runMessageLoop(*qApp, login);
    delete login;
    QDir::setCurrent(before);
    core::setRestartExecutable({});
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0], missingWarning(cwd.path()));
    EXPECT_TRUE(texts[1].contains(missing)) << texts[1].toStdString();
}

TEST(StartUp, ADatabaseThatCannotUpperCaseAccentedLettersIsReportedAndTheLoginWaits)
{
    testing_support::TestDatabase database;
    const std::unique_ptr<db::Connection> admin = database.connectAdmin();
    // the same server, a database whose characters are classified by the C locale
    const QString name = database.name() + QStringLiteral("_c");
    admin->exec(QStringLiteral("create database ") + name +
                QStringLiteral(" template template0 encoding 'UTF8' locale_provider libc lc_collate 'C' lc_ctype 'C'"));
    const db::ConnectSettings s = database.program();
    QTemporaryDir dir;
    ASSERT_TRUE(writeIni(dir.path(), QStringLiteral("[DataBase]\r\nhost=%1\r\ndatabasename=%2\r\nport=%3\r\n").arg(s.host, name).arg(s.port).toUtf8()));
    {
        core::Tdm dm;
        const Seen seen = startIn(dir.path(), true);
        EXPECT_EQ(dm.connect_result, QStringLiteral("Ok"));
        EXPECT_EQ(seen.text, QString(msg::ctypeNotUtf8.arg(name, QStringLiteral("C"))).replace('\r', '\n'));
        EXPECT_TRUE(seen.loginOpenAfter) << "the user may still log in";
        EXPECT_EQ(core::textCaseProblem(dm.conn()), msg::ctypeNotUtf8.arg(name, QStringLiteral("C")));
        // the login window shown again (after a logout) does not say it again
        {
            testing_support::ScriptedUser user;
            core::Tlogin login;
            EXPECT_TRUE(login.checkConnection());
            EXPECT_TRUE(login.checkConnection());
            EXPECT_EQ(user.prompter.notices(), QStringList({msg::ctypeNotUtf8.arg(name, QStringLiteral("C"))}));
        }
        dm.conn().close();
    }
    admin->exec(QStringLiteral("drop database ") + name);

    // the test databases classify by a UTF-8 locale: nothing to report
    core::Tdm dm;
    ASSERT_EQ(dm.conn().connect(database.program()), QStringLiteral("Ok"));
    EXPECT_EQ(core::textCaseProblem(dm.conn()), QString());
}
