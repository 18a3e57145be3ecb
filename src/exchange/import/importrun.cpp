/*
 * Runs one import: reads the file, checks every row, and writes the good rows with their analyses,
 * values and isotope measurements in one transaction tagged with a new import batch. When the
 * settings create entries, runImport first reads the whole file to learn which entries the valid
 * rows need, and createChosenEntries makes them inside the transaction before the real pass. That
 * pass checks each row again, sends faulty rows to a CSV beside the source or aborts on them, and
 * hands good rows to Writer in blocks of blockRows. Writer inserts each block with a few multi-row
 * statements, using ids drawn from sequences. A failure, a cancel or a fault in all-or-nothing
 * mode rolls the transaction back.
 */
#include "exchange/import/importrun.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "db/sqltext.h"
#include "exchange/import/importcreate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <stdexcept>

namespace exchange {
namespace {

// Writer flushes and progress is reported each time this many good rows have been collected.
constexpr int blockRows = 1000;

QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

// SQL text helpers: an id of 0, an empty string or an absent date becomes null; a date is written
// as ISO text in single quotes.
QString num(int id) { return id ? QString::number(id) : QStringLiteral("null"); }
QString txt(const QString& s) { return s.isEmpty() ? QStringLiteral("null") : db::quote(s); }
QString date(const std::optional<QDate>& d)
{
    return d ? QLatin1Char('\'') + d->toString(Qt::ISODate) + QLatin1Char('\'') : QStringLiteral("null");
}

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the inner quotes,
// e.g. a"b gives "a""b".
QString csvField(const QString& s)
{
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r')) return s;
    QString q = s;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// One CSV record ending in CRLF, encoded as UTF-8.
QByteArray csvLine(const QStringList& cells)
{
    QStringList out;
    out.reserve(cells.size());
    for (const QString& c : cells) out << csvField(c);
    return (out.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

// the ids of n new rows from the sequence the tables' keys take
QList<int> newIds(db::Connection& c, int n, const QString& sequence = QStringLiteral("gen_id"))
{
    // One nextval per generated row, so n ids come back from a single statement; every caller
    // skips the call when n would be 0.
    const db::Dataset d = c.open(QStringLiteral("select nextval('%1') as id from generate_series(1,%2)").arg(sequence).arg(n));
    QList<int> ids;
    for (int r = 0; r < d.rowCount(); ++r) ids << d.row(r).toInt(QStringLiteral("id"));
    return ids;
}

class Writer {
public:
    // The batch suffix closes every values tuple, and the radiogenic isotope codes are taken from
    // the lookups once.
    Writer(db::Connection& c, const ImportJob& job, const ImportLookups& lookups, int batch, const QString& when)
        : c_(c), job_(job), when_(when), batchTail_(QLatin1Char(',') + QString::number(batch) + QLatin1Char(')'))
    {
        for (const IsotopeKind& i : lookups.isotopes)
            if (i.radiogenic) radiogenic_.insert(i.kod);
    }

    // For new samples, writeSamples runs first because it fills each row's sampleId, which the
    // analyses and isotopes then reference; the block is cleared for reuse.
    void flush(std::vector<CheckedRow>& rows, ImportResult& result)
    {
        if (rows.empty()) return;
        if (job_.settings.kind == ImportKind::NewSamples) writeSamples(rows, result);
        writeAnalyses(rows, result);
        writeIsotopes(rows, result);
        rows.clear();
    }

private:
    void writeSamples(std::vector<CheckedRow>& rows, ImportResult& result)
    {
        // One new id per row, stored in the row before its tuple is built.
        const QList<int> ids = newIds(c_, int(rows.size()));
        QString sql = QStringLiteral(
            "insert into samplet (sample_id,sample_name,mint_jel,other_type,short_d,description,date_of_sam,"
            "locality_id,geo_id,art_id,sznev_kod,szlabor_kod,tnev_kod,tlabor_kod,color_id,munsell_id,ral_id,ext_ident,"
            "letre_user,letre_date,import_batch) values ");
        for (size_t i = 0; i < rows.size(); ++i) {
            CheckedRow& r = rows[i];
            r.sampleId = ids[int(i)];
            // The tuple order must match the column list above; letre_date gets the batch's import
            // time text, and the tail adds the batch.
            sql += (i ? QStringLiteral(",(") : QStringLiteral("(")) + QString::number(r.sampleId) + QLatin1Char(',') + db::quote(r.name) + QLatin1Char(',') + QString::number(r.type) + QLatin1Char(',') + txt(r.otherType) + QLatin1Char(',') + txt(r.shortDescription) + QLatin1Char(',') + txt(r.description) + QLatin1Char(',') + date(r.sampleDate) + QLatin1Char(',') + num(r.locality) + QLatin1Char(',') + num(r.geoUnit) + QLatin1Char(',') + num(r.artefact) + QLatin1Char(',') + num(r.sampler) + QLatin1Char(',') + num(r.samplerInstitute) + QLatin1Char(',') + num(r.storagePerson) + QLatin1Char(',') + num(r.storageInstitute) + QLatin1Char(',') + num(r.colour) + QLatin1Char(',') + num(r.munsell) + QLatin1Char(',') + num(r.ral) + QLatin1Char(',') + txt(r.ident) + QLatin1Char(',') + num(job_.userId) + QLatin1Char(',') + when_ + batchTail_;
        }
        c_.exec(sql);
        result.samples += rows.size();
    }

    void writeAnalyses(const std::vector<CheckedRow>& rows, ImportResult& result)
    {
        // Counts the non-empty analyses first so that all their ids come from one statement; an
        // empty analysis gets neither a row nor values.
        int n = 0;
        for (const CheckedRow& r : rows)
            for (const CheckedAnalysis& a : r.analyses) n += a.empty() ? 0 : 1;
        if (!n) return;
        const QList<int> ids = newIds(c_, n);
        QString sql = QStringLiteral("insert into alk_met (alkmet_id,sample_id,met_id,labor_kod,external_id,date,import_batch) values ");
        QString values;
        int k = 0, valueCount = 0;
        for (const CheckedRow& r : rows) {
            for (const CheckedAnalysis& a : r.analyses) {
                if (a.empty()) continue;
                const int id = ids[k];
                // k walks ids in the order of the count above, so both loops must skip the same
                // empty analyses.
                sql += (k ? QStringLiteral(",(") : QStringLiteral("(")) + QString::number(id) + QLatin1Char(',') + QString::number(r.sampleId) + QLatin1Char(',') + num(a.method) + QLatin1Char(',') + num(a.institute) + QLatin1Char(',') + txt(a.externalId) + QLatin1Char(',') + date(a.date) + batchTail_;
                ++k;
                // each value as the shortest text that gives its double back: stored exactly as checked
                for (auto v = a.values.cbegin(); v != a.values.cend(); ++v) {
                    // Each value row carries its analysis id, element code and sample id.
                    values += (valueCount++ ? QStringLiteral(",(") : QStringLiteral("(")) + QString::number(id) + QLatin1Char(',') + QString::number(v.key()) + QLatin1Char(',') + QString::number(r.sampleId) + QLatin1Char(',') + QString::number(v.value(), 'g', QLocale::FloatingPointShortest) + batchTail_;
                }
            }
        }
        c_.exec(sql);
        // Values are inserted after their analyses, and only when there are some, since an insert
        // with an empty values list is not valid SQL.
        if (valueCount) c_.exec(QStringLiteral("insert into met_elem (alkmet_id,elem_kod,sample_id,ertek,import_batch) values ") + values);
        result.analyses += n;
        result.values += valueCount;
    }

    // A row's isotope values go, as the isotope page keeps them, under a
    // measurement of their kind (stable or radiogenic) with the institute and
    // date the mapping gives the isotopes.
    void writeIsotopes(const std::vector<CheckedRow>& rows, ImportResult& result)
    {
        // One measurement per row and kind present: type 341 holds the row's non-radiogenic
        // isotopes and 342 its radiogenic ones, so a row with both kinds gets two.
        struct Measure {
            const CheckedRow* row;
            int type;
        };
        std::vector<Measure> measures;
        for (const CheckedRow& r : rows) {
            bool kinds[2] = {false, false};
            for (auto v = r.isotopes.cbegin(); v != r.isotopes.cend(); ++v) kinds[radiogenic_.contains(v.key()) ? 1 : 0] = true;
            if (kinds[0]) measures.push_back({&r, 341});
            if (kinds[1]) measures.push_back({&r, 342});
        }
        if (measures.empty()) return;
        // Measurement ids come from their own sequence, not from gen_id.
        const QList<int> ids = newIds(c_, int(measures.size()), QStringLiteral("meresek_meres_id_seq"));
        QString sql = QStringLiteral("insert into meresek (meres_id,id,tipus,met_id,labor_kod,datum,import_batch) values ");
        QString values;
        int valueCount = 0;
        for (size_t i = 0; i < measures.size(); ++i) {
            const CheckedRow& r = *measures[i].row;
            // An institute of 0 or less is written as 0 rather than null, and met_id is always 0.
            const QString labor = r.isotopeInstitute > 0 ? QString::number(r.isotopeInstitute) : QStringLiteral("0");
            sql += (i ? QStringLiteral(",(") : QStringLiteral("(")) + QString::number(ids[int(i)]) + QLatin1Char(',') + QString::number(r.sampleId) + QLatin1Char(',') + QString::number(measures[i].type) + QStringLiteral(",0,") + labor + QLatin1Char(',') + date(r.isotopeDate) + batchTail_;
            const bool radiogenic = measures[i].type == 342;
            for (auto v = r.isotopes.cbegin(); v != r.isotopes.cend(); ++v) {
                // Only the isotopes of this measurement's kind are written under its id.
                if (radiogenic_.contains(v.key()) != radiogenic) continue;
                values += (valueCount++ ? QStringLiteral(",(") : QStringLiteral("(")) + QString::number(r.sampleId) + QLatin1Char(',') + QString::number(v.key()) + QLatin1Char(',') + QString::number(v->value, 'g', QLocale::FloatingPointShortest) + QLatin1Char(',') + (v->pm ? QString::number(*v->pm, 'g', QLocale::FloatingPointShortest) : QStringLiteral("null")) + QLatin1Char(',') + QString::number(ids[int(i)]) + batchTail_;
            }
        }
        c_.exec(sql);
        // values is not empty here, because each measurement exists only when its row has at least
        // one isotope of its kind.
        c_.exec(QStringLiteral("insert into samp_isotop (sampl_id,is_kod,value,pm,meres_id,import_batch) values ") + values);
        result.measurements += qint64(measures.size());
        result.isotopes += valueCount;
    }

    db::Connection& c_;
    const ImportJob& job_;
    QString when_;
    QString batchTail_;  // ",<batch>)": every row carries its batch
    QSet<int> radiogenic_;
};

}  // namespace

// One line per mapped column: the header cell, a tab and the target, which for a chemical column
// is the element name and unit. Then each non-empty constant follows as =caption, a tab and its
// value. A column beyond the header gets an empty name.
QString mappingText(const QStringList& header, const ImportSettings& settings)
{
    QString out;
    for (int c = 0; c < int(settings.columns.size()); ++c) {
        const ColumnTarget& t = settings.columns[c];
        QString target = t.field == Field::Chemical ? t.elemName + QLatin1Char(' ') + t.unit : fieldCaption(t.field);
        out += header.value(c) + QLatin1Char('\t') + target + QLatin1Char('\n');
    }
    for (auto k = settings.constants.cbegin(); k != settings.constants.cend(); ++k)
        if (!k.value().isEmpty()) out += QLatin1Char('=') + fieldCaption(k.key()) + QLatin1Char('\t') + k.value() + QLatin1Char('\n');
    return out;
}

// Puts the faulty file next to the source, e.g. /data/run.xlsx gives /data/run-faulty.csv.
QString faultyPathFor(const QString& path)
{
    const QFileInfo fi(path);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("-faulty.csv"));
}

// SHA-256 of the whole file as lowercase hex, stored with the batch; a file that cannot be opened
// again aborts the import.
QString fileChecksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(tr("The file cannot be read again.").toStdString());
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

ImportResult runImport(db::Connection& c, const ImportLookups& lookups, const ImportJob& job,
                       const std::function<bool(double)>& progress)
{
    ImportResult result;
    SourceInfo info;
    QString error;
    // A failed open throws the error text that openTableSource filled in.
    auto src = openTableSource(job.path, job.options, &info, &error);
    if (!src) throw std::runtime_error(error.toStdString());
    ImportTable table(std::move(src));
    if (!table.readHeader()) throw std::runtime_error(tr("The file has no header row.").toStdString());
    // A copy, because createChosenEntries turns Create choices into picks, and the real check must
    // see those picks.
    ImportSettings settings = job.settings;
    // What the rows need created (a new locality's place comes from every row
    // that names it) is known after a first reading of the whole file.
    std::optional<CheckSummary> need;
    QSet<QString> needed;  // the entries the rows to be written need
    // The first reading uses a second source, so the main table still stands at its first data
    // row.
    if (createsEntries(settings)) {
        auto again = openTableSource(job.path, job.options, &info, &error);
        if (!again) throw std::runtime_error(error.toStdString());
        ImportTable first(std::move(again));
        first.readHeader();
        ImportCheck pre(lookups, settings, first.header());
        DataRow row;
        while (first.next(row)) {
            const CheckedRow r = pre.check(row.number, row.cells);
            // Only ok rows add their creation keys, so what only faulty rows name is never
            // created.
            if (r.ok())
                for (const QString& k : r.creates) needed.insert(k);
        }
        need = pre.summary();
    }
    const QString checksum = fileChecksum(job.path);

    std::unique_ptr<QSaveFile> faulty;
    // Everything from here to commit is one transaction, and every path out of it ends in commit
    // or rollback.
    c.exec(QStringLiteral("begin"));
    try {
        // The batch row is written first: its id tags every inserted row, and its imported_at text
        // becomes the samples' creation time.
        const db::Dataset b = c.open(
            QStringLiteral("insert into import_batch (kind,user_id,file_name,checksum,mapping) values (%1,%2,%3,%4,%5)"
                           " returning batch_id,imported_at::text as at")
                .arg(db::quote(job.settings.kind == ImportKind::NewSamples ? QStringLiteral("S") : QStringLiteral("A")),
                     num(job.userId), db::quote(QFileInfo(job.path).fileName()), db::quote(checksum),
                     db::quote(mappingText(table.header(), job.settings))));
        result.batchId = b.row(0).toInt(QStringLiteral("batch_id"));
        // the rows of this batch stay out of the history, one by one: the batch's
        // own row stands for them (set local: it ends with the transaction)
        c.exec(QStringLiteral("select set_config('saxora.import_batch','%1',true)").arg(result.batchId));
        if (need) result.created = createChosenEntries(c, settings, *need, needed, result.batchId, job.userId);
        // Built after the entries exist and from the updated settings, so the rows now resolve the
        // created names as picks.
        ImportCheck check(lookups, settings, table.header());
        Writer writer(c, job, lookups, result.batchId, db::quote(b.row(0).text(QStringLiteral("at"))));
        std::vector<CheckedRow> block;
        block.reserve(blockRows);
        DataRow row;
        while (table.next(row)) {
            CheckedRow r = check.check(row.number, row.cells);
            // every entry a valid row needs was created above; a row that still
            // names one to create is never written with a made-up key
            if (r.ok() && !r.creates.isEmpty()) r.faults.append({-1, tr("The row needs an entry that was not created.")});
            if (!r.ok()) {
                // Without validOnly one faulty row undoes everything; the catch below rolls back
                // again and ignores any failure of that.
                if (!job.validOnly) {
                    c.exec(QStringLiteral("rollback"));
                    throw std::runtime_error(tr("Row %1 is faulty: nothing was imported.").arg(row.number).toStdString());
                }
                // The faulty file is opened at the first faulty row only; QSaveFile writes to a
                // temporary file that replaces the target only on commit.
                if (!faulty) {
                    result.faultyFile = faultyPathFor(job.path);
                    faulty = std::make_unique<QSaveFile>(result.faultyFile);
                    if (!faulty->open(QIODevice::WriteOnly))
                        throw std::runtime_error(tr("%1 cannot be written.").arg(result.faultyFile).toStdString());
                    // A UTF-8 byte order mark comes first, then the header with an added Messages
                    // column.
                    faulty->write("\xEF\xBB\xBF");
                    faulty->write(csvLine(table.header() + QStringList{tr("Messages")}));
                }
                QStringList messages;
                for (const CellFault& f : r.faults)
                    messages << (f.column >= 0 ? table.header().value(f.column) + QStringLiteral(": ") : QString()) + f.message;
                QStringList cells = row.cells;
                while (cells.size() < table.header().size()) cells << QString();
                faulty->write(csvLine(cells + QStringList{messages.join(QStringLiteral("; "))}));
                ++result.faulty;
                continue;
            }
            block.push_back(std::move(r));
            // A full block is written and progress is asked; a false answer rolls back and returns
            // with cancelled set, so the rows written so far are discarded.
            if (int(block.size()) == blockRows) {
                writer.flush(block, result);
                if (progress && !progress(table.progress())) {
                    c.exec(QStringLiteral("rollback"));
                    result.cancelled = true;
                    return result;
                }
            }
        }
        // A read error shows only after next() stops, and it discards the whole import.
        if (!table.error().isEmpty()) {
            c.exec(QStringLiteral("rollback"));
            throw std::runtime_error(table.error().toStdString());
        }
        // Writes the last partial block; flush does nothing when it is empty.
        writer.flush(block, result);
        // A final progress of 1.0 still allows a cancel before the commit.
        if (progress && !progress(1.0)) {
            c.exec(QStringLiteral("rollback"));
            result.cancelled = true;
            return result;
        }
        const QString batch = QString::number(result.batchId);
        // The batch row gets its counts before the commit.
        c.exec(QStringLiteral("update import_batch set rows_good=%1,rows_faulty=%2,samples=%3,analyses=%4 where batch_id=%5")
                   .arg(check.summary().good)
                   .arg(result.faulty)
                   .arg(result.samples)
                   .arg(result.analyses)
                   .arg(batch));
        // The faulty file is committed before the database; if it cannot be written, the catch
        // rolls everything back.
        if (faulty && !faulty->commit())
            throw std::runtime_error(tr("%1 cannot be written.").arg(result.faultyFile).toStdString());
        c.exec(QStringLiteral("commit"));
    } catch (...) {
        // Drops the temporary faulty file, so no partial file replaces the target.
        if (faulty) faulty->cancelWriting();
        // also on a lost session: its rollback clears the lost transaction, and
        // the next import starts afresh instead of being refused
        try {
            c.exec(QStringLiteral("rollback"));
        } catch (...) {
        }
        // Rethrows the original error once the rollback has been tried.
        throw;
    }
    return result;
}

}  // namespace exchange
