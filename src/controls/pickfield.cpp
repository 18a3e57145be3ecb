/*
 * Builds a row holding a read-only, tinted name box and two buttons whose clicks are re-emitted as
 * pickClicked and clearClicked. The name is set and read through the box. Keyboard focus given to
 * the widget lands on the pick button.
 */
#include "controls/pickfield.h"

#include "core/look/gradbtn.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace controls {

PickField::PickField(const QString& what, QWidget* parent) : QWidget(parent)
{
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    // Click focus only, so Tab passes over the box to the buttons.
    name_->setFocusPolicy(Qt::ClickFocus);
    QPalette pal = name_->palette();
    pal.setColor(QPalette::Base, QColor(246, 238, 228));
    name_->setPalette(pal);
    pick_ = new core::GradBtn(QStringLiteral("..."), this);
    clear_ = new core::GradBtn(QStringLiteral("X"), this);
    for (core::GradBtn* b : {pick_, clear_}) {
        b->setFixedSize(26, 24);
        // Not auto-default, so pressing Enter in a dialog does not trigger them.
        b->setAutoDefault(false);
    }
    pick_->setToolTip(QStringLiteral("Choose %1").arg(what));
    pick_->setAccessibleName(QStringLiteral("Choose %1").arg(what));
    clear_->setToolTip(QStringLiteral("Clear %1").arg(what));
    clear_->setAccessibleName(QStringLiteral("Clear %1").arg(what));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(name_, 1);
    row->addWidget(pick_);
    row->addWidget(clear_);
    connect(pick_, &QPushButton::clicked, this, &PickField::pickClicked);
    connect(clear_, &QPushButton::clicked, this, &PickField::clearClicked);
    setFocusProxy(pick_);
}

QString PickField::name() const { return name_->text(); }
void PickField::setName(const QString& name)
{
    name_->setText(name);
    // The cursor goes to the start, so a long name shows its beginning.
    name_->setCursorPosition(0);
}

}  // namespace controls
