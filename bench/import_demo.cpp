// Opens the import window on a file, at one of its steps, to look at it on a real
// screen; or the list of imports.
//
//   bench_import_demo DBNAME FILE file|mapping|check|choices|imported
//   bench_import_demo DBNAME imports
//
// The server comes from PGHOST/PGPORT; the program's own account acts as admin.
// "check" chooses the first method and institute when the mapping leaves them empty;
// "choices" then chooses "Create it" for every name that may be created and
// checks again; "imported" then imports the valid rows (the faulty ones go beside
// FILE) and opens the list of imports over the window.

#include "session.h"

#include "core/datam.h"
#include "core/startup.h"
#include "exchange/import/importwin.h"
#include "exchange/import/namechoices.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>

namespace {

// the import's closing news on the terminal, so that the list of imports opens
class Terminal : public core::Prompter {
public:
    void notice(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool question(const QString& text) override
    {
        notice(text);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "usage: bench_import_demo DBNAME FILE file|mapping|check | DBNAME imports\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    if (a[2] == QLatin1String("imports")) {
        auto* w = new exchange::ImportsWindow;
        w->reload();
        w->show();
        return app.exec();
    }
    auto* w = new exchange::ImportWindow;
    w->show();
    w->openFile(a[2]);
    const QString step = a.value(3);
    if (step != QLatin1String("file")) w->goToStep(1);
    const bool choose = step == QLatin1String("choices") || step == QLatin1String("imported");
    if (step == QLatin1String("check") || choose) {
        for (exchange::Field f : {exchange::Field::Method, exchange::Field::Institute})
            if (w->constantBox(f)->currentText().isEmpty() && w->constantBox(f)->count() > 1) w->constantBox(f)->setCurrentIndex(1);
        w->goToStep(2);
    }
    if (choose) {
        exchange::NameChoices* names = w->nameChoices();
        for (int r = 0; r < names->grid()->rowCount(); ++r) {
            auto* choice = static_cast<QComboBox*>(names->grid()->cellWidget(r, 3));
            if (choice->findText(QStringLiteral("Create it")) >= 0)
                names->choose(names->grid()->item(r, 0)->data(Qt::UserRole).toString(), exchange::NameChoice::Create);
        }
        emit names->checkAgain();
    }
    if (step == QLatin1String("imported")) {
        Terminal terminal;
        dm->setPrompter(&terminal);
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Import the valid rows") && b->isEnabled()) b->click();
        dm->setPrompter(nullptr);
        auto* list = new exchange::ImportsWindow(w);
        list->reload();
        list->show();
    }
    return app.exec();
}
