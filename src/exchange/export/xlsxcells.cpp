#include "exchange/export/xlsxcells.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace exchange {
namespace {

// significant digits of a decimal text ("-0.012300" has 3)
int significantDigits(const QByteArray& t)
{
    QByteArray digits;
    for (char ch : t) {
        if (ch == 'e' || ch == 'E') break;
        if (ch >= '0' && ch <= '9') digits += ch;
    }
    qsizetype from = 0, to = digits.size();
    while (from < to && digits[from] == '0') ++from;
    while (to > from && digits[to - 1] == '0') --to;
    return int(to - from);
}

}  // namespace

WorkbookNumber workbookNumber(const QByteArray& serverText, bool decimal)
{
    WorkbookNumber n;
    const char* begin = serverText.constData();
    const char* end = begin + serverText.size();
    const auto [stop, ec] = std::from_chars(begin, end, n.value);
    if (ec != std::errc() || stop != end || !std::isfinite(n.value)) return n;
    if (decimal) {
        // a decimal of up to 15 digits comes back from the nearest double exactly,
        // unless it is so small that the double keeps fewer digits (1e-320 would be
        // written as 9.99988671826831E-321)
        n.exact = significantDigits(serverText) <= 15 && (n.value == 0 || std::isnormal(n.value));
        return n;
    }
    // a double: exact when the writer's 16 digits give it back
    char printed[40];
    std::snprintf(printed, sizeof printed, "%.16G", n.value);
    double back = 0;
    const auto r = std::from_chars(printed, printed + std::strlen(printed), back);
    n.exact = r.ec == std::errc() && back == n.value;
    return n;
}

QString workbookSheetName(const QString& base, int part)
{
    QString name = base;
    for (QChar& ch : name)
        if (QStringLiteral("[]:*?/\\").contains(ch)) ch = u'-';
    const QString suffix = part > 1 ? QStringLiteral(" (%1)").arg(part) : QString();
    qsizetype keep = 31 - suffix.size();
    if (keep < name.size() && name.at(keep - 1).isHighSurrogate()) --keep;  // a character is not cut in two
    name = name.left(keep).trimmed();
    // a workbook refuses a sheet name that starts or ends with an apostrophe
    if (name.startsWith(u'\'')) name[0] = u'-';
    if (name.endsWith(u'\'') && suffix.isEmpty()) name[name.size() - 1] = u'-';
    return name + suffix;
}

QByteArray workbookCellText(const QByteArray& utf8)
{
    if (utf8.size() <= workbookTextLimit) return utf8;
    QString s = QString::fromUtf8(utf8);
    if (s.size() <= workbookTextLimit) return utf8;
    qsizetype n = workbookTextLimit;
    if (s.at(n - 1).isHighSurrogate()) --n;  // a character is not cut in two
    s.truncate(n);
    return s.toUtf8();
}

}  // namespace exchange
