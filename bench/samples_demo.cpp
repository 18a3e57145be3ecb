// Opens the sample list or the sample editor against a database, to look at them
// on a real screen.
//
//   bench_samples_demo DBNAME list [--filter | --search | --saved]
//   bench_samples_demo DBNAME edit SAMPLE_ID [NODE_CODE[:ID]] [--meresm]
//   bench_samples_demo DBNAME new
//
// The server comes from PGHOST/PGPORT; the program's own account logs in as the
// user admin. --filter opens the side bar's search panel; --search also opens
// some of its groups, fills criteria and presses "Filter Start"; --saved keeps three
// searches (when the user has none of those names), opens "Saved searches" and
// combines two of them; NODE_CODE selects a
// node of the editor's tree (2: "Description"; 3320:600002 a measurement);
// --meresm then opens the measurement dialog on it ("Edit measure", or "New
// measure" on a type node).

#include "session.h"

#include "controls/idfield.h"
#include "core/datam.h"
#include "core/startup.h"
#include "reference/forms_reference.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"
#include "samples/search/saved_panel.h"
#include "samples/search/search_panel.h"
#include "samples/sections/measurements/meres_section.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "usage: bench_samples_demo DBNAME list|edit ID [NODE]|new\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    reference::createForms();
    samples::createForms();

    if (a[2] == QLatin1String("list")) {
        samples::Tsamplet2* list = samples::sampleList();
        list->browse_mode = 1;
        list->resize(1180, 760);
        list->show();
        if (a.contains(QStringLiteral("--filter"))) QTimer::singleShot(300, list, [list] { list->toggleFilter(); });
        if (a.contains(QStringLiteral("--search")))
            QTimer::singleShot(300, list, [list] {
                using samples::search::Group;
                list->toggleFilter();
                auto* p = dynamic_cast<samples::search::Panel*>(list->searchPanel());
                if (!p) return;
                // " Basic", " Color and Fabric", " Macroscopical Investigation" (after " Saved searches")
                for (int g : {1, 7, 8}) p->groups()[g]->setOpen(true);
                p->text(QStringLiteral("name"))->setText(QStringLiteral("marble"));
                p->choice(QStringLiteral("type"))->setCurrentText(QStringLiteral("2 - Archeological"));
                p->text(QStringLiteral("color"))->setText(QStringLiteral("red"));
                p->range(QStringLiteral("mgs"))->setValues(QStringLiteral(">"), QStringLiteral("2.5"), QStringLiteral("and"), QStringLiteral("<"), QStringLiteral("6"));
                p->idField(QStringLiteral("mac.mineral"))->nameBox()->setText(QStringLiteral("Albite"));
                p->range(QStringLiteral("mac.value"))->setValues(QStringLiteral(">"), QStringLiteral("+"));
                p->addLine(QStringLiteral("mac.value"));
                p->addLine(QStringLiteral("mac.contain"));
                p->keresoClick();
            });
        if (a.contains(QStringLiteral("--saved")))
            QTimer::singleShot(300, list, [list] {
                list->toggleFilter();
                auto* p = dynamic_cast<samples::search::Panel*>(list->searchPanel());
                if (!p) return;
                samples::search::SavedSearches* s = p->saved();
                p->groups()[0]->setOpen(true);
                s->reload();
                const auto keep = [&](const QString& name, bool everybody, const std::function<void()>& fill) {
                    if (s->rowOf(name) >= 0) return;
                    p->szurotorol();
                    fill();
                    s->nameBox()->setText(name);
                    s->everybodyBox()->setChecked(everybody);
                    s->save();
                };
                keep(QStringLiteral("Marbles"), false, [p] { p->text(QStringLiteral("name"))->setText(QStringLiteral("marble")); });
                keep(QStringLiteral("Archaeological, dark grey"), true, [p] {
                    p->choice(QStringLiteral("type"))->setCurrentText(QStringLiteral("2 - Archeological"));
                    p->text(QStringLiteral("color"))->setText(QStringLiteral("Dark grey"));
                });
                keep(QStringLiteral("Below Hill 150"), false, [p] {
                    p->text(QStringLiteral("loc"))->setText(QStringLiteral("Hill 150"));
                    p->childrenBox()->setChecked(true);
                });
                p->szurotorol();
                s->reload();
                s->list()->setCurrentRow(s->rowOf(QStringLiteral("Marbles")));
                s->nameBox()->setText(QStringLiteral("Marbles"));
                s->searchBox(0)->setCurrentIndex(s->searchBox(0)->findText(QStringLiteral("Marbles")));
                s->opBox(1)->setCurrentText(QStringLiteral("and not"));
                s->searchBox(1)->setCurrentIndex(s->searchBox(1)->findText(QStringLiteral("Archaeological, dark grey  (everybody)")));
                s->combineRun();
            });
    } else {
        samples::Tsamplem2* editor = samples::sampleEditor();
        editor->setSampleId(a[2] == QLatin1String("edit") ? a.value(3) : QString());
        editor->resize(1180, 800);
        editor->show();
        const QStringList node = a.value(4).split(QLatin1Char(':'));
        const bool dialog = a.contains(QStringLiteral("--meresm"));
        if (node.value(0).toInt() > 0)
            QTimer::singleShot(300, editor, [editor, node, dialog] {
                editor->selectNode(node.value(0).toInt(), node.value(1).toInt());
                samples::MeasurementSection* m = samples::measurementSection(*editor);
                if (dialog && m) QTimer::singleShot(200, editor, [editor, m] {
                    if (samples::isMeasurementNode(editor->currentNode().code))
                        m->editMeasure();
                    else
                        m->newMeasure();
                });
            });
    }
    return app.exec();
}
