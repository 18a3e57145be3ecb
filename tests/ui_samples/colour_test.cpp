// The colour and fabric page against a real server, with the program's reference
// lists behind its pick buttons.

#include "samplewindows.h"

#include "controls/idfield.h"
#include "controls/numberedit.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "reference/forms_reference.h"
#include "samples/sections/colour/colour_page.h"

#include <QLineEdit>

using namespace samplestest;

namespace {

// Tests for the colour section of the sample editor: each test opens a sample with inEditor, picks
// or clears values through the section's reference fields and its MGS edit, saves, and then checks
// both the screen and the samplet row. The fixture creates the reference forms after the base
// set-up and destroys them before the base tear-down, so the pick lists exist for the whole test.
// columns turns the seven stored columns into one pipe-joined string, and names reads the six
// reference captions, so one comparison covers every field at once.
class Colour : public SampleWindows {
protected:
    void SetUp() override
    {
        SampleWindows::SetUp();
        reference::createForms();
        user->modal.dismissUnexpected(true);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the reference forms are gone before the base fixture
        // tears down what they were built on.
        reference::destroyForms();
        SampleWindows::TearDown();
    }
    samples::ColourSection* page() const { return dynamic_cast<samples::ColourSection*>(editor->section("colour")); }
    controls::IdField* ref(const QString& idColumn) const { return page()->reference(idColumn); }
    // the seven columns as the server has them
    QString columns(const QString& s)
    {
        // coalesce turns each null into '-' so a null column stays visible in the joined string; a
        // sample with every column null reads "-|-|-|-|-|-|-". mgs is fourth here, between
        // munsell_id and bound_id.
        return scalar("select concat_ws('|', coalesce(color_id::text, '-'), coalesce(ral_id::text, '-'), coalesce(munsell_id::text, '-'),"
                      " coalesce(mgs::text, '-'), coalesce(bound_id::text, '-'), coalesce(fabric_id::text, '-'), coalesce(fabtype_id::text, '-'))"
                      " from samplet where sample_id=" +
                      s);
    }
    QStringList names() const
    {
        QStringList out;
        // Only the six id columns have reference fields; mgs is a plain edit and is checked on its
        // own. The order matches the picks vector in the first test.
        for (const char* c : {"color_id", "ral_id", "munsell_id", "bound_id", "fabric_id", "fabtype_id"}) out << ref(c)->name();
        return out;
    }
    void save()
    {
        // settle after the press lets the save finish before the test reads the screen or the
        // table.
        press(page()->page(), "Save");
        settle();
    }
};

// One reference field to fill: its id column, the list form class that answers the pick, the key
// to choose, and the caption the field should then show.
struct Pick {
    const char* idColumn;
    const char* listClass;
    QString key;
    QString name;
};

}  // namespace

TEST_F(Colour, ChosenValuesAreSavedAndShownTheSameAfterAReload)
{
    const QString s = addSample("Coloured");
    // A RAL row of the test's own, so its caption can be predicted: color "Test grey", abl "TG"
    // and an empty part give "Test grey (TG;)".
    const QString ral = scalar("insert into ralt (ral_id, color, abl, part) values (9999, 'Test grey', 'TG', '') returning ral_id");
    const std::vector<Pick> picks = {
        {"color_id", "Tcolort", scalar("select color_id from colort where color_name='Red'"), "Red"},
        {"ral_id", "Tralt", ral, "Test grey (TG;)"},
        {"munsell_id", "Tmunsellt", scalar("select munsell_id from munsellt where munsell_kod='N7'"), "N7"},
        {"bound_id", "Tboundt", scalar("select min(bound_id) from boundt"), scalar("select bound_name from boundt order by bound_id limit 1")},
        {"fabric_id", "Tfabrict", scalar("select max(fabric_id) from fabrict"), scalar("select fabric_name from fabrict order by fabric_id desc limit 1")},
        {"fabtype_id", "Tfabtypet", scalar("select min(fabtype_id) from fabtypet"), scalar("select fabtype_name from fabtypet order by fabtype_id limit 1")},
    };
    QStringList expectedNames;
    for (const Pick& p : picks) expectedNames << p.name;
    inEditor(s, [&] {
        editor->selectNode(31);
        EXPECT_EQ(editor->currentPageName(), "color");
        for (const Pick& p : picks) {
            // The list's answer is arranged first; the click that follows opens the list and takes
            // it.
            pickFromList(p.listClass, p.idColumn, p.key);
            ref(p.idColumn)->pickButton()->click();
        }
        EXPECT_EQ(names(), expectedNames);
        // Eight decimals check that the value is stored and read back without rounding.
        page()->mgsEdit()->setText("0.70923456");
        save();
        press(page()->page(), "Refresh");
        settle();
        EXPECT_EQ(names(), expectedNames) << "a picked RAL colour reads as it does after a reload";
        EXPECT_EQ(page()->mgsEdit()->text(), "0.70923456");
        // Saving again after the reload must write the same keys, which the column check below
        // confirms.
        save();
    });
    // The RAL key is the one inserted above; mgs sits in fourth place, as columns() orders it.
    EXPECT_EQ(columns(s), QStringList({picks[0].key, ral, picks[2].key, "0.70923456", picks[3].key, picks[4].key, picks[5].key}).join('|'));
    EXPECT_TRUE(user->prompter.shown().empty()) << user->prompter.lastNotice().toStdString();
}

TEST_F(Colour, ClearingEveryValueWritesNullIntoAllSevenColumnsAndAnotherSampleShowsItsOwn)
{
    const QString red = scalar("select color_id from colort where color_name='Red'");
    // Every column starts filled, so clearing each one is observable; 7016 is used for ral_id as a
    // literal key.
    const QString s = addSample("Full", 1, "color_id, ral_id, munsell_id, mgs, bound_id, fabric_id, fabtype_id",
                                red + ", 7016, (select min(munsell_id) from munsellt), 12.5, (select min(bound_id) from boundt),"
                                      " (select min(fabric_id) from fabrict), (select min(fabtype_id) from fabtypet)");
    const QString other = addSample("Plain");
    inEditor(s, [&] {
        // The RAL caption is built as color (abl;part), here taken from the row itself.
        EXPECT_EQ(ref("ral_id")->name(), scalar("select color || ' (' || abl || ';' || part || ')' from ralt where ral_id=7016"));
        EXPECT_EQ(page()->mgsEdit()->text(), "12.5");
        for (const char* c : {"color_id", "ral_id", "munsell_id", "bound_id", "fabric_id", "fabtype_id"}) ref(c)->clearButton()->click();
        page()->mgsEdit()->clear();
        save();
    });
    EXPECT_EQ(columns(s), "-|-|-|-|-|-|-");
    // Gives s values again so that opening s, and then other, would show them if the editor
    // carried one sample's values into the next.
    scalar("update samplet set color_id=" + red + ", mgs=1 where sample_id=" + s + " returning 1");
    inEditor(s, [] {});
    inEditor(other, [&] {
        EXPECT_EQ(names(), QStringList(6, QString()));
        EXPECT_TRUE(page()->mgsEdit()->text().isEmpty());
    });
    EXPECT_TRUE(user->prompter.shown().empty()) << user->prompter.lastNotice().toStdString();
}

TEST_F(Colour, ABadMgsIsNamedAndNothingIsSent)
{
    const QString s = addSample("Mgs", 1, "mgs", "3");
    inEditor(s, [&] {
        // Three inputs that are not numbers, one of them SQL-looking text; for each, no statement
        // may be sent at all.
        for (const QString typed : {"1-2", "-", "0 where true; update samplet set mgs=0; --"}) {
            page()->mgsEdit()->setText(typed);
            const QStringList sent = statementsDuring([&] { save(); });
            EXPECT_TRUE(sent.isEmpty()) << typed.toStdString();
        }
        // A negative decimal is accepted and stored as typed.
        page()->mgsEdit()->setText("-0.5");
        save();
    });
    // Each of the three rejected inputs produces exactly one notice naming the field.
    EXPECT_EQ(user->prompter.notices(), QStringList(3, core::notANumber("MGS in mm")));
    EXPECT_EQ(scalar("select mgs from samplet where sample_id=" + s), "-0.5");
}

TEST_F(Colour, ChoosingNeedsTheOwnersRightAndClearingTheRightD)
{
    const QString s = addSample("Rights", 1, "color_id", "(select color_id from colort where color_name='Red')");
    // Makes "editor" the owner of the sample, which is what gives that login the right to choose.
    scalar("update samplet set letre_user=(select user_id from users where user_name='editor') where sample_id=" + s + " returning 1");
    struct Case {
        QString user;
        bool choose, clear, save;
    };
    // viewer may do nothing; editor, as owner, may choose and save but not clear; admin may do all
    // three.
    const std::vector<Case> cases = {{"viewer", false, false, false}, {"editor", true, false, true}, {"admin", true, true, true}};
    const QString white = scalar("select color_id from colort where color_name='White'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        loginAs(c.user);
        user->prompter.clear();
        inEditor(s, [&] {
            if (c.choose) pickFromList("Tcolort", "color_id", white);
            // The button is clicked even when no answer was arranged, so a refused pick is
            // exercised as well.
            ref("color_id")->pickButton()->click();
            EXPECT_EQ(ref("color_id")->name(), c.choose ? "White" : "Red");
            ref("color_id")->clearButton()->click();
            EXPECT_EQ(ref("color_id")->name().isEmpty(), c.clear);
            const QStringList sent = statementsDuring([&] { save(); });
            // the update travels with the guard's lock and check; a refusal sends nothing
            EXPECT_EQ(sent.filter("update samplet set").size(), c.save ? 1 : 0);
            if (!c.save) {
                EXPECT_TRUE(sent.isEmpty());
            }
        });
        // Each refused action adds one noRight notice, so viewer expects three and admin none.
        QStringList refusals;
        if (!c.choose) refusals << msg::noRight;
        if (!c.clear) refusals << msg::noRight;
        if (!c.save) refusals << msg::noRight;
        EXPECT_EQ(user->prompter.notices(), refusals);
        // Puts Red back, because editor and admin saved White or null in their case.
        scalar("update samplet set color_id=(select color_id from colort where color_name='Red') where sample_id=" + s + " returning 1");
    }
}
