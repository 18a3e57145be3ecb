/*
 * Holds query rows behind a RowStore, which is either a server result or the in-memory MemoryStore
 * that fromRows fills. Visible row numbers reach storage rows through two index vectors: order_
 * holds every storage row in sort order, and visible_ holds the subset the filter keeps. sortBy
 * rewrites order_ and setFilter compiles a predicate over storage rows; both end in
 * rebuildVisible, so every accessor turns its row number through sourceRow first. Cell readers
 * decode the server's text form by column type: text() gives display strings, value() gives typed
 * QVariants and bytes() gives decoded bytea.
 */
#include "db/dataset.h"

#include <QCollator>
#include <QLocale>

#include "db/error.h"
#include "db/filter.h"
#include "db/number.h"

#include <algorithm>
#include <numeric>

namespace db {
namespace {

// Keeps cells in the same text form a server result has, so the Dataset readers decode both stores
// alike. Cells are indexed cells[row][column], with a parallel nulls table because an empty cell
// and a null cell both hold empty bytes.
class MemoryStore : public RowStore {
public:
    QStringList names;
    std::vector<ColumnType> types;
    std::vector<std::vector<QByteArray>> cells;
    std::vector<std::vector<bool>> nulls;

    int rows() const override { return int(cells.size()); }
    int columns() const override { return int(names.size()); }
    QString columnName(int c) const override { return names[c]; }
    ColumnType columnType(int c) const override { return types[size_t(c)]; }
    bool isNull(int r, int c) const override { return nulls[size_t(r)][size_t(c)]; }
    QByteArray raw(int r, int c) const override { return cells[size_t(r)][size_t(c)]; }
    // The pointer stays valid only while this store and that cell are alive, so callers use it at
    // once or wrap it with fromRawData.
    const char* rawData(int r, int c, int* len) const override
    {
        const QByteArray& b = cells[size_t(r)][size_t(c)];
        *len = int(b.size());
        return b.constData();
    }
};

// Maps a value's type to the column type whose text form rawOf writes for it; for example a qint64
// gives Integer, while a QTime falls through to Text.
ColumnType guessType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return ColumnType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnType::Real;
    case QMetaType::Bool: return ColumnType::Boolean;
    case QMetaType::QDate: return ColumnType::Date;
    case QMetaType::QDateTime: return ColumnType::Timestamp;
    case QMetaType::QByteArray: return ColumnType::Bytes;
    default: return ColumnType::Text;
    }
}

// Writes a value as the server would in text format, so one decoding path serves in-memory rows
// and server rows alike. true becomes "t", a QDate becomes yyyy-MM-dd, a double keeps 17
// significant digits so it reads back unchanged, and bytes become \x followed by hex.
QByteArray rawOf(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? "t" : "f";
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    case QMetaType::Double: return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray: return "\\x" + v.toByteArray().toHex();
    default: return v.toString().toUtf8();
    }
}

// Turns bytea text into bytes. The hex form "\x4142" yields "AB". Otherwise the escape form is
// read: "\\" is one backslash, and a backslash followed by three more characters is taken as an
// octal byte, so "\101" gives 'A'.
QByteArray decodeBytea(const char* d, int len)
{
    if (len >= 2 && d[0] == '\\' && d[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(d + 2, len - 2));
    // old escape format: backslash octal escapes and doubled backslashes
    QByteArray out;
    out.reserve(len);
    for (int i = 0; i < len; ++i) {
        if (d[i] == '\\' && i + 1 < len && d[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (d[i] == '\\' && i + 3 < len) {
            out += char(((d[i + 1] - '0') << 6) | ((d[i + 2] - '0') << 3) | (d[i + 3] - '0'));
            i += 3;
        } else out += d[i];
    }
    return out;
}

// The order of the title-click sort: the users' language, as the server orders
// (a database is created with the ICU collation of the same locale): "Mátra"
// before "Mount", "Ödönföld" after the O's, "Csaba" after "Cukor".
const QCollator& titleCollator()
{
    // Built once on first use and shared by every sort; a function-local static is initialised
    // only once.
    static const QCollator c{QLocale(QLatin1String(sortLocale))};
    return c;
}

}  // namespace

// ---- Row -----------------------------------------------------------------

bool Row::isNull(const QString& f) const { return ds_->isNull(row_, f); }
QString Row::text(const QString& f) const { return ds_->text(row_, f); }
QVariant Row::value(const QString& f) const { return ds_->value(row_, f); }
QByteArray Row::bytes(const QString& f) const { return ds_->bytes(row_, f); }
// Parses the trimmed display text, so a null cell (empty text), a value such as "3.5" or one
// beyond int range all give fallback.
int Row::toInt(const QString& f, int fallback) const
{
    bool ok = false;
    const int v = ds_->text(row_, f).trimmed().toInt(&ok);
    return ok ? v : fallback;
}
double Row::toDouble(const QString& f, double fallback) const
{
    bool ok = false;
    const double v = ds_->text(row_, f).trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

// ---- Dataset ---------------------------------------------------------------

Dataset::Dataset() = default;

// Starts in the server's order: order_ and visible_ both become 0..rows-1, e.g. 0,1,2 for three
// rows. A null store gives an empty dataset.
Dataset::Dataset(std::shared_ptr<const RowStore> store) : store_(std::move(store))
{
    order_.resize(size_t(store_ ? store_->rows() : 0));
    std::iota(order_.begin(), order_.end(), 0);
    visible_ = order_;
}

// Column types not given are guessed from the first non-null value in that column, or Text when
// every row is null there. A row shorter than columns is padded with null cells, and values past
// the last column are dropped.
Dataset Dataset::fromRows(const QStringList& columns, const std::vector<QVariantList>& rows,
                          const std::vector<ColumnType>& types)
{
    auto store = std::make_shared<MemoryStore>();
    store->names = columns;
    store->types = types;
    if (store->types.size() < size_t(columns.size())) {
        for (qsizetype c = qsizetype(store->types.size()); c < columns.size(); ++c) {
            ColumnType t = ColumnType::Text;
            for (const auto& r : rows)
                if (c < r.size() && !r[c].isNull()) {
                    t = guessType(r[c]);
                    break;
                }
            store->types.push_back(t);
        }
    }
    for (const auto& r : rows) {
        std::vector<QByteArray> cells;
        std::vector<bool> nulls;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QVariant v = c < r.size() ? r[c] : QVariant();
            nulls.push_back(v.isNull());
            cells.push_back(v.isNull() ? QByteArray() : rawOf(v));
        }
        store->cells.push_back(std::move(cells));
        store->nulls.push_back(std::move(nulls));
    }
    return Dataset(std::move(store));
}

int Dataset::totalRowCount() const { return store_ ? store_->rows() : 0; }
int Dataset::columnCount() const { return store_ ? store_->columns() : 0; }
QString Dataset::columnName(int c) const { return store_->columnName(c); }
ColumnType Dataset::columnType(int c) const { return store_->columnType(c); }

QStringList Dataset::columnNames() const
{
    QStringList out;
    for (int c = 0; c < columnCount(); ++c) out << columnName(c);
    return out;
}

// A linear scan that returns the first case-insensitive match, so of two names differing only in
// case the earlier one wins.
int Dataset::columnIndex(const QString& name) const
{
    if (!store_) return -1;
    for (int c = 0; c < store_->columns(); ++c)
        if (store_->columnName(c).compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Shared by every field-name accessor, so an unknown name throws DbError instead of indexing with
// -1.
int Dataset::need(const QString& field) const
{
    const int c = columnIndex(field);
    if (c < 0) throw DbError(QStringLiteral("Field '%1' not found").arg(field));
    return c;
}

bool Dataset::isNull(int row, int col) const { return store_->isNull(sourceRow(row), col); }

QString Dataset::text(int row, int col) const
{
    const int r = sourceRow(row);
    if (store_->isNull(r, col)) return {};
    int len = 0;
    const char* d = store_->rawData(r, col, &len);
    switch (store_->columnType(col)) {
    case ColumnType::Date:
        if (len == 10 && d[4] == '-' && d[7] == '-') {
            QByteArray b(d, len);
            b[4] = '.';
            b[7] = '.';
            return QString::fromLatin1(b);
        }
        break;
    case ColumnType::Timestamp:
        if (len >= 19 && d[4] == '-' && d[7] == '-') {
            QByteArray b(d, 19);
            b[4] = '.';
            b[7] = '.';
            return QString::fromLatin1(b);
        }
        break;
    case ColumnType::Boolean:
        // Only a leading 't' counts as true, so an empty cell shows False.
        return (len > 0 && d[0] == 't') ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Bytes:
        // the text the server would have written
        if (store_->bytesAsIs(col)) return QStringLiteral("\\x") + QString::fromLatin1(QByteArray::fromRawData(d, len).toHex());
        break;
    default:
        break;
    }
    return QString::fromUtf8(d, len);
}

// Converts by column type. Integers go through toLongLong and keep all 64 bits, while real and
// numeric cells are read as doubles. A cell that does not parse yields 0 or an invalid date rather
// than an error.
QVariant Dataset::value(int row, int col) const
{
    const int r = sourceRow(row);
    if (store_->isNull(r, col)) return {};
    int len = 0;
    const char* d = store_->rawData(r, col, &len);
    const QByteArray b = QByteArray::fromRawData(d, len);
    switch (store_->columnType(col)) {
    case ColumnType::Integer: return b.toLongLong();
    case ColumnType::Real:
    case ColumnType::Numeric: return b.toDouble();
    case ColumnType::Boolean: return len > 0 && d[0] == 't';
    case ColumnType::Date: return QDate::fromString(QString::fromLatin1(d, len), Qt::ISODate);
    case ColumnType::Timestamp: return QDateTime::fromString(QString::fromLatin1(d, std::min(len, 19)), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case ColumnType::Bytes: return store_->bytesAsIs(col) ? QByteArray(d, len) : decodeBytea(d, len);
    default: return QString::fromUtf8(d, len);
    }
}

// Decodes only bytea text written by the server; bytes from a binary result, and cells of every
// other type, come back as stored.
QByteArray Dataset::bytes(int row, int col) const
{
    const int r = sourceRow(row);
    if (store_->isNull(r, col)) return {};
    int len = 0;
    const char* d = store_->rawData(r, col, &len);
    if (store_->columnType(col) == ColumnType::Bytes && !store_->bytesAsIs(col)) return decodeBytea(d, len);
    return QByteArray(d, len);
}

// In a numeric column, a value that parses as a Number is compared through compareCell, and a row
// matches only when the cell is comparable. Any other value is compared with the display text, so
// a date must be given as yyyy.MM.dd. A null value matches the first null cell. The result counts
// visible rows.
int Dataset::locate(const QString& field, const QVariant& value) const
{
    const int col = need(field);
    const ColumnType t = columnType(col);
    const QString wantText = value.toString();
    const Number want = t == ColumnType::Integer || t == ColumnType::Real || t == ColumnType::Numeric
                            ? Number::parse(wantText.trimmed())
                            : Number();
    for (int row = 0; row < rowCount(); ++row) {
        if (isNull(row, col)) {
            if (value.isNull()) return row;
            continue;
        }
        if (want.valid()) {
            int len = 0;
            const char* d = store_->rawData(sourceRow(row), col, &len);
            bool comparable = false;
            if (want.compareCell(QByteArray::fromRawData(d, len), t == ColumnType::Integer, &comparable) == 0 && comparable)
                return row;
        } else if (text(row, col) == wantText) {
            return row;
        }
    }
    return -1;
}

// Sorts every storage row, not only the visible ones, and then reapplies the filter, so a later
// change of filter keeps this order.
void Dataset::sortBy(const QString& field)
{
    // a missing field throws before the order or the kept field has changed
    const int col = !field.isEmpty() && store_ ? need(field) : -1;
    sortField_ = field;
    // order_ is reset to the server order first: an empty field leaves it there, and a stable sort
    // that starts from it keeps rows with equal keys in server order.
    order_.resize(size_t(totalRowCount()));
    std::iota(order_.begin(), order_.end(), 0);
    if (col >= 0) {
        const int n = store_->rows();
        const ColumnType t = store_->columnType(col);
        std::vector<char> nulls(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) nulls[size_t(r)] = store_->isNull(r, col);
        // Puts nulls before values and treats two nulls as equal, which stable_sort leaves in
        // their previous order; for example, keys null,3,1 come out as null,1,3.
        auto nullsFirst = [&](int a, int b, auto&& less) {
            if (nulls[size_t(a)] || nulls[size_t(b)]) return nulls[size_t(a)] && !nulls[size_t(b)];
            return less(a, b);
        };
        // a stable sort by a key read once per row
        auto sortByKey = [&](auto keyOf) {
            // Null rows keep a default key that nullsFirst never reads.
            std::vector<decltype(keyOf(0))> keys(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r)
                if (!nulls[size_t(r)]) keys[size_t(r)] = keyOf(r);
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
                return nullsFirst(a, b, [&](int x, int y) { return keys[size_t(x)] < keys[size_t(y)]; });
            });
        };
        auto cell = [&](int r) {
            int len = 0;
            const char* d = store_->rawData(r, col, &len);
            return QByteArray::fromRawData(d, len);
        };
        if (t == ColumnType::Integer) {
            // 64-bit keys: as doubles, neighbours above 2^53 would compare equal
            sortByKey([&](int r) { return cell(r).toLongLong(); });
        } else if (t == ColumnType::Real || t == ColumnType::Numeric) {
            // Real and numeric keys are doubles; a cell that does not parse gets the key 0.
            sortByKey([&](int r) { return cell(r).toDouble(); });
        } else if (t == ColumnType::Text || t == ColumnType::Other) {
            // the collator's keys, made once per row: comparing them is cheap
            const QCollator& collator = titleCollator();
            // A null row gets the key of an empty string, which is never compared because
            // nullsFirst decides first.
            std::vector<QCollatorSortKey> keys;
            keys.reserve(size_t(n));
            for (int r = 0; r < n; ++r)
                keys.push_back(collator.sortKey(nulls[size_t(r)] ? QString() : QString::fromUtf8(cell(r))));
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
                return nullsFirst(a, b, [&](int x, int y) { return keys[size_t(x)].compare(keys[size_t(y)]) < 0; });
            });
        } else {
            // dates, times (ISO text sorts in time order), booleans (f before t), bytes
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
                // Compares the raw text byte by byte; cell() wraps the stored bytes without
                // copying, so each comparison reads the store again.
                return nullsFirst(a, b, [&](int x, int y) { return cell(x) < cell(y); });
            });
        }
    }
    rebuildVisible();
}

void Dataset::setFilter(const QString& expression)
{
    // compiled first: an expression that does not parse changes nothing
    std::function<bool(int)> predicate;
    // A blank expression clears the predicate, so every row shows even while filtering is on.
    if (!expression.trimmed().isEmpty() && store_) predicate = compileFilter(expression, *store_);
    filterText_ = expression;
    predicate_ = std::move(predicate);
    rebuildVisible();
}

// Switches between the filtered subset and all rows without recompiling; the predicate is kept
// while filtering is off.
void Dataset::setFiltered(bool on)
{
    filtered_ = on;
    rebuildVisible();
}

// The predicate receives storage rows taken from order_, which is why compileFilter works over the
// RowStore and not over visible row numbers.
void Dataset::rebuildVisible()
{
    if (!filtered_ || !predicate_) {
        visible_ = order_;
        return;
    }
    visible_.clear();
    for (int r : order_)
        if (predicate_(r)) visible_.push_back(r);
}

}  // namespace db
