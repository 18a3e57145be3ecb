/*
 * Checks the identification page of the sample editor against what the server stores: the columns
 * a new or existing sample gets for each of the three types, the checks that stop a save before
 * any statement, the rollback of a refused insert, loading, refreshing and the type switch, and
 * the rights behind the pick, show and clear buttons. Ident inserts the reference rows in each
 * test's SetUp and reads a sample back as one '|'-joined line, so a case compares a single string.
 * IdentPicks adds the program's reference windows and answers each through a modal hook registered
 * before its button is clicked.
 */
#include "samplewindows.h"

#include "controls/idfield.h"
#include "controls/searchtree.h"
#include "core/messages.h"
#include "reference/forms_reference.h"
#include "reference/lists/reflist.h"
#include "reference/people/szemelymod.h"
#include "reference/places/loc_fa_f.h"
#include "reference/shared/treewindow.h"
#include "samples/sections/description/desc_page.h"

#include <libpq-fe.h>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace samplestest;

namespace {

class Ident : public SampleWindows {
protected:
    void SetUp() override
    {
        SampleWindows::SetUp();
        // Each reference row is inserted with returning so its generated key can feed later rows
        // and the expectations; the lab needs the country and city first and the localities need
        // the country and continent.
        country = scalar("insert into orszagt (orszag_nev) values ('Testland') returning orszag_kod");
        city = scalar("insert into varost (varos_nev) values ('Testcity') returning varos_kod");
        continent = scalar("insert into kontinentt (kont_name) values ('Testcontinent') returning kont_kod");
        lab = scalar("insert into labort (labor_nev, orszag_kod, varos_kod) values ('Museum', " + country + ", " + city + ") returning labor_kod");
        person = scalar("insert into szemelyt (lastname, firstname, orszag_kod, varos_kod) values ('Kis', 'Éva', 0, 0) returning nev_kod");
        loc1 = scalar("insert into localityt (loc_name, orszag_kod, kont_kod) values ('Quarry', " + country + ", " + continent + ") returning locality_id");
        loc2 = scalar("insert into localityt (loc_name, orszag_kod, kont_kod) values ('Tell', " + country + ", " + continent + ") returning locality_id");
        geo1 = scalar("insert into geo_un (geo_nev) values ('Unit one') returning geo_id");
        geo2 = scalar("insert into geo_un (geo_nev) values ('Unit two') returning geo_id");
        art = scalar("insert into artefactt (art_name, labor_id) values ('Axe', " + lab + ") returning art_id");
    }

    // dynamic_cast yields null if the "desc" section is not a DescSection.
    samples::DescSection* desc() const { return dynamic_cast<samples::DescSection*>(editor->section("desc")); }

    // "Save" of the identification page, answering the question
    void save(bool yes = true)
    {
        // The answer is set before the press since the save asks its question while the press
        // runs.
        user->prompter.answer(yes);
        press(ident()->page(), "Save");
    }
    // the columns the page writes, as the server has them ("<null>" for null)
    QString row(const QString& id)
    {
        // concat_ws would drop a null and shift the later parts, so each nullable column is
        // coalesced; e.g. a geological sample with only a name, locality 12 and unit 5 reads
        // "Granite|1|<null>|<null>|12|5|<null>|<null>".
        return scalar("select concat_ws('|', sample_name, mint_jel, coalesce(short_d, '<null>'), coalesce(description, '<null>'),"
                      " coalesce(locality_id::text, '<null>'), coalesce(geo_id::text, '<null>'), coalesce(art_id::text, '<null>'),"
                      " coalesce(other_type, '<null>')) from samplet where sample_id=" +
                      id);
    }
    // Builds the expected line in the same '|'-joined form as row.
    QString r(std::initializer_list<QString> parts) { return QStringList(parts).join('|'); }

    QString country, city, continent, lab, person, loc1, loc2, geo1, geo2, art;
};

}  // namespace

TEST_F(Ident, ANewSampleIsInsertedWithWhatItsTypeWrites)
{
    struct Case {
        QString what;
        std::function<void(samples::IdentSection*)> fill;
        std::function<QString()> expected;
    };
    const std::vector<Case> cases = {
        {"geological, name trimmed, empty short description as null",
         [&](samples::IdentSection* p) {
             p->nameBox()->setText("  Granite  ");
             p->geoLocality->set(loc1, "Quarry");
             p->geoUnitGeo->set(geo1, "Unit one");
         },
         [&] { return r({"Granite", "1", "<null>", "<null>", loc1, geo1, "<null>", "<null>"}); }},
        {"archaeological with a cleared excavation",
         [&](samples::IdentSection* p) {
             p->nameBox()->setText("Blade");
             p->shortBox()->setText("It's a blade");
             click(p->typeCaption(2));
             p->artefact->set(art, "Axe");
             // An excavation set to "0" with no name is stored as a null locality_id by the
             // insert.
             p->excLocality->set("0", "");
             p->geoUnitArt->set(geo2, "Unit two");
         },
         [&] { return r({"Blade", "2", "It's a blade", "<null>", "<null>", geo2, art, "<null>"}); }},
        {"other: the text as typed, no unit even when one was picked before",
         [&](samples::IdentSection* p) {
             p->nameBox()->setText("Loose find");
             // The unit is picked before switching to the third type, and the expected row still
             // has a null geo_id.
             p->geoUnitGeo->set(geo1, "Unit one");
             click(p->typeFrame(3));
             // The blanks around the text are stored as typed by the insert; the update case below
             // expects the text trimmed.
             p->otherText->setPlainText(" found ");
         },
         [&] { return r({"Loose find", "3", "<null>", "<null>", "<null>", "<null>", "<null>", " found "}); }},
    };
    for (const Case& c : cases) {
        QString newId;
        inEditor({}, [&] {
            c.fill(ident());
            // Set on the description page before saving, yet the expected row has a null
            // description: the insert does not write it.
            desc()->textBox()->setPlainText("never written by an insert");
            save();
            newId = editor->sampleId();
        });
        ASSERT_FALSE(newId.isEmpty()) << c.what.toStdString() << ": " << user->prompter.lastNotice().toStdString();
        EXPECT_EQ(row(newId), c.expected()) << c.what.toStdString();
        // The creator is the logged-in user's id and the creation date is filled in.
        EXPECT_EQ(scalar("select letre_user from samplet where sample_id=" + newId), QString::number(dm->current_user_id));
        EXPECT_FALSE(scalar("select letre_date from samplet where sample_id=" + newId).isEmpty());
    }
}

TEST_F(Ident, AnExistingSampleIsUpdatedWithWhatEachTypeWrites)
{
    // The column list and the value list are passed as separate strings, given in the same order.
    const QString s = addSample("Basalt", 1, "locality_id, geo_id, short_d", loc1 + "," + geo1 + ",'old'");
    struct Case {
        QString what;
        std::function<void(samples::IdentSection*)> change;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"name as typed, empty short description as '', the description page's text, cleared locality as 0",
         [&](samples::IdentSection* p) {
             p->nameBox()->setText("  Basalt  ");
             p->shortBox()->clear();
             desc()->textBox()->setPlainText("O'Neil's notes");
             // ASSERT_TRUE inside the lambda returns only from the lambda; the case then saves
             // without clearing and fails on the row.
             ASSERT_TRUE(p->geoLocality->clearButton());
             p->geoLocality->clearButton()->click();
         },
         r({"  Basalt  ", "1", "", "O'Neil's notes", "0", geo1, "<null>", "<null>"})},
        {"geological to archaeological: excavation and the archaeological unit",
         [&](samples::IdentSection* p) {
             click(p->typeCaption(2));
             p->artefact->set(art, "Axe");
             p->excLocality->set(loc2, "Tell");
             p->geoUnitArt->set(geo2, "Unit two");
         },
         r({"  Basalt  ", "2", "", "O'Neil's notes", loc2, geo2, art, "<null>"})},
        {"archaeological to other: the unit stays, the text trimmed",
         [&](samples::IdentSection* p) {
             // locality_id and art_id become null here while geo_id keeps the value set in the
             // second case.
             click(p->typeFrame(3));
             p->otherText->setPlainText("  a note  ");
         },
         r({"  Basalt  ", "3", "", "O'Neil's notes", "<null>", geo2, "<null>", "a note"})},
    };
    // The cases run in order on the same sample, each starting from what the one before stored;
    // e.g. the second expected row keeps the description written by the first.
    for (const Case& c : cases) {
        inEditor(s, [&] {
            c.change(ident());
            save();
        });
        EXPECT_EQ(row(s), c.expected) << c.what.toStdString() << ": " << user->prompter.lastNotice().toStdString();
    }
    // locality_id_ref is still null after all three updates.
    EXPECT_EQ(scalar("select coalesce(locality_id_ref::text, 'none') from samplet where sample_id=" + s), "none");
}

TEST_F(Ident, AClearedGeologicalLocalityReadsBackAsClearedAndSavesAgain)
{
    // A locality_id of 0 is the stored form of a cleared geological locality, as the clear in the
    // update test writes.
    const QString s = addSample("Cleared", 1, "locality_id", "0");
    inEditor(s, [&] {
        EXPECT_EQ(ident()->geoLocality->id(), "0");
        EXPECT_TRUE(ident()->geoLocality->name().isEmpty());
        save();
        // Saving a page loaded with 0 gives no notice: 0 passes the locality check.
        EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.lastNotice().toStdString();
    });
    EXPECT_EQ(scalar("select locality_id from samplet where sample_id=" + s), "0");
}

TEST_F(Ident, EveryFailedCheckIsShownOnItsOwnLineAndNothingIsSent)
{
    struct Case {
        QString name;
        int type;
        QString locality;
        QString artefact;
        QString notice;
    };
    // Each failed check adds its message followed by "\r", in one notice: the name first, then the
    // locality for the first type or the artefact for the second; the third type checks only the
    // name.
    const std::vector<Case> cases = {
        {"", 1, "", "", msg::sampleNameMissing + "\r" + msg::localityNameMissing + "\r"},
        {"   ", 2, "", "", msg::sampleNameMissing + "\r" + msg::artefactEmpty + "\r"},
        {"x", 2, loc1, "", msg::artefactEmpty + "\r"},
        {"x", 1, "", art, msg::localityNameMissing + "\r"},
        {"", 3, "", "", msg::sampleNameMissing + "\r"},
    };
    for (const Case& c : cases) {
        inEditor({}, [&] {
            ident()->nameBox()->setText(c.name);
            click(ident()->typeCaption(c.type));
            // Both locality fields get the same key since which one is checked depends on the
            // type.
            ident()->geoLocality->setId(c.locality);
            ident()->excLocality->setId(c.locality);
            ident()->artefact->setId(c.artefact);
            user->prompter.clear();
            // statementsDuring collects what is sent while the press runs; an empty list shows the
            // checks stop the save before any statement.
            const QStringList sent = statementsDuring([&] { press(ident()->page(), "Save"); });
            EXPECT_TRUE(sent.isEmpty()) << sent.join("\n").toStdString();
            EXPECT_EQ(user->prompter.notices(), QStringList({c.notice})) << c.name.toStdString() << c.type;
            EXPECT_TRUE(user->prompter.questions().isEmpty());
        });
    }
    // None of the five cases left a row.
    EXPECT_EQ(count("samplet"), 0);
}

TEST_F(Ident, AFailedInsertIsRolledBackAndTheSampleStaysNew)
{
    inEditor({}, [&] {
        // The apostrophes in the name appear doubled in the sent insert, as the expected statement
        // shows.
        ident()->nameBox()->setText("O'Brien's stone");
        click(ident()->typeCaption(3));
        ident()->storeName->set("999999", "nobody");  // a person the server does not know
        QStringList sent = statementsDuring([&] { save(); });
        // Two statements: the insert, sent after begin in one string, and the rollback once the
        // server refused the unknown person key.
        ASSERT_EQ(sent.size(), 2) << sent.join("\n").toStdString();
        EXPECT_TRUE(sent[0].startsWith("begin;insert into samplet (sample_name,date_of_sam,locality_id,tnev_kod,tlabor_kod,sznev_kod,"
                                       "szlabor_kod,mint_jel,art_id,short_d,letre_user,letre_date,other_type,geo_id) values ('O''Brien''s stone',null,null,999999,"));
        EXPECT_EQ(sent[1], "rollback;");
        // The connection is back to idle, not left inside a failed transaction, so the next save
        // can begin a new one.
        EXPECT_EQ(PQtransactionStatus(dm->conn().handle()), PQTRANS_IDLE);
        EXPECT_TRUE(user->prompter.lastNotice().contains("is not present in table")) << user->prompter.lastNotice().toStdString();
        // Still a new sample, so the second save below inserts again instead of updating.
        EXPECT_TRUE(editor->isNewSample());
        ident()->storeName->clear();
        user->prompter.clear();
        save();
        EXPECT_FALSE(editor->isNewSample());
    });
    EXPECT_EQ(scalar("select sample_name from samplet"), "O'Brien's stone");
}

TEST_F(Ident, TheFirstSaveTurnsTheEditorToTheNewSample)
{
    // The caption set before opening a new sample does not carry over: the title reads "New
    // sample".
    editor->setSampleCaption("Some earlier sample");
    inEditor({}, [&] {
        EXPECT_EQ(editor->windowTitle(), "Samples(Edit)  New sample");
        EXPECT_EQ(editor->tree()->topLevelItemCount(), 0);
        ident()->nameBox()->setText("Firstling");
        ident()->dateCheck()->setChecked(true);
        ident()->dateEdit()->setDate(QDate(2023, 7, 9));
        ident()->geoLocality->set(loc1, "Quarry");
        // Set to another order so the reset to "sample_id desc" after the insert can be seen.
        list->list_order = "sample_name";
        save();
        const QString id = editor->sampleId();
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(ident()->sampleIdBox()->text(), id);
        EXPECT_EQ(editor->windowTitle(), "Samples(Edit)  Firstling");
        EXPECT_EQ(editor->createdByField()->text(), "Administrator");
        EXPECT_FALSE(editor->createdDateField()->text().isEmpty());
        EXPECT_TRUE(editor->treeReady());
        // The tree is built only after the first save; its top-level count depends on the edition.
        EXPECT_EQ(editor->tree()->topLevelItemCount(), dm->edition_code == core::Edition::Descriptive ? 8 : 6);  // as built
        // The country and continent are read from the locality picked before the save.
        EXPECT_EQ(ident()->geoCountry->text(), "Testland");
        EXPECT_EQ(ident()->geoContinent->text(), "Testcontinent");
        EXPECT_EQ(list->list_order, "sample_id desc");
        // The date picked on the page is stored and read back in the program's format.
        EXPECT_EQ(scalar("select date_of_sam from samplet where sample_id=" + id), "2023.07.09");
        // from now on a save updates the same row
        ident()->nameBox()->setText("Firstling 2");
        save();
        EXPECT_EQ(count("samplet"), 1);
    });
}

TEST_F(Ident, TheLoadShowsTheDetailsOfEachType)
{
    // The date is a leap day, read back exactly as stored.
    const QString g = addSample("Geo", 1, "locality_id, geo_id, tnev_kod, tlabor_kod, date_of_sam", loc1 + "," + geo1 + "," + person + "," + lab + ",'2020-02-29'");
    const QString a = addSample("Arch", 2, "locality_id, geo_id, art_id", loc2 + "," + geo2 + "," + art);
    const QString o = addSample("Oth", 3, "other_type, geo_id", "'free', " + geo1);
    inEditor(g, [&] {
        auto* p = ident();
        EXPECT_EQ(p->subPageName(), "geo_sit");
        EXPECT_TRUE(p->typeButton(1)->isChecked());
        EXPECT_EQ(p->geoLocality->name(), "Quarry");
        EXPECT_EQ(p->geoCountry->text(), "Testland");
        EXPECT_EQ(p->geoContinent->text(), "Testcontinent");
        EXPECT_EQ(p->geoUnitGeo->name(), "Unit one");
        EXPECT_EQ(p->storeName->name(), "Kis, Éva");
        EXPECT_EQ(p->storeInst->name(), "Museum");
        EXPECT_TRUE(p->dateCheck()->isChecked());
        EXPECT_EQ(p->dateEdit()->date(), QDate(2020, 2, 29));
        EXPECT_EQ(p->sampleIdBox()->text(), g);
    });
    inEditor(a, [&] {
        auto* p = ident();
        EXPECT_EQ(p->subPageName(), "art_sit");
        EXPECT_EQ(p->artefact->name(), "Axe");
        EXPECT_EQ(p->artInstitute->text(), "Museum");
        EXPECT_EQ(p->artCountry->text(), "Testland");
        EXPECT_EQ(p->artCity->text(), "Testcity");
        EXPECT_EQ(p->excLocality->name(), "Tell");
        EXPECT_EQ(p->excContinent->text(), "Testcontinent");
        EXPECT_EQ(p->geoUnitArt->name(), "Unit two");
        // The locality of the archaeological sample shows as the excavation, not in the geological
        // field.
        EXPECT_TRUE(p->geoLocality->id().isEmpty());
        EXPECT_FALSE(p->dateCheck()->isChecked());
    });
    inEditor(o, [&] {
        auto* p = ident();
        EXPECT_EQ(p->subPageName(), "other_sit");
        EXPECT_EQ(p->otherText->toPlainText(), "free");
        EXPECT_TRUE(p->artefact->id().isEmpty());
        EXPECT_TRUE(p->excLocality->id().isEmpty());
    });
}

TEST_F(Ident, RefreshReadsThePageAgainWithoutARight)
{
    const QString s = addSample("Before", 1, "locality_id", loc1);
    loginAs("viewer");
    inEditor(s, [&] {
        ident()->nameBox()->setText("typed, not saved");
        // The row is changed directly, behind the open editor, and the typed name is not saved
        // first.
        scalar("update samplet set sample_name='After', short_d='new short' where sample_id=" + s + " returning 1");
        press(ident()->page(), "Refresh");
        EXPECT_EQ(ident()->nameBox()->text(), "After");
        EXPECT_EQ(ident()->shortBox()->text(), "new short");
        EXPECT_EQ(editor->windowTitle(), "Samples(Edit)  After");
        EXPECT_EQ(editor->creatorUserName(), "admin");
        EXPECT_EQ(ident()->geoLocality->name(), "Quarry");
        // A viewer's refresh asks and reports nothing.
        EXPECT_TRUE(user->prompter.shown().empty());
    });
}

TEST_F(Ident, TheTypeSwitchShowsTheSubPageOnlyToWhoMayChangeTheSample)
{
    const QString s = addSample("Mine not");
    loginAs("editor");  // right C, not the creator
    inEditor(s, [&] {
        // For a user who may not change the sample the button is checked, but the sub-page stays
        // the geological one.
        click(ident()->typeFrame(2));
        EXPECT_TRUE(ident()->typeButton(2)->isChecked());
        EXPECT_EQ(ident()->subPageName(), "geo_sit");
    });
    loginAs("admin");
    inEditor(s, [&] {
        // The admin may change the sample, so the frame and the captions switch the sub-page.
        click(ident()->typeFrame(2));
        EXPECT_EQ(ident()->subPageName(), "art_sit");
        click(ident()->typeCaption(3));
        EXPECT_EQ(ident()->subPageName(), "other_sit");
        click(ident()->typeCaption(1));
        EXPECT_EQ(ident()->subPageName(), "geo_sit");
    });
    EXPECT_TRUE(user->prompter.notices().isEmpty()) << "the switch is silent";
}

TEST_F(Ident, RefreshOfANewSampleEmptiesItsFieldsButNotTheExcavationOrTheUnits)
{
    inEditor({}, [&] {
        auto* p = ident();
        p->nameBox()->setText("typed");
        p->shortBox()->setText("short");
        p->storeName->set(person, "Kis, Éva");
        p->geoLocality->set(loc1, "Quarry");
        p->geoUnitGeo->set(geo1, "Unit one");
        p->artefact->set(art, "Axe");
        p->excLocality->set(loc2, "Tell");
        p->geoUnitArt->set(geo2, "Unit two");
        press(p->page(), "Refresh");
        // The unit's name is emptied while its key stays, as the checks below show.
        for (QString t : {p->nameBox()->text(), p->shortBox()->text(), p->storeName->id(), p->storeName->name(), p->geoLocality->id(),
                          p->geoLocality->name(), p->geoUnitGeo->name(), p->artefact->id(), p->artefact->name()})
            EXPECT_TRUE(t.isEmpty()) << t.toStdString();
        EXPECT_EQ(p->excLocality->id(), loc2);
        EXPECT_EQ(p->geoUnitGeo->id(), geo1);
        EXPECT_EQ(p->geoUnitArt->id(), geo2);
    });
}

namespace {

// the identification page with the real reference windows of the program behind its buttons
class IdentPicks : public Ident {
protected:
    void SetUp() override
    {
        Ident::SetUp();
        // The reference windows are created for each test and destroyed in TearDown before the
        // base fixture's own teardown.
        reference::createForms();
        user->modal.dismissUnexpected(true);
    }
    void TearDown() override
    {
        reference::destroyForms();
        Ident::TearDown();
    }
    // Registers a hook that selects the node with this key in the locality tree and confirms; it
    // must be set before the button that opens the tree.
    void pickFromTree(const QString& key)
    {
        user->modal.on("Tloc_fa", [key](QDialog* d) {
            auto* t = static_cast<reference::LocalityTree*>(d);
            // ASSERT_TRUE here returns from the hook only, before ok, so a key not found leaves
            // nothing picked and the case's check fails.
            ASSERT_TRUE(t->tree()->selectNode(key.toInt()));
            t->ok();
        });
    }
    void pickUnit(const QString& key)
    {
        user->modal.on("Tgeo_un", [key](QDialog* d) {
            auto* t = static_cast<reference::TreeWindow*>(d);
            ASSERT_TRUE(t->tree()->selectNode(key.toInt()));
            t->ok();
        });
    }
};

}  // namespace

TEST_F(IdentPicks, PickShowAndClearButtonsWithTheirRights)
{
    const QString mine = addSample("Admin's", 1, "locality_id, tnev_kod", loc1 + "," + person);
    struct Case {
        QString what;
        QString userName;
        bool newSample;
        std::function<void(samples::IdentSection*)> act;
        QStringList windows;  // the windows the button opened
        QStringList notices;
        std::function<void(samples::IdentSection*)> check;
    };
    auto none = [](samples::IdentSection*) {};
    // The cases differ by user, by new or existing sample and by which button is pressed; a
    // refused click must open no window and give only the rights notice.
    const std::vector<Case> cases = {
        {"storage person, right A", "viewer", false, [](auto* p) { p->storeName->pickButton()->click(); }, {}, {msg::noRight}, none},
        {"storage institute of somebody else's sample, right C", "editor", false, [](auto* p) { p->storeInst->pickButton()->click(); }, {}, {msg::noRight}, none},
        {"storage person of a new sample, right C", "editor", true, [&](auto* p) {
             // pickFromList registers the answer before the button opens the list.
             pickFromList("Tszemelyt", "nev_kod", person);
             p->storeName->pickButton()->click(); }, {"Tszemelyt"}, {}, [&](auto* p) { EXPECT_EQ(p->storeName->id(), person); EXPECT_EQ(p->storeName->name(), "Kis, Éva"); }},
        {"sampler's institute", "admin", false, [&](auto* p) {
             pickFromList("Tlabort", "labor_kod", lab);
             p->sampInst->pickButton()->click(); }, {"Tlabort"}, {}, [&](auto* p) { EXPECT_EQ(p->sampInst->id(), lab); EXPECT_EQ(p->sampInst->name(), "Museum"); }},
        {"geological locality of an existing sample, right A: refused with the message", "viewer", false, [](auto* p) { p->geoLocality->pickButton()->click(); }, {}, {msg::noRight}, none},
        {"geological locality of a new sample, right A: refused with the message", "viewer", true, [](auto* p) { p->geoLocality->pickButton()->click(); }, {}, {msg::noRight}, none},
        {"excavation with its details", "admin", false, [&](auto* p) {
             click(p->typeCaption(2));
             pickFromTree(loc2);
             p->excLocality->pickButton()->click(); }, {"Tloc_fa"}, {}, [&](auto* p) {
             EXPECT_EQ(p->excLocality->id(), loc2);
             EXPECT_EQ(p->excLocality->name(), "Tell");
             EXPECT_EQ(p->excContinent->text(), "Testcontinent");
             EXPECT_EQ(p->excCountry->text(), "Testland"); }},
        {"artefact of an existing sample, right A", "viewer", false, [](auto* p) { p->artefact->pickButton()->click(); }, {}, {msg::noRight}, none},
        {"artefact of a new sample needs no right, with its details", "viewer", true, [&](auto* p) {
             click(p->typeCaption(2));
             pickFromList("Tartt", "art_id", art);
             p->artefact->pickButton()->click(); }, {"Tartt"}, {}, [&](auto* p) {
             EXPECT_EQ(p->artefact->id(), art);
             EXPECT_EQ(p->artefact->name(), "Axe");
             EXPECT_EQ(p->artInstitute->text(), "Museum");
             EXPECT_EQ(p->artCountry->text(), "Testland");
             EXPECT_EQ(p->artCity->text(), "Testcity"); }},
        {"geological unit of the geological sub-page needs the owner right", "viewer", false, [](auto* p) { p->geoUnitGeo->pickButton()->click(); }, {}, {msg::noRight}, none},
        {"geological unit of the archaeological sub-page needs none", "viewer", false, [&](auto* p) {
             pickUnit(geo2);
             p->geoUnitArt->pickButton()->click(); }, {"Tgeo_un"}, {}, [&](auto* p) { EXPECT_EQ(p->geoUnitArt->id(), geo2); EXPECT_EQ(p->geoUnitArt->name(), "Unit two"); }},
        {"show the artefact and the unit", "viewer", false, [&](auto* p) {
             p->artefact->setId(art);
             p->geoUnitGeo->setId(geo1);
             // The hook checks that the unit window opens on the unit key.
             user->modal.on("Tgeo_un_mod", [&](QDialog* d) { EXPECT_EQ(static_cast<reference::TreeEditDialog*>(d)->id(), geo1); });
             p->artefact->showButton()->click();
             p->geoUnitGeo->showButton()->click();
         },
         {"Tartm", "Tgeo_un_mod"},
         {},
         none},
        {"clearing a person needs D", "editor", false, [](auto* p) { p->storeName->clearButton()->click(); }, {}, {msg::noRight}, [&](auto* p) { EXPECT_EQ(p->storeName->id(), person); }},
        {"clearing the geological locality leaves 0", "admin", false, [](auto* p) { p->geoLocality->clearButton()->click(); }, {}, {}, [&](auto* p) {
             // A cleared geological locality keeps "0" as its key, with the name and country
             // emptied.
             EXPECT_EQ(p->geoLocality->id(), "0");
             EXPECT_TRUE(p->geoLocality->name().isEmpty());
             EXPECT_TRUE(p->geoCountry->text().isEmpty()); }},
        {"clearing a geological unit needs no right", "viewer", false, [&](auto* p) {
             // The unit is set first so the clear has a key to remove; clearing needs no right,
             // unlike picking it on this sub-page.
             p->geoUnitGeo->set(geo1, "Unit one");
             p->geoUnitGeo->clearButton()->click(); }, {}, {}, [](auto* p) { EXPECT_TRUE(p->geoUnitGeo->id().isEmpty()); }},
        {"show the storage person", "viewer", false, [&](auto* p) {
             user->modal.on("Tszemelym", [&](QDialog* d) { EXPECT_EQ(static_cast<reference::Tszemelym*>(d)->id(), person); });
             p->storeName->showButton()->click();
             p->sampName->showButton()->click();  // no id: nothing opens
         },
         {"Tszemelym"},
         {},
         none},
        {"show the locality, not for a cleared one", "viewer", false, [&](auto* p) {
             // The first show opens the locality window; after the key is set to "0" the second
             // opens nothing, so the case expects one window.
             p->geoLocality->showButton()->click();
             p->geoLocality->setId("0");
             p->geoLocality->showButton()->click();
         },
         {"Tlocalitym"},
         {},
         none},
    };
    for (const Case& c : cases) {
        loginAs(c.userName);
        // A new sample for the cases that ask for one, else the admin's sample inserted above.
        inEditor(c.newSample ? QString() : mine, [&] {
            user->prompter.clear();
            // Only the windows opened after this point are compared, since the list grows across
            // cases.
            const int shownBefore = user->modal.shownWindows().size();
            c.act(ident());
            EXPECT_EQ(user->modal.shownWindows().mid(shownBefore), c.windows) << c.what.toStdString();
            EXPECT_EQ(user->prompter.notices(), c.notices) << c.what.toStdString();
            c.check(ident());
        });
    }
}
