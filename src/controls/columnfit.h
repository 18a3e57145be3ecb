#pragma once
// Column widths that do not cut text while a grid has room. Every column has a
// base width (the width its window gives it, or the one the user dragged it to);
// a column whose content (cells and title) needs more widens to fit, taking first
// the room the grid has free and then the room of columns whose base width is
// wider than their content needs; the last column stretches over what is left.
// When even that is not enough the widest columns give way first, down to one
// common width, so that short columns (IDs, dates) stay whole and long texts are
// cut; no column goes below the smaller of its base width and its content, and
// beyond that the grid scrolls sideways. A column the user dragged keeps its width.
//
// Until the grid is on the screen its columns have their base widths.
//
// DBGrid and Tkep_sg carry one, so every grid of the program behaves so. The
// content is measured as the view measures it for its own size hints (the
// visible rows, up to a thousand), again after each change of the rows or the
// font, and the widths are shared out again whenever the grid changes size.

#include <QObject>
#include <QPointer>
#include <vector>

class QAbstractItemModel;
class QTableView;

namespace controls {

class ColumnFit : public QObject {
    Q_OBJECT
public:
    explicit ColumnFit(QTableView* view);

    // the base width of a column (what the window gives it); forgets a dragged width
    void setBaseWidth(int column, int width);
    int baseWidth(int column) const;
    // the rows or the captions changed: measure the content again, then fit
    void contentChanged();
    // shares the width out again (the content as last measured)
    void fit();
    // follows the view's model (after the view was given another one)
    void watchModel();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void measure();
    int shareOutNarrow(const std::vector<int>& cols, std::vector<int>& w, int avail) const;
    void scheduleFit();
    void sectionResized(int column, int oldSize, int newSize);

    QTableView* view_;
    // the two viewports whose events the filter reads, kept so that the filter never
    // calls into the view: it still receives events while the view is destroyed
    const QObject* viewport_;
    const QObject* headerViewport_;
    QPointer<QAbstractItemModel> model_;
    std::vector<int> base_;
    std::vector<int> need_;
    std::vector<char> dragged_;
    bool measured_ = false;
    bool fitting_ = false;
    bool scheduled_ = false;
    bool mouseOnHeader_ = false;
};

}  // namespace controls
