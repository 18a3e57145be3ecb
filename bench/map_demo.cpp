// Shows the locality map over the locality tree on the demo database, to look at
// it on a real screen:
//
//   bench_map_demo [coordinates|geocoded] [--timing]
//
// Run it where connection.ini is (var/run after scripts/demo --prepare-only); it
// acts as the user admin, opens the tree window modally and presses its "Map"
// button (or the menu's "Város"). With --timing it prints how long the build and
// the page load take and quits.

#include "session.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "core/modal.h"
#include "core/startup.h"
#include "reference/forms_reference.h"
#include "reference/places/loc_fa_f.h"
#include "reference/places/map/map_f.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList args = app.arguments().mid(1);
    const bool geocoded = args.contains(QStringLiteral("geocoded"));
    const bool timing = args.contains(QStringLiteral("--timing"));

    auto* dm = new core::Tdm(&app);
    core::applyProgramLook();  // as the program has it
    core::createCoreForms();
    if (!bench::connected(dm->kapcskiep())) return 1;
    if (!bench::actAs(*dm, QStringLiteral("admin"))) return 1;
    reference::createForms();
    reference::Tmap* map = reference::createMapWindow();
    auto* tree = core::Forms::get<reference::LocalityTree>(QStringLiteral("Tloc_fa"));

    QElapsedTimer clock;
    QObject::connect(map, &reference::Tmap::pageLoaded, &app, [&](bool ok) {
        if (!timing) return;
        std::printf("page loaded (%s) %lld ms after the press, %d bytes of page\n", ok ? "ok" : "failed",
                    clock.elapsed(), int(map->pageBox()->toPlainText().size()));
        QTimer::singleShot(0, tree, &QDialog::reject);
    });
    QTimer::singleShot(600, tree, [&] {
        clock.start();
        if (geocoded)
            tree->mapMenu()->actions().at(1)->trigger();
        else
            tree->mapButton()->click();
        if (timing) std::printf("built %lld ms\n", clock.elapsed());
    });
    QTimer::singleShot(0, &app, [&] {
        core::showModal(tree);
        QApplication::quit();
    });
    return app.exec();
}
