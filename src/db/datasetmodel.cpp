/*
 * Exposes a Query's current Dataset to Qt views through two parallel vectors built by rebuild:
 * shown_ maps each model column to a dataset column, and shownSpec_ maps it to its GridColumn, or
 * to -1 when no columns are listed and every field shows under its own name. Query signals bracket
 * a data change with beginResetModel and endResetModel. Setters that change which columns exist
 * rebuild inside a reset of their own, while captions, widths and the bold field only signal a
 * header change.
 */
#include "db/datasetmodel.h"

#include <QFont>

namespace db {

DatasetModel::DatasetModel(Query* query, QObject* parent) : QAbstractTableModel(parent), query_(query)
{
    if (query_) {
        // views read the old rows until the reset begins and the new ones after it ends
        connect(query_, &Query::aboutToReset, this, [this] {
            // resetting_ keeps a second aboutToReset from opening another reset before the reset
            // signal closes the first.
            if (!resetting_) beginResetModel();
            resetting_ = true;
        });
        connect(query_, &Query::reset, this, [this] {
            // Each endResetModel must pair with a begin, so one is opened here when no
            // aboutToReset came first.
            if (!resetting_) beginResetModel();  // a model made while the change was under way
            rebuild();
            resetting_ = false;
            endResetModel();
        });
        // a query that goes leaves an empty grid, not dangling rows
        connect(query_, &QObject::destroyed, this, [this] {
            beginResetModel();
            shown_.clear();
            shownSpec_.clear();
            endResetModel();
        });
    }
    rebuild();
}

// Without a query, or once the QPointer has been cleared, views read an empty static dataset, so
// the row count falls to zero.
const Dataset& DatasetModel::rows() const
{
    static const Dataset none;
    return query_ ? query_->data() : none;
}

void DatasetModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    rebuild();
    endResetModel();
}

void DatasetModel::setColumnVisible(const QString& field, bool visible)
{
    beginResetModel();
    for (auto& c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) c.visible = visible;
    rebuild();
    endResetModel();
}

void DatasetModel::setCaption(const QString& field, const QString& caption)
{
    for (auto& c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) c.caption = caption;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DatasetModel::setWidth(const QString& field, int width)
{
    for (auto& c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) c.width = width;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DatasetModel::setBoldField(const QString& field)
{
    bold_ = field;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Dataset indexes are looked up by name on every rebuild, because a reset query may return its
// columns in another order. A listed field that the dataset lacks keeps its place with -1 and
// shows empty cells.
void DatasetModel::rebuild()
{
    shown_.clear();
    shownSpec_.clear();
    const Dataset& d = rows();
    if (columns_.empty()) {
        for (int c = 0; c < d.columnCount(); ++c) {
            shown_.push_back(c);
            shownSpec_.push_back(-1);
        }
        return;
    }
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].visible) continue;
        shown_.push_back(d.columnIndex(columns_[i].field));
        shownSpec_.push_back(int(i));
    }
}

// A listed column answers with its spec's field even when the dataset lacks that field; an
// unlisted column answers with the dataset's column name.
QString DatasetModel::fieldAt(int column) const
{
    if (column < 0 || size_t(column) >= shown_.size()) return {};
    if (shownSpec_[size_t(column)] >= 0) return columns_[size_t(shownSpec_[size_t(column)])].field;
    const int c = shown_[size_t(column)];
    return c >= 0 && c < rows().columnCount() ? rows().columnName(c) : QString();
}

int DatasetModel::columnOf(const QString& field) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (fieldAt(c).compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

int DatasetModel::widthAt(int column) const
{
    // Unlisted columns use the GridColumn default width of 64.
    if (column < 0 || size_t(column) >= shown_.size() || shownSpec_[size_t(column)] < 0) return 64;
    return columns_[size_t(shownSpec_[size_t(column)])].width;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows().rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.column()) >= shown_.size()) return {};
    const int col = shown_[size_t(index.column())];
    const Dataset& d = rows();
    if (index.row() >= d.rowCount()) return {};
    // A calculated column is checked before the dataset index, because its field need not exist in
    // the dataset; it is always left-aligned.
    if (const int listed = shownSpec_[size_t(index.column())]; listed >= 0 && columns_[size_t(listed)].calc) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return columns_[size_t(listed)].calc(d.row(index.row()));
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    if (col < 0 || col >= d.columnCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return d.text(index.row(), col);
    if (role == Qt::TextAlignmentRole) {
        const ColumnType t = d.columnType(col);
        // Numbers are aligned right and everything else left.
        if (t == ColumnType::Integer || t == ColumnType::Real || t == ColumnType::Numeric)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // the row header is the grid's narrow indicator band: no numbers in it
    if (orientation != Qt::Horizontal) return {};
    if (section < 0 || size_t(section) >= shown_.size()) return {};
    const int listed = shownSpec_[size_t(section)];
    if (role == Qt::DisplayRole)
        return listed >= 0 ? columns_[size_t(listed)].caption : fieldAt(section);
    // The bold field is matched without regard to case, as columns are found everywhere else in
    // the model.
    if (role == Qt::FontRole && !bold_.isEmpty() && fieldAt(section).compare(bold_, Qt::CaseInsensitive) == 0) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

}  // namespace db
