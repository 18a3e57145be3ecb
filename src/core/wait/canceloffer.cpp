/*
 * Offers to cancel a long statement. The connection's long-wait hook calls begin after
 * offerAfterMs and end when the statement stops. begin picks the visible process indicator, else
 * the simple wait window, shows its Cancel button, joins it to any modal window's family and
 * installs an application-wide event filter; end undoes each step. While the filter stands, Escape
 * cancels and input outside the wait window is swallowed.
 */
#include "core/wait/canceloffer.h"

#include "core/wait/pwait2f.h"
#include "core/wait/pwaitform.h"
#include "db/connection.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace core {
namespace {

// Only these event types are held back from other windows; paint, timer and every other event
// pass, so windows keep drawing.
bool isUserInput(const QObject* receiver, QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    // the window manager's close button: the window's work is still on the stack
    case QEvent::Close: return receiver->isWindowType();
    default: return false;
    }
}

}  // namespace

CancelOffer::CancelOffer(db::Connection& conn, QObject* parent) : QObject(parent), conn_(conn)
{
    // The hook gets true once a statement has run offerAfterMs and false when it stops; the
    // destructor clears the hook before calling end.
    conn_.setLongWaitHook(offerAfterMs, [this](bool running) {
        if (running) begin();
        else end();
    });
}

CancelOffer::~CancelOffer()
{
    conn_.setLongWaitHook(0, {});
    end();
}

QPushButton* CancelOffer::button() const
{
    if (auto* w = qobject_cast<Tpwait2*>(window_)) return w->cancelButton();
    if (auto* w = qobject_cast<Tpwait*>(window_)) return w->cancelButton();
    return nullptr;
}

void CancelOffer::begin()
{
    // widgets need a QApplication; a program without one has nothing to offer on
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    Tpwait2* bar = pwait2();
    if (bar->isVisible()) {
        window_ = bar;
        bar->offerCancel(true);
    } else {
        Tpwait* simple = pwait();
        // The simple window is hidden at end only if it was not already up before the offer, so a
        // window shown by its own caller stays.
        shownHere_ = !simple->isVisible();
        window_ = simple;
        simple->offerCancel(true);
        if (shownHere_) simple->showNow();
    }
    // a modal window blocks clicks on every window outside its family: the wait
    // window joins it for the time of the offer
    QWidget* modal = QApplication::activeModalWidget();
    // The old transient parent is remembered so end can restore it; both windows need native
    // handles for this.
    if (modal && modal != window_ && window_->windowHandle() && modal->windowHandle()) {
        modal_ = window_->windowHandle()->transientParent();
        window_->windowHandle()->setTransientParent(modal->windowHandle());
        transientSet_ = true;
    }
    // UniqueConnection keeps repeated offers from connecting cancel twice to the same button.
    connect(button(), &QPushButton::clicked, this, &CancelOffer::cancel, Qt::UniqueConnection);
    qApp->installEventFilter(this);
    window_->raise();
}

void CancelOffer::end()
{
    // With no offer standing there is nothing to undo, so a second end, or the one from the
    // destructor, does nothing.
    if (!window_) return;
    if (qApp) qApp->removeEventFilter(this);
    if (transientSet_ && window_->windowHandle()) window_->windowHandle()->setTransientParent(modal_);
    transientSet_ = false;
    modal_ = nullptr;
    if (auto* w = qobject_cast<Tpwait2*>(window_)) w->offerCancel(false);
    if (auto* w = qobject_cast<Tpwait*>(window_)) {
        w->offerCancel(false);
        if (shownHere_) w->hide();
    }
    shownHere_ = false;
    window_ = nullptr;
}

void CancelOffer::cancel()
{
    conn_.requestCancel();
    // The button is disabled after the first request so further presses do not send it again;
    // offerCancel enables it on the next offer.
    if (QPushButton* b = button()) b->setEnabled(false);
}

bool CancelOffer::partOfOffer(QObject* receiver) const
{
    if (!window_) return false;
    if (receiver->isWindowType()) return receiver == window_->windowHandle();
    if (!receiver->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(receiver);
    return w == window_ || window_->isAncestorOf(w);
}

bool CancelOffer::eventFilter(QObject* receiver, QEvent* event)
{
    if (!isUserInput(receiver, event->type())) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    // Returning true swallows the event: input to the wait window, its window handle or its child
    // widgets passes, and everything else is dropped.
    return !partOfOffer(receiver);
}

}  // namespace core
