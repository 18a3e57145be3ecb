// The import's figures: a file of 100 000 samples x 40 columns (25 chemical values
// each) written to a temporary folder, read alone against Python's csv module
// reading it in the same run, checked, and, given a database, imported and undone.
//
//   bench_import_bench [DBNAME] [ROWS]
//
// Without DBNAME the check runs against lists built here (one locality, the
// elements); with it against the database (a locality "Bench Locality" is added).

#include "session.h"

#include "core/datam.h"
#include "exchange/import/importlookups.h"
#include "exchange/import/importrun.h"
#include "exchange/import/importundo.h"

#include <sys/resource.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace exchange;

namespace {

// The 10 oxides and 15 trace elements give the file its 25 value columns, named with " (wt%)" and
// " [ppm]" after them. Without DBNAME they are also the element list, with ids 1 to 25 in this
// order and only the oxides flagged true.
const char* oxides[] = {"SiO2", "TiO2", "Al2O3", "FeOt", "MnO", "MgO", "CaO", "Na2O", "K2O", "P2O5"};
const char* traces[] = {"Rb", "Sr", "Ba", "Zr", "Nb", "Y", "La", "Ce", "Nd", "Sm", "Eu", "Yb", "Th", "U", "Ni"};

// ru_maxrss is taken as kilobytes, as Linux reports it, so 524288 prints as 512 MB. It is the peak
// so far and never falls, so each later print shows the highest of every stage before it.
long peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString dbName = a.value(1);
    // ROWS defaults to 100000. Text that is not a number gives 0, which leaves a file with only
    // its header.
    const int rows = a.value(2, QStringLiteral("100000")).toInt();
    // The folder and bench.csv inside it are removed when dir is destroyed at the end of main, so
    // the file lasts for the read, the check and the import.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        // These 15 text columns plus the 25 values make the 40 columns that are printed.
        QByteArray head = "Name,Type,Locality,Date of sampling,Description,Short description,Other type,Note1,Note2,Note3,Note4,Note5,Note6,Note7,Note8";
        for (const char* o : oxides) head += QByteArray(",") + o + " (wt%)";
        for (const char* t : traces) head += QByteArray(",") + t + " [ppm]";
        f.write(head + "\n");
        QByteArray line;
        for (int r = 0; r < rows; ++r) {
            // The description is quoted because it holds a comma, which tests the reader's
            // quoting. "Other type" is left empty on every row.
            line = "Sample " + QByteArray::number(r) + ",Geological,Bench Locality,2021-03-04,\"A basalt, fine grained\",short,,a,b,c,d,e,f,g,h";
            // Each oxide value is 40.0 + (r % 97) * 0.1 + i with two decimals. For r = 100 and i =
            // 2 that is 40 + 0.3 + 2, so "42.30".
            for (int i = 0; i < 10; ++i) line += "," + QByteArray::number(40.0 + (r % 97) * 0.1 + i, 'f', 2);
            // Each trace value lies between 1 and 500. For r = 100 and i = 3, 703 % 500 = 203,
            // which gives 204.
            for (int i = 0; i < 15; ++i) line += "," + QByteArray::number(1 + (r * 7 + i) % 500);
            f.write(line + "\n");
        }
    }
    std::printf("file: %d rows x 40 columns, %.1f MB\n", rows, QFile(path).size() / 1e6);

    QElapsedTimer t;
    // This timing covers only opening the file, the header and walking the rows, with no mapping
    // or check.
    t.start();
    {
        SourceInfo info;
        QString error;
        ImportTable table(openTableSource(path, {}, &info, &error));
        table.readHeader();
        DataRow row;
        // n only gives the read loop something to do and is never printed.
        qint64 n = 0;
        while (table.next(row)) ++n;
    }
    const double ours = t.elapsed() / 1000.0;
    t.restart();
    QProcess py;
    // Python counts the same file's rows, header included. Its time also includes starting the
    // interpreter. A ratio below 1 means the program's reader was faster.
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                         QStringLiteral("import csv,sys\nn=0\nfor r in csv.reader(open(sys.argv[1],newline='',encoding='utf-8')): n+=1"),
                                         path});
    py.waitForFinished(-1);
    const double python = t.elapsed() / 1000.0;
    std::printf("read alone: %.2f s; python csv: %.2f s; ratio %.2f\n", ours, python, ours / python);

    std::unique_ptr<core::Tdm> dm;
    ImportLookups lookups;
    // The locality is inserted only when missing, so repeated runs against one database do not add
    // duplicates before the lookups are loaded.
    if (!dbName.isEmpty()) {
        dm = std::make_unique<core::Tdm>();
        if (!bench::connected(dm->conn().connect(bench::programAccount(dbName)))) return 1;
        if (!bench::actAs(*dm, QStringLiteral("admin"))) return 1;
        dm->conn().exec(QStringLiteral("insert into localityt (loc_name) select 'Bench Locality' where not exists"
                                       " (select 1 from localityt where loc_name='Bench Locality')"));
        lookups = loadLookups(dm->conn(), ImportKind::NewSamples);
    } else {
        // The lists built here hold exactly the names the file uses, with the locality and the
        // type both given id 1.
        int k = 1;
        for (const char* o : oxides) lookups.elements.append({k++, QString::fromLatin1(o), true});
        for (const char* e : traces) lookups.elements.append({k++, QString::fromLatin1(e), false});
        lookups.localities.add(QStringLiteral("Bench Locality"), 1);
        lookups.types.add(QStringLiteral("Geological"), 1);
    }
    t.restart();
    qint64 good = 0;
    {
        SourceInfo info;
        QString error;
        ImportTable table(openTableSource(path, {}, &info, &error));
        table.readHeader();
        // The settings are mapped automatically from the header against the element list, just as
        // the import below does it.
        const ImportSettings s = autoSettings(ImportKind::NewSamples, table.header(), lookups.elements);
        ImportCheck check(lookups, s, table.header());
        DataRow row;
        while (table.next(row)) good += check.check(row.number, row.cells).ok() ? 1 : 0;
    }
    std::printf("check: %.2f s (%lld good rows); peak memory %ld MB\n", t.elapsed() / 1000.0, good, peakMb());
    // Without a database the run ends after the check and returns 0, whatever the number of good
    // rows.
    if (!dm) return 0;

    t.restart();
    ImportJob job;
    job.path = path;
    job.userId = dm->current_user_id;
    {
        SourceInfo info;
        QString error;
        ImportTable table(openTableSource(path, {}, &info, &error));
        table.readHeader();
        job.settings = autoSettings(ImportKind::NewSamples, table.header(), lookups.elements);
    }
    const ImportResult r = runImport(dm->conn(), lookups, job, {});
    std::printf("import: %.2f s (%lld samples, %lld values); peak memory %ld MB\n", t.elapsed() / 1000.0, r.samples,
                r.values, peakMb());
    t.restart();
    // The undo is addressed by the batch id that runImport returned.
    undoImport(dm->conn(), r.batchId, {}, dm->current_user_id);
    std::printf("undo: %.2f s\n", t.elapsed() / 1000.0);
    return 0;
}
