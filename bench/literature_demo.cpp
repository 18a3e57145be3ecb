// Opens the literature list or the literature editor against a database, to look
// at them on a real screen.
//
//   bench_literature_demo DBNAME list [FILTER_TITLE]
//   bench_literature_demo DBNAME edit LIT_ID
//   bench_literature_demo DBNAME books
//
// The server comes from PGHOST/PGPORT; the program's own account logs in as the
// user admin. list shows Tlitt as "Basic data" opens it (FILTER_TITLE typed into
// "Title:" and the filter started); edit shows Tlitm on a publication; books
// shows Tbookt as the editor's "In book:" button opens it.

#include "session.h"

#include "core/forms.h"
#include "core/startup.h"
#include "reference/forms_reference.h"
#include "reference/literature/litfilter.h"
#include "reference/literature/litmod.h"
#include "reference/literature/littorzs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "usage: bench_literature_demo DBNAME list [TITLE] | edit LIT_ID | books\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    reference::createForms();

    if (a[2] == QLatin1String("edit")) {
        auto* editor = core::Forms::get<reference::Tlitm>(QStringLiteral("Tlitm"));
        editor->setRecordId(a.value(3));
        editor->show();
    } else {
        const bool books = a[2] == QLatin1String("books");
        auto* list = core::Forms::get<reference::LitList>(books ? QStringLiteral("Tbookt") : QStringLiteral("Tlitt"));
        if (books) list->filterPanel()->booksOnly();
        list->setBrowse(books ? 0 : 1);
        list->show();
        const QString title = a.value(3);
        if (!books && !title.isEmpty())
            QTimer::singleShot(300, list, [list, title] {
                list->filterPanel()->field(QStringLiteral("Title:"))->setText(title);
                list->filterStart();
            });
    }
    return app.exec();
}
