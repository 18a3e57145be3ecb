/*
 * Shows the isotope register, filtered by a stable and a radiogenic tick box. Ok hands one code
 * back through the slot "isotoptorzs" and closes. Add, Edit and Delete check a permission, run the
 * shared Tisotopm editor modally or the delete statement, and reload the list after each one.
 */
#include "reference/chemistry/isotoptorzs.h"

#include "controls/dbgrid.h"
#include "controls/keplet_delegate.h"
#include "core/datam.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwaitform.h"
#include "reference/chemistry/chemsql.h"
#include "reference/chemistry/isotopm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

TIsotops::TIsotops(Tisotopm* editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("TIsotops"));
    setWindowTitle(QStringLiteral("Isotops"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    grid_ = new controls::DBGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setAccessibleName(windowTitle());
    grid_->setQuery(&list_, {{QStringLiteral("is_inev"), QStringLiteral("Isotop"), 200},
                             {QStringLiteral("is_kod"), QStringLiteral("Id"), 40, false}});
    // The last visible column takes the spare width when the window is resized.
    grid_->horizontalHeader()->setStretchLastSection(true);
    controls::KepletDelegate::install(grid_, QString(), true, 0.75);
    connect(grid_, &controls::DBGrid::titleClicked, this, [this](const QString& field) {
        if (!field.isEmpty()) grid_->sortByField(field);
    });
    connect(grid_, &controls::DBGrid::enterPressed, this, &TIsotops::ok);
    // A double-click always picks here, whatever way the window was opened.
    connect(grid_, &controls::DBGrid::rowDoubleClicked, this, [this](int) { ok(); });

    stable_ = new QCheckBox(QStringLiteral("Stable"), this);
    radiogenic_ = new QCheckBox(QStringLiteral("Radiogen"), this);
    // Both kinds start ticked. A toggle reloads only while the window is visible.
    for (QCheckBox* c : {stable_, radiogenic_}) {
        c->setChecked(true);
        connect(c, &QCheckBox::toggled, this, [this] {
            if (isVisible()) load();
        });
    }
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(stable_);
    boxes->addWidget(radiogenic_);
    boxes->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text) {
        auto* b = new core::GradBtn(text, this);
        b->setMinimumWidth(70);
        buttons->addWidget(b);
        return b;
    };
    ok_ = button(QStringLiteral("Ok"));
    add_ = button(QStringLiteral("Add"));
    edit_ = button(QStringLiteral("Edit"));
    delete_ = button(QStringLiteral("Delete"));
    buttons->addStretch(1);
    auto* cancel = button(QStringLiteral("Cancel"));
    connect(ok_, &QPushButton::clicked, this, &TIsotops::ok);
    connect(add_, &QPushButton::clicked, this, &TIsotops::add);
    connect(edit_, &QPushButton::clicked, this, &TIsotops::edit);
    connect(delete_, &QPushButton::clicked, this, &TIsotops::remove);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->addLayout(boxes);
    v->addWidget(grid_, 1);
    v->addLayout(buttons);
    resize(440, 460);
}

void TIsotops::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void TIsotops::setKinds(bool stable, bool radiogenic)
{
    // The blockers stop these changes from reloading the list. A caller that sets kinds while the
    // window is open must call load itself; before showing, showEvent loads.
    const QSignalBlocker a(stable_), b(radiogenic_);
    stable_->setChecked(stable);
    radiogenic_->setChecked(radiogenic);
}

void TIsotops::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    grid_->setFocus(Qt::OtherFocusReason);
    load();
}

void TIsotops::load()
{
    core::Tdm& dm = core::dm();
    list_.setConnection(&dm.conn());
    try {
        core::WaitWindow wait;
        list_.open(chem::isotopeLoadSql(stable_->isChecked(), radiogenic_->isChecked()));
        grid_->applyWidths();
    } catch (const db::DbError& e) {
        list_.close();
        dm.showError(e);
    }
}

void TIsotops::ok()
{
    // Only the current row is handed back, as a single code; there is no multiple selection here.
    core::dm().setSlot(QStringLiteral("isotoptorzs"), grid_->currentText(QStringLiteral("is_kod")));
    accept();
}

void TIsotops::add()
{
    // The same permission, "CD", guards adding and editing; deleting needs "D".
    if (!core::dm().jogell(QStringLiteral("CD"))) return;
    editor_->startNew();
    core::showModal(editor_);
    // The list is reloaded whether the editor saved or was cancelled.
    load();
}

void TIsotops::edit()
{
    if (!core::dm().jogell(QStringLiteral("CD"))) return;
    const QString key = grid_->currentText(QStringLiteral("is_kod"));
    // Without a current row, or when the isotope cannot be read, the editor is not shown.
    if (key.isEmpty() || !editor_->startEdit(key)) return;
    core::showModal(editor_);
    load();
    // After the reload the edited isotope becomes current again. locate compares it as an int, and
    // when the row is gone nothing moves.
    const int at = list_.locate(QStringLiteral("is_kod"), key.toInt());
    if (at >= 0) grid_->setCurrentRow(at);
}

void TIsotops::remove()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("D"))) return;
    const QString key = grid_->currentText(QStringLiteral("is_kod"));
    if (key.isEmpty() || !dm.kerdes(msg::confirmDelete)) return;
    try {
        core::WaitWindow wait;
        dm.conn().exec(chem::isotopeDeleteSql(key));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // The list is reloaded even when the delete was refused.
    load();
}

}  // namespace reference
