/*
 * Helpers read what a DBGrid shows through its model and header, drive its header with synthetic
 * mouse events, and pump the event loop for a fixed time. columnsFit checks a table view's column
 * widths against its size hints. The helpers keep no state of their own; each reads or acts on the
 * grid as it is at the call.
 */
#include "support/windowtest.h"

#include "controls/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>

namespace testing_support {

QStringList WindowTest::shown(controls::DBGrid* grid, const QString& field)
{
    QStringList out;
    auto* m = grid->dataModel();
    const int c = m->columnOf(field);
    for (int r = 0; r < m->rowCount(); ++r)
        out << (c < 0 ? grid->query()->text(r, field) : m->data(m->index(r, c), Qt::DisplayRole).toString());
    return out;
}

QStringList WindowTest::captions(controls::DBGrid* grid)
{
    QStringList out;
    auto* m = grid->dataModel();
    for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

std::vector<int> WindowTest::widths(controls::DBGrid* grid)
{
    std::vector<int> out;
    for (int c = 0; c < grid->dataModel()->columnCount(); ++c) out.push_back(grid->columnWidth(c));
    return out;
}

std::vector<int> WindowTest::baseWidths(controls::DBGrid* grid)
{
    std::vector<int> out;
    for (int c = 0; c < grid->dataModel()->columnCount(); ++c) out.push_back(grid->columnFit()->baseWidth(c));
    return out;
}

::testing::AssertionResult columnsFit(QTableView* view)
{
    // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so the call
    // goes through the base-class pointer.
    const QAbstractItemView* asView = view;  // the size hint is public there
    QHeaderView* h = view->horizontalHeader();
    int need = 0, total = 0, last = -1;
    QString report;
    for (int c = 0; c < h->count(); ++c) {
        if (view->isColumnHidden(c)) continue;
        // A column needs the larger of its content hint and its title hint. The first visible
        // column narrower than that fails at once, with the report gathered so far.
        const int n = std::max(asView->sizeHintForColumn(c), h->sectionSizeHint(c));
        need += n;
        total += view->columnWidth(c);
        last = c;
        report += QStringLiteral(" %1:%2/%3").arg(c).arg(view->columnWidth(c)).arg(n);
        if (view->columnWidth(c) < n) return ::testing::AssertionFailure() << "column " << c << " cuts its text:" << report.toStdString();
    }
    const int room = view->viewport()->width();
    // The right-edge check applies only when everything fits. For a 600-pixel viewport and columns
    // needing 500 in all, the last column must end exactly at 600; if they need 700, the check is
    // skipped.
    if (need <= room && view->columnViewportPosition(last) + view->columnWidth(last) != room)
        return ::testing::AssertionFailure() << "the last column ends at " << view->columnViewportPosition(last) + view->columnWidth(last)
                                             << ", the grid at " << room << ":" << report.toStdString();
    return ::testing::AssertionSuccess();
}

void WindowTest::clickTitle(controls::DBGrid* grid, const QString& field)
{
    QHeaderView* h = grid->horizontalHeader();
    const int c = grid->dataModel()->columnOf(field);
    ASSERT_GE(c, 0) << field.toStdString();
    // A point 4 pixels inside the section's left edge, at half the header's height.
    const QPoint p(h->sectionViewportPosition(c) + 4, h->height() / 2);
    const QPoint g = h->viewport()->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Both events are delivered synchronously to the header's viewport, which handles its mouse
    // input; the pair forms one click.
    QApplication::sendEvent(h->viewport(), &press);
    QApplication::sendEvent(h->viewport(), &release);
}

void WindowTest::settle(int ms, int slice)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, slice);
}

}  // namespace testing_support
