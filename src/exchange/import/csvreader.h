#pragma once
// CSV read a piece at a time from a device: comma, semicolon or tab; fields in
// double quotes holding separators, doubled quotes and line breaks; lines ending
// in LF, CRLF or CR alone.

#include "exchange/import/tablesource.h"

#include <QIODevice>

namespace exchange {

class CsvReader : public TableSource {
public:
    // dev: open for reading, kept by the caller. An encoding or a separator left
    // unset in options is recognised from the first piece of the file.
    CsvReader(QIODevice* dev, const ReadOptions& options);
    bool next(QStringList& cells, qint64& number) override;
    QString error() const override { return error_; }
    double progress() const override;
    TextEncoding encoding() const { return encoding_; }
    bool encodingCertain() const { return certain_; }
    QChar separator() const { return sep_; }

private:
    bool fill();               // appends the next piece to buf_; false at the end of the device
    bool ensure(qsizetype n);  // at least n characters after pos_, unless the end came

    QIODevice* dev_;
    std::unique_ptr<StreamDecoder> decoder_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool certain_ = false;
    QChar sep_;
    QString buf_;
    qsizetype pos_ = 0;
    bool eof_ = false;
    qint64 row_ = 0;
    QString error_;
};

// The separator of a header line: the most frequent of tab, semicolon and comma
// outside quotes (a comma when there is none).
QChar guessSeparator(QStringView firstLines);

}  // namespace exchange
