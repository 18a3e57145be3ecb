/*
 * Builds a dialog's two closing buttons and the row that holds them. The Unsaved choice decides
 * how Cancel ends the dialog: through the close event, where a guard can step in, or by rejecting
 * the dialog directly.
 */
#include "core/dialogbuttons.h"

#include "core/look/gradbtn.h"
#include "core/unsaved.h"

#include <QDialog>
#include <QHBoxLayout>

namespace core {

CloseButtons closeButtons(QDialog* dialog, const QString& okText, EnterKey enter, const QString& cancelText,
                          Unsaved unsaved)
{
    CloseButtons b{new GradBtn(okText, dialog), new GradBtn(cancelText, dialog)};
    for (GradBtn* button : {b.ok, b.cancel}) {
        button->setMinimumWidth(90);
        // With PressesNone neither button is auto-default, so Enter stays with the grids and memos
        // in the dialog.
        if (enter == EnterKey::PressesNone) button->setAutoDefault(false);
    }
    if (enter == EnterKey::PressesOk) b.ok->setDefault(true);
    if (unsaved == Unsaved::Ask) {
        new UnsavedGuard(dialog, b.ok);
        // through the close event, where the guard asks
        QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QWidget::close);
    } else {
        // With no guard, Cancel rejects the dialog at once.
        QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right end. The layout has no parent, so the
    // caller must install it.
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace core
