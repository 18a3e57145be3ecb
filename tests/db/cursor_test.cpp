// Reading a statement's rows a batch at a time through a cursor: every row once,
// in order, in batches; in a transaction of its own or in the caller's; and no
// aborted transaction left behind when a fetch or the declaration fails.

#include "db/cursor.h"
#include "session.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using db_test::Session;

namespace {

PGTransactionStatusType status(const db::Connection& c) { return PQtransactionStatus(c.handle()); }

}  // namespace

TEST_F(Session, ACursorReadsEveryRowInBatchesInItsOwnTransaction)
{
    std::vector<int> sizes;
    QStringList values;
    {
        db::Cursor cur(conn, QStringLiteral("select i, 'n' || i as name from generate_series(1, :n) i order by i"),
                       {{"n", 12}}, 5);
        EXPECT_TRUE(cur.ownsTransaction());
        while (!cur.atEnd()) {
            const db::Dataset batch = cur.fetch();
            EXPECT_EQ(batch.columnNames(), QStringList({"i", "name"}));
            sizes.push_back(batch.rowCount());
            for (int r = 0; r < batch.rowCount(); ++r) values << batch.text(r, "name");
        }
        EXPECT_EQ(status(conn), PQTRANS_INTRANS);
    }
    EXPECT_EQ(sizes, std::vector<int>({5, 5, 2}));
    EXPECT_EQ(values.size(), 12);
    EXPECT_EQ(values.first(), "n1");
    EXPECT_EQ(values.last(), "n12");
    EXPECT_EQ(status(conn), PQTRANS_IDLE) << "the cursor's transaction ended with it";

    // an exact multiple ends with an empty batch that still names the columns
    db::Cursor exact(conn, QStringLiteral("select i from generate_series(1, 4) i"), {}, 2);
    EXPECT_EQ(exact.fetch().rowCount(), 2);
    EXPECT_EQ(exact.fetch().rowCount(), 2);
    EXPECT_FALSE(exact.atEnd());
    const db::Dataset last = exact.fetch();
    EXPECT_EQ(last.rowCount(), 0);
    EXPECT_EQ(last.columnNames(), QStringList({"i"}));
    EXPECT_TRUE(exact.atEnd());
}

TEST_F(Session, CursorsShareATransactionAndLeaveTheCallersOneOpen)
{
    {
        // two cursors read side by side; the first one's transaction holds both
        db::Cursor a(conn, QStringLiteral("select i from generate_series(1, 3) i"), {}, 2);
        db::Cursor b(conn, QStringLiteral("select i * 10 as j from generate_series(1, 3) i"), {}, 2);
        EXPECT_TRUE(a.ownsTransaction());
        EXPECT_FALSE(b.ownsTransaction());
        EXPECT_EQ(a.fetch().text(1, "i"), "2");
        EXPECT_EQ(b.fetch().text(1, "j"), "20");
        EXPECT_EQ(a.fetch().text(0, "i"), "3");
        b.close();
        EXPECT_EQ(b.name() == a.name(), false);
        EXPECT_EQ(status(conn), PQTRANS_INTRANS) << "b closed inside a's transaction";
        a.close();
        EXPECT_EQ(status(conn), PQTRANS_IDLE);
    }
    // in the caller's transaction the cursor neither commits nor rolls back
    conn.exec(QStringLiteral("begin; insert into item (name) values ('pending')"));
    {
        db::Cursor c(conn, QStringLiteral("select name from item"), {}, 10);
        EXPECT_FALSE(c.ownsTransaction());
        EXPECT_EQ(c.fetch().text(0, "name"), "pending");
    }
    EXPECT_EQ(status(conn), PQTRANS_INTRANS);
    EXPECT_EQ(seen("select count(*) from item"), "0") << "not committed by the cursor";
    conn.exec(QStringLiteral("commit"));
    EXPECT_EQ(seen("select count(*) from item"), "1");
}

TEST_F(Session, AFailingCursorLeavesTheSessionUsable)
{
    // refused at once
    EXPECT_THROW(db::Cursor(conn, QStringLiteral("select * from no_such_table")), db::DbError);
    EXPECT_EQ(status(conn), PQTRANS_IDLE);
    EXPECT_EQ(answer("select 1"), "1");

    // fails in the third batch: the rows before it came, the failure is told
    int rows = 0;
    {
        db::Cursor cur(conn, QStringLiteral("select 10 / (5 - i) as x from generate_series(1, 9) i"), {}, 2);
        try {
            while (!cur.atEnd()) rows += cur.fetch().rowCount();
            ADD_FAILURE() << "no failure";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlstate(), "22012");
        }
    }
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(status(conn), PQTRANS_IDLE);
    EXPECT_FALSE(conn.transactionAborted());
    EXPECT_EQ(answer("select 2"), "2");

    // a fetch after close is refused
    db::Cursor done(conn, QStringLiteral("select 1"));
    done.close();
    EXPECT_THROW(done.fetch(), db::DbError);
}
