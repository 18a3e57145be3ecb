// Opens the diagrams window for every sample of a database, to look at it on a
// real screen.
//
//   bench_diagrams_demo DBNAME [tas|xy|spider|pm|ternary] [locality] [each] [WxH] [keys]
//
// The server comes from PGHOST/PGPORT; the program's own account acts as the user
// admin. "xy" draws MgO against SiO2, "spider" the REE normalised to chondrite, "pm"
// the trace elements normalised to primitive mantle, "ternary" AFM; "locality"
// colours by locality, "each" draws each analysis; WxH sizes the window; "keys"
// moves the highlight with the keyboard (Home, Right, Up) to show its tooltip.

#include "session.h"

#include "core/datam.h"
#include "core/startup.h"
#include "diagrams/diagrams_f.h"

#include <QApplication>
#include <QChartView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_diagrams_demo DBNAME [tas|xy|spider|pm|ternary] [locality] [each] [WxH] [keys]\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    const db::Dataset list = dm->conn().open(QStringLiteral("select sample_id from samplet order by sample_id desc"));
    std::vector<int> ids;
    for (int r = 0; r < list.rowCount(); ++r) ids.push_back(list.text(r, 0).toInt());

    auto* w = new diagrams::Tdiagrams;
    w->setSampleIds(ids);
    w->show();
    diagrams::DiagramSettings s = w->settings();
    const QString kind = a.value(2, QStringLiteral("tas"));
    if (kind == QLatin1String("xy")) {
        s.kind = diagrams::Kind::XY;
        s.x = QStringLiteral("SiO2");
        s.y = QStringLiteral("MgO");
    } else if (kind == QLatin1String("spider") || kind == QLatin1String("pm")) {
        s.kind = diagrams::Kind::Spider;
        s.reference = kind == QLatin1String("pm") ? diagrams::Reference::PrimitiveMantle : diagrams::Reference::Chondrite;
    } else if (kind == QLatin1String("ternary")) {
        s.kind = diagrams::Kind::Ternary;
    }
    if (a.contains(QStringLiteral("locality"))) s.colourBy = diagrams::ColourBy::Locality;
    if (a.contains(QStringLiteral("each"))) s.averaging = diagrams::Averaging::EachAnalysis;
    w->applySettings(s);
    w->redraw();
    for (const QString& arg : a) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(arg);
        if (m.hasMatch()) w->resize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    if (a.contains(QStringLiteral("keys")))
        QTimer::singleShot(1500, w, [w] {
            w->chartView()->setFocus();
            for (const Qt::Key k : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Up}) {
                QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
                QCoreApplication::sendEvent(w->chartView(), &e);
            }
        });
    return app.exec();
}
