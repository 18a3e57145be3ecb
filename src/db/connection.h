#pragma once
// The program's one database session, through libpq.
//
// Statements are sent asynchronously and waited for in a loop that keeps the
// user-interface thread painting and running timers (not user input), so wait
// indicators move and windows repaint while a statement runs; callers still see a
// synchronous call. A text may hold several statements ("begin; insert ...",
// "commit; select currval('gen_id') as x;"): they run in order on this session and
// the last statement that returns rows gives the dataset.
//
// A statement that fails inside an explicit transaction is followed by a rollback,
// so the session never stays in the aborted state. When that transaction was opened
// by an earlier text, its caller still believes in the work done so far: until the
// caller ends it, every statement is refused and a COMMIT throws, so nobody is told
// that half a transaction was saved. The same holds when the session is lost with a
// transaction open.
//
// A lost server is reported; the next statement reconnects. A link that stops
// carrying data is found by TCP keepalives and tcp_user_timeout, and, when it still
// acknowledges without answering, by a check over a short second session once a
// statement has heard nothing for a while (see linkcheck.h); the waiting statement
// then fails as a lost connection instead of waiting forever.
//
// A statement can be stopped: once it has run for a while the session calls its
// long-wait hook, and from then until it ends the wait also hands user input to
// the event loop (the hook's owner lets through only what offers a cancel and
// holds back the rest); requestCancel() then asks the server to stop it, and the
// statement fails with SQLSTATE 57014 like any other failure (a transaction it
// ran in is rolled back as above).
//
// Bytes travel in libpq's binary format, never as hex text: a text with a bytes
// parameter is sent with its bytes beside it (it must then be one statement), and
// openBinary reads a result whose bytea cells are the bytes themselves.

#include "db/cancel.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/value.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

typedef struct pg_conn PGconn;

namespace db {

struct ConnectSettings {
    QString host;
    QString database;
    int port = 0;  // 0: the client library's default
    QString user;
    QString password;
    int connectTimeoutSeconds = 10;
    // Dead links. The kernel drops a link whose sent data stays unacknowledged for
    // tcpUserTimeoutMs, or that is idle and leaves keepaliveCount probes unanswered
    // (the first after keepaliveIdleSeconds, then every keepaliveIntervalSeconds).
    // A statement that has heard nothing for silenceCheckMs (0: never) has the
    // server asked whether it still works on it; that check gives up after
    // checkTimeoutMs. With these defaults a dead link is reported within about
    // half a minute.
    int keepaliveIdleSeconds = 20;
    int keepaliveIntervalSeconds = 5;
    int keepaliveCount = 3;
    int tcpUserTimeoutMs = 30000;
    int silenceCheckMs = 15000;
    int checkTimeoutMs = 8000;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Ok", or the client library's text when the session cannot be opened
    // (the connection then stays closed).
    QString connect(const ConnectSettings& settings);
    void close();
    bool isOpen() const;
    const ConnectSettings& settings() const { return settings_; }

    // Runs the text; throws DbError on failure.
    void exec(const QString& sql, const Params& params = {});
    // Runs the text and returns the rows of its last statement that returned rows.
    Dataset open(const QString& sql, const Params& params = {});
    // Runs one statement and returns its rows in binary form: a bytea cell arrives as
    // its bytes (half the traffic of hex text, no decoding). Text, integer and boolean
    // cells read as usual; a column of another type throws DbError (cast it to text).
    Dataset openBinary(const QString& sql, const Params& params = {});

    // A text the session runs before its next statement, and again after every
    // reconnect (the program's user as a session setting, say); "" for none.
    void setSessionSetup(const QString& sql, const Params& params = {});

    // Every text sent, after parameter binding (for tests and benchmarks); bytes
    // parameters appear as their placeholders $1, $2, ...
    void setTrace(std::function<void(const QString&)> trace) { trace_ = std::move(trace); }
    // Number of texts sent since the session was created.
    long long statementsSent() const { return sent_; }
    // Number of data-changing statements (INSERT, UPDATE, DELETE) that ran and have
    // been committed since the session was created: one of a transaction counts
    // when its COMMIT went through, never when the transaction was rolled back or
    // lost. A window tells by it whether its save reached the database.
    long long writesCommitted() const { return committed_; }
    // The last notice or warning the server sent during the latest statement
    // (e.g. "there is no transaction in progress"); empty when it sent none.
    QString lastNotice() const { return lastNotice_; }
    // true while the caller's transaction has been rolled back behind its back and
    // the caller has not yet ended it with ROLLBACK or COMMIT
    bool transactionAborted() const { return aborted_; }

    // The hook is called with true once a statement has run for afterMs, and with
    // false when that statement has ended (nothing for statements that end sooner).
    // It must not throw.
    void setLongWaitHook(int afterMs, std::function<void(bool running)> hook);
    // Asks the server to stop the statement that runs now; nothing when none runs.
    void requestCancel();
    // true from requestCancel() until the statement it was meant for has ended
    bool cancelRequested() const { return cancelWanted_; }

    PGconn* handle() const { return conn_; }
    // true while a statement runs (the event loop is then only serving paints and timers)
    bool busy() const { return busy_; }

private:
    struct Results;
    struct Outgoing;
    Dataset run(const QString& sql, const Params& params, bool wantRows, bool binaryResult = false);
    Dataset exchange(const Outgoing& out, bool wantRows, bool callerTransaction);
    bool send(const Outgoing& out);
    Results collect();
    void refuseCopyIn();
    void drainCopyOut();
    void rollbackAfterFailure();
    void refuseInAbortedTransaction(const QString& text);
    void noteLostTransaction();
    void countWrites(const char* commandTag);
    void settleWrites(bool failed);
    void ensureOpen();
    void runSessionSetup();
    bool openSession();
    void waitUntil(const std::function<bool()>& ready);
    void serveEvents();
    void noteLongWait();
    void endStatement();
    void checkSilentLink(qint64 silentMs);
    static void onNotice(void* self, const char* message);

    PGconn* conn_ = nullptr;
    ConnectSettings settings_;
    std::function<void(const QString&)> trace_;
    long long sent_ = 0;
    bool busy_ = false;
    bool lost_ = false;           // the session was dropped as dead; the next statement reconnects
    bool inTransaction_ = false;  // the last text left a transaction of the caller's open
    bool aborted_ = false;        // that transaction is gone, and the caller has not ended it yet
    long long committed_ = 0;     // writes committed (writesCommitted)
    long long pending_ = 0;       // writes of the open transaction, not committed yet
    long long pendingText_ = 0;   // writes of the text being read, not yet placed
    QString abortReason_;
    QString lastNotice_;
    QString sessionSetup_;
    bool setupDue_ = false;  // the setup has not run on this session yet
    int longWaitMs_ = 0;
    std::function<void(bool)> longWait_;
    QElapsedTimer statementClock_;
    bool longWaitCalled_ = false;  // the hook was told that the statement runs long
    bool cancelWanted_ = false;
    bool cancelSent_ = false;
    StatementCancel cancel_;
};

}  // namespace db
