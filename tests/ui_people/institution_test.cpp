// Institutions: the list, the editor's save paths and owner rights, and the
// contact persons taken from the people register.

#include "fixture.h"

#include "controls/dbgrid.h"
#include "controls/pickfield.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/openers.h"
#include "reference/lists/reflist.h"
#include "reference/people/labormod.h"
#include "reference/people/szemelymod.h"

#include <QLineEdit>
#include <cmath>

using reference::RefList;
using reference::Tlaborm;
using reference::Tszemelym;

namespace peopletest {
namespace {

class InstitutionEditor : public PeopleWindows {
protected:
    // The editor is looked up by its form name each time; edit sets its id before opening it.
    Tlaborm* editor() { return window<Tlaborm>("Tlaborm"); }
    void edit(const QString& id, std::function<void(Tlaborm*)> act)
    {
        // An empty id opens the editor on a new institution, as the tests below use it.
        editor()->setId(id);
        open<Tlaborm>(editor(), std::move(act));
    }
    // an institution with its whole address
    QString addressed(const QString& name, const QString& creator = "admin")
    {
        // The address is filled in so that the editor's checks for missing country, zip, city and
        // street pass on save.
        const QString id = institution(name, creator);
        admin().exec("update labort set orszag_kod=" + countryId("Hungary") + ",varos_kod=" + cityId("Budapest") +
                     ",iranyitosz='1088',utca_hazsz='Múzeum krt. 14' where labor_kod=" + id);
        return id;
    }
    // Writes the link row directly, bypassing the editor's picker.
    void link(const QString& institution, const QString& person)
    {
        admin().exec("insert into illetekes (labor_kod,nev_kod) values (" + institution + "," + person + ")");
    }
    // Last names in the order the person list shows them, so a test also sees the sort order.
    static QStringList lastNames(Tlaborm* w)
    {
        QStringList out;
        for (int r = 0; r < w->personList().rowCount(); ++r) out << w->personList().text(r, "lastname");
        return out;
    }
    // the people picker: the row of this person confirmed (or cancelled when empty)
    void pickPerson(const QString& id)
    {
        // Each call handles one showing of the picker; the contact-person test registers four and
        // expects them taken in that order.
        when<RefList>("Tszemelyt", [id](RefList* l) {
            if (id.isEmpty()) {
                l->reject();
                return;
            }
            // A person who is not in the list fails the test here instead of confirming some other
            // row.
            const int r = l->list().locate("nev_kod", id.toInt());
            ASSERT_GE(r, 0);
            // The row is made current before ok, since ok confirms the current row.
            l->grid()->setCurrentRow(r);
            l->ok();
        });
    }
};

TEST_F(InstitutionEditor, AnExistingOneIsSavedAsTypedWithANoticeAndStaysOpen)
{
    const QString id = addressed("Lab A");
    user->prompter.answer(true);
    edit(id, [&](Tlaborm* w) {
        EXPECT_EQ(w->country()->name(), "Hungary");
        EXPECT_EQ(w->createdBy()->text(), "Administrator");
        // The spaces and the quote come back unchanged from the database: an existing record is
        // stored as typed, unlike a new one.
        w->name()->setText(" Lab 'B' ");
        w->save();
        EXPECT_TRUE(w->isVisible());
    });
    EXPECT_EQ(user->prompter.questions(), QStringList{msg::confirmSave});
    EXPECT_EQ(user->prompter.notices(), QStringList{msg::recordSaved});
    EXPECT_EQ(scalar("select labor_nev from labort where labor_kod=" + id), " Lab 'B' ");
}

TEST_F(InstitutionEditor, ANewOneIsStoredTrimmedAndClosesWithoutANotice)
{
    loginAs("editor");
    user->prompter.answer(true);
    edit("", [&](Tlaborm* w) {
        // With nothing filled, five messages each end in a carriage return, in field order, in a
        // single notice.
        w->save();  // nothing filled: five lines in one notice
        EXPECT_EQ(user->prompter.lastNotice(),
                  msg::laboratoryNameMissing + "\r" + msg::countryMissingProp + "\r" + msg::zipMissing + "\r" +
                      msg::localityMissingProp + "\r" + msg::streetMissing + "\r");
        user->prompter.clear();
        w->name()->setText(" Museum Lab ");
        w->country()->set(countryId("Hungary"), "Hungary");
        w->zip()->setText(" 1088 ");
        w->city()->set(cityId("Budapest"), "Budapest");
        w->street()->setText(" Múzeum krt. 14 ");
        w->save();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(user->prompter.notices().isEmpty());
    // mine=True means the new row's creator is the user logged in at the time of the save.
    EXPECT_EQ(rowOf("select labor_nev,iranyitosz,utca_hazsz,letre_user=(select user_id from users where "
                    "user_name='editor') as mine from labort"),
              "labor_nev=Museum Lab iranyitosz=1088 utca_hazsz=Múzeum krt. 14 mine=True");
}

TEST_F(InstitutionEditor, OnlyTheOwnerOrRightDMayChangeIt)
{
    const QString id = addressed("Lab A", "admin");
    loginAs("editor");
    edit(id, [&](Tlaborm* w) {
        for (QLineEdit* e : {w->name(), w->zip(), w->street()}) EXPECT_TRUE(e->isReadOnly());
        w->save();
        w->addPerson();
        w->country()->pickButton()->click();
        // Saving, adding a person and picking a country each give one noRight notice and ask no
        // question.
        EXPECT_EQ(user->prompter.notices(), QStringList(3, msg::noRight));
    });
    EXPECT_TRUE(user->prompter.questions().isEmpty());
    loginAs("admin");
    // The creator, as admin, gets the same fields writable.
    edit(id, [&](Tlaborm* w) { EXPECT_FALSE(w->name()->isReadOnly()); });
}

TEST_F(InstitutionEditor, ContactPersonsAreAddedThroughThePickerShownAndUnlinked)
{
    const QString lab = addressed("Lab A");
    const QString kiss = person("Kiss", "Béla"), abai = person("Abai", "Bence");
    pickPerson(kiss);
    pickPerson("");    // cancelled: nothing is added
    pickPerson(kiss);  // linked already: the server refuses the second link
    pickPerson(abai);
    when<Tszemelym>("Tszemelym", [&](Tszemelym* p) { EXPECT_EQ(p->id(), kiss); });
    user->prompter.answer(true);
    edit(lab, [&](Tlaborm* w) {
        w->addPerson();
        // The first pick adds Kiss; the cancelled second adds nothing and gives no notice.
        EXPECT_EQ(lastNames(w), QStringList{"Kiss"});
        w->addPerson();
        EXPECT_EQ(lastNames(w), QStringList{"Kiss"});
        EXPECT_TRUE(user->prompter.notices().isEmpty());
        w->addPerson();
        // The third pick, Kiss again, is refused with recordExists; the fourth adds Abai, listed
        // before Kiss.
        EXPECT_EQ(user->prompter.notices(), QStringList{msg::recordExists});
        w->addPerson();
        EXPECT_EQ(lastNames(w), (QStringList{"Abai", "Kiss"}));
        // Row 1 of Abai, Kiss is Kiss, so the person window opened by showPerson must show Kiss.
        w->persons()->setCurrentRow(1);
        w->showPerson();
        // deletePerson removes the current row after one confirmDelete question.
        w->deletePerson();  // the current row is still Kiss
        EXPECT_EQ(lastNames(w), QStringList{"Abai"});
    });
    EXPECT_EQ(user->prompter.questions(), QStringList{msg::confirmDelete});
    EXPECT_EQ(scalar("select string_agg(nev_kod::text, ',') from illetekes"), abai);
    // The person stays in the register; only the illetekes link is gone.
    EXPECT_EQ(scalar("select count(*) from szemelyt where nev_kod=" + kiss), "1");  // only the link went
}

TEST_F(InstitutionEditor, AddingAPersonToAnUnsavedInstitutionSavesItFirstAndClosesIt)
{
    // Two yes answers: the first agrees to save before adding a person, the second confirms the
    // save.
    user->prompter.answers({true, true});
    edit("", [&](Tlaborm* w) {
        w->name()->setText("New Lab");
        w->country()->set(countryId("Hungary"), "Hungary");
        w->zip()->setText("1088");
        w->city()->set(cityId("Budapest"), "Budapest");
        w->street()->setText("Múzeum krt. 14");
        w->addPerson();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(user->prompter.questions(), (QStringList{msg::saveBeforeInstitutionPerson, msg::confirmSave}));
    EXPECT_EQ(scalar("select count(*) from labort where labor_nev='New Lab'"), "1");
    EXPECT_EQ(scalar("select count(*) from illetekes"), "0");
    // The window closes after the save, so the picker never opens and no link is made.
    EXPECT_FALSE(user->modal.shownWindows().contains("Tszemelyt"));
}

TEST_F(InstitutionEditor, SortingTheContactPersonsReloadsTheInstitutionAsStored)
{
    const QString lab = addressed("Lab A");
    link(lab, person("Kiss", "Béla", "admin", "zoology"));
    link(lab, person("Abai", "Bence", "admin", "Mineralogy"));
    link(lab, person("Cser", "Anna", "admin", "mineralogy"));
    edit(lab, [&](Tlaborm* w) {
        EXPECT_EQ(lastNames(w), (QStringList{"Abai", "Cser", "Kiss"}));
        w->name()->setText("not saved");
        clickTitle(w->persons(), "munkakor");
        EXPECT_EQ(w->personSort(), "munkakor");
        // Mineralogy and mineralogy sort together, ordered by first name (Anna before Bence), with
        // zoology last.
        EXPECT_EQ(lastNames(w), (QStringList{"Cser", "Abai", "Kiss"}));  // mineralogy by first name, then zoology
        // Sorting reloads the record, so the unsaved name goes back to the stored one.
        EXPECT_EQ(w->name()->text(), "Lab A");
        clickTitle(w->persons(), "lastname");  // the "Name" column
        EXPECT_EQ(lastNames(w), (QStringList{"Abai", "Cser", "Kiss"}));
    });
}

class InstitutionList : public PeopleWindows {};

TEST_F(InstitutionList, ListsByNameWithoutKeyZeroAndSharesTheWidthOnResize)
{
    // A row with key 0 is inserted to show that the list leaves it out.
    admin().exec("insert into labort (labor_kod,labor_nev) values (0,'None')");
    institution("zeta Lab");
    institution("Alpha Lab");
    auto* l = window<RefList>("Tlabort");
    // The handler is registered before openWindow below, which runs it while the list is shown.
    when<RefList>("Tlabort", [&](RefList* l) {
        QStringList names;
        for (int r = 0; r < l->list().rowCount(); ++r) names << l->list().text(r, "labor_nev");
        EXPECT_EQ(names, (QStringList{"Alpha Lab", "zeta Lab"}));
        struct Case {
            int windowWidth;
            bool wide;
        } cases[] = {{900, true}, {420, false}};
        for (const Case& c : cases) {
            l->resize(c.windowWidth, 400);
            const int w = l->grid()->width();
            // A grid at least 500 pixels wide counts as wide; 900 must give one and 420 must not.
            ASSERT_EQ(w >= 500, c.wide) << w;
            // Narrow: fixed widths. Wide: the first stays 40, and w minus 80 is split half,
            // quarter, quarter; w 820 gives 740, then 370, 185 and 185.
            std::vector<int> expected = {40, 200, 100, 100};
            if (c.wide)
                expected = {40, int(std::lround(0.5 * (w - 80))), int(std::lround(0.25 * (w - 80))),
                            int(std::lround(0.25 * (w - 80)))};
            for (int col = 0; col < 4; ++col) EXPECT_EQ(l->grid()->columnWidth(col), expected[size_t(col)]) << col;
        }
    });
    ASSERT_TRUE(core::openWindow("Tlabort"));
    // After the window closes, browse reads 0 again.
    EXPECT_EQ(l->browse(), 0);  // closing resets the browse flag
}

}  // namespace
}  // namespace peopletest
