#pragma once
// The numbers suite: one table of the windows with number fields. Each row says
// which fields the window has, each field's rule (range, exponent form, whole
// numbers) and how the stored number is read back; the suite puts every typed
// input of its table through every field. A window that lands later joins by one
// row in numberWindows().

#include "hostile.h"

#include <limits>

namespace hostile {

struct NumberField {
    QString label;     // as the window's notice names the field
    QString readBack;  // the stored number through the second session; %1 the key enter returned
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool exponent = true;  // takes the exponent form the server writes floats in
    bool whole = false;    // a whole number
};

struct NumberWindow {
    QString name;
    std::vector<NumberField> fields;
    std::function<QString(HostileFixture&)> arrange;
    // as a user: types the text into field f, presses the save button through
    // HostileFixture::press; returns the key of the row the number went to
    std::function<QString(HostileFixture&, const QString& context, int f, const QString& text)> enter;
};

std::vector<NumberWindow> numberWindows();
// the sample list's search panel: its numbers are used in the search, not stored
std::vector<NumberWindow> searchNumberWindows();

}  // namespace hostile
