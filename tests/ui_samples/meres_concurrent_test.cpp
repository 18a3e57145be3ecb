// The measurement dialog when another user changed or deleted the measurement
// since the dialog read it: who changed which field, and each answer.

#include "measurewindows.h"

#include "samples/sections/minerals/technique_page.h"

using namespace samplestest;
using core::ConcurrentChoice;

namespace {

class MeresConcurrent : public MeasureWindows {
protected:
    // the microscopical measurement m of sample s in its dialog, as the page's "Edit" opens it
    void inDialog(const QString& s, const QString& m, std::function<void(samples::Tmeresm*)> f)
    {
        inEditor(s, [&] {
            ASSERT_TRUE(editor->selectNode(3320, m.toInt()));
            when<samples::Tmeresm>("Tmeresm", [&](samples::Tmeresm* d) {
                f(d);
                d->closeButton()->click();
            });
            technique("mic")->panel()->editButton()->click();
        });
    }
};

TEST_F(MeresConcurrent, EachAnswerToAChangeByAnotherUser)
{
    auto other = connectAs("editor");
    struct Case {
        ConcurrentChoice choice;
        bool saved;
        int shownAfter;  // the material chosen in the dialog after the answer
        QString stored;
    };
    const std::vector<Case> cases = {
        {ConcurrentChoice::Proceed, true, 3, "3"},
        {ConcurrentChoice::Reload, false, 2, "2"},
        {ConcurrentChoice::KeepEditing, false, 3, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        const QString s = addSample("Measured");
        const QString m = addMeasurement(s, 332, "mit_mer", "1");
        user->prompter.clear();
        inDialog(s, m, [&](samples::Tmeresm* d) {
            d->chooseMaterial(3);
            other->exec("update meresek set mit_mer = 2 where meres_id = " + m);
            user->prompter.answer(true);
            user->prompter.chooseOnConflict(c.choice);
            EXPECT_EQ(d->save(), c.saved);
            EXPECT_EQ(d->chosenMaterial(), c.shownAfter);
        });
        EXPECT_EQ(scalar("select mit_mer from meresek where meres_id = " + m), c.stored);
        ASSERT_EQ(user->prompter.conflicts().size(), 1u);
        const auto& q = user->prompter.conflicts()[0];
        ASSERT_EQ(q.changes.size(), 1u);
        EXPECT_EQ(q.changes[0].who, "Kovács Anna");
        ASSERT_EQ(q.changes[0].fields.size(), 1u);
        // the field by the dialog's label, the codes by the words of its list
        EXPECT_EQ(q.changes[0].fields[0].caption, "Measured material");
        EXPECT_EQ(q.changes[0].fields[0].oldValue, "Bulk");
        EXPECT_EQ(q.changes[0].fields[0].newValue, "Matrix");
    }
}

TEST_F(MeresConcurrent, ADeletedMeasurementIsSavedAsNewOnRequest)
{
    auto other = connectAs("editor");
    const QString s = addSample("Measured");
    const QString m = addMeasurement(s, 332, "mit_mer", "1");
    inDialog(s, m, [&](samples::Tmeresm* d) {
        d->chooseMaterial(3);
        other->exec("delete from meresek where meres_id = " + m);
        user->prompter.answer(true);
        user->prompter.chooseOnConflict(ConcurrentChoice::SaveAsNew);
        EXPECT_TRUE(d->save());
        EXPECT_NE(d->meresId(), m);
    });
    ASSERT_EQ(user->prompter.conflicts().size(), 1u);
    EXPECT_TRUE(user->prompter.conflicts()[0].deleted);
    EXPECT_EQ(scalar("select string_agg(tipus || ':' || mit_mer, ',') from meresek where id = " + s), "332:3");
}

}  // namespace
