// Opens the batch edit and "Recent changes" over the sample list in a scripted
// state, to look at them on a real screen.
//
//   bench_batch_demo DBNAME set | replace | recent | undo
//
// set: "Change..." over the list's result, the locality of the selected rows set to
// another, previewed; replace: a word replaced within the sample names (whole
// words), previewed; recent: first a batch edit, an import of three samples and
// two saves are made (each run adds them again), then "Recent changes" lists them;
// undo: the same, one sample of the batch edit saved again since, and "Undo" on
// the batch edit, which asks about the samples changed since. The server comes
// from PGHOST/PGPORT; the program's account acts as the user admin.

#include "session.h"

#include "core/datam.h"
#include "core/history/recentw.h"
#include "core/startup.h"
#include "exchange/import/importlookups.h"
#include "exchange/import/importrun.h"
#include "reference/forms_reference.h"
#include "samples/batch/batch_dialog.h"
#include "samples/batch/batch_run.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

std::vector<int> keys(db::Connection& c, const QString& sql)
{
    std::vector<int> out;
    const db::Dataset d = c.open(sql);
    for (int r = 0; r < d.rowCount(); ++r) out.push_back(d.text(r, 0).toInt());
    return out;
}

// a batch edit, an import and two saves, as a user makes them
void makeChanges(core::Tdm& dm, const QString& tempDir)
{
    db::Connection& c = dm.conn();
    const std::vector<int> ids = keys(c, QStringLiteral("select sample_id from samplet order by sample_id limit 6"));
    samples::BatchRule set;
    set.field = QStringLiteral("color_id");
    const db::Dataset colour = c.open(QStringLiteral("select color_id, color_name from colort order by color_id limit 1"));
    set.key = colour.text(0, 0);
    samples::batchApply(c, set, colour.text(0, 1), ids, samples::batchUser());

    // A geological sample needs its locality, as in the editor: a locality whose name
    // no other one shares, so the import finds it without a path. A new sample may not
    // have the name of one already at that place, so each run's names are its own.
    const QString locality = c.open(QStringLiteral("select min(loc_name) from (select loc_name from localityt group by loc_name"
                                                   " having count(*) = 1) l"))
                                 .text(0, 0);
    const QString run = c.open(QStringLiteral("select count(*) + 1 from import_batch")).text(0, 0);
    const QString path = tempDir + QStringLiteral("/new samples.csv");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        const QString quoted = QString(locality).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        QString text = QStringLiteral("Name,Type,Locality,Short description\n");
        for (int i = 1; i <= 3; ++i)
            text += QStringLiteral("Imported basalt %1-%2,Geological,\"%3\",from the field book\n").arg(run, QString::number(i), quoted);
        f.write(text.toUtf8());
    }
    f.close();
    using namespace exchange;
    const ImportLookups lookups = loadLookups(c, ImportKind::NewSamples);
    ImportJob job;
    job.path = path;
    job.userId = dm.current_user_id;
    SourceInfo info;
    QString error;
    ImportTable table(openTableSource(path, {}, &info, &error));
    table.readHeader();
    job.settings = autoSettings(ImportKind::NewSamples, table.header(), lookups.elements);
    try {
        const ImportResult r = runImport(c, lookups, job, {});
        if (r.samples == 0) std::fprintf(stderr, "the import wrote no sample: %lld faulty rows\n", static_cast<long long>(r.faulty));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the import failed: %s\n", e.what());
    }

    // two saves of the editor's kind: one statement each, in a transaction of its own
    c.exec(QStringLiteral("update samplet set description = coalesce(description, '') || ' Checked again.' where sample_id = :id"), {{QStringLiteral("id"), ids.back()}});
    c.exec(QStringLiteral("update samplet set mgs = 2.5 where sample_id = :id"), {{QStringLiteral("id"), ids.front()}});
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    const QString what = a.value(2);
    if (a.size() < 3 || !QStringList({"set", "replace", "recent", "undo"}).contains(what)) {
        std::fprintf(stderr, "usage: bench_batch_demo DBNAME set|replace|recent|undo\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    reference::createForms();
    samples::createForms();
    QTemporaryDir dir;

    samples::Tsamplet2* list = samples::sampleList();
    list->browse_mode = 1;
    list->show();
    if (what == QLatin1String("set") || what == QLatin1String("replace")) {
        QTimer::singleShot(300, list, [list, what, dm] {
            auto* d = new samples::Tbatchedit(list);
            const std::vector<int> all = keys(dm->conn(), QStringLiteral("select sample_id from samplet order by sample_id"));
            d->setSamples(std::vector<int>(all.begin(), all.begin() + std::min<size_t>(8, all.size())), all);
            d->show();
            if (what == QLatin1String("set")) {
                d->fieldBox()->setCurrentIndex(d->fieldBox()->findData(QStringLiteral("locality_id")));
                const db::Dataset loc = dm->conn().open(QStringLiteral("select locality_id, loc_name from localityt order by locality_id desc limit 1"));
                d->setPicked(loc.text(0, 0), loc.text(0, 1));
            } else {
                d->fieldBox()->setCurrentIndex(d->fieldBox()->findData(QStringLiteral("sample_name")));
                d->findBox()->setText(QStringLiteral("marble"));
                d->replaceBox()->setText(QStringLiteral("Marble"));
                d->wholeWordBox()->setChecked(true);
            }
            d->preview();
        });
    } else {
        try {
            makeChanges(*dm, dir.path());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the changes failed: %s\n", e.what());
        }
        if (what == QLatin1String("undo")) {
            // one sample of the batch edit is saved again since
            dm->conn().exec(QStringLiteral("update samplet set color_id = null where sample_id = (select min(sample_id) from samplet)"));
        }
        QTimer::singleShot(300, list, [list, what, dm] {
            auto* r = new core::Trecent(list);
            r->resize(1100, 640);
            r->show();
            r->reload();
            if (what == QLatin1String("undo")) {
                const QString xact = dm->conn().open(QStringLiteral("select max(xact_id::text::bigint)::text from change_set where kind = 'batch'")).text(0, 0);
                r->sets()->setCurrentCell(r->rowOf(xact), 0);
                QTimer::singleShot(300, r, [r] { r->undo(); });
            }
        });
    }
    return app.exec();
}
