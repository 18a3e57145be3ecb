/*
 * Sets up the program's grid look and the DBGrid view over a query. styleGrid fixes the selection,
 * colours and header styles. A vertical header draws an arrow at the current row. setQuery creates
 * a DatasetModel, reacts to its resets and passes the column widths as base widths to the
 * ColumnFit that sizes the columns. Enter and double-click become signals.
 */
#include "controls/dbgrid.h"

#include "core/look/style.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace controls {

void styleGrid(QTableView* view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(false);
    view->setWordWrap(false);
    // Rows are the font's height plus 6 pixels, so they follow the view's font at the time of the
    // call.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->setFixedWidth(14);
    view->verticalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = view->palette();
    // Setting both the Active and Inactive groups keeps the selected row's colour when the grid
    // loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, style::selectedRow);
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    view->setPalette(pal);
    view->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: rgb(252,191,131); color: black; padding: 2px 4px;"
        " border: 0px; border-right: 1px solid rgb(214,150,92); border-bottom: 1px solid rgb(214,150,92); }"));
    view->verticalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: rgb(252,191,131); border: 0px; border-bottom: 1px solid rgb(214,150,92); }"));
}

namespace {

// The row indicator at the grid's left edge: title-band coloured cells, a small
// arrow at the current row, no row numbers (they would not fit and mean nothing
// once the rows are sorted).
class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(QTableView* view) : QHeaderView(Qt::Vertical, view), view_(view) {}

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override
    {
        p->save();
        p->fillRect(rect, style::titleBand);
        p->setPen(QColor(214, 150, 92));
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->drawLine(rect.topRight(), rect.bottomRight());
        // The arrow follows the view's current index; setQuery repaints this header on each
        // currentRowChanged so that it moves with the row.
        const QModelIndex cur = view_->currentIndex();
        if (cur.isValid() && cur.row() == logicalIndex) {
            const int cy = rect.center().y(), x = rect.left() + 4;
            const QPoint arrow[3] = {QPoint(x, cy - 4), QPoint(x + 5, cy), QPoint(x, cy + 4)};
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(Qt::black);
            p->drawPolygon(arrow, 3);
        }
        p->restore();
    }

private:
    QTableView* view_;
};

}  // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent)
{
    setVerticalHeader(new IndicatorHeader(this));
    styleGrid(this);
    fit_ = new ColumnFit(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (model_) emit titleClicked(model_->fieldAt(section));
    });
}

void DBGrid::setQuery(db::Query* query, std::vector<db::GridColumn> columns)
{
    // deleteLater defers the deletion to the event loop, after setModel below has moved the view
    // onto the new model.
    if (model_) model_->deleteLater();
    model_ = new db::DatasetModel(query, this);
    model_->setColumns(std::move(columns));
    setModel(model_);
    // The selection model belongs to the model just set, so this connection has to follow setModel
    // and is made again on every setQuery.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, verticalHeader()->viewport(),
            qOverload<>(&QWidget::update));
    // a reset gives the header its default section sizes: put back either the
    // specified widths or the ones the columns had before the load (dragged ones too)
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const int n = model_->columnCount();
        // With widthsOnLoad_ off and a base width already known for the last column (set by an
        // earlier load), the base and dragged widths are kept and only the content is measured
        // again; otherwise the specified widths are applied, which also clears any dragged marks.
        if (!widthsOnLoad_ && n > 0 && fit_->baseWidth(n - 1) >= 0) {
            fit_->contentChanged();
            // contentChanged only clears the measurement and schedules a fit; the direct fit
            // measures and sets the widths before the current row is set, and the scheduled fit
            // repeats it later.
            fit_->fit();
        } else {
            applyWidths();
        }
        if (model_->rowCount() > 0) setCurrentRow(0);
    });
    fit_->watchModel();
    applyWidths();
    if (model_->rowCount() > 0) setCurrentRow(0);
}

void DBGrid::applyWidths()
{
    if (!model_) return;
    // setBaseWidth also clears the dragged mark, so a dragged width is forgotten here.
    for (int c = 0; c < model_->columnCount(); ++c) fit_->setBaseWidth(c, model_->widthAt(c));
    fit_->contentChanged();
    fit_->fit();
}

int DBGrid::currentRow() const
{
    if (!model_ || model_->rowCount() == 0) return -1;
    const QModelIndex i = currentIndex();
    // With rows but no valid current index the first row counts as current, matching the
    // first-row-after-load rule.
    return i.isValid() ? i.row() : 0;
}

void DBGrid::setCurrentRow(int row)
{
    if (!model_ || row < 0 || row >= model_->rowCount()) return;
    // Keeps the current column when changing row; with no current index, column() is -1 and
    // becomes 0.
    const QModelIndex i = model_->index(row, std::max(0, currentIndex().column()));
    setCurrentIndex(i);
    selectRow(row);
    scrollTo(i);
}

QString DBGrid::currentText(const QString& field) const
{
    const int r = currentRow();
    if (r < 0) return {};
    return query()->text(r, field);
}

void DBGrid::sortByField(const QString& field)
{
    if (!model_) return;
    model_->setBoldField(field);
    model_->query()->setSortField(field);
    // No fit is called here; the fit is scheduled through contentChanged.
    fit_->contentChanged();  // the title in bold is wider
}

void DBGrid::keyPressEvent(QKeyEvent* e)
{
    // Return and keypad Enter are both consumed and never reach QTableView.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double-click outside the cells goes to the base class and emits nothing.
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid()) {
        setCurrentRow(i.row());
        emit rowDoubleClicked(i.row());
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

}  // namespace controls
