/*
 * Builds the alternative-name dialog from its Config and saves the name through the configured
 * INSERT. The constructor lays out one labelled field with Ok and Cancel. showEvent empties and
 * focuses the field at each showing made by code. save checks the name, asks for confirmation,
 * runs config_.insertSql with the key set by setOwner, and accepts only when the insert succeeds.
 */
#include "reference/shared/altname.h"

#include "controls/formrow.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

AltNameDialog::AltNameDialog(Config config, QWidget* parent) : QDialog(parent), config_(std::move(config))
{
    setObjectName(config_.className);
    setWindowTitle(config_.caption);
    setAccessibleName(config_.caption);
    setSizeGripEnabled(true);
    name_ = new QLineEdit(this);
    name_->setMinimumWidth(260);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    controls::formRow(form, config_.label, name_, this);
    // Enter presses Ok, so it goes through save just as a click does.
    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesOk);
    ok_ = closing.ok;
    cancel_ = closing.cancel;
    connect(ok_, &QPushButton::clicked, this, &AltNameDialog::save);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 14, 14, 12);
    top->addLayout(form);
    top->addStretch(1);
    top->addLayout(core::buttonRow({ok_, cancel_}));
    resize(380, 120);
}

void AltNameDialog::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

void AltNameDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as restoring a minimised window, keep the typed name; only a show
    // made by code clears it.
    if (e->spontaneous()) return;
    name_->clear();
    name_->setFocus(Qt::OtherFocusReason);
}

void AltNameDialog::save()
{
    core::Tdm& dm = core::dm();
    if (name_->text().isEmpty()) {
        dm.uzenet(config_.emptyMessage);
        return;
    }
    // Answering no leaves the dialog open with the name unsaved.
    if (!dm.kerdes(msg::confirmSave)) return;
    // The connection is taken from the data module at each save.
    cmd_.setConnection(&dm.conn());
    try {
        cmd_.exec(config_.insertSql(name_->text(), owner_));
    } catch (const db::DbError& err) {
        dm.showError(err);  // the dialog stays open with the name
        return;
    }
    accept();
}

}  // namespace reference
