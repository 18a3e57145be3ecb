/*
 * Creates the export and label windows once, registers them with core::Forms, and gives the sample
 * list callbacks that fill a window with the chosen samples and show it modally. destroyForms
 * clears those callbacks before it deletes the windows. The import callback instead builds a fresh
 * ImportWindow on the stack for each call.
 */
#include "exchange/forms_exchange.h"

#include "core/forms.h"
#include "core/modal.h"
#include "exchange/export/excelm.h"
#include "exchange/import/importwin.h"
#include "exchange/labels/labelm.h"
#include "samples/list/samplet2_hooks.h"

#include <QPointer>

namespace exchange {
namespace {

QPointer<Texcelm>& window()
{
    static QPointer<Texcelm> w;
    return w;
}

QPointer<labels::Tlabelm>& labelWin()
{
    static QPointer<labels::Tlabelm> w;
    return w;
}

}  // namespace

void createForms()
{
    auto* w = new Texcelm;
    window() = w;
    core::Forms::add(w);
    // The callback holds a QPointer, so a call made after the window is deleted returns at once
    // instead of using freed memory.
    QPointer<Texcelm> guarded(w);
    samples::setExportWindow([guarded](const QString& ids) {
        if (!guarded) return;
        guarded->setSampleIds(ids);
        core::showModal(guarded);
    });
    auto* l = new labels::Tlabelm;
    labelWin() = l;
    core::Forms::add(l);
    QPointer<labels::Tlabelm> guardedLabels(l);
    samples::setLabelWindow([guardedLabels](const QString& selected, const QString& all) {
        if (!guardedLabels) return;
        guardedLabels->setSamples(selected, all);
        core::showModal(guardedLabels);
    });
    // the import window is made afresh each time: it holds a file's state
    samples::setImportWindow([] {
        exchange::ImportWindow w;
        core::showModal(&w);
    });
}

void destroyForms()
{
    // Each callback is cleared before its window is deleted, so the sample list keeps no hook into
    // a deleted window.
    if (labels::Tlabelm* l = labelWin()) {
        samples::setLabelWindow({});
        core::Forms::remove(l);
        delete l;
    }
    Texcelm* w = window();
    if (!w) return;
    samples::setExportWindow({});
    samples::setImportWindow({});
    core::Forms::remove(w);
    delete w;
}

Texcelm* exportWindow() { return window(); }
labels::Tlabelm* labelWindow() { return labelWin(); }

}  // namespace exchange
