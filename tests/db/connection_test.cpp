// The database layer against a real server.

#include "db/connection.h"
#include "db/query.h"
#include "session.h"
#include "support/testdb.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace testing_support;

using db_test::Session;

// Each parameter type comes back as its own value: text with quotes, a backslash, comment marks
// and non-Latin scripts, the int4 maximum, 0.1 and -2.5 as doubles, a null, all 256 bytes, and a
// boolean read as True.
TEST_F(Session, TypedParametersRoundTripExactly)
{
    const QString typed = QStringLiteral("O'Brien \\ ; -- árvíztűrő ΔΣ 石");
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    const db::Dataset d = conn.open(
        QStringLiteral("select :t as t, :i as i, :r as r, :neg as neg, :nothing as nothing, :b as b, :yes as yes"),
        {{"t", typed}, {"i", 2147483647}, {"r", 0.1}, {"neg", -2.5}, {"nothing", db::Value::null()}, {"b", db::Value::bytes(bytes)}, {"yes", true}});
    ASSERT_EQ(d.rowCount(), 1);
    EXPECT_EQ(d.text(0, "t"), typed);
    EXPECT_EQ(d.value(0, "i").toLongLong(), 2147483647);
    EXPECT_DOUBLE_EQ(d.value(0, "r").toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(d.value(0, "neg").toDouble(), -2.5);
    EXPECT_TRUE(d.isNull(0, "nothing"));
    EXPECT_EQ(d.bytes(0, "b"), bytes);
    EXPECT_EQ(d.text(0, "yes"), QStringLiteral("True"));
}

TEST_F(Session, TypedTextNeverChangesTheStatement)
{
    conn.exec(QStringLiteral("insert into item (name) values (:n)"), {{"n", "keep"}});
    // Spliced into the text, this value would close the string and delete rows. A count of 2 and
    // the exact read-back show that it was stored as a name.
    const QString hostile = QStringLiteral("x'); delete from item; --");
    conn.exec(QStringLiteral("insert into item (name) values (:n)"), {{"n", hostile}});
    EXPECT_EQ(conn.open(QStringLiteral("select count(*) from item")).text(0, 0), QStringLiteral("2"));
    EXPECT_EQ(conn.open(QStringLiteral("select name from item where name=:n"), {{"n", hostile}}).text(0, 0), hostile);
}

TEST_F(Session, BeginInsertThenCommitReadsTheNewKeyOnTheSameSession)
{
    // begin leaves the insert open; the next statement commits it and reads currval. currval is
    // per session in PostgreSQL, so it has to run on the session that inserted, as valuesInsertSql
    // and then valuesCurrvalSql do.
    conn.exec(QStringLiteral("begin; insert into item (name) values (:par) "), {{"par", "first"}});
    const db::Dataset k = conn.open(QStringLiteral("commit; select currval('gen_id') as be_id;"));
    ASSERT_EQ(k.rowCount(), 1);
    const int key = k.row(0).toInt("be_id");
    EXPECT_GT(key, 0);
    // committed: a second session sees the row under that key
    db::Connection other;
    ASSERT_EQ(other.connect(database->admin()).toStdString(), "Ok");
    EXPECT_EQ(other.open(QStringLiteral("select name from item where id=%1").arg(key)).text(0, 0), QStringLiteral("first"));
}

TEST_F(Session, FailuresCarrySqlStateAndTheFullMessage)
{
    // One item and a ref pointing at it, so the cases can reach the unique constraint and both
    // directions of the foreign key.
    conn.exec(QStringLiteral("insert into item (id, name) values (1, 'a')"));
    conn.exec(QStringLiteral("insert into ref (item_id) values (1)"));
    struct Case {
        QString sql;
        QString state;
        QString inMessage;
    };
    // The expected SQLSTATE codes are 23505 for a unique violation, 23503 for a foreign key
    // violation, 42601 for a syntax error and 42P01 for an undefined table.
    const std::vector<Case> cases = {
        {"insert into item (name) values ('a')", "23505", "duplicate key value violates unique constraint"},
        {"delete from item where id=1", "23503", "is still referenced from table"},
        {"insert into ref (item_id) values (99)", "23503", "is not present in table"},
        {"select from where", "42601", "syntax error"},
        {"select * from no_such_table", "42P01", "does not exist"},
    };
    for (const auto& c : cases) {
        try {
            conn.exec(c.sql);
            ADD_FAILURE() << "no failure for " << c.sql.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlstate(), c.state) << c.sql.toStdString();
            EXPECT_TRUE(e.message().contains(c.inMessage)) << e.message().toStdString();
            EXPECT_FALSE(e.connectionLost());
        }
    }
    try {
        conn.exec(QStringLiteral("insert into item (name) values ('a')"));
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.detail().contains(QStringLiteral("already exists"))) << "DETAIL is kept apart";
        EXPECT_TRUE(e.message().contains(QStringLiteral("DETAIL:"))) << "and in the full message";
    }
}

TEST_F(Session, ALostSessionIsReportedAndTheNextStatementReconnects)
{
    db::Connection killer;
    ASSERT_EQ(killer.connect(database->admin()).toStdString(), "Ok");
    const QString pid = conn.open(QStringLiteral("select pg_backend_pid()")).text(0, 0);
    // Ends conn's backend from a second session, so conn's next statement finds its session gone.
    killer.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    try {
        conn.open(QStringLiteral("select 1"));
        FAIL() << "the lost session was not reported";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.connectionLost());
        // The loss may be reported as a class 08 connection error or as 57P01, the code for a
        // terminated backend.
        EXPECT_TRUE(e.sqlstate().startsWith(QStringLiteral("08")) || e.sqlstate() == QStringLiteral("57P01")) << e.sqlstate().toStdString();
    }
    // The next statement reconnects without any call from the test, and the differing backend pid
    // shows it is a new session.
    EXPECT_EQ(conn.open(QStringLiteral("select 41+1")).text(0, 0), QStringLiteral("42"));
    EXPECT_NE(conn.open(QStringLiteral("select pg_backend_pid()")).text(0, 0), pid);
}

TEST(ServerRestart, StatementsWorkAgainOnceTheServerIsBack)
{
    // a private server of our own, so the shared test server is left alone
    QTemporaryDir dir;
    // run returns the script's trimmed output, or an empty string after adding a failure on a
    // nonzero exit. Here start prints the path of a file with export lines for the port and
    // password.
    const QString script = testing_support::sourcePath(QStringLiteral("scripts/pg-sandbox"));
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(script, args);
        p.waitForFinished(300000);
        const QString out = QString::fromUtf8(p.readAll()).trimmed();
        if (p.exitCode() != 0) ADD_FAILURE() << "pg-sandbox " << args.join(' ').toStdString() << ": " << out.toStdString();
        return p.exitCode() == 0 ? out : QString();
    };
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ReadOther);
    const QString envFile = run({"start", dir.path()});
    ASSERT_FALSE(envFile.isEmpty());
    // The destructor stops the sandbox server on every way out of the test, including an ASSERT
    // failure that returns early.
    struct StopAtEnd {
        std::function<void()> stop;
        ~StopAtEnd() { stop(); }
    } stopAtEnd{[&] { run({"stop", dir.path()}); }};
    QFile f(envFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    db::ConnectSettings s;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // mid(14) skips the 14 characters of "export PGPORT=", and mid(18) skips the 18 of "export
        // PGPASSWORD=".
        if (line.startsWith("export PGPORT=")) s.port = line.mid(14).toInt();
        if (line.startsWith("export PGPASSWORD=")) s.password = QString::fromUtf8(line.mid(18));
    }
    s.host = QStringLiteral("127.0.0.1");
    s.user = QStringLiteral("postgres");
    s.database = QStringLiteral("postgres");
    // A short connect timeout keeps the reconnect attempts made while the server is down from
    // stalling the test.
    s.connectTimeoutSeconds = 3;
    db::Connection c;
    ASSERT_EQ(c.connect(s).toStdString(), "Ok");
    const QString port = QString::number(s.port);
    run({"stop", dir.path()});
    // Both statements fail while the server is down; the second must also report the loss through
    // connectionLost.
    EXPECT_THROW(c.open(QStringLiteral("select 1")), db::DbError);
    try {
        c.open(QStringLiteral("select 1"));
        ADD_FAILURE() << "a statement succeeded while the server was down";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.connectionLost());
    }
    // The server restarts on the same port, so the connection's kept settings reach it again.
    ASSERT_FALSE(run({"start", dir.path(), port}).isEmpty());
    EXPECT_EQ(c.open(QStringLiteral("select 'back'")).text(0, 0), QStringLiteral("back"));
}

TEST_F(Session, TimersAndPaintingGoOnWhileAStatementRuns)
{
    int ticks = 0;
    QTimer timer;
    // Ticks every 25 ms over a 0.5 s sleep give about 20. Requiring 10 shows the event loop keeps
    // running while the statement waits.
    timer.setInterval(25);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    conn.exec(QStringLiteral("select pg_sleep(0.5)"));
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_GE(ticks, 10) << "the 25 ms timer must keep firing during the half-second statement";
}

TEST_F(Session, QueryKeepsItsSortAndFilterAcrossReopens)
{
    conn.exec(QStringLiteral("insert into item (name, n) values ('b', 2), ('a', 3), ('c', 1)"));
    db::Query q(&conn);
    q.setSql(QStringLiteral("select * from item order by name"));
    q.open();
    q.setSortField(QStringLiteral("n"));
    // Sorted by n, row 0 is c, the row with n=1, even though the server ordered by name.
    EXPECT_EQ(q.text(0, "name"), QStringLiteral("c"));
    conn.exec(QStringLiteral("insert into item (name, n) values ('d', 0)"));
    q.refresh();
    ASSERT_EQ(q.rowCount(), 4);
    // refresh runs the query again and sorts again, so d with n=0 comes first.
    EXPECT_EQ(q.text(0, "name"), QStringLiteral("d")) << "re-sorted by n after the server's order";
    q.applyFilter(QStringLiteral("n>=2"));
    q.refresh();
    // The filter n>=2 keeps b (n=2) and a (n=3); sorted by n, a is row 1.
    EXPECT_EQ(q.rowCount(), 2);
    EXPECT_EQ(q.locate("name", "a"), 1);
    EXPECT_THROW(q.open(QStringLiteral("select * from nowhere")), db::DbError);
    EXPECT_EQ(q.rowCount(), 0) << "a failed open leaves no stale rows";
}

TEST_F(Session, ResultColumnTypesReadAsTheirValues)
{
    // Dates read as yyyy.MM.dd text, a timestamp's text drops the fraction of a second, numeric
    // keeps its scale, and a null reads as an empty QString.
    const db::Dataset d = conn.open(QStringLiteral(
        "select date '2024-03-05' as d, timestamp '2024-03-05 14:07:09.123' as ts, 7::smallint as s,"
        " 2.50::numeric(5,2) as num, null::integer as z, false as f"));
    EXPECT_EQ(d.text(0, "d"), QStringLiteral("2024.03.05"));
    EXPECT_EQ(d.text(0, "ts"), QStringLiteral("2024.03.05 14:07:09"));
    EXPECT_EQ(d.value(0, "d").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(d.value(0, "s").toInt(), 7);
    EXPECT_EQ(d.text(0, "num"), QStringLiteral("2.50"));
    EXPECT_TRUE(d.isNull(0, "z"));
    EXPECT_EQ(d.text(0, "z"), QString());
    EXPECT_EQ(d.text(0, "f"), QStringLiteral("False"));
}

TEST_F(Session, CopyIsRefusedAndTheSessionStaysUsable)
{
    // Both COPY directions, and COPY inside an open transaction, are refused with a message naming
    // COPY. The answer after each case shows the session still runs statements.
    for (const char* sql : {"copy item (name) from stdin", "copy (select generate_series(1, 100000)) to stdout",
                            "begin; copy item (name) from stdin"}) {
        try {
            conn.exec(QString::fromLatin1(sql));
            ADD_FAILURE() << "COPY passed: " << sql;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("COPY"))) << e.message().toStdString();
        }
        EXPECT_EQ(answer(QStringLiteral("select 41 + 1")), QStringLiteral("42")) << "after " << sql;
    }
}

TEST_F(Session, ANoticeBelongsToTheStatementThatDrewIt)
{
    conn.exec(QStringLiteral("rollback"));  // no transaction is open: the server warns
    EXPECT_TRUE(conn.lastNotice().contains(QStringLiteral("there is no transaction in progress"))) << conn.lastNotice().toStdString();
    conn.exec(QStringLiteral("select 1"));
    // A statement that draws no notice leaves lastNotice empty, so an older notice is not carried
    // forward.
    EXPECT_EQ(conn.lastNotice(), QString());
}

TEST_F(Session, ParametersInsideWhatTheServerReadsAsQuotedStayText)
{
    // One row, so any payload that ran as SQL would change the count checked after each case.
    conn.exec(QStringLiteral("insert into item (name) values ('kept')"));
    // each value would end the quote it sits in and run as SQL if it were bound there
    struct Case {
        QString sql;
        QString payload;
        QString shown;
    };
    // In each statement :v sits where the server reads quoted text: inside a tagged dollar quote,
    // in a string after the name-typed literal 'a\' (whose backslash does not escape), or in a
    // string after a -- comment that \r ends. The expected t is therefore the literal text around
    // :v, and the payload is never bound.
    const std::vector<Case> cases = {
        {"select $x1$:v$x1$ as t", "$x1$ as t; delete from item; select $x1$", ":v"},
        {"select $_2$ :v $_2$ as t", "$_2$ as t; delete from item; select $_2$", " :v "},
        {"select name'a\\' as m, ':v' as t", " as t; delete from item; select ", ":v"},
        {"select 1 as n -- note\r, ' \n:v ' as t", " as t; delete from item; select ", " \n:v "},
    };
    for (const auto& c : cases) {
        // The lambda turns a DbError into a test failure and an empty Dataset, so the two checks
        // below still run for that case.
        const db::Dataset d = [&] {
            try {
                return conn.open(c.sql, {{"v", c.payload}});
            } catch (const db::DbError& e) {
                ADD_FAILURE() << c.sql.toStdString() << ": " << e.message().toStdString();
                return db::Dataset();
            }
        }();
        // columnCount guards the read, so an empty Dataset compares as an empty string instead of
        // being read.
        EXPECT_EQ(d.columnCount() > 0 ? d.text(0, "t") : QString(), c.shown) << c.sql.toStdString();
        EXPECT_EQ(seen(QStringLiteral("select count(*) from item")), QStringLiteral("1")) << c.sql.toStdString();
    }
}
