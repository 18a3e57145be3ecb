// The metamorphic grade list and its edit window: a list without order, flag or
// title sort whose double-click always picks, and an edit window that saves.

#include "geowindows.h"

#include "core/messages.h"
#include "reference/lists/refedit.h"
#include "reference/lists/reflist.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>

using namespace geotest;
using reference::RefEdit;
using reference::RefList;

namespace {

// Tests the metamorphic grade reference list and its edit window through the menu, comparing what
// the windows show and store with rows read through the second session. Each test registers
// handlers with when or open before the click that shows a window, so the scripted user can act
// inside it and the test resumes after it closes. The prompter is loaded with yes answers
// beforehand and its recorded questions and notices are checked afterwards. seedGrade and stored
// read and write the mgrade table directly, outside the windows.
class Grades : public GeoWindows {
protected:
    QString seedGrade(const QString& name)
    {
        return admin().open("insert into mgrade (mgrade_nev) values ('" + name + "') returning mgrade_id").text(0, 0);
    }
    QString stored(const QString& id) { return scalar("select mgrade_nev from mgrade where mgrade_id=" + id); }
};

// The expected rows come from a select without order by, so only the row count and the first row
// are compared with whatever order the server returns.
TEST_F(Grades, ListShowsEveryGradeInTheServersOrder)
{
    const db::Dataset want = admin().open("select mgrade_id,mgrade_nev from mgrade");
    open<RefList>("Tmgrade", [&](RefList* w) {
        EXPECT_EQ(w->windowTitle(), "Metamorphic grade");
        EXPECT_EQ(w->browse(), 0);  // the list has no browse flag
        EXPECT_EQ(w->list().rowCount(), want.rowCount());
        EXPECT_EQ(shown(w->grid(), "mgrade_nev").first(), want.text(0, "mgrade_nev"));
        EXPECT_EQ(w->grid()->dataModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Metamorphic grade");
        EXPECT_FALSE(w->grid()->horizontalHeader()->sectionsClickable());
        EXPECT_EQ(w->grid()->columnWidth(0), 50);
        // Only a lower bound holds for the stretched last column, so the next line checks that its
        // right edge meets the viewport width.
        EXPECT_GE(w->grid()->columnWidth(1), 130);  // the last column, stretched to the grid's edge
        EXPECT_EQ(w->grid()->columnViewportPosition(1) + w->grid()->columnWidth(1), w->grid()->viewport()->width());
    });
}

TEST_F(Grades, AddAndEditSaveThroughTheEditWindow)
{
    // Two yes answers, one for the save confirmation of the add and one for the edit, as checked
    // at the end.
    user->prompter.answers({true, true});
    QString added;
    open<RefList>("Tmgrade", [&](RefList* w) {
        // Registered before the add click that shows the edit window, so the handler runs while
        // that window is open.
        when<RefEdit>("Tmgradem", [&](RefEdit* e) {
            EXPECT_EQ(e->windowTitle(), "Metamorphic grade");
            EXPECT_FALSE(e->idEdit()->isEnabled());
            // The leading and trailing blanks are typed on purpose: the lookup below finds the
            // name only in its trimmed form.
            e->valueEdit(0)->setText("  Ultra-high pressure ");
            e->okButton()->click();
            EXPECT_FALSE(e->isVisible());
        });
        w->addButton()->click();
        added = scalar("select mgrade_id from mgrade where mgrade_nev='Ultra-high pressure'");
        ASSERT_FALSE(added.isEmpty());
        // The new row must be current before the edit click, or the edit window would open on
        // another row.
        ASSERT_TRUE(selectKey(w->grid(), "mgrade_id", added));
        when<RefEdit>("Tmgradem", [&](RefEdit* e) {
            EXPECT_EQ(e->idEdit()->text(), added);
            EXPECT_EQ(e->valueEdit(0)->text(), "Ultra-high pressure");
            e->valueEdit(0)->setText("UHP metamorphism");
            e->okButton()->click();
            EXPECT_FALSE(e->isVisible());
        });
        w->editButton()->click();
        EXPECT_EQ(w->grid()->currentText("mgrade_id"), added);  // back on the edited row
    });
    EXPECT_EQ(user->prompter.questions(), (QStringList{msg::confirmSave, msg::confirmSave}));
    EXPECT_EQ(stored(added), "UHP metamorphism");
}

TEST_F(Grades, EmptyOrDuplicateNamesAreRefusedAndTheWindowStays)
{
    seedGrade("Taken");
    user->prompter.answer(true);
    open<RefList>("Tmgrade", [&](RefList* w) {
        when<RefEdit>("Tmgradem", [&](RefEdit* e) {
            // Saving with the value left empty gives the empty-field notice, and the window stays
            // open.
            e->okButton()->click();
            EXPECT_TRUE(e->isVisible());
            // "Taken" was seeded above, so this save gives the record-exists notice and keeps the
            // typed text.
            e->valueEdit(0)->setText("Taken");
            e->okButton()->click();
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(e->valueEdit(0)->text(), "Taken");
        });
        w->addButton()->click();
    });
    EXPECT_EQ(user->prompter.notices(),
              (QStringList{"The field 'Metamorphic grade' is empty!", msg::recordExists}));
}

TEST_F(Grades, DoubleClickPicksAlsoFromTheMenuAndUsedGradesStay)
{
    const QString g = seedGrade("Picked");
    // A unit row that refers to the grade makes the server refuse the delete below with the
    // linked-record notice.
    admin().exec("insert into geo_un (geo_nev, met_grade) values ('Unit', " + g + ")");
    user->prompter.answer(true);
    open<RefList>("Tmgrade", [&](RefList* w) {
        ASSERT_TRUE(selectKey(w->grid(), "mgrade_id", g));
        w->deleteButton()->click();
        auto* grid = w->grid();
        // The centre of the current row's first cell, mapped to global coordinates for the
        // synthetic double-click.
        const QPoint p = grid->visualRect(grid->model()->index(grid->currentRow(), 0)).center();
        QMouseEvent e(QEvent::MouseButtonDblClick, p, grid->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &e);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(user->prompter.notices(), QStringList{msg::recordLinked});
    // The double-click picks even in a list opened from the menu: the key lands in the data
    // module's slot and the window closes.
    EXPECT_EQ(dm->slot("mgradetorzs"), g);
    EXPECT_EQ(stored(g), "Picked");
}

}  // namespace
