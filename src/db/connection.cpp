/*
 * Runs texts on one non-blocking libpq session. run() binds parameters, refuses work in an aborted
 * caller transaction, reopens a lost session, settles the previous cancel and runs the session
 * setup; exchange() then sends the text and collect() reads every result through waitUntil().
 * waitUntil() flushes and polls the socket while serving the event loop, the long-wait hook,
 * pending cancels and the silent-link check. Results become a DbError or a PgStore of rows. Writes
 * are counted from command tags and placed as committed or pending by the transaction status after
 * each text.
 */
#include "db/connection.h"

#include "db/linkcheck.h"
#include "db/sqltext.h"

#include <libpq-fe.h>
#include <poll.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <memory>

namespace db {
namespace {

// Maps the server's type ids to the column types that readers use; any id not listed becomes
// Other.
ColumnType typeOf(Oid oid)
{
    switch (oid) {
    case 16: return ColumnType::Boolean;
    case 17: return ColumnType::Bytes;
    case 20:
    case 21:
    case 23:
    case 26: return ColumnType::Integer;
    case 700:
    case 701: return ColumnType::Real;
    case 1700: return ColumnType::Numeric;
    case 1082: return ColumnType::Date;
    case 1114:
    case 1184: return ColumnType::Timestamp;
    case 18:
    case 19:
    case 25:
    case 1042:
    case 1043: return ColumnType::Text;
    default: return ColumnType::Other;
    }
}

// The text the server would have written for a cell of a binary result, for the
// types whose binary form differs from their text; nothing for the others.
QByteArray textOfBinary(Oid type, const char* d, int len)
{
    // Binary integers arrive big-endian with a fixed width, and a cell of any other length gives
    // an empty text. Example: a 4-byte cell 00 00 01 00 under case 23 reads as 256 and becomes
    // "256".
    switch (type) {
    case 16: return len == 1 ? QByteArray(d[0] ? "t" : "f") : QByteArray();
    case 21: return len == 2 ? QByteArray::number(qFromBigEndian<qint16>(d)) : QByteArray();
    case 23: return len == 4 ? QByteArray::number(qFromBigEndian<qint32>(d)) : QByteArray();
    case 26: return len == 4 ? QByteArray::number(qFromBigEndian<quint32>(d)) : QByteArray();
    case 20: return len == 8 ? QByteArray::number(qFromBigEndian<qint64>(d)) : QByteArray();
    default: return {};
    }
}

// Lists the same ids that textOfBinary handles: PgStore converts only these, and
// unreadableBinaryColumn accepts them.
bool convertedFromBinary(Oid type) { return type == 16 || type == 20 || type == 21 || type == 23 || type == 26; }

// a binary cell of this type reads as it is: bytea, and the texts (whose binary form is their text)
bool readableAsIs(Oid type) { return type == 17 || type == 18 || type == 19 || type == 25 || type == 1042 || type == 1043; }

// the name of the first column of a binary result that this layer cannot read; empty when none
QString unreadableBinaryColumn(const PGresult* r)
{
    // A text-format column always passes; a binary one passes only when its bytes read as they are
    // or PgStore converts them.
    for (int c = 0; c < PQnfields(r); ++c)
        if (PQfformat(r, c) == 1 && !readableAsIs(PQftype(r, c)) && !convertedFromBinary(PQftype(r, c)))
            return QString::fromUtf8(PQfname(r, c));
    return {};
}

// Rows of a server result, read in place. In a binary result bytea cells are the
// bytes themselves, and integers and booleans are turned into their text once.
class PgStore : public RowStore {
public:
    // Takes ownership of r. Conversion runs once here for every row of each binary integer or
    // boolean column, so rawData only looks up stored text; NULL cells keep an empty entry.
    explicit PgStore(PGresult* r) : res_(r)
    {
        rows_ = PQntuples(r);
        cols_ = PQnfields(r);
        converted_.resize(size_t(cols_));
        for (int c = 0; c < cols_; ++c) {
            names_ << QString::fromUtf8(PQfname(r, c));
            types_.push_back(typeOf(PQftype(r, c)));
            const bool binary = PQfformat(r, c) == 1;
            // Only a binary bytea column is flagged; in a text result such cells hold the server's
            // textual form.
            binaryBytes_.push_back(binary && PQftype(r, c) == 17);
            if (!binary || !convertedFromBinary(PQftype(r, c))) continue;
            auto& cells = converted_[size_t(c)];
            cells.resize(size_t(rows_));
            for (int row = 0; row < rows_; ++row)
                if (!PQgetisnull(r, row, c))
                    cells[size_t(row)] = textOfBinary(PQftype(r, c), PQgetvalue(r, row, c), PQgetlength(r, row, c));
        }
    }
    ~PgStore() override { PQclear(res_); }
    int rows() const override { return rows_; }
    int columns() const override { return cols_; }
    QString columnName(int c) const override { return names_[c]; }
    ColumnType columnType(int c) const override { return types_[size_t(c)]; }
    bool isNull(int r, int c) const override { return PQgetisnull(res_, r, c); }
    bool bytesAsIs(int c) const override { return binaryBytes_[size_t(c)]; }
    QByteArray raw(int r, int c) const override
    {
        int len = 0;
        const char* d = rawData(r, c, &len);
        return QByteArray(d, len);
    }
    // A converted column answers from its stored text; any other points into the result, which
    // lives until the destructor clears it.
    const char* rawData(int r, int c, int* len) const override
    {
        const auto& cells = converted_[size_t(c)];
        if (!cells.empty()) {
            *len = int(cells[size_t(r)].size());
            return cells[size_t(r)].constData();
        }
        *len = PQgetlength(res_, r, c);
        return PQgetvalue(res_, r, c);
    }

private:
    PGresult* res_;
    int rows_ = 0, cols_ = 0;
    QStringList names_;
    std::vector<ColumnType> types_;
    std::vector<bool> binaryBytes_;
    std::vector<std::vector<QByteArray>> converted_;  // per column; empty unless turned into text
};

QString trimmedMessage(const char* m)
{
    return QString::fromUtf8(m).trimmed();
}

// The error is marked as a lost connection and uses the message as its primary text too.
// checkSilentLink takes the default state, and ensureOpen passes its own.
DbError lostError(const QString& message, const QString& state = QStringLiteral("08006"))
{
    return DbError(message, state, message, {}, true);
}

// Waits at most 10 ms per call; user input stays queued unless the long-wait hook has been called.
void serveTimersAndPainting(bool withInput)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(withInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 10);
}

}  // namespace

// A text ready to send: the statement, the bytes that travel beside it in binary
// form (for its placeholders $1, $2, ...), and whether its rows come back binary.
struct Connection::Outgoing {
    QString text;
    std::vector<QByteArray> binary;
    bool binaryResult = false;
    bool quiet = false;  // the session's own setup: neither counted nor traced
};

// What collect() gathers from one text: the last rows result read and the first error met.
struct Connection::Results {
    std::shared_ptr<PgStore> rows;
    std::unique_ptr<DbError> error;
};

Connection::Connection() = default;

Connection::~Connection() { close(); }

// libpq calls this for each notice; only the latest is kept, and run() clears it before each
// statement.
void Connection::onNotice(void* self, const char* message)
{
    static_cast<Connection*>(self)->lastNotice_ = trimmedMessage(message);
}

// Closing first also resets the lost, transaction and pending-write state. On failure the handle
// is finished, so isOpen() stays false.
QString Connection::connect(const ConnectSettings& s)
{
    close();
    settings_ = s;
    if (!openSession()) {
        const QString text = trimmedMessage(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        return text;
    }
    return QStringLiteral("Ok");
}

// Reads settings_, so ensureOpen reconnects with the same parameters. A new handle needs its
// notice processor and non-blocking mode set again, and the setup becomes due when a setup text
// exists.
bool Connection::openSession()
{
    const ConnectionParameters params(settings_, "Saxora");
    conn_ = PQconnectdbParams(params.keys(), params.values(), 0);
    if (PQstatus(conn_) != CONNECTION_OK) return false;
    PQsetNoticeProcessor(conn_, &Connection::onNotice, this);
    // sending never blocks: what does not fit into the socket at once is sent by the wait
    PQsetnonblocking(conn_, 1);
    setupDue_ = !sessionSetup_.isEmpty();
    return true;
}

void Connection::close()
{
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    // sent_ and committed_ survive a close; only the state of the open session is reset.
    lost_ = inTransaction_ = aborted_ = false;
    pending_ = pendingText_ = 0;
}

bool Connection::isOpen() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

void Connection::exec(const QString& sql, const Params& params) { run(sql, params, false); }

Dataset Connection::open(const QString& sql, const Params& params) { return run(sql, params, true); }

Dataset Connection::openBinary(const QString& sql, const Params& params) { return run(sql, params, true, true); }

// Runs before each statement. A session that is gone ends any transaction the caller held, and an
// open one is marked aborted so that later texts are refused until the caller ends it.
void Connection::noteLostTransaction()
{
    const bool gone = lost_ || (conn_ && PQstatus(conn_) != CONNECTION_OK);
    if (gone && inTransaction_) {
        aborted_ = true;
        abortReason_ = QStringLiteral("the connection to the server was lost");
    }
    if (gone) inTransaction_ = false;
}

// There are three cases. A session dropped as dead (conn_ null, lost_ set) is opened anew, and no
// session at all is an error. A handle whose status broke is reset in place and then needs its
// notice processor, non-blocking mode and setup again.
void Connection::ensureOpen()
{
    if (!conn_ && lost_) {
        if (!openSession()) {
            const QString text = trimmedMessage(PQerrorMessage(conn_));
            PQfinish(conn_);
            conn_ = nullptr;
            throw lostError(text, QStringLiteral("08001"));
        }
        lost_ = false;
        return;
    }
    if (!conn_)
        throw DbError(QStringLiteral("no connection to the server"), QStringLiteral("08003"), {}, {}, true);
    if (PQstatus(conn_) != CONNECTION_OK) {
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK) throw lostError(trimmedMessage(PQerrorMessage(conn_)), QStringLiteral("08001"));
        PQsetNoticeProcessor(conn_, &Connection::onNotice, this);
        PQsetnonblocking(conn_, 1);
        setupDue_ = !sessionSetup_.isEmpty();
    }
}

// Only the bound text is kept; runSessionSetup sends it without binary parameters.
void Connection::setSessionSetup(const QString& sql, const Params& params)
{
    Outgoing out;
    out.text = bindParams(sql, params, out.binary);
    sessionSetup_ = out.text;
    setupDue_ = !sessionSetup_.isEmpty();
}

void Connection::runSessionSetup()
{
    // outside any transaction only: a rollback would undo a session setting made in it
    if (!setupDue_ || PQtransactionStatus(conn_) != PQTRANS_IDLE) return;
    Outgoing out;
    out.text = sessionSetup_;
    out.quiet = true;
    // busy_ is set during the setup so that requestCancel can reach it. The guard clears busy_
    // even when exchange throws; setupDue_ then stays set, so the setup is tried again before the
    // next statement.
    busy_ = true;
    struct Clear {
        bool& b;
        ~Clear() { b = false; }
    } clear{busy_};
    exchange(out, false, false);
    setupDue_ = false;
}

// Decides by the first keyword. ROLLBACK or ABORT clears the flag and lets the text run. COMMIT or
// END clears it but throws, because the work is gone. Anything else throws and keeps the flag.
void Connection::refuseInAbortedTransaction(const QString& text)
{
    const QString word = leadingKeyword(text);
    if (word == QLatin1String("rollback") || word == QLatin1String("abort")) {
        aborted_ = false;  // the caller ends the transaction: the text runs (the server has none open)
        return;
    }
    if (word == QLatin1String("commit") || word == QLatin1String("end")) {
        aborted_ = false;
        throw DbError(QStringLiteral("The transaction was rolled back because %1, so nothing of it was saved.").arg(abortReason_),
                      QStringLiteral("40000"));
    }
    throw DbError(QStringLiteral("The transaction was rolled back because %1; nothing more can run in it "
                                 "until it is ended with ROLLBACK.")
                      .arg(abortReason_),
                  QStringLiteral("25P02"));
}

// ready() is asked only once all output is flushed, so a statement is never judged answered while
// part of it is still queued. Each round polls for 5 ms, or for 15 ms once the wait has passed 5
// ms and an application exists. Example: with silenceCheckMs at 15000 and no input for 15 s,
// checkSilentLink runs, and it may throw out of this loop.
void Connection::waitUntil(const std::function<bool()>& ready)
{
    // Short statements answer within a millisecond or two; only longer waits hand
    // control to the event loop (painting, timers), never to user input.
    const int fd = PQsocket(conn_);
    QElapsedTimer clock, silence;
    clock.start();
    silence.start();
    const bool haveApp = QCoreApplication::instance() != nullptr;
    for (;;) {
        const int flush = PQflush(conn_);
        if (flush < 0) return;  // the link broke; the results report it
        if (flush == 0 && ready()) return;
        pollfd p{fd, short(POLLIN | (flush == 1 ? POLLOUT : 0)), 0};
        const int timeout = clock.elapsed() < 5 || !haveApp ? 5 : 15;
        if (::poll(&p, 1, timeout) > 0) {
            // input, or an error or hang-up that reading reports
            if ((p.revents & ~POLLOUT) && !PQconsumeInput(conn_)) return;  // broken; the results say so
            silence.restart();
        }
        if (haveApp && clock.elapsed() >= 5) serveEvents();
        noteLongWait();
        if (settings_.silenceCheckMs > 0 && silence.elapsed() >= settings_.silenceCheckMs) {
            checkSilentLink(silence.elapsed());
            silence.restart();
        }
    }
}

void Connection::serveEvents() { serveTimersAndPainting(longWaitCalled_); }

// The hook fires at most once per statement. The cancel is sent from the waiting loop, also once
// at most, so a request made from the event loop goes out on the next round.
void Connection::noteLongWait()
{
    if (longWait_ && !longWaitCalled_ && statementClock_.elapsed() >= longWaitMs_) {
        longWaitCalled_ = true;
        longWait_(true);
    }
    if (cancelWanted_ && !cancelSent_ && conn_) {
        cancelSent_ = true;
        cancel_.send(conn_);
    }
}

void Connection::setLongWaitHook(int afterMs, std::function<void(bool)> hook)
{
    longWaitMs_ = afterMs;
    longWait_ = std::move(hook);
}

// Only records the wish. With no statement running it is ignored, so a late request cannot stop
// the next statement.
void Connection::requestCancel()
{
    if (busy_) cancelWanted_ = true;
}

// Runs from run()'s guard on every exit, normal or thrown. The hook hears false only if it was
// told that the statement ran long.
void Connection::endStatement()
{
    busy_ = false;
    cancelWanted_ = cancelSent_ = false;
    if (!longWaitCalled_) return;
    longWaitCalled_ = false;
    if (longWait_) longWait_(false);
}

// Working or Unknown keeps the wait going. Any other state drops the session and sets lost_, so
// the next statement reconnects. Example: 15200 ms of silence reads as 15.2 seconds in the
// message.
void Connection::checkSilentLink(qint64 silentMs)
{
    const SessionState state = checkSession(settings_, PQbackendPID(conn_), [this] { serveEvents(); });
    if (state == SessionState::Working || state == SessionState::Unknown) return;
    // The answer will not come. A session the check found idle has been ended on the
    // server already; otherwise ask the server to cancel, for when it can be reached.
    if (state == SessionState::Unreachable) StatementCancel().send(conn_);
    PQfinish(conn_);
    conn_ = nullptr;
    lost_ = true;
    const QString why = state == SessionState::Unreachable ? QStringLiteral("the server cannot be reached")
                                                           : QStringLiteral("the server is no longer working on the statement");
    throw lostError(QStringLiteral("No answer from the server for %1 seconds and %2: the connection is broken.")
                        .arg(double(silentMs) / 1000.0, 0, 'f', 1)
                        .arg(why));
}

void Connection::refuseCopyIn()
{
    // An end message with an error text makes the server fail the COPY; the wait repeats until
    // libpq has taken the message or failed.
    waitUntil([this] { return PQputCopyEnd(conn_, "COPY from the client is not supported by this program") != 0; });
}

void Connection::drainCopyOut()
{
    // the rows are read and dropped: the session must leave the COPY state
    waitUntil([this] {
        for (;;) {
            char* row = nullptr;
            const int got = PQgetCopyData(conn_, &row, 1);
            if (got > 0) {
                PQfreemem(row);
                continue;
            }
            return got != 0;  // -1: done, -2: failed (the results say why)
        }
    });
}

// Matches the tag's leading word exactly, so "INSERT 0 3" counts. Each write statement counts
// once, whatever its rows. COMMIT moves the pending writes and this text's writes into committed_,
// and ROLLBACK drops them.
void Connection::countWrites(const char* tag)
{
    const auto is = [tag](const char* word) {
        const size_t n = std::strlen(word);
        return std::strncmp(tag, word, n) == 0 && (tag[n] == ' ' || tag[n] == '\0');
    };
    if (is("INSERT") || is("UPDATE") || is("DELETE") || is("MERGE")) {
        ++pendingText_;
    } else if (is("COMMIT")) {
        committed_ += pending_ + pendingText_;
        pending_ = pendingText_ = 0;
    } else if (is("ROLLBACK")) {
        pending_ = pendingText_ = 0;
    }
}

// Places this text's writes by the transaction status after it. Example: "begin; insert ...;
// update ..." ends inside a transaction, so 2 move to pending_, and a later text that ends idle
// adds pending_ plus its own to committed_. On failure this text's writes are dropped, and
// pending_ is dropped as well unless the transaction is still open.
void Connection::settleWrites(bool failed)
{
    // a failed text took its uncommitted writes with it, and so did a lost session
    const PGTransactionStatusType st = conn_ ? PQtransactionStatus(conn_) : PQTRANS_UNKNOWN;
    if (failed || st == PQTRANS_UNKNOWN || st == PQTRANS_INERROR) {
        pendingText_ = 0;
        if (st != PQTRANS_INTRANS) pending_ = 0;
        return;
    }
    if (st == PQTRANS_IDLE) committed_ += pending_ + pendingText_, pending_ = 0;
    else pending_ += pendingText_;
    pendingText_ = 0;
}

// Reads results until libpq returns none, which the session needs before it can take another
// statement. A rows result with a column this layer cannot read is cleared and becomes the error.
Connection::Results Connection::collect()
{
    Results out;
    for (;;) {
        waitUntil([this] { return !PQisBusy(conn_); });
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        const ExecStatusType st = PQresultStatus(r);
        // Counted before the rows are checked, so a write whose rows are refused still counts.
        if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) countWrites(PQcmdStatus(r));
        if (st == PGRES_TUPLES_OK) {
            const QString unreadable = unreadableBinaryColumn(r);
            if (!unreadable.isEmpty()) {
                PQclear(r);
                if (!out.error)
                    out.error = std::make_unique<DbError>(
                        QStringLiteral("The column %1 cannot be read in binary form; cast it to text.").arg(unreadable),
                        QStringLiteral("0A000"));
                continue;
            }
            out.rows = std::make_shared<PgStore>(r);  // takes the result
            continue;
        }
        if ((st == PGRES_FATAL_ERROR || st == PGRES_NONFATAL_ERROR || st == PGRES_BAD_RESPONSE) && !out.error) {
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            out.error = std::make_unique<DbError>(
                trimmedMessage(PQresultErrorMessage(r)), QString::fromLatin1(state ? state : ""),
                QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)),
                QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL)));
        } else if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH) {
            PQclear(r);
            if (!out.error)
                out.error = std::make_unique<DbError>(QStringLiteral("COPY is not supported through this connection."),
                                                      QStringLiteral("0A000"));
            // The COPY state must be left before PQgetResult can report the end of the text.
            if (st == PGRES_COPY_OUT) drainCopyOut();
            else refuseCopyIn();
            continue;
        }
        PQclear(r);
    }
    return out;
}

// The rollback's results are read only to leave the session ready; a failure of the rollback
// itself shows on the next statement.
void Connection::rollbackAfterFailure()
{
    if (!PQsendQuery(conn_, "ROLLBACK")) return;
    collect();
}

// A plain text goes through PQsendQuery, which allows several statements. Binary parameters or a
// binary result need PQsendQueryParams, which takes one. Example: two bytes parameters give n=2,
// both typed as bytea and sent in binary format.
bool Connection::send(const Outgoing& out)
{
    const QByteArray utf8 = out.text.toUtf8();
    if (out.binary.empty() && !out.binaryResult) return PQsendQuery(conn_, utf8.constData());
    // bytea parameters in binary format: no hex text, no escaping, no decoding on the server
    const int n = int(out.binary.size());
    std::vector<Oid> types(size_t(n), Oid(17));
    std::vector<const char*> values;
    std::vector<int> lengths, formats(size_t(n), 1);
    for (const QByteArray& b : out.binary) {
        values.push_back(b.constData());
        lengths.push_back(int(b.size()));
    }
    return PQsendQueryParams(conn_, utf8.constData(), n, types.data(), values.data(), lengths.data(), formats.data(),
                             out.binaryResult ? 1 : 0);
}

// A broken link is checked first and always throws as lost, joining the server's error with
// libpq's text. Any other error rolls back a failed transaction before it is rethrown. Writes are
// settled as done only after that. A call that wants rows but got no rows result receives an empty
// dataset.
Dataset Connection::exchange(const Outgoing& out, bool wantRows, bool callerTransaction)
{
    if (!out.quiet) {
        ++sent_;
        if (trace_) trace_(out.text);
    }
    if (!send(out)) {
        const bool lost = PQstatus(conn_) != CONNECTION_OK;
        throw DbError(trimmedMessage(PQerrorMessage(conn_)), lost ? QStringLiteral("08006") : QString(), {}, {}, lost);
    }
    Results results = collect();
    const std::unique_ptr<DbError>& error = results.error;

    if (PQstatus(conn_) != CONNECTION_OK) {
        settleWrites(true);
        QString message = error ? error->message() : QString();
        const QString libpq = trimmedMessage(PQerrorMessage(conn_));
        if (!libpq.isEmpty() && !message.contains(libpq))
            message = message.isEmpty() ? libpq : message + QLatin1Char('\n') + libpq;
        if (message.isEmpty()) message = QStringLiteral("server closed the connection unexpectedly");
        QString state = error ? error->sqlstate() : QString();
        if (state.isEmpty() || !state.startsWith(QLatin1String("08"))) state = state.isEmpty() ? QStringLiteral("08006") : state;
        throw DbError(message, state, error ? error->primary() : message, error ? error->detail() : QString(), true);
    }
    if (error) {
        // callerTransaction tells whether an earlier text opened the transaction; one opened and
        // failed within this text is only rolled back.
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            // leave no aborted transaction behind: the next statement must work
            rollbackAfterFailure();
            if (callerTransaction) {
                aborted_ = true;
                abortReason_ = QStringLiteral("a statement in it failed");
            }
        }
        settleWrites(true);
        // open still when the failure was found on this side (a result it cannot read)
        inTransaction_ = PQtransactionStatus(conn_) == PQTRANS_INTRANS;
        throw *error;
    }
    settleWrites(false);
    inTransaction_ = PQtransactionStatus(conn_) == PQTRANS_INTRANS;
    if (wantRows && !results.rows)
        return Dataset::fromRows({}, {});
    return results.rows ? Dataset(results.rows) : Dataset();
}

// During a wait the event loop can call in while busy_ is still set, and such a call throws before
// touching the session. The aborted check needs noteLostTransaction first, and the setup needs an
// open session.
Dataset Connection::run(const QString& sql, const Params& params, bool wantRows, bool binaryResult)
{
    if (busy_)
        throw DbError(QStringLiteral("Another statement is still running on this connection."));
    Outgoing out;
    out.text = bindParams(sql, params, out.binary);
    out.binaryResult = binaryResult;
    // libpq takes lengths as int; a value longer than INT_MAX - 1024 bytes is refused before
    // anything is sent.
    for (const QByteArray& b : out.binary)
        if (b.size() > std::numeric_limits<int>::max() - 1024)
            throw DbError(QStringLiteral("A binary value of %1 bytes is larger than one statement can carry.").arg(b.size()),
                          QStringLiteral("54000"));
    lastNotice_.clear();
    noteLostTransaction();
    if (aborted_) refuseInAbortedTransaction(out.text);
    ensureOpen();
    // a cancel sent for the previous statement must not reach this one
    cancel_.settle(2000);
    runSessionSetup();
    statementClock_.start();
    busy_ = true;
    // Calls endStatement on every exit, which clears busy_ and the cancel state even when exchange
    // throws.
    struct End {
        Connection* c;
        ~End() { c->endStatement(); }
    } end{this};

    // Read before sending: true only when an earlier text left a transaction open.
    const bool callerTransaction = PQtransactionStatus(conn_) == PQTRANS_INTRANS;
    try {
        return exchange(out, wantRows, callerTransaction);
    } catch (const DbError& e) {
        // A connection lost during the exchange ends the transaction and drops its uncommitted
        // writes; a transaction the caller had opened is marked aborted.
        if (e.connectionLost()) {
            inTransaction_ = false;
            pending_ = pendingText_ = 0;
            if (callerTransaction) {
                aborted_ = true;
                abortReason_ = QStringLiteral("the connection to the server was lost");
            }
        }
        throw;
    }
}

}  // namespace db
