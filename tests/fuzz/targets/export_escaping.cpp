#include "targets.h"

#include "exchange/export/charset.h"
#include "exchange/export/exportformat.h"
#include "exchange/export/xlsxcells.h"

#include <iconv.h>
#include <QXmlStreamReader>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace fuzz {
namespace {

// the values of a row: the input split at 0x1F bytes, each made valid UTF-8 as the
// server sends text
std::vector<QByteArray> rowValues(const QByteArray& bytes)
{
    std::vector<QByteArray> values;
    for (const QByteArray& part : bytes.split('\x1f')) values.push_back(QString::fromUtf8(part).toUtf8());
    return values;
}

QByteArray toUtf8(const QByteArray& in, const char* encoding)
{
    iconv_t cd = iconv_open("UTF-8", encoding);
    QByteArray out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    require(r != size_t(-1), "an encoded line that does not decode");
    out.resize(out.size() - qsizetype(dstLeft));
    return out;
}

// An attribute as an XML reader gives it back: the value trimmed, rid of the
// characters XML forbids, each line break and tab read as a blank.
QString attributeAsRead(const QByteArray& value)
{
    QByteArray kept;
    qsizetype begin = 0, end = value.size();
    while (begin < end && uchar(value[begin]) <= 0x20) ++begin;
    while (end > begin && uchar(value[end - 1]) <= 0x20) --end;
    for (qsizetype i = begin; i < end; ++i) {
        const uchar b = uchar(value[i]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') continue;
        kept += char(b);
    }
    QString s = QString::fromUtf8(kept);
    s.remove(QChar(0xFFFE)).remove(QChar(0xFFFF));
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : s)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return s;
}

void xmlForm(const std::vector<QByteArray>& values)
{
    QByteArray line = "<row";
    for (size_t k = 0; k < values.size(); ++k) {
        line += " a" + QByteArray::number(qulonglong(k)) + "=\"";
        exchange::appendXmlValue(line, values[k]);
        line += '"';
    }
    line += "/>";
    // the file's encoding; a character it lacks goes in as a reference
    exchange::Charset8 latin2("ISO-8859-2", exchange::Charset8::Missing::CharRef);
    QByteArray encoded;
    latin2.append(line, encoded);
    for (const QByteArray& text : {line, toUtf8(encoded, "ISO-8859-2")}) {
        QXmlStreamReader xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text);
        require(xml.readNextStartElement(), "an XML row that does not read");
        const QXmlStreamAttributes attributes = xml.attributes();
        require(attributes.size() == qsizetype(values.size()), "attributes lost or gained");
        for (size_t k = 0; k < values.size(); ++k)
            require(attributes.value(QStringLiteral("a%1").arg(k)) == attributeAsRead(values[k]), "an attribute that reads back otherwise");
        xml.readNext();
        require(xml.isEndElement(), "an XML row that is not one empty element");
        while (!xml.atEnd()) xml.readNext();
        require(!xml.hasError(), "XML that is not well formed");
    }
}

void tableForm(const std::vector<QByteArray>& values)
{
    QByteArray line;
    for (const QByteArray& v : values) {
        exchange::appendTableValue(line, v);
        line += ';';
    }
    // one row stays one line, one value between two semicolons
    require(!line.contains('\n') && !line.contains('\r'), "a line break inside a row");
    require(line.count(';') == qsizetype(values.size()), "a value split in two or joined to the next");
    exchange::Charset8 cp1250("CP1250", exchange::Charset8::Missing::Question);
    QByteArray encoded;
    cp1250.append(line, encoded);
    // one byte per character, whether the encoding has it or not
    require(encoded.size() == QString::fromUtf8(line).toUcs4().size(), "characters lost or gained in the encoding");
    require(encoded.count(';') == line.count(';'), "separators lost in the encoding");
}

// a decimal text as (digits without leading and trailing zeros, power of ten of the
// last digit); nothing when it is not a plain decimal
std::optional<std::pair<QByteArray, long>> decimalValue(const QByteArray& t)
{
    qsizetype i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    QByteArray digits;
    long scale = 0;
    bool point = false, any = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
            if (point) --scale;
        } else if (c == '.' && !point) point = true;
        else break;
    }
    if (!any) return std::nullopt;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E') return std::nullopt;
        bool ok = false;
        const long e = t.mid(i + 1).toLong(&ok);
        if (!ok || e > 100000 || e < -100000) return std::nullopt;
        scale += e;
    }
    qsizetype from = 0;
    while (from < digits.size() && digits[from] == '0') ++from;
    digits = digits.mid(from);
    while (!digits.isEmpty() && digits.endsWith('0')) {
        digits.chop(1);
        ++scale;
    }
    if (digits.isEmpty()) scale = 0;
    return std::make_pair(digits, scale);
}

void workbookCells(const std::vector<QByteArray>& values, bool decimal)
{
    for (const QByteArray& v : values) {
        const exchange::WorkbookNumber n = exchange::workbookNumber(v, decimal);
        if (n.exact) {
            // the writer's 16 digits give the number back
            char printed[40];
            std::snprintf(printed, sizeof printed, "%.16G", n.value);
            double back = 0;
            std::from_chars(printed, printed + std::strlen(printed), back);
            require(back == n.value, "a number cell that does not hold its number");
            if (decimal) {
                // and it is the number the server sent, to the digit
                std::snprintf(printed, sizeof printed, "%.15G", n.value);
                const auto sent = decimalValue(v), held = decimalValue(printed);
                if (sent) require(held && sent->first == held->first && (sent->first.isEmpty() || sent->second == held->second),
                                  "a number cell holding another number than the server sent");
            }
        }
        // a cut text is a head of the text, of whole characters, within the limit
        const QByteArray text = v.isEmpty() ? v : v.repeated(exchange::workbookTextLimit / v.size() + 1);
        const QByteArray cell = exchange::workbookCellText(text);
        require(text.startsWith(cell), "a cell text that is not the head of the text");
        const QString cellText = QString::fromUtf8(cell);
        require(cellText.toUtf8() == cell, "a cell text cut inside a character");
        require(cellText.size() <= exchange::workbookTextLimit, "a cell text longer than a cell holds");
        require(cell == text || cellText.size() >= exchange::workbookTextLimit - 1, "a text cut shorter than needed");

        const QString sheet = exchange::workbookSheetName(QString::fromUtf8(v), 1 + int(v.size() % 3));
        require(sheet.size() <= 31, "a sheet name longer than 31");
        for (QChar c : QStringLiteral("[]:*?/\\")) require(!sheet.contains(c), "a character no sheet name holds");
        require(QString::fromUtf8(sheet.toUtf8()) == sheet, "a sheet name cut inside a character");
        require(!sheet.startsWith(u'\'') && !sheet.endsWith(u'\''), "a sheet name a workbook refuses");
    }
}

}  // namespace

// the first byte picks decimal or double numbers; the rest is a row of values
void exportEscaping(const uint8_t* data, size_t size)
{
    if (size < 1) return;
    const std::vector<QByteArray> values = rowValues(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    tableForm(values);
    xmlForm(values);
    workbookCells(values, data[0] & 1);
}

}  // namespace fuzz
