#include "diagrams/forms_diagrams.h"

#include "core/forms.h"
#include "core/modal.h"
#include "diagrams/diagrams_f.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_hooks.h"

#include <QPointer>

namespace diagrams {
namespace {

QPointer<Tdiagrams>& window()
{
    static QPointer<Tdiagrams> w;
    return w;
}

// a click on a point: the sample in the editor, unless the editor is already open
// (the diagrams were opened from it, and it shows that sample)
void openSample(int id, const QString& name)
{
    samples::Tsamplem2* editor = samples::sampleEditor();
    if (!editor || editor->isVisible()) return;
    editor->setSampleId(QString::number(id));
    editor->setSampleCaption(name);
    core::showModal(editor);
}

}  // namespace

void createForms()
{
    auto* w = new Tdiagrams;
    window() = w;
    core::Forms::add(w);
    w->setSampleOpener(openSample);
    QPointer<Tdiagrams> guarded(w);
    samples::setDiagramWindow([guarded](const std::vector<int>& ids) {
        if (!guarded) return;
        guarded->setSampleIds(ids);
        core::showModal(guarded);
    });
}

void destroyForms()
{
    Tdiagrams* w = window();
    if (!w) return;
    samples::setDiagramWindow({});
    core::Forms::remove(w);
    delete w;
}

Tdiagrams* diagramsWindow() { return window(); }

}  // namespace diagrams
