// The isotope page against a real server: rows under stable and radiogenic
// measurements through Tisotopadd with the picker restricted to the
// measurement's kind (also when editing from the group node), numbers checked
// when "Ok" is pressed, and the sample's summary values written on the group
// node and read back from samplet.

#include "measurewindows.h"

#include "controls/keplet_lb.h"
#include "controls/numberedit.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "db/sqltext.h"
#include "reference/chemistry/isotoptorzs.h"
#include "reference/forms_reference.h"
#include "samples/sections/isotopes/isotopadd_f.h"
#include "samples/sections/isotopes/isotope_page.h"

#include <QCheckBox>

using namespace samplestest;
using samples::Tisotopadd;

namespace {

// Fixture for the isotope page: the reference forms are built after the base setup and destroyed
// before the base teardown, so the TIsotops picker can open while a test runs.
class Isotopes : public MeasureWindows {
protected:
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
    // The dynamic_cast gives null if the "isotopes" section is of another type, so every test
    // relies on it being an IsotopeSection.
    samples::IsotopeSection* isotopes() const { return dynamic_cast<samples::IsotopeSection*>(editor->section("isotopes")); }
    // the next isotope pick: the boxes the dialog set, then this isotope chosen
    void picking(bool stable, bool radiogenic, const QString& plain)
    {
        // Queues a handler for the next TIsotops window. It checks which kind boxes the dialog
        // ticked, selects the row whose is_nev matches, and confirms. If the isotope is not found,
        // the ASSERT leaves only this lambda and the picker stays unconfirmed.
        when<reference::TIsotops>("TIsotops", [=](reference::TIsotops* w) {
            EXPECT_EQ(w->stableCheck()->isChecked(), stable);
            EXPECT_EQ(w->radiogenicCheck()->isChecked(), radiogenic);
            const int r = w->list().locate("is_nev", plain);
            ASSERT_GE(r, 0) << plain.toStdString();
            w->grid()->setCurrentRow(r);
            w->ok();
        });
    }
    // Gives "name|value|pm" for the measurement's row, with missing numbers written as 'null'. For
    // example, a row with no ± reads "~d~13C|-2.5|null".
    QString row(const QString& meres) { return scalar("select concat_ws('|', i.is_nev, coalesce(value::text, 'null'), coalesce(pm::text, 'null')) from samp_isotop s join isotopt i using (is_kod) where meres_id=" + meres); }
};

}  // namespace

// A row added under each measurement node gets a picker limited to that measurement's kind.
// Editing from the group node keeps that limit and keeps the row's measurement.
TEST_F(Isotopes, RowsOfStableAndRadiogenicMeasurementsPickTheirOwnKind)
{
    const QString s = addSample("Limestone");
    const QString stable = addMeasurement(s, 341, "labor_kod", institute("Stable Lab"));
    const QString radio = addMeasurement(s, 342, "labor_kod", institute("Radio Lab"));
    inEditor(s, [&] {
        // Node 3410 with the id selects the measurement that was added with kind 341; the
        // radiogenic one added with 342 is reached through 3420 further down.
        ASSERT_TRUE(editor->selectNode(3410, stable.toInt()));
        EXPECT_EQ(editor->currentPageName(), "isotopical");
        // The summary box belongs to the group node only, as the second test shows.
        EXPECT_FALSE(isotopes()->summaryBox()->isVisibleTo(isotopes()->page()));
        // The handler is queued before the add click below and runs while the modal dialog is
        // open. The first ok, with no isotope chosen, is refused.
        when<Tisotopadd>("Tisotopadd", [&](Tisotopadd* d) {
            d->ok();
            // The dialog's notices end in "\r", unlike the noRight notice in the second test.
            EXPECT_EQ(user->prompter.lastNotice(), msg::isotopeEmpty + "\r");
            picking(true, false, "~d~13C");
            d->pickIsotope();
            // The list shows the marked-up display form, not the stored is_nev.
            EXPECT_EQ(d->isotopeBox()->item(0)->text(), "~d~^13^C");
            struct Bad {
                QString typed, notice;
            };
            // Value must lie within -100..100, so 150 is out of range, and "1-2" does not parse as
            // a number. Each case is refused with its own notice.
            for (const Bad& b : std::vector<Bad>{{"150", core::numberOutOfRange("Value", -100, 100)}, {"1-2", core::notANumber("Value")}}) {
                d->valueEdit()->setText(b.typed);
                d->ok();
                EXPECT_EQ(user->prompter.lastNotice(), b.notice + "\r");
            }
            // While ok keeps refusing, nothing reaches samp_isotop.
            EXPECT_EQ(count("samp_isotop where sampl_id=" + s), 0);
            d->valueEdit()->setText("-2.5");
            // This answers the confirmation that ok asks before writing. The check at the end of
            // the test shows every queued answer was used.
            user->prompter.answer(true);
            d->ok();
        });
        isotopes()->addButton()->click();
        EXPECT_EQ(row(stable), "~d~13C|-2.5|null");

        ASSERT_TRUE(editor->selectNode(3420, radio.toInt()));
        when<Tisotopadd>("Tisotopadd", [&](Tisotopadd* d) {
            EXPECT_TRUE(d->isotopeCode().isEmpty()) << "cleared for a new row";
            picking(false, true, "87Sr/86Sr");
            d->pickIsotope();
            d->valueEdit()->setText("0.70923456");
            // ".00001" is stored as a number and read back through ::text as "1e-05".
            d->pmEdit()->setText(".00001");
            user->prompter.answer(true);
            d->ok();
        });
        isotopes()->addButton()->click();
        EXPECT_EQ(row(radio), "87Sr/86Sr|0.70923456|1e-05");
        EXPECT_EQ(column(isotopes()->grid(), "is_inev"), QStringList{"^87^Sr/^86^Sr"});

        // The kind node without an id lists only that kind's rows, and the group node 34 lists
        // rows of both measurements.
        ASSERT_TRUE(editor->selectNode(341));
        EXPECT_EQ(column(isotopes()->grid(), "is_inev"), QStringList{"~d~^13^C"});
        ASSERT_TRUE(editor->selectNode(34));
        EXPECT_EQ(column(isotopes()->grid(), "is_inev").size(), 2) << "every isotope measurement";
        EXPECT_EQ(titles(isotopes()->grid()), (QStringList{"Isotop", "Value", "\u00b1", "Date", "Institut"}));
        // The add button is hidden on the group node, so new rows can only be made under a
        // measurement.
        EXPECT_FALSE(isotopes()->addButton()->isVisibleTo(isotopes()->page()));

        // editing the radiogenic row from the group node offers radiogenic isotopes; the row keeps its measurement
        isotopes()->grid()->setCurrentRow(editor->dataset("isotopes")->locate("meres_id", radio.toInt()));
        when<Tisotopadd>("Tisotopadd", [&](Tisotopadd* d) {
            EXPECT_EQ(d->valueEdit()->text(), "0.70923456") << "as stored";
            EXPECT_EQ(d->pmEdit()->text(), "1e-05");
            picking(false, true, "143Nd/144Nd");
            d->pickIsotope();
            // Clearing after the pick makes ok refuse again, so the isotope has to be picked a
            // second time.
            d->clearIsotope();
            d->ok();
            EXPECT_EQ(user->prompter.lastNotice(), msg::isotopeEmpty + "\r");
            picking(false, true, "143Nd/144Nd");
            d->pickIsotope();
            user->prompter.answer(true);
            d->ok();
        });
        isotopes()->editButton()->click();
        // Only the isotope changed: value and ± are kept, and row(radio) still finds the row by
        // its meres_id.
        EXPECT_EQ(row(radio), "143Nd/144Nd|0.70923456|1e-05");

        user->prompter.answer(true);
        isotopes()->delButton()->click();
        // One of the two rows is deleted, leaving a single row for the sample.
        EXPECT_EQ(count("samp_isotop where sampl_id=" + s), 1);
    });
    EXPECT_EQ(user->prompter.pendingAnswers(), 0);
}

// The five summary values are saved as one unit from the group node. A single bad field blocks the
// whole save, and a user without the right is refused.
TEST_F(Isotopes, TheSummaryValuesAreWrittenOnTheGroupNodeUnderTheOwnersRight)
{
    const QString s = addSample("Travertine");
    ownedBy(s, "editor");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(34));
        ASSERT_TRUE(isotopes()->summaryBox()->isVisibleTo(isotopes()->page()));
        // The edits fill d13c, d18o, caco3, sr87 and sr87_pm in that order, as the query after the
        // block checks. Index 2 is the field named "%CaCo3" in the notice.
        const auto& e = isotopes()->summaryEdits();
        const QStringList typed = {"-5.25", "-3.1", "87.5", "0.70923456", "0.00002"};
        for (int i = 0; i < 5; ++i) e[size_t(i)]->setText(typed[i]);
        e[2]->setText("1-2");
        isotopes()->saveButton()->click();
        EXPECT_EQ(user->prompter.lastNotice(), core::notANumber("%CaCo3") + "\r");
        EXPECT_EQ(scalar("select coalesce(d13c::text, 'null') from samplet where sample_id=" + s), "null") << "nothing written";
        e[2]->setText("87.5");
        isotopes()->saveButton()->click();
    });
    EXPECT_EQ(scalar("select concat_ws('|', d13c, d18o, caco3, sr87, sr87_pm) from samplet where sample_id=" + s), "-5.25|-3.1|87.5|0.70923456|2e-05");
    // The values are stored as numbers, so a numeric comparison such as d13c < -5 finds the
    // sample.
    EXPECT_EQ(scalar("select count(*) from samplet where d13c < -5 and sample_id=" + s), "1") << "what the search reads";

    loginAs("viewer");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(34));
        EXPECT_EQ(isotopes()->summaryEdits()[0]->text(), "-5.25") << "read back with the sample";
        isotopes()->summaryEdits()[0]->clear();
        isotopes()->saveButton()->click();
        // A viewer may read the values but not save them, and the stored d13c stays -5.25.
        EXPECT_EQ(user->prompter.lastNotice(), msg::noRight);
        ASSERT_TRUE(editor->selectNode(341));
        EXPECT_FALSE(isotopes()->summaryBox()->isVisibleTo(isotopes()->page()));
    });
    EXPECT_EQ(scalar("select d13c from samplet where sample_id=" + s), "-5.25");
}

// Two rows are inserted, then the first is updated; the editor must still list them in the order
// they were entered.
TEST_F(Isotopes, RowsKeepTheOrderTheyWereEnteredInAfterOneIsChanged)
{
    const QString s = addSample("Marble");
    const QString m = addMeasurement(s, 341, "labor_kod", institute("Stable Lab"));
    for (const char* isotope : {"~d~18O", "~d~13C"})
        scalar("insert into samp_isotop (sampl_id, is_kod, value, meres_id) values (" + s + ", (select is_kod from isotopt where is_nev='" + isotope + "'), 1, " + m + ") returning samp_is_id");
    // the server now returns the changed row last (and the isotope list's order puts it last too)
    scalar("update samp_isotop set value = 2 where is_kod = (select is_kod from isotopt where is_nev='~d~18O') and sampl_id=" + s + " returning samp_is_id");
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(3410, m.toInt()));
        EXPECT_EQ(column(isotopes()->grid(), "is_inev"), (QStringList{"~d~^18^O", "~d~^13^C"}));
    });
}
