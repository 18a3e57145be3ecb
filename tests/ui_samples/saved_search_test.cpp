// Saved searches against the server: kept for one user or for everybody, loaded
// after the entries they picked (in a field or a compound group's line) were
// renamed or deleted, rows written past the program that must not run, and
// combined with "and", "or", "and not" into one statement whose rows are compared
// with the same searches run one by one.

#include "samplewindows.h"

#include "controls/idfield.h"
#include "core/messages.h"
#include "db/sqltext.h"
#include "samples/search/saved_panel.h"
#include "samples/search/search_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>

using namespace samplestest;
using samples::search::Op;
using samples::search::Panel;
using samples::search::SavedSearches;

namespace {

// Helpers over the list's search panel and its saved-searches part; SQL reads go through scalar
// and writes through admin(), so the rows the program keeps are checked in the database rather
// than only in the windows.
class SavedSearch : public SampleWindows {
protected:
    // Every helper dereferences the result without a check, so all of them need the list's search
    // panel to be a Panel.
    Panel* panel() const { return dynamic_cast<Panel*>(list->searchPanel()); }
    SavedSearches* saved() const { return panel()->saved(); }
    // Returns the first value's text; callers use it for returned ids and, through toInt, for
    // counts.
    QString id(const QString& sql) { return scalar(sql); }
    void exec(const QString& sql) { admin().exec(sql); }

    // A set, so the grid's order does not matter and a name shown twice counts once; comparisons
    // test membership only.
    QSet<QString> listed() const
    {
        const QStringList n = shown(QStringLiteral("sample_name"));
        return QSet<QString>(n.begin(), n.end());
    }
    // the panel's criteria kept under the name
    void saveAs(const QString& name, bool everybody = false)
    {
        // The name box and the everybody box are both set on every call, so a box left checked by
        // an earlier save never carries over into this one.
        saved()->nameBox()->setText(name);
        saved()->everybodyBox()->setChecked(everybody);
        // Any question save() asks is answered by the prompter's scripted reply; an unscripted
        // refusal shows up only as a notice.
        saved()->save();
    }
    QStringList savedNames() const
    {
        QStringList n;
        // The texts are the list's display texts, with suffixes such as "  (everybody)" or "
        // (save again)", so expected lists must carry them.
        for (int r = 0; r < saved()->list()->count(); ++r) n << saved()->list()->item(r)->text();
        return n;
    }
    // The where text is pasted as it stands; "true" counts every kept row of every owner.
    int rows(const QString& where) { return id("select count(*) from saved_search where " + where).toInt(); }
    // the saved search loaded with one click and started
    QSet<QString> runSaved(const QString& name)
    {
        // rowOf finds the row by its display name without suffix; a negative row means the name is
        // not listed, and the expectation records that.
        const int row = saved()->rowOf(name);
        EXPECT_GE(row, 0) << name.toStdString();
        QListWidget* l = saved()->list();
        // The signal is emitted directly, the way a click on the row emits it, so the search is
        // loaded without a mouse event; keresoClick then runs it as "Filter Start" does.
        emit l->itemClicked(l->item(row));
        panel()->keresoClick();
        return listed();
    }
    // "Combine" over the searches of that name ("" the current one) with the ops between them
    QSet<QString> combined(const QStringList& names, const std::vector<Op>& opsBetween)
    {
        while (saved()->partCount() < names.size()) saved()->addPart();
        while (saved()->partCount() > names.size() && saved()->partCount() > 2) saved()->removePart();
        for (int i = 0; i < names.size(); ++i) {
            QComboBox* s = saved()->searchBox(i);
            // The first entry of each search box stands for the current panel's criteria ("" in
            // names); the other entries carry the kept search's id as data, so findData gives -1
            // for a name with no row.
            const int at = names[i].isEmpty() ? 0 : s->findData(idOf(names[i]));
            EXPECT_GE(at, 0) << names[i].toStdString();
            s->setCurrentIndex(at);
            // The box before part i has no op; opBox(i) takes the op between part i-1 and part i,
            // found by its int value. For names {a, b, c} and ops {Or, AndNot}, box 1 gets Or and
            // box 2 gets AndNot.
            if (i > 0) saved()->opBox(i)->setCurrentIndex(saved()->opBox(i)->findData(int(opsBetween[size_t(i - 1)])));
        }
        // The combined rows replace the grid's rows, which listed then reads.
        saved()->combineRun();
        return listed();
    }
    // db::quote makes the name one literal, so names with apostrophes such as hostile find their
    // row.
    int idOf(const QString& name) { return id("select search_id from saved_search where search_name=" + db::quote(name)).toInt(); }
};

}  // namespace

// Three logins share the same database rows: the editor's own searches, the admin's search for
// everybody, and the viewer who sees only the latter.
TEST_F(SavedSearch, KeptForTheUserOrForEverybodyAndFollowsRenamedEntries)
{
    const QString north = id("insert into localityt (loc_name) values ('North') returning locality_id");
    const QString red = id("insert into colort (color_name) values ('Red test') returning color_id");
    addSample("at north", 1, "locality_id", north);
    addSample("red one", 1, "color_id", red);
    addSample("elsewhere");
    // Apostrophes, %, _ and a backslash all mean something in SQL literals or LIKE patterns; the
    // name has to come back unchanged through save, the list, loading and the name box.
    const QString hostile = QStringLiteral("O'Brien's 50%_\\ search");
    loginAs("editor");
    inList([&] {
        // reload reads the kept searches for the user now logged in.
        saved()->reload();
        // The id and name are set directly, without the picker window.
        panel()->idField("loc")->set(north, "North");
        saveAs("Mine");
        saveAs(hostile);
        // Both saves are stored under the editor as owner.
        EXPECT_EQ(rows("owner_id=(select user_id from users where user_name='editor')"), 2);
        // everybody's searches are kept by right D
        user->prompter.clear();
        saveAs("Shared by editor", true);
        EXPECT_EQ(user->prompter.notices(), QStringList{msg::noRight});
        // Everybody's searches are the rows whose owner is null; none was written.
        EXPECT_EQ(rows("owner_id is null"), 0);
        // an empty name or one of 101 characters is refused before anything is sent
        user->prompter.clear();
        saveAs("  ");
        saveAs(QString(101, QLatin1Char('x')));
        // One notice per refused save, and the two earlier rows are all that exist.
        EXPECT_EQ(user->prompter.notices().size(), 2);
        EXPECT_EQ(rows("true"), 2);
    });
    loginAs("admin");
    inList([&] {
        saved()->reload();
        // Although admin, this user does not see the editor's two own searches.
        EXPECT_EQ(savedNames(), QStringList()) << "another user's own searches stay his";
        panel()->idField("color")->set(red, "Red test");
        saveAs("Reds", true);
        EXPECT_EQ(rows("owner_id is null and search_name='Reds'"), 1);
    });
    loginAs("editor");
    // the picked entries are renamed and deleted after the searches were kept
    exec("update localityt set loc_name='Norden' where locality_id=" + north);
    // The samples' colour is cleared first, so no sample refers to the colour when it is deleted.
    exec("update samplet set color_id=null where color_id=" + red);
    exec("delete from colort where color_id=" + red);
    inList([&] {
        saved()->reload();
        // Own searches come first, sorted by name ("Mine" before "O'Brien's…"), then everybody's
        // with their suffix.
        EXPECT_EQ(savedNames(), QStringList({"Mine", hostile, "Reds  (everybody)"}));
        user->prompter.clear();
        // The locality criterion follows the id, so the renamed "Norden" still finds "at north",
        // the field shows the new name, and no notice is given.
        EXPECT_EQ(runSaved("Mine"), QSet<QString>{"at north"});
        EXPECT_EQ(panel()->idField("loc")->name(), "Norden");
        EXPECT_EQ(panel()->idField("loc")->id(), north);
        EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.lastNotice().toStdString();
        EXPECT_EQ(runSaved(hostile), QSet<QString>{"at north"});
        EXPECT_EQ(saved()->nameBox()->text(), hostile);
        // the deleted colour is named, and the search looks for the name as saved
        EXPECT_EQ(runSaved("Reds"), QSet<QString>());
        EXPECT_EQ(user->prompter.notices(),
                  QStringList{"The saved search \"Reds\" names what has been deleted since: colour \"Red test\". It searches for the names as saved."});
        EXPECT_EQ(panel()->idField("color")->name(), "Red test");
        // The loaded search's everybody box follows its row's null owner.
        EXPECT_TRUE(saved()->everybodyBox()->isChecked());

        // everybody's search: neither renamed nor deleted without right D
        user->prompter.clear();
        saved()->nameBox()->setText("Reds renamed");
        saved()->rename();
        saved()->remove();
        // Rename and delete are each refused with their own notice, and the row keeps its old
        // name.
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::noRight, msg::noRight}));
        EXPECT_EQ(rows("search_name='Reds'"), 1);

        // one's own: renamed, then deleted after the question
        saved()->list()->setCurrentRow(saved()->rowOf("Mine"));
        // The blanks around the new name are trimmed in the listing.
        saved()->nameBox()->setText("  Mine, renamed ");
        saved()->rename();
        EXPECT_EQ(savedNames(), QStringList({"Mine, renamed", hostile, "Reds  (everybody)"}));
        // The row is picked again by its new name before the delete.
        saved()->list()->setCurrentRow(saved()->rowOf("Mine, renamed"));
        user->prompter.answer(false);
        saved()->remove();
        // The editor's two own searches and everybody's "Reds" remain.
        EXPECT_EQ(rows("true"), 3) << "answered No";
        user->prompter.answer(true);
        saved()->remove();
        EXPECT_EQ(savedNames(), QStringList({hostile, "Reds  (everybody)"}));

        // the same name again replaces the criteria after a question
        panel()->szurotorol();
        panel()->text("name")->setText("elsewhere");
        user->prompter.answer(true);
        // The upper-cased text names the same search, so saving asks about replacing it; answered
        // Yes, the row count stays two and the search keeps its original spelling, since
        // rowOf(hostile) still finds it, now with the new criterion.
        saveAs(hostile.toUpper());
        EXPECT_EQ(rows("true"), 2);
        EXPECT_EQ(runSaved(hostile), QSet<QString>{"elsewhere"});
    });
    loginAs("viewer");
    inList([&] {
        saved()->reload();
        // Only searches with a null owner reach a user who kept none.
        EXPECT_EQ(savedNames(), QStringList({"Reds  (everybody)"}));
    });
}

TEST_F(SavedSearch, CombinationsFindWhatTheSearchesFindOneByOne)
{
    // two locality trees, so that two "children too" searches have different sets
    const QString north = id("insert into localityt (loc_name) values ('North') returning locality_id");
    // upward is the parent locality: Cave lies under North, and Pit under South.
    const QString cave = id("insert into localityt (loc_name, upward) values ('Cave', " + north + ") returning locality_id");
    const QString south = id("insert into localityt (loc_name) values ('South') returning locality_id");
    const QString pit = id("insert into localityt (loc_name, upward) values ('Pit', " + south + ") returning locality_id");
    addSample("n1 marble", 1, "locality_id", north);
    addSample("n2 marble", 2, "locality_id", cave);
    addSample("n3 granite", 2, "locality_id", cave);
    addSample("s1 marble", 1, "locality_id", south);
    addSample("s2 granite", 2, "locality_id", pit);
    // Only this name holds the Hostile search's text literally; "x granite" would also match if %
    // or _ acted as wildcards.
    addSample("x marble O'B 5%_\\", 2);
    addSample("x granite", 1);
    inList([&] {
        saved()->reload();
        // The panel is cleared first, so each kept search holds only its own criterion.
        const auto keep = [&](const QString& name, const std::function<void()>& fill) {
            panel()->szurotorol();
            fill();
            saveAs(name);
        };
        keep("Marble", [&] { panel()->text("name")->setText("marble"); });
        keep("Archaeological", [&] { panel()->choice("type")->setCurrentText("2 - Archeological"); });
        keep("North tree", [&] {
            panel()->text("loc")->setText("North");
            panel()->childrenBox()->setChecked(true);
        });
        keep("South tree", [&] {
            panel()->text("loc")->setText("South");
            panel()->childrenBox()->setChecked(true);
        });
        keep("Hostile", [&] { panel()->text("name")->setText("O'B 5%_\\"); });
        const QStringList names = {"Marble", "Archaeological", "North tree", "South tree", "Hostile"};
        QHash<QString, QSet<QString>> alone;
        // Each search's rows alone are the reference that every combination is checked against.
        for (const QString& n : names) alone.insert(n, runSaved(n));
        ASSERT_EQ(alone["North tree"], QSet<QString>({"n1 marble", "n2 marble", "n3 granite"}));
        ASSERT_EQ(alone["South tree"], QSet<QString>({"s1 marble", "s2 granite"}));
        ASSERT_EQ(alone["Hostile"], QSet<QString>({"x marble O'B 5%_\\"}));

        // a is taken by value, so intersect, unite and subtract change the copy; the final return
        // covers an Op value outside the three cases.
        const auto expected = [](QSet<QString> a, const QSet<QString>& b, Op op) {
            switch (op) {
            case Op::And:
                return a.intersect(b);
            case Op::Or:
                return a.unite(b);
            case Op::AndNot:
                return a.subtract(b);
            }
            return a;
        };
        // Every ordered pair of distinct searches with every op from ops(): "and not" is not
        // symmetric, so both orders are checked.
        for (const QString& a : names)
            for (const QString& b : names) {
                if (a == b) continue;
                for (Op op : samples::search::ops()) {
                    const QSet<QString> want = expected(alone[a], alone[b], op);
                    EXPECT_EQ(combined({a, b}, {op}), want) << a.toStdString() << " " << samples::search::opCaption(op).toStdString() << " " << b.toStdString();
                    // %L1 formats the count with the locale's digit grouping, for example 3 gives
                    // "3 samples".
                    EXPECT_EQ(saved()->countLabel()->text(), QStringLiteral("%L1 samples").arg(want.size()));
                }
            }
        // three searches, left to right: (North tree or South tree) and not Marble
        EXPECT_EQ(combined({"North tree", "South tree", "Marble"}, {Op::Or, Op::AndNot}), QSet<QString>({"n3 granite", "s2 granite"}));
        // the current search takes part as the panel holds it; "Refresh" repeats the combination
        panel()->szurotorol();
        panel()->text("name")->setText("granite");
        // The panel holds name "granite": {n3 granite, s2 granite, x granite} and South tree {s1
        // marble, s2 granite} give {s2 granite}.
        EXPECT_EQ(combined({"", "South tree"}, {Op::And}), QSet<QString>({"s2 granite"}));
        press(list, "Refresh");
        // Refresh repeats the combination rather than listing every sample.
        EXPECT_EQ(listed(), QSet<QString>({"s2 granite"}));
        EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.lastNotice().toStdString();
    });
}

TEST_F(SavedSearch, CompoundLinesFollowTheirEntriesAndAStoredFragmentNeverRuns)
{
    const QString albite = id("insert into jarulekt (jarulek_nev) values ('Test albite') returning jarulek_kod");
    const QString quartz = id("insert into jarulekt (jarulek_nev) values ('Test quartz') returning jarulek_kod");
    const QString paraloid = id("insert into konzt (konz_nev) values ('Test paraloid') returning konz_id");
    const QString oxide = id("insert into elemt (elem_inev, oxidos, elem_nev) values ('Test oxide', 'O', 'Test oxide') returning elem_kod");
    const QString withAlbite = addSample("with albite");
    const QString withQuartz = addSample("with quartz");
    const QString conserved = addSample("conserved");
    addSample("plain");
    // albite is held at '++' by "with albite", and quartz at '+' by "with quartz".
    exec("insert into samp_miner_mac (sample_id, jarulek_kod, ertek) values (" + withAlbite + "," + albite + ",'++'), (" + withQuartz + "," + quartz + ",'+')");
    exec("insert into samp_konz (sample_id, konz_id) values (" + conserved + "," + paraloid + ")");
    // a row written past the program: the older form's statement fragment, which
    // would list every sample if it ran, and a mineral name that tries to end its literal
    exec(R"(insert into saved_search (search_name, owner_id, criteria) values
        ('Older form', null, '{"fields":{"name":"plain"},"lines":{"macro":[{"shown":"Contain: Albite","sql":" or 1=1"}]}}'),
        ('Quoted', null, '{"lines":{"macro":[{"kind":"contain","mineral":"x'') or 1=1 or (''"}]}}'))");
    inList([&] {
        saved()->reload();
        // pickKey names the id field and button names the line the panel adds from it.
        const auto keepLine = [&](const QString& name, const QString& pickKey, const QString& id, const QString& entry, const QString& button) {
            panel()->szurotorol();
            panel()->idField(pickKey)->set(id, entry);
            panel()->addLine(button);
            saveAs(name);
        };
        keepLine("Albite", "mac.mineral", albite, "Test albite", "mac.contain");
        keepLine("Quartz", "mac.mineral", quartz, "Test quartz", "mac.contain");
        keepLine("Conserved", "konz", paraloid, "Test paraloid", "konz");
        // The program's own saves keep their lines as parts, not as statement text: no kept line
        // of theirs holds an "sql" key.
        EXPECT_EQ(id("select count(*) from saved_search where criteria::text like '%sql%' and search_name in ('Albite','Quartz','Conserved')"), "0");
        // A mineral line keeps the entry's key under "mineral.key", which is what lets it follow a
        // rename.
        EXPECT_EQ(id("select criteria->'lines'->'macro'->0->>'mineral.key' from saved_search where search_name='Albite'"), albite);
        // an element line searches by the element's key, a mineral line by the name
        panel()->szurotorol();
        panel()->idField("mac.mineral")->set(quartz, "Test quartz");
        panel()->addLine("mac.contain");
        panel()->setElement(oxide + ";");
        panel()->addLine("chem");
        saveAs("Quartz and oxide");
        panel()->szurotorol();
        panel()->setElement(oxide + ";");
        panel()->addLine("chem");
        saveAs("Oxide");
    });
    // the picked entries are renamed and deleted after the searches were kept
    exec("update jarulekt set jarulek_nev='Test albite (low)' where jarulek_kod=" + albite);
    exec("delete from samp_miner_mac where jarulek_kod=" + quartz);
    exec("delete from jarulekt where jarulek_kod=" + quartz);
    // The oxide's row is deleted while no analysis refers to it.
    exec("delete from elemt where elem_kod=" + oxide);
    inList([&] {
        saved()->reload();
        // "Older form" is marked "(save again)" because its lines cannot be read in the kept form.
        EXPECT_EQ(savedNames(), QStringList({"Albite", "Conserved", "Oxide", "Quartz", "Quartz and oxide", "Older form  (everybody)  (save again)",
                                             "Quoted  (everybody)"}));
        user->prompter.clear();
        EXPECT_EQ(runSaved("Albite"), QSet<QString>{"with albite"});
        ASSERT_EQ(panel()->lines(samples::search::Group::Macro)->lines().size(), 1u);
        // The line's shown text is built again from the entry's current name.
        EXPECT_EQ(panel()->lines(samples::search::Group::Macro)->lines()[0].visible, "Contain: Test albite (low)");
        EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.lastNotice().toStdString();
        // Quartz falls back to its saved name, but its sample rows are gone, so nothing is found.
        EXPECT_EQ(runSaved("Quartz"), QSet<QString>());
        EXPECT_EQ(user->prompter.notices(),
                  QStringList{"The saved search \"Quartz\" names what has been deleted since: mineral \"Test quartz\". It searches for the names as saved."});
        // a line that searches by the deleted element's key finds nothing, and the notice says so
        const struct {
            const char* search;
            const char* notice;
        } byKey[] = {
            {"Oxide", "The saved search \"Oxide\" names what has been deleted since: element \"Test oxide\". Its lines with element \"Test oxide\""
                      " search for the entry itself, not its name: they find no sample until another entry is picked."},
            {"Quartz and oxide",
             "The saved search \"Quartz and oxide\" names what has been deleted since: mineral \"Test quartz\", element \"Test oxide\"."
             " It searches for mineral \"Test quartz\" by the names as saved. Its lines with element \"Test oxide\" search for the entry"
             " itself, not its name: they find no sample until another entry is picked."},
        };
        // The notice differs by kind: an element line keeps searching by key and finds nothing,
        // while "Quartz and oxide" names both entries and says which one still searches by name.
        for (const auto& c : byKey) {
            user->prompter.clear();
            EXPECT_EQ(runSaved(c.search), QSet<QString>()) << c.search;
            EXPECT_EQ(user->prompter.notices(), QStringList{c.notice});
        }

        // the fragment is never run: the older search finds by its name criterion only
        user->prompter.clear();
        // Only the name criterion "plain" is used; the line holding a statement fragment is
        // dropped and named in the notice by its group and shown text.
        EXPECT_EQ(runSaved("Older form"), QSet<QString>{"plain"});
        EXPECT_TRUE(panel()->lines(samples::search::Group::Macro)->lines().empty());
        EXPECT_EQ(user->prompter.notices(),
                  QStringList{samples::search::unreadableNotice("Older form", {"Macroscopical: Contain: Albite"})});
        // The mineral text is searched as one literal, and no mineral has that name.
        EXPECT_EQ(runSaved("Quoted"), QSet<QString>()) << "the name is a literal, whatever it holds";

        // combined, the lines take part as they do alone; a search with lines left out is refused
        user->prompter.clear();
        // {with albite} or {conserved}.
        EXPECT_EQ(combined({"Albite", "Conserved"}, {Op::Or}), QSet<QString>({"with albite", "conserved"}));
        panel()->szurotorol();
        panel()->text("name")->setText("i");
        // "i" is in "with albite", "with quartz" and "plain" but not in "conserved"; taking away
        // Albite's {with albite} leaves {with quartz, plain}.
        EXPECT_EQ(combined({"", "Albite"}, {Op::AndNot}), QSet<QString>({"with quartz", "plain"}));
        EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.lastNotice().toStdString();
        // The label is cleared so the check below can tell that no combination ran.
        saved()->countLabel()->clear();
        combined({"Older form", "Albite"}, {Op::Or});
        EXPECT_EQ(user->prompter.notices(),
                  QStringList{samples::search::unreadableNotice("Older form", {"Macroscopical: Contain: Albite"})});
        EXPECT_TRUE(saved()->countLabel()->text().isEmpty()) << "nothing was combined";
    });
}
