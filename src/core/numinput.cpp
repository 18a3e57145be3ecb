/*
 * Checks numbers typed into fields and turns them into text for SQL. canonicalNumber reduces a
 * typed number to one spelling: leading zeros dropped, a negative wrapped in parentheses, an
 * exponent kept only when asked for. checkNumber builds on it: it parses the value in the C
 * locale, tests wholeness and range, and fills a CheckedNumber with the SQL text or the message to
 * show. NumberFields gathers the results of several fields by key and keeps the messages of those
 * that failed, so a form can check all its fields, show one message and read each field's SQL.
 */
#include "core/numinput.h"

#include "core/dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace core {

QString canonicalNumber(const QString& typed, bool exponent)
{
    // Only digits with an optional sign and one dot match: no thousands separators and no decimal
    // comma.
    static const QRegularExpression plainRe(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    static const QRegularExpression exponentRe(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?)([0-9]+))?$"));
    const QString t = typed.trimmed();
    const QRegularExpressionMatch m = (exponent ? exponentRe : plainRe).match(t);
    if (!m.hasMatch()) return {};
    QString whole = m.captured(2), frac = m.captured(3);
    // A sign or a dot alone holds no digit and is rejected.
    if (whole.isEmpty() && frac.isEmpty()) return {};  // "", "-", ".", "-."
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    QString out = whole;
    // The decimals stay as typed, trailing zeros too: "1.50" stays "1.50", while "12." has none
    // and gives "12".
    if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    // No non-zero digit anywhere, as in "-0.00", means zero: it gets neither a minus nor an
    // exponent.
    const bool zero = !out.contains(nonZero);
    if (exponent && m.hasCaptured(5) && !m.captured(5).isEmpty() && !zero) {
        QString power = m.captured(5);
        while (power.size() > 1 && power.startsWith(QLatin1Char('0'))) power.remove(0, 1);
        // Leading zeros of the power and a "+" sign are dropped: "1.5E+003" gives "1.5e3", "2e-05"
        // gives "2e-5".
        out += QLatin1Char('e') + (m.captured(4) == QLatin1String("-") ? QStringLiteral("-") : QString()) + power;
    }
    // A negative is wrapped: "-3.2" gives "(-3.2)".
    if (m.captured(1) == QLatin1String("-") && !zero) out = QStringLiteral("(-") + out + QLatin1Char(')');
    return out;
}

QString notANumber(const QString& label)
{
    return QStringLiteral("The field '%1' does not hold a valid number!").arg(label);
}

QString notAWholeNumber(const QString& label)
{
    return QStringLiteral("The field '%1' does not hold a whole number!").arg(label);
}

QString numberOutOfRange(const QString& label, double min, double max)
{
    // An infinite bound means no limit on that side, so the text names only the other bound.
    if (std::isinf(min)) return QStringLiteral("The number in the field '%1' must not be greater than %2!").arg(label, formatNumber(max));
    if (std::isinf(max)) return QStringLiteral("The number in the field '%1' must not be less than %2!").arg(label, formatNumber(min));
    return QStringLiteral("The number in the field '%1' must be between %2 and %3!").arg(label, formatNumber(min), formatNumber(max));
}

QString numberMissing(const QString& label)
{
    return QStringLiteral("The field '%1' is empty!").arg(label);
}

CheckedNumber checkNumber(const QString& typed, const NumberRule& rule)
{
    CheckedNumber c;
    // Blank input is an error only when the field is required; its SQL is the literal null.
    if (typed.trimmed().isEmpty()) {
        c.empty = true;
        c.sql = QStringLiteral("null");
        c.ok = !rule.required;
        if (!c.ok) c.message = numberMissing(rule.label);
        return c;
    }
    // An integer rule never accepts an exponent, even when the rule allows one.
    const QString canonical = canonicalNumber(typed, rule.exponent && !rule.integer);
    if (canonical.isEmpty()) {
        c.message = rule.integer ? notAWholeNumber(rule.label) : notANumber(rule.label);
        return c;
    }
    QString plain = canonical;
    // "(-3.2)" becomes "-3.2": mid(2, 6 - 3) keeps "3.2" and the minus goes back in front.
    if (plain.startsWith(QLatin1Char('('))) plain = QLatin1Char('-') + plain.mid(2, plain.size() - 3);
    bool good = false;
    // The C locale makes the dot the decimal sign whatever the user's locale.
    c.value = QLocale::c().toDouble(plain, &good);
    // Overflow is caught here: "1e400" parses to infinity and is reported as not a number.
    if (!good || !std::isfinite(c.value)) {
        c.message = notANumber(rule.label);
        return c;
    }
    if (rule.integer) {
        // "12." and "12.0" are whole numbers; they go to the server without the decimals
        const int dot = int(canonical.indexOf(QLatin1Char('.')));
        if (dot >= 0) {
            // The closing parenthesis of a negative goes before the digits are tested: "(-12.00)"
            // leaves "00", a whole number.
            const QString frac = canonical.mid(dot + 1).remove(QLatin1Char(')'));
            if (frac.contains(QRegularExpression(QStringLiteral("[1-9]")))) {
                c.message = notAWholeNumber(rule.label);
                return c;
            }
        }
    }
    // The range is checked on the parsed value, before any rounding.
    if (c.value < rule.min || c.value > rule.max) {
        c.message = numberOutOfRange(rule.label, rule.min, rule.max);
        return c;
    }
    c.ok = true;
    if (rule.integer) {
        // llround turns 12.0 into 12; a negative gets parentheses like canonicalNumber: -5 gives
        // "(-5)".
        const qint64 v = qint64(std::llround(c.value));
        c.sql = v < 0 ? QStringLiteral("(%1)").arg(v) : QString::number(v);
    } else {
        // A non-integer goes as its canonical text, so "1.50" is sent with its trailing zero
        // rather than as a reformatted double.
        c.sql = canonical;
    }
    return c;
}

CheckedNumber NumberFields::add(const QString& key, const QString& typed, const NumberRule& rule)
{
    // Each call appends: a key added twice is kept twice, and field() returns the first.
    fields_.emplace_back(key, checkNumber(typed, rule));
    const CheckedNumber& c = fields_.back().second;
    if (!c.ok) messages_ << c.message;
    return c;
}

QString NumberFields::message() const
{
    QString out;
    // Each message ends in "\r", the message window's line break, the last one too.
    for (const QString& m : messages_) out += m + QLatin1Char('\r');
    return out;
}

const CheckedNumber& NumberFields::field(const QString& key) const
{
    for (const auto& [k, c] : fields_)
        if (k == key) return c;
    // An unknown key throws std::out_of_range.
    throw std::out_of_range("no number field " + key.toStdString());
}

QString NumberFields::sql(const QString& key) const
{
    return field(key).sql;
}

}  // namespace core
