// The person editor when another user changed or deleted the person since it was
// opened: who changed which field, and each answer, with what was typed kept.

#include "fixture.h"

#include "reference/people/szemelymod.h"

#include <QLineEdit>

using core::ConcurrentChoice;
using reference::Tszemelym;

namespace peopletest {
namespace {

// Fixture for the person editor; each case opens the editor on a freshly inserted row, so one
// case's save cannot change what the next one reads.
class PersonConcurrent : public PeopleWindows {
protected:
    Tszemelym* editor() { return window<Tszemelym>("Tszemelym"); }
    // The id is set before `open`, so the editor loads that row; `act` runs while the window is on
    // show.
    void edit(const QString& id, std::function<void(Tszemelym*)> act)
    {
        editor()->setId(id);
        open<Tszemelym>(editor(), std::move(act));
    }
    QString person()
    {
        // Inserts one complete person and returns its new nev_kod as text. The apostrophe in the
        // last name is doubled for the SQL literal. The country and city keys are looked up by
        // name.
        return scalar("insert into szemelyt (nem, fokozat, firstname, lastname, middle, munkakor, iranyitosz, utca_hazsz, orszag_kod, varos_kod) values"
                      " ('Sir', 'Dr.', 'Seán', 'O''Brien', 'P.', 'petrologist', '1088', 'Main street 1', " +
                      countryId("Ireland") + ", " + cityId("Cork") + ") returning nev_kod");
    }
};

TEST_F(PersonConcurrent, EachAnswerToAChangeByAnotherUser)
{
    loginAs("admin");
    // A second session as "editor"; its update is the change that the conflict question must
    // report.
    auto other = connectAs("editor");
    struct Case {
        ConcurrentChoice choice;
        bool stays;           // the window is still open after "Ok"
        QString middleShown;  // then shows this middle name
        QString stored;       // firstname|middle stored
    };
    // Proceed writes every field the editor holds, so the original "Seán" replaces the other
    // user's "Sean" along with the typed "Q.". Reload and KeepEditing store nothing and leave the
    // window open. Reload shows the stored values again; KeepEditing keeps the typed "Q.".
    const std::vector<Case> cases = {
        {ConcurrentChoice::Proceed, false, {}, "Seán|Q."},
        {ConcurrentChoice::Reload, true, "P.", "Sean|P."},
        {ConcurrentChoice::KeepEditing, true, "Q.", "Sean|P."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        const QString id = person();
        // Cleared so that `conflicts()` below holds only this case's question.
        user->prompter.clear();
        edit(id, [&](Tszemelym* w) {
            w->middle()->setText("Q.");
            other->exec("update szemelyt set firstname = 'Sean' where nev_kod = " + id);
            // A yes is queued for a confirmation question that may follow the conflict choice.
            user->prompter.answer(true);
            user->prompter.chooseOnConflict(c.choice);
            w->save();
            EXPECT_EQ(w->isVisible(), c.stays);
            if (c.stays) {
                EXPECT_EQ(w->middle()->text(), c.middleShown);
            }
            if (c.choice == ConcurrentChoice::Reload) {
                EXPECT_EQ(w->firstName()->text(), "Sean");
            }
        });
        // firstname and middle joined with '|' give one comparable string, e.g. "Seán|Q." after
        // Proceed.
        EXPECT_EQ(scalar("select firstname || '|' || middle from szemelyt where nev_kod = " + id), c.stored);
        // Exactly one question, with one change by the other session's user, touching one field:
        // the first name, with its new value.
        ASSERT_EQ(user->prompter.conflicts().size(), 1u);
        const auto& q = user->prompter.conflicts()[0];
        ASSERT_EQ(q.changes.size(), 1u);
        EXPECT_EQ(q.changes[0].who, "Kovács Anna");
        ASSERT_EQ(q.changes[0].fields.size(), 1u);
        EXPECT_EQ(q.changes[0].fields[0].caption, "First name");
        EXPECT_EQ(q.changes[0].fields[0].newValue, "Sean");
    }
}

// With the row deleted, SaveAsNew stores what the editor holds as a new row. The old key is gone,
// so the row is found by last name and the typed middle name.
TEST_F(PersonConcurrent, ADeletedPersonIsSavedAsNewOnRequest)
{
    loginAs("admin");
    auto other = connectAs("editor");
    const QString id = person();
    edit(id, [&](Tszemelym* w) {
        w->middle()->setText("Q.");
        other->exec("delete from szemelyt where nev_kod = " + id);
        user->prompter.answer(true);
        user->prompter.chooseOnConflict(ConcurrentChoice::SaveAsNew);
        w->save();
        EXPECT_FALSE(w->isVisible());
    });
    ASSERT_EQ(user->prompter.conflicts().size(), 1u);
    EXPECT_TRUE(user->prompter.conflicts()[0].deleted);
    EXPECT_EQ(scalar("select count(*) from szemelyt where lastname = 'O''Brien' and middle = 'Q.'"), "1");
}

}  // namespace
}  // namespace peopletest
