/*
 * Gives both wait windows their shared look: window flags and a framed style sheet, the large
 * label, and a hidden Cancel button that takes no focus.
 */
#include "core/wait/waitlook.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "core/messages.h"

namespace core {

void setWaitWindowLook(QDialog* window)
{
    window->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    // The selector uses the objectName, so the name must be set before this call, as both wait
    // windows do.
    window->setStyleSheet(QStringLiteral("#%1 { background: rgb(255,236,214); border: 2px solid rgb(196,132,72); }")
                              .arg(window->objectName()));
}

QLabel* pleaseWaitLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("Please wait..."), parent);
    QFont f = label->font();
    f.setBold(true);
    f.setItalic(true);
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton* makeCancelButton(QWidget* parent)
{
    auto* b = new QPushButton(msg::cancelCaption, parent);
    b->setObjectName(QStringLiteral("CancelBtn"));
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

}  // namespace core
