#pragma once
// Bringing the program up and down: the splash window, the message loop with
// the login window, and the restart after an update replaced the executable.

#include <QWidget>

class QApplication;

namespace core {

// Ttolto: the splash, a borderless picture centred on the screen.
class Ttolto : public QWidget {
    Q_OBJECT
public:
    explicit Ttolto(QWidget* parent = nullptr);
    void showCentered();

protected:
    void paintEvent(QPaintEvent*) override;
};

// The program's name, version, icon and desktop entry, for every window and the
// desktop (main() sets them before the first window is made).
void setProgramIdentity();

// Gives the application the program's look (core/look/look.h) and creates the core
// windows that come after the data module (message window, wait indicators).
void createCoreForms();

// Connects the shared session, runs the message loop with the login window and,
// when an update asked for it, starts the program's own executable again (a
// failed start is reported before the program ends).
int runMessageLoop(QApplication& app, QWidget* loginWindow);

// Starts the executable anew (no arguments); false when that failed.
bool restartProgram();
// The executable's path, captured by main() at start-up: an update renames the
// running file away, and the running process's own path would then follow it.
// restartProgram starts it and the update replaces it (tests point it elsewhere).
void setRestartExecutable(const QString& path);
// the path set above, or the running executable's when none was set
QString executablePath();

}  // namespace core
