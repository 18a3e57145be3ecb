/*
 * Tests for the sample editor as a whole: its node tree, how selecting a node chooses a page and
 * filters literature lists that are already loaded, how the sections registered with the forms
 * load and where a failing load stops, the statements sent when a sample opens, the close guard
 * for unsaved changes, and the buttons and popup items that call registered actions. Several tests
 * replace a section by destroying the forms, registering their own section and creating the forms
 * again, then register a plain Section under the same name at the end. Tests that install
 * literature or measurement actions set them back to empty when done.
 */
#include "samplewindows.h"

#include "core/messages.h"
#include "samples/editor/samplem2_hooks.h"
#include "samples/forms_samples.h"
#include "samples/sections/description/desc_page.h"
#include "samples/sections/literature/litlinks.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace samplestest;

namespace {

class Editor : public SampleWindows {
protected:
    samples::DescSection* desc() const { return dynamic_cast<samples::DescSection*>(editor->section("desc")); }
};

// the fixed nodes as the tree shows them, with the measurement and analysis nodes of a sample
QStringList expectedTree(bool descriptive, const QStringList& under331, const QStringList& under35)
{
    // Each line is indentation for depth, the node code, the id (0 for fixed nodes) and the
    // caption. Measurement lines go after node 331 and analysis lines after node 35; the
    // descriptive edition adds nodes 7 and 8 at the end.
    QStringList t = {"1 0 Identification", "2 0 Description", "3 0 Methods", "  31 0 Color and Fabric",
                     "  32 0 Physical properties", "  33 0 Mineralogical Composition", "    331 0 Macroscopical"};
    t += under331;
    t += {"    332 0 Microscopical", "    333 0 X-Ray Diffraction", "    334 0 Infrared Investigation",
          "    335 0 Cathodoluminescence Investigation", "  34 0 Isotopical Investigation", "    341 0 Stable",
          "    342 0 Radiogene", "  35 0 Chemical Composition"};
    t += under35;
    t += {"  36 0 ESR", "  37 0 FA and QTA", "4 0 Conservation and Restauration", "5 0 Photos", "6 0 Literature"};
    if (descriptive) t += {"7 0 Macroscopic Description", "8 0 Microscopic Description"};
    return t;
}

}  // namespace

TEST_F(Editor, TheTreeHasEveryNodeInOrderWithTheSamplesMeasurementsAndAnalyses)
{
    const QString s = addSample("Tree");
    const QString m1 = scalar("insert into meresek (id, tipus, mit_mer, meres_nev) values (" + s + ", 331, 5, 'Rim') returning meres_id");
    const QString m2 = scalar("insert into meresek (id, tipus) values (" + s + ", 331) returning meres_id");
    // The three expected captions below cover a named measurement, one with neither name nor
    // mit_mer, and one with only mit_mer; they are numbered in insertion order.
    const QString m3 = scalar("insert into meresek (id, tipus, mit_mer) values (" + s + ", 331, 2) returning meres_id");
    // a1 uses the method last by name and a2 the first; anal lists a2 before a1, so analyses are
    // expected in method-name order, not in insertion order.
    const QString a1 = scalar("insert into alk_met (sample_id, met_id) values (" + s + ", (select metod_id from metodt order by metod_name desc limit 1)) returning alkmet_id");
    const QString a2 = scalar("insert into alk_met (sample_id, met_id) values (" + s + ", (select metod_id from metodt order by metod_name limit 1)) returning alkmet_id");
    const QString n1 = scalar("select metod_name from alk_mettorzs where alkmet_id=" + a1);
    const QString n2 = scalar("select metod_name from alk_mettorzs where alkmet_id=" + a2);
    const QStringList meas = {"      3310 " + m1 + " Nr. 1 (Rim)", "      3310 " + m2 + " Nr. 2 ( )", "      3310 " + m3 + " Nr. 3 (Matrix)"};
    const QStringList anal = {"    350 " + a2 + " " + n2, "    350 " + a1 + " " + n1};
    for (const bool descriptive : {false, true}) {
        // The edition alone decides whether nodes 7 and 8 appear, so each pass compares against
        // the matching expected tree.
        dm->edition_code = descriptive ? core::Edition::Descriptive : core::Edition::Stone;
        inEditor(s, [&] {
            EXPECT_EQ(treeLines(), expectedTree(descriptive, meas, anal)) << descriptive;
            EXPECT_TRUE(editor->treeReady());
            EXPECT_EQ(editor->currentPageName(), "identification");
            EXPECT_EQ(editor->windowTitle(), "Samples(Edit)  Tree");
            // Every node that has children must be open.
            for (QTreeWidgetItemIterator it(editor->tree()); *it; ++it) EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded());
        });
    }
}

TEST_F(Editor, ASampleWithoutMeasurementsShowsTheSevenTypeNodesWithoutChildren)
{
    const QString s = addSample("Bare");
    // The expected tree follows whichever edition the fixture set up.
    inEditor(s, [&] { EXPECT_EQ(treeLines(), expectedTree(dm->edition_code == core::Edition::Descriptive, {}, {})); });  // as built
}

TEST_F(Editor, NodeDispatchShowsPagesAndFiltersTheLoadedLinkLists)
{
    const QString s = fullSample("Links");
    const QString m = scalar("select meres_id from meresek where tipus=331 and id=" + s);
    inEditor(s, [&] {
        db::Query* links = editor->dataset(samples::litLinksDataset);
        db::Query* grouped = editor->dataset(samples::litGroupedDataset);
        ASSERT_TRUE(links->isActive());
        struct Case {
            int code;
            int id;
            QString page;
            QString linkFilter;
            bool linksFiltered;
        };
        // The cases run in this order and depend on it: nodes 3 and 33 keep the page and filter of
        // the node before them, and nodes 4, 6 and 1 keep "type=10" left by node 37.
        const std::vector<Case> cases = {
            {2, 0, "descrition", "type=1", true},
            {3, 0, "descrition", "type=1", true},  // "Methods": page and filters stay
            {31, 0, "color", "type=2", true},
            {33, 0, "color", "type=2", true},  // "Mineralogical Composition": page and filters stay
            {32, 0, "phisical", "type=3", true},
            {331, 0, "mineral_mac", "type=4", true},
            {3310, m.toInt(), "mineral_mac", "type=4 and meres_id=" + m, true},
            {34, 0, "isotopical", "type=11 or type=12", true},
            {341, 0, "isotopical", "type=11", true},
            {342, 0, "isotopical", "type=12", true},
            {36, 0, "esr", "type=9", true},
            {37, 0, "fa", "type=10", true},
            {4, 0, "conservation", "type=10", true},  // no literature on this page: the list stays filtered
            {6, 0, "literatur", "type=10", true},     // the grouped list only
            {1, 0, "identification", "type=10", true},
        };
        // A filter the dispatch would never set, so the check after the loop proves that node 6
        // removed it.
        grouped->applyFilter("type=99");
        const QStringList sent = statementsDuring([&] {
            for (const Case& c : cases) {
                ASSERT_TRUE(editor->selectNode(c.code, c.id)) << c.code;
                EXPECT_EQ(editor->currentPageName(), c.page) << c.code;
                EXPECT_EQ(links->filter(), c.linkFilter) << c.code;
                EXPECT_EQ(links->filtered(), c.linksFiltered) << c.code;
            }
        });
        // the dispatch only filters what is loaded; a technique's type node reads its description again
        EXPECT_EQ(sent, QStringList({"select mac_desc from samplet where sample_id=" + s})) << sent.join("\n").toStdString();
        EXPECT_FALSE(grouped->filtered()) << "node 6 shows the grouped list unfiltered";
        // With the "type=1" filter in place, the description page's link list shows a single row.
        ASSERT_TRUE(editor->selectNode(2));
        EXPECT_EQ(links->rowCount(), 1);
        EXPECT_EQ(desc()->links()->grid()->currentText("mnemonic"), "Kis 2001");
        ASSERT_TRUE(editor->selectNode(3310, m.toInt()));
        EXPECT_EQ(links->rowCount(), 1);
    });
}

namespace {
// a section as a later issue adds one: records the nodes it is routed
class RecordingSection : public samples::Section {
public:
    RecordingSection(samples::Tsamplem2& e, QStringList* seen) : Section(e), seen_(seen) {}
    std::vector<samples::NodeRoute> routes() override
    {
        // The predicate claims every node code and the action records it, so any node routed at
        // all shows up in seen.
        return {samples::NodeRoute::run([](int) { return true; },
                                        [this](const samples::TreeNode& n) { *seen_ << QString::number(n.code); })};
    }

private:
    QStringList* seen_;
};
}  // namespace

TEST_F(Editor, NodeSelectionsCountOnlyWhenTheTreeIsReady)
{
    QStringList seen;
    // Rebuilds the forms with the recorder registered; the editor pointer is fetched again because
    // the old forms are gone.
    samples::destroyForms();
    samples::registerSection({"recorder", 1000, false, [&seen](samples::Tsamplem2& e) {
                                  return std::make_unique<RecordingSection>(e, &seen);
                              }});
    samples::createForms();
    editor = samples::sampleEditor();
    const QString s = addSample("Ready");
    inEditor(s, [&] {
        EXPECT_TRUE(seen.isEmpty()) << "building the tree selects no node";
        editor->selectNode(2);
        EXPECT_EQ(seen, QStringList({"2"}));
        seen.clear();
        // menu() clears and rebuilds the tree; seen staying empty shows that the selection moves
        // during the rebuild are not routed to sections.
        editor->menu();  // clearing and rebuilding moves the selection
        EXPECT_TRUE(seen.isEmpty()) << seen.join(",").toStdString();
        EXPECT_EQ(editor->currentPageName(), "identification");
        editor->clearTree();
        EXPECT_FALSE(editor->treeReady());
    });
    samples::destroyForms();
    // Registers a plain Section under the same name, so later forms no longer hold the lambda that
    // points at this test's local list.
    samples::registerSection({"recorder", 1000, false, [](samples::Tsamplem2& e) { return std::make_unique<samples::Section>(e); }});
}

namespace {
// a section whose load fails, and one after it
class FailingSection : public samples::Section {
public:
    using Section::Section;
    // Every load raises a database error, which the editor has to report.
    void load() override { throw db::DbError("relation \"nowhere\" does not exist"); }
};
class LaterSection : public samples::Section {
public:
    LaterSection(samples::Tsamplem2& e, bool* loaded) : Section(e), loaded_(loaded) {}
    void load() override { *loaded_ = true; }

private:
    bool* loaded_;
};
}  // namespace

TEST_F(Editor, TheWholeSampleLoadStopsAtTheFirstFailure)
{
    bool later = false;
    samples::destroyForms();
    samples::registerSection({"failing", samples::stage::Colour, false, [](samples::Tsamplem2& e) { return std::make_unique<FailingSection>(e); }});
    // later is registered at a later stage than failing, so it shows whether loading continues
    // past the failure.
    samples::registerSection({"later", samples::stage::Physical, false, [&later](samples::Tsamplem2& e) { return std::make_unique<LaterSection>(e, &later); }});
    samples::createForms();
    editor = samples::sampleEditor();
    const QString s = addSample("Half");
    // A description set before opening; it appears on screen, which shows the stages before the
    // failure did load.
    scalar("update samplet set description='loaded before' where sample_id=" + s + " returning 1");
    inEditor(s, [&] {
        // The error's text becomes the single notice.
        EXPECT_EQ(user->prompter.notices(), QStringList({"relation \"nowhere\" does not exist"}));
        EXPECT_FALSE(later);
        EXPECT_EQ(desc()->textBox()->toPlainText(), "loaded before");
        EXPECT_FALSE(editor->dataset(samples::litLinksDataset)->isActive()) << "the literature stage comes after the failure";
    });
    samples::destroyForms();
    // Plain sections at stage 0 replace both, so later tests load nothing extra.
    for (const char* n : {"failing", "later"})
        samples::registerSection({n, 0, false, [](samples::Tsamplem2& e) { return std::make_unique<samples::Section>(e); }});
}

TEST_F(Editor, OpeningAFullSampleSendsOneStatementPerDatasetWhateverItsRows)
{
    dm->edition_code = core::Edition::Stone;  // the descriptive edition's sections are counted elsewhere
    auto opening = [&](const QString& s) {
        QStringList sent;
        // Rejects the editor dialog as soon as it shows, so showModal returns once loading is
        // done.
        user->modal.on("Tsamplem2", [](QDialog* d) { d->reject(); });
        editor->setSampleId(s);
        sent = statementsDuring([&] { core::showModal(editor); });
        for (QString& t : sent) {
            // \b keeps a longer number that starts with the id from being replaced; with s=500001,
            // "=5000012" stays as it is.
            t.replace(QRegularExpression("=" + s + "\\b"), "=ID");
            // The two samples have different first analyses, so the id is masked before the lists
            // are compared.
            t.replace(QRegularExpression("alkmet_id=\\d+"), "alkmet_id=FIRST");  // the values of the first analysis
        }
        return sent;
    };
    scalar("select setval('gen_id', 500000)");  // keys that no statement text holds otherwise
    const QString small = fullSample("small");
    const QString big = fullSample("big");
    // big gets 40 more measurements, literature links and analyses; a matching a shows the
    // statement count does not grow with rows.
    for (int i = 0; i < 40; ++i) {
        const QString lit = scalar(QStringLiteral("insert into litt (fajta, title, mnemonic) values (3, 'R%1', 'M%1') returning lit_id").arg(i));
        scalar("insert into meresek (id, tipus) values (" + big + ", 332) returning 1");
        scalar("insert into mint_lit (sample_id, lit_id, type) values (" + big + "," + lit + ", 2) returning 1");
        scalar("insert into alk_met (sample_id, met_id) values (" + big + ", 1) returning 1");
    }
    const QStringList a = opening(small);
    const QStringList b = opening(big);
    EXPECT_EQ(a, b);
    // tree: 2, sample row, colour, literature: 2, mineral rows: 5, conservation: 2, ESR, FA/QTA,
    // physical properties, the descriptions not in the sample row: 3, measurements: 2,
    // photos: 1 (the list without the pictures; none is read until the "Photos" page shows one),
    // analyses: 1 and the first one's element and oxide values: 2, isotope rows: 1, summary isotope values: 1,
    // the version the identification page shows (for the question about another user's change): 1
    EXPECT_EQ(a.size(), 28) << a.join("\n").toStdString();
    EXPECT_TRUE(a.filter("select kep from").isEmpty());
}

TEST_F(Editor, ASampleWithoutACreatorRowLoadsItsSectionsWithEmptyIdentification)
{
    // Inserted directly rather than through addSample, so the sample has a name, short text and
    // description in its own row.
    const QString s = scalar("insert into samplet (sample_name, mint_jel, description, short_d) values ('Orphan', 3, 'text', 'sd') returning sample_id");
    const QString lit = scalar("insert into litt (fajta, title, mnemonic) values (3, 'T', 'M') returning lit_id");
    scalar("insert into mint_lit (sample_id, lit_id, type) values (" + s + "," + lit + ", 1) returning 1");
    inEditor(s, [&] {
        // Although the row holds 'Orphan', 'sd' and 'text', the identification and description
        // boxes stay empty, while the literature list below still loads its one link.
        EXPECT_TRUE(ident()->nameBox()->text().isEmpty());
        EXPECT_TRUE(ident()->shortBox()->text().isEmpty());
        EXPECT_TRUE(desc()->textBox()->toPlainText().isEmpty());
        EXPECT_TRUE(editor->createdByField()->text().isEmpty());
        EXPECT_TRUE(editor->createdDateField()->text().isEmpty());
        EXPECT_EQ(editor->dataset(samples::litLinksDataset)->rowCount(), 1);
    });
}

TEST_F(Editor, TheDescriptionIsSavedAsTypedWithoutAQuestionAndRefreshReadsItBack)
{
    const QString s = addSample("Described");
    // A tab, a newline, quotes, a semicolon and a comment marker, all of which must be stored
    // exactly as typed.
    const QString typed = "Line one\twith a tab\nIt's 'quoted'; drop table samplet; --";
    inEditor(s, [&] {
        editor->selectNode(2);
        EXPECT_EQ(editor->currentPageName(), "descrition");
        desc()->textBox()->setPlainText(typed);
        press(editor->page("descrition"), "Save");
        settle();
        EXPECT_TRUE(user->prompter.shown().empty());
        EXPECT_EQ(scalar("select description from samplet where sample_id=" + s), typed);
        // The box gets local text and the row is changed behind the editor, so the refresh has to
        // replace the box's contents with what the server holds.
        desc()->textBox()->setPlainText("scratch");
        scalar("update samplet set description='changed elsewhere' where sample_id=" + s + " returning 1");
        const QString lit = scalar("insert into litt (fajta, title, mnemonic) values (3, 'Added meanwhile', 'Nagy 2020') returning lit_id");
        scalar("insert into mint_lit (sample_id, lit_id, type) values (" + s + "," + lit + ", 1) returning 1");
        press(editor->page("descrition"), "Refresh");
        settle();
        EXPECT_EQ(desc()->textBox()->toPlainText(), "changed elsewhere");
        EXPECT_EQ(desc()->links()->grid()->currentText("mnemonic"), "Nagy 2020") << "the refresh re-reads the links";
    });
    // somebody else's sample: the right C is not enough
    loginAs("editor");
    inEditor(s, [&] {
        editor->selectNode(2);
        desc()->textBox()->setPlainText("not mine");
        press(editor->page("descrition"), "Save");
        settle();
    });
    // Only one refusal notice, and the stored description stays as the refresh showed it.
    EXPECT_EQ(user->prompter.notices(), QStringList({msg::noRight}));
    EXPECT_EQ(scalar("select description from samplet where sample_id=" + s), "changed elsewhere");
}

TEST_F(Editor, TheLinkButtonsCallTheRegisteredLiteratureDialogWithTheirPage)
{
    const QString s = fullSample("Linked");
    QStringList calls;
    // With no actions registered, the add button must be disabled.
    samples::setLitLinkActions({});
    inEditor(s, [&] {
        editor->selectNode(2);
        desc()->links()->updateButtons();
        EXPECT_FALSE(desc()->links()->addButton()->isEnabled());
        // Each action records what it was given: the panel's link type, the current literature id
        // or the current link type.
        samples::setLitLinkActions({[&](samples::LitLinkPanel& p) { calls << "add " + QString::number(p.linkType()); },
                                    [&](samples::LitLinkPanel& p) { calls << "show " + p.currentLitId(); },
                                    [&](samples::LitLinkPanel& p) { calls << "del " + p.currentType(); }});
        desc()->links()->updateButtons();
        desc()->links()->addButton()->click();
        desc()->links()->showEditButton()->click();
        desc()->links()->delButton()->click();
    });
    const QString lit = scalar("select lit_id from mint_lit where type=1 and sample_id=" + s);
    // The description page's panel uses link type 1, and the shown id is that sample's type-1
    // link.
    EXPECT_EQ(calls, QStringList({"add 1", "show " + lit, "del 1"}));
    samples::setLitLinkActions({});
}

TEST_F(Editor, ThePopupItemsFollowTheNodeAndTheRegisteredMeasurementDialog)
{
    const QString s = fullSample("Menu");
    const QString m = scalar("select meres_id from meresek where tipus=331 and id=" + s);
    const QString alk = scalar("select alkmet_id from alk_met where sample_id=" + s);
    QStringList called;
    inEditor(s, [&] {
        struct Case {
            int code;
            int id;
            bool newOn;
            bool editOn;
        };
        // New is enabled only on measurement type nodes and on a measurement; edit only on a
        // measurement; an analysis node enables neither.
        const std::vector<Case> cases = {{1, 0, false, false}, {33, 0, false, false}, {331, 0, true, false}, {342, 0, true, false}, {3310, m.toInt(), true, true}, {350, alk.toInt(), false, false}};
        // Emptied first, so the first check sees no dialog registered.
        samples::setMeasureMenuActions({});
        editor->selectNode(3310, m.toInt());
        editor->updatePopupItems();
        EXPECT_FALSE(editor->newMeasureAction()->isEnabled()) << "nothing registered yet";
        samples::setMeasureMenuActions({[&](samples::Tsamplem2&) { called << "new"; }, [&](samples::Tsamplem2&) { called << "edit"; }});
        for (const Case& c : cases) {
            ASSERT_TRUE(editor->selectNode(c.code, c.id)) << c.code;
            editor->updatePopupItems();
            EXPECT_EQ(editor->newMeasureAction()->isEnabled(), c.newOn) << c.code;
            EXPECT_EQ(editor->editMeasureAction()->isEnabled(), c.editOn) << c.code;
        }
        editor->selectNode(3310, m.toInt());
        editor->updatePopupItems();
        // Only this trigger calls an action, so called ends with just "edit"; selecting nodes and
        // updating the items call nothing.
        editor->editMeasureAction()->trigger();
    });
    EXPECT_EQ(called, QStringList({"edit"}));
    samples::setMeasureMenuActions({});
}

TEST_F(Editor, ClosingWithChangesOnAPageAsksForThatPageAndEachAnswerDoesWhatItSays)
{
    const QString s = addSample("Guarded");
    const QString question = msg::unsavedPageChanges.arg("Description");
    auto stored = [&] { return scalar("select coalesce(description, '<none>') from samplet where sample_id=" + s); };

    // what the load and the node selections fill in is no change
    inEditor(s, [&] {
        // Visiting several pages, and coming back to 2, must not count as a change.
        for (int node : {2, 31, 1, 6, 2}) editor->selectNode(node);
        editor->close();
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_TRUE(user->prompter.shown().empty());

    struct Case {
        core::UnsavedChoice choice;
        bool staysOpen;
        const char* stored;
    };
    for (const Case& c : {Case{core::UnsavedChoice::Discard, false, "<none>"},
                          Case{core::UnsavedChoice::KeepEditing, true, "<none>"},
                          Case{core::UnsavedChoice::Save, false, "Typed, then closed"}}) {
        // Each case starts from a null description, so a save is the only way "Typed, then closed"
        // gets stored.
        scalar("update samplet set description=null where sample_id=" + s + " returning 1");
        user->prompter.clear();
        // Queues the answer the close question will get.
        user->prompter.chooseOnClose(c.choice);
        inEditor(s, [&] {
            editor->selectNode(2);
            desc()->textBox()->setPlainText("Typed, then closed");
            editor->selectNode(1);  // the page with the changes is out of sight
            editor->close();        // the title bar; "Close" and Escape reject the same way
            EXPECT_EQ(editor->isVisible(), c.staysOpen);
            if (c.staysOpen) {
                EXPECT_EQ(editor->currentPageName(), "descrition") << "the page with the changes is shown";
                EXPECT_EQ(desc()->textBox()->toPlainText(), "Typed, then closed");
                user->prompter.chooseOnClose(core::UnsavedChoice::Discard);  // the fixture's closing asks again
            }
        });
        // KeepEditing is asked twice: once here, once by the fixture's own closing.
        EXPECT_EQ(user->prompter.unsavedQuestions(), (c.staysOpen ? QStringList{question, question} : QStringList{question})) << int(c.choice);
        EXPECT_EQ(stored(), c.stored) << int(c.choice);
    }

    // "Save" that is refused (somebody else's sample) keeps the editor open
    loginAs("editor");
    user->prompter.clear();
    user->prompter.chooseOnClose(core::UnsavedChoice::Save);
    // Two answers are queued: Save for this close, which is refused, and Discard for the fixture's
    // closing.
    user->prompter.chooseOnClose(core::UnsavedChoice::Discard);
    inEditor(s, [&] {
        editor->selectNode(2);
        desc()->textBox()->setPlainText("not mine");
        editor->close();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(user->prompter.notices(), QStringList{msg::noRight});
    });
    EXPECT_EQ(user->prompter.unsavedQuestions(), (QStringList{question, question}));
    // The refused save left the value from the Save case untouched.
    EXPECT_EQ(stored(), "Typed, then closed");
}

TEST_F(Editor, HistoryIsOfferedForASavedSampleOnly)
{
    const QString s = addSample("Kept");
    auto historyEnabled = [&] { return editor->findChild<QPushButton*>(QStringLiteral("history"))->isEnabled(); };
    // An empty id opens the editor on a new sample.
    inEditor(QString(), [&] { EXPECT_FALSE(historyEnabled()) << "a new sample"; });
    inEditor(s, [&] { EXPECT_TRUE(historyEnabled()) << "a saved one"; });
}

TEST_F(Editor, TheTreeOpensWideEnoughForItsLongestCaption)
{
    const QString s = addSample("Wide");
    // A long measurement name and the method with the longest name give the tree its longest
    // captions.
    scalar("insert into meresek (id, tipus, meres_nev) values (" + s + ", 335, 'Weathering rind of the northern face') returning meres_id");
    scalar("insert into alk_met (sample_id, met_id) values (" + s + ", (select metod_id from metodt order by length(metod_name) desc limit 1)) returning alkmet_id");
    inEditor(s, [&] {
        settle();
        QTreeWidget* tree = editor->tree();
        // The header fitting in the viewport means no horizontal scrolling; the tree must also
        // take at most half of the editor's width.
        EXPECT_LE(tree->header()->length(), tree->viewport()->width()) << "the tree scrolls sideways";
        EXPECT_LE(tree->width(), editor->width() / 2);
    });
}
