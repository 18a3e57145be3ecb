/*
 * Checks a field's text with core::parseNumber and words the notice for a field that fails the
 * check.
 */
#include "reference/shared/numcheck.h"

#include "core/dates.h"

namespace reference {

bool isNumberText(const QString& text)
{
    bool ok = false;
    core::parseNumber(text, &ok);
    return ok;
}

QString notANumber(const QString& label)
{
    return QStringLiteral("The field '%1' does not hold a valid number!").arg(label);
}

}  // namespace reference
