// Opens the main window, logged in as admin, to look at it on a real screen (at
// QT_SCALE_FACTOR=2 too); "about" shows the About window over it.
//
//   bench_mainwindow_demo DBNAME [about]
//
// The server comes from PGHOST/PGPORT; the program's own account logs in.

#include "session.h"

#include "core/about.h"
#include "core/datam.h"
#include "core/fmain.h"
#include "core/forms.h"
#include "core/startup.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::setProgramIdentity();
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_mainwindow_demo DBNAME [about]\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    auto* main = new core::Tf_main;
    core::Forms::add(main);
    main->setUserText(QStringLiteral("user: admin"));
    main->show();
    if (a.value(2) == QLatin1String("about"))
        QTimer::singleShot(300, main, [] { core::Forms::ensure<core::AboutBox>(QStringLiteral("AboutBox"))->show(); });
    return app.exec();
}
