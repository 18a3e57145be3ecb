/*
 * Shows the analysis editor in a resizable dialog with "Ok", "Close" and a history button that
 * asks the editor for its title and record parts when it is pressed. setup must come before
 * showing, because the data is loaded in showEvent inside a wait window, where database errors are
 * shown instead of thrown. ok saves through the editor; a failed save or the first save of a new
 * analysis keeps the dialog open, otherwise the sample editor's menu is rebuilt and a node
 * selected before the dialog is accepted.
 */
#include "samples/sections/chemical/addmetod_f.h"

#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/wait/pwaitform.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/chemical/analysis_editor.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace samples {

Taddmetod2::Taddmetod2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Taddmetod2"));
    setWindowTitle(QStringLiteral("Method(Edit)"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    analysis_ = new AnalysisEditor(AnalysisEditor::Role::Dialog, this);
    // With PressesNone, Enter typed in a field or a grid triggers neither Ok nor Close.
    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesNone, QStringLiteral("Close"));
    ok_ = closing.ok;
    close_ = closing.cancel;
    connect(ok_, &QPushButton::clicked, this, &Taddmetod2::ok);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 10);
    v->addWidget(analysis_, 1);
    v->addLayout(core::buttonRow({ok_, close_, core::historyButton(
                                                   this, [this] { return analysis_->historyTitle(); }, [this] { return analysis_->historyParts(); })}));
    resize(560, 560);
}

void Taddmetod2::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Taddmetod2::setup(Tsamplem2* editor, const QString& alkmetId)
{
    editor_ = editor;
    analysis_->setup(editor, alkmetId);
}

void Taddmetod2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show that comes from the window system, such as a restore, loads nothing again, so edits
    // typed so far stay in the widgets.
    if (e->spontaneous()) return;
    try {
        core::WaitWindow wait;
        analysis_->load();
    } catch (const db::DbError& err) {
        core::dm().showError(err);
    }
}

void Taddmetod2::ok()
{
    const bool wasNew = analysis_->alkmetId().isEmpty();
    // wasNew is read before save because save gives a new analysis its key; the dialog then stays
    // open so persons and values can be added.
    if (!analysis_->save() || wasNew) return;
    if (editor_) {
        try {
            editor_->menu();
            editor_->selectNode(35);
        } catch (const db::DbError& e) {
            core::dm().showError(e);
        }
    }
    accept();
}

}  // namespace samples
