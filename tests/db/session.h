#pragma once
// A fresh database with a small table of its own, a session on it, and a second
// session to look at what the first one left behind.

#include "db/connection.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace db_test {

class Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_unique<testing_support::TestDatabase>();
        ASSERT_EQ(conn.connect(database->admin()).toStdString(), "Ok");
        conn.exec(QStringLiteral(
            // gen_id is the schema's own shared key sequence
            "create table item (id integer primary key default nextval('gen_id'), name text unique, n double precision, b bytea);"
            "create table ref (id serial primary key, item_id integer references item(id));"));
    }

    // the first value of the statement's first row, read through a second session
    QString seen(const QString& sql)
    {
        if (!other) {
            other = std::make_unique<db::Connection>();
            EXPECT_EQ(other->connect(database->admin()).toStdString(), "Ok");
        }
        return other->open(sql).text(0, 0);
    }

    // the first value of the statement's result on the session under test, or
    // "failed: " and the message
    QString answer(const QString& sql, const db::Params& params = {})
    {
        try {
            const db::Dataset d = conn.open(sql, params);
            return d.isEmpty() ? QString() : d.text(0, 0);
        } catch (const db::DbError& e) {
            return QStringLiteral("failed: ") + e.message();
        }
    }

    std::unique_ptr<testing_support::TestDatabase> database;
    db::Connection conn;
    std::unique_ptr<db::Connection> other;
};

}  // namespace db_test
