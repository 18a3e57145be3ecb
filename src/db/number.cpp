#include "db/number.h"

#include <limits>

namespace db {

Number Number::parse(const QString& text)
{
    Number n;
    n.real_ = text.toDouble(&n.valid_);
    if (!n.valid_) return n;
    // a plain decimal ("-12", "3.50", ".5") is also read exactly
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+'))) ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
    const QString whole = text.mid(digitsStart, i - digitsStart);
    bool fraction = false;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
            if (text[i] != QLatin1Char('0')) fraction = true;
    }
    if (i != text.size()) return n;  // an exponent or the like: compared as a double only
    bool ok = true;
    qint64 value = whole.isEmpty() ? 0 : (QStringLiteral("-") + whole).toLongLong(&ok);  // the negative range is the larger
    if (!ok) return n;
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min()) return n;
        value = -value;
    }
    if (!fraction) {
        n.whole_ = true;
        n.int_ = value;
    } else if (!negative || value != std::numeric_limits<qint64>::min()) {
        n.fraction_ = true;
        n.int_ = negative ? value - 1 : value;  // the largest integer below the number
    }
    return n;
}

int Number::compareCell(const QByteArray& cell, bool integerColumn, bool* comparable) const
{
    if (integerColumn) {
        bool ok = false;
        const qint64 have = cell.toLongLong(&ok);
        if (ok) {
            *comparable = true;
            if (whole_) return have < int_ ? -1 : (have > int_ ? 1 : 0);
            if (fraction_) return have <= int_ ? -1 : 1;  // no integer equals a number with a fraction
            return compareReal(double(have));
        }
    }
    const double have = cell.toDouble(comparable);
    return *comparable ? compareReal(have) : 0;
}

}  // namespace db
