// "Change..." on the sample list and "Recent changes" driven as a user would: the
// chosen rows, the preview, Apply in one go, and the undo with a sample that another
// user changed since, left as it is.

#include "samplewindows.h"

#include "core/history/recentw.h"
#include "samples/batch/batch_dialog.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

class BatchWindows : public samplestest::SampleWindows {};

TEST_F(BatchWindows, ReplaceOnTheChosenRowsThenUndoLeavingASampleChangedSince)
{
    const QString a = addSample(QStringLiteral("a"), 1, QStringLiteral("short_d,locality_id"), QStringLiteral("'Matra hill',0"));
    const QString b = addSample(QStringLiteral("b"), 1, QStringLiteral("short_d,locality_id"), QStringLiteral("'hill side',0"));
    const QString c = addSample(QStringLiteral("c"), 1, QStringLiteral("short_d,locality_id"), QStringLiteral("'hill',0"));
    inList([&] {
        // a and b chosen with Ctrl (the list shows the newest first: c, b, a)
        auto* sel = list->grid()->selectionModel();
        sel->select(list->grid()->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sel->select(list->grid()->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        when<samples::Tbatchedit>(QStringLiteral("Tbatchedit"), [&](samples::Tbatchedit* w) {
            EXPECT_TRUE(w->selectedButton()->isChecked());
            w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(QStringLiteral("short_d")));
            w->findBox()->setText(QStringLiteral("hill"));
            w->replaceBox()->setText(QStringLiteral("Hill"));
            EXPECT_FALSE(w->applyButton()->isEnabled());
            w->preview();
            EXPECT_EQ(w->summary()->text(), QStringLiteral("2 samples change."));
            ASSERT_EQ(w->rows()->rowCount(), 2);
            EXPECT_EQ(w->rows()->item(0, 2)->text(), QStringLiteral("Matra hill"));
            EXPECT_EQ(w->rows()->item(0, 3)->text(), QStringLiteral("Matra Hill"));
            user->prompter.answer(true);
            click(w->applyButton());
            w->reject();
        });
        press(list, "Change...");
    });
    EXPECT_EQ(user->prompter.informations(), QStringList({QStringLiteral("2 samples changed.")}));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(short_d, ',' order by sample_id) from samplet")),
              QStringLiteral("Matra Hill,Hill side,hill"));
    connectAs(QStringLiteral("editor"))->exec(QStringLiteral("update samplet set short_d = 'edited' where sample_id = ") + b);

    user->prompter.clear();
    inList([&] {
        when<core::Trecent>(QStringLiteral("Trecent"), [&](core::Trecent* w) {
            // newest first: the other user's save, then the batch edit
            ASSERT_GE(w->sets()->rowCount(), 2);
            EXPECT_EQ(w->sets()->item(0, 2)->text(), QStringLiteral("save"));
            EXPECT_EQ(w->sets()->item(1, 2)->text(), QStringLiteral("batch"));
            EXPECT_EQ(w->sets()->item(1, 5)->text(), QStringLiteral("replace \"hill\" with \"Hill\""));
            w->sets()->setCurrentCell(1, 0);
            const QString batch = w->sets()->item(1, 0)->data(Qt::UserRole).toString();
            EXPECT_EQ(w->rows()->item(0, 0)->text(), b + QStringLiteral(" b"));
            EXPECT_EQ(w->rows()->item(0, 1)->text(), QStringLiteral("changed since"));
            // leave the changed sample, then yes to the undo
            user->prompter.answers({false, true});
            w->undo();
            ASSERT_GE(w->rowOf(batch), 0);
            EXPECT_EQ(w->sets()->item(w->rowOf(batch), 6)->text(), QStringLiteral("undone"));
            EXPECT_EQ(w->sets()->item(0, 2)->text(), QStringLiteral("undo"));
            w->reject();
        });
        press(list, "Recent changes");
    });
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(short_d, ',' order by sample_id) from samplet")),
              QStringLiteral("Matra hill,edited,hill"));
    EXPECT_TRUE(user->prompter.questions().value(0).startsWith(QStringLiteral("1 of the samples were changed again since:\n") + b + QStringLiteral(" b")))
        << user->prompter.questions().value(0).toStdString();
    (void)a;
    (void)c;
}

}  // namespace
