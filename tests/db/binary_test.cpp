// Bytes in libpq's binary format: parameters that travel beside the text and
// results whose bytea cells are the bytes themselves.

#include "db/connection.h"
#include "session.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QRandomGenerator>

using db_test::Session;

namespace {

// Each byte value 0 to 255 appears once, followed by seeded pseudo-random bytes up to size. The
// fixed seed gives the same data on every run, and any size below 256 still yields 256 bytes.
QByteArray everyByteThenNoise(int size)
{
    QByteArray b;
    for (int i = 0; i < 256; ++i) b.append(char(i));
    QRandomGenerator gen(20);
    while (b.size() < size) b.append(char(gen.bounded(256)));
    return b;
}

}  // namespace

TEST_F(Session, BytesTravelBesideTheTextAndComeBackUnchanged)
{
    // A 3 MiB value that starts with all 256 byte values, so any byte changed in transit alters
    // the length or md5 checked below.
    const QByteArray big = everyByteThenNoise(3 * 1024 * 1024);
    QStringList sent;
    // The trace records each statement text the connection sends. It is removed before the checks,
    // so their reads are not recorded.
    conn.setTrace([&](const QString& t) { sent << t; });
    conn.exec(QStringLiteral("insert into item (name,b) values (:n, :b)"),
              {{"n", "O'Brien"}, {"b", db::Value::bytes(big)}});
    conn.setTrace({});
    ASSERT_EQ(sent.size(), 1);
    // the text carries a placeholder, not three megabytes of hex digits
    EXPECT_EQ(sent[0].toStdString(), "insert into item (name,b) values ('O''Brien', $1)");
    // The server computes the length and md5 itself, so the stored bytes are compared without
    // fetching them.
    EXPECT_EQ(seen("select octet_length(b) from item").toInt(), big.size());
    EXPECT_EQ(seen("select md5(b) from item"), QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Md5).toHex()));

    // read back both ways: the bytes themselves, and the server's hex text decoded
    const db::Dataset bin = conn.openBinary(QStringLiteral("select b, octet_length(b) as len, name from item where name=:n"),
                                            {{"n", "O'Brien"}});
    ASSERT_EQ(bin.rowCount(), 1);
    EXPECT_EQ(bin.bytes(0, "b"), big);
    EXPECT_EQ(bin.value(0, "b").toByteArray(), big);
    EXPECT_EQ(bin.text(0, "len").toInt(), big.size());
    EXPECT_EQ(bin.text(0, "name"), QStringLiteral("O'Brien"));
    // A plain open returns bytea as the server's hex text, and bytes decodes that back to the same
    // data.
    EXPECT_EQ(conn.open(QStringLiteral("select b from item")).bytes(0, "b"), big);

    // one name used twice is one value
    const QByteArray small("\x00\x01'\\", 4);
    const db::Dataset twice = conn.openBinary(QStringLiteral("select :x = :X as same, :x as x"), {{"x", db::Value::bytes(small)}});
    // In a binary result a boolean still reads as the text True or False.
    EXPECT_EQ(twice.text(0, "same"), QStringLiteral("True"));
    EXPECT_EQ(twice.bytes(0, "x"), small);
}

TEST_F(Session, ABinaryResultReadsIntegersTextsAndBooleansAsTheirText)
{
    // Covers each integer width at a sign or range edge, an oid above the int4 range, quoted
    // non-ASCII text, both booleans, and an empty bytea beside null ones.
    const db::Dataset d = conn.openBinary(QStringLiteral(
        "select (-12)::int2 as s, 2147483647::int4 as i, (-1099511627776)::int8 as l, 4000000000::oid as o,"
        " 'árvíz ''x'''::text as t, 'ab'::varchar(5) as v, true as yes, false as no,"
        " ''::bytea as empty, null::bytea as nothing, null::int4 as noint"));
    ASSERT_EQ(d.rowCount(), 1);
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"s", "-12"}, {"i", "2147483647"}, {"l", "-1099511627776"}, {"o", "4000000000"}, {"t", "árvíz 'x'"}, {"v", "ab"}, {"yes", "True"}, {"no", "False"}};
    for (const auto& [field, text] : expected) EXPECT_EQ(d.text(0, field).toStdString(), text) << field;
    EXPECT_EQ(d.value(0, "l").toLongLong(), -1099511627776LL);
    EXPECT_FALSE(d.isNull(0, "empty"));
    EXPECT_TRUE(d.bytes(0, "empty").isEmpty());
    // An empty bytea is not null: its bytes are empty and its text is the hex prefix alone.
    EXPECT_EQ(d.text(0, "empty"), QStringLiteral("\\x"));
    EXPECT_TRUE(d.isNull(0, "nothing"));
    EXPECT_TRUE(d.isNull(0, "noint"));
}

TEST_F(Session, ABinaryResultWithAColumnItCannotReadIsRefusedAndTheSessionGoesOn)
{
    // An open transaction holding an uncommitted row, so the refused read below can be shown to
    // leave it intact.
    conn.exec(QStringLiteral("begin; insert into item (name) values ('kept')"));
    try {
        // A date column in a binary result makes openBinary throw a DbError whose message names
        // the column.
        conn.openBinary(QStringLiteral("select name, now()::date as day from item"));
        FAIL() << "a date in binary form was read";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("day"))) << e.message().toStdString();
    }
    // the caller's transaction is still whole: nothing failed on the server
    EXPECT_FALSE(conn.transactionAborted());
    conn.exec(QStringLiteral("commit"));
    EXPECT_EQ(seen("select count(*) from item where name='kept'"), QStringLiteral("1"));
}

TEST_F(Session, AFailedStatementWithBytesLeavesTheSessionUsable)
{
    conn.exec(QStringLiteral("insert into item (name) values ('dup')"));
    // The name dup already exists and the name column is unique (23505 in the connection tests),
    // so this insert fails while carrying bytes.
    const db::Params params = {{"n", "dup"}, {"b", db::Value::bytes("\x7f"
                                                                    "ELF")}};
    EXPECT_THROW(conn.exec(QStringLiteral("insert into item (name,b) values (:n, :b)"), params), db::DbError);
    // several statements cannot carry binary values: refused by the server, nothing runs
    EXPECT_THROW(conn.exec(QStringLiteral("insert into item (name) values ('a'); insert into item (name,b) values ('b', :b)"),
                           {{"b", db::Value::bytes("x")}}),
                 db::DbError);
    // Only the first dup row is there: neither the failed insert nor the refused multi-statement
    // text added a row.
    EXPECT_EQ(answer("select count(*) from item"), QStringLiteral("1"));
    EXPECT_FALSE(conn.transactionAborted());
}
