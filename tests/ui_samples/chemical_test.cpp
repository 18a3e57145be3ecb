// The chemical composition of a sample against a real server: a new analysis
// through the dialog, values picked several at a time under the method's
// filter, saves that check every cell before one transaction, the page's delete
// as one transaction with the tree rebuilt, the oxide grid's share of values, and
// who may change an analysis.

#include "measurewindows.h"

#include "controls/idfield.h"
#include "controls/kep_sg.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "db/sqltext.h"
#include "reference/chemistry/elemtorzs.h"
#include "reference/forms_reference.h"
#include "samples/sections/chemical/addmetod_f.h"
#include "samples/sections/chemical/analysis_editor.h"
#include "samples/sections/chemical/chemical_page.h"
#include "samples/sections/chemical/valuegrid.h"

#include <QItemSelectionModel>
#include <QLineEdit>

using namespace samplestest;
using samples::AnalysisEditor;
using samples::Taddmetod2;
using samples::ValueGrid;

namespace {

// Tests the chemical composition section of the sample editor against a live database. The fixture
// seeds methods, their element links, analyses and values through the admin connection, and reads
// stored values back as sorted "symbol=value" lists. Tests open a sample, select node 35, and
// either drive the analysis dialog (`Taddmetod2`) or the analysis page directly. Grid helpers find
// a row by the exact symbol text in column 1. `picking` queues a handler through `when<>` that
// scripts the element picker the next time it opens, so it must be called before the `addValues`
// call that opens the picker.
class Chemical : public MeasureWindows {
protected:
    // The reference forms are created only after the base fixture is up, and `TearDown` destroys
    // them before the base tears down, so the order mirrors `SetUp`.
    void SetUp() override
    {
        MeasureWindows::SetUp();
        reference::createForms();
    }
    void TearDown() override
    {
        reference::destroyForms();
        MeasureWindows::TearDown();
    }
    // Every test dereferences the result directly, so the editor's "chemical" section must be a
    // `ChemicalSection`; otherwise the cast yields null.
    samples::ChemicalSection* chemical() const { return dynamic_cast<samples::ChemicalSection*>(editor->section("chemical")); }
    QString element(const QString& plain) { return scalar("select elem_kod from elemt where elem_nev=" + db::quote(plain)); }
    // The name is quoted with `db::quote`, while keys from `scalar` go into the SQL as they are.
    // An empty element list gives a method with no `met_elem_megfelel` rows.
    QString method(const QString& name, const QStringList& elements)
    {
        const QString m = scalar("insert into metodt (metod_name) values (" + db::quote(name) + ") returning metod_id");
        for (const QString& e : elements) admin().exec("insert into met_elem_megfelel (met_id, elem_kod) values (" + m + "," + element(e) + ")");
        return m;
    }
    // Each value is split on '=' and p[1] is pasted into the SQL as is, so "H=null" stores a null
    // and "He=2" stores 2. The fixed external_id 'E-1' is what the tests later expect to see in
    // the dialog.
    QString analysis(const QString& sample, const QString& met, const QString& lab, const QStringList& values)
    {
        const QString a = scalar("insert into alk_met (sample_id, met_id, labor_kod, external_id, date) values (" + sample + "," + met + "," + lab +
                                 ", 'E-1', '2024-03-01') returning alkmet_id");
        for (const QString& v : values) {
            const QStringList p = v.split('=');
            admin().exec("insert into met_elem (alkmet_id, elem_kod, ertek, sample_id) values (" + a + "," + element(p[0]) + "," + p[1] + "," + sample + ")");
        }
        return a;
    }
    // what the analysis holds: "symbol=value" in symbol order (null for none)
    QStringList stored(const QString& a)
    {
        QStringList out;
        // Casting to text makes numbers compare as the server prints them, for example 0.70923456.
        const db::Dataset d = admin().open("select e.elem_nev, coalesce(m.ertek::text, 'null') as v from met_elem m join elemt e using (elem_kod) where alkmet_id=" + a +
                                           " order by e.elem_nev");
        for (int r = 0; r < d.rowCount(); ++r) out << d.text(r, 0) + "=" + d.text(r, 1);
        return out;
    }
    // Cells flagged deleted are skipped, so a value removed in the grid but not yet saved no
    // longer counts.
    static QStringList symbols(ValueGrid* g)
    {
        QStringList out;
        for (const ValueGrid::Cell& c : g->cells())
            if (!c.deleted) out << c.symbol;
        return out;
    }
    static void setValue(ValueGrid* g, const QString& symbol, const QString& value)
    {
        // The first row whose symbol matches exactly gets its value column set. `FAIL` returns
        // only from this helper, so the test itself goes on.
        for (int r = 0; r < g->grid()->rowCount(); ++r)
            if (g->grid()->cellText(r, 1) == symbol) {
                g->grid()->setCellText(r, 2, value);
                return;
            }
        FAIL() << "no row " << symbol.toStdString();
    }
    static void selectRow(ValueGrid* g, const QString& symbol)
    {
        // Makes that row current in the value column, which is the row the tests then hand to
        // `deleteValue`.
        for (int r = 0; r < g->grid()->rowCount(); ++r)
            if (g->grid()->cellText(r, 1) == symbol) {
                g->grid()->setCurrentCell(r, 2);
                return;
            }
        FAIL() << "no row " << symbol.toStdString();
    }
    // the next element pick: checks the window's filters, chooses these symbols
    void picking(const QString& kind, const QStringList& chosen, QStringList* listed = nullptr)
    {
        // The captures are by value because the handler runs after `picking` has returned, once
        // the picker opens. The `listed` pointer is copied, so the list it points to must outlive
        // that moment.
        when<reference::Telemt>("Telemt", [=, this](reference::Telemt* w) {
            EXPECT_EQ(w->kind(), kind);
            EXPECT_FALSE(w->methodId().isEmpty()) << "the analysis' method filters the register";
            if (listed)
                for (int r = 0; r < w->list().rowCount(); ++r) *listed << w->list().text(r, "elem_nev");
            // The selection is cleared first so that only the chosen rows are picked. `locate`
            // gives a negative row for a missing name, which stops the handler.
            w->grid()->clearSelection();
            for (const QString& s : chosen) {
                const int r = w->list().locate("elem_nev", s);
                ASSERT_GE(r, 0) << s.toStdString();
                w->grid()->selectionModel()->select(w->grid()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            w->ok();
        });
    }
};

}  // namespace

TEST_F(Chemical, ANewAnalysisGetsItsKeyThenValuesPickedSeveralAtATime)
{
    const QString s = addSample("Basalt");
    const QString met = method("XRF (t)", {"H", "He", "Li", "SiO2", "TiO2"});
    const QString lab = institute("Lab of Rocks");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(35));
        EXPECT_EQ(editor->currentPageName(), "chemical");
        when<Taddmetod2>("Taddmetod2", [&](Taddmetod2* d) {
            AnalysisEditor* a = d->analysis();
            EXPECT_TRUE(a->alkmetId().isEmpty());
            d->ok();
            // Missing method and laboratory are reported together, each followed by "\r", and no
            // `alk_met` row is inserted.
            EXPECT_EQ(user->prompter.lastNotice(), msg::methodEmpty + "\r" + msg::laboratoryNameMissing + "\r") << "both, nothing sent";
            EXPECT_EQ(count("alk_met where sample_id=" + s), 0);

            user->prompter.answer(false);  // "Before you assign an element ..." declined
            // The queued false answer is used up by the question this `addValues` call asks, so no
            // values are added before the analysis has a key.
            a->addValues(a->elements());
            a->method()->set(met, "XRF (t)");
            a->institute()->set(lab, "Lab of Rocks");
            a->externalIdBox()->setText("it's E-7");
            user->prompter.answer(true);
            // After the confirmed save, the dialog has a key and stays open. Later `addValues`
            // calls then write to `met_elem` at once, which is why `stored` shows the null values
            // with no further Ok.
            d->ok();
            ASSERT_FALSE(a->alkmetId().isEmpty()) << "the dialog stays open with the new key";
            EXPECT_EQ(scalar("select concat_ws('|', sample_id, met_id, labor_kod, external_id) from alk_met where alkmet_id=" + a->alkmetId()),
                      s + "|" + met + "|" + lab + "|it's E-7");

            QStringList listed;
            picking("E", {"H", "He", "Li"}, &listed);
            a->addValues(a->elements());
            // Only the method's own elements are listed, even though "SiO2" and "TiO2" are linked
            // to the same method.
            EXPECT_EQ(listed, (QStringList{"H", "He", "Li"})) << "the method's elements only";
            picking("O", {"SiO2"});
            a->addValues(a->oxides());
            picking("O", {"SiO2", "TiO2"});  // SiO2 is there already: told, TiO2 still added
            a->addValues(a->oxides());
            EXPECT_EQ(user->prompter.lastNotice(), msg::recordExists);
            EXPECT_EQ(stored(a->alkmetId()), (QStringList{"H=null", "He=null", "Li=null", "SiO2=null", "TiO2=null"}));
            EXPECT_EQ(symbols(a->elements()), (QStringList{"H", "He", "Li"}));
            EXPECT_EQ(symbols(a->oxides()).size(), 2);
            d->reject();
        });
        // The dialog handler is queued before the click that opens the dialog.
        chemical()->addButton()->click();
        EXPECT_EQ(column(chemical()->analysesGrid(), "metod_name"), QStringList{"XRF (t)"});
        EXPECT_EQ(column(chemical()->elementGrid(), "elem_inev"), (QStringList{"H", "He", "Li"}));
    });
}

TEST_F(Chemical, OneBadCellSavesNothingAndGoodCellsSaveInOneGo)
{
    const QString s = addSample("Granite");
    const QString met = method("ICP (t)", {});
    const QString lab = institute("Lab");
    const QString a = analysis(s, met, lab, {"H=null", "He=2", "Li=3", "SiO2=null"});
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(35));
        when<Taddmetod2>("Taddmetod2", [&](Taddmetod2* d) {
            AnalysisEditor* e = d->analysis();
            EXPECT_EQ(e->externalIdBox()->text(), "E-1");
            e->externalIdBox()->setText("E-2");
            // A comma decimal is refused as not a number.
            setValue(e->elements(), "H", "1,5");
            // The oxide grid shows the symbol with `QChar(0x02D8)` after the digit and at the end.
            // `setValue` matches text exactly, so the symbol is built the same way here.
            setValue(e->oxides(), "SiO" + QString(QChar(0x02D8)) + "2" + QString(QChar(0x02D8)), "45.25");
            d->ok();
            // A single bad cell stops the whole save: the header's external_id and the good oxide
            // value stay as they were in the database.
            EXPECT_EQ(user->prompter.lastNotice(), core::notANumber("H") + "\r");
            EXPECT_EQ(scalar("select external_id from alk_met where alkmet_id=" + a), "E-1") << "not even the header";
            EXPECT_EQ(stored(a), (QStringList{"H=null", "He=2", "Li=3", "SiO2=null"}));

            setValue(e->elements(), "H", "1.5");
            // Emptied text is stored as null, and the deleted He row is removed from the database
            // on the next Ok.
            setValue(e->elements(), "Li", "");
            selectRow(e->elements(), "He");
            e->deleteValue(e->elements());
            EXPECT_EQ(symbols(e->elements()), (QStringList{"H", "Li"}));
            user->prompter.answer(true);
            d->ok();
        });
        chemical()->editButton()->click();
        EXPECT_EQ(scalar("select external_id from alk_met where alkmet_id=" + a), "E-2");
        EXPECT_EQ(stored(a), (QStringList{"H=1.5", "Li=null", "SiO2=45.25"}));
        // After the save the tree is rebuilt and the current node is node 35 again.
        EXPECT_EQ(editor->currentNode().code, 35) << "the tree was built again on Chemical Composition";

        // the analysis node's page saves the same way and stays
        ASSERT_TRUE(editor->selectNode(350, a.toInt()));
        // Node 350 with the analysis key opens the "addmet" page. It saves through `saveButton`
        // and keeps the page open rather than returning to node 35.
        EXPECT_EQ(editor->currentPageName(), "addmet");
        AnalysisEditor* page = chemical()->analysis();
        // "-" is refused, and the notice names the plain symbol "SiO2" rather than the grid's
        // text.
        setValue(page->oxides(), "SiO" + QString(QChar(0x02D8)) + "2" + QString(QChar(0x02D8)), "-");
        chemical()->saveButton()->click();
        EXPECT_EQ(user->prompter.lastNotice(), core::notANumber("SiO2") + "\r");
        // The long decimal comes back from the database unrounded.
        setValue(page->oxides(), "SiO" + QString(QChar(0x02D8)) + "2" + QString(QChar(0x02D8)), "0.70923456");
        user->prompter.answer(true);
        chemical()->saveButton()->click();
        EXPECT_EQ(stored(a), (QStringList{"H=1.5", "Li=null", "SiO2=0.70923456"}));
        EXPECT_EQ(editor->currentPageName(), "addmet");
    });
    // Every queued answer was used, so each expected confirmation was asked.
    EXPECT_EQ(user->prompter.pendingAnswers(), 0);
}

TEST_F(Chemical, ThePageDeleteIsOneTransactionAndLeavesNoNodeBehind)
{
    const QString s = addSample("Andesite");
    const QString met = method("AAS (t)", {});
    const QString a = analysis(s, met, institute("Lab"), {"H=1", "SiO2=2"});
    admin().exec("insert into alkmet_nev (alkmet_id, nev_kod) values (" + a + "," + person("Kiss", "Anna") + ")");
    // The trigger makes the `alk_met` delete fail. Persons and values surviving that failure shows
    // their deletes were undone in the same transaction.
    admin().exec("create function refuse() returns trigger language plpgsql as $$ begin raise exception 'refused by test'; end $$");
    admin().exec("create trigger refuse before delete on alk_met for each row execute function refuse()");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(35));
        user->prompter.answer(true);
        chemical()->delButton()->click();
        EXPECT_TRUE(user->prompter.lastNotice().contains("refused by test"));
        EXPECT_EQ(count("alkmet_nev where alkmet_id=" + a), 1) << "persons kept";
        EXPECT_EQ(count("met_elem where alkmet_id=" + a), 2) << "values kept";
        // The refused delete leaves the analysis node (350) in the tree.
        EXPECT_TRUE(treeLines().filter(QRegularExpression("^ *350 ")).size() == 1);

        admin().exec("drop trigger refuse on alk_met");
        user->prompter.answer(true);
        chemical()->delButton()->click();
        // Once the trigger is dropped, the same delete removes the analysis and its values, takes
        // its node out of the tree and returns to node 35.
        EXPECT_EQ(count("alk_met where alkmet_id=" + a), 0);
        EXPECT_EQ(count("met_elem where alkmet_id=" + a), 0);
        EXPECT_TRUE(treeLines().filter(QRegularExpression("^ *350 ")).isEmpty()) << treeLines().join("\n").toStdString();
        EXPECT_EQ(editor->currentNode().code, 35);
        EXPECT_TRUE(column(chemical()->analysesGrid(), "metod_name").isEmpty());
        // the session is usable after the refused delete
        EXPECT_EQ(dm->conn().open("select 1 as one").text(0, 0), "1");
    });
}

TEST_F(Chemical, EveryValueThatIsNotAnElementShowsWithTheOxides)
{
    const QString s = addSample("Tuff");
    // Neither inserted entry is an ordinary element: one has a null `oxidos`, the other 'X'. Only
    // H stays in the element grid, so the oxide grid holds SiO2, LOI2 and Zz, three rows.
    admin().exec("insert into elemt (elem_inev, oxidos, elem_nev) values ('LOI2', null, 'LOI2'), ('Zz', 'X', 'Zz')");
    const QString a = analysis(s, method("Gravimetry (t)", {}), institute("Lab"), {"H=1", "SiO2=2", "LOI2=3", "Zz=4"});
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(35));
        EXPECT_EQ(column(chemical()->elementGrid(), "ertek"), QStringList{"1"});
        EXPECT_EQ(column(chemical()->oxideGrid(), "ertek").size(), 3) << column(chemical()->oxideGrid(), "elem_inev").join(",").toStdString();
        ASSERT_TRUE(editor->selectNode(350, a.toInt()));
        EXPECT_EQ(symbols(chemical()->analysis()->elements()), QStringList{"H"});
        EXPECT_EQ(symbols(chemical()->analysis()->oxides()).size(), 3);
    });
}

TEST_F(Chemical, OnlyTheOwnerChangesAnAnalysisAndOnlyDDeletesItsValues)
{
    const QString s = addSample("Owned");
    ownedBy(s, "editor");
    const QString met = method("XRF (r)", {"Li"});
    const QString a = analysis(s, met, institute("Lab"), {"H=1", "He=2"});
    struct Case {
        QString user;
        bool change;  // "Ok" and value "Add"
        bool remove;  // value "Del"
    };
    // The viewer may do nothing, the owning editor may change but not delete values, and the admin
    // may do both.
    const std::vector<Case> cases = {{"viewer", false, false}, {"editor", true, false}, {"admin", true, true}};
    // A further user who does not own the sample is expected to get neither right.
    admin().exec("insert into users (user_name, jog) values ('other', 'C')");
    const std::vector<Case> more = {{"other", false, false}};
    std::vector<Case> all = cases;
    all.insert(all.end(), more.begin(), more.end());
    for (const Case& c : all) {
        SCOPED_TRACE(c.user.toStdString());
        loginAs(c.user);
        // Each round restores external_id and removes Li, so every user starts from the same
        // analysis.
        admin().exec("update alk_met set external_id='E-1' where alkmet_id=" + a);
        admin().exec("delete from met_elem where alkmet_id=" + a + " and elem_kod=" + element("Li"));
        user->prompter.clear();
        // Every confirmation is accepted, so only the user's rights decide what is stored.
        user->prompter.alwaysAnswer(true);
        inEditor(s, [&] {
            ASSERT_TRUE(editor->selectNode(35));
            when<Taddmetod2>("Taddmetod2", [&](Taddmetod2* d) {
                AnalysisEditor* e = d->analysis();
                // The picker is scripted only for users who may change. For the others,
                // `addValues` is expected to be refused.
                if (c.change) picking("E", {"Li"});
                e->addValues(e->elements());
                selectRow(e->elements(), "H");
                e->deleteValue(e->elements());
                EXPECT_EQ(symbols(e->elements()).contains("H"), !c.remove);
                e->externalIdBox()->setText("changed");
                d->ok();
                d->reject();
            });
            chemical()->editButton()->click();
        });
        EXPECT_EQ(scalar("select external_id from alk_met where alkmet_id=" + a), c.change ? "changed" : "E-1");
        EXPECT_EQ(count("met_elem where alkmet_id=" + a + " and elem_kod=" + element("Li")), c.change ? 1 : 0);
        EXPECT_EQ(count("met_elem where alkmet_id=" + a + " and elem_kod=" + element("H")), c.remove ? 0 : 1);
        // H is put back after the admin deleted it, so the next round finds it again.
        if (c.remove) admin().exec("insert into met_elem (alkmet_id, elem_kod, ertek, sample_id) values (" + a + "," + element("H") + ",1," + s + ")");
        // Any user lacking either right must have seen the `noRight` notice.
        if (!c.change || !c.remove) {
            EXPECT_TRUE(user->prompter.notices().contains(msg::noRight));
        }
    }
}
