// Opens the label window for the newest samples of a database, to look at it on
// a real screen.
//
//   bench_labels_demo DBNAME [LAYOUT [COUNT [zoom]]]
//
// LAYOUT is the index of the layout chosen at start (0: the first), COUNT how many
// of the newest samples are listed (default 30, the five newest chosen); "zoom"
// then shows the page's top left corner at a readable size, as a click there does.

#include "session.h"

#include "core/datam.h"
#include "core/startup.h"
#include "exchange/forms_exchange.h"
#include "exchange/labels/labelm.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_labels_demo DBNAME [LAYOUT [COUNT [zoom]]]\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    exchange::createForms();
    exchange::labels::Tlabelm* w = exchange::labelWindow();
    const int count = a.value(3, QStringLiteral("30")).toInt();
    const QString ids = dm->conn()
                            .open(QStringLiteral("select string_agg(sample_id::text, ',' order by sample_id desc) from "
                                                 "(select sample_id from samplet order by sample_id desc limit ") +
                                  QString::number(std::max(1, count)) + QStringLiteral(") s"))
                            .text(0, 0);
    const QStringList all = ids.split(QLatin1Char(','));
    w->setSamples(QStringLiteral("0,") + all.mid(0, 5).join(QLatin1Char(',')), QStringLiteral("0,") + ids);
    w->layoutBox()->setCurrentIndex(a.value(2, QStringLiteral("0")).toInt());
    w->show();
    if (a.value(4) == QLatin1String("zoom"))
        QTimer::singleShot(500, w, [w] { w->preview()->setZoomed(true, {0.15, 0.05}); });
    return app.exec();
}
