#pragma once
// "Cancel" for a statement that runs long. Once a statement of the session has
// run for about two seconds, the wait window on screen (the process indicator,
// else the simple wait window, shown for the purpose when neither is up) shows
// "Cancel"; pressing it, or Escape in any window, asks the server to stop the
// statement. The failure then travels as usual and the window that sent the
// statement keeps what was typed in it.
//
// While the offer stands the session's wait hands user input to the event loop,
// and this filter lets through only what goes to the wait window: input meant for
// the other windows, which are in the middle of their work, is dropped.

#include <QObject>
#include <QPointer>

class QDialog;
class QPushButton;
class QWindow;

namespace db {
class Connection;
}

namespace core {

class CancelOffer : public QObject {
    Q_OBJECT
public:
    static constexpr int offerAfterMs = 2000;
    explicit CancelOffer(db::Connection& conn, QObject* parent = nullptr);
    ~CancelOffer() override;
    // the wait window offering the cancel now; nullptr when no offer stands
    QDialog* window() const { return window_; }
    QPushButton* button() const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void begin();
    void end();
    void cancel();
    bool partOfOffer(QObject* receiver) const;

    db::Connection& conn_;
    QPointer<QDialog> window_;
    QPointer<QWindow> modal_;    // the wait window's transient parent before the offer
    bool transientSet_ = false;  // the wait window joined a modal window's family
    bool shownHere_ = false;     // the simple wait window was shown for the offer
};

}  // namespace core
