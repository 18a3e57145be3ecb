// Measurements in the sample editor against a real server: the dialog's saves and
// persons, the tree coming back to its node, the measurement panel, the delete of
// a measurement of every type in one transaction, and who may do what.

#include "measurewindows.h"

#include "controls/idfield.h"
#include "core/messages.h"
#include "reference/forms_reference.h"
#include "reference/lists/reflist.h"
#include "samples/sections/literature/litlinks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace samplestest;

namespace {

// Fixture for the measurement tests, with helpers to read the tree's current node and one
// measurement row.
class Measurements : public MeasureWindows {
protected:
    samples::TreeNode current() const { return editor->currentNode(); }
    // Joins the given columns with '|'. concat_ws drops nulls, so callers that must see a null
    // wrap the column in coalesce.
    QString row(const QString& meresId, const QString& columns)
    {
        return scalar("select concat_ws('|', " + columns + ") from meresek where meres_id=" + meresId);
    }
};

// with the program's reference windows behind the pick buttons
class MeasurementPicks : public Measurements {
protected:
    // Adds the program's reference windows, so the pick buttons in the measurement dialog open
    // real lists.
    void SetUp() override
    {
        Measurements::SetUp();
        reference::createForms();
        user->modal.dismissUnexpected(true);
    }
    void TearDown() override
    {
        reference::destroyForms();
        Measurements::TearDown();
    }
    // Registers a handler for the list window. If listed is given, it first collects the met_nev
    // text of every row. It then selects the row whose keyField equals key and confirms. key must
    // parse as an integer.
    void pickFromList(const QString& listClass, const QString& keyField, const QString& key, QStringList* listed = nullptr)
    {
        user->modal.on(listClass, [keyField, key, listed](QDialog* d) {
            // The cast assumes the window registered under listClass is a RefList.
            auto* l = static_cast<reference::RefList*>(d);
            if (listed)
                for (int r = 0; r < l->list().rowCount(); ++r) *listed << l->list().text(r, "met_nev");
            l->grid()->setCurrentRow(l->list().locate(keyField, key.toInt()));
            l->ok();
        });
    }
};

}  // namespace

// A new measurement is saved and then updated under the same key. The tree returns to the node it
// started from, and later edits write the cleared name and date as null.
TEST_F(Measurements, ANewMeasurementIsSavedOnceThenUpdatedAndTheTreeComesBackToItsNode)
{
    const QString s = addSample("Measured");
    const QString lab = institute("Szeged University");
    QString first, second;
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(332));
        when<samples::Tmeresm>("Tmeresm", [&](samples::Tmeresm* d) {
            EXPECT_TRUE(d->meresId().isEmpty());
            QStringList texts;
            for (int i = 0; i < d->materialList()->count(); ++i) texts << d->materialList()->itemText(i);
            // The five materials offered, in this order.
            EXPECT_EQ(texts, QStringList({"Bulk", "Matrix", "Temper", "Surface", "Other"}));
            d->chooseMaterial(2);
            // The free name box is only enabled for the Other material.
            EXPECT_FALSE(d->freeNameBox()->isEnabled());
            d->institute()->set(lab, "Szeged University");
            d->dateCheck()->setChecked(true);
            d->dateEdit()->setDate(QDate(2024, 3, 5));
            // Each save asks for confirmation, so an answer is queued before each call.
            user->prompter.answer(true);
            EXPECT_TRUE(d->save());
            first = d->meresId();
            EXPECT_FALSE(first.isEmpty()) << "the new key is shown";
            d->chooseMaterial(samples::otherMaterial);
            EXPECT_TRUE(d->freeNameBox()->isEnabled());
            d->freeNameBox()->setText("Rim's edge");
            user->prompter.answer(true);
            EXPECT_TRUE(d->save());
            // After the first save the dialog holds the key, so the second save updates that row
            // instead of inserting another.
            EXPECT_EQ(d->meresId(), first) << "the second save updates the same measurement";
            d->closeButton()->click();
        });
        // Refreshes the pop-up actions for the selected node before one of them is triggered.
        editor->updatePopupItems();
        editor->newMeasureAction()->trigger();
        EXPECT_EQ(current().code, 332) << "back on the node it started from";
        // A tree line holds the indent, the measurement node code, the key, the running number and
        // the free name or material in parentheses.
        EXPECT_TRUE(treeLines().contains("      3320 " + first + " Nr. 1 (Rim's edge)")) << treeLines().join("\n").toStdString();
        EXPECT_EQ(row(first, "tipus, mit_mer, meres_nev, labor_kod, datum, id"), "332|5|Rim's edge|" + lab + "|2024-03-05|" + s);

        // edit from the measurement node: another material empties the free name, a cleared date is null
        ASSERT_TRUE(editor->selectNode(3320, first.toInt()));
        when<samples::Tmeresm>("Tmeresm", [&](samples::Tmeresm* d) {
            EXPECT_EQ(d->meresId(), first);
            EXPECT_EQ(d->chosenMaterial(), samples::otherMaterial);
            EXPECT_EQ(d->freeNameBox()->text(), "Rim's edge");
            EXPECT_EQ(d->institute()->name(), "Szeged University");
            EXPECT_TRUE(d->dateCheck()->isChecked());
            EXPECT_EQ(d->dateEdit()->date(), QDate(2024, 3, 5));
            d->chooseMaterial(1);
            d->dateCheck()->setChecked(false);
            user->prompter.answer(true);
            EXPECT_TRUE(d->save());
            d->closeButton()->click();
        });
        editor->updatePopupItems();
        editor->editMeasureAction()->trigger();
        EXPECT_EQ(current().code, 3320);
        EXPECT_EQ(current().id, first.toInt());
        // '[' || meres_nev || ']' gives "[]" only for an empty string. A null name would make the
        // whole term null, and concat_ws would drop it. The check therefore shows the name was
        // emptied, not nulled.
        EXPECT_EQ(row(first, "mit_mer, '[' || meres_nev || ']', coalesce(datum::text, 'null')"), "1|[]|null");
        auto* page = technique("mic");
        // The panel shows the new material without a reselect, so the listing behind it was read
        // again after the save.
        EXPECT_EQ(page->panel()->materialBox()->text(), "Bulk") << "the panel shows the listing read again";
        EXPECT_FALSE(page->panel()->dateCheck()->isChecked());

        // the page's "Edit" opens it again: the date box stays cleared
        when<samples::Tmeresm>("Tmeresm", [&](samples::Tmeresm* d) {
            EXPECT_FALSE(d->dateCheck()->isChecked());
            EXPECT_FALSE(d->freeNameBox()->isEnabled());
            d->closeButton()->click();
        });
        // Opening the same measurement from the page's Edit must show the date box still
        // unchecked.
        page->panel()->editButton()->click();

        // "New measure" on a measurement node: a measurement of the same type, and back to that node
        when<samples::Tmeresm>("Tmeresm", [&](samples::Tmeresm* d) {
            EXPECT_TRUE(d->meresId().isEmpty());
            d->chooseMaterial(3);
            user->prompter.answer(true);
            EXPECT_TRUE(d->save());
            second = d->meresId();
            d->closeButton()->click();
        });
        // Adding from a measurement node creates a measurement of that node's type, and the tree
        // returns to the measurement node.
        page->panel()->addMeasureButton()->click();
        EXPECT_EQ(current().code, 3320);
        EXPECT_EQ(current().id, first.toInt());
        EXPECT_TRUE(treeLines().contains("      3320 " + second + " Nr. 2 (Temper)"));
    });
    // Both measurements have type 332.
    EXPECT_EQ(scalar("select string_agg(tipus::text, ',' order by meres_id) from meresek where id=" + s), "332,332");
    EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.notices().join("\n").toStdString();
}

// Other with an empty or blank name is refused. Declining the confirmation saves nothing. Adding a
// person before the first save offers to save first.
TEST_F(Measurements, OtherWithoutANameIsRefusedAndDecliningSavesNothing)
{
    const QString s = addSample("Refused");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(331));
        when<samples::Tmeresm>("Tmeresm", [&](samples::Tmeresm* d) {
            d->chooseMaterial(samples::otherMaterial);
            // Both an empty and an all-space name are refused with the same notice.
            for (const QString& name : {QString(), QString("   ")}) {
                d->freeNameBox()->setText(name);
                EXPECT_FALSE(d->save());
            }
            EXPECT_EQ(user->prompter.notices(), QStringList({msg::measurementEmpty, msg::measurementEmpty}));
            d->chooseMaterial(1);
            user->prompter.answer(false);
            EXPECT_FALSE(d->save()) << "\"No\" saves nothing";
            // a person for a measurement not saved yet: the offer to save first, declined
            user->prompter.answer(false);
            d->addPerson();
            // The first question comes from the declined save. The second is the offer made by
            // addPerson, which is also declined.
            EXPECT_EQ(user->prompter.questions(), QStringList({msg::confirmSave, msg::saveBeforeMeasurementName}));
            EXPECT_TRUE(d->meresId().isEmpty());
            d->closeButton()->click();
        });
        technique("mac")->panel()->addMeasureButton()->click();
        EXPECT_EQ(current().code, 331);
    });
    EXPECT_EQ(count("meresek"), 0);
    // Only the editor and the measurement dialog were shown, so declining kept the person list
    // closed.
    EXPECT_EQ(user->modal.shownWindows(), QStringList({"Tsamplem2", "Tmeresm"})) << "no person list was opened";
}

// Institute, method and persons are chosen through the real reference lists. The editor's panel
// shows them after the dialog closes.
TEST_F(MeasurementPicks, InstituteMethodAndPersonsArePickedFromTheirListsAndTheListingsFollow)
{
    const QString s = addSample("Picked");
    const QString lab = institute("Hungarian Natural History Museum");
    const QString kis = person("Kis", "Éva");
    const QString bako = person("Bakó", "Péter");
    const QString method = scalar("select met_id from meres_modszer where tipus=333 and met_nev='Powder XRD'");
    const QString m = addMeasurement(s, 333);
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(3330, m.toInt()));
        QStringList offered;
        when<samples::Tmeresm>("Tmeresm", [&](samples::Tmeresm* d) {
            pickFromList("Tlabort", "labor_kod", lab);
            d->institute()->pickButton()->click();
            EXPECT_EQ(d->institute()->id(), lab);
            EXPECT_EQ(d->institute()->name(), "Hungarian Natural History Museum");
            pickFromList("Tmeres_modszer", "met_id", method, &offered);
            d->method()->pickButton()->click();
            EXPECT_EQ(d->method()->name(), "Powder XRD");
            // Kis is picked twice; the second pick of the same person is refused with
            // recordExists.
            for (const QString& p : {kis, bako, kis}) {
                pickFromList("Tszemelyt", "nev_kod", p);
                d->addPerson();
            }
            EXPECT_EQ(user->prompter.notices(), QStringList({msg::recordExists})) << "the same person twice";
            // The grid lists Bakó before Kis, whatever the order they were added in.
            EXPECT_EQ(column(d->personsGrid(), "ossznev"), QStringList({"Bakó,Péter", "Kis,Éva"}));
            user->prompter.answer(true);
            EXPECT_TRUE(d->save());
            // the second person goes
            d->personsGrid()->setCurrentRow(1);
            user->prompter.answer(true);
            d->deletePerson();
            EXPECT_EQ(column(d->personsGrid(), "ossznev"), QStringList({"Bakó,Péter"}));
            d->closeButton()->click();
        });
        technique("xrd")->panel()->editButton()->click();
        const QStringList methods = QStringList({"Micro-XRD", "Oriented clay-fraction XRD", "Powder XRD", "XRD with Rietveld quantification"});
        // The method list only offered the methods of type 333.
        EXPECT_EQ(offered, methods) << "only the methods of the measurement's type";
        auto* panel = technique("xrd")->panel();
        EXPECT_EQ(panel->methodBox()->text(), "Powder XRD");
        EXPECT_EQ(panel->instituteBox()->text(), "Hungarian Natural History Museum");
        EXPECT_EQ(column(panel->namesGrid(), "ossznev"), QStringList({"Bakó,Péter"})) << "the editor's persons listing was read again";
    });
    EXPECT_EQ(row(m, "labor_kod, met_id"), lab + "|" + method);
    // Only Bakó is left linked to the measurement.
    EXPECT_EQ(scalar("select string_agg(nev_kod::text, ',') from meres_nev where meres_id=" + m), bako);
}

// On the type node the panel is in overview mode and only offers adding. On a measurement node it
// shows that measurement's fields, and the mineral grid keeps only that measurement's rows.
TEST_F(Measurements, ThePanelShowsTheSelectedMeasurementAndTheOverviewOnlyAddsMeasurements)
{
    const QString s = addSample("Two thin sections");
    const QString lab = institute("Eötvös University");
    const QString method = scalar("select met_id from meres_modszer where met_nev='Point counting'");
    const QString m1 = addMeasurement(s, 332, "mit_mer, labor_kod, met_id, datum", "2, " + lab + ", " + method + ", '2021-06-30'");
    const QString m2 = addMeasurement(s, 332);
    scalar("insert into meres_nev values (" + m1 + ", " + person("Kis", "Éva") + ") returning 1");
    addMineralRow("samp_miner", s, m1, mineral("Quartz"), "+++", "71.5");
    addMineralRow("samp_miner", s, m2, mineral("Calcite"), "++", "20");
    inEditor(s, [&] {
        auto* page = technique("mic");
        auto* panel = page->panel();
        ASSERT_TRUE(editor->selectNode(332));
        EXPECT_EQ(editor->currentPageName(), "mineral_min");
        EXPECT_EQ(panel->mode(), samples::MeasurementPanel::Mode::Overview);
        EXPECT_TRUE(panel->addMeasureButton()->isVisibleTo(page->page()));
        // The casts put the different widget types into one list, so each can be checked hidden in
        // overview mode.
        for (QWidget* w : {static_cast<QWidget*>(panel->fields()), static_cast<QWidget*>(panel->editButton()), static_cast<QWidget*>(panel->delButton()),
                           static_cast<QWidget*>(page->addButton()), static_cast<QWidget*>(page->links()->addButton())})
            EXPECT_FALSE(w->isVisibleTo(page->page())) << w->objectName().toStdString();
        EXPECT_TRUE(page->descriptionBox()->isVisibleTo(page->page()));
        EXPECT_EQ(column(page->grid(), "jarulek_nev"), QStringList({"Calcite", "Quartz"}));
        // The overview grid has Date and Institute columns; in measurement mode only the first
        // three remain.
        EXPECT_EQ(titles(page->grid()), QStringList({"Mineral", "Value", "Value", "Date", "Institute"}));

        ASSERT_TRUE(editor->selectNode(3320, m1.toInt()));
        EXPECT_EQ(panel->mode(), samples::MeasurementPanel::Mode::Measurement);
        EXPECT_EQ(panel->measurementId(), m1);
        EXPECT_EQ(panel->methodBox()->text(), "Point counting");
        EXPECT_EQ(panel->instituteBox()->text(), "Eötvös University");
        EXPECT_EQ(panel->materialBox()->text(), "Matrix");
        EXPECT_TRUE(panel->dateCheck()->isChecked());
        EXPECT_EQ(panel->dateEdit()->date(), QDate(2021, 6, 30));
        // The panel shows the date but does not let it be edited.
        EXPECT_FALSE(panel->dateEdit()->isEnabled()) << "the panel only shows the date";
        EXPECT_EQ(column(panel->namesGrid(), "ossznev"), QStringList({"Kis,Éva"}));
        EXPECT_EQ(column(page->grid(), "jarulek_nev"), QStringList({"Quartz"}));
        EXPECT_EQ(titles(page->grid()), QStringList({"Mineral", "Value", "Value"}));
        EXPECT_TRUE(page->addButton()->isVisibleTo(page->page()));
        EXPECT_FALSE(page->descriptionBox()->isVisibleTo(page->page()));
        EXPECT_EQ(samples::measurementPanelOf(page->links()), panel) << "a link panel finds its page's measurement";

        ASSERT_TRUE(editor->selectNode(3320, m2.toInt()));
        // A measurement with no material shows one blank both in the panel and in the tree line.
        EXPECT_EQ(panel->materialBox()->text(), " ") << "no material: a single blank";
        EXPECT_FALSE(panel->dateCheck()->isChecked());
        EXPECT_TRUE(column(panel->namesGrid(), "ossznev").isEmpty());
        EXPECT_EQ(column(page->grid(), "jarulek_nev"), QStringList({"Calcite"}));
        EXPECT_TRUE(treeLines().contains("      3320 " + m2 + " Nr. 2 ( )"));
    });
}

namespace {
struct Hanging {
    QString meres, person, photo, link, rows;
};
}  // namespace

// Deleting a measurement of each type removes its persons, photos, literature links and rows. A
// second measurement of the same type keeps all of these.
TEST_F(Measurements, DeletingAMeasurementOfAnyTypeRemovesWhatHangsOnItInOneTransaction)
{
    const QString s = addSample("Deleted");
    const QString p = person("Kis", "Éva");
    const QString lit = scalar("insert into litt (fajta, title, mnemonic) values (3, 'A report', 'Kis 2001') returning lit_id");
    const QString min = mineral("Quartz");
    // Creates a measurement of type t with one person, one photo, one literature link and one row
    // in each of the type's row tables.
    auto hang = [&](const samples::MeresType& t) {
        const QString m = addMeasurement(s, t.tipus);
        scalar("insert into meres_nev values (" + m + "," + p + ") returning 1");
        scalar("insert into kepekt (kep, sample_id, kepnev, csoport, meres_id) values ('\\xffd8', " + s + ", 'p', " + QString::number(t.photoGroup) + ", " + m + ") returning 1");
        scalar("insert into mint_lit (sample_id, lit_id, type, meres_id) values (" + s + "," + lit + "," + QString::number(t.linkType) + "," + m + ") returning 1");
        for (const QString& table : t.rowTables) {
            // samp_isotop names its sample column sampl_id, so it gets its own insert.
            // meres_sampl_cl only links measurement and sample.
            if (table == "samp_isotop")
                scalar("insert into samp_isotop (sampl_id, is_kod, value, meres_id) values (" + s + ", (select min(is_kod) from isotopt), 1.5, " + m + ") returning 1");
            else if (table == "meres_sampl_cl")
                scalar("insert into meres_sampl_cl (meres_id, sample_id) values (" + m + "," + s + ") returning 1");
            else
                addMineralRow(table, s, m, min);
        }
        return m;
    };
    // Counts the rows of one measurement in each table it hangs from. The counts are joined by
    // commas, in the same order for every call.
    auto hanging = [&](const samples::MeresType& t, const QString& m) {
        QStringList from = {"meresek", "meres_nev", "kepekt", "mint_lit"};
        from += t.rowTables;
        QStringList counts;
        for (const QString& f : from) counts << QString::number(count(f + " where meres_id=" + m));
        return counts.join(",");
    };
    for (const samples::MeresType& t : samples::meresTypes()) {
        SCOPED_TRACE(t.tipus);
        const QString gone = hang(t);
        const QString kept = hang(t);  // another measurement of the same type keeps everything
        // Four fixed tables plus the type's row tables. For two row tables, "all" is
        // "1,1,1,1,1,1".
        const QString all = QStringList(4 + t.rowTables.size(), "1").join(",");
        const QString none = QStringList(4 + t.rowTables.size(), "0").join(",");
        user->prompter.clear();
        inEditor(s, [&] {
            ASSERT_TRUE(editor->selectNode(t.tipus * 10, gone.toInt()));
            user->prompter.answer(true);
            // The yes queued above answers the one confirmDelete question.
            EXPECT_TRUE(measurements()->deleteMeasurement(t, gone));
            EXPECT_EQ(current().code, t.nodeAfterDelete) << "the tree lands on the type's node";
            EXPECT_FALSE(treeLines().join("\n").contains(" " + gone + " Nr."));
            db::Query* listing = editor->dataset(samples::measurementsDataset);
            // The filter is cleared so locate searches every row of the listing.
            listing->applyFilter({});
            EXPECT_EQ(listing->locate("meres_id", gone.toInt()), -1) << "the listing was read again";
            // Only types with a photo group are checked on a technique page.
            if (t.photoGroup) {
                // the mineral page shows nothing of it any more, not even in the overview
                auto* page = technique(samples::techniqueByTipus(t.tipus)->key);
                page->rows()->applyFilter({});
                EXPECT_EQ(page->rows()->locate("meres_id", gone.toInt()), -1);
                EXPECT_NE(page->rows()->locate("meres_id", kept.toInt()), -1);
            }
            db::Query* links = editor->dataset(samples::litLinksDataset);
            links->applyFilter({});
            EXPECT_EQ(links->locate("meres_id", gone.toInt()), -1);
        });
        // The delete asks one question and no other.
        EXPECT_EQ(user->prompter.questions(), QStringList({msg::confirmDelete}));
        EXPECT_EQ(hanging(t, gone), none);
        EXPECT_EQ(hanging(t, kept), all);
    }
}

// A delete that fails partway leaves every row in place. The connection is not left in an aborted
// transaction, so the next statement still runs.
TEST_F(Measurements, AFailingDeleteChangesNothingAndTheSessionWorksOn)
{
    const QString s = addSample("Failing");
    const QString m = addMeasurement(s, 335);
    const QString min = mineral("Calcite");
    scalar("insert into meres_nev values (" + m + "," + person("Kis", "Éva") + ") returning 1");
    addMineralRow("samp_cl", s, m, min);
    scalar("insert into meres_sampl_cl (meres_id, sample_id) values (" + m + "," + s + ") returning 1");
    // the program may no longer delete rows of one table the delete goes through
    admin().exec("revoke delete on samp_cl from saxora_prog");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(3350, m.toInt()));
        user->prompter.answer(true);
        technique("cl")->panel()->delButton()->click();
        ASSERT_EQ(user->prompter.notices().size(), 1);
        EXPECT_TRUE(user->prompter.notices()[0].contains("permission denied")) << user->prompter.notices()[0].toStdString();
        // The failed delete must not leave the connection in an aborted transaction.
        EXPECT_FALSE(dm->conn().transactionAborted());
        EXPECT_EQ(dm->conn().open("select count(*) as n from meresek where meres_id=" + m).text(0, "n"), "1") << "the next statement works";
        EXPECT_EQ(current().code, 335);
        EXPECT_TRUE(treeLines().contains("      3350 " + m + " Nr. 1 ( )")) << "nothing was deleted";
    });
    // All four tables still hold their row, so the statements that ran before the failure were
    // undone.
    for (const char* from : {"meresek", "meres_nev", "samp_cl", "meres_sampl_cl"})
        EXPECT_EQ(count(QString::fromLatin1(from) + " where meres_id=" + m), 1) << from;
}

TEST_F(Measurements, WhoMayChangeMeasurementsAndMineralRows)
{
    const QString s = addSample("Rights");
    const QString min = mineral("Quartz");
    struct Action {
        QString what;
        bool creator;  // the sample's creator with the right C may do it (D always may)
        // may: whether the user should get through; a dialog the right keeps closed gets no handler,
        // so that opening it anyway fails the test
        std::function<void(const QString& m, bool may)> act;
        std::function<bool(const QString& m)> done;  // what it changed; none where nothing is written
    };
    // Runs f in the measurement dialog and always closes it afterwards, so the test can go on.
    auto inDialog = [&](std::function<void(samples::Tmeresm*)> f) {
        when<samples::Tmeresm>("Tmeresm", [f](samples::Tmeresm* d) {
            f(d);
            d->closeButton()->click();
        });
    };
    // Selects the measurement's node and opens the dialog through the panel's Edit button.
    auto editMeasurement = [&](const QString& m, std::function<void(samples::Tmeresm*)> f) {
        editor->selectNode(3320, m.toInt());
        inDialog(std::move(f));
        technique("mic")->panel()->editButton()->click();
    };
    // The handler is only registered when the action is allowed. It answers yes to every question
    // and confirms the dialog.
    auto mineralDialog = [&](bool may, std::function<void(samples::Tmineraladd*)> f) {
        if (may)
            when<samples::Tmineraladd>("Tmineraladd", [this, f](samples::Tmineraladd* d) {
                f(d);
                user->prompter.alwaysAnswer(true);
                d->ok();
            });
    };
    const std::vector<Action> actions = {
        {"save a new measurement", true, [&](const QString&, bool) {
             editor->selectNode(331);
             inDialog([&](samples::Tmeresm* d) { d->chooseMaterial(1); user->prompter.alwaysAnswer(true); d->save(); });
             technique("mac")->panel()->addMeasureButton()->click(); },
         [&](const QString&) { return count("meresek where tipus=331 and id=" + s) > 0; }},
        {"save an existing measurement", true, [&](const QString& m, bool) { editMeasurement(m, [&](samples::Tmeresm* d) { d->chooseMaterial(4); user->prompter.alwaysAnswer(true); d->save(); }); },
         [&](const QString& m) { return scalar("select mit_mer from meresek where meres_id=" + m) == "4"; }},
        {"choose an institute", true, [&](const QString& m, bool) { editMeasurement(m, [](samples::Tmeresm* d) { d->institute()->pickButton()->click(); }); }, {}},
        {"add a person", true, [&](const QString& m, bool) { editMeasurement(m, [](samples::Tmeresm* d) { d->addPerson(); }); }, {}},
        {"clear the method", false, [&](const QString& m, bool) { editMeasurement(m, [&](samples::Tmeresm* d) {
                                                                      d->method()->clearButton()->click();
                                                                      user->prompter.alwaysAnswer(true);
                                                                      // Saves only when the method was actually cleared,
                                                                      // which shows the clear button took effect.
                                                                      if (d->method()->id().isEmpty()) d->save();
                                                                  }); },
         [&](const QString& m) { return scalar("select coalesce(met_id, 0) from meresek where meres_id=" + m) == "0"; }},
        {"delete a person", false, [&](const QString& m, bool) { editMeasurement(m, [&](samples::Tmeresm* d) { user->prompter.alwaysAnswer(true); d->deletePerson(); }); },
         [&](const QString& m) { return count("meres_nev where meres_id=" + m) == 0; }},
        {"add a mineral row", true, [&](const QString& m, bool may) {
             editor->selectNode(3320, m.toInt());
             mineralDialog(may, [&](samples::Tmineraladd* d) { d->mineral()->set(min, "Quartz"); });
             technique("mic")->addButton()->click(); },
         [&](const QString& m) { return count("samp_miner where meres_id=" + m) == 2; }},
        {"edit a mineral row", true, [&](const QString& m, bool may) {
             editor->selectNode(3320, m.toInt());
             mineralDialog(may, [](samples::Tmineraladd* d) { d->scale()->setEditText("+-"); });
             technique("mic")->editButton()->click(); },
         [&](const QString& m) { return count("samp_miner where ertek='+-' and meres_id=" + m) == 1; }},
        {"save the description", true, [&](const QString&, bool) {
             editor->selectNode(332);
             technique("mic")->descriptionText()->setPlainText("by " + dm->current_user_name);
             technique("mic")->saveButton()->click(); },
         [&](const QString&) { return scalar("select mic_desc from samplet where sample_id=" + s).startsWith("by "); }},
        {"delete a mineral row", false, [&](const QString& m, bool) {
             editor->selectNode(3320, m.toInt());
             user->prompter.alwaysAnswer(true);
             technique("mic")->delButton()->click(); },
         [&](const QString& m) { return count("samp_miner where meres_id=" + m) == 0; }},
        {"delete the measurement", false, [&](const QString& m, bool) {
             editor->selectNode(3320, m.toInt());
             user->prompter.alwaysAnswer(true);
             technique("mic")->panel()->delButton()->click(); },
         [&](const QString& m) { return count("meresek where meres_id=" + m) == 0; }},
    };
    struct Who {
        QString what, user, creator;
        bool all;  // right D
    };
    // Creator and user are varied separately, so the creator rule is tested with a C user who is
    // and one who is not the creator.
    const std::vector<Who> users = {{"viewer (A)", "viewer", "editor", false},
                                    {"editor (C), not the creator", "editor", "admin", false},
                                    {"editor (C), the creator", "editor", "editor", false},
                                    {"administrator (D), not the creator", "admin", "editor", true}};
    int n = 0;
    for (const Who& who : users) {
        // Sets the sample's creator to the case's user.
        ownedBy(s, who.creator);
        loginAs(who.user);
        for (const Action& a : actions) {
            SCOPED_TRACE((who.what + ": " + a.what).toStdString());
            // Each action starts from the same state. Any measurement is removed and the
            // description is cleared. A new measurement is added with a method, a fresh person (n
            // keeps the names apart) and one mineral row.
            scalar("delete from meresek where id=" + s + " returning 1");
            scalar("update samplet set mic_desc=null where sample_id=" + s + " returning 1");
            const QString m = addMeasurement(s, 332, "met_id", "(select min(met_id) from meres_modszer where tipus=332)");
            scalar("insert into meres_nev values (" + m + "," + person("P", QString::number(++n)) + ") returning 1");
            addMineralRow("samp_miner", s, m, min);
            // For example, the editor who created the sample may add a mineral row but not delete
            // one; D may do everything.
            const bool may = who.all || (who.user == who.creator && a.creator);
            user->prompter.clear();
            // Prompts are answered no unless the action queues yes itself.
            user->prompter.alwaysAnswer(false);
            inEditor(s, [&] { a.act(m, may); });
            // A refused action gives exactly one noRight notice; an allowed one gives none.
            EXPECT_EQ(user->prompter.notices(), may ? QStringList() : QStringList({msg::noRight}));
            // Picks that write nothing have no check of their own.
            if (a.done) {
                EXPECT_EQ(a.done(m), may);
            }
            // No registered dialog handler may be left over, so every dialog expected to open did
            // open.
            EXPECT_EQ(user->modal.pendingHandlers(), 0);
        }
    }
}
