// The five mineralogical techniques against a real server: each page's rows and
// description land in its own table and column with its measurement, the exact
// value is checked when "Ok" is pressed, stored numbers come back unrounded.

#include "measurewindows.h"

#include "controls/idfield.h"
#include "controls/numberedit.h"
#include "core/messages.h"
#include "core/numinput.h"

#include <QComboBox>
#include <QFrame>
#include <QPlainTextEdit>

using namespace samplestest;

namespace {

// Adds nothing to MeasureWindows; the tests use its helpers directly.
class Minerals : public MeasureWindows {};

}  // namespace

TEST_F(Minerals, EveryTechniqueAddsEditsAndDeletesItsRowsAndSavesItsDescription)
{
    const QString s = addSample("Five techniques");
    const QString quartz = mineral("Quartz");
    const QString calcite = mineral("Calcite");
    struct Case {
        QString key;
        QStringList captions;  // of the overview's grid
    };
    // The last two captions swap places between techniques, so each page's own grid order is
    // checked.
    const std::vector<Case> cases = {
        {"mac", {"Mineral", "Value", "Value", "Date", "Labor"}},
        {"mic", {"Mineral", "Value", "Value", "Date", "Institute"}},
        {"xrd", {"Mineral", "Value", "Value", "Institute", "Date"}},
        {"ir", {"Mineral", "Value", "Value", "Institute", "Date"}},
        {"cl", {"Mineral", "Value", "Value", "Date", "Institute"}},
    };
    std::map<QString, QString> meres;
    // One measurement per technique, each pointing at its own institute "Lab <key>"; meres maps
    // the key to that meres_id.
    for (const samples::Technique& t : samples::techniques()) meres[t.key] = addMeasurement(s, t.tipus, "labor_kod", institute("Lab " + t.key));
    inEditor(s, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key.toStdString());
            const samples::Technique& t = *samples::techniqueByKey(c.key);
            samples::TechniqueSection* page = technique(c.key);
            const QString m = meres[c.key];
            // A from-clause fragment limited to this sample and measurement, reused with scalar
            // and count below.
            const QString rowsOfMine = t.table + " where sample_id=" + s + " and meres_id=" + m;

            ASSERT_TRUE(editor->selectNode(t.tipus));
            EXPECT_EQ(editor->currentPageName(), samples::meresTypeOfNode(t.tipus)->page);
            EXPECT_EQ(titles(page->grid()), c.captions);
            // The type node shows the overview page, where Add stays hidden.
            EXPECT_FALSE(page->addButton()->isVisibleTo(page->page())) << "rows are added to a measurement";
            page->descriptionText()->setPlainText("Described on the " + c.key + " page; it's fine");
            page->saveButton()->click();

            // A measurement node is tipus*10 plus the measurement id; for example tipus 332 gives
            // node 3320, as the other tests use.
            ASSERT_TRUE(editor->selectNode(t.tipus * 10, m.toInt()));
            // when must be registered before the click below, because the handler runs while Add
            // opens the dialog.
            when<samples::Tmineraladd>("Tmineraladd", [&](samples::Tmineraladd* d) {
                EXPECT_EQ(d->mineral()->id(), "0");
                EXPECT_TRUE(d->exact()->text().isEmpty());
                d->mineral()->set(quartz, "Quartz");
                d->scale()->setCurrentIndex(1);
                d->exact()->setText("12.5");
                // The answer is queued before ok() consumes it; the final check on pendingAnswers
                // proves every queued answer was used.
                user->prompter.answer(true);
                d->ok();
            });
            page->addButton()->click();
            // Index 1 of the scale list is stored as "++" in ertek, and 12.5 goes to pertek.
            EXPECT_EQ(scalar("select concat_ws('|', jarulek_kod, ertek, pertek) from " + rowsOfMine), quartz + "|++|12.5");
            EXPECT_EQ(column(page->grid(), "jarulek_nev"), QStringList({"Quartz"})) << "the grid was read again";

            when<samples::Tmineraladd>("Tmineraladd", [&](samples::Tmineraladd* d) {
                EXPECT_EQ(d->mineral()->name(), "Quartz");
                EXPECT_EQ(d->scale()->currentText(), "++");
                EXPECT_EQ(d->exact()->text(), "12.5");
                d->mineral()->set(calcite, "Calcite");
                // The apostrophe shows that edited scale text reaches ertek verbatim.
                d->scale()->setEditText("it's ++");
                d->exact()->clear();
                user->prompter.answer(true);
                d->ok();
            });
            page->editButton()->click();
            // concat_ws skips nulls, so without the coalesce a null pertek would drop its field
            // and give "calcite|it's ++".
            EXPECT_EQ(scalar("select concat_ws('|', jarulek_kod, ertek, coalesce(pertek::text, 'null')) from " + rowsOfMine), calcite + "|it's ++|null")
                << "an edited row keeps its measurement; an empty value is null";
            EXPECT_EQ(column(page->grid(), "ertek"), QStringList({"it's ++"}));

            // Delete asks first; this "yes" lets it go through.
            user->prompter.answer(true);
            page->delButton()->click();
            EXPECT_EQ(count(rowsOfMine), 0);
            EXPECT_TRUE(column(page->grid(), "jarulek_nev").isEmpty());
        }
    });
    // Read after the editor closed: each technique's text is in its own descColumn of samplet.
    for (const samples::Technique& t : samples::techniques())
        EXPECT_EQ(scalar("select " + t.descColumn + " from samplet where sample_id=" + s), "Described on the " + t.key + " page; it's fine");
    // No notices and no leftover answers means every dialog accepted its input and asked exactly
    // as many questions as were answered.
    EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.notices().join("\n").toStdString();
    EXPECT_EQ(user->prompter.pendingAnswers(), 0);
}

TEST_F(Minerals, TheExactValueIsCheckedWhenOkIsPressedAndWrittenAsANumber)
{
    const QString s = addSample("Numbers");
    // Tipus 332 is the "mic" technique that this test drives through node 3320.
    const QString m = addMeasurement(s, 332);
    const QString quartz = mineral("Quartz");
    // The expected notices come from the same message builders with the range -100..100, so "150"
    // is refused and "100" at the edge is accepted.
    const QString bad = core::notANumber("Value");
    const QString range = core::numberOutOfRange("Value", -100, 100);
    struct Case {
        QString typed;
        QString stored;  // the server's text of pertek; empty when refused
        QString notice;  // when refused
    };
    // Accepted input is normalised by the server: "12." is stored as 12 and ".5" as 0.5. A comma,
    // a second minus, or text after the number refuses.
    const std::vector<Case> cases = {
        {"", "null", ""},
        {"12.", "12", ""},
        {".5", "0.5", ""},
        {"-0.5", "-0.5", ""},
        {"100", "100", ""},
        {"1-2", "", bad},
        {"150", "", range},
        {"1,5", "", bad},
        {"0; delete from samp_miner; --", "", bad},
        {"-", "", bad},
    };
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(3320, m.toInt()));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            // Each case starts with no notices and an empty samp_miner, so the single row read
            // afterwards is this case's row.
            user->prompter.clear();
            scalar("delete from samp_miner returning 1");
            QStringList sent;
            when<samples::Tmineraladd>("Tmineraladd", [&](samples::Tmineraladd* d) {
                d->mineral()->set(quartz, "Quartz");
                d->exact()->setText(c.typed);  // as pasted: no key filter in the way
                // Only accepted input reaches the question; queuing an answer for a refusal would
                // leave it pending.
                if (c.notice.isEmpty()) user->prompter.answer(true);
                // Records the statements sent during ok(); a refusal must send none.
                sent = statementsDuring([&] { d->ok(); });
                EXPECT_EQ(d->isVisible(), !c.notice.isEmpty()) << "a refusal keeps the dialog open";
            });
            technique("mic")->addButton()->click();
            if (c.notice.isEmpty()) {
                EXPECT_EQ(scalar("select coalesce(pertek::text, 'null') from samp_miner where meres_id=" + m), c.stored);
                EXPECT_TRUE(user->prompter.notices().isEmpty());
            } else {
                // Each notice line ends in "\r".
                EXPECT_EQ(user->prompter.notices(), QStringList({c.notice + "\r"}));
                EXPECT_TRUE(sent.isEmpty()) << sent.join("\n").toStdString();
                EXPECT_EQ(count("samp_miner"), 0);
            }
        }
        // a missing mineral and a bad number: both in one notice
        user->prompter.clear();
        // Without a mineral set, ok() reports both problems, the mineral first and then the
        // number, in one notice.
        when<samples::Tmineraladd>("Tmineraladd", [&](samples::Tmineraladd* d) {
            d->exact()->setText("1-2");
            d->ok();
        });
        technique("mic")->addButton()->click();
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::mineralEmpty + "\r" + bad + "\r"}));
    });
}

TEST_F(Minerals, StoredNumbersAreShownAsTheServerSendsThemAndSurviveAnUntouchedSave)
{
    const QString s = addSample("Digits");
    const QString m = addMeasurement(s, 333);
    // Rows are inserted directly so the dialog only ever sees values written by the server.
    addMineralRow("samp_xrd", s, m, mineral("Quartz"), "+++", "0.70923456");
    addMineralRow("samp_xrd", s, m, mineral("Calcite"), "+", "0.00001");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(3330, m.toInt()));
        auto* page = technique("xrd");
        // The grid shows the server's text, so 0.00001 appears as "1e-05" and the digits of
        // 0.70923456 are not rounded.
        EXPECT_EQ(column(page->grid(), "pertek"), QStringList({"1e-05", "0.70923456"}));
        for (int r = 0; r < 2; ++r) {
            page->grid()->setCurrentRow(r);
            // The grid's text for the current row is what the dialog must show unchanged.
            const QString before = page->grid()->currentText("pertek");
            when<samples::Tmineraladd>("Tmineraladd", [&](samples::Tmineraladd* d) {
                EXPECT_EQ(d->exact()->text(), before);
                user->prompter.answer(true);
                d->ok();
            });
            page->editButton()->click();
        }
    });
    // Saving each row untouched leaves both values exactly as stored.
    EXPECT_EQ(scalar("select string_agg(pertek::text, ',' order by pertek) from samp_xrd where meres_id=" + m), "1e-05,0.70923456");
    EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.notices().join("\n").toStdString();
}

TEST_F(Minerals, EditAndDelWithoutRowsDoNothingAndDelAsksFirst)
{
    const QString s = addSample("Empty");
    const QString m = addMeasurement(s, 334);
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(3340, m.toInt()));
        // With no rows, Edit and Del send nothing and show no prompt.
        const QStringList sent = statementsDuring([&] {
            technique("ir")->editButton()->click();
            technique("ir")->delButton()->click();
        });
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_TRUE(user->prompter.shown().empty());
        // The row is added behind the editor's back, so only refresh() brings it into the grid.
        addMineralRow("samp_ir", s, m, mineral("Quartz"));
        technique("ir")->refresh();
        EXPECT_EQ(column(technique("ir")->grid(), "jarulek_nev"), QStringList({"Quartz"})) << "Refresh reads the rows again";
        // "No" to the delete question; the row must survive.
        user->prompter.answer(false);
        technique("ir")->delButton()->click();
        EXPECT_EQ(user->prompter.questions(), QStringList({msg::confirmDelete}));
    });
    EXPECT_EQ(count("samp_ir"), 1) << "\"No\" keeps the row";
    // Only the sample editor window was shown modally, so Edit opened no dialog while rows were
    // empty.
    EXPECT_EQ(user->modal.shownWindows(), QStringList({"Tsamplem2"}));
}

TEST_F(Minerals, EachDescriptionIsReadAgainOnItsTypeNodeButTheInfraredOnlyByRefresh)
{
    const QString s = addSample("Re-read");
    for (const samples::Technique& t : samples::techniques()) addMeasurement(s, t.tipus);
    inEditor(s, [&] {
        for (const samples::Technique& t : samples::techniques()) {
            SCOPED_TRACE(t.key.toStdString());
            // The description is changed behind the editor before its type node is entered.
            scalar("update samplet set " + t.descColumn + "='changed elsewhere' where sample_id=" + s + " returning 1");
            // Moving to node 1 first makes the next selection enter the type node anew.
            ASSERT_TRUE(editor->selectNode(1));
            ASSERT_TRUE(editor->selectNode(t.tipus));
            // descOnTypeNode says whether entering the node re-reads the text; for infrared it
            // does not.
            EXPECT_EQ(technique(t.key)->descriptionText()->toPlainText() == "changed elsewhere", t.descOnTypeNode);
            technique(t.key)->refresh();
            EXPECT_EQ(technique(t.key)->descriptionText()->toPlainText(), "changed elsewhere") << "Refresh reads it in any case";
        }
    });
}
