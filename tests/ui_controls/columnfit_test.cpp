// Column widths of a grid: no column cuts its text while the grid has room, the
// last one stretches, and a grid too narrow for everything cuts its long texts
// rather than its short columns.

#include "controls/columnfit.h"
#include "support/windowtest.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

struct Grid {
    QStandardItemModel model{3, 3};
    QTableView view;
    controls::ColumnFit* fit;
    Grid()
    {
        model.setHorizontalHeaderLabels({"ID", "Name", "Code"});
        for (int r = 0; r < 3; ++r) {
            model.setItem(r, 0, new QStandardItem(QStringLiteral("4001%1").arg(r)));
            model.setItem(r, 1, new QStandardItem(QStringLiteral("Andesite whetstone of the British Museum, inventory 2063.4.%1").arg(r)));
            model.setItem(r, 2, new QStandardItem(QStringLiteral("AB")));
        }
        view.setModel(&model);
        fit = new controls::ColumnFit(&view);
        for (int c : {0, 1, 2}) fit->setBaseWidth(c, c == 1 ? 150 : 20);
    }
    int need(int c) const
    {
        const QAbstractItemView* v = &view;
        return std::max(v->sizeHintForColumn(c), view.horizontalHeader()->sectionSizeHint(c));
    }
    void showAt(int width)
    {
        view.resize(width, 200);
        view.show();
        QApplication::processEvents();
        fit->fit();
    }
};

}  // namespace

TEST(ColumnFit, AGridWithRoomCutsNothingAndStretchesTheLastColumn)
{
    Grid g;
    g.showAt(900);
    EXPECT_TRUE(testing_support::columnsFit(&g.view));
    EXPECT_GT(g.view.columnWidth(2), g.need(2)) << "the last column takes the free room";
}

TEST(ColumnFit, ANarrowGridCutsTheLongTextAndKeepsTheShortColumnsWhole)
{
    Grid g;
    g.showAt(260);
    EXPECT_GE(g.view.columnWidth(0), g.need(0)) << "the ID stays whole";
    EXPECT_GE(g.view.columnWidth(2), g.need(2));
    EXPECT_LT(g.view.columnWidth(1), g.need(1)) << "the long name gives way";
    EXPECT_EQ(g.view.columnWidth(0) + g.view.columnWidth(1) + g.view.columnWidth(2), g.view.viewport()->width());

    g.showAt(900);  // wide again: nothing is cut
    EXPECT_TRUE(testing_support::columnsFit(&g.view));
}
