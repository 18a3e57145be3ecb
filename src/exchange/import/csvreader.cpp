/*
 * Reads a delimited text table from a device in 1 MiB pieces, decoding each piece through one
 * StreamDecoder into buf_ and parsing rows from pos_ onward. The constructor reads the first piece
 * to settle the encoding, skip a byte-order mark, reject binary data and pick the separator. next
 * then returns one row per call and pulls more pieces through fill and ensure whenever a row or a
 * quote runs past the end of buf_. Once error_ is set, no further row is returned.
 */
#include "exchange/import/csvreader.h"

#include <QCoreApplication>

namespace exchange {
namespace {

constexpr qint64 pieceSize = 1 << 20;

QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

}  // namespace

QChar guessSeparator(QStringView text)
{
    int tab = 0, semi = 0, comma = 0;
    bool quoted = false;
    for (QChar c : text) {
        // A quote flips the quoted state, so separators and line breaks inside a quoted field are
        // not counted; counting stops at the first unquoted line end, which means only the header
        // line is looked at.
        if (c == u'"') quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r')) break;
        else if (!quoted && c == u'\t') ++tab;
        else if (!quoted && c == u';') ++semi;
        else if (!quoted && c == u',') ++comma;
    }
    // Ties go to tab, then semicolon: in "a;b,c" tab is 0 and fails, while semicolon ties comma at
    // 1 and wins.
    if (tab >= semi && tab >= comma && tab > 0) return u'\t';
    if (semi >= comma && semi > 0) return u';';
    return u',';
}

CsvReader::CsvReader(QIODevice* dev, const ReadOptions& options)
    : dev_(dev)
{
    QByteArray head = dev_->read(pieceSize);
    if (head.isEmpty()) eof_ = true;
    EncodingGuess g = guessEncoding(head.left(65536));
    encoding_ = options.encoding.value_or(g.encoding);
    certain_ = options.encoding.has_value() || g.certain;
    int bom = bomLength(encoding_, head);
    const bool wide = encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE;
    // In UTF-16, plain ASCII text is full of zero bytes, so the NUL check is made only for the
    // other encodings.
    if (!wide && head.contains('\0'))
        error_ = tr("The file is not a text table: it holds binary data.");
    decoder_ = std::make_unique<StreamDecoder>(encoding_);
    buf_ = decoder_->decode(head.constData() + bom, head.size() - bom);
    sep_ = options.separator.isNull() ? guessSeparator(QStringView(buf_).left(65536)) : options.separator;
}

double CsvReader::progress() const
{
    const qint64 size = dev_->size();
    return size > 0 ? double(dev_->pos()) / double(size) : 1.0;
}

bool CsvReader::fill()
{
    if (eof_) return false;
    QByteArray piece = dev_->read(pieceSize);
    if (piece.isEmpty()) {
        eof_ = true;
        return false;
    }
    // Consumed text is dropped only when new text arrives, so buf_ holds the unread tail plus one
    // piece. Because pos_ restarts at 0 and the buffer may move, next re-reads its data pointer
    // after every fill.
    if (pos_ > 0) {
        buf_.remove(0, pos_);
        pos_ = 0;
    }
    buf_ += decoder_->decode(piece.constData(), piece.size());
    return true;
}

bool CsvReader::ensure(qsizetype n)
{
    while (buf_.size() - pos_ < n)
        if (!fill()) return false;
    return true;
}

bool CsvReader::next(QStringList& cells, qint64& number)
{
    cells.clear();
    if (!error_.isEmpty()) return false;
    if (!ensure(1)) return false;
    ++row_;
    number = row_;
    QString field;
    bool quoted = false;     // inside a quoted part
    bool fieldUsed = false;  // the field has begun (a quote now is a plain character)
    const char16_t sep = sep_.unicode();
    for (;;) {
        // When the device runs out, the open field becomes the row's last cell, so a file with no
        // final line break still returns its last row; an unclosed quote at that point is an
        // error.
        if (pos_ >= buf_.size() && !fill()) {
            if (quoted) {
                error_ = tr("Row %1: a quoted field is not closed before the end of the file.").arg(row_);
                return false;
            }
            cells << field;
            return true;
        }
        const char16_t* d = reinterpret_cast<const char16_t*>(buf_.constData());
        const qsizetype n = buf_.size();
        if (quoted) {
            qsizetype q = pos_;
            while (q < n && d[q] != u'"') ++q;
            field.append(QStringView(d + pos_, q - pos_));
            pos_ = q;
            if (q == n) continue;
            // A quote inside quoted text needs the character after it to tell a doubled quote ("")
            // from a closing one. ensure may refill the buffer, which is why d is read again.
            if (!ensure(2)) {  // the quote is the file's last character
                ++pos_;
                quoted = false;
                continue;
            }
            d = reinterpret_cast<const char16_t*>(buf_.constData());
            if (d[pos_ + 1] == u'"') {
                field += u'"';
                pos_ += 2;
            } else {
                ++pos_;
                quoted = false;
            }
            continue;
        }
        qsizetype q = pos_;
        while (q < n && d[q] != sep && d[q] != u'"' && d[q] != u'\n' && d[q] != u'\r') ++q;
        if (q > pos_) {
            field.append(QStringView(d + pos_, q - pos_));
            fieldUsed = true;
        }
        pos_ = q;
        if (q == n) continue;
        const char16_t c = d[q];
        if (c == sep) {
            cells << field;
            field.clear();
            fieldUsed = false;
            ++pos_;
        } else if (c == u'"') {
            // A quote after unquoted text in the same field is kept as a character: the field 5"x
            // stays 5"x and opens no quoted part.
            if (fieldUsed) field += u'"';
            else quoted = true;
            fieldUsed = true;
            ++pos_;
        } else {
            ++pos_;
            // CR followed by LF counts as one line end, and a lone CR also ends the row; if the CR
            // is the last character, ensure fails and nothing more is consumed.
            if (c == u'\r' && ensure(1) && buf_.at(pos_) == u'\n') ++pos_;
            cells << field;
            return true;
        }
    }
}

}  // namespace exchange
