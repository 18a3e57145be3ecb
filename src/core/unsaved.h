#pragma once
// Changes that were not saved. A ChangeWatch remembers the values of the input
// widgets under a root widget (line and text edits, combo boxes, check and radio
// buttons, spin and date boxes, wherever they sit, hidden ones too) when it is
// marked clean, and tells whether any of them differs now. It needs nothing from
// the widgets: a value set by a pick button counts like a typed one, and a value
// typed and typed back counts as no change. Widgets inside item views (cell
// editors) and those marked with setUnwatched (a search line, say) are left out.
//
// An UnsavedGuard puts the question on an edit window: closing it ("Cancel",
// Escape or the title bar) with changes asks whether to save them. "Save" presses
// the window's own save button, with all its checks, rights and questions, and
// the window closes only when that save got through (it closed the window itself,
// or a change reached the database); "Discard" closes; "Keep editing" stays. The
// window is clean again each time it is shown (after its own show handling has
// loaded the record) and after its save button saved while the window stays open.
// core::closeButtons() puts a guard on every dialog it makes buttons for.

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QAbstractButton;
class QDialog;
class QWidget;

namespace core {

class ChangeWatch {
public:
    explicit ChangeWatch(QWidget* root = nullptr);
    void setRoot(QWidget* root);
    QWidget* root() const { return root_; }

    // the values as they are now are the saved ones
    void markClean();
    // whether an input widget that was there when marked clean differs now
    bool isDirty() const;

    // the text a widget's value is compared by; a null text for a widget that is
    // not an input widget
    static QString valueOf(const QWidget* w);

private:
    std::vector<QWidget*> inputs() const;

    QPointer<QWidget> root_;
    std::vector<std::pair<QPointer<QWidget>, QString>> clean_;
};

// leaves the widget (and what it holds) out of every watch: it is no part of the
// record (a search line, a filter)
void setUnwatched(QWidget* w, bool unwatched = true);

class UnsavedGuard : public QObject {
    Q_OBJECT
public:
    // guards window; save is its save button ("Ok", "Save")
    UnsavedGuard(QDialog* window, QAbstractButton* save);

    ChangeWatch& watch() { return watch_; }
    // the guard of a window; nullptr when it has none
    static UnsavedGuard* of(const QWidget* window);

    // whether the window may close now: true at once without changes, otherwise
    // after the user's choice (see above)
    bool mayClose();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void watchSaveButton();

    QDialog* window_;
    QPointer<QAbstractButton> save_;
    ChangeWatch watch_;
    bool saveWatched_ = false;
    long long writesAtPress_ = -1;
    bool asking_ = false;
};

// After a save that keeps the window open (a "save first" question, a save that
// reports success and stays): what the window shows now is saved.
void markClean(QWidget* window);

}  // namespace core
