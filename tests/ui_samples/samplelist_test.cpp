/*
 * Drives the sample list window through the SampleWindows fixture. Each test seeds samplet rows,
 * opens the list with inList, and checks from inside its modal handler what the grid shows, which
 * statements reach the server and what the prompter asked. Presses, title clicks and double-clicks
 * go through the fixture helpers, so a test sees the list as a user would. The tests that install
 * an export window or a search panel factory set it back to empty at the end, so later tests start
 * without it.
 */
#include "samplewindows.h"

#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/openers.h"
#include "samples/list/samplet2_hooks.h"

#include <libpq-fe.h>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace samplestest;

namespace {

// The exact query the list must send. It inner-joins mint_jel and users, so a sample with no
// matching type or creator row is left out, and it lists the newest sample_id first.
const QString listSql = QStringLiteral(
    " select sample_id,sample_name,mj.mint_jelnev,short_d,letre_date,u.teljnev,s.ext_ident from samplet s  join mint_jel mj on "
    "mj.mint_kod=s.mint_jel  join users u on u.user_id=s.letre_user order by sample_id desc");

// Alias of the fixture so these tests group under SampleList; every helper they call comes from
// SampleWindows.
class SampleList : public SampleWindows {};

}  // namespace

TEST_F(SampleList, ShowsEverySampleWithATypeAndACreatorNewestFirst)
{
    // The value for short_d is raw SQL text, hence the inner quotes; the grid later shows it as
    // grey.
    const QString a = addSample(QStringLiteral("Andesite"), 1, QStringLiteral("short_d"), QStringLiteral("'grey'"));
    const QString b = addSample(QStringLiteral("Blade"), 2);
    // Inserted without letre_user, so the users join finds no creator and the three-row list below
    // leaves it out.
    const QString orphan = scalar("insert into samplet (sample_name, mint_jel) values ('No creator', 3) returning sample_id");
    // a type code without its mint_jel row: the key is dropped so the row can exist
    admin().exec("alter table samplet drop constraint samplet_mint_jel_fkey");
    // Type 9 has no mint_jel row, so the mint_jel join drops this sample too.
    const QString untyped = addSample(QStringLiteral("No type"), 9);
    const QString c = addSample(QStringLiteral("Other one"), 3);
    inList([&] {
        // While shown, the list is in browse mode 1; once its dialog is rejected, browse_mode
        // reads 0 again, as checked after inList.
        EXPECT_EQ(list->browse_mode, 1);
        EXPECT_EQ(list->list().sql(), listSql);
        EXPECT_EQ(captions(), QStringList({"ID", "Sample name", "IGSN/Inv.", "Type", "Short Desc.", "Created on", "Created by"}));
        EXPECT_EQ(shown("sample_id"), QStringList({c, b, a}));
        // The types follow the row order c, b, a, that is types 3, 2 and 1.
        EXPECT_EQ(shown("mint_jelnev"), QStringList({"Other", "Archeological", "Geological"}));
        EXPECT_EQ(shown("short_d"), QStringList({"", "", "grey"}));
        // The list shows the date in its own dotted format, built from the fixed creation time
        // that addSample writes.
        EXPECT_EQ(shown("letre_date").value(0), "2024.03.05 10:20:30");
        EXPECT_EQ(shown("teljnev").value(0), "Administrator");
        // The counter counts only the joined rows, not the two dropped inserts.
        EXPECT_EQ(list->recordCount()->text(), "3");
    });
    EXPECT_EQ(list->browse_mode, 0);
    (void)orphan;
    (void)untyped;
}

TEST_F(SampleList, TitleSortIsOnTheClientAndRefreshReturnsServerOrder)
{
    const QString z = addSample(QStringLiteral("zircon"));
    const QString a = addSample(QStringLiteral("Ábrahám's stone"));
    const QString m = addSample(QStringLiteral("marble"));
    inList([&] {
        // Taken before the click, so any query the sort sent would show up as a difference.
        const long long before = dm->conn().statementsSent();
        clickTitle(list->grid(), "sample_name");
        EXPECT_EQ(dm->conn().statementsSent(), before) << "a title sort sends nothing";
        // In the client sort by name, the accented, capitalised name still comes first.
        EXPECT_EQ(shown("sample_id"), QStringList({a, m, z}));
        EXPECT_EQ(list->grid()->dataModel()->boldField(), "sample_name");
        press(list, "Refresh");
        // Refresh rereads in server order, sample_id desc: m was added last, then a, then z. It
        // also clears the bold sort column.
        EXPECT_EQ(shown("sample_id"), QStringList({m, a, z}));
        EXPECT_TRUE(list->grid()->dataModel()->boldField().isEmpty());
    });
}

TEST_F(SampleList, ColumnWidthsFollowTheGridWidthAndASearch)
{
    addSample(QStringLiteral("s"));
    inList([&] {
        struct Case {
            int gridWidth;
            std::vector<int> widths;
        };
        // Five columns keep fixed widths, 480 in all. Up to 849 the two name columns stay at 180;
        // from 850 on they split what is left, so 1111 gives 301 each.
        for (const Case& k : std::vector<Case>{{800, {50, 180, 100, 120, 180, 110, 100}},
                                               {849, {50, 180, 100, 120, 180, 110, 100}},
                                               {850, {50, 170, 100, 120, 170, 110, 100}},
                                               {1111, {50, 301, 100, 120, 301, 110, 100}}}) {
            list->grid()->resize(k.gridWidth, 300);
            list->applyWidths();
            EXPECT_EQ(WindowTest::baseWidths(list->grid()), k.widths) << k.gridWidth;
            // the ID and "Created on" widen to their content, out of the room the names leave
            EXPECT_TRUE(testing_support::columnsFit(list->grid())) << k.gridWidth;
        }
        list->applySearchWidths();
        // The search layout only widens Created on, from 110 to 120.
        EXPECT_EQ(WindowTest::baseWidths(list->grid()), std::vector<int>({50, 180, 100, 120, 180, 120, 100}));
        EXPECT_TRUE(testing_support::columnsFit(list->grid()));
    });
}

TEST_F(SampleList, DeleteRemovesTheSampleFromTwelveTablesAndRereadsTheList)
{
    const QString gone = fullSample(QStringLiteral("gone"));
    const QString kept = fullSample(QStringLiteral("kept"));
    // Counts for the kept sample, compared after the delete to show that only the chosen sample
    // went.
    const std::vector<int> keptBefore = twelveTables(kept);
    inList([&] {
        // The list is newest first, so row 0 is kept and row 1 is gone.
        ASSERT_EQ(list->grid()->currentText("sample_id"), kept);
        list->grid()->setCurrentRow(1);
        // A queued Yes for the confirmation that Delete asks.
        user->prompter.answer(true);
        QStringList sent = statementsDuring([&] { press(list, "Delete"); });
        EXPECT_EQ(user->prompter.questions(), QStringList({msg::confirmDelete}));
        EXPECT_EQ(user->prompter.lastPreset(), core::Answer::No) << "Enter alone never deletes a sample";
        ASSERT_FALSE(sent.isEmpty());
        // The first statement opens a transaction and clears met_elem first, then alk_met, all in
        // one batch.
        EXPECT_TRUE(sent.first().startsWith("begin;delete from met_elem where sample_id=" + gone + "; delete from alk_met"));
        // After the delete the list is reread and holds only kept.
        EXPECT_EQ(shown("sample_id"), QStringList({kept}));
        EXPECT_EQ(list->recordCount()->text(), "1");
    });
    // All twelve counts, samplet included, drop to zero, and the meresek rows keyed by id are gone
    // too.
    EXPECT_EQ(twelveTables(gone), std::vector<int>(12, 0));
    EXPECT_EQ(count("meresek where id=" + gone), 0);
    EXPECT_EQ(twelveTables(kept), keptBefore);
}

TEST_F(SampleList, ARefusedDeleteRollsBackAndLeavesEveryTableAsItWas)
{
    const QString s = fullSample(QStringLiteral("held"));
    // a row of another table that still refers to the sample
    admin().exec("create table sample_hold (sample_id integer references samplet)");
    admin().exec("insert into sample_hold values (" + s + ")");
    const std::vector<int> before = twelveTables(s);
    inList([&] {
        user->prompter.answer(true);
        const QStringList sent = statementsDuring([&] { press(list, "Delete"); });
        EXPECT_EQ(user->prompter.lastNotice(), msg::recordLinked);
        // Exactly two statements: the failed batch and the rollback after it.
        ASSERT_EQ(sent.size(), 2) << sent.join("\n").toStdString();
        EXPECT_EQ(sent.last(), "rollback");
        // The connection is left outside any transaction, so later statements don't run in an
        // aborted one.
        EXPECT_EQ(PQtransactionStatus(dm->conn().handle()), PQTRANS_IDLE);
        EXPECT_EQ(shown("sample_id"), QStringList({s}));
    });
    EXPECT_EQ(twelveTables(s), before);
    // A fullSample has rows in each of the twelve tables, so unchanged counts mean nothing was
    // deleted.
    for (int n : before) EXPECT_GT(n, 0);
}

TEST_F(SampleList, DeleteNeedsTheRightDAndAYesAndDoesNothingOnAnEmptyList)
{
    inList([&] {
        // The list is empty here, so Delete must return before asking anything.
        statementsDuring([&] { press(list, "Delete"); });
        EXPECT_TRUE(user->prompter.shown().empty()) << "nothing to delete, nothing asked";
    });
    const QString s = addSample(QStringLiteral("s"));
    // editor lacks the delete right, so its press ends with the noRight notice only.
    loginAs("editor");
    inList([&] { press(list, "Delete"); });
    EXPECT_EQ(user->prompter.notices(), QStringList({msg::noRight}));
    loginAs("admin");
    user->prompter.clear();
    inList([&] {
        // A No answer must leave the sample in place.
        user->prompter.answer(false);
        press(list, "Delete");
    });
    EXPECT_EQ(count("samplet where sample_id=" + s), 1);
}

TEST_F(SampleList, ShowEditAndDoubleClickOpenTheEditorByBrowseMode)
{
    const QString s = addSample(QStringLiteral("Basalt"));
    inList([&] {
        QStringList seen;
        user->modal.on("Tsamplem2", [&](QDialog* d) {
            seen << editor->sampleId() << d->windowTitle();
            d->reject();
        });
        // A double-click opens the editor only in browse mode 1.
        list->browse_mode = 0;
        emit list->grid()->rowDoubleClicked(0);
        EXPECT_TRUE(seen.isEmpty()) << "a double-click outside browse mode opens nothing";
        list->browse_mode = 1;
        emit list->grid()->rowDoubleClicked(0);
        // The handler saw the editor's id and a title built from the sample name.
        EXPECT_EQ(seen, QStringList({s, "Samples(Edit)  Basalt"}));
        // Replaces the first handler for the same window class and records only the id.
        user->modal.on("Tsamplem2", [&](QDialog* d) {
            seen << editor->sampleId();
            d->reject();
        });
        press(list, "Show/Edit");
        EXPECT_EQ(seen.last(), s);
    });
}

TEST_F(SampleList, ShowEditOnAnEmptyListOpensANewSample)
{
    inList([&] {
        user->modal.on("Tsamplem2", [&](QDialog* d) {
            // With no row to show, Show/Edit opens a new sample on the identification page with an
            // empty tree.
            EXPECT_TRUE(editor->isNewSample());
            EXPECT_EQ(d->windowTitle(), "Samples(Edit)  New sample");
            EXPECT_EQ(editor->currentPageName(), "identification");
            EXPECT_EQ(editor->tree()->topLevelItemCount(), 0);
            d->reject();
        });
        press(list, "Show/Edit");
    });
}

TEST_F(SampleList, AddOpensANewSampleAndListsItFirstWithoutTheSearch)
{
    const QString old = addSample(QStringLiteral("old"));
    addSample(QStringLiteral("older"));
    inList([&] {
        // Narrows the list to one row by putting a where clause before order by, so the test can
        // show that Add drops this filter.
        list->openList(listSql.section(" order by", 0, 0) + " where sample_name='older' order by sample_id desc");
        ASSERT_EQ(list->list().rowCount(), 1);
        user->modal.on("Tsamplem2", [&](QDialog* d) {
            EXPECT_TRUE(editor->isNewSample());
            ident()->nameBox()->setText("Fresh one");
            // Picks the type by clicking its caption; Save then asks a question, which is answered
            // Yes.
            click(ident()->typeCaption(3));
            user->prompter.answer(true);
            press(ident()->page(), "Save");
            EXPECT_FALSE(editor->isNewSample());
            d->reject();
        });
        // A non-default order that Add must reset.
        list->list_order = "sample_name";
        press(list, "Add");
        EXPECT_EQ(list->list_order, "sample_id desc");
        // The list is reread without the where clause, newest first, so the saved sample leads.
        EXPECT_EQ(shown("sample_name"), QStringList({"Fresh one", "older", "old"}));
    });
    (void)old;
}

TEST_F(SampleList, AddNeedsTheRightToAdd)
{
    loginAs("viewer");
    inList([&] { press(list, "Add"); });
    EXPECT_EQ(user->prompter.notices(), QStringList({msg::noRight}));
    EXPECT_FALSE(user->modal.shownWindows().contains("Tsamplem2"));
}

TEST_F(SampleList, ExportHandsTheListedIdsInListOrderToTheRegisteredWindow)
{
    const QString a = addSample(QStringLiteral("b"));
    const QString b = addSample(QStringLiteral("a"));
    const QString c = addSample(QStringLiteral("c"));
    // With no export window registered, the Export button starts disabled.
    samples::setExportWindow({});
    inList([&] { EXPECT_FALSE(list->button("Export")->isEnabled()); });
    QStringList handed;
    samples::setExportWindow([&](const QString& ids) { handed << ids; });
    inList([&] {
        EXPECT_TRUE(list->button("Export")->isEnabled());
        // The first export follows server order: c, b, a.
        press(list, "Export");
        // After a name sort the grid order is b (named a), a (named b), then c. Export follows the
        // grid, not the server.
        clickTitle(list->grid(), "sample_name");
        list->grid()->setCurrentRow(2);
        press(list, "Export");
        EXPECT_EQ(list->grid()->currentRow(), 2) << "the current row stays";
    });
    // Each handed string is 0 followed by the listed ids in grid order.
    EXPECT_EQ(handed, QStringList({"0," + c + "," + b + "," + a, "0," + b + "," + a + "," + c}));
    admin().exec("delete from samplet");
    inList([&] { press(list, "Export"); });
    // An empty list still hands over the lone 0.
    EXPECT_EQ(handed.last(), "0");
    loginAs("viewer");
    inList([&] { press(list, "Export"); });
    // viewer is refused: nothing new is handed over, only the noRight notice is shown.
    EXPECT_EQ(handed.size(), 3);
    EXPECT_EQ(user->prompter.lastNotice(), msg::noRight);
    samples::setExportWindow({});
}

namespace {
// the search panel as the search issue plugs it in: counts what the list asks of it
class CountingPanel : public samples::SearchPanel {
public:
    // calls points into the test's array of two ints, which must outlive the panel: slot 0 counts
    // szurotorol and slot 1 counts collapseAll.
    explicit CountingPanel(int* calls) : calls_(calls), w_(new QLabel("criteria")) {}
    QWidget* widget() override { return w_; }
    void szurotorol() override { ++calls_[0]; }
    void collapseAll() override { ++calls_[1]; }

private:
    int* calls_;
    QWidget* w_;
};
}  // namespace

TEST_F(SampleList, EveryButtonShowsItsWholeCaptionAtTheDefaultAndTheSmallestSize)
{
    inList([&] {
        const auto whole = [&](const char* when) {
            // Lets pending layout events run, so the widths are final before they are measured.
            QCoreApplication::processEvents();
            for (const char* text : {"Close", "Delete", "Show/Edit", "Add", "Refresh", "Export", "Diagrams", "Labels...", "Import", "Change...",
                                     "Recent changes"}) {
                const core::GradBtn* b = list->button(text);
                ASSERT_NE(b, nullptr) << text;
                // Each button must be at least as wide as its size hint, so its caption is not
                // clipped, and must lie wholly inside the window.
                EXPECT_GE(b->width(), b->sizeHint().width()) << when << ": " << b->text().toStdString();
                EXPECT_TRUE(list->rect().contains(QRect(b->mapTo(list, QPoint(0, 0)), b->size()))) << when << ": " << b->text().toStdString();
            }
        };
        whole("default size");
        list->resize(list->minimumSize());
        whole("smallest size");
        // Minimum width but the current height, then the panel opened, to check the narrowest
        // layout with the search panel.
        list->resize(list->minimumSize().width(), list->height());
        list->toggleFilter();
        whole("smallest size with the search panel");
        list->toggleFilter();
    });
}

TEST_F(SampleList, TheFilterBarTogglesTheSearchPanelAndEveryShowingClearsIt)
{
    int calls[2] = {0, 0};
    samples::setSearchPanelFactory([&calls](samples::Tsamplet2&) { return std::make_unique<CountingPanel>(calls); });
    inList([&] {
        EXPECT_FALSE(list->filterShown());
        // Showing the list once called szurotorol and collapseAll once each.
        EXPECT_EQ(calls[0], 1);
        EXPECT_EQ(calls[1], 1);
        // The third label of the filter bar is the vertical Filter caption.
        auto* caption = list->filterBar()->findChildren<QLabel*>().value(2);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), "F\ni\nl\nt\ne\nr");
        // room for the grid to give: the button row alone may hold the window at a
        // width where the panel can only be added beside the grid
        list->resize(list->width() + 400, list->height());
        QCoreApplication::processEvents();
        // Widths before opening, to check that the panel takes room from the grid and gives it
        // back.
        const int gridBefore = list->grid()->width();
        const int windowBefore = list->width();
        click(caption);
        EXPECT_TRUE(list->filterShown());
        EXPECT_TRUE(list->searchHost()->isAncestorOf(list->searchPanel()->widget()));
        EXPECT_LT(list->grid()->width(), gridBefore);
        click(list->filterBar()->findChildren<QLabel*>().value(0));  // the upper arrow
        EXPECT_FALSE(list->filterShown());
        // closed, the panel gives its width back to the grid, whose columns take it
        EXPECT_EQ(list->width(), windowBefore);
        EXPECT_EQ(list->grid()->width(), gridBefore);
        EXPECT_TRUE(testing_support::columnsFit(list->grid()));
    });
    // A second showing calls szurotorol again, so each opening clears the search.
    inList([&] { EXPECT_EQ(calls[0], 2); });
    samples::setSearchPanelFactory({});
}
