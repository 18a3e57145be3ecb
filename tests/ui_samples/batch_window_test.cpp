// "Change..." on the sample list and "Recent changes" driven as a user would: the
// chosen rows, the preview, Apply in one go, and the undo with a sample that another
// user changed since, left as it is.

#include "samplewindows.h"

#include "core/history/recentw.h"
#include "samples/batch/batch_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

class BatchWindows : public samplestest::SampleWindows {
protected:
    // the width a column needs for its widest text and its title
    static int textWidth(QTableView* v, int column)
    {
        const QAbstractItemView* asView = v;
        return std::max(asView->sizeHintForColumn(column), v->horizontalHeader()->sectionSizeHint(column));
    }
};

TEST_F(BatchWindows, RecentChangesFitTheirListsToTheWindowCuttingOnlyTheLongTexts)
{
    const QString s = addSample(QStringLiteral("Long"), 3);
    // one save of many tables, and a change whose text is wider than any screen
    const QString longText = QStringLiteral("calcite vein ").repeated(60).trimmed();
    connectAs(QStringLiteral("editor"))
        ->exec(QStringLiteral("do $$ declare m integer; p integer; begin"
                              " update samplet set description = '%1' where sample_id = %2;"
                              " insert into phisical_prop (sample_id, density) values (%2, 2.65);"
                              " insert into meresek (id, tipus) values (%2, 331) returning meres_id into m;"
                              " insert into szemelyt (lastname, firstname) values ('Kis', 'Éva') returning nev_kod into p;"
                              " insert into meres_nev values (m, p);"
                              " insert into alk_met (sample_id, met_id) values (%2, 1); end $$")
                   .arg(longText, s));
    core::Trecent w;
    w.resize(900, 620);
    w.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_GE(w.sets()->rowCount(), 1);
    ASSERT_GE(w.rows()->rowCount(), 1);
    for (QTableWidget* t : {w.sets(), w.rows()}) {
        EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0) << "no sideways scroll: " << t->accessibleName().toStdString();
        int total = 0;
        for (int c = 0; c < t->columnCount(); ++c) total += t->columnWidth(c);
        EXPECT_EQ(total, t->viewport()->width()) << "the columns fill the list: " << t->accessibleName().toStdString();
    }
    // when, who, kind, samples and state whole; the tables' names take what is left
    for (int c : {0, 1, 2, 3, 6}) EXPECT_GE(w.sets()->columnWidth(c), textWidth(w.sets(), c)) << c;
    const QTableWidgetItem* tables = w.sets()->item(0, 4);
    EXPECT_TRUE(tables->text().contains(QStringLiteral("Physical properties"))) << tables->text().toStdString();
    EXPECT_EQ(tables->toolTip(), tables->text());
    // the change wider than the window is cut, whole in its tooltip; the sample stays whole
    int described = -1;
    for (int r = 0; r < w.rows()->rowCount(); ++r)
        if (w.rows()->item(r, 2)->text().contains(longText)) described = r;
    ASSERT_GE(described, 0);
    EXPECT_GE(w.rows()->columnWidth(0), textWidth(w.rows(), 0));
    EXPECT_LT(w.rows()->columnWidth(2), textWidth(w.rows(), 2));
    EXPECT_EQ(w.rows()->item(described, 2)->toolTip(), w.rows()->item(described, 2)->text());
}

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
            EXPECT_EQ(w->sets()->item(0, 2)->text(), QStringLiteral("Save"));
            EXPECT_EQ(w->sets()->item(1, 2)->text(), QStringLiteral("Batch edit"));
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
            EXPECT_EQ(w->sets()->item(0, 2)->text(), QStringLiteral("Undo"));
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
