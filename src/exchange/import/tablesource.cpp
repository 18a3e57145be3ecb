/*
 * Opens a file as .xlsx or as CSV, judged by its first four bytes, and gives both through the
 * TableSource interface; CsvFile puts the CSV reader behind it together with the file it reads.
 * ImportTable pulls rows from a source and splits them into the header, data rows, empty rows and
 * trailing note rows. After an empty row, rows with fewer than two filled cells are held back.
 * They are handed out as data once a fuller row follows, and counted and dropped if the file ends
 * first.
 */
#include "exchange/import/tablesource.h"

#include "exchange/import/csvreader.h"
#include "exchange/import/xlsxreader.h"

#include <QCoreApplication>
#include <QFile>

namespace exchange {
namespace {

// Free functions have no QObject tr(), so texts are translated in the "Import" context.
QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

// file_ is declared before reader_, so the file is opened before the reader uses it and closed
// only after the reader is destroyed.
class CsvFile : public TableSource {
public:
    CsvFile(const QString& path, const ReadOptions& options)
        : file_(path)
    {
        // The reader exists only when the file opened; the forwarding members dereference it, so
        // they may be used only after opened() returned true.
        if (file_.open(QIODevice::ReadOnly)) reader_ = std::make_unique<CsvReader>(&file_, options);
    }
    bool opened() const { return reader_ != nullptr; }
    const CsvReader& reader() const { return *reader_; }
    bool next(QStringList& cells, qint64& number) override { return reader_->next(cells, number); }
    QString error() const override { return reader_->error(); }
    double progress() const override { return reader_->progress(); }

private:
    QFile file_;
    std::unique_ptr<CsvReader> reader_;
};

}  // namespace

// Cells holding only whitespace do not count: {"a", " ", ""} gives 1.
int filledCells(const QStringList& cells)
{
    int n = 0;
    for (const QString& c : cells)
        if (!c.trimmed().isEmpty()) ++n;
    return n;
}

std::unique_ptr<TableSource> openTableSource(const QString& path, const ReadOptions& options, SourceInfo* info,
                                             QString* error)
{
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        *error = tr("The file %1 cannot be opened: %2").arg(path, probe.errorString());
        return nullptr;
    }
    // Every .xlsx file is a zip archive, which starts with these bytes; anything else, including a
    // file shorter than four bytes, is read as CSV.
    const QByteArray magic = probe.read(4);
    probe.close();
    if (magic.startsWith("PK\x03\x04")) {
        auto x = std::make_unique<XlsxReader>(path, options.sheet);
        // The xlsx reader reports failure through error(), not by its absence.
        if (!x->error().isEmpty()) {
            *error = x->error();
            return nullptr;
        }
        // info and error are written without a null check, so callers must pass both; info is
        // filled only on success.
        info->xlsx = true;
        info->sheets = x->sheets();
        info->sheet = x->sheet();
        return x;
    }
    auto c = std::make_unique<CsvFile>(path, options);
    if (!c->opened()) {
        *error = tr("The file %1 cannot be opened.").arg(path);
        return nullptr;
    }
    // A CSV reader can be constructed and still report a failure while it recognises the file.
    if (!c->error().isEmpty()) {
        *error = c->error();
        return nullptr;
    }
    info->xlsx = false;
    info->encoding = c->reader().encoding();
    info->encodingCertain = c->reader().encodingCertain();
    info->separator = c->reader().separator();
    return c;
}

ImportTable::ImportTable(std::unique_ptr<TableSource> source)
    : source_(std::move(source))
{
}

// Leading empty rows are skipped. The header's cells are trimmed and its trailing empty cells
// dropped: {" Name ", "Date", "", ""} gives {"Name", "Date"}.
bool ImportTable::readHeader()
{
    QStringList cells;
    qint64 number = 0;
    while (source_->next(cells, number)) {
        // The row number is recorded so that pull() can notice rows a workbook skips.
        lastNumber_ = number;
        if (filledCells(cells) == 0) continue;
        header_ = cells;
        for (QString& h : header_) h = h.trimmed();
        while (!header_.isEmpty() && header_.last().isEmpty()) header_.removeLast();
        return true;
    }
    return false;
}

bool ImportTable::pull(DataRow& row)
{
    // A data row kept back while held rows were handed out is returned before anything new is
    // read.
    if (waiting_) {
        row = std::move(*waiting_);
        waiting_.reset();
        return true;
    }
    if (!source_->next(row.cells, row.number)) return false;
    // Going from row 5 to row 8 means rows 6 and 7 were empty, so what follows is treated as after
    // a blank.
    if (row.number > lastNumber_ + 1) afterBlank_ = true;  // rows a workbook leaves out are empty
    lastNumber_ = row.number;
    return true;
}

bool ImportTable::next(DataRow& row)
{
    // Once a fuller row has arrived, the held rows are returned first, one per call, and the row
    // in waiting_ comes after them through pull(). For example data, empty, "x", "y", "a;b" yields
    // data, x, y, a;b.
    if (!held_.empty() && waiting_) {  // a data row came after rows that looked like notes
        row = std::move(held_.front());
        held_.pop_front();
        return true;
    }
    DataRow r;
    while (pull(r)) {
        const int filled = filledCells(r.cells);
        if (filled == 0) {
            ++empty_;
            afterBlank_ = true;
            continue;
        }
        // A single-cell row after an empty row may be a note: it is held until a fuller row shows
        // the data goes on.
        if (afterBlank_ && filled < 2) {  // a note, unless data follows
            held_.push_back(std::move(r));
            continue;
        }
        // A fuller row ends the blank state, so the single-cell rows after it are data again.
        afterBlank_ = false;
        if (!held_.empty()) {
            waiting_ = std::move(r);
            row = std::move(held_.front());
            held_.pop_front();
            return true;
        }
        row = std::move(r);
        return true;
    }
    // Rows still held at the end are notes: an empty row followed by two single-cell lines of
    // references gives trailingRows() 2, and they are dropped.
    trailing_ = qint64(held_.size());
    held_.clear();
    return false;
}

}  // namespace exchange
