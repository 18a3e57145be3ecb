/*
 * Builds the simple wait window: an hourglass painted at run time beside the label, a hidden
 * Cancel button and a 10 ms timer whose tick hides the window unless the shared session's
 * connection is busy. showNow centres and paints it at once, enableTimer starts the ticking, and
 * offerCancel resizes the fixed 260 by 80 window to fit the button.
 */
#include "core/wait/pwaitform.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/look/style.h"
#include "core/wait/waitlook.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

namespace {

// our own hourglass picture
QPixmap hourglass(int size)
{
    // Draws on a transparent square. m is an 18 percent margin, so at size 48 the glass spans
    // about 8.6 to 39.4 pixels, narrowing to a waist 4.8 pixels wide at the centre.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size, m = size * 0.18;
    p.setPen(QPen(style::gradientBorder, size / 16.0));
    p.setBrush(style::gradientFrom);
    QPainterPath glass;
    glass.moveTo(m, m);
    glass.lineTo(w - m, m);
    glass.lineTo(w / 2 + size * 0.05, w / 2);
    glass.lineTo(w - m, w - m);
    glass.lineTo(m, w - m);
    glass.lineTo(w / 2 - size * 0.05, w / 2);
    glass.closeSubpath();
    p.drawPath(glass);
    // the sand: a little left on top, a heap below
    p.setPen(Qt::NoPen);
    p.setBrush(style::waitBar);
    QPainterPath top;
    top.moveTo(m + size * 0.12, m + size * 0.12);
    top.lineTo(w - m - size * 0.12, m + size * 0.12);
    top.lineTo(w / 2, w / 2 - size * 0.04);
    top.closeSubpath();
    p.drawPath(top);
    QPainterPath heap;
    heap.moveTo(m + size * 0.06, w - m - size * 0.03);
    heap.lineTo(w - m - size * 0.06, w - m - size * 0.03);
    heap.lineTo(w / 2, w - m - size * 0.22);
    heap.closeSubpath();
    p.drawPath(heap);
    p.setPen(QPen(style::gradientBorder, size / 12.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m - size * 0.04, m), QPointF(w - m + size * 0.04, m));
    p.drawLine(QPointF(m - size * 0.04, w - m), QPointF(w - m + size * 0.04, w - m));
    return pm;
}

}  // namespace

Tpwait::Tpwait(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tpwait"));
    setWindowTitle(QStringLiteral("Wait"));
    setAccessibleName(windowTitle());
    setWaitWindowLook(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(hourglass(48));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(pleaseWaitLabel(this), 1);
    layout->addLayout(row);
    cancel_ = makeCancelButton(this);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setFixedSize(260, 80);
    timer_ = new QTimer(this);
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &Tpwait::tick);
}

void Tpwait::showNow()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    show();
    // repaint paints at once instead of waiting for the event loop, which the work about to start
    // may not reach for a while.
    repaint();
}

void Tpwait::tick()
{
    // A statement's wait serves timers so that windows keep painting; the work it
    // belongs to has not ended, so that is not yet the return to the event loop.
    if (hasDm() && dm().conn().busy()) return;
    // The timer keeps running after this, so a later showNow is hidden again at the first tick
    // when the connection is idle.
    hide();
}

void Tpwait::offerCancel(bool on)
{
    cancel_->setEnabled(true);
    cancel_->setVisible(on);
    layout()->activate();
    // The window grows to the layout's height with the button shown, never below 80; turning the
    // offer off returns it to exactly 80.
    setFixedSize(260, on ? qMax(80, layout()->sizeHint().height()) : 80);
}

void Tpwait::enableTimer() { timer_->start(); }
bool Tpwait::timerEnabled() const { return timer_->isActive(); }

Tpwait* pwait()
{
    return Forms::ensure<Tpwait>(QStringLiteral("Tpwait"));
}

}  // namespace core
