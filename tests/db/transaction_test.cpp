// The caller's transactions on a real server: a failure inside one never lets the
// caller believe that part of it was saved, and the windows' own patterns
// ("begin; insert ...", "commit; select currval(...)", "rollback;") keep working.

#include "session.h"

#include "db/keyinsert.h"

#include <QThread>

using db_test::Session;

namespace {

// the statement's failure, "" when it succeeded
QString failureOf(db::Connection& c, const QString& sql, QString* state = nullptr)
{
    try {
        c.exec(sql);
    } catch (const db::DbError& e) {
        // The state is written only on failure, so after a success the caller's variable keeps
        // whatever it held before.
        if (state) *state = e.sqlstate();
        return e.message();
    }
    return {};
}

}  // namespace

TEST_F(Session, AFailureInTheCallersTransactionRefusesWhatFollowsUntilItIsEnded)
{
    // 'taken' is saved by itself first, so its unique name can make a later insert inside the
    // transaction fail.
    conn.exec(QStringLiteral("insert into item (name) values ('taken')"));
    conn.exec(QStringLiteral("begin; insert into item (name) values ('first half')"));
    EXPECT_FALSE(failureOf(conn, QStringLiteral("insert into item (name) values ('taken')")).isEmpty());
    // the first half is gone with the rollback: what follows must not run outside the transaction
    QString state;
    // The next statement in the failed transaction must be refused with this state, not run on its
    // own, and its message must mention ROLLBACK.
    const QString refused = failureOf(conn, QStringLiteral("insert into item (name) values ('second half')"), &state);
    EXPECT_EQ(state, QStringLiteral("25P02"));
    EXPECT_TRUE(refused.contains(QStringLiteral("ROLLBACK"))) << refused.toStdString();
    EXPECT_TRUE(conn.transactionAborted());
    // The commit, sent with the key-reading text, must fail with state 40000. That way the caller
    // never gets a key for an insert that was not saved.
    const QString commit = failureOf(conn, QStringLiteral("commit; select currval('gen_id') as id;"), &state);
    EXPECT_FALSE(commit.isEmpty()) << "the commit of half a transaction reported success";
    EXPECT_EQ(state, QStringLiteral("40000"));
    // Read through the second session, only 'taken' is left, so 'first half' was not saved.
    EXPECT_EQ(seen(QStringLiteral("select string_agg(name, ',') from item")), QStringLiteral("taken"));
    // the commit's refusal ended it: the session works again, each statement committing by itself
    EXPECT_FALSE(conn.transactionAborted());
    conn.exec(QStringLiteral("insert into item (name) values ('after')"));
    EXPECT_EQ(seen(QStringLiteral("select count(*) from item where name = 'after'")), QStringLiteral("1"));
}

TEST_F(Session, TheWindowsTransactionPatternsKeepWorking)
{
    // A step is one statement and whether it is expected to fail. A case is its steps, run in
    // order, and the names that must be saved afterwards, sorted and joined with commas.
    struct Step {
        QString sql;
        bool fails;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QString saved;
    };
    // In the last case the delete empties item, so the ref row's reference to item 99 fails. The
    // delete and the commit in the same text then leave 'taken' in place.
    const std::vector<Case> cases = {
        {"insert, then commit and read the new key",
         {{"begin; insert into item (name) values ('a')", false}, {"commit; select currval('gen_id') as id;", false}},
         "a,taken"},
        {"the insert fails in its own text and the window rolls back",
         {{"begin; insert into item (name) values ('taken')", true}, {"rollback;", false}, {"insert into item (name) values ('b')", false}},
         "b,taken"},
        {"the insert fails in its own text and the window sends nothing more",
         {{"begin; insert into item (name) values ('taken')", true}, {"insert into item (name) values ('c')", false}},
         "c,taken"},
        {"a later step fails and the window rolls back",
         {{"begin; insert into item (name) values ('d')", false}, {"insert into item (name) values ('taken')", true}, {"rollback", false}, {"insert into item (name) values ('e')", false}},
         "e,taken"},
        {"a text with its own commit fails half way",
         {{"begin; delete from item; insert into ref (item_id) values (99); commit;", true}, {"rollback;", false}, {"select 1", false}},
         "taken"},
    };
    for (const auto& c : cases) {
        // Every case starts with ref and item emptied and only 'taken' saved outside any
        // transaction. ref is cleared first because it references item.
        conn.exec(QStringLiteral("delete from ref; delete from item; insert into item (name) values ('taken')"));
        for (const auto& step : c.steps) {
            const QString failure = failureOf(conn, step.sql);
            // Each step's outcome must match its fails flag. The message names the case, the
            // statement and the failure.
            EXPECT_EQ(!failure.isEmpty(), step.fails) << c.name << ": " << step.sql.toStdString() << " -> " << failure.toStdString();
        }
        // No case may leave the session in an aborted transaction.
        EXPECT_FALSE(conn.transactionAborted()) << c.name;
        EXPECT_EQ(seen(QStringLiteral("select string_agg(name, ',' order by name) from item")), c.saved) << c.name;
    }
}

TEST_F(Session, ASessionLostInsideTheCallersTransactionDoesNotLetItsCommitSucceed)
{
    conn.exec(QStringLiteral("begin; insert into item (name) values ('unsaved')"));
    const QString pid = answer(QStringLiteral("select pg_backend_pid()"));
    // The second session ends this session's server process while its transaction is open.
    seen(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    // Polls up to 100 times, 20 ms apart (about two seconds), until the process has left
    // pg_stat_activity.
    for (int i = 0; i < 100 && seen(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(pid)) != QLatin1String("0"); ++i)
        QThread::msleep(20);
    // The next statement fails because the session was lost.
    EXPECT_FALSE(failureOf(conn, QStringLiteral("insert into item (name) values ('more')")).isEmpty());
    QString state;
    // Whichever session the commit reaches, it must be refused with state 40000, because the lost
    // transaction's insert is gone.
    EXPECT_FALSE(failureOf(conn, QStringLiteral("commit;"), &state).isEmpty()) << "a commit on the new session passed for the lost one";
    EXPECT_EQ(state, QStringLiteral("40000"));
    // Nothing was saved, and the next statement must still work.
    EXPECT_EQ(seen(QStringLiteral("select count(*) from item")), QStringLiteral("0"));
    EXPECT_EQ(answer(QStringLiteral("select 'working'")), QStringLiteral("working"));
}

TEST_F(Session, AnInsertReadingItsKeyGivesTheKeyOrLeavesNothingAndNoTransactionBehind)
{
    // The key text commits and then reads the current value of gen_id as column id.
    const QString keyText = QStringLiteral("commit; select currval('gen_id') as id;");
    // The name contains an apostrophe and n is a fraction, so the check below shows that the named
    // parameters reached the server unchanged.
    const QString key = db::insertReadingKey(conn, QStringLiteral("begin;insert into item (name, n) values (:name, :n)"),
                                             {{QStringLiteral("name"), QStringLiteral("it's new")}, {QStringLiteral("n"), 0.70923456}}, keyText,
                                             QStringLiteral("id"));
    EXPECT_EQ(seen(QStringLiteral("select id || ' ' || name || ' ' || n from item")), key + QStringLiteral(" it's new 0.70923456"));
    struct Case {
        const char* name;
        QString insert, keyText;
    };
    // The first case repeats the name that is already saved, so the insert fails. In the second
    // case the key text fails on a division by zero before reaching its commit.
    const std::vector<Case> failing = {
        {"the insert fails", QStringLiteral("begin;insert into item (name) values ('it''s new')"), keyText},
        {"the key text fails before its commit", QStringLiteral("begin;insert into item (name) values ('other')"),
         QStringLiteral("select 1/0; commit;")},
    };
    for (const Case& c : failing) {
        // Each case must throw, leave no aborted transaction, still count only the one row saved
        // above, and leave the session working.
        EXPECT_THROW(db::insertReadingKey(conn, c.insert, {}, c.keyText, QStringLiteral("id")), db::DbError) << c.name;
        EXPECT_FALSE(conn.transactionAborted()) << c.name;
        EXPECT_EQ(seen(QStringLiteral("select count(*) from item")), QStringLiteral("1")) << c.name;
        EXPECT_EQ(answer(QStringLiteral("select 'working'")), QStringLiteral("working")) << c.name;
    }
}
