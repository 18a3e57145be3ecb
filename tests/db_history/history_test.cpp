// The change history on a real server: what the triggers write for the program's
// user, that the program's account cannot touch what they wrote, and that the
// user is named again after a reconnect.

#include "core/datam.h"
#include "db/error.h"
#include "support/testdb.h"

#include <QProcess>

namespace {

// Every test first logs in as "editor", so each write through the program's connection should be
// recorded under that user; editorId keeps the id as the text scalar returns, ready to splice into
// expected strings.
class History : public testing_support::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loginAs(QStringLiteral("editor"));
        editorId = scalar(QStringLiteral("select user_id from users where user_name = 'editor'"));
    }
    // one history row as "action|user|old|new" (jsonb as the server prints it)
    QString entry(const QString& where)
    {
        // Takes only the newest matching row by hist_id. A null old or new side becomes empty
        // text, so an insert reads "I|id||{...}" with two bars together.
        return scalar(QStringLiteral("select concat_ws('|', action, user_id, coalesce(old_values::text, ''), coalesce(new_values::text, '')) "
                                     "from history where ") +
                      where + QStringLiteral(" order by hist_id desc limit 1"));
    }
    // The name is bound as a parameter rather than spliced into the SQL, so a name with quotes
    // needs no escaping; the new sample_id comes back as text.
    QString newSample(const QString& name)
    {
        return dm->conn()
            .open(QStringLiteral("insert into samplet (sample_name, mint_jel) values (:n, 1) returning sample_id"), {{"n", name}})
            .text(0, 0);
    }
    QString editorId;
};

TEST_F(History, InsertUpdateOfTwoFieldsAndDeleteAreRecordedWithTheProgramUser)
{
    // The apostrophes check that the value reaches the jsonb unchanged and is not cut or doubled.
    const QString id = newSample(QStringLiteral("O'Brien's stone"));
    const QString key = QStringLiteral("table_name = 'samplet' and row_key = '%1'").arg(id);
    const QString inserted = entry(key + QStringLiteral(" and action = 'I'"));
    EXPECT_TRUE(inserted.startsWith(QStringLiteral("I|") + editorId + QStringLiteral("||{"))) << inserted.toStdString();
    EXPECT_TRUE(inserted.contains(QStringLiteral("\"sample_name\": \"O'Brien's stone\""))) << inserted.toStdString();

    // sample_name is set to its own value and the expected row holds only mgs and short_d, so a
    // column written with an unchanged value is left out. Both old values are null because the
    // insert did not set them.
    dm->conn().exec(QStringLiteral("update samplet set short_d = 'flake', mgs = 2.5, sample_name = sample_name where sample_id = ") + id);
    EXPECT_EQ(entry(key + QStringLiteral(" and action = 'U'")),
              QStringLiteral("U|%1|{\"mgs\": null, \"short_d\": null}|{\"mgs\": 2.5, \"short_d\": \"flake\"}").arg(editorId));
    // a save that changes nothing leaves no row
    dm->conn().exec(QStringLiteral("update samplet set short_d = 'flake' where sample_id = ") + id);
    // Two rows: the insert and the first update. The repeated update added none.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from history where ") + key), QStringLiteral("2"));

    // a measurement and its person go with the sample: each delete is recorded, the
    // person by the measurement it belonged to
    const QString meres = dm->conn()
                              .open(QStringLiteral("insert into meresek (id, tipus) values (%1, 331) returning meres_id").arg(id))
                              .text(0, 0);
    // A person linked to the measurement through meres_nev, so the sample delete below reaches
    // three tables.
    const QString person = scalar(QStringLiteral("insert into szemelyt (lastname) values ('Kis') returning nev_kod"));
    dm->conn().exec(QStringLiteral("insert into meres_nev (meres_id, nev_kod) values (%1, %2)").arg(meres, person));
    // Deleting the sample also removes the measurement and its meres_nev row. The expected string
    // shows each delete's keys: meres_nev has no sample_id and is tied to the measurement by
    // owner_id, while meresek and samplet carry the sample's id.
    dm->conn().exec(QStringLiteral("delete from samplet where sample_id = ") + id);
    const QString deleted = entry(key + QStringLiteral(" and action = 'D'"));
    EXPECT_TRUE(deleted.startsWith(QStringLiteral("D|") + editorId + QStringLiteral("|{"))) << deleted.toStdString();
    EXPECT_TRUE(deleted.contains(QStringLiteral("\"short_d\": \"flake\""))) << deleted.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(table_name || ':' || coalesce(sample_id::text, '-') || ':' || "
                                    "coalesce(owner_id::text, '-') || ':' || user_id, ',' order by table_name) "
                                    "from history where action = 'D'")),
              QStringLiteral("meres_nev:-:%1:%2,meresek:%3:-:%2,samplet:%3:-:%2").arg(meres, editorId, id));
    // the rows of one delete share their transaction
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct xact_id) from history where action = 'D'")), QStringLiteral("1"));
}

TEST_F(History, AStatementOfManyRowsLeavesARowEachAndAChangedKeyIsRecordedToo)
{
    // Three rows in one statement give three insert rows; the first case below counts them.
    dm->conn().exec(QStringLiteral("insert into samplet (sample_name, mint_jel, short_d) values ('m1', 1, 'a'), ('m2', 1, 'b'), ('m3', 1, 'c')"));
    // one statement: two rows change, one is written with its own value
    dm->conn().exec(QStringLiteral("update samplet set short_d = case when sample_name = 'm3' then short_d else short_d || '!' end "
                                   "where sample_name like 'm_'"));
    // a key changed by the update, and a column kept by its md5
    dm->conn().exec(QStringLiteral("insert into orszagt (orszag_kod, orszag_nev) values (9001, 'Testland')"));
    // The history row is found by the new key, 9002, while old_values keeps 9001.
    dm->conn().exec(QStringLiteral("update orszagt set orszag_kod = 9002 where orszag_kod = 9001"));
    // The expected values are md5 of md5('editor') and of md5('new'). The column holds an md5, and
    // history keeps the md5 of that text, never the stored value itself.
    dm->conn().exec(QStringLiteral("update users set password = md5('new') where user_name = 'editor'"));
    // An expected value with a bar is compared row by row; one without a bar is compared as a row
    // count.
    const struct {
        const char* where;
        QString rows;  // "action|user|old|new" of each row, oldest first
    } cases[] = {
        {"table_name = 'samplet' and action = 'I'", QStringLiteral("3")},
        {"table_name = 'samplet' and action = 'U'",
         QStringLiteral("U|%1|{\"short_d\": \"a\"}|{\"short_d\": \"a!\"};U|%1|{\"short_d\": \"b\"}|{\"short_d\": \"b!\"}").arg(editorId)},
        {"table_name = 'orszagt' and action = 'U' and row_key = '9002'",
         QStringLiteral("U|%1|{\"orszag_kod\": 9001}|{\"orszag_kod\": 9002}").arg(editorId)},
        {"table_name = 'users' and action = 'U'",
         QStringLiteral("U|%1|{\"password\": \"%2\"}|{\"password\": \"%3\"}")
             .arg(editorId, scalar(QStringLiteral("select md5(md5('editor'))")), scalar(QStringLiteral("select md5(md5('new'))")))},
    };
    for (const auto& c : cases) {
        // Rows are joined in new_values text order, so "a!" comes before "b!" no matter which
        // trigger row was written first. The m3 row, written with its own value, must be missing.
        const QString rows = c.rows.contains(QLatin1Char('|'))
                                 ? scalar(QStringLiteral("select string_agg(concat_ws('|', action, user_id, old_values::text, new_values::text), ';' "
                                                         "order by new_values::text) from history where ") +
                                          QLatin1String(c.where))
                                 : scalar(QStringLiteral("select count(*) from history where ") + QLatin1String(c.where));
        EXPECT_EQ(rows, c.rows) << c.where;
    }
}

TEST_F(History, TheProgramsAccountCannotChangeHistory)
{
    newSample(QStringLiteral("kept"));
    // "count:max(hist_id)" is the snapshot compared at the end; a changed, removed or added row
    // would alter it.
    const QString before = scalar(QStringLiteral("select count(*) || ':' || max(hist_id) from history"));
    // These cover writes, removal, truncation, forged rows and switching the triggers off, each
    // tried on the program's own connection.
    const char* attempts[] = {
        "update history set user_id = 1",
        "delete from history",
        "truncate history",
        "insert into history (table_name, row_key, action) values ('samplet', '1', 'D')",
        "alter table history disable trigger all",
        "drop trigger history_upd on samplet",
    };
    // Each statement must fail with SQLSTATE 42501, PostgreSQL's insufficient privilege. Success
    // counts as a failure, and any other error is not caught here.
    for (const char* sql : attempts) {
        try {
            dm->conn().exec(QString::fromLatin1(sql));
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlstate(), QStringLiteral("42501")) << sql << ": " << e.message().toStdString();
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) || ':' || max(hist_id) from history")), before);
    // The account may not write the table but must still read it: it sees the same count as the
    // snapshot.
    EXPECT_EQ(dm->conn().open(QStringLiteral("select count(*) from history")).text(0, 0), before.section(':', 0, 0))
        << "the program reads it";
}

TEST_F(History, TheUserIsNamedAgainAfterAReconnect)
{
    // The server process of the program's connection, ended by the admin connection below.
    const QString pid = dm->conn().open(QStringLiteral("select pg_backend_pid()")).text(0, 0);
    admin().exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    // The first call after the kill throws. The next one, inside newSample, must work on a new
    // backend, as the pid check shows.
    EXPECT_THROW(dm->conn().open(QStringLiteral("select 1")), db::DbError);
    const QString id = newSample(QStringLiteral("after the reconnect"));
    EXPECT_NE(dm->conn().open(QStringLiteral("select pg_backend_pid()")).text(0, 0), pid);
    // The insert made after the reconnect is still recorded under editor, so the new session has
    // the user set again.
    EXPECT_EQ(scalar(QStringLiteral("select user_id from history where table_name = 'samplet' and row_key = '%1'").arg(id)), editorId);
}

TEST_F(History, LoadingTheFileAgainKeepsTheHistoryAndTheTriggers)
{
    const QString id = newSample(QStringLiteral("before"));
    // Output and errors share one channel, so a failed run prints everything in the assertion
    // message.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(testing_support::sourcePath(QStringLiteral("scripts/schema-load")), {QStringLiteral("--again"), database->name()});
    // Waits for the reload script for up to 120000 ms, that is two minutes.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    dm->conn().exec(QStringLiteral("update samplet set sample_name = 'after' where sample_id = ") + id);
    // "IU": the insert from before the reload survived, and the update after it was recorded, so
    // the trigger still runs.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(action, '' order by hist_id) from history where row_key = '%1' "
                                    "and table_name = 'samplet'")
                         .arg(id)),
              QStringLiteral("IU"));
    // Exactly one history_upd trigger on samplet: the reload did not add a second one.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pg_trigger where tgname = 'history_upd' and tgrelid = 'samplet'::regclass")),
              QStringLiteral("1"));
}

}  // namespace
