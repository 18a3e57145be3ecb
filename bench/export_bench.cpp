// Times the sample export on a large collection (bench/generate-collection): every
// sample as XML and as an .xlsx workbook with every group but literature, and as
// the table with every group, against psql copying the same statements to
// /dev/null, and measures the peak memory of the process while it writes.
//
//   bench_export_bench DBNAME [--form xml|table|xlsx] [--runs N] [--keep DIR]
//
// Without --form it runs itself once per form, so that each peak is its own. The
// server comes from PGHOST/PGPORT; the program's own account exports, psql
// connects with the usual PG* environment. Fails (exit 1) when an export takes
// twice psql's time or more (the workbook, which compresses what it writes: 60 s
// or more), or its peak resident memory reaches 300 MB.

#include "session.h"

#include "core/datam.h"
#include "exchange/export/exportrun.h"

#include <sys/resource.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double psqlCopySeconds(const QString& db, const QStringList& statements, const QString& dir)
{
    QFile script(dir + QStringLiteral("/copy.sql"));
    if (!script.open(QIODevice::WriteOnly)) return -1;
    for (const QString& s : statements)
        script.write(QStringLiteral("\\copy (%1) to '/dev/null' csv\n").arg(s).toUtf8());
    script.close();
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("psql"), {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", db, "-f", script.fileName()});
    p.waitForFinished(1800000);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "psql: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int runBoth(const QStringList& args)
{
    int status = 0;
    for (const char* form : {"xml", "xlsx", "table"}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), QStringList(args.mid(1)) << "--form" << form);
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_export_bench DBNAME [--form xml|table|xlsx] [--runs N] [--keep DIR]\n");
        return 2;
    }
    const auto option = [&](const char* name) { return a.indexOf(name) > 0 ? a.value(a.indexOf(name) + 1) : QString(); };
    const QString form = option("--form");
    if (form.isEmpty()) return runBoth(a);
    const int runs = std::max(1, option("--runs").isEmpty() ? 1 : option("--runs").toInt());
    QTemporaryDir tmp;
    const QString dir = option("--keep").isEmpty() ? tmp.path() : option("--keep");
    QDir().mkpath(dir);

    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;

    // the sample list's hand-over: every sample, newest first
    const QString ids = QStringLiteral("0,") + dm->conn().open(QStringLiteral("select string_agg(sample_id::text, ',' order by sample_id desc) from samplet")).text(0, 0);
    exchange::ExportJob job;
    job.form = form == QLatin1String("xml")    ? exchange::Form::Xml
               : form == QLatin1String("xlsx") ? exchange::Form::Xlsx
                                               : exchange::Form::Table;
    const bool table = job.form == exchange::Form::Table;
    job.groups = exchange::Groups::all();
    if (!table) job.groups.set(exchange::Group::Literature, false);
    job.ids = ids;
    job.path = dir + QStringLiteral("/export.") + form;

    QStringList statements;
    if (job.form == exchange::Form::Xml) {
        statements << exchange::xmlSampleStatement(job.groups, ids);
        for (exchange::Child c : exchange::childrenOf(job.groups)) statements << exchange::childStatement(c, ids);
    } else if (job.form == exchange::Form::Xlsx) {
        statements << exchange::workbookSampleStatement(job.groups, ids) << exchange::workbookElementStatement(ids)
                   << exchange::workbookAnalysisStatement(ids) << exchange::workbookValueStatement(ids);
        for (exchange::Group g : exchange::workbookSheetGroups(job.groups))
            statements << exchange::workbookGroupStatement(g, ids);
    } else {
        statements << exchange::tableStatement(job.groups, ids);
    }

    double best = 1e9, psql = 1e9;
    exchange::ExportOutcome out;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        out = exchange::runExport(dm->conn(), job);
        best = std::min(best, t.nsecsElapsed() / 1e9);
        if (out.status != exchange::ExportOutcome::Status::Written) {
            std::fprintf(stderr, "the export failed: %s\n",
                         qPrintable(out.dbError ? out.dbError->message() : out.fileError));
            return 1;
        }
        const double p = psqlCopySeconds(a[1], statements, dir);
        if (p < 0) return 1;
        psql = std::min(psql, p);
    }
    const double peakMb = peakKilobytes() / 1024.0;
    const double ratio = best / psql;
    std::printf("%s export of %lld samples (%s)\n", qPrintable(form), qlonglong(ids.count(QLatin1Char(','))),
                table ? "every group" : "every group but literature");
    if (job.form == exchange::Form::Xlsx)
        std::printf("  sheets               %s", qPrintable(out.preview.trimmed().replace(QLatin1Char('\n'), QStringLiteral("\n                       ")) + QLatin1Char('\n')));
    if (job.form == exchange::Form::Xlsx) std::printf("  file                 %.1f MB\n", QFileInfo(job.path).size() / 1048576.0);
    else std::printf("  lines written        %lld, file %.1f MB\n", qlonglong(out.lines), QFileInfo(job.path).size() / 1048576.0);
    std::printf("  export to file       %.2f s (best of %d)\n", best, runs);
    std::printf("  psql \\copy /dev/null  %.2f s (%d statement%s)\n", psql, int(statements.size()),
                statements.size() == 1 ? "" : "s");
    std::printf("  ratio                %.2f%s\n", ratio, job.form == exchange::Form::Xlsx ? "" : " (limit 2)");
    std::printf("  peak resident memory %.0f MB (limit 300)\n", peakMb);
    if (job.form == exchange::Form::Xlsx) std::printf("  the workbook         %.2f s (limit 60)\n", best);
    // the workbook compresses what it writes: its limit is its time, the ratio is told
    const bool ok = peakMb < 300 && (job.form == exchange::Form::Xlsx ? best < 60 : ratio < 2);
    std::printf("  %s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
