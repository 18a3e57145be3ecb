#pragma once
// The rows of one sheet of an .xlsx workbook, read through QuaZip and Qt's XML
// stream reader: the sheet's XML is never held whole, only the workbook's shared
// strings (which every cell of text points into) and its number formats, which
// say which numbers are dates. A date cell reads as "yyyy-MM-dd", a number as the
// shortest text that gives the stored number back.

#include "exchange/import/tablesource.h"

#include <QHash>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

class QuaZip;
class QuaZipFile;

namespace exchange {

class XlsxReader : public TableSource {
public:
    // sheet: a sheet's name, or empty for the first
    XlsxReader(const QString& path, const QString& sheet);
    ~XlsxReader() override;
    bool next(QStringList& cells, qint64& number) override;
    QString error() const override { return error_; }
    double progress() const override;
    const QStringList& sheets() const { return sheetNames_; }
    QString sheet() const { return sheet_; }

private:
    bool load(const QString& sheet);
    bool readShared();
    void readStyles();
    QString cellText(const QString& type, const QString& style, const QString& value) const;

    std::unique_ptr<QuaZip> zip_;
    std::unique_ptr<QuaZipFile> file_;
    QXmlStreamReader xml_;
    QStringList sheetNames_;
    QString sheet_;
    QStringList shared_;
    std::vector<bool> dateStyle_;  // by the cell's style index
    qint64 size_ = 0;
    qint64 lastRow_ = 0;
    int width_ = 0;  // the widest row so far
    QString error_;
};

// A cell's text as stored in the sheet's XML, with the _xHHHH_ escapes read as the
// characters they stand for ("a_x0009_b" -> a, tab, b; "_x005F_x0041_" -> "_x0041_").
QString decodeXmlEscapes(const QString& text);

// "B12" -> 1 (the column, from 0); -1 when the reference has no letters.
int columnOfReference(QStringView ref);

}  // namespace exchange
