// The login against a real server: both paths, the audit rows, the rights, the
// update check, logout and login again on the same session.

#include "core/messages.h"
#include "core/openers.h"
#include "fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

// Each case logs in again on the same session, hiding the main window first. Every attempt adds
// one audit row, and its be_id becomes dm->login_id whether the login succeeds or not.
TEST_F(CoreWindows, LoginAttemptsAndTheirAuditRows)
{
    const int anna = addUser("anna", "secret", "CD", "Kiss Anna");
    const int guest = addUser("guest", QString(), "A", "Guest Reader");
    struct Case {
        QString typed, password;
        int userId;  // 0: refused
    };
    // The refused cases cover a wrong password, a name differing only in case, an empty password
    // for a protected account, quote-laden names, and a password typed for the password-less
    // guest.
    const std::vector<Case> cases = {
        {"anna", "secret", anna},
        {"  anna  ", "secret", anna},  // the query trims, the audit row keeps the blanks
        {"anna", "wrong", 0},
        {"Anna", "secret", 0},  // names compare exactly
        {"anna", "", 0},        // an account with a password needs it
        {"x' or '1'='1", "secret", 0},
        {"x' or '1'='1", "", 0},
        {"anna' --", "secret", 0},
        {"guest", "", guest},  // no password: only with an empty field
        {" guest", "", guest},
        {"guest", "guest", 0},
        {"nobody", "x", 0},
    };
    int rows = auditRows();
    for (const Case& c : cases) {
        const std::string what = (c.typed + " / " + c.password).toStdString();
        user->prompter.clear();
        main->hide();
        const bool in = logIn(c.typed, c.password);
        EXPECT_EQ(in, c.userId != 0) << what;
        EXPECT_EQ(user->prompter.notices(), c.userId ? QStringList() : QStringList{msg::wrongLogin}) << what;
        // rows is raised before the comparison, so each attempt, refused ones included, must add
        // exactly one row.
        EXPECT_EQ(auditRows(), ++rows) << what;
        auto a = lastAudit();
        EXPECT_EQ(a["be_id"].toInt(), dm->login_id) << what;
        EXPECT_EQ(a["username"], c.typed) << what;
        // Boolean columns come back from the dataset as the text "True" or "False".
        EXPECT_EQ(a["sikeres"], c.userId ? "True" : "False") << what;
        EXPECT_EQ(a["user_id"], c.userId ? QString::number(c.userId) : QString()) << what;
        EXPECT_EQ(a["has_belep"], "True") << what;
        EXPECT_EQ(a["has_kilep"], "False") << what;
        // With an empty password field, all four workstation columns stay null. With a password
        // typed, they hold the echo page's address and this machine's adapter, OS text and display
        // language.
        if (c.password.isEmpty()) {
            EXPECT_EQ(a["no_facts"], "True") << what;
        } else {
            EXPECT_EQ(a["ip_cim"], "198.51.100.23") << what;
            EXPECT_EQ(a["mac"], workstation::adapterAddress()) << what;
            EXPECT_EQ(a["win_ver"], workstation::osText()) << what;
            EXPECT_TRUE(a["win_ver"].contains(" (version ")) << what;
            EXPECT_EQ(a["win_nyelv"].toInt(), workstation::displayLanguage()) << what;
        }
        EXPECT_EQ(main->isVisible(), in) << what;
        if (in) {
            EXPECT_EQ(dm->current_user_id, c.userId) << what;
            // The expected name is the stored one, without the blanks of "  anna  " or " guest".
            EXPECT_EQ(dm->current_user_name, c.userId == anna ? "anna" : "guest") << what;
            EXPECT_EQ(dm->rights, c.userId == anna ? "CD" : "A") << what;
            EXPECT_EQ(main->userLabel()->text(), c.userId == anna ? "user: Kiss Anna" : "user: Guest Reader") << what;
            EXPECT_FALSE(login->isVisible()) << what;
        }
    }
    // No attempt, refused or accepted, ended the program.
    EXPECT_EQ(ended, 0);

    // no IP-echo page: "Local", and the login goes on
    echo.reset();
    // With the echo server gone, the address column holds "Local" and the login still succeeds.
    main->hide();
    EXPECT_TRUE(logIn("anna", "secret"));
    EXPECT_EQ(lastAudit()["ip_cim"], "Local");
}

// An account with empty rights is refused: logIn returns false, noRight is shown and the program
// ends once. The audit row is still written as successful, with the user's id.
TEST_F(CoreWindows, EmptyRightsEndTheProgramThoughTheAuditSaysTrue)
{
    const int id = addUser("blocked", "pw", "");
    EXPECT_FALSE(logIn("blocked", "pw"));
    EXPECT_EQ(user->prompter.notices(), QStringList{msg::noRight});
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(main->isVisible());
    auto a = lastAudit();
    EXPECT_EQ(a["sikeres"], "True");
    EXPECT_EQ(a["user_id"], QString::number(id));
}

TEST_F(CoreWindows, UpdateCheckByAudienceAndVersionNumber)
{
    addUser("anna", "secret", "C");
    addUser("a_b", "secret", "C");
    struct Case {
        const char* who;
        const char* userek;  // nullptr: nothing published
        const char* version;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"anna", nullptr, nullptr, false},
        {"anna", ";All;", "1.7.1.3", true},
        {"anna", ";all;", "1.7.1.3", false},  // ";All;" exactly
        {"anna", ";anna;", "1.7.2", true},
        {"anna", ";bob;anna;", "1.8", true},
        {"anna", ";annabel;", "1.7.1.3", false},  // a name that merely begins with it
        {"anna", ";Anna;", "1.7.1.3", false},
        {"anna", ";All;", "1.7.1.2", false},  // the same version
        {"anna", ";All;", "1.7.1.10", true},  // newer part by part, though older as text
        {"anna", ";All;", "1.7.1.1", false},
        {"a_b", ";aXb;", "1.7.1.3", false},  // a wildcard in the name matches only itself
        {"a_b", ";a_b;", "1.7.1.3", true},
    };
    for (const Case& c : cases) {
        // The table is emptied first so each case sees at most one published row.
        admin().exec("delete from program");
        if (c.userek)
            admin().exec("insert into program (verzioszam,datum,userek,descr) values (:v, now(), :u, 'x')",
                         {{"v", c.version}, {"u", c.userek}});
        // update_available is set to the opposite of the expected result before each login, so a
        // check that never ran fails the case.
        dm->update_available = !c.offered;
        main->hide();
        ASSERT_TRUE(logIn(c.who, "secret"));
        EXPECT_EQ(dm->update_available, c.offered) << c.who << " " << (c.userek ? c.userek : "-") << " " << (c.version ? c.version : "");
    }
    // No case of the update check produced a notice.
    EXPECT_TRUE(user->prompter.notices().isEmpty());
}

// A trigger makes every insert into belepesek raise. The login still succeeds and shows one notice
// carrying the database error, login_id stays 0, and the first login's row is left as it was.
TEST_F(CoreWindows, FailedAuditInsertIsShownAndStampsNoEarlierRow)
{
    const int anna = addUser("anna", "secret", "CD");
    addUser("guest", QString(), "A");
    ASSERT_TRUE(logIn("anna", "secret"));
    const int first = dm->login_id;
    main->close();  // the earlier login has ended
    // The earlier row's success flag, user id and logout time, joined, to compare after the failed
    // inserts.
    const QString firstRow = scalar(QStringLiteral("select concat_ws('|', sikeres, user_id, kilep) from belepesek where be_id=%1").arg(first));
    admin().exec("create function refuse_audit() returns trigger language plpgsql as $$ begin raise exception 'audit refused'; end $$");
    admin().exec("create trigger refuse_audit before insert on belepesek for each row execute function refuse_audit()");

    for (const auto& [name, password] : std::vector<std::pair<QString, QString>>{{"anna", "secret"}, {"guest", ""}}) {
        user->prompter.clear();
        main->hide();
        ended = 0;
        // the user was found before the insert failed, so the login goes on
        EXPECT_TRUE(logIn(name, password)) << name.toStdString();
        ASSERT_EQ(user->prompter.notices().size(), 1);
        EXPECT_TRUE(user->prompter.notices()[0].contains("audit refused"));
        EXPECT_EQ(dm->login_id, 0);
        EXPECT_EQ(dm->current_user_name, name);
        EXPECT_FALSE(dm->rights.isEmpty());  // the session was usable afterwards
        // Only the first row exists, so the refused inserts added nothing.
        EXPECT_EQ(scalar("select count(*) from belepesek"), "1");
        EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', sikeres, user_id, kilep) from belepesek where be_id=%1").arg(first)), firstRow);
        // The connection still answers queries after the failed insert.
        EXPECT_EQ(dm->conn().open("select 1 as one").text(0, "one"), "1");
    }
    (void)anna;
}

TEST_F(CoreWindows, LogoutAndLoginAgainOnTheSameSession)
{
    addUser("anna", "secret", "CD");
    // The server backend pid taken before login is compared later to show that the second login
    // reuses the same connection.
    const QString backend = dm->conn().open("select pg_backend_pid() as p").text(0, "p");
    ASSERT_TRUE(logIn("anna", "secret"));
    const int first = dm->login_id;

    // logout stamps kilep on the first row and shows the login window without ending the program.
    main->logout();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(login->userField()->text(), "anna");  // the name stays as typed
    EXPECT_EQ(login->passwordField()->text(), "");  // the password does not
    EXPECT_EQ(scalar(QStringLiteral("select kilep is not null from belepesek where be_id=%1").arg(first)), "True");

    // whoever sits down next and only presses Enter is not let in
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(login->passwordField(), &enter);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(user->prompter.notices(), QStringList{msg::wrongLogin});
    user->prompter.clear();

    ASSERT_TRUE(logIn("anna", "secret"));
    const int second = dm->login_id;
    EXPECT_NE(second, first);
    // There are three rows: the first login, the refused Enter, and the second login.
    EXPECT_EQ(auditRows(), 3);
    EXPECT_EQ(dm->conn().open("select pg_backend_pid() as p").text(0, "p"), backend);  // no reconnect
    EXPECT_EQ(scalar(QStringLiteral("select kilep is null from belepesek where be_id=%1").arg(second)), "True");

    // after a logout, a later close that Logout did not start ends the program
    main->close();
    // This close ends the program and stamps the second row's logout time.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scalar(QStringLiteral("select kilep is not null from belepesek where be_id=%1").arg(second)), "True");
    EXPECT_TRUE(user->prompter.notices().isEmpty());
}

TEST_F(CoreWindows, ExitAndTitleBarCloseRecordTheLogoutAndEnd)
{
    addUser("anna", "secret", "CD");
    // Both ways, the Exit menu item and closing the main window, end the program, hide both
    // windows and stamp the logout.
    for (const char* how : {"Exit", "close"}) {
        ended = 0;
        login->show();  // each run of the program starts at the login window
        ASSERT_TRUE(logIn("anna", "secret"));
        if (QString(how) == "Exit")
            main->action(main->exitMenu(), "Exit")->trigger();
        else
            main->close();
        EXPECT_EQ(ended, 1) << how;
        EXPECT_FALSE(main->isVisible()) << how;
        EXPECT_FALSE(login->isVisible()) << how;
        EXPECT_EQ(lastAudit()["has_kilep"], "True") << how;
    }
}

TEST_F(CoreWindows, EnterInThePasswordFieldLogsIn)
{
    addUser("anna", "secret", "CD");
    login->show();
    login->userField()->setText("anna");
    login->passwordField()->setText("secret");
    // invokeMethod emits the field's returnPressed signal directly, so the login runs as if Enter
    // had been pressed.
    QMetaObject::invokeMethod(login->passwordField(), "returnPressed");
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(dm->current_user_name, "anna");
    // The login window is kept above other windows.
    EXPECT_TRUE(login->windowFlags() & Qt::WindowStaysOnTopHint);
}
