/*
 * Restricts a line edit to numeric input. keyPressEvent filters typed characters with
 * numberKeyAccepted. focusOutEvent parses and range-checks the text with checkNumber, stores the
 * value when it passes and sends focus back to the field when it fails. checking_ keeps the
 * message shown by rangeCheck from counting as leaving the field.
 */
#include "controls/numberedit.h"

#include "core/datam.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <cmath>

namespace controls {

bool numberKeyAccepted(const QString& text, QChar key, QChar separator, bool csakPozitiv)
{
    const QChar minus = QLatin1Char('-');
    // QChar(8) is the backspace character. Only which characters appear, and how many times, is
    // checked here, not where they stand. So "1-2" gets through and fails the parse later.
    if (key == QChar(8) || (key >= QLatin1Char('0') && key <= QLatin1Char('9'))) return true;
    if (key == separator) return !text.contains(separator);
    if (key == minus && !csakPozitiv) return !text.contains(minus);
    return false;
}

NumberCheck checkNumber(const QString& text, double minValue, double maxValue, QChar separator)
{
    QString t = text;
    // A trailing separator is dropped, so "12," reads as 12. The separator is then swapped for '.'
    // so the text parses in the C locale.
    if (t.endsWith(separator)) t.chop(1);
    t.replace(separator, QLatin1Char('.'));
    NumberCheck r;
    bool ok = false;
    r.value = QLocale::c().toDouble(t, &ok);
    // Unparsable, empty, infinite or NaN text leaves both ok and outOfRange false.
    if (!ok || !std::isfinite(r.value)) return r;
    // Limits of 0 and 0 mean no range at all, so for example -5 passes.
    if ((r.value < minValue || r.value > maxValue) && (minValue != 0 || maxValue != 0)) {
        r.outOfRange = true;
        return r;
    }
    r.ok = true;
    return r;
}

QString formatNumber(double v)
{
    // -0.0 compares equal to 0, so this assignment replaces it with +0.
    if (v == 0) v = 0;  // no "-0"
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QString numberRangeMessage(double minValue, double maxValue)
{
    return QStringLiteral("A számnak ") + formatNumber(minValue) + QStringLiteral(" és ") + formatNumber(maxValue) + QStringLiteral(" közé kell esnie!");
}

TNumberEdit::TNumberEdit(QWidget* parent) : QLineEdit(parent) {}

void TNumberEdit::keyPressEvent(QKeyEvent* e)
{
    // Only typed characters are filtered; navigation, Enter, Escape and the
    // clipboard shortcuts keep their ordinary meaning.
    const QString typed = e->text();
    const bool character = typed.size() == 1 && typed.at(0).isPrint() && e->key() != Qt::Key_Backspace;
    if (character && !numberKeyAccepted(text(), typed.at(0), separator_, csakPozitic_)) {
        // The refused key is accepted, so it goes no further up to the parent.
        ++refused_;
        if (errorBeep_) QApplication::beep();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

bool TNumberEdit::rangeCheck()
{
    const NumberCheck r = checkNumber(text(), min_, max_, separator_);
    // Only an out-of-range number brings up a message; unparsable text fails without one.
    if (r.outOfRange && hibauzenet_) {
        const QString message = numberRangeMessage(min_, max_);
        checking_ = true;
        if (core::hasDm()) core::dm().uzenet(message);
        else QMessageBox::information(this, QStringLiteral("Information"), message);
        checking_ = false;
    }
    return r.ok;
}

void TNumberEdit::focusInEvent(QFocusEvent* e)
{
    setToolTip(QStringLiteral("MinValue=") + formatNumber(min_) + QStringLiteral(" MaxValue=") + formatNumber(max_));
    QLineEdit::focusInEvent(e);
}

void TNumberEdit::focusOutEvent(QFocusEvent* e)
{
    // Leaving the window (another window activated, a menu, our own message) is
    // not leaving the field.
    const bool leaves = !checking_ && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    // Empty text passes, and value_ is left unchanged.
    if (leaves && !text().isEmpty()) {
        if (rangeCheck()) {
            value_ = checkNumber(text(), min_, max_, separator_).value;
        } else {
            // back into the field once the focus change has finished
            QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        }
    }
    QLineEdit::focusOutEvent(e);
}

}  // namespace controls
