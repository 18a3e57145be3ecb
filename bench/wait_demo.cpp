// Shows the simple wait window and the process wait indicator with its moving
// bar, to look at them on a real screen.

#include "core/look/look.h"
#include "core/wait/pwait2f.h"
#include "core/wait/pwait_procf.h"
#include "core/wait/pwaitform.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::applyProgramLook();  // as the program has it
    core::Tpwait* simple = core::pwait();
    simple->showNow();
    simple->move(simple->pos() - QPoint(0, 120));
    core::pwaitProc()->indit();
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
