// The macroscopic and microscopic descriptions and their components against a
// real server: loaded only in the descriptive edition, inserted then updated,
// emptied for a sample without rows, and one component panel for both kinds.

#include "samplewindows.h"

#include "buildconfig.h"

#include "controls/idfield.h"
#include "controls/numberedit.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "reference/forms_reference.h"
#include "samples/sections/macromicro/componentm.h"
#include "samples/sections/macromicro/components.h"
#include "samples/sections/macromicro/macro_page.h"
#include "samples/sections/macromicro/micro_page.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace samplestest;

namespace {

// Fixture for the description tests: it forces the descriptive edition and builds the reference
// forms that the pick buttons open. It also reads the keys of the White colour and the N7 Munsell
// code once, so tests can compare stored ids with them.
class MacroMicro : public SampleWindows {
protected:
    void SetUp() override
    {
        SampleWindows::SetUp();
        // The edition is overwritten after the base SetUp, so these tests do not depend on the
        // edition the program was built with; BuiltEdition below uses the base fixture to check
        // that case.
        dm->edition_code = core::Edition::Descriptive;
        // The forms are created after the base SetUp and destroyed before the base TearDown, so
        // they never outlive what the base fixture sets up.
        reference::createForms();
        user->modal.dismissUnexpected(true);
        // Both keys are kept as text because they are spliced into SQL and compared with the text
        // that concat_ws returns.
        white = scalar("select color_id from colort where color_name='White'");
        n7 = scalar("select munsell_id from munsellt where munsell_kod='N7'");
    }
    void TearDown() override
    {
        // Teardown runs in reverse order of SetUp.
        reference::destroyForms();
        SampleWindows::TearDown();
    }
    // The section is looked up by name and cast; the cast yields null when the name finds a
    // section of another type.
    samples::MacroSection* macro() const { return dynamic_cast<samples::MacroSection*>(editor->section("macrdesc")); }
    // Same as macro(), for the microscopic section.
    samples::MicroSection* micro() const { return dynamic_cast<samples::MicroSection*>(editor->section("micrdesc")); }
    // Presses the page's Save and then lets pending work finish, so the database and the page
    // state can be checked right after.
    void save(QWidget* page)
    {
        press(page, "Save");
        settle();
    }
    QString macroRow(const QString& s)
    {
        // Returns surface, bulk, color_id, munsell_id, ori_id and por_id joined by '|'. Each null
        // is written as '-' so every column keeps its position. For example, a row with only a
        // surface and a colour reads "It's smooth|-|<white>|-|-|-".
        return scalar("select concat_ws('|', coalesce(surface, '-'), coalesce(bulk, '-'), coalesce(color_id::text, '-'), coalesce(munsell_id::text, '-'),"
                      " coalesce(ori_id::text, '-'), coalesce(por_id::text, '-')) from macroscop_desc where sample_id=" +
                      s);
    }
    QString microRow(const QString& s)
    {
        // Returns homogen, matrix_com, npcom, surface_desc and bulk_desc in that order, with '-'
        // for each null.
        return scalar("select concat_ws('|', coalesce(homogen, '-'), coalesce(matrix_com, '-'), coalesce(npcom, '-'), coalesce(surface_desc, '-'),"
                      " coalesce(bulk_desc, '-')) from microscop_desc where sample_id=" +
                      s);
    }
    // the action as the user reaches it: the page's button where the kind has one, else the list's pop-up item
    void button(samples::ComponentPanel* p, int i)
    {
        // The index means the same action on the button and in the pop-up menu: the tests use 0
        // for new, 1 for edit and 2 for delete.
        if (core::GradBtn* b = p->button(i)) b->click();
        else p->popupMenu()->actions().at(i)->trigger();
        // Lets the dialog and any statements triggered by the action finish before the caller
        // checks the result.
        settle();
    }
    // Keys read in SetUp: the colort row named White and the munsellt row coded N7.
    QString white, n7;
};

// the two kinds: where the panel lives and how its table is named
struct Kind {
    // Label shown through SCOPED_TRACE, so a failure tells which kind it came from.
    const char* name;
    // Built lazily because the section only exists once the editor is open.
    std::function<samples::ComponentPanel*()> panel;
    // Tree node code to select before using the panel: 7 for macroscopic, 8 for microscopic.
    int node;
    // Component table, its key column, and the sequence the key is drawn from.
    QString table, key, sequence;
};

}  // namespace

// A stored description is only read and its node only selectable when the edition is descriptive;
// the other edition must not even query the tables.
TEST_F(MacroMicro, OnlyTheDescriptiveEditionLoadsTheDescriptions)
{
    const QString s = addSample("Edition");
    scalar("insert into macroscop_desc (sample_id, surface) values (" + s + ", 'Smooth') returning 1");
    // Runs the stone edition first, then the descriptive one, on the same sample.
    for (const bool descriptive : {false, true}) {
        dm->edition_code = descriptive ? core::Edition::Descriptive : core::Edition::Stone;
        // The editor dialog is rejected as soon as it shows, so showModal returns and the
        // statements it loaded can be inspected.
        user->modal.on("Tsamplem2", [](QDialog* d) { d->reject(); });
        editor->setSampleId(s);
        const QStringList sent = statementsDuring([&] { core::showModal(editor); });
        // Keeps only statements that touch the description tables, the component tables, or the
        // orientation and porosity lookups. The descriptive edition sends six of them; the other
        // edition sends none.
        const QStringList ours = sent.filter(QRegularExpression("macroscop_desc|microscop_desc|_komp|orientation|porosity"));
        EXPECT_EQ(ours.size(), descriptive ? 6 : 0) << ours.join("\n").toStdString();
        EXPECT_EQ(macro()->surface()->toPlainText(), descriptive ? "Smooth" : "");
        inEditor(s, [&] { EXPECT_EQ(editor->selectNode(7), descriptive); });
    }
}

// CI builds both editions; each must show the pages of its own (the fixture
// leaves the edition the program was built with).
using BuiltEdition = SampleWindows;
// Uses the build macro rather than the fixture's edition, so each CI build checks the pages of its
// own edition.
TEST_F(BuiltEdition, DecidesWhetherTheDescriptionsAreThere)
{
#if defined(SAXORA_EDITION_CODE_EDITION_DESCRIPTIVE)
    const bool built = true;
#else
    const bool built = false;
#endif
    EXPECT_EQ(dm->edition_code == core::Edition::Descriptive, built);
    const QString s = addSample("Built edition");
    inEditor(s, [&] {
        EXPECT_EQ(editor->selectNode(7), built);
        // When node 7 cannot be selected, the editor stays on the identification page.
        EXPECT_EQ(editor->currentPageName(), built ? "macr_desc" : "identification");
        EXPECT_EQ(editor->selectNode(8), built);
    });
}

// A new macroscopic description is inserted on the first save and updated on the second. Blank
// entries in the combo boxes and a cleared pick field must be stored as null.
TEST_F(MacroMicro, TheMacroscopicDescriptionIsInsertedThenUpdatedAndTheNoneEntriesAreNull)
{
    const QString s = addSample("Macro");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(7));
        EXPECT_EQ(editor->currentPageName(), "macr_desc");
        // "N" before any row exists; after the first save it becomes "I".
        EXPECT_EQ(macro()->state(), "N");
        EXPECT_EQ(macro()->orientation()->itemText(0), "");
        // The orientation list has one blank entry in front of one entry per orientation row; the
        // blank entry stands for null.
        EXPECT_EQ(macro()->orientation()->count(), 1 + count("orientation"));
        // The list handler is registered before the pick button is clicked, because the click
        // opens the list modally.
        pickFromList("Tcolort", "color_id", white);
        macro()->colour()->pickButton()->click();
        pickFromList("Tmunsellt", "munsell_id", n7);
        macro()->munsell()->pickButton()->click();
        EXPECT_EQ(macro()->munsell()->name(), "N7");
        macro()->orientation()->setCurrentIndex(macro()->orientation()->findText("Parallel"));
        macro()->surface()->setPlainText("It's smooth");
        save(macro()->page());
        // Surface and picked keys are stored as given. Bulk and porosity were never set, so they
        // are null.
        EXPECT_EQ(macroRow(s), "It's smooth|-|" + white + "|" + n7 + "|5|-");
        EXPECT_EQ(macro()->state(), "I");
        // Index 0 is the blank entry, so ori_id must become null on the update.
        macro()->orientation()->setCurrentIndex(0);
        macro()->porosity()->setCurrentIndex(2);
        macro()->colour()->clearButton()->click();
        macro()->bulk()->setPlainText("Fine");
        // Exactly one statement, an update, proves the page does not insert a second row.
        const QStringList sent = pageStatementsDuring([&] { save(macro()->page()); });
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].startsWith("update macroscop_desc")) << sent[0].toStdString();
        // The porosity stored is the data of the combo item that was chosen, not its position.
        EXPECT_EQ(macroRow(s), "It's smooth|Fine|-|" + n7 + "|-|" + macro()->porosity()->itemData(2).toString());
    });
    // Neither save may have shown any prompt.
    EXPECT_TRUE(user->prompter.shown().empty()) << user->prompter.lastNotice().toStdString();
}

TEST_F(MacroMicro, TheMicroscopicDescriptionNeedsItsHomogeneityAndIsInsertedThenUpdated)
{
    const QString s = addSample("Micro");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(8));
        EXPECT_EQ(editor->currentPageName(), "micr_desc");
        micro()->matrixComment()->setPlainText("Micritic");
        // Without a homogeneity choice, the save sends nothing and only gives the homogenityEmpty
        // notice.
        EXPECT_TRUE(statementsDuring([&] { save(micro()->page()); }).isEmpty());
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::homogenityEmpty}));
        // the caption chooses as the radio button does
        QLabel* caption = nullptr;
        // The caption is found by its text. Clicking it must check the radio button beside it.
        for (QLabel* l : micro()->page()->findChildren<QLabel*>())
            if (l->text() == "inhomogenous") caption = l;
        ASSERT_NE(caption, nullptr);
        click(caption);
        EXPECT_TRUE(micro()->inhomogenous()->isChecked());
        save(micro()->page());
        // Inhomogeneous is stored as 'i'; the other columns are still null.
        EXPECT_EQ(microRow(s), "i|Micritic|-|-|-");
        micro()->homogenous()->setChecked(true);
        micro()->npComment()->setPlainText("Quartz");
        micro()->surface()->setPlainText("Rind");
        // A cleared comment is stored as null, so the expected row shows '-' for matrix_com.
        micro()->matrixComment()->clear();
        save(micro()->page());
        EXPECT_EQ(microRow(s), "h|-|Quartz|Rind|-");
        // One row after two saves: the second save updated the row.
        EXPECT_EQ(count("microscop_desc"), 1);
    });
}

// Opening a described sample and then a bare one must clear every field. Saving the bare sample
// must write only what was typed there and leave the described sample untouched.
TEST_F(MacroMicro, ASampleWithoutDescriptionsShowsEmptyPagesAndItsSaveHoldsOnlyWhatWasTyped)
{
    const QString a = addSample("Described");
    const QString b = addSample("Bare");
    // The insert gives no column list, so the values follow the table's column order. That order
    // is the one macroRow reads.
    scalar("insert into macroscop_desc values (" + a + ", 'Smooth', 'Fine', " + white + ", " + n7 + ", 2, 3) returning 1");
    scalar("insert into microscop_desc values (" + a + ", 'h', 'Micritic', 'Quartz', 'Rind', 'Fresh') returning 1");
    scalar("insert into sample_macr_komp (sample_id, component, color_id, size, freq_id, description) values (" + a + ", 'Grit', " + white + ", 0.5, 3, 'Rounded') returning 1");
    scalar("insert into sample_micr_komp (sample_id, component, munsell_id, size, freq_id) values (" + a + ", 'Quartz', " + n7 + ", 0.02, 1) returning 1");
    // Snapshot of sample a's rows, compared after b has been saved to show that a was not touched.
    const QString macroOfA = macroRow(a), microOfA = microRow(a);
    // Sample a is opened first, so every field holds a value before b is loaded.
    inEditor(a, [&] {
        EXPECT_EQ(macro()->colour()->name(), "White");
        EXPECT_EQ(macro()->orientation()->currentData().toInt(), 2);
        EXPECT_TRUE(micro()->homogenous()->isChecked());
        EXPECT_EQ(macro()->components()->detail("description")->text(), "Rounded");
        EXPECT_EQ(micro()->components()->detail("munsell_kod")->text(), "N7");
    });
    inEditor(b, [&] {
        EXPECT_EQ(macro()->state(), "N");
        EXPECT_EQ(micro()->state(), "N");
        EXPECT_TRUE(macro()->colour()->name().isEmpty() && macro()->colour()->id().isEmpty());
        EXPECT_TRUE(macro()->munsell()->id().isEmpty());
        EXPECT_EQ(macro()->orientation()->currentIndex(), 0);
        EXPECT_EQ(macro()->porosity()->currentIndex(), 0);
        EXPECT_TRUE(macro()->surface()->toPlainText().isEmpty() && macro()->bulk()->toPlainText().isEmpty());
        EXPECT_FALSE(micro()->homogenous()->isChecked() || micro()->inhomogenous()->isChecked());
        for (QPlainTextEdit* t : {micro()->matrixComment(), micro()->npComment(), micro()->surface(), micro()->bulk()})
            EXPECT_TRUE(t->toPlainText().isEmpty());
        // Both component panels must show no rows and empty detail fields.
        for (samples::ComponentPanel* p : {macro()->components(), micro()->components()}) {
            EXPECT_EQ(p->list()->rowCount(), 0);
            for (const char* c : {"color_name", "munsell_kod", "size", "freq_name", "description"}) EXPECT_TRUE(p->detail(c)->text().isEmpty()) << c;
        }
        macro()->bulk()->setPlainText("Coarse");
        save(macro()->page());
        micro()->inhomogenous()->setChecked(true);
        save(micro()->page());
    });
    // Only the typed bulk text was stored; every other column is null.
    EXPECT_EQ(macroRow(b), "-|Coarse|-|-|-|-");
    // Only the homogeneity was chosen, so only that column is set.
    EXPECT_EQ(microRow(b), "i|-|-|-|-");
    EXPECT_EQ(macroRow(a), macroOfA);
    EXPECT_EQ(microRow(a), microOfA);
    EXPECT_TRUE(user->prompter.shown().empty()) << user->prompter.lastNotice().toStdString();
}

// The rows are inserted after the editor has loaded the sample, so each page saves as if no row
// existed.
TEST_F(MacroMicro, ADescriptionThatAnotherUserMadeMeanwhileIsAskedAboutAndOverwrittenOnRequest)
{
    const QString s = addSample("Race");
    inEditor(s, [&] {
        scalar("insert into macroscop_desc (sample_id, surface) values (" + s + ", 'theirs') returning 1");
        scalar("insert into microscop_desc (sample_id, homogen) values (" + s + ", 'h') returning 1");
        macro()->surface()->setPlainText("mine");
        // The conflict answer is set again before the second save, so each page is given its own
        // answer.
        user->prompter.chooseOnConflict(core::ConcurrentChoice::Proceed);
        save(macro()->page());
        micro()->inhomogenous()->setChecked(true);
        user->prompter.chooseOnConflict(core::ConcurrentChoice::Proceed);
        save(micro()->page());
    });
    // each page asks about the other user's row, and "Overwrite" updates it
    ASSERT_EQ(user->prompter.conflicts().size(), 2u);
    EXPECT_EQ(user->prompter.conflicts()[0].changes.at(0).table, "macroscop_desc");
    EXPECT_EQ(user->prompter.conflicts()[1].changes.at(0).table, "microscop_desc");
    // The overwrite replaced the other user's surface with "mine"; the other columns of the row
    // stay null.
    EXPECT_EQ(macroRow(s), "mine|-|-|-|-|-");
    EXPECT_EQ(microRow(s), "i|-|-|-|-");
}

// Runs the same component scenario for both kinds. Adding a row to another sample checks that the
// delete only removes rows of the edited sample.
TEST_F(MacroMicro, ComponentsOfBothKindsAreAddedEditedAndDeleted)
{
    const std::vector<Kind> kinds = {
        {"macr", [this] { return macro()->components(); }, 7, "sample_macr_komp", "macr_komp_id", "samp_komp"},
        {"micr", [this] { return micro()->components(); }, 8, "sample_micr_komp", "micr_komp_id", "samp_komp_micr"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString s = addSample(QString("Components ") + k.name);
        const QString other = addSample(QString("Other ") + k.name);
        // This row belongs to another sample and must survive the delete at the end.
        scalar("insert into " + k.table + " (sample_id, component) values (" + other + ", 'Not mine') returning 1");
        inEditor(s, [&] {
            editor->selectNode(k.node);
            samples::ComponentPanel* p = k.panel();
            // Edit and Delete of an empty list do nothing
            EXPECT_TRUE(statementsDuring([&] {
                            p->editComponent();
                            p->deleteComponent();
                        }).isEmpty());
            // New: the proposed name counts the listed components; an empty name keeps the dialog open
            QString proposed;
            when<samples::Tcomponentm>("Tcomponentm", [&](samples::Tcomponentm* d) {
                proposed = d->nameEdit()->text();
                // A new component starts with no colour, no size and the first frequency entry.
                EXPECT_TRUE(d->colour()->id().isEmpty() && d->sizeEdit()->text().isEmpty() && d->frequency()->currentIndex() == 0);
                d->nameEdit()->clear();
                d->ok();
                EXPECT_TRUE(d->isVisible()) << "Ok without a name does nothing";
                d->nameEdit()->setText("Grit");
                pickFromList("Tcolort", "color_id", white);
                d->colour()->pickButton()->click();
                // "1-2" is refused as not a number, and the dialog stays open for another try.
                d->sizeEdit()->setText("1-2");
                d->ok();
                EXPECT_EQ(user->prompter.lastNotice(), core::notANumber("Size(mm)"));
                // A size with many decimals must be stored and shown unchanged.
                d->sizeEdit()->setText("0.70923456");
                d->frequency()->setCurrentIndex(d->frequency()->findData(3));
                d->descriptionEdit()->setPlainText("It's rounded");
                d->ok();
                EXPECT_FALSE(d->isVisible());
            });
            button(p, 0);
            // The proposed name counts the listed components plus one: an empty list gives
            // Component1, one row gives Component2.
            EXPECT_EQ(proposed, "Component1");
            const QString key = scalar("select " + k.key + " from " + k.table + " where sample_id=" + s);
            // The key must be the latest value of the kind's sequence, which shows the insert drew
            // it from that sequence.
            EXPECT_EQ(key, scalar("select last_value from " + k.sequence));
            // The dialog keeps the new key, so a later Edit updates this row.
            EXPECT_EQ(p->dialog()->key(), key);
            // concat_ws skips the null munsell_id, so five fields are expected instead of six.
            EXPECT_EQ(scalar("select concat_ws('|', component, color_id, munsell_id, size, freq_id, description) from " + k.table + " where sample_id=" + s),
                      "Grit|" + white + "|0.70923456|3|It's rounded");
            EXPECT_EQ(p->detail("color_name")->text(), "White");
            EXPECT_EQ(p->detail("size")->text(), "0.70923456");
            EXPECT_EQ(p->detail("freq_name")->text(), scalar("select freq_name from freqt where freq_id=3"));

            when<samples::Tcomponentm>("Tcomponentm", [&](samples::Tcomponentm* d) {
                proposed = d->nameEdit()->text();
                // Rejecting the dialog saves nothing; the proposed name is all that is checked.
                d->reject();
            });
            button(p, 0);
            EXPECT_EQ(proposed, "Component2");

            // Edit shows the component and saves it by its key
            when<samples::Tcomponentm>("Tcomponentm", [&](samples::Tcomponentm* d) {
                EXPECT_EQ(d->nameEdit()->text(), "Grit");
                EXPECT_EQ(d->colour()->name(), "White");
                EXPECT_EQ(d->sizeEdit()->text(), "0.70923456");
                EXPECT_EQ(d->frequency()->currentData().toInt(), 3);
                EXPECT_EQ(d->descriptionEdit()->toPlainText(), "It's rounded");
                d->colour()->clearButton()->click();
                pickFromList("Tmunsellt", "munsell_id", n7);
                d->munsell()->pickButton()->click();
                d->frequency()->setCurrentIndex(0);
                d->sizeEdit()->clear();
                d->descriptionEdit()->clear();
                d->ok();
            });
            button(p, 1);
            // Nulls are turned into -1 or '-' so each cleared field stays visible. The same key
            // shows the row was updated in place.
            EXPECT_EQ(scalar("select concat_ws('|', " + k.key + ", component, coalesce(color_id, -1), munsell_id, coalesce(size, -1), coalesce(freq_id, -1),"
                                                                " coalesce(description, '-')) from " +
                             k.table + " where sample_id=" + s),
                      key + "|Grit|-1|" + n7 + "|-1|-1|-");
            EXPECT_EQ(p->detail("munsell_kod")->text(), "N7");

            // Delete: the right D, no question
            button(p, 2);
            EXPECT_EQ(p->list()->rowCount(), 0);
        });
        EXPECT_EQ(count(k.table + " where sample_id=" + s), 0);
        EXPECT_EQ(count(k.table + " where sample_id=" + other), 1);
        EXPECT_EQ(user->prompter.questions(), QStringList());
        // The single notice is the one from the refused "1-2" size.
        EXPECT_EQ(user->prompter.notices(), QStringList({core::notANumber("Size(mm)")}));
        // Clears the prompter so the second kind starts with empty lists.
        user->prompter.clear();
    }
}

TEST_F(MacroMicro, ComponentActionsCheckTheirRights)
{
    const QString s = addSample("Rights");
    scalar("insert into sample_macr_komp (sample_id, component) values (" + s + ", 'Grit') returning 1");
    scalar("insert into sample_micr_komp (sample_id, component) values (" + s + ", 'Quartz') returning 1");
    // Makes the editor user the sample's creator.
    scalar("update samplet set letre_user=(select user_id from users where user_name='editor') where sample_id=" + s + " returning 1");
    struct Case {
        QString user;
        bool change, remove;
    };
    // viewer may do nothing, editor may add and edit but not delete, admin may do all three.
    for (const Case& c : std::vector<Case>{{"viewer", false, false}, {"editor", true, false}, {"admin", true, true}}) {
        SCOPED_TRACE(c.user.toStdString());
        loginAs(c.user);
        user->prompter.clear();
        inEditor(s, [&] {
            for (samples::ComponentPanel* p : {macro()->components(), micro()->components()}) {
                int opened = 0;
                if (c.change)
                    for (int i = 0; i < 2; ++i) when<samples::Tcomponentm>("Tcomponentm", [&](samples::Tcomponentm* d) { ++opened, d->reject(); });
                p->newComponent();
                p->editComponent();
                EXPECT_EQ(opened, c.change ? 2 : 0);
                p->deleteComponent();
                EXPECT_EQ(p->list()->rowCount(), c.remove ? 0 : 1);
            }
        });
        // Each of the two panels adds two refusals when changes are barred and one when deletes
        // are barred. viewer: 2*(2+1)=6, editor: 2*(0+1)=2, admin: 0.
        const int refused = 2 * ((c.change ? 0 : 2) + (c.remove ? 0 : 1));
        EXPECT_EQ(user->prompter.notices(), QStringList(refused, msg::noRight));
    }
}
