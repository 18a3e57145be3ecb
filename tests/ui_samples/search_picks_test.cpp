// The search panel's pick buttons with the program's real picker windows behind
// them: the scripted user chooses a row in the window the button opened, the panel
// shows the choice, and "Filter Start" finds the samples it names.

#include "samplewindows.h"

#include "controls/idfield.h"
#include "controls/searchtree.h"
#include "reference/forms_reference.h"
#include "reference/lists/reflist.h"
#include "reference/places/loc_fa_f.h"
#include "samples/search/search_panel.h"
#include "samples/search/search_widgets.h"

#include <QListWidget>

using namespace samplestest;
using samples::search::Group;
using samples::search::Panel;

namespace {

class SearchPicks : public SampleWindows {
protected:
    void SetUp() override
    {
        SampleWindows::SetUp();
        reference::createForms();
        user->modal.dismissUnexpected(true);
    }
    void TearDown() override
    {
        reference::destroyForms();
        SampleWindows::TearDown();
    }
    Panel* panel() const { return dynamic_cast<Panel*>(list->searchPanel()); }
    QStringList filter()
    {
        panel()->keresoClick();
        QStringList n = shown(QStringLiteral("sample_name"));
        n.sort();
        return n;
    }
    // the next showing of the locality tree chooses this locality and presses "Ok"
    void pickFromTree(const QString& key)
    {
        user->modal.on("Tloc_fa", [key](QDialog* d) {
            auto* t = static_cast<reference::LocalityTree*>(d);
            ASSERT_TRUE(t->tree()->selectNode(key.toInt()));
            t->ok();
        });
    }
    // the windows the pick buttons opened so far, in order
    QStringList opened() const { return user->modal.shownWindows(); }
};

}  // namespace

TEST_F(SearchPicks, ALocalityAPersonAndAMineralPickedInTheirWindowsFilterTheList)
{
    const QString continent = scalar("insert into kontinentt (kont_name) values ('Testcontinent') returning kont_kod");
    const QString country = scalar("insert into orszagt (orszag_nev) values ('Testland') returning orszag_kod");
    const QString hill = scalar("insert into localityt (loc_name, orszag_kod, kont_kod, region) values ('Pick hill', " + country + ", " +
                                continent + ", 'Test range') returning locality_id");
    const QString other = scalar("insert into localityt (loc_name) values ('Pick hill two') returning locality_id");
    const QString eva = scalar("insert into szemelyt (lastname, firstname, orszag_kod, varos_kod) values ('Kis', 'Éva', 0, 0) returning nev_kod");
    const QString adam = scalar("insert into szemelyt (lastname, firstname, orszag_kod, varos_kod) values ('Kis', 'Ádám', 0, 0) returning nev_kod");
    const QString garnet = scalar("insert into jarulekt (jarulek_nev) values ('Pick garnet') returning jarulek_kod");
    const QString spinel = scalar("insert into jarulekt (jarulek_nev) values ('Pick spinel') returning jarulek_kod");
    const QString onHill = addSample("on the hill", 1, "locality_id, tnev_kod", hill + "," + eva);
    const QString elsewhere = addSample("on the other hill", 1, "locality_id, tnev_kod", other + "," + adam);
    admin().exec("insert into samp_miner_mac (sample_id, jarulek_kod, ertek) values (" + onHill + ", " + spinel + ", '+'), (" + elsewhere +
                 ", " + garnet + ", '++')");

    inList([&] {
        // the locality: the tree window, its details in the panel, only its samples
        // (the other locality's name contains this one's)
        pickFromTree(hill);
        panel()->idField("loc")->pickButton()->click();
        EXPECT_EQ(opened().last(), "Tloc_fa");
        EXPECT_EQ(panel()->idField("loc")->id(), hill);
        EXPECT_EQ(panel()->idField("loc")->name(), "Pick hill");
        EXPECT_EQ(panel()->text("kont")->text(), "Testcontinent");
        EXPECT_EQ(panel()->text("orszag")->text(), "Testland");
        EXPECT_EQ(panel()->text("region")->text(), "Test range");
        EXPECT_EQ(filter(), QStringList({"on the hill"}));
        panel()->szurotorol();

        // the storage person: the people list; the name the register gives it
        pickFromList("Tszemelyt", "nev_kod", adam);
        panel()->idField("tnev")->pickButton()->click();
        EXPECT_EQ(opened().last(), "Tszemelyt");
        EXPECT_EQ(panel()->idField("tnev")->id(), adam);
        EXPECT_EQ(panel()->idField("tnev")->name(), "Kis, Ádám");
        EXPECT_EQ(filter(), QStringList({"on the other hill"}));
        panel()->szurotorol();

        // the mineral: the mineral list, then "Contain" adds its line
        pickFromList("Tjarulekt", "jarulek_kod", spinel);
        panel()->idField("mac.mineral")->pickButton()->click();
        EXPECT_EQ(opened().last(), "Tjarulekt");
        EXPECT_EQ(panel()->idField("mac.mineral")->name(), "Pick spinel");
        panel()->addLine("mac.contain");
        ASSERT_EQ(panel()->lines(Group::Macro)->list()->count(), 1);
        EXPECT_EQ(panel()->lines(Group::Macro)->list()->item(0)->text(), "Contain: Pick spinel");
        EXPECT_EQ(filter(), QStringList({"on the hill"}));

        // a window closed without a choice leaves the field as it was
        user->modal.on("Tjarulekt", [](QDialog* d) { d->reject(); });
        panel()->idField("mac.mineral")->pickButton()->click();
        EXPECT_EQ(panel()->idField("mac.mineral")->name(), "Pick spinel");
        EXPECT_EQ(opened(), QStringList({"Tsamplet2", "Tloc_fa", "Tszemelyt", "Tjarulekt", "Tjarulekt"}));
    });
}
