// Change sets on a real server: the list, undo and redo of a batch edit and of a
// plain save, a sample changed by another user since, the right to undo, an old
// value whose entry was deleted since, and the undo of a whole sample's delete.

#include "core/datam.h"
#include "core/history/changesets.h"
#include "core/messages.h"
#include "db/sqltext.h"
#include "samples/batch/batch_run.h"
#include "samples/list/samplet2_sql.h"
#include "support/samplerows.h"
#include "support/testdb.h"

namespace {

using core::Restore;

class ChangeSets : public testing_support::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loginAs(QStringLiteral("editor"));
        editorId = scalar(QStringLiteral("select user_id from users where user_name = 'editor'"));
    }
    int sample(const QString& name, const QString& shortD, const QString& creator = {})
    {
        return scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, locality_id, short_d, letre_user) "
                                     "values (%1, 1, 0, %2, %3) returning sample_id")
                          .arg(db::quote(name), db::quote(shortD), creator.isEmpty() ? editorId : creator))
            .toInt();
    }
    QString shortDs()
    {
        return scalar(QStringLiteral("select string_agg(short_d, ',' order by sample_id) from samplet"));
    }
    // the batch's change set: replace "old" with "new" in the short descriptions
    QString batch(const std::vector<int>& ids)
    {
        samples::BatchRule r;
        r.field = QStringLiteral("short_d");
        r.op = samples::BatchRule::Op::Replace;
        r.find = QStringLiteral("old");
        r.replaceWith = QStringLiteral("new");
        samples::batchApply(dm->conn(), r, {}, ids, samples::batchUser());
        return scalar(QStringLiteral("select max(xact_id::text::bigint)::text from change_set where kind = 'batch'"));
    }
    // "kind:undone" of the listed change sets, newest first
    QString listed(const core::ChangeSetFilter& f = {})
    {
        const db::Dataset d = dm->conn().open(core::changeSetListSql(), core::changeSetListParams(f));
        QStringList out;
        for (int r = 0; r < d.rowCount(); ++r)
            out << d.text(r, QStringLiteral("kind")) + QLatin1Char(':') + d.text(r, QStringLiteral("undone")).toLower();
        return out.join(QLatin1Char(','));
    }
    QString editorId;
};

TEST_F(ChangeSets, UndoLeavesOrRestoresASampleChangedSinceAndRedoMakesItAgain)
{
    const std::vector<int> ids{sample(QStringLiteral("a"), QStringLiteral("old a")), sample(QStringLiteral("b"), QStringLiteral("old b")),
                               sample(QStringLiteral("c"), QStringLiteral("old c"))};
    const QString x = batch(ids);
    ASSERT_FALSE(x.isEmpty());
    EXPECT_EQ(shortDs(), QStringLiteral("new a,new b,new c"));
    // another user changes one of them again
    connectAs(QStringLiteral("admin"))->exec(QStringLiteral("update samplet set short_d = 'theirs' where sample_id = %1").arg(ids[1]));

    const core::RestorePlan plan = core::planRestore(dm->conn(), x, Restore::Undo);
    EXPECT_EQ(plan.refusal, QString());
    EXPECT_EQ(plan.samples, 3);
    ASSERT_EQ(plan.changed.size(), 1U);
    EXPECT_EQ(plan.changed[0], QStringLiteral("%1 b").arg(ids[1]));
    // the window lists that sample first
    const db::Dataset rows = dm->conn().open(core::changeSetRowsSql(), {{QStringLiteral("xact"), x}});
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.text(0, QStringLiteral("sample_id")), QString::number(ids[1]));
    EXPECT_EQ(rows.text(0, QStringLiteral("changed_since")).toLower(), QStringLiteral("true"));

    // leave it: the other two go back
    const core::RestoreResult undo = core::restoreChangeSet(dm->conn(), x, Restore::Undo, false);
    EXPECT_EQ(undo.restored, 2);
    EXPECT_EQ(shortDs(), QStringLiteral("old a,theirs,old c"));
    EXPECT_EQ(listed(), QStringLiteral("undo:false,save:false,batch:true,save:false,save:false,save:false"));
    EXPECT_EQ(core::planRestore(dm->conn(), x, Restore::Undo).refusal, QStringLiteral("This change was undone already."));

    // redo, the sample changed since too; the undo's own rows are no change since
    const core::RestorePlan again = core::planRestore(dm->conn(), x, Restore::Redo);
    EXPECT_EQ(again.refusal, QString());
    EXPECT_EQ(again.changed.size(), 1U);
    EXPECT_EQ(core::restoreChangeSet(dm->conn(), x, Restore::Redo, true).restored, 3);
    EXPECT_EQ(shortDs(), QStringLiteral("new a,new b,new c"));
    // and an undo of it all, the changed sample restored too
    EXPECT_EQ(core::restoreChangeSet(dm->conn(), x, Restore::Undo, true).restored, 3);
    EXPECT_EQ(shortDs(), QStringLiteral("old a,old b,old c"));

    core::ChangeSetFilter onlyBatches;
    onlyBatches.kind = QStringLiteral("batch");
    EXPECT_EQ(listed(onlyBatches), QStringLiteral("batch:true"));
    core::ChangeSetFilter admins;
    admins.userId = scalar(QStringLiteral("select user_id from users where user_name = 'admin'")).toInt();
    EXPECT_EQ(listed(admins), QStringLiteral("save:false"));
}

TEST_F(ChangeSets, UndoNeedsTheRightOverEverySample)
{
    const QString adminId = scalar(QStringLiteral("select user_id from users where user_name = 'admin'"));
    const int mine = sample(QStringLiteral("mine"), QStringLiteral("old"));
    const int theirs = sample(QStringLiteral("theirs"), QStringLiteral("old"), adminId);
    loginAs(QStringLiteral("admin"));
    const QString x = batch({mine, theirs});
    loginAs(QStringLiteral("editor"));
    EXPECT_EQ(core::planRestore(dm->conn(), x, Restore::Undo).refusal, QStringLiteral("You have no right to change 1 of these samples."));
    loginAs(QStringLiteral("viewer"));
    EXPECT_EQ(core::planRestore(dm->conn(), x, Restore::Undo).refusal, msg::noRight);
    loginAs(QStringLiteral("karbantarto"));
    EXPECT_EQ(core::planRestore(dm->conn(), x, Restore::Undo).refusal, QString());
}

TEST_F(ChangeSets, APlainSaveIsUndoneAndAnEntryDeletedSinceLeavesOnlyItsRow)
{
    const QString l1 = scalar(QStringLiteral("insert into localityt (loc_name) values ('L1') returning locality_id"));
    const QString l2 = scalar(QStringLiteral("insert into localityt (loc_name) values ('L2') returning locality_id"));
    const QString l3 = scalar(QStringLiteral("insert into localityt (loc_name) values ('L3') returning locality_id"));
    const int a = sample(QStringLiteral("a"), QStringLiteral("x"));
    const int b = sample(QStringLiteral("b"), QStringLiteral("x"));
    dm->conn().exec(QStringLiteral("update samplet set locality_id = %1 where sample_id = %2").arg(l1).arg(a));
    dm->conn().exec(QStringLiteral("update samplet set locality_id = %1 where sample_id = %2").arg(l3).arg(b));
    // one save of two samples and two fields (a plain transaction of the program)
    dm->conn().exec(QStringLiteral("begin; update samplet set locality_id = %1, short_d = 'y'; commit").arg(l2));
    const QString x = scalar(QStringLiteral("select max(xact_id::text::bigint)::text from history"));
    admin().exec(QStringLiteral("delete from localityt where locality_id = ") + l1);

    const core::RestoreResult r = core::restoreChangeSet(dm->conn(), x, Restore::Undo, false);
    // a's old locality is gone: its row stays as it is, b goes back; nothing fails
    EXPECT_EQ(r.restored, 1);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(concat_ws('/', locality_id, short_d), ',' order by sample_id) from samplet")),
              QStringLiteral("%1/y,%2/x").arg(l2, l3));
    EXPECT_FALSE(dm->conn().transactionAborted());
}

TEST_F(ChangeSets, RowsOfOneSaveThatChangedOtherColumnsAreEachWrittenBackOnce)
{
    // the undo writes back a group of rows per set of changed columns: a row belongs
    // to the group of exactly its columns, not to one of fewer or more
    const QString l1 = scalar(QStringLiteral("insert into localityt (loc_name) values ('L1') returning locality_id"));
    const int a = sample(QStringLiteral("a"), QStringLiteral("x"));
    const int b = sample(QStringLiteral("b"), QStringLiteral("x"));
    dm->conn().exec(QStringLiteral("begin; update samplet set locality_id = %1, short_d = 'y' where sample_id = %2;"
                                   " update samplet set short_d = 'z' where sample_id = %3; commit")
                        .arg(l1)
                        .arg(a)
                        .arg(b));
    const QString x = scalar(QStringLiteral("select max(xact_id::text::bigint)::text from history"));
    const core::RestoreResult r = core::restoreChangeSet(dm->conn(), x, Restore::Undo, false);
    EXPECT_EQ(r.restored, 2);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(concat_ws('/', locality_id, short_d), ',' order by sample_id) from samplet")),
              QStringLiteral("0/x,0/x"));
}

TEST_F(ChangeSets, TheUndoOfASampleDeletePutsBackEveryRowButItsPicture)
{
    // the delete removes some rows by its own statements and the rest by cascades,
    // which log a record before the rows that refer to it: the undo must put the
    // records back first all the same
    const int s = sample(QStringLiteral("full"), QStringLiteral("x"));
    testing_support::addSampleRows(QString::number(s), [this](const QString& q) { return scalar(q); });
    const QString rows = QStringLiteral(
        "select concat_ws(',', (select count(*) from samplet), (select count(*) from meresek), (select count(*) from meres_nev),"
        " (select count(*) from meres_sampl_cl), (select count(*) from alk_met), (select count(*) from alkmet_nev),"
        " (select count(*) from met_elem), (select count(*) from samp_miner), (select count(*) from samp_miner_mac),"
        " (select count(*) from samp_cl), (select count(*) from phisical_prop), (select count(*) from esrt),"
        " (select count(*) from faqta), (select count(*) from samp_konz), (select count(*) from mint_lit),"
        " (select count(*) from kepekt))");
    const QString before = scalar(rows);
    ASSERT_EQ(before, QStringLiteral("1,2,1,1,1,1,1,1,1,1,1,1,1,1,2,1"));
    dm->conn().exec(samples::sampleDeleteSql(QString::number(s)));
    ASSERT_EQ(scalar(rows), QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
    const QString x = scalar(QStringLiteral("select max(xact_id::text::bigint)::text from history where action = 'D'"));

    const core::RestoreResult r = core::restoreChangeSet(dm->conn(), x, Restore::Undo, false);
    // left: the picture (kept by its md5 only) and the CL row, which the program
    // may delete but not write
    EXPECT_EQ(r.restored, 16);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(scalar(rows), QStringLiteral("1,2,1,0,1,1,1,1,1,1,1,1,1,1,2,0"));
    EXPECT_FALSE(dm->conn().transactionAborted());
}

}  // namespace
