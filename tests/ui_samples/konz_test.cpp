// The conservation page against a real server, with the substance list of the
// program behind "Add".

#include "samplewindows.h"

#include "core/messages.h"
#include "reference/forms_reference.h"
#include "samples/sections/conservation/konz_page.h"

#include <QPlainTextEdit>

using namespace samplestest;

namespace {

// Fixture for the conservation page. paraloid is the first register substance by name and wax the
// last, so with at least two substances they are distinct and sort as paraloid, then wax.
class Konz : public SampleWindows {
protected:
    void SetUp() override
    {
        SampleWindows::SetUp();
        reference::createForms();
        user->modal.dismissUnexpected(true);
        paraloid = scalar("select konz_id from konzt order by konz_nev limit 1");
        wax = scalar("select konz_id from konzt order by konz_nev desc limit 1");
    }
    void TearDown() override
    {
        reference::destroyForms();
        SampleWindows::TearDown();
    }
    samples::KonzSection* page() const { return dynamic_cast<samples::KonzSection*>(editor->section("konz")); }
    QStringList substances() const { return WindowTest::shown(page()->grid(), "konz_nev"); }
    // Lists the sample's konz_ids ordered by id, joined by commas, e.g. "3,7".
    QString pairs(const QString& s) { return scalar("select string_agg(konz_id::text, ',' order by konz_id) from samp_konz where sample_id=" + s); }
    QString name(const QString& id) { return scalar("select konz_nev from konzt where konz_id=" + id); }
    // Queues a selection of this id for the next Tkonzt list window.
    void pick(const QString& id) { pickFromList("Tkonzt", "konz_id", id); }
    QString paraloid, wax;
};

}  // namespace

// Adding and deleting a substance write at once, while the description is written only by Save.
TEST_F(Konz, SubstancesAreAddedAndDeletedAtOnceAndTheDescriptionBySave)
{
    // The description is passed as an SQL literal, hence the inner quotes.
    const QString s = addSample("Treated", 2, "konz_desc", "'Cleaned'");
    const QString other = addSample("Other", 2);
    // The other sample also holds wax, to show that a delete removes only this sample's pair.
    scalar("insert into samp_konz values (" + other + "," + wax + ") returning 1");
    inEditor(s, [&] {
        editor->selectNode(4);
        EXPECT_EQ(editor->currentPageName(), "conservation");
        EXPECT_EQ(page()->textBox()->toPlainText(), "Cleaned");
        EXPECT_TRUE(substances().isEmpty());
        pick(wax);
        page()->addButton()->click();
        pick(paraloid);
        page()->addButton()->click();
        settle();
        EXPECT_EQ(substances(), QStringList({name(paraloid), name(wax)})) << "in alphabetical order";
        // the same substance again
        pick(wax);
        page()->addButton()->click();
        // A duplicate add is refused with a notice and adds no row.
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::recordExists}));
        EXPECT_EQ(substances(), QStringList({name(paraloid), name(wax)}));
        // a cancelled picker sends nothing
        user->modal.on("Tkonzt", [](QDialog* d) { d->reject(); });
        const QStringList sent = statementsDuring([&] { page()->addButton()->click(); });
        EXPECT_TRUE(sent.filter("samp_konz").isEmpty()) << sent.join("\n").toStdString();  // the list window reads its own rows

        // Quotes, a newline and a tab must survive the save unchanged.
        const QString typed = "It's washed\n\tand 'waxed'";
        page()->textBox()->setPlainText(typed);
        press(page()->page(), "Save");
        settle();
        EXPECT_EQ(scalar("select konz_desc from samplet where sample_id=" + s), typed);
        // Refresh drops the unsaved text and reloads the stored description.
        page()->textBox()->setPlainText("unsaved");
        press(page()->page(), "Refresh");
        settle();
        EXPECT_EQ(page()->textBox()->toPlainText(), typed);

        // Row 1 is wax, because the grid lists substances alphabetically.
        page()->grid()->setCurrentRow(1);
        user->prompter.answer(false);
        page()->delButton()->click();
        EXPECT_EQ(substances().size(), 2) << "answered no";
        user->prompter.answer(true);
        page()->delButton()->click();
        settle();
        EXPECT_EQ(substances(), QStringList({name(paraloid)}));
    });
    EXPECT_EQ(pairs(s), paraloid);
    EXPECT_EQ(pairs(other), wax) << "only this sample's pair went";
    EXPECT_EQ(count("konzt where konz_id=" + wax), 1) << "the substance stays in the register";
    EXPECT_EQ(user->prompter.questions(), QStringList({msg::confirmDelete, msg::confirmDelete}));
}

// An empty list asks nothing and sends nothing. Each button then checks its own right for each
// user and ownership case.
TEST_F(Konz, DelOnAnEmptyListDoesNothingAndEveryButtonChecksItsRight)
{
    const QString s = addSample("Rights", 2);
    const QString empty = addSample("Nothing", 2);
    inEditor(empty, [&] { EXPECT_TRUE(statementsDuring([&] { page()->delButton()->click(); }).isEmpty()); });
    EXPECT_TRUE(user->prompter.shown().empty()) << "no question on an empty list";

    struct Case {
        QString user;
        bool owner;
        bool save, add, del;
    };
    // The owner editor may save and add but not delete, a non-owner editor may do nothing, and
    // admin may do all three without being the creator.
    const std::vector<Case> cases = {
        {"viewer", false, false, false, false},
        {"editor", true, true, true, false},
        {"editor", false, false, false, false},
        {"admin", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.user + (c.owner ? " (creator)" : "")).toStdString());
        const QString creator = c.owner ? c.user : "admin";
        // Each case starts again from a sample that holds only wax and has the description
        // 'before'.
        scalar("delete from samp_konz where sample_id=" + s + "; insert into samp_konz values (" + s + "," + wax + ") returning 1");
        scalar("update samplet set konz_desc='before', letre_user=(select user_id from users where user_name='" + creator +
               "') where sample_id=" + s + " returning 1");
        loginAs(c.user);
        user->prompter.clear();
        inEditor(s, [&] {
            page()->textBox()->setPlainText("after");
            press(page()->page(), "Save");
            // A pick is queued only when add is allowed, since a refused add opens no picker.
            if (c.add) pick(paraloid);
            page()->addButton()->click();
            page()->grid()->setCurrentRow(page()->grid()->query()->locate("konz_id", wax.toInt()));
            // A confirmation is answered only when delete is allowed, since a refused delete asks
            // nothing.
            if (c.del) user->prompter.answer(true);
            page()->delButton()->click();
            settle();
        });
        EXPECT_EQ(scalar("select konz_desc from samplet where sample_id=" + s), c.save ? "after" : "before");
        QStringList expected;
        if (c.add) expected << paraloid;
        if (!c.del) expected << wax;
        // The ids are sorted numerically to match the konz_id order used in pairs().
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(pairs(s), expected.join(','));
        // Each refused button adds one noRight notice; for the owner editor that is 0 + 0 + 1 = 1.
        const int refused = int(!c.save) + int(!c.add) + int(!c.del);
        EXPECT_EQ(user->prompter.notices(), QStringList(refused, msg::noRight));
    }
}
