// Who is offered which version, and publishing one.

#include "admin/forms_admin.h"
#include "admin/update/frissit.h"
#include "core/dates.h"
#include "core/fmain.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/openers.h"
#include "fixture.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPlainTextEdit>

using Offers = UpdateTest;

// The offer grid must return each expected list in exactly the order shown. Versions at or below
// the running one, published with the All rule, appear in none of the expected lists.
TEST_F(Offers, AudienceAndVersionDecideWhatIsOffered)
{
    const QByteArray program = build("x");
    publish("1.7.1.3", ";All;", db::Value::bytes(program), 1, "for everybody");
    publish("1.7.1.4", ";all;", db::Value::bytes(program), 2);  // stored by hand in lower case: matches nobody
    publish("1.7.1.5", ";ann;", db::Value::bytes(program), 3);
    publish("1.7.1.6", ";anna;", db::Value::bytes(program), 4, "for anna");
    publish("1.7.1.7", ";a_b;", db::Value::bytes(program), 5);
    // One audience field can list two names, each between semicolons, and the cases below offer
    // this version to both of them.
    publish("1.7.1.10", ";bob;anna;", db::Value::bytes(program), 6, "newest");
    publish("1.7.1.2", ";All;", db::Value::bytes(program), 7);  // the running version
    publish("1.7.1.1", ";All;", db::Value::bytes(program), 8);  // older
    // These users are created before any login. Their names cover an underscore, a different
    // letter in its place, and an apostrophe, so they test how the audience text is matched.
    for (const char* name : {"ann", "a_b", "aXb", "bob", "O'Neil"}) addUser(QString::fromUtf8(name));

    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"anna", {"1.7.1.10", "1.7.1.6", "1.7.1.3"}},  // newest publication first; 1.7.1.10 is newer part by part
        {"ann", {"1.7.1.5", "1.7.1.3"}},               // not anna's: a name that begins with it
        {"a_b", {"1.7.1.7", "1.7.1.3"}},
        {"aXb", {"1.7.1.3"}},  // "_" in a published name matches only itself
        {"bob", {"1.7.1.10", "1.7.1.3"}},
        {"O'Neil", {"1.7.1.3"}},  // an apostrophe in the name keeps the statement whole
    };
    for (const auto& [name, expected] : cases) {
        loginAs(QString::fromUtf8(name));
        // Load runs after every login, because the offered list depends on the user who is logged
        // in when it is loaded.
        frissle->load();
        // The name is streamed into the failure message so that a failing case can be identified.
        EXPECT_EQ(offered(), expected) << name;
    }
    // None of the six logins may raise a notice. A name with an apostrophe, or an audience that
    // matches nobody, must give a shorter list, not an error message.
    EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.notices().join(" | ").toStdString();

    // the description follows the row under the cursor
    loginAs("anna");
    frissle->load();
    // Right after load the first row is current, so the description shows the text of the top row,
    // 1.7.1.10.
    EXPECT_EQ(frissle->description()->toPlainText(), QStringLiteral("newest"));
    // Row 1 of this user's list is 1.7.1.6. Moving the cursor there must swap the description
    // without another load.
    frissle->grid()->setCurrentIndex(frissle->grid()->model()->index(1, 0));
    EXPECT_EQ(frissle->description()->toPlainText(), QStringLiteral("for anna"));
    EXPECT_EQ(frissle->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Version"));
    EXPECT_EQ(frissle->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date"));
    // The date column shows the stored timestamp in the program's dotted date format.
    EXPECT_EQ(frissle->grid()->model()->index(0, 1).data().toString(), QStringLiteral("2024.03.07 10:00:00"));
}

class Publishing : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        // The maintainer account is created here because only it may publish. The last test logs
        // in as another user to see the refusal.
        addUser(core::Tf_main::maintainerName(), QStringLiteral("D"));
        loginAs(core::Tf_main::maintainerName());
        // The fixture owns this form and deletes it in TearDown before the base teardown runs.
        frissit = new admin::Tfrissit;
        file = QDir(folder->path()).filePath(QStringLiteral("new-build"));
        // The built program is written with executable permissions. The refusal cases return to
        // this path as their valid file.
        ASSERT_TRUE(writeFile(file, build("published"), 0755));
        frissit->exeField()->setText(file);
        frissit->versionField()->setText(QStringLiteral("1.7.2"));
        frissit->dateField()->setText(QStringLiteral("2024.05.06 07:08:09"));
        frissit->descriptionField()->setPlainText(QStringLiteral("O'Brien's fixes"));
        // The rule is entered in lower case. The first test expects it stored as ";All;", the
        // spelling the offer match accepts, unlike the hand-stored ";all;" in the offers test.
        frissit->usersField()->setPlainText(QStringLiteral(";all;"));
    }
    void TearDown() override
    {
        delete frissit;
        UpdateTest::TearDown();
    }
    // Counting rows of the program table shows whether a refused or declined publish left anything
    // behind.
    int rows() { return scalar(QStringLiteral("select count(*) from program")).toInt(); }

    admin::Tfrissit* frissit = nullptr;
    QString file;
};

TEST_F(Publishing, StoresTheFileByteForByteAndAllAsTheRuleMatchesIt)
{
    // ment returns true on success. On failure, the last notice says why.
    ASSERT_TRUE(frissit->ment()) << user->prompter.lastNotice().toStdString();
    EXPECT_TRUE(user->prompter.notices().isEmpty());
    const QByteArray bytes = readFile(file);
    EXPECT_EQ(scalar("select userek from program"), QStringLiteral(";All;"));
    EXPECT_EQ(scalar("select verzioszam from program"), QStringLiteral("1.7.2"));
    EXPECT_EQ(scalar("select descr from program"), QStringLiteral("O'Brien's fixes"));
    EXPECT_EQ(scalar("select datum from program"), QStringLiteral("2024.05.06 07:08:09"));
    // The database computes the length and MD5, and both are compared with the local file, so any
    // change to the bytes on the way is caught.
    EXPECT_EQ(scalar("select octet_length(program) from program").toInt(), bytes.size());
    EXPECT_EQ(scalar("select md5(program) from program"),
              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    // and everybody is offered it
    loginAs("anna");
    frissle->load();
    EXPECT_EQ(offered(), QStringList{"1.7.2"});

    // the fields stay for the next showing; the date is now again
    frissit->show();
    EXPECT_EQ(frissit->versionField()->text(), QStringLiteral("1.7.2"));
    EXPECT_EQ(frissit->usersField()->toPlainText(), QStringLiteral(";all;"));
    const QDateTime shown = QDateTime::fromString(frissit->dateField()->text(), core::dateTimeFormat);
    EXPECT_LE(qAbs(shown.secsTo(QDateTime::currentDateTime())), 5) << frissit->dateField()->text().toStdString();
    frissit->hide();

    // useOwnPath fills the exe field with the fixture's exe, the path recorded when the program
    // started.
    frissit->useOwnPath();
    EXPECT_EQ(frissit->exeField()->text(), exe) << "the path captured at start-up";
}

TEST_F(Publishing, RefusesAFileThatIsNoProgramAndIncompleteFields)
{
    const QString script = QDir(folder->path()).filePath(QStringLiteral("script"));
    ASSERT_TRUE(writeFile(script, "#!/bin/sh\necho hello\n", 0755));
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* notice;  // a part of the notice
        int lines;
    };
    const std::vector<Case> cases = {
        {"a script", [&] { frissit->exeField()->setText(script); }, "not a program", 1},
        {"a missing file", [&] { frissit->exeField()->setText(script + "-gone"); }, "cannot be read", 1},
        {"a date that is none", [&] { frissit->dateField()->setText("2024.02.30 10:00:00"); }, "'Dátum:' is not a date", 1},
        {"every field empty",  // every missing field, one per line, in one notice
         [&] {
             frissit->exeField()->clear();
             frissit->versionField()->setText("  ");
             frissit->dateField()->setText("tomorrow");
             frissit->usersField()->clear();
         },
         "The field 'Exe:' is empty!", 4},
    };
    // Each case starts from four valid fields, so only the field its arrange step spoils can cause
    // the refusal.
    for (const Case& c : cases) {
        frissit->exeField()->setText(file);
        frissit->versionField()->setText(QStringLiteral("1.7.2"));
        frissit->dateField()->setText(QStringLiteral("2024.05.06 07:08:09"));
        frissit->usersField()->setPlainText(QStringLiteral(";all;"));
        c.arrange();
        EXPECT_FALSE(frissit->ment()) << c.what;
        const QString notice = user->prompter.lastNotice();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.notice))) << c.what << ": " << notice.toStdString();
        // Notice lines are separated by carriage returns, so the line count is the number of '\r'
        // plus one. The empty case expects four lines: empty exe, a version of only spaces, a date
        // that does not parse, and empty users.
        EXPECT_EQ(notice.count('\r') + 1, c.lines) << c.what << ": " << notice.toStdString();
        EXPECT_EQ(rows(), 0) << c.what;
    }
}

TEST_F(Publishing, ABuildForAnotherComputerIsStoredOnlyAfterAQuestion)
{
    QByteArray other = build("another machine");
    ASSERT_EQ(other[5], char(1)) << "a little-endian test machine";
    // The ternary always picks the value the build does not already carry, so the file names the
    // other machine whichever of the two the test runs on. Byte 19 is zeroed alongside it.
    other[18] = char(other[18] == char(183) ? 62 : 183);  // AArch64 here, x86-64 there
    other[19] = 0;
    ASSERT_TRUE(writeFile(file, other, 0755));
    // The scripted prompter answers the next question with no, so ment must stop after asking and
    // store nothing.
    user->prompter.answer(false);
    EXPECT_FALSE(frissit->ment());
    ASSERT_EQ(user->prompter.questions().size(), 1);
    EXPECT_TRUE(user->prompter.questions()[0].contains(QStringLiteral("Store it anyway?")));
    EXPECT_EQ(rows(), 0);
    // The same file, published again with a yes answer, is stored; only the question stood in the
    // way.
    user->prompter.answer(true);
    EXPECT_TRUE(frissit->ment());
    EXPECT_EQ(rows(), 1);
}

TEST_F(Publishing, OnlyTheMaintainerPublishes)
{
    loginAs("anna");
    // A logged-in user other than the maintainer is refused with the noRight message.
    EXPECT_FALSE(frissit->ment());
    EXPECT_EQ(user->prompter.lastNotice(), msg::noRight);
    EXPECT_EQ(rows(), 0);
}

TEST_F(Publishing, TheMainWindowOpensBothWindowsThroughTheirOpeners)
{
    // createForms registers the openers checked below, and destroyForms at the end removes them
    // again.
    admin::createForms();
    EXPECT_TRUE(core::hasOpener("Tfrissle"));
    EXPECT_TRUE(core::hasOpener("Tfrissit"));
    // Each handler runs when its window is shown and rejects it, so openWindow returns instead of
    // waiting on a modal window.
    when<admin::Tfrissit>("Tfrissit", [](admin::Tfrissit* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("frissit"));
        w->reject();
    });
    when<admin::Tfrissle>("Tfrissle", [](admin::Tfrissle* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Online Update"));
        w->reject();
    });
    EXPECT_TRUE(core::openWindow("Tfrissit"));
    EXPECT_TRUE(core::openWindow("Tfrissle"));
    // shownWindows records the windows in the order they were opened.
    EXPECT_EQ(user->modal.shownWindows(), (QStringList{"Tfrissit", "Tfrissle"}));
    admin::destroyForms();
    EXPECT_FALSE(core::hasOpener("Tfrissle"));
}
