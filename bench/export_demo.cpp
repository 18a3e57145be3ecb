// Opens the export window for every sample of a database, to look at it on a real
// screen, before and after an export.
//
//   bench_export_demo DBNAME [--export csv|xml|xlsx FILE | --save-dialog]
//
// The server comes from PGHOST/PGPORT; the program's own account acts as the user
// admin. Without --export the window shows a few boxes ticked; with it every box
// is ticked and "Start" is pressed with the save dialog answered by FILE and the
// type, so the window shows the written text (a workbook: its sheets) and the file
// stays behind; with --save-dialog the window opens its save dialog with the
// workbook's type chosen.

#include "session.h"

#include "core/datam.h"
#include "core/startup.h"
#include "exchange/export/excelm.h"
#include "exchange/forms_exchange.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_export_demo DBNAME [--export csv|xml|xlsx FILE | --save-dialog]\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    exchange::createForms();
    exchange::Texcelm* w = exchange::exportWindow();
    w->setSampleIds(QStringLiteral("0,") + dm->conn()
                                               .open(QStringLiteral("select string_agg(sample_id::text, ',' order by "
                                                                    "sample_id desc) from samplet"))
                                               .text(0, 0));
    if (a.contains(QStringLiteral("--save-dialog"))) {
        w->show();
        QTimer::singleShot(300, w, [w] {
            const auto dialog = exchange::Texcelm::saveDialog(w, QStringLiteral("collection"));
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->selectNameFilter(dialog->nameFilters().constLast());
            emit dialog->filterSelected(dialog->nameFilters().constLast());
            dialog->exec();
        });
        return app.exec();
    }
    const int at = a.indexOf(QStringLiteral("--export"));
    if (at < 0) {
        for (exchange::Group g : {exchange::Group::Locality, exchange::Group::Elements, exchange::Group::ColorFabric})
            w->box(g)->setChecked(true);
        w->show();
        return app.exec();
    }
    const int type = a.value(at + 1) == QLatin1String("xml") ? 3 : a.value(at + 1) == QLatin1String("xlsx") ? 4
                                                                                                            : 1;
    const QString file = a.value(at + 2, QStringLiteral("/tmp/export-demo"));
    exchange::Texcelm::setSaveChooser([file, type](QWidget*, const QString&) {
        return exchange::Texcelm::SaveChoice{file, type};
    });
    w->selectAll(true);
    if (type >= 3) w->box(exchange::Group::Literature)->setChecked(false);
    w->show();
    QTimer::singleShot(300, w, [w] { w->start(); });
    return app.exec();
}
