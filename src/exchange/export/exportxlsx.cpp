/*
 * Writes the sample export as a workbook through the loaded xlsx library. runWorkbookExport writes
 * into a temporary file beside the target and renames it over the target only once the workbook is
 * closed. The thread prints numbers the C way for the whole run. WorkbookRun reads each statement
 * through a RowStream into a Sheet: Samples first, then Chemistry when Methods is chosen, then one
 * sheet per several-row group. Sheet writes cells and goes on in a new sheet when one is full, and
 * Book holds the workbook, the shared formats and the counts for the summary.
 */
#include "exchange/export/exportxlsx.h"

#include "exchange/export/exportstream.h"
#include "exchange/export/xlsxlib.h"

#include <locale.h>
#include <sys/stat.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace exchange {
namespace {

// Thrown for any library or file failure; runWorkbookExport reports it as FileFailed with this
// message.
struct WorkbookFailed {
    QString message;
};

// The library is looked up on every call, so a library that cannot be loaded turns into
// WorkbookFailed instead of a null pointer.
const XlsxLib& xl()
{
    QString error;
    const XlsxLib* lib = xlsxLib(&error);
    if (!lib) throw WorkbookFailed{error};
    return *lib;
}

// Turns any library error code into WorkbookFailed, with the library's own text.
void check(lxw_error e)
{
    if (e != LXW_NO_ERROR) throw WorkbookFailed{QString::fromUtf8(xl().lxw_strerror(e))};
}

// The library writes a control character as _xHHHH_, which a spreadsheet reads
// back as the character; a typed text that looks like such an escape ("_x0041_")
// would be read as the character too. Its underscore is written as _x005F_, as
// the spreadsheet itself does, so that the cell reads as typed. The escape is
// ASCII, and UTF-8 holds no ASCII byte inside another character.
QByteArray keepTypedEscapes(const QByteArray& utf8)
{
    // Most texts hold no "_x" and are returned as they are.
    if (!utf8.contains("_x")) return utf8;
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    QByteArray out;
    out.reserve(utf8.size() + 14);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // Only the leading underscore of a seven-byte _xHHHH_ run is replaced, and i + 6 < size
        // makes sure the closing underscore exists: "_x0041_" becomes "_x005F_x0041_".
        const bool escape = utf8[i] == '_' && i + 6 < utf8.size() && utf8[i + 1] == 'x' && hex(utf8[i + 2]) && hex(utf8[i + 3]) &&
                            hex(utf8[i + 4]) && hex(utf8[i + 5]) && utf8[i + 6] == '_';
        if (escape)
            out += "_x005F_";
        else
            out += utf8[i];
    }
    return out;
}

// libxlsxwriter prints numbers with snprintf, which follows LC_NUMERIC: under a
// locale that writes decimal commas the workbook would hold "51,2" where a number
// belongs. The writing thread reads and prints numbers the C way meanwhile.
class CNumbers {
public:
    // uselocale changes only this thread. When newlocale fails, the duplicate is still ours and is
    // freed. When it succeeds, the duplicate has gone into c_. Without c_, nothing is switched and
    // the destructor does nothing.
    CNumbers()
    {
        locale_t base = duplocale(LC_GLOBAL_LOCALE);
        c_ = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
        if (!c_ && base) freelocale(base);
        if (c_) old_ = uselocale(c_);
    }
    ~CNumbers()
    {
        // The old locale is put back before c_ is freed, since c_ must not be freed while it is
        // the thread's locale.
        if (!c_) return;
        uselocale(old_);
        freelocale(c_);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t c_ = nullptr;
    locale_t old_ = nullptr;
};

class Book {
public:
    // sheetRows counts the header row, so at least 2 leaves room for one data row per sheet. In
    // constant-memory mode the library keeps only the current row, so cells must be written in row
    // order, as Sheet does.
    Book(const QString& path, const ExportJob& job) : sheetRows(std::max(job.sheetRows, 2))
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        const QByteArray name = QFile::encodeName(path);
        wb_ = xl().workbook_new_opt(name.constData(), &options);
        if (!wb_) throw WorkbookFailed{QStringLiteral("The workbook %1 cannot be started.").arg(path)};
        header = xl().workbook_add_format(wb_);
        xl().format_set_bold(header);
        date = xl().workbook_add_format(wb_);
        xl().format_set_num_format(date, "yyyy-mm-dd");
        stamp = xl().workbook_add_format(wb_);
        xl().format_set_num_format(stamp, "yyyy-mm-dd hh:mm:ss");
    }
    ~Book()
    {
        // Frees only a workbook that close has not already taken.
        if (wb_) xl().lxw_workbook_free(wb_);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    lxw_worksheet* addSheet(const QString& name)
    {
        const QByteArray n = name.toUtf8();
        lxw_worksheet* ws = xl().workbook_add_worksheet(wb_, n.constData());
        if (!ws) throw WorkbookFailed{QStringLiteral("The sheet \"%1\" cannot be added.").arg(name)};
        return ws;
    }
    // writes the workbook out; it is gone afterwards whatever the outcome
    void close()
    {
        // wb_ is cleared before workbook_close, which frees the workbook, so the destructor never
        // frees it a second time, even when close reports an error.
        lxw_workbook* wb = wb_;
        wb_ = nullptr;
        check(xl().workbook_close(wb));
    }

    // Rows per sheet, header included.
    const int sheetRows;
    lxw_format* header = nullptr;
    lxw_format* date = nullptr;
    lxw_format* stamp = nullptr;
    // Texts that were shortened and numbers written as text, both reported in the outcome.
    qint64 cutTexts = 0;
    qint64 textNumbers = 0;
    QString summary;

private:
    lxw_workbook* wb_ = nullptr;
};

// One sheet, and the sheets it goes on in when it is full, each with the header.
class Sheet {
public:
    // The first part opens at once with its header, so a statement without rows still gives a
    // sheet with headers.
    Sheet(Book& book, const QString& name, std::vector<QByteArray> header)
        : book_(book), name_(name), header_(std::move(header))
    {
        open();
    }

    void beginRow()
    {
        // row_ is 0 on the header. With sheetRows 3, data rows 1 and 2 fill the first part; the
        // third row reaches 3, opens a second part and goes to its row 1. Call this before each
        // row's cells.
        if (++row_ >= lxw_row_t(book_.sheetRows)) {
            open();
            row_ = 1;
        }
        ++written_;
    }

    void text(int col, const QByteArray& utf8)
    {
        // An empty text leaves the cell empty. A text longer than workbookTextLimit is counted as
        // cut only when workbookCellText actually made it shorter.
        if (utf8.isEmpty()) return;
        if (utf8.size() <= workbookTextLimit) {
            writeText(col, utf8);
            return;
        }
        const QByteArray cell = workbookCellText(utf8);
        if (cell.size() < utf8.size()) ++book_.cutTexts;
        writeText(col, cell);
    }

    void number(int col, const QByteArray& serverText, bool decimal)
    {
        const WorkbookNumber n = workbookNumber(serverText, decimal);
        // A value the workbook cannot hold exactly keeps the server's text, so no digits are lost.
        if (!n.exact) {
            ++book_.textNumbers;
            writeText(col, serverText);
            return;
        }
        check(xl().worksheet_write_number(ws_, row_, lxw_col_t(col), n.value, nullptr));
    }

    void date(int col, const QByteArray& serverText, bool stamp)
    {
        // ISO from the server; the workbook's dates start in 1900
        const QDate d = QDate::fromString(QString::fromLatin1(serverText.left(10)), Qt::ISODate);
        // The time comes from character 11 onwards, after the "T" or space, and milliseconds
        // become fractional seconds.
        QTime t(0, 0);
        if (stamp && serverText.size() > 10) t = QTime::fromString(QString::fromLatin1(serverText.mid(11)), Qt::ISODateWithMs);
        // Falls back to the server's text when the date is invalid or outside years 1900 to 9999,
        // when the time is invalid, or when a date column holds more than the ten characters of a
        // date.
        if (!d.isValid() || d.year() < 1900 || d.year() > 9999 || !t.isValid() || (!stamp && serverText.size() != 10)) {
            text(col, serverText);
            return;
        }
        lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        check(xl().worksheet_write_datetime(ws_, row_, lxw_col_t(col), &dt, stamp ? book_.stamp : book_.date));
    }

    // a cell of a result as its column's type says
    void cell(int col, const db::Dataset& rows, int r, int c)
    {
        // NULL leaves the cell empty. Integer and Numeric are read as decimals, Real as not, and
        // "t" is the server's text for true.
        if (rows.isNull(r, c)) return;
        const QByteArray b = rows.bytes(r, c);
        switch (rows.columnType(c)) {
        case db::ColumnType::Integer:
        case db::ColumnType::Numeric: number(col, b, true); break;
        case db::ColumnType::Real: number(col, b, false); break;
        case db::ColumnType::Boolean:
            check(xl().worksheet_write_boolean(ws_, row_, lxw_col_t(col), b == "t" ? 1 : 0, nullptr));
            break;
        case db::ColumnType::Date: date(col, b, false); break;
        case db::ColumnType::Timestamp: date(col, b, true); break;
        default: text(col, b);
        }
    }

    qint64 written() const { return written_; }
    int parts() const { return part_; }
    // For example "Samples: 1200", the rows so far over all parts.
    QString progress() const { return QStringLiteral("%1: %2").arg(name_).arg(written_); }

private:
    void open()
    {
        // Each part gets its numbered name and the header again on row 0, columns 14 wide and the
        // header row frozen.
        ws_ = book_.addSheet(workbookSheetName(name_, ++part_));
        row_ = 0;
        for (size_t c = 0; c < header_.size(); ++c)
            check(xl().worksheet_write_string(ws_, 0, lxw_col_t(c), keepTypedEscapes(header_[c]).constData(), book_.header));
        if (!header_.empty()) xl().worksheet_set_column(ws_, 0, lxw_col_t(header_.size() - 1), 14, nullptr);
        xl().worksheet_freeze_panes(ws_, 1, 0);
    }

    void writeText(int col, const QByteArray& utf8)
    {
        // always a string cell: a text that starts with "=" is not a formula here
        check(xl().worksheet_write_string(ws_, row_, lxw_col_t(col), keepTypedEscapes(utf8).constData(), nullptr));
    }

    Book& book_;
    QString name_;
    std::vector<QByteArray> header_;
    lxw_worksheet* ws_ = nullptr;
    lxw_row_t row_ = 0;
    int part_ = 0;
    qint64 written_ = 0;
};

class WorkbookRun {
public:
    WorkbookRun(db::Connection& c, const ExportJob& job, Book& book, const ExportProgress& progress)
        : c_(c), job_(job), book_(book), clock_(progress)
    {
    }

    void run()
    {
        // Sheets appear in this order: Samples, Chemistry, then the groups in the window's order.
        plainSheet(QStringLiteral("Samples"), workbookSampleStatement(job_.groups, job_.ids));
        if (job_.groups.has(Group::Methods)) chemistry();
        for (Group g : workbookSheetGroups(job_.groups)) plainSheet(groupCaption(g), workbookGroupStatement(g, job_.ids));
    }

private:
    void plainSheet(const QString& name, const QString& sql)
    {
        RowStream rows(c_, sql, job_.batchRows);
        std::vector<QByteArray> header;
        // The header is the statement's column labels, and every column is written.
        for (int c = 0; c < rows.cells().count(); ++c) header.push_back(rows.cells().label(c));
        Sheet sheet(book_, name, header);
        // Reported at once so the new sheet's name shows before its first row; the later reports
        // are throttled by the clock.
        clock_.report([&] { return sheet.progress(); }, true);
        for (; !rows.atEnd(); rows.next()) {
            sheet.beginRow();
            for (int c = 0; c < int(header.size()); ++c) sheet.cell(c, rows.rows(), rows.row(), c);
            clock_.report([&] { return sheet.progress(); });
        }
        rows.close();
        summarise(name, sheet, {});
    }

    // a row per analysis, its values in the columns of their elements
    void chemistry()
    {
        // Methods alone gives the analysis columns; Elements adds a column per element.
        const bool values = job_.groups.has(Group::Elements);
        RowStream analyses(c_, workbookAnalysisStatement(job_.ids), job_.batchRows);
        const int keyCol = analyses.cells().count() - 1;  // the analysis's key: not written
        std::vector<QByteArray> header;
        for (int c = 0; c < keyCol; ++c) header.push_back(analyses.cells().label(c));
        QHash<qint64, int> columnOf;
        std::unique_ptr<RowStream> stream;
        if (values) {
            // The element columns are fixed before any value is read. Each element key maps to the
            // next column after the analysis columns, with its unit from the oxide flag.
            const db::Dataset elements = c_.open(workbookElementStatement(job_.ids));
            for (int r = 0; r < elements.rowCount(); ++r) {
                const bool oxide = elements.bytes(r, 2) == "t";
                columnOf.insert(elements.bytes(r, 0).toLongLong(), int(header.size()));
                header.push_back(elements.bytes(r, 1) + (oxide ? " [wt%]" : " [ppm]"));
            }
            stream = std::make_unique<RowStream>(c_, workbookValueStatement(job_.ids), job_.batchRows);
        }
        Sheet sheet(book_, QStringLiteral("Chemistry"), header);
        clock_.report([&] { return sheet.progress(); }, true);
        for (; !analyses.atEnd(); analyses.next()) {
            sheet.beginRow();
            for (int c = 0; c < keyCol; ++c) sheet.cell(c, analyses.rows(), analyses.row(), c);
            if (stream) {
                RowStream& v = *stream;
                const qint64 id = analyses.key(0), analysis = analyses.key(keyCol);
                while (!v.atEnd() && (v.key(0) < id || (v.key(0) == id && v.key(1) < analysis))) v.next();
                for (; !v.atEnd() && v.key(0) == id && v.key(1) == analysis; v.next()) {
                    // an element saved after the list of columns was read has none
                    const auto col = columnOf.constFind(v.key(2));
                    if (col != columnOf.constEnd()) sheet.number(*col, v.rows().bytes(v.row(), 3), false);
                }
            }
            clock_.report([&] { return sheet.progress(); });
        }
        if (stream) stream->close();
        analyses.close();
        summarise(QStringLiteral("Chemistry"), sheet,
                  values ? QStringLiteral(", %1 element and oxide columns").arg(columnOf.size()) : QString());
    }

    void summarise(const QString& name, const Sheet& sheet, const QString& more)
    {
        // One line per sheet, such as "Samples: 250 rows in 2 sheets" followed by the extra text.
        book_.summary += QStringLiteral("%1: %2 rows").arg(name).arg(sheet.written());
        if (sheet.parts() > 1) book_.summary += QStringLiteral(" in %1 sheets").arg(sheet.parts());
        book_.summary += more + QLatin1Char('\n');
    }

    db::Connection& c_;
    const ExportJob& job_;
    Book& book_;
    ProgressClock clock_;
};

// a name beside the target that no other file has, reserved by creating it
QString temporaryBeside(const QString& path, QString* error)
{
    // The temporary file sits in the target's directory, so the final rename stays within one file
    // system. Auto-removal is off, so the file outlives this object. On failure the error is set
    // and an empty name is returned.
    const QFileInfo fi(path);
    QTemporaryFile tmp(fi.dir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral(".XXXXXX")));
    tmp.setAutoRemove(false);
    if (!tmp.open()) {
        *error = QStringLiteral("%1: %2").arg(path, tmp.errorString());
        return {};
    }
    return tmp.fileName();
}

// the permissions a new file gets (or the old file has), not the private ones of a temporary file
void givePermissions(const QString& from, const QString& target)
{
    struct stat st {};
    mode_t mode;
    // An existing target keeps its mode. Otherwise 0666 less the umask is used, and the umask is
    // read by setting it and putting it straight back.
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(from).constData(), mode);
}

}  // namespace

ExportOutcome runWorkbookExport(db::Connection& connection, const ExportJob& job, const ExportProgress& progress)
{
    // The status stays as constructed on success. Only a failure sets it.
    ExportOutcome out;
    const QString tmp = temporaryBeside(job.path, &out.fileError);
    if (tmp.isEmpty()) {
        out.status = ExportOutcome::Status::FileFailed;
        return out;
    }
    // Held until after book.close, which is when the library prints the numbers it has kept.
    const CNumbers cNumbers;
    try {
        Book book(tmp, job);
        WorkbookRun(connection, job, book, progress).run();
        book.close();
        out.preview = book.summary;
        out.cutTexts = book.cutTexts;
        out.textNumbers = book.textNumbers;
        givePermissions(tmp, job.path);
        std::error_code ec;
        // The rename replaces the target in one step, so the target is either the old file or the
        // complete new one.
        std::filesystem::rename(QFile::encodeName(tmp).toStdString(), QFile::encodeName(job.path).toStdString(), ec);
        if (ec) throw WorkbookFailed{QStringLiteral("%1: %2").arg(job.path, QString::fromStdString(ec.message()))};
        return out;
    } catch (const db::DbError& e) {
        out.status = ExportOutcome::Status::StatementFailed;
        out.dbError = e;
    } catch (const ExportStopped&) {
        out.status = ExportOutcome::Status::Cancelled;
    } catch (const WorkbookFailed& e) {
        out.status = ExportOutcome::Status::FileFailed;
        out.fileError = e.message;
    }
    // By now Book is destroyed, freeing a workbook that was not closed. The partial temporary file
    // is deleted, and the preview is cleared so no summary is shown for a failed run.
    QFile::remove(tmp);
    out.preview.clear();
    return out;
}

}  // namespace exchange
