#pragma once
// The rule for a text too long for its place on a label: it is drawn smaller, a
// point at a time, down to the place's floor size; what still does not fit at the
// floor is cut and ends with an ellipsis, and the label counts as cut.

#include <QString>
#include <functional>

namespace exchange::labels {

struct Fitted {
    QString text;  // as drawn
    int size = 0;  // pt
    bool cut = false;
};

// width(text, size): how wide the text is at that size, in the place's unit
Fitted fitText(const QString& text, int size, int floor, double room, const std::function<double(const QString&, int)>& width);

}  // namespace exchange::labels
