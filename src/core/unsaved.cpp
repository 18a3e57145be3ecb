/*
 * Tracks unsaved edits by taking each input widget's value as text and comparing it later. It
 * hooks a dialog's show, close and Escape events to ask before edits are lost. ChangeWatch holds
 * the snapshot. UnsavedGuard is the dialog's child and event filter: it marks clean on each
 * showing and after a save that raised the connection's committed-write count.
 */
#include "core/unsaved.h"

#include "core/datam.h"
#include "core/messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace core {
namespace {

// A dynamic property, checked on the widget and on each ancestor up to the root, so marking a
// container leaves out everything inside it.
const char* const unwatchedProperty = "saxoraUnwatched";

// a widget that holds its value in inner widgets of its own (the line of an
// editable combo box or a spin box, the cells of a view) or is left out
bool excluded(const QWidget* w, const QWidget* root)
{
    if (w->property(unwatchedProperty).toBool()) return true;
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (p->property(unwatchedProperty).toBool()) return true;
        // Anything below an item view, spin box or combo box is skipped: spin and combo boxes are
        // compared through their own value, so their inner line edit would count twice.
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p))
            return true;
    }
    return false;
}

}  // namespace

ChangeWatch::ChangeWatch(QWidget* root) : root_(root) {}

void ChangeWatch::setRoot(QWidget* root)
{
    root_ = root;
    clean_.clear();
}

QString ChangeWatch::valueOf(const QWidget* w)
{
    // A null text marks a non-input widget, so an empty edit must give an empty but non-null
    // string to stay watched.
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().isNull() ? QStringLiteral("") : e->text();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + QLatin1Char('|') + c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text().isNull() ? QStringLiteral("") : s->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

std::vector<QWidget*> ChangeWatch::inputs() const
{
    std::vector<QWidget*> out;
    if (!root_) return out;
    for (QWidget* w : root_->findChildren<QWidget*>())
        if (!valueOf(w).isNull() && !excluded(w, root_)) out.push_back(w);
    return out;
}

void ChangeWatch::markClean()
{
    clean_.clear();
    for (QWidget* w : inputs()) clean_.emplace_back(w, valueOf(w));
}

bool ChangeWatch::isDirty() const
{
    // Only widgets present at markClean are compared. A deleted one has a null QPointer and is
    // skipped, and so is one marked unwatched since.
    for (const auto& [w, value] : clean_)
        if (w && !excluded(w, root_) && valueOf(w) != value) return true;
    return false;
}

void setUnwatched(QWidget* w, bool unwatched) { w->setProperty(unwatchedProperty, unwatched); }

UnsavedGuard::UnsavedGuard(QDialog* window, QAbstractButton* save)
    : QObject(window), window_(window), save_(save), watch_(window)
{
    setObjectName(QStringLiteral("unsavedGuard"));
    window_->installEventFilter(this);
}

UnsavedGuard* UnsavedGuard::of(const QWidget* window)
{
    return window ? window->findChild<UnsavedGuard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void UnsavedGuard::watchSaveButton()
{
    // connected at the first showing, so after the window's own save: a save that
    // reached the database and left the window open leaves nothing unsaved
    if (saveWatched_ || !save_) return;
    saveWatched_ = true;
    connect(save_, &QAbstractButton::pressed, this, [this] {
        // -1 means no baseline; the count at press lets the clicked handler tell whether this save
        // committed anything.
        writesAtPress_ = hasDm() ? dm().conn().writesCommitted() : -1;
    });
    connect(save_, &QAbstractButton::clicked, this, [this] {
        // For example, 5 writes at press and 6 at click while the window stays visible means the
        // save reached the database.
        if (writesAtPress_ >= 0 && window_->isVisible() && hasDm() && dm().conn().writesCommitted() > writesAtPress_)
            watch_.markClean();
        writesAtPress_ = -1;
    });
}

bool UnsavedGuard::mayClose()
{
    // asking_ answers true at once when the save button closes the window during the question,
    // which sends another Close event here.
    if (asking_ || !hasDm() || !watch_.isDirty()) return true;
    Tdm& d = dm();
    asking_ = true;
    const UnsavedChoice choice = d.askUnsaved(msg::unsavedChanges);
    bool close = choice == UnsavedChoice::Discard;
    if (choice == UnsavedChoice::Save) {
        const long long before = d.conn().writesCommitted();
        // A disabled save button is not clicked; with the window still visible and no new writes,
        // the window then stays open.
        if (save_ && save_->isEnabled()) save_->click();
        if (!window_->isVisible()) {
            close = true;  // the save closed the window itself
        } else if (d.conn().writesCommitted() > before) {
            watch_.markClean();
            close = true;
        }
    }
    asking_ = false;
    return close;
}

bool UnsavedGuard::eventFilter(QObject* o, QEvent* e)
{
    if (o != window_) return false;
    switch (e->type()) {
    case QEvent::ShowToParent:
        // sent after the window's own show handling, which loads what it shows
        watchSaveButton();
        watch_.markClean();
        break;
    case QEvent::Close:
        if (window_->isVisible() && !mayClose()) {
            e->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        // Escape closes as the title bar does, so it is asked too
        auto* k = static_cast<QKeyEvent*>(e);
        // Escape goes through close() so that the Close case above asks; returning true keeps
        // QDialog's own Escape handling, which rejects without a Close event, from running.
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && window_->isVisible()) {
            window_->close();
            return true;
        }
        break;
    }
    default: break;
    }
    return false;
}

void markClean(QWidget* window)
{
    if (UnsavedGuard* g = UnsavedGuard::of(window)) g->watch().markClean();
}

}  // namespace core
