// The identification page when another user changed or deleted the sample since
// the editor showed it: the question names who changed which field, each answer
// does what it says, and what was typed is never lost unasked.

#include "samplewindows.h"

#include <QLineEdit>

using namespace samplestest;
using core::ConcurrentChoice;

namespace {

// Fixture with a second connection, logged in as the editor user, whose writes land after the
// editor has loaded a sample, so the next save meets a change it did not read.
class IdentConcurrent : public SampleWindows {
protected:
    void SetUp() override
    {
        SampleWindows::SetUp();
        other = connectAs("editor");
    }
    void save()
    {
        // The answer is set before the press because the prompter replies to the save's question
        // from what it was given beforehand.
        user->prompter.answer(true);  // "Do you want to save?"
        press(ident()->page(), "Save");
    }
    QString stored(const QString& id)
    {
        // concat_ws leaves nulls out, so the short description is coalesced: a null one reads
        // "Basalt|<null>", not "Basalt".
        return scalar("select concat_ws('|', sample_name, coalesce(short_d, '<null>')) from samplet where sample_id=" + id);
    }
    std::unique_ptr<db::Connection> other;
};

TEST_F(IdentConcurrent, EachAnswerToAChangeByAnotherUser)
{
    struct Case {
        ConcurrentChoice choice;
        QString shownAfter;  // the short description on the page after the answer
        QString storedAfter;
    };
    // Proceed writes the whole page back, the name included; Reload shows the other user's values
    // and leaves them stored; KeepEditing keeps the typed text and stores nothing.
    const std::vector<Case> cases = {
        {ConcurrentChoice::Proceed, "mine", "Basalt|mine"},
        {ConcurrentChoice::Reload, "theirs", "Theirs|theirs"},
        {ConcurrentChoice::KeepEditing, "mine", "Theirs|theirs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        // A fresh sample per case so no case sees another's change.
        const QString s = addSample("Basalt", 3, "short_d", "'old'");
        user->prompter.clear();
        inEditor(s, [&] {
            ident()->shortBox()->setText("mine");
            other->exec("update samplet set short_d = 'theirs', sample_name = 'Theirs' where sample_id = " + s);
            // Set before the save so the prompter gives this answer to the conflict question.
            user->prompter.chooseOnConflict(c.choice);
            save();
            EXPECT_EQ(ident()->shortBox()->text(), c.shownAfter);
            EXPECT_EQ(stored(s), c.storedAfter);
            ASSERT_EQ(user->prompter.conflicts().size(), 1u);
            const core::ConcurrentChange& q = user->prompter.conflicts()[0];
            EXPECT_FALSE(q.deleted);
            ASSERT_EQ(q.changes.size(), 1u);
            EXPECT_EQ(q.changes[0].who, "Kovács Anna");
            QStringList fields;
            for (const core::FieldChange& f : q.changes[0].fields) fields << f.caption + ": " + f.oldValue + " -> " + f.newValue;
            EXPECT_EQ(fields.join("; "), "Sample name: Basalt -> Theirs; Short description: old -> theirs");
            // once answered, our own saves and the change already shown ask nothing more
            if (c.choice != ConcurrentChoice::KeepEditing) {
                ident()->shortBox()->setText("again");
                save();
                EXPECT_EQ(stored(s).section('|', 1), "again");
                // Still one conflict: the second save asked nothing.
                EXPECT_EQ(user->prompter.conflicts().size(), 1u);
            }
        });
    }
}

TEST_F(IdentConcurrent, KeepEditingThenOverwriteAsksAgainOnlyForANewerChange)
{
    const QString s = addSample("Basalt", 3, "short_d", "'old'");
    inEditor(s, [&] {
        ident()->shortBox()->setText("mine");
        other->exec("update samplet set short_d = 'theirs' where sample_id = " + s);
        user->prompter.chooseOnConflict(ConcurrentChoice::KeepEditing);
        // KeepEditing stores nothing and leaves the change unseen, so the next save asks about the
        // same change again.
        save();
        // still the same unseen change: asked again, now overwritten
        user->prompter.chooseOnConflict(ConcurrentChoice::Proceed);
        save();
        EXPECT_EQ(stored(s), "Basalt|mine");
        // Two questions in all, the second answered with Proceed, which stored the typed value.
        EXPECT_EQ(user->prompter.conflicts().size(), 2u);
    });
}

TEST_F(IdentConcurrent, ADeletedSampleIsReportedAndTheTypedValuesCanBeSavedAsNew)
{
    const QString s = addSample("Basalt", 3, "short_d", "'old'");
    inEditor(s, [&] {
        ident()->nameBox()->setText("Basalt kept");
        ident()->shortBox()->setText("typed");
        other->exec("delete from samplet where sample_id = " + s);
        user->prompter.chooseOnConflict(ConcurrentChoice::KeepEditing);
        // KeepEditing on a deleted sample keeps what was typed and inserts nothing.
        save();
        EXPECT_EQ(ident()->nameBox()->text(), "Basalt kept");
        EXPECT_EQ(count("samplet where sample_name = 'Basalt kept'"), 0);
        user->prompter.chooseOnConflict(ConcurrentChoice::SaveAsNew);
        // SaveAsNew inserts the typed values as a new row and turns the editor to it, which the
        // checks below confirm.
        save();
        ASSERT_EQ(user->prompter.conflicts().size(), 2u);
        EXPECT_TRUE(user->prompter.conflicts()[1].deleted);
        EXPECT_TRUE(user->prompter.conflicts()[1].canSaveAsNew);
        EXPECT_TRUE(user->prompter.conflicts()[1].text().contains("deleted by another user"));
        const QString added = scalar("select sample_id from samplet where sample_name = 'Basalt kept' and short_d = 'typed'");
        ASSERT_FALSE(added.isEmpty());
        EXPECT_EQ(editor->sampleId(), added);
    });
}

}  // namespace
