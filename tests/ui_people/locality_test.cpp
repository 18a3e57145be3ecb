// Localities: the tree (build, search, actions, map button), the upward picker,
// the editor (nesting, coordinates, saving a new locality, alternative names) and
// the flat list.

#include "fixture.h"

#include "controls/dbgrid.h"
#include "controls/pickfield.h"
#include "controls/searchtree.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/openers.h"
#include "db/sqltext.h"
#include "reference/lists/reflist.h"
#include "reference/places/alt_loc.h"
#include "reference/places/loc_fa_f.h"
#include "reference/places/localitymod.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>

using controls::SearchTree;
using reference::LocalityTree;
using reference::RefList;
using reference::Talt_loc;
using reference::Tlocalitym;

namespace peopletest {
namespace {

class Localities : public PeopleWindows {
protected:
    // Alps; Hungary > Bakony (in Asia, for the test) > Tés, Hungary > Mecsek; and
    // two localities that point at each other
    void SetUp() override
    {
        // The base fixture is set up before any row is added here, since every helper below works
        // through it.
        PeopleWindows::SetUp();
        hungary = locality("Hungary");
        alps = locality("Alps");
        // The second argument of locality() is the upward locality's id and the third a continent
        // name; Bakony is put in Asia so the tests can tell a continent taken from the upward
        // locality from the one a locality has by default.
        mecsek = locality("Mecsek", hungary);
        bakony = locality("Bakony", hungary, "Asia");
        // Tés gets no continent of its own, so the first test expects Europe for it even though
        // its upward locality Bakony is in Asia.
        tes = locality("Tés", bakony);
        // Loop B is created under Loop A first, because an upward id must already exist; the
        // update below then points A at B and closes the cycle.
        const QString a = locality("Loop A"), b = locality("Loop B", a);
        // Neither loop locality reaches a root, so the tree outline never lists them, while the
        // map dataset still counts them: 5 tree localities plus 2 gives the 7 rows the map test
        // expects.
        admin().exec("update localityt set upward=" + b + " where locality_id=" + a);
        // Bakony gets two alternative names and Tés one; the first test checks these counts and
        // expects "Bakony Mts" as Bakony's first listed name.
        admin().exec("insert into loc_nev (loc_name,locality_id) values ('Bakony-hegység'," + bakony +
                     "),('Bakony Mts'," + bakony + "),('Tési-fennsík'," + tes + ")");
    }

    LocalityTree* tree() { return window<LocalityTree>("Tloc_fa"); }
    Tlocalitym* editor() { return window<Tlocalitym>("Tlocalitym"); }
    // the tree window from the "Basic data" item, with a handler acting in it
    void browse(std::function<void(LocalityTree*)> act)
    {
        // The handler is registered before the window opens so that it is waiting when the window
        // shows; a failed open ends only this helper.
        when<LocalityTree>("Tloc_fa", std::move(act));
        ASSERT_TRUE(core::openWindow("Tloc_fa"));
    }
    void edit(const QString& id, std::function<void(Tlocalitym*)> act)
    {
        // The id is set before opening so the editor loads that record; an empty id opens it on a
        // new locality, which is why the new-locality tests pass "".
        editor()->setId(id);
        open<Tlocalitym>(editor(), std::move(act));
    }
    // Each node becomes "name@depth", where depth counts its ancestors, so a root is 0 and Tés
    // under Hungary and Bakony is 2; the list keeps the order nodes() returns, which is how the
    // tests check the build order.
    static QStringList outline(LocalityTree* w)
    {
        QStringList out;
        for (QTreeWidgetItem* n : w->tree()->nodes()) {
            int depth = 0;
            for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) ++depth;
            out << QStringLiteral("%1@%2").arg(n->text(0)).arg(depth);
        }
        return out;
    }
    // Search matches are shown in a bold font in column 0, so the bold names are the matches of
    // the last search.
    static QStringList bold(LocalityTree* w)
    {
        QStringList out;
        for (QTreeWidgetItem* n : w->tree()->nodes())
            if (n->font(0).bold()) out << n->text(0);
        return out;
    }
    // Gives an empty string when the tree has no current item, so a comparison fails instead of
    // crashing.
    static QString current(LocalityTree* w)
    {
        return w->tree()->currentItem() ? w->tree()->currentItem()->text(0) : QString();
    }
    // Ids are kept as strings for building SQL and converted with toInt where the tree takes an
    // int.
    QString hungary, alps, mecsek, bakony, tes;
};

TEST_F(Localities, TreeIsBuiltDepthFirstByNameAndShowsTheSelectedDetails)
{
    browse([&](LocalityTree* w) {
        // Roots and children are sorted by name and each child comes right after its parent: Alps,
        // then Hungary with Bakony (and Tés under it) before Mecsek.
        EXPECT_EQ(outline(w), (QStringList{"Alps@0", "Hungary@0", "Bakony@1", "Tés@2", "Mecsek@1"}));
        ASSERT_TRUE(w->tree()->selectNode(tes.toInt()));
        EXPECT_EQ(w->detail("locality_id")->text(), tes);
        EXPECT_EQ(w->detail("l2")->text(), "Bakony");
        EXPECT_EQ(w->detail("teljnev")->text(), "Administrator");
        // Tés shows its own continent, not Bakony's Asia.
        EXPECT_EQ(w->continent()->currentText(), "Europe");
        EXPECT_EQ(w->altNames()->count(), 1);
        w->tree()->selectNode(bakony.toInt());
        EXPECT_EQ(w->continent()->currentText(), "Asia");
        ASSERT_EQ(w->altNames()->count(), 2);
        EXPECT_EQ(w->altNames()->item(0)->text(), "Bakony Mts");
        EXPECT_TRUE(w->mapButton());
        // The context menu is expected to hold five actions.
        EXPECT_EQ(w->contextMenu()->actions().size(), 5);
    });
}

TEST_F(Localities, SearchMarksInAnyCaseAndTheMatchButtonsWrap)
{
    browse([&](LocalityTree* w) {
        // A lower-case "a" matches Alps, Hungary and Bakony in any case, but not Tés or Mecsek.
        w->filter()->setText("a");
        w->searchButton()->click();
        EXPECT_EQ(bold(w), (QStringList{"Alps", "Hungary", "Bakony"}));
        // Alps is the first node and the first node in the tree, so the search moves past it to
        // Hungary.
        EXPECT_EQ(current(w), "Hungary");  // the search starts after the first node
        w->nextButton()->click();
        EXPECT_EQ(current(w), "Bakony");
        w->nextButton()->click();
        EXPECT_EQ(current(w), "Alps");  // wrapped
        w->previousButton()->click();
        EXPECT_EQ(current(w), "Bakony");  // wrapped backwards

        // An upper-case accented "TÉ" still matches Tés, so the case folding covers letters
        // outside ASCII.
        w->filter()->setText("TÉ");
        w->searchButton()->click();
        EXPECT_EQ(bold(w), QStringList{"Tés"});

        w->clearButton()->click();
        EXPECT_EQ(w->filter()->text(), "");
        EXPECT_TRUE(bold(w).isEmpty());
        w->tree()->selectNode(mecsek.toInt());
        // With the marks cleared there is no match to move to, so the current node stays Mecsek.
        w->nextButton()->click();
        EXPECT_EQ(current(w), "Mecsek");

        // "Show/Edit" forgets the search even when nothing was saved
        w->filter()->setText("bak");
        w->searchButton()->click();
        // The editor is cancelled so that nothing is saved; the search marks must still be gone
        // afterwards.
        when<Tlocalitym>("Tlocalitym", [](Tlocalitym* e) { e->reject(); });
        w->editButton()->click();
        w->tree()->selectNode(mecsek.toInt());
        w->nextButton()->click();
        EXPECT_EQ(current(w), "Mecsek");

        w->collapseButton()->click();
        EXPECT_FALSE(w->tree()->findNode(hungary.toInt())->isExpanded());
        w->expandButton()->click();
        EXPECT_TRUE(w->tree()->findNode(hungary.toInt())->isExpanded());
    });
}

TEST_F(Localities, AddChildAndAddPresetTheUpwardLocalityAndItsContinent)
{
    // Every question is answered yes, so the save confirmation in the editor goes through.
    user->prompter.alwaysAnswer(true);
    browse([&](LocalityTree* w) {
        w->tree()->selectNode(bakony.toInt());
        when<Tlocalitym>("Tlocalitym", [&](Tlocalitym* e) {
            // Adding a child opens the editor on a new locality with the selected Bakony as its
            // upward locality and Bakony's Asia as its continent.
            EXPECT_EQ(e->id(), "");
            EXPECT_EQ(e->upward()->id(), bakony);
            EXPECT_EQ(e->upward()->name(), "Bakony");
            EXPECT_EQ(e->continent()->currentText(), "Asia");
            // A country id of "0" means no country; the final row check shows it stored as null.
            EXPECT_EQ(e->country()->id(), "0");
            e->name()->setText("Úrkút");
            e->region()->setText("Jurassic");
            EXPECT_TRUE(e->ment(true));
        });
        w->addChild();
        // Úrkút sorts after Tés under Bakony, so the rebuilt tree lists it at depth 2 between Tés
        // and Mecsek.
        EXPECT_EQ(outline(w), (QStringList{"Alps@0", "Hungary@0", "Bakony@1", "Tés@2", "Úrkút@2", "Mecsek@1"}));
        EXPECT_EQ(current(w), "Úrkút");  // the new locality is selected after the rebuild

        w->tree()->selectNode(tes.toInt());
        when<Tlocalitym>("Tlocalitym", [&](Tlocalitym* e) {
            // A sibling gets the selected locality's upward locality, so for Tés this is Bakony.
            EXPECT_EQ(e->upward()->id(), bakony);  // beside Tés
            e->reject();
        });
        w->addSibling();
        when<Tlocalitym>("Tlocalitym", [&](Tlocalitym* e) {
            EXPECT_EQ(e->upward()->id(), "");  // the button adds at the top
            // A top-level locality has no upward locality to copy a continent from, so none is
            // selected.
            EXPECT_EQ(e->continent()->currentIndex(), -1);
            e->reject();
        });
        w->addButton()->click();
    });
    // The saved row carries the region as typed, null for the "0" country, the continent taken
    // from Bakony, Bakony as its upward locality and today's date.
    EXPECT_EQ(rowOf("select region,orszag_kod,kont_kod=(select kont_kod from kontinentt where kont_name='Asia') as asia,"
                    "upward=" +
                    bakony + " as under,date_added=current_date as today from localityt where loc_name='Úrkút'"),
              "region=Jurassic orszag_kod=null asia=True under=True today=True");
}

TEST_F(Localities, AnUpwardLocalityThatIsItselfOrBelowItIsRefused)
{
    // Hungary itself, its child Bakony and its grandchild Tés are refused as Hungary's upward
    // locality; only Alps, outside its subtree, is accepted.
    struct Case {
        QString candidate;
        bool refused;
    } cases[] = {{hungary, true}, {bakony, true}, {tes, true}, {alps, false}};
    for (const Case& c : cases) {
        user->prompter.clear();
        // The picker is the tree window opened under a second name, and there it offers no add
        // button.
        when<LocalityTree>("Tloc_fa_2", [&](LocalityTree* p) {
            EXPECT_FALSE(p->addButton());
            ASSERT_TRUE(p->tree()->selectNode(c.candidate.toInt()));
            p->ok();
        });
        // Each case opens the editor on Hungary again, so a value picked in an earlier case does
        // not carry over.
        edit(hungary, [&](Tlocalitym* e) {
            e->pickUpward();
            // A refused pick leaves the upward field as it was, which for Hungary is empty.
            EXPECT_EQ(e->upward()->id(), c.refused ? QString() : c.candidate);
            EXPECT_EQ(user->prompter.notices(), c.refused ? QStringList{msg::localityUpwardSelf} : QStringList{});
        });
    }

    // a nesting that reaches the save all the same (say, set before a move) is refused there too
    edit(hungary, [&](Tlocalitym* e) {
        // Setting the field directly skips the picker's check, so only the save can catch the
        // cycle.
        e->upward()->set(tes, "Tés");
        user->prompter.clear();
        // The save is refused with the same message, followed by a carriage return, and asks no
        // question first; the database row keeps a null upward id.
        EXPECT_FALSE(e->ment(true));
        EXPECT_EQ(user->prompter.notices(), QStringList{msg::localityUpwardSelf + "\r"});
        EXPECT_TRUE(user->prompter.questions().isEmpty());
    });
    EXPECT_EQ(scalar("select upward is null from localityt where locality_id=" + hungary), "True");
}

TEST_F(Localities, CoordinatesAreWrittenAsNumbersOrNullAndOtherTextIsRefused)
{
    user->prompter.alwaysAnswer(true);
    edit(tes, [&](Tlocalitym* e) {
        // The six texts follow the order of the columns selected below: ".5" is stored as 0.5,
        // "5." as 5, " 12 " is trimmed to 12 and an empty text becomes null.
        const QString typed[] = {"47.25", "-17.5", "", ".5", "5.", " 12 "};
        for (int c = 0; c < reference::CoordinateCount; ++c) e->coordinate(c)->setText(typed[c]);
        EXPECT_TRUE(e->ment(false));
    });
    EXPECT_EQ(rowOf("select cen_lat,cen_lon,min_lat,min_lon,max_lat,max_lon from localityt where locality_id=" + tes),
              "cen_lat=47.25 cen_lon=-17.5 min_lat=null min_lon=0.5 max_lat=5 max_lon=12");

    edit(tes, [&](Tlocalitym* e) {
        // Clearing every field writes null to all six columns, which num_nulls counts as 6.
        for (int c = 0; c < reference::CoordinateCount; ++c) e->coordinate(c)->clear();
        EXPECT_TRUE(e->ment(false));
    });
    EXPECT_EQ(rowOf("select num_nulls(cen_lat,cen_lon,min_lat,min_lon,max_lat,max_lon) from localityt where locality_id=" + tes),
              "num_nulls=6");

    // pasted text passes no key filter; the save refuses it before sending anything
    user->prompter.clear();
    edit(tes, [&](Tlocalitym* e) {
        // A comma as decimal separator and a lone minus are not numbers; the notice holds one line
        // per bad field, in field order, each ending in a carriage return.
        e->coordinate(reference::CenLat)->setText("47,5");
        e->coordinate(reference::MaxLon)->setText("-");
        EXPECT_FALSE(e->ment(false));
        EXPECT_EQ(user->prompter.notices(), QStringList{"The field 'Centroid latitude' is not a number!\r"
                                                        "The field 'Maximum longitude' is not a number!\r"});
        // No save question is asked, so the refusal comes before anything reaches the database.
        EXPECT_TRUE(user->prompter.questions().isEmpty());

        // typed keys pass the numeric key filter: digits, one point, one minus
        auto* f = e->coordinate(reference::MinLat);
        f->clear();
        // Traced: 1 is kept, the comma dropped, 2 kept, the first point kept and the second
        // dropped, 5 kept, the first minus kept, the x and the second minus dropped, which leaves
        // "12.5-".
        for (QChar k : QString("1,2.5.-x-")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
            QApplication::sendEvent(f, &press);
        }
        EXPECT_EQ(f->text(), "12.5-");
    });
}

TEST_F(Localities, ANewLocalityGetsItsKeyAndTakesAlternativeNamesAfterTheSaveQuestion)
{
    // Four yes answers cover, in order, the save-before-name question, the locality's save, the
    // alternative name's save and the delete.
    user->prompter.answers({true, true, true, true});
    when<Talt_loc>("Talt_loc", [&](Talt_loc* d) {
        // Saving with an empty name is refused with a notice; the padded name typed next is stored
        // trimmed, as the list shows.
        d->save();
        EXPECT_EQ(user->prompter.lastNotice(), msg::localityNameMissing);
        d->name()->setText(" Sás-völgy ");
        d->save();
    });
    // The editor window is reused between tests, so any preset upward locality is cleared before a
    // new locality is opened.
    editor()->setUpward(QString(), QString());
    edit("", [&](Tlocalitym* e) {
        e->name()->setText("Sásd");
        e->region()->setText("Mecsek Mts");
        e->continent()->setCurrentIndex(e->continent()->findText("Europe"));
        // The first call only answers the save question and saves; the locality now has its key,
        // the editor stays open and no name dialog appears.
        e->addAltName();  // not saved yet: asks, saves and stays open with the key
        EXPECT_TRUE(e->isVisible());
        ASSERT_FALSE(e->id().isEmpty());
        EXPECT_FALSE(user->modal.shownWindows().contains("Talt_loc"));
        e->addAltName();
        ASSERT_EQ(e->altNames()->count(), 1);
        EXPECT_EQ(e->altNames()->item(0)->text(), "Sás-völgy");
        e->deleteAltName();
        EXPECT_EQ(e->altNames()->count(), 0);
    });
    EXPECT_EQ(user->prompter.questions(), (QStringList{msg::saveBeforeLocalityName, msg::confirmSave,
                                                       msg::confirmSave, msg::confirmDelete}));
    // The saved locality records its creator, and the alternative name is gone after the delete.
    EXPECT_EQ(rowOf("select loc_name,letre_user is not null as creator,(select count(*) from loc_nev n where "
                    "n.locality_id=l.locality_id) as alt from localityt l where locality_id=" +
                    editor()->id()),
              "loc_name=Sásd creator=True alt=0");
}

TEST_F(Localities, AFailedInsertLeavesNoTransactionOpen)
{
    // one insert refused by a foreign key, one at its commit by a deferred check
    admin().exec("create function refuse_bad() returns trigger language plpgsql as $$ begin "
                 "if new.loc_name = 'Refused at commit' then raise exception 'refused at commit'; end if; "
                 "return new; end $$");
    admin().exec("create constraint trigger refuse_bad after insert on localityt deferrable initially deferred "
                 "for each row execute function refuse_bad()");
    // "Gone" is created and deleted to get an id that no longer exists, so an insert pointing at
    // it breaks localityt_upward_fkey.
    const QString gone = locality("Gone");
    admin().exec("delete from localityt where locality_id=" + gone);
    // Reads the state of the program's database session; "idle" rather than "idle in transaction"
    // shows the failed save rolled its transaction back.
    auto session = [&] {
        return scalar("select state from pg_stat_activity where usename='saxora_prog' and datname=current_database()");
    };
    struct Case {
        QString name, upward, message;
    } cases[] = {{"Orphan", gone, "localityt_upward_fkey"}, {"Refused at commit", "", "refused at commit"}};
    for (const Case& c : cases) {
        user->prompter.clear();
        user->prompter.answer(true);
        // The first case presets the deleted id as the upward locality; the second presets none.
        editor()->setUpward(c.upward, "Gone");
        edit("", [&](Tlocalitym* e) {
            e->name()->setText(c.name);
            e->region()->setText("x");
            e->continent()->setCurrentIndex(0);
            // After either failure the editor stays open with no key, and the notice carries the
            // database message.
            EXPECT_FALSE(e->ment(true));
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(e->id(), "");
        });
        EXPECT_TRUE(user->prompter.lastNotice().contains(c.message)) << user->prompter.lastNotice().toStdString();
        EXPECT_EQ(session(), "idle") << c.name.toStdString();
        EXPECT_EQ(scalar("select count(*) from localityt where loc_name=" + db::quote(c.name)), "0");
    }
}

TEST_F(Localities, DeletingALocalityThatOthersReferToIsRefused)
{
    browse([&](LocalityTree* w) {
        user->prompter.answers({true, true});
        w->tree()->selectNode(bakony.toInt());
        w->deleteButton()->click();
        // The delete question names the selected locality; Bakony is refused because Tés still
        // points at it, and its node stays.
        EXPECT_EQ(user->prompter.questions().last(), msg::confirmDelete + " (\"Bakony\")");
        EXPECT_EQ(user->prompter.lastNotice(), msg::recordLinked);
        EXPECT_TRUE(w->tree()->findNode(bakony.toInt()));
        w->tree()->selectNode(tes.toInt());
        w->deleteButton()->click();
        // Tés has no locality under it, so it is deleted from the database and from the tree; one
        // of the two rows is left.
        EXPECT_FALSE(w->tree()->findNode(tes.toInt()));
    });
    EXPECT_EQ(scalar("select count(*) from localityt where locality_id in (" + bakony + "," + tes + ")"), "1");
}

TEST_F(Localities, TheLockedEditorOfAnotherUsersLocalityRefusesChanges)
{
    // The editor user did not create Tés, so the editor opens locked.
    loginAs("editor");
    edit(tes, [&](Tlocalitym* e) {
        EXPECT_TRUE(e->locked());
        EXPECT_TRUE(e->name()->isReadOnly());
        EXPECT_TRUE(e->coordinate(reference::CenLat)->isReadOnly());
        EXPECT_FALSE(e->continent()->isEnabled());
        EXPECT_FALSE(e->ment(true));
        e->pickCountry();
        // The refused save and the refused country pick give one no-right notice each.
        EXPECT_EQ(user->prompter.notices(), QStringList(2, msg::noRight));
    });
}

TEST_F(Localities, TheMapButtonWorksOnlyWhenAMapIsThere)
{
    // No map callback is installed yet, so the map button is disabled.
    browse([](LocalityTree* w) { EXPECT_FALSE(w->mapButton()->isEnabled()); });
    std::vector<std::pair<reference::MapKind, int>> shown;
    // The callback records the kind of map and the number of rows it receives.
    reference::setLocalityMap([&](reference::MapKind k, const db::Dataset& d) { shown.emplace_back(k, d.rowCount()); });
    browse([&](LocalityTree* w) {
        ASSERT_TRUE(w->mapButton()->isEnabled());
        // Clicking the button shows the first map, by coordinates, and opens the menu; triggering
        // the second menu item shows the geocoded map.
        w->mapButton()->click();
        QStringList items;
        for (QAction* a : w->mapMenu()->actions()) items << a->text();
        EXPECT_EQ(items, (QStringList{"Koordinata", "Város"}));
        w->mapMenu()->actions().at(1)->trigger();
    });
    // The callback is removed so later tests again see no map.
    reference::setLocalityMap({});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, reference::MapKind::Coordinates);
    EXPECT_EQ(shown[1].first, reference::MapKind::Geocoded);
    EXPECT_EQ(shown[0].second, 7);  // every locality, also those the tree cannot show
}

TEST_F(Localities, TheFlatListSortsOnTheServerAndShowsTheDescription)
{
    admin().exec("update localityt set description='limestone plateau' where locality_id=" + bakony);
    when<RefList>("Tlocalityt", [&](RefList* l) {
        EXPECT_EQ(l->list().text(0, "loc_name"), "Alps");
        clickTitle(l->grid(), "kont_name");
        // Clicking the continent column's title sorts on the server by rebuilding the query with
        // an order by clause.
        EXPECT_TRUE(l->list().sql().endsWith("order by kont_name")) << l->list().sql().toStdString();
        // Bakony is the only locality in Asia, so it comes first.
        EXPECT_EQ(l->list().text(0, "loc_name"), "Bakony");  // Asia first
        EXPECT_EQ(l->memo()->toPlainText(), "limestone plateau");
        l->grid()->setCurrentRow(1);
        // The memo follows the current row and is empty for a row with no description.
        EXPECT_EQ(l->memo()->toPlainText(), "");
        l->grid()->setCurrentRow(0);
        l->ok();
    });
    // The list is closed with OK on Bakony's row; afterwards dm->localitytorzs for Tés gives
    // Bakony's id.
    EXPECT_EQ(dm->localitytorzs(tes), bakony);
}

}  // namespace
}  // namespace peopletest
