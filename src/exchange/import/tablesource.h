#pragma once
// A table of rows read from a file a piece at a time: the CSV and .xlsx readers
// give rows of cells, and ImportTable turns them into a header and data rows,
// leaving out empty rows and the notes a compilation puts after its data (its
// abbreviations and references after an empty line), which it counts.

#include "exchange/import/textdecode.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

namespace exchange {

class TableSource {
public:
    virtual ~TableSource() = default;
    // The next row; number is its row in the file as a spreadsheet numbers it
    // (the header is row 1). False at the end and after a fault (error() says which).
    virtual bool next(QStringList& cells, qint64& number) = 0;
    virtual QString error() const = 0;
    // how far the reading is, 0 to 1
    virtual double progress() const = 0;
};

struct ReadOptions {
    std::optional<TextEncoding> encoding;  // unset: recognised from the file
    QChar separator;                       // null: recognised from the header
    QString sheet;                         // .xlsx: empty for the first sheet
};

// What the file turned out to be, for the window to show.
struct SourceInfo {
    bool xlsx = false;
    TextEncoding encoding = TextEncoding::Utf8;
    bool encodingCertain = false;
    QChar separator;
    QStringList sheets;  // .xlsx: every sheet's name
    QString sheet;       // .xlsx: the sheet read
};

// Opens path as CSV or .xlsx (by its first bytes, not its name). Returns null and
// sets *error when the file cannot be read as a table.
std::unique_ptr<TableSource> openTableSource(const QString& path, const ReadOptions& options, SourceInfo* info,
                                             QString* error);

struct DataRow {
    qint64 number = 0;
    QStringList cells;
};

class ImportTable {
public:
    explicit ImportTable(std::unique_ptr<TableSource> source);
    // reads up to the header (the first row that is not empty); false when the
    // file has none or the reading failed
    bool readHeader();
    const QStringList& header() const { return header_; }
    // the next data row; false at the end or after a fault
    bool next(DataRow& row);
    QString error() const { return source_->error(); }
    double progress() const { return source_->progress(); }
    // rows after the data that are not data: counted once next() returned false
    qint64 trailingRows() const { return trailing_; }
    qint64 emptyRows() const { return empty_; }

private:
    bool pull(DataRow& row);

    std::unique_ptr<TableSource> source_;
    QStringList header_;
    qint64 lastNumber_ = 0;
    bool afterBlank_ = false;
    std::deque<DataRow> held_;  // rows after an empty one that may be notes
    std::optional<DataRow> waiting_;
    qint64 trailing_ = 0;
    qint64 empty_ = 0;
};

// Cells that hold something other than blanks.
int filledCells(const QStringList& cells);

}  // namespace exchange
