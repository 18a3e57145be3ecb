/*
 * Fits the column widths of a tree or table view to their text and sizes a window around the view.
 * Both public constructors pass their view's header to the private one, which installs this object
 * as event filter on the view's and the header's viewports. Each resize of the view's viewport
 * refits. A section resized while the mouse is pressed on the header hands the widths to the user,
 * and fit() does nothing from then on. fit() splits the viewport's width by shareColumns over
 * needs(), and sizeWindow() sets the window's geometry from the same needs before fitting.
 */
#include "core/history/treefit.h"

#include "core/columnshare.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <numeric>
#include <utility>

namespace core {

TreeFit::TreeFit(QTreeView* view, std::vector<int> values, int rest) : TreeFit(view, view->header(), std::move(values), rest) {}

TreeFit::TreeFit(QTableView* view, std::vector<int> values, int rest)
    : TreeFit(view, view->horizontalHeader(), std::move(values), rest)
{
}

TreeFit::TreeFit(QAbstractItemView* view, QHeaderView* header, std::vector<int> values, int rest)
    : QObject(view), view_(view), header_(header), viewport_(view->viewport()), headerViewport_(header->viewport()),
      values_(std::move(values)), rest_(rest)
{
    // The header itself does not stretch the last section, since fit() gives the leftover width to
    // the rest column.
    header_->setStretchLastSection(false);
    view_->viewport()->installEventFilter(this);
    header_->viewport()->installEventFilter(this);
    // Resizes made by fit() run with fitting_ set, so only a resize during a press on the header
    // counts as the user's.
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        if (!fitting_ && mouseOnHeader_) userSized_ = true;
    });
}

std::vector<int> TreeFit::needs() const
{
    const QAbstractItemView* asView = view_;  // the size hint is public there
    const QHeaderView* h = header_;
    std::vector<int> need;
    // a little air after each text, so that a column's text never touches the next one's
    const int air = asView->fontMetrics().averageCharWidth();
    for (int c = 0; c < h->count(); ++c)
        need.push_back(header_->isSectionHidden(c) ? 0 : std::max(asView->sizeHintForColumn(c) + air, h->sectionSizeHint(c)));
    return need;
}

void TreeFit::fit()
{
    QHeaderView* h = header_;
    const int n = h->count();
    // A call made while fit() is resizing sections returns at once.
    if (n == 0 || userSized_ || fitting_) return;
    const std::vector<int> need = needs();
    // a value column no narrower than its title, every other one whole
    std::vector<int> floor;
    for (int c = 0; c < n; ++c) {
        const bool value = std::find(values_.begin(), values_.end(), c) != values_.end();
        floor.push_back(header_->isSectionHidden(c) ? 0 : value ? h->sectionSizeHint(c)
                                                                : need[size_t(c)]);
    }
    const int avail = view_->viewport()->width();
    std::vector<int> w = shareColumns(need, floor, avail);
    const int total = std::accumulate(w.begin(), w.end(), 0);
    // rest_ counts only when it is in range and shown; otherwise the last shown column takes the
    // rest. With 4 columns, rest_ -1 and column 3 hidden, column 2 takes it.
    int rest = rest_ >= 0 && rest_ < n && !header_->isSectionHidden(rest_) ? rest_ : -1;
    for (int c = n - 1; c >= 0 && rest < 0; --c)
        if (!header_->isSectionHidden(c)) rest = c;  // else the last column takes what is left
    // With a viewport of 600 and shares totalling 540, the rest column gets 60 more.
    if (rest >= 0 && total < avail) w[size_t(rest)] += avail - total;
    fitting_ = true;
    for (int c = 0; c < n; ++c)
        if (!header_->isSectionHidden(c) && h->sectionSize(c) != w[size_t(c)]) h->resizeSection(c, w[size_t(c)]);
    fitting_ = false;
}

void TreeFit::sizeWindow(QWidget* window)
{
    const std::vector<int> need = needs();
    const int content = std::accumulate(need.begin(), need.end(), 0);
    // what the window has around the view's rows, as it is laid out now
    const int aroundWide = window->width() - view_->viewport()->width();
    const int aroundHigh = window->height() - view_->viewport()->height();
    const QAbstractItemView* asView = view_;
    const int rows = view_->model() ? view_->model()->rowCount() : 0;
    // Every row is counted at the first row's height, at least one pixel.
    const int rowHeight = rows > 0 ? std::max(asView->sizeHintForRow(0), 1) : 0;
    int width = aroundWide + content + 2;
    int height = aroundHigh + rows * rowHeight + 2;
    const QScreen* screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        const int scroll = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
        // Rows taller than four fifths of the screen will scroll, so the scroll bar's width is
        // added before width is capped at nine tenths.
        if (height > room.height() * 8 / 10) width += scroll;  // the rows will scroll: room for the bar
        width = std::min(width, room.width() * 9 / 10);
        height = std::min(height, room.height() * 8 / 10);
    }
    width = std::max(width, window->minimumSizeHint().width());
    height = std::max({height, window->minimumSizeHint().height(), 240});
    // grown about its centre and kept on its screen, title bar and borders too
    const QRect inner = window->geometry(), outer = window->frameGeometry();
    // The margins between frame and client geometry let the whole framed window be kept on the
    // screen.
    const QMargins decoration(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                              outer.bottom() - inner.bottom());
    QRect frame(QPoint(), QSize(width, height));
    frame.moveCenter(inner.center());
    if (screen) {
        const QRect room = screen->availableGeometry();
        QRect whole = frame.marginsAdded(decoration);
        // Clamped so the framed window fits: room 0 to 1919, width 800, left 1500 gives left 1120.
        whole.moveLeft(std::max(room.left(), std::min(whole.left(), room.right() + 1 - whole.width())));
        whole.moveTop(std::max(room.top(), std::min(whole.top(), room.bottom() + 1 - whole.height())));
        frame = whole.marginsRemoved(decoration);
    }
    window->setGeometry(frame);
    fit();
}

bool TreeFit::eventFilter(QObject* o, QEvent* e)
{
    // The stored viewport pointers are compared without calling into the view, which may be in
    // destruction.
    if (o == headerViewport_) {
        if (e->type() == QEvent::MouseButtonPress) mouseOnHeader_ = true;
        if (e->type() == QEvent::MouseButtonRelease) mouseOnHeader_ = false;
    } else if (o == viewport_ && e->type() == QEvent::Resize) {
        fit();
    }
    // Returning false lets every event still reach the viewports.
    return false;
}

}  // namespace core
