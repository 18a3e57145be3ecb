/*
 * Builds the bytes of export lines from result cells and writes them to the file. Cells decides
 * once per column whether a value is read as server bytes or as display text. Its row builders
 * pass every value through appendTableValue or appendXmlValue. Sink buffers UTF-8 lines, then
 * encodes and writes them in chunks. It keeps the first lines for the preview and refuses further
 * lines once a write has failed.
 */
#include "exchange/export/exportformat.h"

namespace exchange {
namespace {

// Sink::line flushes once the unencoded buffer reaches 256 KiB, so the file is written in chunks
// of about this size.
constexpr qsizetype flushAt = 256 * 1024;

bool isBlankOrControl(unsigned char b) { return b <= 0x20; }

// C0 controls other than TAB, LF and CR make a document that no XML reader accepts
bool forbiddenInXml(unsigned char b) { return b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0D; }

}  // namespace

// Example: the value "a;b\r\nc\nd" becomes "a,b c d". The semicolon turns into a comma, and each
// break (CR LF counted once) turns into one blank.
void appendTableValue(QByteArray& line, const QByteArray& value)
{
    const char* p = value.constData();
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = p[i];
        if (ch == ';') line += ',';
        else if (ch == '\r') {
            line += ' ';
            if (i + 1 < n && p[i + 1] == '\n') ++i;  // CR LF is one break
        } else if (ch == '\n') line += ' ';
        else line += ch;
    }
}

void appendXmlValue(QByteArray& line, const QByteArray& value)
{
    const auto* p = reinterpret_cast<const unsigned char*>(value.constData());
    // Trimming treats every byte up to 0x20 as blank, so leading and trailing tabs, breaks and
    // controls go. Bytes of UTF-8 multibyte characters are all 0x80 or more and are never trimmed.
    qsizetype begin = 0, end = value.size();
    while (begin < end && isBlankOrControl(p[begin])) ++begin;
    while (end > begin && isBlankOrControl(p[end - 1])) --end;
    for (qsizetype i = begin; i < end; ++i) {
        const unsigned char b = p[i];
        if (forbiddenInXml(b)) continue;
        // U+FFFE and U+FFFF are not characters XML allows either
        if (b == 0xEF && i + 2 < end && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF)) {
            // EF BF BE and EF BF BF are the UTF-8 forms of those two. This skips two bytes, and
            // the loop's increment skips the third.
            i += 2;
            continue;
        }
        switch (b) {
        case '&': line += "&amp;"; break;
        case '<': line += "&lt;"; break;
        case '"': line += "&quot;"; break;
        default: line += char(b);
        }
    }
}

Cells::Cells(const db::Dataset& rows)
{
    for (int c = 0; c < rows.columnCount(); ++c) {
        labels_.push_back(rows.columnName(c).toUtf8());
        const db::ColumnType t = rows.columnType(c);
        // Dates, timestamps and booleans take the dataset's display text; every other type keeps
        // the server's bytes.
        display_.push_back(t == db::ColumnType::Date || t == db::ColumnType::Timestamp || t == db::ColumnType::Boolean);
    }
}

QByteArray Cells::value(const db::Dataset& rows, int r, int c) const
{
    // A null cell and an empty text both come out as an empty value.
    if (rows.isNull(r, c)) return {};
    return display_[size_t(c)] ? rows.text(r, c).toUtf8() : rows.bytes(r, c);
}

QByteArray Cells::header() const
{
    QByteArray line;
    for (const QByteArray& l : labels_) line += l + ';';
    return line;
}

QByteArray Cells::tableRow(const db::Dataset& rows, int r) const
{
    QByteArray line;
    for (int c = 0; c < count(); ++c) {
        appendTableValue(line, value(rows, r, c));
        line += ';';
    }
    return line;
}

void Cells::appendAttributes(QByteArray& line, const db::Dataset& rows, int r) const
{
    for (int c = 0; c < count(); ++c) {
        line += ' ';
        line += labels_[size_t(c)];
        line += "=\"";
        appendXmlValue(line, value(rows, r, c));
        line += '"';
    }
}

Sink::Sink(QIODevice* file, Charset8& charset, int previewLines, qsizetype previewBytes)
    : file_(file), charset_(charset), previewLines_(previewLines), previewBytes_(previewBytes)
{
}

bool Sink::line(const QByteArray& utf8)
{
    if (!error_.isEmpty()) return false;
    // The test headLines_ == lines_ keeps the preview to the unbroken first lines: once one line
    // misses it, no later line joins. The byte test runs before adding, so the head can pass
    // previewBytes by one line.
    if (headLines_ == lines_ && headLines_ < previewLines_ && head_.size() < previewBytes_) {
        head_ += utf8 + '\n';
        ++headLines_;
    }
    ++lines_;
    pending_ += utf8;
    pending_ += "\r\n";
    return pending_.size() < flushAt || flush();
}

bool Sink::flush()
{
    if (!error_.isEmpty()) return false;
    encoded_.clear();
    charset_.append(pending_, encoded_);
    pending_.clear();
    if (file_->write(encoded_) != encoded_.size()) {
        error_ = file_->errorString();
        return false;
    }
    return true;
}

QString Sink::preview() const
{
    QString text = QString::fromUtf8(head_);
    if (lines_ > headLines_) text += QStringLiteral("... %1 more lines in the file\n").arg(lines_ - headLines_);
    return text;
}

}  // namespace exchange
