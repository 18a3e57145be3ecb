// Batch edits on a real server: each kind of change with its preview counts, the
// editor's rights and refusals, and a failure in the middle that leaves nothing.

#include "core/datam.h"
#include "core/messages.h"
#include "db/error.h"
#include "db/sqltext.h"
#include "samples/batch/batch_run.h"
#include "support/testdb.h"

namespace {

using samples::BatchRule;

// The fixture logs in as editor and adds two localities and an artefact. All ids are kept as text
// so they can be spliced into SQL.
class Batch : public testing_support::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loginAs(QStringLiteral("editor"));
        editorId = scalar(QStringLiteral("select user_id from users where user_name = 'editor'"));
        adminId = scalar(QStringLiteral("select user_id from users where user_name = 'admin'"));
        locA = scalar(QStringLiteral("insert into localityt (loc_name) values ('Mátra') returning locality_id"));
        locB = scalar(QStringLiteral("insert into localityt (loc_name) values ('Bükk') returning locality_id"));
        art = scalar(QStringLiteral("insert into artefactt (art_name) values ('Axe') returning art_id"));
    }
    // a sample made by the user; type 1 geological, 2 archaeological, 3 other
    int sample(const QString& name, int type, const QString& creator, const QString& extra = {}, const QString& extraValues = {})
    {
        // Only a geological sample gets locality A, and only an archaeological one gets the
        // artefact. Every other sample gets null in each column.
        const QString loc = type == 1 ? locA : QStringLiteral("null");
        const QString artId = type == 2 ? art : QStringLiteral("null");
        // extra is added to the column list and extraValues to the values, so each needs a leading
        // comma. Only the name is quoted. The remaining values go in as they are, and the new
        // sample_id is returned as an integer.
        return scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, locality_id, art_id, letre_user%1) "
                                     "values (%2, %3, %4, %5, %6%7) returning sample_id")
                          .arg(extra, db::quote(name), QString::number(type), loc, artId, creator, extraValues))
            .toInt();
    }
    QString value(int id, const QString& column)
    {
        // Reads one column of one sample as text. The tests compare a null with the empty QString.
        return scalar(QStringLiteral("select %1 from samplet where sample_id = %2").arg(column).arg(id));
    }
    // "verdict:count" per verdict, changes first
    static QString counts(const samples::BatchPreview& p)
    {
        QStringList out;
        for (const auto& c : p.counts) out << c.verdict + QLatin1Char(':') + QString::number(c.count);
        return out.join(QLatin1Char(','));
    }
    samples::BatchPreview preview(const BatchRule& r, const std::vector<int>& ids)
    {
        // Preview and apply both pass samples::batchUser(), so a loginAs changes whose rights they
        // check.
        return samples::batchPreview(dm->conn(), r, ids, samples::batchUser());
    }
    int apply(const BatchRule& r, const std::vector<int>& ids, const QString& name = {})
    {
        // The name is the text shown for the new value, which ends up in the change set's rule.
        // The result is the number of samples changed.
        return samples::batchApply(dm->conn(), r, name, ids, samples::batchUser());
    }
    QString editorId, adminId, locA, locB, art;
};

TEST_F(Batch, SetLocalityCountsRightsSameValueAndRefusalsThenWritesOneChangeSet)
{
    const int own = sample(QStringLiteral("own geological"), 1, editorId);
    const int already = sample(QStringLiteral("already there"), 1, editorId);
    dm->conn().exec(QStringLiteral("update samplet set locality_id = %1 where sample_id = %2").arg(locB).arg(already));
    const int others = sample(QStringLiteral("admin's"), 1, adminId);
    const int other = sample(QStringLiteral("other type"), 3, editorId);
    const int dig = sample(QStringLiteral("excavated"), 2, editorId);
    // The five samples: one of the editor's own geological samples at A, one already at B, one
    // made by admin, one of type 3 with no locality, and an archaeological one with no locality.
    const std::vector<int> ids{own, already, others, other, dig};

    BatchRule r;
    r.field = QStringLiteral("locality_id");
    r.key = locB;
    const samples::BatchPreview p = preview(r, ids);
    // Two change (own and dig). Three are skipped: admin's for rights, already for the same value,
    // other for its type.
    EXPECT_EQ(p.changing(), 2);
    EXPECT_EQ(p.skipped(), 3);
    EXPECT_TRUE(p.summary().contains(QStringLiteral("1: No right to change the sample."))) << p.summary().toStdString();
    EXPECT_TRUE(p.summary().contains(QStringLiteral("1: Already that value."))) << p.summary().toStdString();
    EXPECT_TRUE(p.summary().contains(QStringLiteral("1: A sample of other type has no locality."))) << p.summary().toStdString();
    // The preview has one row per id, in the order given, so row 0 is the own sample moving from
    // Mátra to Bükk.
    ASSERT_EQ(p.rows.size(), 5U);
    EXPECT_EQ(p.rows[0].verdict, samples::verdictChange);
    EXPECT_EQ(p.rows[0].oldValue, QStringLiteral("Mátra"));
    EXPECT_EQ(p.rows[0].newValue, QStringLiteral("Bükk"));

    const QString before = scalar(QStringLiteral("select count(*) from history"));
    EXPECT_EQ(apply(r, ids, QStringLiteral("Bükk")), 2);
    // already was at B before, and dig is now at B. admin's sample keeps A, and the type-3 sample
    // stays null.
    for (int id : {own, dig, already}) EXPECT_EQ(value(id, QStringLiteral("locality_id")), locB) << id;
    EXPECT_EQ(value(others, QStringLiteral("locality_id")), locA);
    EXPECT_EQ(value(other, QStringLiteral("locality_id")), QString());
    // one change set: its two history rows share the transaction it is named by
    EXPECT_EQ(scalar(QStringLiteral("select kind || '|' || user_id || '|' || field || '|' || rule || '|' || samples from change_set")),
              QStringLiteral("batch|%1|Locality|set to Bükk|2").arg(editorId));
    // Exactly two history rows are new, and both join the change set through xact_id.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) - %1 from history").arg(before)), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from history h join change_set c using (xact_id)")), QStringLiteral("2"));
}

TEST_F(Batch, ClearAndTypeFollowTheEditorsSave)
{
    const int geo = sample(QStringLiteral("geo"), 1, editorId);
    const int dig = sample(QStringLiteral("dig"), 2, editorId);
    // dig gets locality A here because sample() gives it none.
    dm->conn().exec(QStringLiteral("update samplet set locality_id = %1 where sample_id = %2").arg(locA).arg(dig));
    const std::vector<int> ids{geo, dig};

    BatchRule clearLoc;
    clearLoc.field = QStringLiteral("locality_id");
    clearLoc.op = BatchRule::Op::Clear;
    EXPECT_EQ(counts(preview(clearLoc, ids)), QStringLiteral("change:2"));
    EXPECT_EQ(apply(clearLoc, ids), 2);
    // a geological sample keeps a cleared locality as 0, an excavation none
    EXPECT_EQ(value(geo, QStringLiteral("locality_id")), QStringLiteral("0"));
    EXPECT_EQ(value(dig, QStringLiteral("locality_id")), QString());

    BatchRule clearArt;
    clearArt.field = QStringLiteral("art_id");
    clearArt.op = BatchRule::Op::Clear;
    const samples::BatchPreview p = preview(clearArt, ids);
    // geo has no artefact, so it is the same, while dig is refused with msg::artefactEmpty in the
    // summary.
    EXPECT_EQ(counts(p), QStringLiteral("refused:1,same:1"));
    EXPECT_TRUE(p.summary().contains(msg::artefactEmpty)) << p.summary().toStdString();

    // to archaeological: only a sample with an artefact could be saved so
    BatchRule toArch;
    toArch.field = QStringLiteral("mint_jel");
    toArch.key = QStringLiteral("2");
    // geo has no artefact, so it is refused. dig is already type 2, so it is the same.
    EXPECT_EQ(counts(preview(toArch, ids)), QStringLiteral("refused:1,same:1"));
    // to other: the artefact and the locality go, as the editor's save writes them
    BatchRule toOther = toArch;
    toOther.key = QStringLiteral("3");
    EXPECT_EQ(apply(toOther, ids), 2);
    // concat_ws skips nulls, so "3,3" means both samples are type 3 with a null art_id and a null
    // locality_id. geo's 0 from the clear is gone too.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(concat_ws('/', mint_jel, art_id, locality_id), ',' order by sample_id) from samplet")),
              QStringLiteral("3,3"));

    BatchRule date;
    date.field = QStringLiteral("date_of_sam");
    date.date = QDate(2023, 7, 14);
    EXPECT_EQ(apply(date, ids), 2);
    // The stored date reads back in the form 2023.07.14.
    EXPECT_EQ(value(geo, QStringLiteral("date_of_sam")), QStringLiteral("2023.07.14"));
    // The same rule with the Clear op sets geo's date to null.
    date.op = BatchRule::Op::Clear;
    EXPECT_EQ(apply(date, {geo}), 1);
    EXPECT_EQ(value(geo, QStringLiteral("date_of_sam")), QString());
}

TEST_F(Batch, ReplaceMatchesTypedTextWithWholeWordAndCaseOptions)
{
    // Each case gives the starting text, the search text, its replacement, the whole-word and
    // match-case options, and the expected result.
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        bool whole, matchCase;
        const char* expected;
    } cases[] = {
        {"Hill and hill", "hill", "Mount", false, false, "Mount and Mount"},
        {"Hill and hill", "hill", "Mount", false, true, "Hill and Mount"},
        {"hillside hill uphill", "hill", "peak", true, false, "hillside peak uphill"},
        {"Mátra-hegy mátra", "MÁTRA", "Bükk", true, false, "Bükk-hegy Bükk"},
        {"100% o'k_1 a.b", "%", "pct\\&", false, false, "100pct\\& o'k_1 a.b"},
        {"a.b axb", ".", "-", false, false, "a-b axb"},
        {"O'Brien's", "'", "''", false, false, "O''Brien''s"},
        {"back\\slash _x_", "\\s", "/", false, false, "back/lash _x_"},
        {"under_score", "_", " ", true, false, "under_score"},
    };
    std::vector<int> ids;
    for (const Case& c : cases) {
        // Each case gets a fresh geological sample whose short_d holds the case's text.
        const int id = sample(QStringLiteral("s"), 1, editorId, QStringLiteral(", short_d"),
                              QStringLiteral(", ") + db::quote(QString::fromUtf8(c.text)));
        BatchRule r;
        r.field = QStringLiteral("short_d");
        r.op = BatchRule::Op::Replace;
        r.find = QString::fromUtf8(c.find);
        r.replaceWith = QString::fromUtf8(c.with);
        r.wholeWord = c.whole;
        r.matchCase = c.matchCase;
        // A case whose result equals its text must preview as same rather than change.
        const bool changes = QString::fromUtf8(c.text) != QString::fromUtf8(c.expected);
        EXPECT_EQ(counts(preview(r, {id})), changes ? QStringLiteral("change:1") : QStringLiteral("same:1")) << c.text;
        apply(r, {id});
        EXPECT_EQ(value(id, QStringLiteral("short_d")), QString::fromUtf8(c.expected)) << c.text << " / " << c.find;
    }

    // a name replaced by nothing is what the editor refuses
    const int named = sample(QStringLiteral("Zz"), 1, editorId);
    BatchRule r;
    r.field = QStringLiteral("sample_name");
    r.op = BatchRule::Op::Replace;
    r.find = QStringLiteral("zz");
    // A case-insensitive "zz" removes the whole name "Zz", so the sample is refused with
    // msg::sampleNameMissing. Nothing is applied, and no change set is written for the field.
    const samples::BatchPreview p = preview(r, {named});
    EXPECT_EQ(counts(p), QStringLiteral("refused:1"));
    EXPECT_EQ(p.rows.at(0).reason, msg::sampleNameMissing);
    EXPECT_EQ(apply(r, {named}), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from change_set where field = 'Sample name'")), QStringLiteral("0"));
}

TEST_F(Batch, RightsFollowTheEditor)
{
    const int mine = sample(QStringLiteral("mine"), 1, editorId);
    const int theirs = sample(QStringLiteral("theirs"), 1, adminId);
    BatchRule r;
    r.field = QStringLiteral("geo_id");
    r.key = scalar(QStringLiteral("insert into geo_un (geo_nev) values ('Unit') returning geo_id"));
    const std::vector<int> ids{mine, theirs};
    // As editor, the own sample changes and admin's is refused for rights. As admin both change.
    // As viewer neither does.
    EXPECT_EQ(counts(preview(r, ids)), QStringLiteral("change:1,right:1"));
    loginAs(QStringLiteral("admin"));
    EXPECT_EQ(counts(preview(r, ids)), QStringLiteral("change:2"));
    loginAs(QStringLiteral("viewer"));
    EXPECT_EQ(counts(preview(r, ids)), QStringLiteral("right:2"));
    // The viewer's apply changes nothing, so no sample has a geo_id.
    EXPECT_EQ(apply(r, ids), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from samplet where geo_id is not null")), QStringLiteral("0"));
}

TEST_F(Batch, AFailureInTheMiddleWritesNothing)
{
    std::vector<int> ids;
    // Five samples are made, with short_d from 'old 0' to 'old 4'.
    for (int i = 0; i < 5; ++i)
        ids.push_back(sample(QStringLiteral("s%1").arg(i), 1, editorId, QStringLiteral(", short_d"), QStringLiteral(", 'old %1'").arg(i)));
    // the server refuses the fourth row of the update
    admin().exec(QStringLiteral(
        "create function refuse_third() returns trigger language plpgsql as $$ begin "
        "if new.short_d = 'new 3' then raise exception 'refused by the test'; end if; return new; end $$;"
        "create trigger refuse_third before update on samplet for each row execute function refuse_third()"));
    // The history count is taken before the apply, to show that it has not grown.
    const QString history = scalar(QStringLiteral("select count(*) from history"));
    BatchRule r;
    r.field = QStringLiteral("short_d");
    r.op = BatchRule::Op::Replace;
    r.find = QStringLiteral("old");
    r.replaceWith = QStringLiteral("new");
    // The preview still counts all five as changes, because the trigger runs only on an update.
    EXPECT_EQ(preview(r, ids).changing(), 5);
    // The apply throws. No short_d begins with "new", the history count is unchanged and there is
    // no change set, so the rows updated before the refusal were undone as well.
    EXPECT_THROW(apply(r, ids), db::DbError);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from samplet where short_d like 'new%'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from history")), history);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from change_set")), QStringLiteral("0"));
    // the session is usable at once
    EXPECT_FALSE(dm->conn().transactionAborted());
    EXPECT_EQ(dm->conn().open(QStringLiteral("select 1")).text(0, 0), QStringLiteral("1"));
}

}  // namespace
