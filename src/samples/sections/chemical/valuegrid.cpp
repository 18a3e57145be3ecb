/*
 * Shows one analysis's element or oxide values in a three-column Tkep_sg grid: a hidden code, a
 * read-only symbol and an editable value. The analysis editor fills the grid with clear and append
 * and reads it back with cells. Deleting only hides the current row through markCurrentDeleted,
 * and cells reports hidden rows with deleted set so that a save can delete them. Only the value
 * column may get a key filter.
 */
#include "samples/sections/chemical/valuegrid.h"

#include "controls/kep_sg.h"
#include "core/look/gradbtn.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>

namespace samples {

namespace {

enum Column { CodeCol = 0,
              SymbolCol = 1,
              ValueCol = 2 };

// value cells that take digits and one decimal point only (pasted text included)
class DigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        // Only an editor that is a QLineEdit gets the validator; any other editor is returned
        // unchanged.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
        return w;
    }
};

}  // namespace

ValueGrid::ValueGrid(const QString& title, const QString& kind, int symbolWidth, bool keyFilter, QWidget* parent)
    : QWidget(parent), kind_(kind)
{
    setObjectName(kind == QLatin1String("E") ? QStringLiteral("elementValues") : QStringLiteral("oxideValues"));
    auto* caption = new core::GradLabel(title, this);
    grid_ = new controls::Tkep_sg(0, 3, this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setAccessibleName(title.trimmed());
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // Rows are 22 px high at 96 dpi and scale with the screen: at 144 dpi the height is 22*144/96
    // = 33. When the widget has no screen yet, 96 dpi is assumed.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    grid_->verticalHeader()->setDefaultSectionSize(int(std::lround(22 * dpi / 96.0)));
    grid_->setColumnHidden(CodeCol, true);
    grid_->setColumnWidth(SymbolCol, symbolWidth);
    grid_->setColumnWidth(ValueCol, 120);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With AnyKeyPressed, typing into a value cell starts editing it directly.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Without keyFilter, the value cells accept any text as it is typed.
    if (keyFilter) grid_->setItemDelegateForColumn(ValueCol, new DigitsDelegate(grid_));

    add_ = new core::GradBtn(QStringLiteral("Add"), this);
    del_ = new core::GradBtn(QStringLiteral("Del"), this);
    for (core::GradBtn* b : {add_, del_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(70);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(del_);
    buttons->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    v->addWidget(caption);
    v->addWidget(grid_, 1);
    v->addLayout(buttons);
}

// Drops every row, hidden ones included, so deletions that are not yet saved are forgotten.
void ValueGrid::clear() { grid_->setRowCount(0); }

void ValueGrid::append(const QString& code, const QString& symbol, const QString& value)
{
    const int r = grid_->rowCount();
    grid_->setRowCount(r + 1);
    grid_->setCellText(r, CodeCol, code);
    grid_->setCellText(r, SymbolCol, symbol);
    grid_->setCellText(r, ValueCol, value);
    // Code and symbol lose ItemIsEditable, which leaves only the value cell editable.
    for (int c : {CodeCol, SymbolCol}) grid_->item(r, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

std::vector<ValueGrid::Cell> ValueGrid::cells() const
{
    std::vector<Cell> out;
    for (int r = 0; r < grid_->rowCount(); ++r)
        out.push_back({grid_->cellText(r, CodeCol), grid_->cellText(r, SymbolCol), grid_->cellText(r, ValueCol), grid_->isRowHidden(r)});
    return out;
}

bool ValueGrid::markCurrentDeleted()
{
    const int r = grid_->currentRow();
    // Returns false when there is no current row or the row is already hidden, so a row is counted
    // as deleted only once.
    if (r < 0 || r >= grid_->rowCount() || grid_->isRowHidden(r)) return false;
    grid_->setRowHidden(r, true);
    return true;
}

}  // namespace samples
