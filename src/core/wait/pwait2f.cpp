/*
 * Builds the process wait window: a fixed-width dialog holding the label, a WaitBarPanel whose 25
 * ms timer calls advance to move the bar and repaint, and a Cancel button. fitHeight recomputes
 * the fixed height whenever offerCancel shows or hides that button. pwait2 returns the window that
 * Forms::ensure gives under the name Tpwait2.
 */
#include "core/wait/pwait2f.h"

#include "core/forms.h"
#include "core/look/style.h"
#include "core/wait/waitlook.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

WaitBarPanel::WaitBarPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    timer_ = new QTimer(this);
    timer_->setInterval(25);
    connect(timer_, &QTimer::timeout, this, &WaitBarPanel::advance);
}

// With contents 250 pixels wide the bar moves 5 pixels per tick; below 50 pixels the step is 0 and
// the bar stands still.
int WaitBarPanel::step() const { return contentsRect().width() / 50; }

void WaitBarPanel::start()
{
    // one animation at a time: a second start restarts it instead of adding another
    phase_ = 0;
    left_ = right_ = 0;
    timer_->start();
}

void WaitBarPanel::stop()
{
    timer_->stop();
    update();
}

bool WaitBarPanel::running() const { return timer_->isActive(); }

void WaitBarPanel::advance()
{
    const int w = contentsRect().width();
    const int s = step();
    switch (phase_) {
    case 0:
        right_ += s;
        // With w 250 and step 5, right_ reaches 250, then 255 is clamped back to 250 and phase 1
        // begins.
        if (right_ > w) {
            right_ = w;
            phase_ = 1;
        }
        break;
    case 1:
        left_ += s;
        if (left_ >= right_) {
            left_ = right_;
            phase_ = 2;
        }
        break;
    case 2:
        left_ -= s;
        if (left_ <= 0) {
            left_ = 0;
            phase_ = 3;
        }
        break;
    default:
        right_ -= s;
        if (right_ <= 0) {
            right_ = 0;
            phase_ = 0;
        }
        break;
    }
    update();
}

void WaitBarPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    // A stopped panel draws only its frame; stop calls update so that the bar disappears.
    if (!running()) return;
    QPainter p(this);
    const QRect r = contentsRect();
    p.fillRect(r, palette().window());
    // The bar covers the span from left_ to right_ inside the contents, over a background cleared
    // first.
    p.fillRect(QRect(r.left() + left_, r.top(), right_ - left_, r.height()), style::waitBar);
    ++frames_;
}

Tpwait2::Tpwait2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tpwait2"));
    setWindowTitle(QStringLiteral("Please wait..."));
    setAccessibleName(windowTitle());
    setWaitWindowLook(this);
    QLabel* label = pleaseWaitLabel(this);
    panel_ = new WaitBarPanel(this);
    panel_->setFixedHeight(22);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addWidget(label);
    layout->addWidget(panel_);
    cancel_ = makeCancelButton(this);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setFixedWidth(300);
    fitHeight();
}

void Tpwait2::fitHeight()
{
    // the window ends 10 pixels below the panel
    resize(width(), sizeHint().height());
    layout()->activate();
    // Measuring from the last visible widget makes the height shrink again when the button is
    // hidden.
    const QWidget* last = !cancel_->isHidden() ? static_cast<QWidget*>(cancel_) : panel_;
    setFixedHeight(last->geometry().bottom() + 1 + 10);
}

void Tpwait2::offerCancel(bool on)
{
    cancel_->setEnabled(true);
    cancel_->setVisible(on);
    // The earlier fixed height is lifted first; otherwise the resize in fitHeight could not grow
    // the window for the button.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    fitHeight();
}

Tpwait2* pwait2()
{
    return Forms::ensure<Tpwait2>(QStringLiteral("Tpwait2"));
}

}  // namespace core
