#pragma once
// What every form of the export shares while it runs: the rows of one statement
// read through a cursor a batch at a time, and the progress report that is also
// where the user's "Cancel" arrives.

#include "db/cursor.h"
#include "exchange/export/exportformat.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>

namespace exchange {

struct ExportStopped {};  // the user stopped the export

// Rows of one statement, one at a time, a batch of them in memory.
class RowStream {
public:
    RowStream(db::Connection& c, const QString& sql, int batch) : cursor_(c, sql, {}, batch) { load(); }
    bool atEnd() const { return row_ >= rows_.rowCount(); }
    const db::Dataset& rows() const { return rows_; }
    int row() const { return row_; }
    qint64 key(int col) const { return rows_.bytes(row_, col).toLongLong(); }
    void next()
    {
        if (++row_ >= rows_.rowCount() && !cursor_.atEnd()) load();
    }
    const Cells& cells() const { return *cells_; }
    void close() { cursor_.close(); }

private:
    void load()
    {
        rows_ = cursor_.fetch();
        row_ = 0;
        if (!cells_) cells_ = std::make_unique<Cells>(rows_);
    }
    db::Cursor cursor_;
    db::Dataset rows_;
    int row_ = 0;
    std::unique_ptr<Cells> cells_;
};

// Calls the window's progress at most every 100 ms; throws ExportStopped once it
// answers that the user has stopped.
class ProgressClock {
public:
    explicit ProgressClock(const std::function<bool(const QString&)>& progress) : progress_(progress) { clock_.start(); }
    void report(const std::function<QString()>& text, bool now = false)
    {
        if (!progress_ || (!now && clock_.elapsed() < 100)) return;
        clock_.restart();
        if (!progress_(text())) throw ExportStopped{};
    }

private:
    const std::function<bool(const QString&)>& progress_;
    QElapsedTimer clock_;
};

}  // namespace exchange
