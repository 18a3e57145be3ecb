/*
 * Runs one export of the table or XML form from start to finish, and hands the workbook form to
 * runWorkbookExport. runExport opens a QSaveFile, builds the 8-bit encoder, and lets Run stream
 * statement rows through a Sink. A db::DbError or ExportStopped cancels the save file and becomes
 * the outcome's status. Run::xml reads several cursors, all ordered by sample key, side by side,
 * so each cursor only ever moves forward.
 */
#include "exchange/export/exportrun.h"

#include "exchange/export/exportstream.h"
#include "exchange/export/exportxlsx.h"

#include <QSaveFile>
#include <memory>
#include <stdexcept>

namespace exchange {
namespace {

class Run {
public:
    // job_ is held by reference, so the job must outlive the Run, as it does inside runExport.
    Run(const ExportJob& job, const ExportProgress& progress) : job_(job), clock_(progress) {}

    void report(const std::function<QString()>& text, bool now = false) { clock_.report(text, now); }

    void table(db::Connection& c, Sink& sink)
    {
        RowStream rows(c, tableStatement(job_.groups, job_.ids), job_.batchRows);
        const auto written = [&] { return QString::number(sink.lines()); };
        // Reported at once (now = true), so the count shows before the first row is written.
        report(written, true);
        sink.line(rows.cells().header());
        for (; !rows.atEnd(); rows.next()) {
            // A false line means writing to the file failed. Returning here makes runExport's
            // final flush fail too, and it reports the sink's write error as FileFailed.
            if (!sink.line(rows.cells().tableRow(rows.rows(), rows.row()))) return;
            report(written);
        }
        rows.close();
    }

    void xml(db::Connection& c, Sink& sink)
    {
        RowStream samples(c, xmlSampleStatement(job_.groups, job_.ids), job_.batchRows);
        // every kind of child rows is read beside the samples, ordered by sample, and
        // a sample takes the rows that carry its key
        std::vector<std::pair<Child, std::unique_ptr<RowStream>>> children;
        for (Child ch : childrenOf(job_.groups))
            children.emplace_back(ch, std::make_unique<RowStream>(c, childStatement(ch, job_.ids), job_.batchRows));
        // values is the Elements cursor. The child loop below skips it, and writeValues advances
        // it once per analysis.
        RowStream* values = nullptr;
        for (auto& [kind, stream] : children)
            if (kind == Child::Elements) values = stream.get();
        // The count of commas: "0,17,12,5" gives 3, the first number of the progress text.
        const qint64 total = job_.ids.count(QLatin1Char(','));
        qint64 current = 0;
        const auto counter = [&] { return QStringLiteral("%1/%2").arg(total).arg(current); };

        // The declaration names the same encoding that runExport gives Charset8 for this form.
        sink.line(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>"));
        sink.line(QByteArrayLiteral("<ROOT>"));
        QByteArray line;
        for (; !samples.atEnd(); samples.next()) {
            ++current;
            report(counter, current == 1);
            // Column 0 of the sample statement is samplet.sample_id, the key that every child
            // statement also orders by first.
            const qint64 id = samples.key(0);
            line = "<SAMPLE";
            samples.cells().appendAttributes(line, samples.rows(), samples.row());
            line += '>';
            sink.line(line);
            for (auto& [kind, stream] : children) {
                if (kind == Child::Elements) continue;  // written inside their analysis
                const QByteArray name = childElement(kind).toLatin1();
                // Rows keyed below the current sample belong to no sample written here and are
                // passed over.
                skipBefore(*stream, id);
                for (; !stream->atEnd() && stream->key(0) == id; stream->next()) {
                    line = " <" + name;
                    stream->cells().appendAttributes(line, stream->rows(), stream->row());
                    if (kind != Child::Methods) {
                        sink.line(line + "/>");
                        continue;
                    }
                    sink.line(line + '>');
                    // Key 1 of the methods statement is alkmet_id. The values cursor is ordered by
                    // (sample, alkmet_id), as the analyses are, so it too only moves forward.
                    if (values) writeValues(*values, id, stream->key(1), sink);
                    sink.line(QByteArrayLiteral(" </METHODE>"));
                }
            }
            if (!sink.line(QByteArrayLiteral("</SAMPLE>"))) return;
        }
        sink.line(QByteArrayLiteral(" </ROOT>"));
        for (auto& child : children) child.second->close();
        samples.close();
    }

private:
    static void skipBefore(RowStream& s, qint64 id)
    {
        while (!s.atEnd() && s.key(0) < id) s.next();
    }

    // the values of one analysis: the rows keyed (sample, analysis)
    static void writeValues(RowStream& s, qint64 id, qint64 analysis, Sink& sink)
    {
        // Pairs are compared in order. With id 7 and analysis 40, rows (5, 90) and (7, 38) are
        // skipped and (7, 40) is written.
        const auto before = [&] { return s.key(0) < id || (s.key(0) == id && s.key(1) < analysis); };
        while (!s.atEnd() && before()) s.next();
        QByteArray line;
        for (; !s.atEnd() && s.key(0) == id && s.key(1) == analysis; s.next()) {
            line = "  <ELEMENT";
            s.cells().appendAttributes(line, s.rows(), s.row());
            sink.line(line + "/>");
        }
    }

    const ExportJob& job_;
    ProgressClock clock_;
};

}  // namespace

ExportOutcome runExport(db::Connection& connection, const ExportJob& job, const ExportProgress& progress)
{
    if (job.form == Form::Xlsx) return runWorkbookExport(connection, job, progress);
    ExportOutcome out;
    QSaveFile file(job.path);
    if (!file.open(QIODevice::WriteOnly)) {
        out.status = ExportOutcome::Status::FileFailed;
        out.fileError = file.errorString();
        return out;
    }
    // the table forms as a Windows program reads them; the XML in the encoding it names
    std::unique_ptr<Charset8> encoding;
    // Charset8's constructor may throw std::runtime_error; the save file is cancelled before the
    // outcome reports the error.
    try {
        encoding = std::make_unique<Charset8>(job.form == Form::Xml ? "ISO-8859-2" : "CP1250",
                                              job.form == Form::Xml ? Charset8::Missing::CharRef : Charset8::Missing::Question);
    } catch (const std::runtime_error& e) {
        file.cancelWriting();
        out.status = ExportOutcome::Status::FileFailed;
        out.fileError = QString::fromStdString(e.what());
        return out;
    }
    Charset8& charset = *encoding;
    Sink sink(&file, charset);
    Run run(job, progress);
    try {
        if (job.form == Form::Xml) run.xml(connection, sink);
        else run.table(connection, sink);
    } catch (const db::DbError& e) {
        file.cancelWriting();
        out.status = ExportOutcome::Status::StatementFailed;
        out.dbError = e;
        return out;
    } catch (const ExportStopped&) {
        file.cancelWriting();
        out.status = ExportOutcome::Status::Cancelled;
        return out;
    }
    // The preview and the line count are final here: the flush below writes the buffer but adds no
    // line.
    out.preview = sink.preview();
    out.lines = sink.lines();
    const bool flushed = sink.flush();
    // Read after the flush, because characters are encoded, and so counted, only when the buffer
    // is flushed.
    out.missing = charset.missing();
    if (!flushed || !file.commit()) {
        out.status = ExportOutcome::Status::FileFailed;
        // A failed flush has left the sink's error; otherwise commit failed, and the save file's
        // error applies.
        out.fileError = sink.writeError().isEmpty() ? file.errorString() : sink.writeError();
        return out;
    }
    return out;
}

}  // namespace exchange
