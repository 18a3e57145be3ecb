#pragma once
// Column widths of a list of changes fitted to their text, and a window that
// opens wide enough to show them, within its screen. The grids of the program do
// the same through controls' ColumnFit; the history's windows are lists of a
// lower layer, so they carry this smaller form of it, both sharing the width by
// core::shareColumns: every column as wide as its widest text (and its title),
// the last one stretching over what is left; when the room is too narrow, the
// columns of values give way, the widest first, so that the short columns
// (dates, names, fields) stay whole and long values are cut, the whole value in
// the cell's tooltip.

#include <QObject>
#include <vector>

class QAbstractItemView;
class QHeaderView;
class QTableView;
class QTreeView;
class QWidget;

namespace core {

class TreeFit : public QObject {
    Q_OBJECT
public:
    // values: the columns that may be cut (no narrower than their titles); rest: the
    // column that takes the width left over (-1: the last one shown)
    TreeFit(QTreeView* view, std::vector<int> values, int rest = -1);
    TreeFit(QTableView* view, std::vector<int> values, int rest = -1);

    // the rows changed: fits the columns to the view's width again
    void fit();
    // resizes window so that the view shows every column whole, within the screen
    // (at most nine tenths of it); then the columns follow the new width
    void sizeWindow(QWidget* window);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<int> needs() const;

    TreeFit(QAbstractItemView* view, QHeaderView* header, std::vector<int> values, int rest);

    QAbstractItemView* view_;
    QHeaderView* header_;
    // the two viewports whose events the filter reads, kept so that the filter never
    // calls into the view: it still receives events while the view is destroyed
    const QObject* viewport_;
    const QObject* headerViewport_;
    std::vector<int> values_;
    int rest_;
    bool fitting_ = false;
    bool userSized_ = false;  // a column dragged by the user: the user has the widths now
    bool mouseOnHeader_ = false;
};

}  // namespace core
