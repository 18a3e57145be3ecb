#pragma once
// Reference compositions that spider diagrams divide trace-element values by, in
// the order the diagram draws the elements.

#include <QString>
#include <optional>
#include <vector>

namespace diagrams {

enum class Reference { Chondrite,
                       PrimitiveMantle };

struct ReferenceValue {
    const char* element;  // plain name, as elemt.elem_nev writes it
    double ppm;
};

// the elements of the reference in the diagram's order (left to right)
const std::vector<ReferenceValue>& referenceValues(Reference r);
QString referenceCaption(Reference r);

// value / reference value, both in ppm; none when the reference lacks the
// element or the value is not a concentration (not above zero)
std::optional<double> normalised(Reference r, const QString& element, double ppm);

}  // namespace diagrams
