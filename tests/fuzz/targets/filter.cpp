/*
 * Compiles any text as a row filter over a fixed five-row table. Whenever it compiles, its
 * negation not (...) must compile too and pick exactly the other rows. Rows serves the cells
 * through the RowStore methods, with a nullptr in cells_ standing for a null cell. Among the cells
 * are both ends of the 64-bit integer range, decimal and exponent texts, NaN, quotes and four-byte
 * UTF-8.
 */
#include "targets.h"

#include "db/error.h"
#include "db/filter.h"

#include <QStringList>

namespace fuzz {
namespace {

// a few rows with the cells filters meet: nulls, keys above 2^53, decimals, texts
class Rows : public db::RowStore {
public:
    int rows() const override { return int(cells_.size()); }
    int columns() const override { return int(names_.size()); }
    QString columnName(int c) const override { return names_.at(c); }
    db::ColumnType columnType(int c) const override { return types_[size_t(c)]; }
    bool isNull(int r, int c) const override { return cells_[size_t(r)][size_t(c)] == nullptr; }
    QByteArray raw(int r, int c) const override { return isNull(r, c) ? QByteArray() : QByteArray(cells_[size_t(r)][size_t(c)]); }
    // A null cell gives an empty text of length 0, so a caller tells null from empty only through
    // isNull.
    const char* rawData(int r, int c, int* len) const override
    {
        const char* v = cells_[size_t(r)][size_t(c)];
        *len = v ? int(qstrlen(v)) : 0;
        return v ? v : "";
    }

private:
    QStringList names_ = {QStringLiteral("type"), QStringLiteral("meres_id"), QStringLiteral("nev"), QStringLiteral("ertek"),
                          QStringLiteral("Field Name")};
    std::vector<db::ColumnType> types_ = {db::ColumnType::Integer, db::ColumnType::Integer, db::ColumnType::Text,
                                          db::ColumnType::Numeric, db::ColumnType::Text};
    std::vector<std::vector<const char*>> cells_ = {
        {"1", "17", "kvarc", "0.5", "a b"},
        {"11", nullptr, "K\xc5\x91zet 'x'", "-12.25", nullptr},
        {"-9223372036854775808", "9007199254740993", "", "1e-7", ""},
        {nullptr, "9223372036854775807", nullptr, "NaN", "12"},
        {"12", "0", "12", nullptr, "\xf0\x9f\x98\x80"},
    };
};

}  // namespace

void filter(const uint8_t* data, size_t size)
{
    // Built once and shared by every run, as the table never changes.
    static const Rows rows;
    const QString expression = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::function<bool(int)> holds;
    try {
        holds = db::compileFilter(expression, rows);
    } catch (const db::DbError&) {
        return;
    }
    // every expression that compiles can be negated, and its negation picks exactly
    // the other rows: a null cell makes a comparison false, never undecided
    std::function<bool(int)> negated;
    try {
        negated = db::compileFilter(QStringLiteral("not (") + expression + QLatin1Char(')'), rows);
    } catch (const db::DbError&) {
        require(false, "the negation of an expression that compiles does not");
    }
    // For example, a comparison on meres_id in row 1, whose cell is null, must be false for the
    // expression and true for its negation.
    for (int r = 0; r < rows.rows(); ++r) require(holds(r) != negated(r), "a row both or neither side of a negation picks");
}

}  // namespace fuzz
