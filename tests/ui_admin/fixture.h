/*
 * UpdateTest extends WindowTest for the update window's tests. SetUp makes a temporary folder
 * holding an executable file of known bytes and points the restart path at it. It swaps the
 * restarter for one that only records paths, adds and logs in user anna with a recorded login row,
 * and then creates the window. TearDown deletes the window and resets the restarter, install disk,
 * arrival hook and restart path before the folder and database go, so no seam carries over into
 * the next test. The remaining helpers publish program rows, build payloads, write and inspect
 * files, and read the offer list.
 */
#pragma once
// A fresh database, a folder standing in for the program's own folder with a
// "previous" executable in it, the restart seam recording instead of
// restarting, and helpers to publish versions and read back files.

#include "admin/update/frissle.h"
#include "admin/update/installer.h"
#include "core/datam.h"
#include "core/startup.h"
#include "support/qtprint.h"
#include "support/windowtest.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

class UpdateTest : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        exe = QDir(folder->path()).filePath(QStringLiteral("saxora"));
        // 100 copies of a 21-byte line: 2100 bytes the tests compare against after a failed or
        // replaced install.
        previous = QByteArray("the previous program\n").repeated(100);
        ASSERT_TRUE(writeFile(exe, previous, 0755));
        core::setRestartExecutable(exe);  // what main() captures at start-up
        admin::Tfrissle::setRestarter([this](const QString& path) { restarts << path; });
        userId = addUser(QStringLiteral("anna"));
        loginAs(QStringLiteral("anna"));
        // login_id is the be_id of this belepesek row; loggedOut later checks that row's kilep
        // column.
        dm->login_id = admin()
                           .open(QStringLiteral("insert into belepesek (belep,username,user_id,sikeres) values (now(),'anna',:u,'true') returning be_id"),
                                 {{"u", userId}})
                           .row(0)
                           .toInt(QStringLiteral("be_id"));
        frissle = new admin::Tfrissle;
    }

    void TearDown() override
    {
        // The window goes first, while the seams it may use are still set.
        delete frissle;
        admin::Tfrissle::setRestarter({});
        admin::Tfrissle::setInstallDisk(nullptr);
        admin::Tfrissle::setArrivalHook({});
        core::setRestartExecutable({});
        folder.reset();
        WindowTest::TearDown();
    }

    int addUser(const QString& name, const QString& rights = QStringLiteral("C"))
    {
        // An upsert: adding an existing name updates its rights and returns the existing user_id
        // instead of failing on the unique name.
        return admin()
            .open(QStringLiteral("insert into users (user_name,password,teljnev,jog) values (:n, md5('pw'), :n, :j)"
                                 " on conflict (user_name) do update set jog=excluded.jog returning user_id"),
                  {{"n", name}, {"j", rights}})
            .row(0)
            .toInt(QStringLiteral("user_id"));
    }

    // a program row published `day` days after a fixed date (later days are newer publications)
    int publish(const QString& version, const QString& users, const db::Value& program, int day = 0,
                const QString& descr = QStringLiteral("what is new"))
    {
        // Publication time is a fixed base plus day days, so day 2 counts as newer than day 1.
        return admin()
            .open(QStringLiteral("insert into program (verzioszam,datum,program,userek,descr)"
                                 " values (:v, timestamp '2024-03-01 10:00:00' + make_interval(days => :d), :p, :u, :de) returning verz_id"),
                  {{"v", version}, {"d", day}, {"p", program}, {"u", users}, {"de", descr}})
            .row(0)
            .toInt(QStringLiteral("verz_id"));
    }

    // an executable of this computer's kind: the test program's own first pages, then a mark
    static QByteArray build(const QByteArray& mark)
    {
        // The first 8192 bytes of the running test binary give the payload this machine's
        // executable header. Different marks give payloads that differ only at the end.
        QFile self(QStringLiteral("/proc/self/exe"));
        EXPECT_TRUE(self.open(QIODevice::ReadOnly));
        return self.read(8192) + mark;
    }

    static bool writeFile(const QString& path, const QByteArray& bytes, int mode)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return false;
        f.close();
        // The mode is set explicitly after closing, so the file gets exactly that mode regardless
        // of the umask.
        return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A missing file reads as the text (missing), so a comparison fails with a readable value.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    static int modeOf(const QString& path)
    {
        struct stat st {};
        // Keeps the permission bits plus setuid, setgid and sticky; -1 when stat fails.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    // the versions the offer list shows, top to bottom
    QStringList offered() const
    {
        QStringList out;
        const QAbstractItemModel* m = frissle->grid()->model();
        // Only column 0 is read: the version shown in each row.
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
        return out;
    }

    QString oldFile() const { return QDir(folder->path()).filePath(QStringLiteral("Update/saxora.old")); }
    int downloads() { return scalar(QStringLiteral("select count(*) from user_friss")).toInt(); }
    // The dataset gives a boolean as the text True, hence the string comparison.
    bool loggedOut() { return scalar(QStringLiteral("select kilep is not null from belepesek where be_id=%1").arg(dm->login_id)) == QStringLiteral("True"); }

    std::unique_ptr<QTemporaryDir> folder;
    QString exe;
    QByteArray previous;
    QStringList restarts;
    int userId = 0;
    admin::Tfrissle* frissle = nullptr;
};
