#include "db/linkcheck.h"

#include "db/connection.h"

#include <libpq-fe.h>
#include <poll.h>
#include <QElapsedTimer>

namespace db {

ConnectionParameters::ConnectionParameters(const ConnectSettings& s, const char* applicationName)
{
    std::vector<std::pair<const char*, QByteArray>> pairs;
    // empty values fall back to libpq's defaults, as an absent setting should
    if (!s.host.isEmpty()) pairs.emplace_back("host", s.host.toUtf8());
    if (!s.database.isEmpty()) pairs.emplace_back("dbname", s.database.toUtf8());
    if (s.port != 0) pairs.emplace_back("port", QByteArray::number(s.port));
    pairs.emplace_back("user", s.user.toUtf8());
    pairs.emplace_back("password", s.password.toUtf8());
    pairs.emplace_back("connect_timeout", QByteArray::number(s.connectTimeoutSeconds));
    pairs.emplace_back("keepalives", "1");
    pairs.emplace_back("keepalives_idle", QByteArray::number(s.keepaliveIdleSeconds));
    pairs.emplace_back("keepalives_interval", QByteArray::number(s.keepaliveIntervalSeconds));
    pairs.emplace_back("keepalives_count", QByteArray::number(s.keepaliveCount));
    pairs.emplace_back("tcp_user_timeout", QByteArray::number(s.tcpUserTimeoutMs));
    pairs.emplace_back("client_encoding", "UTF8");
    pairs.emplace_back("application_name", applicationName);
    pairs.emplace_back("options", "-c standard_conforming_strings=on -c DateStyle=ISO,YMD");
    text_.reserve(pairs.size());
    for (auto& [key, value] : pairs) {
        text_.push_back(std::move(value));
        keys_.push_back(key);
    }
    for (const QByteArray& v : text_) values_.push_back(v.constData());
    keys_.push_back(nullptr);
    values_.push_back(nullptr);
}

namespace {

// Waits until the socket is ready for `events` or the deadline has passed (false then).
bool waitSocket(int fd, short events, const QElapsedTimer& clock, int deadlineMs, const std::function<void()>& idle)
{
    for (;;) {
        const qint64 left = deadlineMs - clock.elapsed();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, int(std::min<qint64>(left, 20)));
        if (ready != 0) return true;  // ready, or an error libpq will report
        if (idle) idle();
    }
}

// Sends one statement on the check session and waits for its result; null on time-out.
PGresult* ask(PGconn* c, const QByteArray& sql, const QElapsedTimer& clock, int deadlineMs, const std::function<void()>& idle)
{
    if (!PQsendQuery(c, sql.constData())) return nullptr;
    for (;;) {
        const int flush = PQflush(c);
        if (flush < 0) return nullptr;
        if (flush == 0 && !PQisBusy(c)) break;
        if (!waitSocket(PQsocket(c), short(POLLIN | (flush == 1 ? POLLOUT : 0)), clock, deadlineMs, idle)) return nullptr;
        if (!PQconsumeInput(c)) return nullptr;
    }
    PGresult* first = PQgetResult(c);
    while (PGresult* more = PQgetResult(c)) PQclear(more);
    return first;
}

}  // namespace

SessionState checkSession(const ConnectSettings& settings, int pid, const std::function<void()>& idle)
{
    constexpr double lostAfterIdleMs = 1000;  // an answer still on its way arrives well within this
    QElapsedTimer clock;
    clock.start();
    const int deadline = settings.checkTimeoutMs;
    const ConnectionParameters params(settings, "Saxora link check");
    PGconn* c = PQconnectStartParams(params.keys(), params.values(), 0);
    if (!c) return SessionState::Unknown;
    struct Finish {
        PGconn* c;
        ~Finish() { PQfinish(c); }
    } finish{c};

    // A refusal written by the server ("FATAL: too many clients") shows that it is
    // reachable; anything else (refused, reset, closed) means the route is broken.
    auto failed = [c] {
        return QByteArray(PQerrorMessage(c)).contains("FATAL") ? SessionState::Unknown : SessionState::Unreachable;
    };
    PostgresPollingStatusType step = PGRES_POLLING_WRITING;
    while (step != PGRES_POLLING_OK) {
        if (step == PGRES_POLLING_FAILED || PQstatus(c) == CONNECTION_BAD) return failed();
        if (!waitSocket(PQsocket(c), step == PGRES_POLLING_READING ? POLLIN : POLLOUT, clock, deadline, idle))
            return SessionState::Unreachable;
        step = PQconnectPoll(c);
    }
    PQsetnonblocking(c, 1);

    const QByteArray n = QByteArray::number(pid);
    PGresult* r = ask(c,
                      "select state, extract(epoch from clock_timestamp() - state_change) * 1000 as idle_ms"
                      " from pg_stat_activity where pid = " +
                          n + " and pid <> pg_backend_pid()",
                      clock, deadline, idle);
    if (!r) return PQstatus(c) == CONNECTION_OK ? SessionState::Unreachable : failed();
    struct Clear {
        PGresult* r;
        ~Clear() { PQclear(r); }
    } clear{r};
    if (PQresultStatus(r) != PGRES_TUPLES_OK) return SessionState::Unknown;
    if (PQntuples(r) == 0) return SessionState::Lost;
    if (PQgetisnull(r, 0, 0)) return SessionState::Unknown;  // another account's session: state hidden
    const QByteArray state(PQgetvalue(r, 0, 0));
    const double idleMs = QByteArray(PQgetvalue(r, 0, 1)).toDouble();
    if (!state.startsWith("idle") || idleMs < lostAfterIdleMs) return SessionState::Working;
    // the server is done with it and waits for the client: end it, with whatever it holds
    if (PGresult* t = ask(c, "select pg_terminate_backend(" + n + ")", clock, deadline, idle)) PQclear(t);
    return SessionState::Lost;
}

}  // namespace db
