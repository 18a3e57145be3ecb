#include "db/cursor.h"

#include <libpq-fe.h>

#include <atomic>

namespace db {
namespace {

bool inTransaction(const Connection& c)
{
    if (!c.handle()) return false;
    const PGTransactionStatusType s = PQtransactionStatus(c.handle());
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
}

QString nextName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("saxora_cursor_%1").arg(++counter);
}

}  // namespace

Cursor::Cursor(Connection& connection, const QString& sql, const Params& params, int batchRows)
    : conn_(connection), name_(nextName()), batch_(batchRows > 0 ? batchRows : 5000)
{
    // a cursor needs a transaction; a failed declaration in a transaction of its own
    // is rolled back by the connection, one in the caller's leaves it to the caller
    ownsTransaction_ = !inTransaction(conn_) && !conn_.transactionAborted();
    const QString declare = QStringLiteral("declare %1 no scroll cursor for ").arg(name_) + sql;
    conn_.exec(ownsTransaction_ ? QStringLiteral("begin; ") + declare : declare, params);
    open_ = true;
}

Cursor::~Cursor()
{
    try {
        close();
    } catch (const DbError&) {
        // nothing to tell from a destructor; the session is usable again either way
    }
}

Dataset Cursor::fetch()
{
    if (!open_) throw DbError(QStringLiteral("The cursor %1 is closed.").arg(name_), QStringLiteral("34000"));
    Dataset rows = conn_.open(QStringLiteral("fetch forward %1 from %2").arg(batch_).arg(name_));
    if (rows.rowCount() < batch_) atEnd_ = true;
    return rows;
}

void Cursor::close()
{
    if (!open_) return;
    open_ = false;
    if (ownsTransaction_) {
        // the transaction ends every cursor in it; a failure in it has left it aborted
        if (conn_.transactionAborted() || (conn_.handle() && PQtransactionStatus(conn_.handle()) == PQTRANS_INERROR))
            conn_.exec(QStringLiteral("rollback"));
        else if (inTransaction(conn_))
            conn_.exec(QStringLiteral("commit"));
        return;
    }
    // in the caller's transaction: gone already when that has ended
    if (inTransaction(conn_) && !conn_.transactionAborted()) conn_.exec(QStringLiteral("close ") + name_);
}

}  // namespace db
