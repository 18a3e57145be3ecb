// A link to the server that stops carrying data without closing, through a relay
// that the test stalls: the statement must fail as a broken connection within
// seconds instead of waiting forever, and the program must go on afterwards.

#include "buildconfig.h"
#include "core/datam.h"
#include "core/messages.h"
#include "db/connection.h"
#include "support/stallproxy.h"
#include "support/testdb.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

using namespace testing_support;

namespace {

class DeadLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        const db::ConnectSettings server = database.program();
        proxy = std::make_unique<StallProxy>(server.host, server.port);
        admin = database.connectAdmin();
        admin->exec(QStringLiteral("create table work (name text); grant select, insert on work to %1").arg(SAXORA_DB_USER));
        ASSERT_EQ(conn.connect(throughProxy()).toStdString(), "Ok");
    }

    // The program's account through the relay, with timings short enough that a
    // dead link is found in about a second and a half (the defaults take half a minute).
    db::ConnectSettings throughProxy() const
    {
        db::ConnectSettings s = database.program();
        s.host = QStringLiteral("127.0.0.1");
        s.port = proxy->port();
        s.connectTimeoutSeconds = 2;
        s.keepaliveIdleSeconds = 1;
        s.keepaliveIntervalSeconds = 1;
        s.keepaliveCount = 2;
        s.tcpUserTimeoutMs = 2000;
        s.silenceCheckMs = 500;
        s.checkTimeoutMs = 1000;
        return s;
    }

    // Runs the statement with a safety net: should the wait never notice the dead
    // link, the relay starts again after eight seconds and the statement succeeds
    // late, which fails the test instead of hanging it.
    void expectBrokenWithinSeconds(const QString& sql)
    {
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        QObject::connect(&safetyNet, &QTimer::timeout, [this] { proxy->resume(); });
        safetyNet.start(8000);
        QElapsedTimer clock;
        clock.start();
        try {
            conn.exec(sql);
            ADD_FAILURE() << "the statement waited " << clock.elapsed() << " ms, until the link came back";
        } catch (const db::DbError& e) {
            EXPECT_LT(clock.elapsed(), 5000) << e.message().toStdString();
            EXPECT_TRUE(e.connectionLost()) << e.message().toStdString();
            EXPECT_TRUE(e.sqlstate().startsWith(QStringLiteral("08"))) << e.sqlstate().toStdString();
            EXPECT_EQ(core::Tdm::hibauzi(e), msg::connectionBroken) << e.message().toStdString();
        }
    }

    QString adminScalar(const QString& sql) { return admin->open(sql).text(0, 0); }

    TestDatabase database;
    std::unique_ptr<StallProxy> proxy;
    std::unique_ptr<db::Connection> admin;
    db::Connection conn;
};

}  // namespace

TEST_F(DeadLink, AStatementOnALinkThatStopsCarryingDataFailsAsBrokenAndTheNextReconnects)
{
    EXPECT_EQ(conn.open(QStringLiteral("select 'through the relay'")).text(0, 0), QStringLiteral("through the relay"));
    proxy->stallAll();
    expectBrokenWithinSeconds(QStringLiteral("select 'never answered'"));
    proxy->resume();
    EXPECT_EQ(conn.open(QStringLiteral("select 'back'")).text(0, 0), QStringLiteral("back"));
    conn.exec(QStringLiteral("insert into work values ('after')"));
    EXPECT_EQ(adminScalar(QStringLiteral("select count(*) from work where name = 'after'")), QStringLiteral("1"));
}

TEST_F(DeadLink, TheStaleSessionIsEndedOnTheServerAndTheCallersTransactionIsNotCommittedHalf)
{
    const QString pid = conn.open(QStringLiteral("select pg_backend_pid()")).text(0, 0);
    conn.exec(QStringLiteral("begin; insert into work values ('first half')"));
    proxy->stallExisting();  // this link hangs; new ones still reach the server
    expectBrokenWithinSeconds(QStringLiteral("insert into work values ('second half')"));
    // the server no longer holds the stale session, its transaction or its locks
    QString left = QStringLiteral("1");
    for (int i = 0; i < 100 && left != QLatin1String("0"); ++i) {
        left = adminScalar(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(pid));
        if (left != QLatin1String("0")) QThread::msleep(20);
    }
    EXPECT_EQ(left, QStringLiteral("0")) << "the stale session still runs on the server";
    try {
        conn.open(QStringLiteral("commit; select count(*) from work;"));
        ADD_FAILURE() << "the commit of a transaction that was lost reported success";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("rolled back"))) << e.message().toStdString();
    }
    EXPECT_EQ(adminScalar(QStringLiteral("select count(*) from work")), QStringLiteral("0"));
    conn.exec(QStringLiteral("insert into work values ('next')"));
    EXPECT_EQ(adminScalar(QStringLiteral("select string_agg(name, ',') from work")), QStringLiteral("next"));
}

TEST_F(DeadLink, ALongStatementOnAWorkingLinkIsNotTakenForADeadOne)
{
    // checked every half second; a check may take its time on a busy machine
    db::ConnectSettings s = throughProxy();
    s.checkTimeoutMs = 4000;
    ASSERT_EQ(conn.connect(s).toStdString(), "Ok");
    QElapsedTimer clock;
    clock.start();
    const int linksBefore = proxy->linksOpened();
    EXPECT_EQ(conn.open(QStringLiteral("select pg_sleep(2), 'finished'")).text(0, 1), QStringLiteral("finished"));
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_GE(proxy->linksOpened() - linksBefore, 2) << "the silent statement was checked on the way";
}

TEST(SessionSocket, CarriesKeepalivesAndAUserTimeoutByDefault)
{
    TestDatabase database;
    db::Connection conn;
    const db::ConnectSettings defaults;
    ASSERT_EQ(conn.connect(database.program()).toStdString(), "Ok");
    const int fd = PQsocket(conn.handle());
    auto option = [fd](int level, int name) {
        int value = -1;
        socklen_t len = sizeof value;
        return getsockopt(fd, level, name, &value, &len) == 0 ? value : -1;
    };
    EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), defaults.keepaliveIdleSeconds);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), defaults.keepaliveIntervalSeconds);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), defaults.keepaliveCount);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_USER_TIMEOUT), defaults.tcpUserTimeoutMs);
}
