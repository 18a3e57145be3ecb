/*
 * Compares dotted version texts as numbers. compareVersions pads the shorter list of parts with
 * "0", and comparePart compares each pair's leading digit runs through compareDigits, then the
 * rest as text; the first unequal part decides.
 */
#include "core/version.h"

#include <QStringList>
#include <algorithm>

namespace core {
namespace {

// two digit strings of any length, as numbers
int compareDigits(QString a, QString b)
{
    // Keeps the last digit, so "007" becomes "7" and "000" stays "0"; after this a longer string
    // is the larger number, and strings of equal length compare correctly as text.
    auto strip = [](QString& s) {
        qsizetype i = 0;
        while (i + 1 < s.size() && s[i] == QLatin1Char('0')) ++i;
        s.remove(0, i);
    };
    strip(a);
    strip(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// how many digits the part begins with
qsizetype leadingDigits(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) ++i;
    return i;
}

int comparePart(const QString& x, const QString& y)
{
    const qsizetype dx = leadingDigits(x), dy = leadingDigits(y);
    // Either part lacks leading digits, so "beta" against "2" compares as plain text.
    if (dx == 0 || dy == 0) return x.compare(y);
    const int c = compareDigits(x.left(dx), y.left(dy));
    return c != 0 ? c : x.mid(dx).compare(y.mid(dy));
}

}  // namespace

int compareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    const qsizetype n = std::max(pa.size(), pb.size());
    auto part = [](const QStringList& parts, qsizetype i) {
        const QString p = i < parts.size() ? parts[i].trimmed() : QString();
        return p.isEmpty() ? QStringLiteral("0") : p;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const int c = comparePart(part(pa, i), part(pb, i));
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

}  // namespace core
