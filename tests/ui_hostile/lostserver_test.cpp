// A server that goes away while a user works: with text typed in an editor, the
// server is stopped; "Save" says the connection is broken and keeps everything
// typed; once the server is back, the next "Save" stores it. The same for a
// list's re-read, the notice board and a search. The server is one of this test's own, so
// that stopping it disturbs no other test.

#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/noticeboard.h"
#include "core/openers.h"
#include "reference/forms_reference.h"
#include "reference/lists/reflist.h"
#include "reference/people/labormod.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"
#include "samples/search/search_panel.h"
#include "support/scripted.h"
#include "support/testdb.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "buildconfig.h"

namespace {

// a private server: started from scripts/pg-sandbox, the schema loaded as the
// template of the shared server is, and stopped and started at will
class OwnServer {
public:
    OwnServer()
    {
        // the server may run as another system user, who must reach its folder
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
        run(QStringLiteral("start"));
        // The env file is looked for in the server folder only after "start" has run; if it cannot
        // be opened the constructor throws, and SetUpTestSuite turns that into startFailure.
        QFile env(QDir(dir_.path()).filePath(QStringLiteral("env")));
        if (!env.open(QIODevice::ReadOnly)) throw std::runtime_error("no env file of the own server");
        // Each line may begin with "export ", which is cut off, and is split at its first '=':
        // "export PGPORT=5433" gives PGPORT → 5433, and "A=b=c" gives A → "b=c". Lines with no
        // '=', or with '=' first (eq <= 0), are skipped.
        for (const QByteArray& line : env.readAll().split('\n')) {
            const QByteArray l = line.startsWith("export ") ? line.mid(7) : line;
            const int eq = int(l.indexOf('='));
            if (eq > 0) vars_.insert(QString::fromUtf8(l.left(eq)), QString::fromUtf8(l.mid(eq + 1)));
        }
        // The schema loader runs with the sandbox's variables laid over the system environment, so
        // it reaches this server and not the shared one; with merged channels, readAll carries its
        // error output into the exception text.
        QProcess load;
        load.setProcessEnvironment(environment());
        load.setProcessChannelMode(QProcess::MergedChannels);
        load.start(testing_support::sourcePath(QStringLiteral("scripts/schema-load")),
                   {QStringLiteral("--create"), QStringLiteral("--prog-password"), QStringLiteral(SAXORA_DB_PASSWORD),
                    QStringLiteral("lost")});
        // The schema load may take up to ten minutes (600000 ms); only the exit code decides
        // whether it worked.
        load.waitForFinished(600000);
        if (load.exitCode() != 0) throw std::runtime_error("schema-load failed: " + load.readAll().toStdString());
    }
    // Runs when TearDownTestSuite deletes the server; the stop comes before dir_ is destroyed,
    // because members are destroyed only after the destructor body.
    ~OwnServer() { run(QStringLiteral("stop")); }

    // stop and start block until the script ends (up to 300000 ms) and throw on a non-zero exit,
    // so a test resumes only once the server is really down or up.
    void stop() { run(QStringLiteral("stop")); }
    void start() { run(QStringLiteral("start")); }

    // The program's own login: the host and port come from the env file, the database is the
    // "lost" one that schema-load created, and the user and password are the build's. A missing
    // PGPORT makes toInt give 0.
    db::ConnectSettings program() const
    {
        db::ConnectSettings s;
        s.host = vars_.value(QStringLiteral("PGHOST"));
        s.port = vars_.value(QStringLiteral("PGPORT")).toInt();
        s.database = QStringLiteral("lost");
        s.user = QStringLiteral(SAXORA_DB_USER);
        s.password = QStringLiteral(SAXORA_DB_PASSWORD);
        return s;
    }
    // The same server and database as program(), but the sandbox's PGUSER and PGPASSWORD; read()
    // uses it as the second session.
    db::ConnectSettings admin() const
    {
        db::ConnectSettings s = program();
        s.user = vars_.value(QStringLiteral("PGUSER"));
        s.password = vars_.value(QStringLiteral("PGPASSWORD"));
        return s;
    }

private:
    QProcessEnvironment environment() const
    {
        // Every variable of the env file overrides one of the same name in the system environment.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (auto it = vars_.begin(); it != vars_.end(); ++it) e.insert(it.key(), it.value());
        return e;
    }
    // Unlike schema-load, the script gets only the system environment plus PGSANDBOX_FAST, not
    // vars_; the folder argument tells it which server to act on. Only standard error goes into
    // the exception text.
    void run(const QString& what)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PGSANDBOX_FAST"), QStringLiteral("1"));
        p.setProcessEnvironment(e);
        p.start(testing_support::sourcePath(QStringLiteral("scripts/pg-sandbox")), {what, dir_.path()});
        p.waitForFinished(300000);
        if (p.exitCode() != 0) throw std::runtime_error("pg-sandbox " + what.toStdString() + " failed: " + p.readAllStandardError().toStdString());
    }

    // Removed with its contents when the OwnServer is destroyed.
    QTemporaryDir dir_;
    // Filled once in the constructor from the env file; empty if that file had no usable line.
    QHash<QString, QString> vars_;
};

class LostServer : public ::testing::Test {
protected:
    // One server serves every test of the suite; stopping it in one test is undone by TearDown's
    // start.
    static void SetUpTestSuite()
    {
        // a server that does not start fails each test with the reason; a failure
        // here would only mark them skipped
        try {
            server = new OwnServer;
        } catch (const std::exception& e) {
            startFailure = e.what();
        }
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // Each test gets a fresh data module connected as the program's user, logged in as admin with
    // the rights that jogok returns, and fresh reference forms.
    void SetUp() override
    {
        ASSERT_NE(server, nullptr) << "the test's own server did not start: " << startFailure;
        dm = std::make_unique<core::Tdm>();
        ASSERT_EQ(dm->conn().connect(server->program()).toStdString(), "Ok");
        user = std::make_unique<testing_support::ScriptedUser>();
        const db::Dataset u = dm->conn().open(QStringLiteral("select user_id, jogok(user_id) as jog from users where user_name='admin'"));
        dm->current_user_id = u.row(0).toInt(QStringLiteral("user_id"));
        dm->current_user_name = QStringLiteral("admin");
        dm->rights = u.text(0, QStringLiteral("jog"));
        reference::createForms();
    }
    void TearDown() override
    {
        if (server) server->start();  // for the next test, also when this one failed half-way
        reference::destroyForms();
        user.reset();
        dm.reset();
    }
    // Opens a new admin connection on every call and returns the first cell, or an empty string
    // when there is no row. The tests also use it for inserts with "returning", so it writes
    // through a second session as well.
    QString read(const QString& sql)
    {
        db::Connection c;
        EXPECT_EQ(c.connect(server->admin()).toStdString(), "Ok");
        const db::Dataset d = c.open(sql);
        return d.isEmpty() ? QString() : d.text(0, 0);
    }

    static OwnServer* server;
    static std::string startFailure;
    std::unique_ptr<core::Tdm> dm;
    std::unique_ptr<testing_support::ScriptedUser> user;
};

OwnServer* LostServer::server = nullptr;
std::string LostServer::startFailure;

}  // namespace

TEST_F(LostServer, SaveSaysTheConnectionIsBrokenKeepsTheTypedTextAndStoresItOnceTheServerIsBack)
{
    const QString country = read(QStringLiteral("insert into orszagt (orszag_nev) values ('Land') returning orszag_kod"));
    const QString city = read(QStringLiteral("insert into varost (varos_nev) values ('Town') returning varos_kod"));
    const QString id = read(QStringLiteral("insert into labort (labor_nev, orszag_kod, varos_kod, iranyitosz, utca_hazsz, letre_user) "
                                           "values ('Museum', %1, %2, '1111', 'Main 1', (select user_id from users where "
                                           "user_name='admin')) returning labor_kod")
                                .arg(country, city));
    auto* editor = core::Forms::get<reference::Tlaborm>(QStringLiteral("Tlaborm"));
    editor->setId(id);
    bool keptAfterFailure = false;
    user->prompter.alwaysAnswer(true);
    user->modal.on(QStringLiteral("Tlaborm"), [&](QDialog*) {
        editor->name()->setText(QStringLiteral("Typed while the server was away"));
        // The server is stopped only after the text is typed, so the editor holds unsaved text
        // when the save fails.
        server->stop();
        editor->saveButton()->click();
        keptAfterFailure = editor->isVisible() && editor->name()->text() == QLatin1String("Typed while the server was away");
        EXPECT_EQ(user->prompter.notices().value(0), msg::connectionBroken);
        server->start();
        // Clearing here means the check after showModal sees only the notices of the second save.
        user->prompter.clear();
        editor->saveButton()->click();
    });
    core::showModal(editor);
    EXPECT_TRUE(keptAfterFailure);
    EXPECT_FALSE(user->prompter.notices().contains(msg::connectionBroken)) << user->prompter.notices().join('|').toStdString();
    EXPECT_EQ(read(QStringLiteral("select labor_nev from labort where labor_kod=") + id), "Typed while the server was away");
}

TEST_F(LostServer, AListsReReadAndTheNoticeBoardSayTheConnectionIsBrokenAndWorkAgainAfterwards)
{
    read(QStringLiteral("insert into orszagt (orszag_nev) values ('Testland') returning orszag_kod"));
    read(QStringLiteral("insert into uzenofal (iro, uzenet) values ((select user_id from users where user_name='admin'), 'hello')"));
    reference::RefList* list = reference::listWindow(QStringLiteral("Torszagt"));
    core::NoticeBoard board;
    // The board is loaded once while the server runs, so the later false comes from a failed
    // re-read, not from a first load.
    ASSERT_TRUE(board.reload());

    server->stop();
    user->prompter.clear();
    list->load();
    EXPECT_EQ(user->prompter.notices().value(0), msg::connectionBroken);
    user->prompter.clear();
    EXPECT_FALSE(board.reload());
    // Exactly one notice: the failed reload reports the broken connection once and nothing more.
    EXPECT_EQ(user->prompter.notices(), QStringList{msg::connectionBroken});

    server->start();
    user->prompter.clear();
    list->load();
    EXPECT_TRUE(list->list().locate(QStringLiteral("orszag_nev"), QStringLiteral("Testland")) >= 0);
    EXPECT_TRUE(board.reload());
    EXPECT_EQ(user->prompter.notices(), QStringList());
    // The single entry is the one inserted at the start of this test.
    ASSERT_EQ(board.entries().size(), 1u);
}

TEST_F(LostServer, ASearchSaysTheConnectionIsBrokenKeepsItsCriteriaAndFindsOnceTheServerIsBack)
{
    read(QStringLiteral("insert into samplet (sample_name, mint_jel, letre_user, letre_date) values ('Basalt', 1, (select "
                        "user_id from users where user_name='admin'), now()), ('Granite', 1, (select user_id from users "
                        "where user_name='admin'), now()) returning sample_id"));
    // The sample forms are made only here, not in SetUp, and destroyed right after the window
    // closes, before the checks.
    samples::createForms();
    samples::Tsamplet2* list = samples::sampleList();
    QStringList whileAway, afterwards;
    QString kept;
    user->modal.on(QStringLiteral("Tsamplet2"), [&](QDialog* d) {
        // the panel is made at the list's first showing
        auto* panel = dynamic_cast<samples::search::Panel*>(list->searchPanel());
        if (!panel) {
            ADD_FAILURE() << "no search panel";
            // Rejecting the dialog ends the modal showing, so openWindow returns even when the
            // panel is missing.
            d->reject();
            return;
        }
        panel->text(QStringLiteral("name"))->setText(QStringLiteral("Bas"));
        server->stop();
        user->prompter.clear();
        panel->keresoClick();
        whileAway = user->prompter.notices();
        kept = panel->text(QStringLiteral("name"))->text();
        server->start();
        user->prompter.clear();
        panel->keresoClick();
        afterwards = user->prompter.notices();
        // Notices and row names go into one list, so the expected {"Basalt"} means no notice and
        // exactly one row: "Granite" does not match "Bas".
        for (int r = 0; r < list->list().rowCount(); ++r) afterwards << list->list().text(r, QStringLiteral("sample_name"));
        d->reject();
    });
    EXPECT_TRUE(core::openWindow(QStringLiteral("Tsamplet2")));
    samples::destroyForms();
    EXPECT_EQ(whileAway.value(0), msg::connectionBroken);
    EXPECT_EQ(kept, "Bas");
    EXPECT_EQ(afterwards, QStringList{QStringLiteral("Basalt")});
}
