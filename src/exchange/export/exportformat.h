#pragma once
// How values and lines of the export look. The table forms: every value followed
// by ";", a ";" inside a value written as "," and a line break inside it as one
// blank, so that one row stays one line. The XML form: attributes whose values are
// trimmed, rid of the control characters XML forbids, and escaped.
//
// Lines go through a sink that encodes them into the file as they come, and keeps
// the head of the text for the window's preview.

#include "db/dataset.h"
#include "exchange/export/charset.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <vector>

namespace exchange {

// a value of the table forms as written between the semicolons (UTF-8)
void appendTableValue(QByteArray& line, const QByteArray& value);
// an attribute value of the XML form (UTF-8)
void appendXmlValue(QByteArray& line, const QByteArray& value);

// How the cells of a result are read: the server's text as it is (numbers keep
// their digits), dates and times in the program's form.
class Cells {
public:
    explicit Cells(const db::Dataset& rows);
    int count() const { return int(labels_.size()); }
    const QByteArray& label(int c) const { return labels_[size_t(c)]; }
    QByteArray value(const db::Dataset& rows, int r, int c) const;
    // the header of the table forms: each label followed by ";"
    QByteArray header() const;
    // a row of the table forms
    QByteArray tableRow(const db::Dataset& rows, int r) const;
    // " label="value"" for every column
    void appendAttributes(QByteArray& line, const db::Dataset& rows, int r) const;

private:
    std::vector<QByteArray> labels_;
    std::vector<bool> display_;
};

// Lines into the file (each ends with CR LF), encoded on the way; the first lines
// are kept for the preview.
class Sink {
public:
    // the preview keeps at most previewLines lines and about previewBytes bytes
    Sink(QIODevice* file, Charset8& charset, int previewLines = 2000, qsizetype previewBytes = 1 << 20);
    // false once writing to the file has failed
    bool line(const QByteArray& utf8);
    bool flush();
    qint64 lines() const { return lines_; }
    // the first lines, and how many more the file holds
    QString preview() const;
    QString writeError() const { return error_; }

private:
    QIODevice* file_;
    Charset8& charset_;
    int previewLines_;
    qsizetype previewBytes_;
    qint64 headLines_ = 0;
    QByteArray pending_;
    QByteArray encoded_;
    QByteArray head_;
    qint64 lines_ = 0;
    QString error_;
};

}  // namespace exchange
