#include "controls/columnfit.h"

#include "core/columnshare.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace controls {

ColumnFit::ColumnFit(QTableView* view)
    : QObject(view), view_(view), viewport_(view->viewport()), headerViewport_(view->horizontalHeader()->viewport())
{
    QHeaderView* h = view_->horizontalHeader();
    h->setStretchLastSection(false);
    connect(h, &QHeaderView::sectionResized, this, &ColumnFit::sectionResized);
    connect(h, &QHeaderView::sectionCountChanged, this, &ColumnFit::contentChanged);
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    h->viewport()->installEventFilter(this);
    watchModel();
}

void ColumnFit::watchModel()
{
    if (model_ == view_->model()) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = view_->model();
    if (model_) {
        connect(model_, &QAbstractItemModel::modelReset, this, &ColumnFit::contentChanged);
        connect(model_, &QAbstractItemModel::layoutChanged, this, &ColumnFit::contentChanged);
        connect(model_, &QAbstractItemModel::rowsInserted, this, &ColumnFit::contentChanged);
        connect(model_, &QAbstractItemModel::dataChanged, this, &ColumnFit::contentChanged);
        connect(model_, &QAbstractItemModel::headerDataChanged, this, &ColumnFit::contentChanged);
    }
    contentChanged();
}

void ColumnFit::setBaseWidth(int column, int width)
{
    if (column < 0) return;
    if (size_t(column) >= base_.size()) {
        base_.resize(size_t(column) + 1, -1);
        dragged_.resize(size_t(column) + 1, 0);
    }
    base_[size_t(column)] = width;
    dragged_[size_t(column)] = 0;
}

int ColumnFit::baseWidth(int column) const
{
    return column >= 0 && size_t(column) < base_.size() ? base_[size_t(column)] : -1;
}

void ColumnFit::sectionResized(int column, int, int newSize)
{
    if (fitting_ || newSize <= 0) return;
    // a width set by the window is a new base; one dragged by the user stays as it is
    const bool byUser = mouseOnHeader_;
    setBaseWidth(column, newSize);
    if (byUser) dragged_[size_t(column)] = 1;
    else scheduleFit();
}

void ColumnFit::contentChanged()
{
    measured_ = false;
    scheduleFit();
}

void ColumnFit::scheduleFit()
{
    // many changes in a row (a grid filled cell by cell) fit once
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        fit();
    });
}

void ColumnFit::measure()
{
    const QAbstractItemModel* m = view_->model();
    const int n = m ? m->columnCount() : 0;
    need_.assign(size_t(n), 0);
    const QAbstractItemView* asView = view_;  // the size hint is public there
    for (int c = 0; c < n; ++c) {
        if (view_->isColumnHidden(c)) continue;
        need_[size_t(c)] = std::max(asView->sizeHintForColumn(c), view_->horizontalHeader()->sectionSizeHint(c));
    }
    measured_ = true;
}

int ColumnFit::shareOutNarrow(const std::vector<int>& cols, std::vector<int>& w, int avail) const
{
    // Too narrow even so: the widest columns give first, by the program's one rule
    // for it. No column goes below the smaller of its base width and its content; a
    // dragged column keeps its width.
    std::vector<int> need, floor;
    for (int c : cols) {
        const size_t i = size_t(c);
        need.push_back(w[i]);
        floor.push_back(dragged_[i] ? w[i] : std::min(base_[i], need_[i] > 0 ? need_[i] : base_[i]));
    }
    const std::vector<int> shared = core::shareColumns(need, floor, avail);
    int total = 0;
    for (size_t k = 0; k < cols.size(); ++k) {
        w[size_t(cols[k])] = shared[k];
        total += shared[k];
    }
    return total;
}

void ColumnFit::fit()
{
    const QAbstractItemModel* m = view_->model();
    if (fitting_ || !m) return;
    const int n = m->columnCount();
    if (n == 0) return;
    if (!measured_ || int(need_.size()) != n) measure();
    QHeaderView* h = view_->horizontalHeader();
    h->setStretchLastSection(false);  // the last column is stretched here, to no less than its content
    if (int(base_.size()) < n) {
        base_.resize(size_t(n), -1);
        dragged_.resize(size_t(n), 0);
    }
    std::vector<int> cols;
    for (int c = 0; c < n; ++c) {
        if (view_->isColumnHidden(c)) continue;
        if (base_[size_t(c)] < 0) base_[size_t(c)] = h->sectionSize(c);
        cols.push_back(c);
    }
    if (cols.empty()) return;

    std::vector<int> w(size_t(n), 0);
    int total = 0;
    for (int c : cols) {
        const size_t i = size_t(c);
        w[i] = dragged_[i] ? base_[i] : std::max(base_[i], need_[i]);
        total += w[i];
    }
    // off the screen the viewport has no real size yet: the base widths until shown
    if (!view_->isVisible()) {
        fitting_ = true;
        for (int c : cols)
            if (h->sectionSize(c) != base_[size_t(c)]) h->resizeSection(c, base_[size_t(c)]);
        fitting_ = false;
        return;
    }
    const int avail = view_->viewport()->width();

    // shrinks the columns by up to excess in proportion to their room above floor
    auto giveBack = [&](int excess, auto floorOf) {
        int room = 0;
        for (int c : cols) room += std::max(0, w[size_t(c)] - floorOf(c));
        const int take = std::min(excess, room);
        if (take <= 0) return 0;
        int taken = 0;
        for (int c : cols) {
            const int r = std::max(0, w[size_t(c)] - floorOf(c));
            const int t = int((long long)take * r / room);
            w[size_t(c)] -= t;
            taken += t;
        }
        for (auto it = cols.rbegin(); it != cols.rend() && taken < take; ++it) {
            if (w[size_t(*it)] > floorOf(*it)) {
                --w[size_t(*it)];
                ++taken;
            }
        }
        return taken;
    };
    if (total > avail) {
        // first from columns wider than their content, then the widened ones back toward their base
        total -= giveBack(total - avail, [&](int c) { return dragged_[size_t(c)] ? w[size_t(c)] : need_[size_t(c)]; });
        if (total > avail) total = shareOutNarrow(cols, w, avail);
    }
    if (total < avail) {
        const int last = cols.back();
        if (!dragged_[size_t(last)]) w[size_t(last)] += avail - total;
    }

    fitting_ = true;
    for (int c : cols)
        if (h->sectionSize(c) != w[size_t(c)]) h->resizeSection(c, w[size_t(c)]);
    fitting_ = false;
}

bool ColumnFit::eventFilter(QObject* o, QEvent* e)
{
    if (o == headerViewport_) {
        if (e->type() == QEvent::MouseButtonPress) mouseOnHeader_ = true;
        if (e->type() == QEvent::MouseButtonRelease) mouseOnHeader_ = false;
    } else if (o == viewport_ && e->type() == QEvent::Resize) {
        fit();
    } else if (o == view_ && (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)) {
        contentChanged();
    } else if (o == view_ && e->type() == QEvent::Show) {
        // measured again on screen: the visible rows are the ones measured
        contentChanged();
    }
    return false;
}

}  // namespace controls
