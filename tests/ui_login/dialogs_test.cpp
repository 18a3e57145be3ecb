// The windows of the Options menu (password change, database backup), the message
// window's buttons, and what every window of the login and main window offers to
// screen readers.

#include "buildconfig.h"
#include "core/amentes.h"
#include "core/jelszomod.h"
#include "core/messages.h"
#include "core/uzenetm.h"
#include "core/uzenetmod.h"
#include "fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

struct PasswordForm {
    QString user;  // null: leave what the window put there
    QString old, new1, new2;
};

}  // namespace

class OptionsWindows : public CoreWindows {
protected:
    // Options > Change password, filled in and saved; whether the window closed
    bool changePassword(const PasswordForm& f)
    {
        bool closed = false;
        // The handler runs when the window is shown modally, so it must be registered before the
        // menu action fires. It first checks that the window opened with the logged-in user's name
        // and an empty old-password field, and only then fills the fields and clicks Save.
        user->modal.on("Tjelszom", [&](QDialog* w) {
            auto* j = static_cast<core::Tjelszom*>(w);
            EXPECT_EQ(j->userField()->text(), dm->current_user_name);
            EXPECT_TRUE(j->oldField()->text().isEmpty());
            if (!f.user.isNull()) j->userField()->setText(f.user);
            j->oldField()->setText(f.old);
            j->newField()->setText(f.new1);
            j->repeatField()->setText(f.new2);
            j->saveButton()->click();
            // This is read right after the Save click, while the handler is still running. A
            // window that refused the change stays visible, so closed stays false.
            closed = !j->isVisible();
        });
        // Triggering the menu item opens Tjelszom modally, and the handler above runs before
        // trigger returns. By the time of the return below, closed holds the outcome.
        main->action(main->optionsMenu(), "Change password")->trigger();
        return closed;
    }
    // coalesce turns a NULL password column into the text "null", so a password-less account can
    // be compared as a string, as the guest test does.
    QString storedPassword(const QString& name)
    {
        return admin().open("select coalesce(password,'null') as p from users where user_name=:n", {{"n", name}}).text(0, "p");
    }
    // The hash is made by the database's own md5, so the expected value is built the same way
    // addUser stores it with md5(:p).
    QString md5(const QString& s) { return admin().open("select md5(:s) as m", {{"s", s}}).text(0, "m"); }
};

// All cases run on one logged-in session, so their order matters. The last two cases change anna's
// password to n1, then use n1 as the old password to set "it's". This also checks a quote inside a
// new password.
TEST_F(OptionsWindows, PasswordChangeOfTheLoggedInUserOnly)
{
    addUser("anna", "secret", "C");
    addUser("bob", "bobpw", "C");
    ASSERT_TRUE(logIn("anna", "secret"));
    struct Case {
        PasswordForm form;
        QString notice;  // "" none
        bool closes;
        QString annaAfter;  // the password anna then has
    };
    // Every refused case must leave anna's hash at "secret". The quote-laden name and the name
    // with a trailing blank both give "Password Error", and bob's row is checked unchanged after
    // every case.
    const std::vector<Case> cases = {
        {{QString(), "wrong", "n1", "n1"}, "Password Error", false, "secret"},
        {{QString(), "secret", "n1", "n2"}, msg::passwordsDiffer, false, "secret"},
        {{"bob", "bobpw", "n1", "n1"}, "", false, "secret"},  // another user's row: nothing happens
        {{"x' or '1'='1", "secret", "n1", "n1"}, "Password Error", false, "secret"},
        {{"anna ", "secret", "n1", "n1"}, "Password Error", false, "secret"},  // the name is taken as typed
        {{QString(), "secret", "n1", "n1"}, "", true, "n1"},
        {{QString(), "n1", "it's", "it's"}, "", true, "it's"},
    };
    for (const Case& c : cases) {
        // The notices are cleared per case, so each comparison sees only what that attempt
        // produced.
        user->prompter.clear();
        // The typed user and old password label a failing case in the test output.
        EXPECT_EQ(changePassword(c.form), c.closes) << c.form.user.toStdString() << "/" << c.form.old.toStdString();
        EXPECT_EQ(user->prompter.notices(), c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
        // Both hashes are checked after every case, so an attempt that reported failure but still
        // wrote a row shows up at once.
        EXPECT_EQ(storedPassword("anna"), md5(c.annaAfter));
        EXPECT_EQ(storedPassword("bob"), md5("bobpw"));
    }
    // The main window is hidden before the next login, as the login tests do. Logging in with
    // "it's" shows the login checks the hash the window stored.
    main->hide();
    EXPECT_TRUE(logIn("anna", "it's"));
}

// The guest row has a NULL password. An empty old password, matching the empty field that lets
// guest log in, still gives "Password Error", and the column stays NULL.
TEST_F(OptionsWindows, AnAccountWithoutPasswordCannotSetOne)
{
    addUser("guest", QString(), "A");
    ASSERT_TRUE(logIn("guest", ""));
    EXPECT_FALSE(changePassword({QString(), "", "new", "new"}));
    EXPECT_EQ(user->prompter.notices(), QStringList{"Password Error"});
    EXPECT_EQ(storedPassword("guest"), "null");
}

// The fixture for the backup window holds a temporary directory for dump files and scripts, and
// the Tamentes window reached through core::Forms. It logs in as admin so the window's right check
// passes.
class Backup : public CoreWindows {
protected:
    void SetUp() override
    {
        CoreWindows::SetUp();
        ASSERT_TRUE(dir.isValid());
        window = core::Forms::ensure<core::Tamentes>("Tamentes");
        loginAs("admin");  // a backup needs the right D
    }
    void TearDown() override
    {
        // The file chooser and dump program are static hooks on Tamentes. They are cleared here so
        // that a hook capturing one test's locals or temporary paths never reaches the next test.
        core::Tamentes::setFileChooser({});
        core::Tamentes::setDumpProgram({});
        CoreWindows::TearDown();
    }
    // Every file a test makes lives under the temporary directory, which goes away with the
    // fixture.
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString read(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened reads as "<missing>", so a failed comparison prints a
        // telling value instead of an empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    void write(const QString& file, const QByteArray& text, bool executable = false)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // Only the owner's execute bit is added, which is what the scripts need to be started as
        // the dump program.
        if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QTemporaryDir dir;
    core::Tamentes* window = nullptr;
};

// The chooser hook answers three clicks in turn. "nightly" has no extension and lands in the field
// as "nightly.sql". "full.sql" is kept as given. The null answer of a cancelled dialog leaves
// "full.sql" in place.
TEST_F(Backup, FileButtonTakesTheChosenNameWithTheSqlFilter)
{
    QString filterSeen;
    std::vector<QString> answers = {path("nightly"), path("full.sql"), QString()};
    size_t next = 0;
    core::Tamentes::setFileChooser([&](QWidget*, const QString&, const QString& filter) {
        filterSeen = filter;
        return answers[next++];
    });
    window->fileButton()->click();
    // The window passes the filter as a description, a pipe, then the pattern.
    EXPECT_EQ(filterSeen, "SQL file (.sql)|*.sql");
    EXPECT_EQ(window->fileField()->text(), path("nightly.sql"));
    window->fileButton()->click();
    EXPECT_EQ(window->fileField()->text(), path("full.sql"));
    window->fileButton()->click();  // cancelled: the name stays
    EXPECT_EQ(window->fileField()->text(), path("full.sql"));
}

// This runs the real dump program against the test database. The full name "Backup Probe" given to
// addUser must show up in the dump, which proves table rows are written and not just the schema.
TEST_F(Backup, StartWritesAPlainSqlDumpOfTheDatabase)
{
    addUser("anna", "secret", "C", "Backup Probe");
    window->fileField()->setText(path("backup.sql"));
    EXPECT_TRUE(window->start());
    // news of a success, in a window titled as information rather than as a warning
    EXPECT_EQ(user->prompter.informations(), QStringList{"The database has been saved to " + path("backup.sql") + "."});
    // The two lists are equal, so the success message is the only notice shown.
    EXPECT_EQ(user->prompter.notices(), user->prompter.informations());
    const QString dump = read(path("backup.sql"));
    EXPECT_TRUE(dump.contains("PostgreSQL database dump")) << dump.left(300).toStdString();
    EXPECT_TRUE(dump.contains("CREATE TABLE public.uzenofal"));
    EXPECT_TRUE(dump.contains("Backup Probe"));
    // After a successful dump, no file named after the target with ".part" appended remains in the
    // directory.
    EXPECT_FALSE(QFile::exists(path("backup.sql.part")));
}

// The script writes its arguments, then the PGPASSWORD value, into seen.txt. It then prints an
// error to stderr and exits with status 1. The test checks that this stderr text reaches the
// notice and that the password appears only in the environment.
TEST_F(Backup, PasswordTravelsInTheEnvironmentAndFailuresAreReported)
{
    // a stand-in for pg_dump that notes what it was given, then fails
    const QString seen = path("seen.txt");
    // The script writes the argument list as the first line of seen.txt and the password as the
    // second. The check on the first line further down relies on that order.
    write(path("fake_dump"), ("#!/bin/sh\necho \"$@\" > '" + seen + "'\necho \"pw=$PGPASSWORD\" >> '" + seen + "'\necho 'pg_dump: error: connection refused' >&2\nexit 1\n").toUtf8(), true);
    write(path("old.sql"), "the previous backup");
    core::Tamentes::setDumpProgram(path("fake_dump"));
    window->fileField()->setText(path("old.sql"));
    EXPECT_FALSE(window->start());
    // The notice joins its fixed text and the program's stderr with a carriage return.
    EXPECT_EQ(user->prompter.notices(), QStringList{"The backup has failed:\rpg_dump: error: connection refused"});
    EXPECT_EQ(read(path("old.sql")), "the previous backup");  // a failed dump spoils no earlier backup
    EXPECT_FALSE(QFile::exists(path("old.sql.part")));
    const QString args = read(seen);
    // The expected arguments come from the live connection's settings, so the test holds whatever
    // database and port the suite runs on.
    const db::ConnectSettings& s = dm->conn().settings();
    EXPECT_TRUE(args.contains("--format=plain")) << args.toStdString();
    EXPECT_TRUE(args.contains("--dbname=" + s.database)) << args.toStdString();
    EXPECT_TRUE(args.contains("--username=" SAXORA_DB_USER)) << args.toStdString();
    EXPECT_TRUE(args.contains("--port=" + QString::number(s.port))) << args.toStdString();
    // The trailing newline makes the match cover the whole password and nothing more.
    EXPECT_TRUE(args.contains("pw=" SAXORA_DB_PASSWORD "\n")) << args.toStdString();
    // The first line of seen.txt holds only the command-line arguments, so the password must not
    // appear there.
    EXPECT_FALSE(args.section('\n', 0, 0).contains(SAXORA_DB_PASSWORD)) << args.toStdString();

    struct Case {
        QString program, file, notice;
    };
    // For a program that cannot start, only the prefix up to the path and colon is fixed; the
    // system's reason follows, so just startsWith is checked. A file name of blanks is refused
    // with the request to choose a file.
    const std::vector<Case> cases = {
        {path("no_such_pg_dump"), path("x.sql"), "The backup program " + path("no_such_pg_dump") + " cannot be started: "},
        {QString(), "  ", "Choose the file of the backup first!"},
    };
    for (const Case& c : cases) {
        user->prompter.clear();
        // The empty program in the second case clears the hook set by the earlier case.
        core::Tamentes::setDumpProgram(c.program);
        window->fileField()->setText(c.file);
        EXPECT_FALSE(window->start());
        ASSERT_EQ(user->prompter.notices().size(), 1);
        EXPECT_TRUE(user->prompter.notices()[0].startsWith(c.notice)) << user->prompter.notices()[0].toStdString();
    }
}

// The rights are changed directly on dm after the admin login, and each trigger and each start is
// checked against the value set just before it.
TEST_F(Backup, OnlyTheRightDMakesOne)
{
    // the dump holds every account's password hash and the whole collection
    const QString ran = path("ran.txt");
    // a stand-in for pg_dump that notes it ran and writes the file it is given
    write(path("fake_dump"), ("#!/bin/sh\ntouch '" + ran + "'\nfor a; do case \"$a\" in --file=*) echo dump > \"${a#--file=}\";; esac; done\nexit 0\n").toUtf8(), true);
    core::Tamentes::setDumpProgram(path("fake_dump"));
    // The action is looked up by its menu text. The assertion stops the test before a null action
    // could be triggered.
    QAction* item = main->action(main->optionsMenu(), "Database backup");
    ASSERT_NE(item, nullptr);
    // None of these rights strings contains D, the multi-letter one included.
    for (const char* rights : {"A", "B", "C", "abc"}) {
        user->prompter.clear();
        dm->rights = QString::fromLatin1(rights);
        item->trigger();  // the window does not open
        window->fileField()->setText(path("b.sql"));
        EXPECT_FALSE(window->start());  // nor does its "Start" run, had it been open
        // Each round gives two noRight notices: one from the menu item, one from calling start
        // directly.
        EXPECT_EQ(user->prompter.notices(), (QStringList{msg::noRight, msg::noRight})) << rights;
        EXPECT_FALSE(QFile::exists(ran)) << rights;
    }
    // Across all four rounds the window was never shown modally.
    EXPECT_FALSE(user->modal.shownWindows().contains("Tamentes"));

    dm->rights = QStringLiteral("D");
    user->prompter.clear();
    // With D set, the handler clicks Start as soon as the window opens, so the whole backup runs
    // inside trigger.
    user->modal.on("Tamentes", [](QDialog* w) { static_cast<core::Tamentes*>(w)->startButton()->click(); });
    item->trigger();
    // The script touched ran.txt, so the dump program ran in this round and in none of the refused
    // ones.
    EXPECT_TRUE(QFile::exists(ran));
    EXPECT_EQ(user->prompter.informations(), QStringList{"The database has been saved to " + path("b.sql") + "."});
}

// Tuzi is used on its own, without the fixture, so its buttons and key handling are exactly those
// a user sees.
TEST(MessageWindow, EnterAnswersWhatTheQuestionPresetsAndSuccessIsNoWarning)
{
    // the real window, as the user meets it: Enter alone presses the default button
    core::Tuzi tuzi;
    struct Seen {
        QString caption, defaultButton;
        QStringList buttons;
    };
    // Each call queues a zero-delay timer. It fires once the modal window's event loop is running
    // and records the caption, the visible buttons in left, right, third order, and the default
    // button. It then sends Enter.
    auto pressEnter = [&tuzi](Seen& seen) {
        QTimer::singleShot(0, &tuzi, [&tuzi, &seen] {
            seen.caption = tuzi.windowTitle();
            for (QPushButton* b : {tuzi.leftButton(), tuzi.rightButton(), tuzi.thirdButton()}) {
                if (!b->isVisible()) continue;
                seen.buttons << b->text();
                if (b->isDefault()) seen.defaultButton = b->text();
            }
            // Enter goes to the focused widget if there is one, else to the window, the way a real
            // key press arrives.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &tuzi;
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(target, &up);
            // If Enter did not close the window, reject ends the modal loop so the next step can
            // run.
            if (tuzi.isVisible()) tuzi.reject();  // never hang the suite
        });
    };

    Seen del;
    pressEnter(del);
    // The delete question is preset to No, so Enter makes askQuestion return false.
    EXPECT_FALSE(tuzi.askQuestion(msg::confirmDelete, core::Answer::No)) << "Enter alone never deletes";
    EXPECT_EQ(del.caption, "Confirmation");
    EXPECT_EQ(del.buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(del.defaultButton, "No");

    Seen save;
    pressEnter(save);
    // The save question is preset to Yes, so Enter returns true.
    EXPECT_TRUE(tuzi.askQuestion(msg::confirmSave, core::Answer::Yes));
    EXPECT_EQ(save.defaultButton, "Yes");

    Seen info;
    pressEnter(info);
    // showInformation titles its window "Information" and shows a single Ok button, unlike the
    // "Warning" of showNotice below.
    tuzi.showInformation("The database has been saved to x.sql.");
    EXPECT_EQ(info.caption, "Information");
    EXPECT_EQ(info.buttons, QStringList{"Ok"});

    Seen warning;
    pressEnter(warning);
    tuzi.showNotice(msg::noRight);
    EXPECT_EQ(warning.caption, "Warning");

    Seen unsaved;
    pressEnter(unsaved);
    // Enter presses the default button, Save.
    EXPECT_EQ(tuzi.askUnsaved(msg::unsavedChanges), core::UnsavedChoice::Save);
    EXPECT_EQ(unsaved.buttons, (QStringList{"Save", "Discard", "Keep editing"}));
    EXPECT_EQ(unsaved.defaultButton, "Save");
    // the title bar (or Escape) keeps editing; "Discard" discards
    QTimer::singleShot(0, &tuzi, [&tuzi] { tuzi.reject(); });
    // reject, as from the title bar or Escape, gives KeepEditing and not Discard.
    EXPECT_EQ(tuzi.askUnsaved(msg::unsavedChanges), core::UnsavedChoice::KeepEditing);
    QTimer::singleShot(0, &tuzi, [&tuzi] { tuzi.rightButton()->click(); });
    // The right button is "Discard", so clicking it returns Discard.
    EXPECT_EQ(tuzi.askUnsaved(msg::unsavedChanges), core::UnsavedChoice::Discard);
}

// presetFor picks the preset from the question text alone. The plain delete question and one with
// a quoted name appended both get No; the save and unsaved-changes questions get Yes.
TEST(Questions, ADeleteQuestionPresetsNoAndEveryOtherYes)
{
    EXPECT_EQ(core::Tdm::presetFor(msg::confirmDelete), core::Answer::No);
    EXPECT_EQ(core::Tdm::presetFor(msg::confirmDelete + " (\"Mátra\")"), core::Answer::No);  // the locality tree's
    for (const QString& q : {msg::confirmSave, msg::saveBeforeLocalityName, msg::unsavedChanges})
        EXPECT_EQ(core::Tdm::presetFor(q), core::Answer::Yes) << q.toStdString();
}

// The five windows are listed in the same order as the five captions. Each window's accessible
// name must equal its title, each button with text must carry that text as its accessible name,
// and each label with a buddy must give its buddy the label text.
TEST_F(CoreWindows, EveryWindowNamesItsControlsForScreenReaders)
{
    std::vector<QWidget*> windows = {login, main, core::Forms::ensure<core::Tjelszom>("Tjelszom"),
                                     core::Forms::ensure<core::Tuzenetm>("Tuzenetm"),
                                     core::Forms::ensure<core::Tamentes>("Tamentes")};
    const QStringList captions = {"Login", "Saxora", "Change Password", "Message", "Database backup"};
    for (size_t i = 0; i < windows.size(); ++i) {
        QWidget* w = windows[i];
        const std::string name = w->objectName().toStdString();
        EXPECT_EQ(w->windowTitle(), captions[int(i)]) << name;
        EXPECT_EQ(w->accessibleName(), w->windowTitle()) << name;
        int buttons = 0, fields = 0;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // Buttons without text are neither checked nor counted.
            if (b->text().isEmpty()) continue;
            EXPECT_EQ(b->accessibleName(), b->text()) << name << " " << b->text().toStdString();
            ++buttons;
        }
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (!l->buddy()) continue;
            EXPECT_EQ(l->buddy()->accessibleName(), l->text()) << name << " " << l->text().toStdString();
            ++fields;
        }
        // Every window needs at least two buttons with text, so one that loses its button texts
        // fails here.
        EXPECT_GT(buttons, 1) << name;
        // main and the message window, windows[3], are not required to have labelled fields.
        if (w != main && w != windows[3]) {
            EXPECT_GT(fields, 0) << name;
        }
    }
}

// hasDm reports whether the data module exists. All five windows must be constructible without
// one, and making them must not create one.
TEST(StartUpOrder, WindowsAreMadeBeforeTheDataModuleWithoutUsingIt)
{
    ASSERT_FALSE(core::hasDm());
    core::Tlogin login;
    core::Tf_main main;
    core::Tjelszom password;
    core::Tuzenetm message;
    core::Tamentes backup;
    // The object name is already set once construction ends, as main shows.
    EXPECT_EQ(main.objectName(), "Tf_main");
    EXPECT_FALSE(core::hasDm());
}
