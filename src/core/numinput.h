#pragma once
// Numbers typed by users. A field's text is checked when its window's button is
// pressed, not while typing: the key filters keep most wrong characters out, but
// not a lone "-", a minus inside the number ("1-2"), a comma, or pasted text.
// What passes goes into a statement as a number in a canonical form that keeps
// every digit typed ("12." -> 12, ".5" -> 0.5, "-0.50" -> (-0.50)); what does not
// gets a notice naming the field, and nothing is sent.
//
//     core::NumberFields n;
//     n.add(QStringLiteral("gain"), gainEdit->text(), {QStringLiteral("Gain"), -100, 100});
//     n.add(QStringLiteral("nr"), nrEdit->text(), core::NumberRule::whole(QStringLiteral("Nr.")));
//     if (!n.ok()) { dm.uzenet(n.message()); return false; }
//     sql += ",gain=" + n.sql("gain");

#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

namespace core {

struct NumberRule {
    QString label;  // as on the form, without its colon; the notices name it
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool integer = false;   // a whole number (no decimal places)
    bool required = false;  // an empty field is refused; otherwise it stands for null
    // A field that the window filled from the server also takes the exponent form
    // the server writes very small and very large floats in ("1e-05"), so that a
    // stored value saved again untouched is not refused. Ignored for whole numbers.
    bool exponent = false;

    static NumberRule whole(const QString& label, bool required = false)
    {
        NumberRule r;
        r.label = label;
        r.integer = true;
        r.required = required;
        r.min = -2147483648.0;  // the integer columns are 32-bit
        r.max = 2147483647.0;
        return r;
    }
};

struct CheckedNumber {
    bool ok = false;
    bool empty = false;  // nothing typed (blanks only)
    double value = 0;    // the number, for comparisons; the statement takes sql
    QString sql;         // "null" for an empty field, else the canonical number
    QString message;     // the notice when the text was refused
};

// The check of one typed text against its rule.
CheckedNumber checkNumber(const QString& typed, const NumberRule& rule);

// The canonical number of a text that is a plain decimal ("12", "-0.5", ".5",
// "12.", "+3"; blanks around allowed, no grouping, and no exponent unless
// allowed: then "1e-05" -> 1e-5), parenthesised when negative so that no "-" can
// join a "-" before it into a comment; an empty string when the text is none.
QString canonicalNumber(const QString& typed, bool exponent = false);

// The notices, also used by windows that check a field their own way.
QString notANumber(const QString& label);
QString notAWholeNumber(const QString& label);
QString numberOutOfRange(const QString& label, double min, double max);
QString numberMissing(const QString& label);

// The number fields of one save, checked together: every refused field's notice
// in the order the fields were added.
class NumberFields {
public:
    // key: how the window asks for the field's statement text later
    CheckedNumber add(const QString& key, const QString& typed, const NumberRule& rule);
    bool ok() const { return messages_.isEmpty(); }
    const QStringList& messages() const { return messages_; }
    // the notices as one message, each on a line of its own
    QString message() const;
    // "null" or the canonical number of the field; throws std::out_of_range for an unknown key
    QString sql(const QString& key) const;
    const CheckedNumber& field(const QString& key) const;

private:
    std::vector<std::pair<QString, CheckedNumber>> fields_;
    QStringList messages_;
};

}  // namespace core
