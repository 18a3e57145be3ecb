// Installing an offered version: the new program in place of the old one, the
// download recorded, the restart asked for; and nothing of that when any step
// fails.

#include "admin/update/elfcheck.h"
#include "fixture.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QFileInfo>

namespace {

// the real file steps, with the chosen ones failing
class FailingDisk : public admin::InstallDisk {
public:
    // Each flag makes one step fail; with all of them off, the disk behaves like the base class.
    bool failMakeDir = false, failWrite = false, notWritable = false;
    int failRename = 0;  // the rename that fails (1: the old file away, 2: the new file in place)

    bool makeDir(const QString& path, QString* why) override
    {
        if (failMakeDir) return fail(why, "cannot create the folder");
        return InstallDisk::makeDir(path, why);
    }
    bool writeFile(const QString& path, const QByteArray& bytes, unsigned mode, QString* why) override
    {
        if (failWrite) {
            // a disk that fills up half-way: part of the file is there
            InstallDisk::writeFile(path, bytes.left(bytes.size() / 2), mode, why);
            return fail(why, "No space left on device");
        }
        return InstallDisk::writeFile(path, bytes, mode, why);
    }
    bool rename(const QString& from, const QString& to, QString* why) override
    {
        // renames counts from 1 over the disk's life. The test resets it by assigning a fresh
        // FailingDisk.
        if (++renames == failRename) return fail(why, "rename refused");
        return InstallDisk::rename(from, to, why);
    }
    bool writableDir(const QString& path) override { return !notWritable && InstallDisk::writableDir(path); }
    int renames = 0;

private:
    // Writes to why unconditionally, so callers must pass a non-null pointer.
    static bool fail(QString* why, const char* text)
    {
        *why = QString::fromUtf8(text);
        return false;
    }
};

}  // namespace

using Install = UpdateTest;

TEST_F(Install, TheNewProgramTakesThePlaceOfTheOldAndASecondUpdateReplacesTheOldFile)
{
    // The two marks make the payloads differ, so each read-back shows which install is in place.
    const QByteArray first = build("first"), second = build("second");
    publish("1.7.3", ";All;", db::Value::bytes(first), 1);
    frissle->load();
    // On failure the last notice is printed with the assertion.
    ASSERT_TRUE(frissle->install()) << user->prompter.lastNotice().toStdString();
    EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.notices().join(" | ").toStdString();
    EXPECT_EQ(readFile(exe), first);
    EXPECT_EQ(modeOf(exe), 0755) << "the running program's mode bits";
    EXPECT_EQ(readFile(oldFile()), previous);
    EXPECT_FALSE(QFileInfo::exists(exe + ".new"));
    EXPECT_EQ(restarts, QStringList{exe}) << "the restart starts the path captured at start-up";
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(scalar("select verziorol||' -> '||verziora||' by '||user_id from user_friss"),
              QStringLiteral("1.7.1.2 -> 1.7.3 by %1").arg(userId));
    EXPECT_TRUE(loggedOut()) << "the login's logout time is written";
    EXPECT_FALSE(dm->conn().transactionAborted());
    // A query succeeding on the same connection shows that no failed or open transaction is left.
    EXPECT_EQ(dm->conn().open("select 1").text(0, 0), QStringLiteral("1")) << "no transaction left open";

    // the same folder again, with the new program running: the previous .old is replaced
    restarts.clear();
    // ;anna; targets the logged-in user by name. Day 2 makes this the newest publication, so it is
    // listed first.
    publish("1.7.4", ";anna;", db::Value::bytes(second), 2);
    frissle->load();
    ASSERT_EQ(offered(), (QStringList{"1.7.4", "1.7.3"}));
    ASSERT_TRUE(frissle->install());
    EXPECT_EQ(readFile(exe), second);
    EXPECT_EQ(readFile(oldFile()), first);
    // The second install replaced saxora.old rather than adding a file next to it.
    EXPECT_EQ(QDir(folder->path() + "/Update").entryList(QDir::Files), QStringList{"saxora.old"});
    EXPECT_EQ(restarts, QStringList{exe});
    EXPECT_EQ(downloads(), 2);
}

TEST_F(Install, TheNewestPublicationIsInstalledWhateverRowIsSelected)
{
    const QByteArray older = build("older"), newest = build("newest");
    publish("1.7.5", ";All;", db::Value::bytes(older), 1);
    publish("1.7.6", ";All;", db::Value::bytes(newest), 2);
    frissle->load();
    ASSERT_EQ(offered(), (QStringList{"1.7.6", "1.7.5"}));
    // Row 1 is the older publication; install still takes the newest one.
    frissle->grid()->setCurrentIndex(frissle->grid()->model()->index(1, 0));  // the older one
    ASSERT_TRUE(frissle->install());
    EXPECT_EQ(readFile(exe), newest);
    EXPECT_EQ(scalar("select verziora from user_friss"), QStringLiteral("1.7.6"));
}

TEST_F(Install, AFailureAtAnyStepLeavesThePreviousProgramAndRecordsNothing)
{
    // One disk object serves every case; it is reset and registered again at the start of each.
    FailingDisk disk;
    struct Case {
        const char* what;
        std::function<void()> arrange;  // after a version has been published with a good payload
        const char* notice;             // a part of the notice
    };
    const std::vector<Case> cases = {
        {"an empty payload", [&] { admin().exec("update program set program=''::bytea"); }, "holds no program"},
        {"no payload at all", [&] { admin().exec("update program set program=null"); }, "holds no program"},
        {"a short payload",
         [&] { admin::Tfrissle::setArrivalHook([](QByteArray& b) { b.chop(100); }); },
         "arrived incomplete"},
        {"a payload that is no program", [&] { admin().exec("update program set program=convert_to('#!/bin/sh\n','UTF8')"); }, "not a program"},
        {"a Windows program", [&] { admin().exec("update program set program='\\x4d5a90000300'::bytea || program"); }, "Windows program"},
        {"a folder the program may not write", [&] { disk.notWritable = true; }, "may not write its folder"},
        {"Update is a file", [&] { writeFile(folder->path() + "/Update", "x", 0644); }, "is not a folder"},
        {"Update cannot be created", [&] { disk.failMakeDir = true; }, "cannot create the folder"},
        {"the disk fills up", [&] { disk.failWrite = true; }, "No space left"},
        {"the old file cannot be moved away", [&] { disk.failRename = 1; }, "rename refused"},
        {"the new file cannot be moved in", [&] { disk.failRename = 2; }, "rename refused"},
        {"the record cannot be committed",
         [&] {
             // A deferred constraint trigger fires only at commit, so the insert itself succeeds
             // and the error arrives when the record is committed.
             admin().exec("create function refuse() returns trigger language plpgsql as $$ begin raise exception 'refused at commit'; end $$;"
                          "create constraint trigger late after insert on user_friss deferrable initially deferred"
                          " for each row execute function refuse()");
         },
         "refused at commit"},
    };
    // Each case reuses the fixture's database and window, so everything a case may change is reset
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // a fresh folder and publication; the previous test case leaves nothing behind
        folder = std::make_unique<QTemporaryDir>();
        exe = folder->path() + "/saxora";
        ASSERT_TRUE(writeFile(exe, previous, 0755));
        core::setRestartExecutable(exe);
        // Removes rows, trigger and function a previous case may have left, and clears kilep so
        // loggedOut starts false.
        admin().exec("delete from user_friss; delete from program; drop trigger if exists late on user_friss;"
                     " drop function if exists refuse(); update belepesek set kilep=null");
        // Assigning a fresh disk clears the flags and the rename count before arrange sets them
        // for this case.
        disk = FailingDisk();
        admin::Tfrissle::setInstallDisk(&disk);
        // Clears the hook the short-payload case installs.
        admin::Tfrissle::setArrivalHook({});
        user->prompter.clear();
        publish("1.7.3", ";All;", db::Value::bytes(build("new")), 1);
        c.arrange();
        frissle->load();
        ASSERT_EQ(offered(), QStringList{"1.7.3"});

        // Every check after this holds for each case, whichever step failed.
        EXPECT_FALSE(frissle->install());
        EXPECT_EQ(readFile(exe), previous) << "the previous program, byte for byte";
        EXPECT_EQ(modeOf(exe), 0755) << "still executable";
        EXPECT_EQ(downloads(), 0);
        EXPECT_TRUE(restarts.isEmpty());
        EXPECT_FALSE(dm->restart_requested);
        EXPECT_FALSE(loggedOut());
        EXPECT_FALSE(QFileInfo::exists(exe + ".new")) << "no half-written file is left";
        EXPECT_FALSE(QFileInfo::exists(oldFile()));
        // Exactly one notice per failure, which also guards against an earlier case's notice
        // lingering.
        ASSERT_EQ(user->prompter.notices().size(), 1) << user->prompter.notices().join(" | ").toStdString();
        EXPECT_TRUE(user->prompter.lastNotice().contains(QString::fromUtf8(c.notice))) << user->prompter.lastNotice().toStdString();
        // the session works on: no transaction of the record is left open
        EXPECT_FALSE(dm->conn().transactionAborted());
        // A count of 0 on the program's own connection shows the record was rolled back, not left
        // pending.
        EXPECT_EQ(dm->conn().open("select count(*) from user_friss").text(0, 0), QStringLiteral("0"));
    }
}

TEST_F(Install, AFolderThatMayNotBeWrittenIsFoundBeforeAnythingChanges)
{
    // root may write anywhere, so the check runs as an ordinary user where need be
    const QByteArray payload = build("new");
    // 0555 removes write permission from the folder; the folder is restored to 0700 at the end so
    // it can be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder->path()).constData(), 0555), 0);
    (void)admin::notRunnableHere(payload);  // the machine's own header is read before any fork
    // Returns 0 on success, 1 if the problem is not reported, 2 if swapIn writes anyway; the child
    // exits with the same codes.
    auto check = [&]() -> int {
        admin::Installer installer(exe);
        const QString problem = installer.check(payload, payload.size());
        if (!problem.contains(QStringLiteral("may not write its folder"))) return 1;
        QString why;
        if (installer.swapIn(payload, &why)) return 2;  // even when asked, nothing is written
        return 0;
    };
    int result = -1;
    // Root is not stopped by 0555, so as root the check runs in a child that drops to an
    // unprivileged id.
    if (::geteuid() != 0) {
        result = check();
    } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first, because after setuid the process may no longer change
            // its group. _exit skips the test framework's teardown in the child.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            ::_exit(check());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }
    ::chmod(QFile::encodeName(folder->path()).constData(), 0700);
    EXPECT_EQ(result, 0) << "1: not refused, 2: written anyway, 3: could not become an ordinary user";
    EXPECT_EQ(readFile(exe), previous);
    EXPECT_FALSE(QFileInfo::exists(oldFile()));
}
