// The people register: the list, the person editor with its owner rights and
// compulsory fields, the country and city buttons, and the contacts.

#include "fixture.h"

#include "controls/dbgrid.h"
#include "controls/pickfield.h"
#include "controls/shapetabs.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/openers.h"
#include "reference/lists/reflist.h"
#include "reference/people/elerhetomod.h"
#include "reference/people/szemelymod.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using controls::PickField;
using reference::RefList;
using reference::Telerhetom;
using reference::Tszemelym;

namespace peopletest {
namespace {

// Joins messages into one notice text, each followed by a carriage return, as the editors report
// several problems in one notice; an empty list gives an empty string.
QString lines(const QStringList& messages)
{
    QString out;
    for (const QString& m : messages) out += m + QLatin1Char('\r');
    return out;
}

// every compulsory field filled (country and city as if picked)
void fillAll(Tszemelym* w, const QString& country, const QString& city)
{
    // The gender and title are set as edit text, so values outside the combo box's list are
    // accepted too.
    w->gender()->setEditText("Sir");  // typed by hand, not one of the suggestions
    w->title()->setEditText("Dr.");
    w->firstName()->setText("Seán");
    w->lastName()->setText("O'Brien");
    w->middle()->setText("P.");
    w->scope()->setText("petrologist");
    // The leading space is kept, and the saved row shows the zip code stored exactly as typed.
    w->zip()->setText(" 1088");
    w->street()->setText("Múzeum krt. 14-16");
    w->description()->setPlainText("field work\nand thin sections");
    // Country and city are set by id and name as a picker would set them, without opening a list.
    w->country()->set(country, "Ireland");
    w->city()->set(city, "Cork");
}

class PersonEditor : public PeopleWindows {
protected:
    Tszemelym* editor() { return window<Tszemelym>("Tszemelym"); }
    // opens the editor on a person (empty: a new one) and acts in it
    void edit(const QString& id, std::function<void(Tszemelym*)> act)
    {
        // The id is set before opening so the editor loads that person; an empty id opens it on a
        // new one.
        editor()->setId(id);
        open<Tszemelym>(editor(), std::move(act));
    }
};

TEST_F(PersonEditor, CompulsoryFieldsAreReportedInOneNoticeInTheirOrder)
{
    // The full list of compulsory messages, in the order in which they are reported.
    const QStringList all = {msg::genderEmpty, msg::firstNameMissing, msg::lastNameEmpty,
                             msg::countryMissingProp, msg::zipMissing, msg::localityMissingProp,
                             msg::streetMissing, msg::positionEmpty};
    struct Case {
        const char* what;
        std::function<void(Tszemelym*)> fill;
        QStringList expected;
    } cases[] = {
        {"nothing filled", [](Tszemelym*) {}, all},
        {"blanks count as content",
         [](Tszemelym* w) {
             // Fields holding only a space count as filled, so gender, last name and street are
             // left out of the notice.
             w->gender()->setEditText(" ");
             w->lastName()->setText(" ");
             w->street()->setText(" ");
         },
         {msg::firstNameMissing, msg::countryMissingProp, msg::zipMissing, msg::localityMissingProp,
          msg::positionEmpty}},
        {"only the address missing",
         [](Tszemelym* w) {
             fillAll(w, "1", "1");
             // Country id "0" counts as missing; the city is still set, so only the country and
             // the cleared zip code are reported.
             w->country()->set("0", "");
             w->zip()->clear();
         },
         {msg::countryMissingProp, msg::zipMissing}},
    };
    const QString before = scalar("select count(*) from szemelyt");
    for (const Case& c : cases) {
        user->prompter.clear();
        edit("", [&](Tszemelym* w) {
            c.fill(w);
            // A refused save shows one notice and keeps the window open; no question is asked and
            // no row is added.
            w->save();
            EXPECT_TRUE(w->isVisible()) << c.what;
        });
        EXPECT_EQ(user->prompter.notices(), QStringList{lines(c.expected)}) << c.what;
        EXPECT_TRUE(user->prompter.questions().isEmpty()) << c.what;
    }
    EXPECT_EQ(scalar("select count(*) from szemelyt"), before);
}

TEST_F(PersonEditor, NewPersonIsStoredAsTypedWithItsCreator)
{
    loginAs("editor");
    const QString hu = countryId("Ireland"), cork = cityId("Cork");
    user->prompter.answer(true);
    edit("", [&](Tszemelym* w) {
        // The contacts tab stays disabled until the new person has been saved, and a new person's
        // country starts at "0".
        EXPECT_FALSE(w->tabs()->isTabEnabled(1)) << "contacts come after the first save";
        EXPECT_EQ(w->country()->id(), "0");
        fillAll(w, hu, cork);
        // The one save question is answered yes, so the save goes through and the window closes.
        w->save();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(user->prompter.questions(), QStringList{msg::confirmSave});
    // The row keeps the leading space, the apostrophe and the line break as typed, records the
    // editor user as creator and has a creation time within the last minute.
    EXPECT_EQ(rowOf("select nem,fokozat,firstname,lastname,middle,munkakor,iranyitosz,utca_hazsz,osszefogl,"
                    "orszag_kod=" +
                    hu + " as country,varos_kod=" + cork + " as city,"
                                                           "letre_user=(select user_id from users where user_name='editor') as mine,"
                                                           "letre_dat > now() - interval '1 minute' as recent from szemelyt where lastname like 'O%'"),
              "nem=Sir fokozat=Dr. firstname=Seán lastname=O'Brien middle=P. munkakor=petrologist iranyitosz= 1088 "
              "utca_hazsz=Múzeum krt. 14-16 osszefogl=field work\nand thin sections country=True city=True "
              "mine=True recent=True");
}

TEST_F(PersonEditor, OwnerRightsDecideWhetherTheFieldsAreLocked)
{
    const QString byAdmin = person("Kiss", "Béla", "admin");
    const QString byEditor = person("Tóth", "Ede", "editor");
    struct Case {
        const char* login;
        QString id;
        bool locked;
    } cases[] = {
        {"editor", byAdmin, true},    // C on another user's record
        {"editor", byEditor, false},  // C on his own
        {"admin", byEditor, false},   // D on every record
        {"viewer", byEditor, true},   // A only views
    };
    // Each case logs in again, so the lock reflects only that user's rights and ownership of the
    // record.
    for (const Case& c : cases) {
        loginAs(c.login);
        user->prompter.clear();
        edit(c.id, [&](Tszemelym* w) {
            EXPECT_EQ(w->locked(), c.locked) << c.login;
            EXPECT_EQ(w->gender()->isEnabled(), !c.locked) << c.login;
            EXPECT_EQ(w->title()->isEnabled(), !c.locked) << c.login;
            // The account name is added to the failure message so a failing field can be told
            // apart.
            for (QLineEdit* e : {w->firstName(), w->lastName(), w->middle(), w->scope(), w->zip(), w->street()})
                EXPECT_EQ(e->isReadOnly(), c.locked) << c.login << " " << e->accessibleName().toStdString();
            EXPECT_EQ(w->description()->isReadOnly(), c.locked) << c.login;
            // An existing person always has the contacts tab enabled, locked or not.
            EXPECT_TRUE(w->tabs()->isTabEnabled(1));
            if (c.locked) {
                // On a locked record the save, the country pick and the contact add each give one
                // no-right notice and ask nothing.
                w->save();
                w->pickCountry();
                w->addContact();
                EXPECT_EQ(user->prompter.notices(), QStringList(3, msg::noRight)) << c.login;
                EXPECT_TRUE(w->isVisible());
            }
        });
        EXPECT_TRUE(user->prompter.questions().isEmpty()) << c.login;
    }
}

TEST_F(PersonEditor, ClearingTheCountryOrCityNeedsRightD)
{
    const QString own = person("Tóth", "Ede", "editor", "curator");
    const QString ie = countryId("Ireland");
    admin().exec("update szemelyt set orszag_kod=" + ie + ",varos_kod=" + cityId("Cork") +
                 ",iranyitosz='1',utca_hazsz='x' where nev_kod=" + own);

    // The editor user created this record but has only right C, so the fields are open while
    // clearing country and city is not allowed.
    loginAs("editor");  // the creator, but only C
    edit(own, [&](Tszemelym* w) {
        ASSERT_FALSE(w->locked());
        EXPECT_EQ(w->country()->name(), "Ireland");
        w->clearCountry();
        w->clearCity();
        EXPECT_EQ(w->country()->id(), ie);
        // The refused clears leave both the country and the city as they were.
        EXPECT_EQ(w->city()->name(), "Cork");
    });
    EXPECT_EQ(user->prompter.notices(), QStringList(2, msg::noRight));

    loginAs("admin");
    user->prompter.clear();
    edit(own, [&](Tszemelym* w) {
        w->clearCountry();
        w->clearCity();
        // With right D the clears reset both ids to "0" and the country name to empty, without a
        // notice.
        EXPECT_EQ(w->country()->id(), "0");
        EXPECT_EQ(w->country()->name(), "");
        EXPECT_EQ(w->city()->id(), "0");
        EXPECT_TRUE(user->prompter.notices().isEmpty());
        // Both ids are "0" again, so the save reports country and city as missing in one notice.
        w->save();  // the cleared ids are missing again
    });
    EXPECT_EQ(user->prompter.lastNotice(), lines({msg::countryMissingProp, msg::localityMissingProp}));
}

TEST_F(PersonEditor, CountryAndCityArePickedFromTheirListsAndACancelKeepsThem)
{
    const QString id = person("Kiss", "Béla");
    const QString ie = countryId("Ireland"), cork = cityId("Cork");
    // The handlers are used in the order the lists open: Ireland is picked first, then Cork, and
    // the second country list is cancelled.
    when<RefList>("Torszagt", [&](RefList* l) {
        ASSERT_GE(l->list().locate("orszag_kod", ie.toInt()), 0);
        l->grid()->setCurrentRow(l->list().locate("orszag_kod", ie.toInt()));
        l->ok();
    });
    when<RefList>("Tvarost", [&](RefList* l) {
        l->grid()->setCurrentRow(l->list().locate("varos_kod", cork.toInt()));
        l->ok();
    });
    when<RefList>("Torszagt", [](RefList* l) { l->reject(); });
    edit(id, [&](Tszemelym* w) {
        w->pickCountry();
        w->pickCity();
        EXPECT_EQ(w->country()->id(), ie);
        EXPECT_EQ(w->country()->name(), "Ireland");
        EXPECT_EQ(w->city()->id(), cork);
        EXPECT_EQ(w->city()->name(), "Cork");
        // The cancel keeps the country picked before.
        w->pickCountry();  // cancelled: the same country comes back
        EXPECT_EQ(w->country()->id(), ie);
        EXPECT_EQ(w->country()->name(), "Ireland");
    });
}

TEST_F(PersonEditor, AKeyStoredAsNullSavesAsNullAndTheRestAsStored)
{
    const QString id = person("Kiss", "Béla", "admin", "curator");
    // The country key is set to null in the database, which the editor shows as an empty id rather
    // than "0".
    admin().exec("update szemelyt set orszag_kod=null,varos_kod=" + cityId("Cork") + ",iranyitosz='1',utca_hazsz='x' "
                                                                                     "where nev_kod=" +
                 id);
    user->prompter.answer(true);
    edit(id, [&](Tszemelym* w) {
        EXPECT_EQ(w->country()->id(), "");
        // An empty country id is not reported as missing and is written back as null, while the
        // other fields keep their stored values.
        w->save();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.lastNotice().toStdString();
    EXPECT_EQ(rowOf("select orszag_kod,varos_kod=" + cityId("Cork") + " as city,munkakor from szemelyt where nev_kod=" + id),
              "orszag_kod=null city=True munkakor=curator");
}

TEST_F(PersonEditor, ContactsAreAddedEditedAndDeletedOnceThePersonIsSaved)
{
    const QString id = person("Kiss", "Béla");
    // The first dialog handles the add: saving with both fields empty reports both in one notice
    // and asks nothing, then a filled save closes it.
    when<Telerhetom>("Telerhetom", [&](Telerhetom* d) {
        EXPECT_EQ(d->personId(), id);
        EXPECT_EQ(d->contactId(), "");
        d->save();  // both empty
        EXPECT_EQ(user->prompter.lastNotice(), lines({msg::availabilityTypeMissing, msg::availabilityMissing}));
        d->type()->setEditText("Email(Work)");
        d->value()->setText("kiss@muzeum.hu");
        d->save();
        EXPECT_FALSE(d->isVisible());
    });
    // The second dialog handles the edit and shows the stored type and value before the value is
    // changed.
    when<Telerhetom>("Telerhetom", [&](Telerhetom* d) {
        EXPECT_EQ(d->type()->currentText(), "Email(Work)");
        EXPECT_EQ(d->value()->text(), "kiss@muzeum.hu");
        d->value()->setText("b.kiss@muzeum.hu");
        d->save();
    });
    // Three yes answers cover the two contact saves and the delete.
    user->prompter.answers({true, true, true});
    edit(id, [&](Tszemelym* w) {
        ASSERT_TRUE(w->tabs()->isTabEnabled(1));
        w->tabs()->tab(1)->click();
        EXPECT_EQ(w->tabs()->currentIndex(), 1);
        EXPECT_EQ(w->contacts()->dataModel()->rowCount(), 0);
        w->addContact();
        ASSERT_EQ(w->contacts()->dataModel()->rowCount(), 1);
        w->editContact();
        // After the edit the grid shows the new value and the database holds the type and value
        // joined by a space.
        EXPECT_EQ(w->contacts()->currentText("eler"), "b.kiss@muzeum.hu");
        EXPECT_EQ(scalar("select eler_megnev||' '||eler from elerheto where nev_kod=" + id), "Email(Work) b.kiss@muzeum.hu");
        w->deleteContact();
        EXPECT_EQ(w->contacts()->dataModel()->rowCount(), 0);
    });
    EXPECT_EQ(user->prompter.questions(), (QStringList{msg::confirmSave, msg::confirmSave, msg::confirmDelete}));
    EXPECT_EQ(scalar("select count(*) from elerheto"), "0");
}

class PeopleList : public PeopleWindows {};

TEST_F(PeopleList, ListsPeopleByNameWithoutKeyZeroAndReturnsToTheEditedOne)
{
    // A person with key 0 is inserted to check that the list leaves it out.
    admin().exec("insert into szemelyt (nev_kod,lastname,firstname) values (0,'Aaron','Nobody')");
    const QString b = person("bárány", "Ilona");
    person("Zala", "Ákos");
    const QString k = person("Kiss", "Béla");
    when<RefList>("Tszemelyt", [&](RefList* l) {
        QStringList names;
        for (int r = 0; r < l->list().rowCount(); ++r) names << l->list().text(r, "ossznev");
        // The lower-case "bárány" sorts before "Kiss", so the name order ignores case.
        EXPECT_EQ(names, (QStringList{"bárány, Ilona", "Kiss, Béla", "Zala, Ákos"}));
        EXPECT_EQ(l->editButton()->text(), "Show/Edit");
        l->grid()->setCurrentRow(1);
        // no rights check here: the editor opens and decides
        when<Tszemelym>("Tszemelym", [&](Tszemelym* w) { EXPECT_EQ(w->id(), k); });
        // The edit opens the editor on Kiss in row 1, and afterwards the list is back on the same
        // row.
        l->edit();
        EXPECT_EQ(l->grid()->currentText("nev_kod"), k);
    });
    loginAs("viewer");
    // A viewer can open the list too, without a notice.
    ASSERT_TRUE(core::openWindow("Tszemelyt"));
    EXPECT_TRUE(user->prompter.notices().isEmpty());
    (void)b;
}

}  // namespace
}  // namespace peopletest
