#pragma once
// Elements that analyses usually report as oxides in wt% (K2O, P2O5, TiO2) but
// that trace-element diagrams plot as the element in ppm. The factor from one to
// the other is the element's share of the oxide's molar mass.

#include "diagrams/chem_values.h"

#include <QString>

namespace diagrams {

// the oxide an element is reported as ("K2O" for "K"); "" when there is none here
QString oxideOf(const QString& element);

// ppm of the element in one wt% of its oxide: 10^4 * n M(element) / M(oxide);
// 0 for an element without an oxide here
double ppmPerOxidePercent(const QString& element);

// The values with each element column that has its oxide column beside it filled,
// per analysis, from the oxide where the element itself has no usable value (an
// element measured directly, usually by a more sensitive method, is kept).
ChemValues withElementsFromOxides(const ChemValues& values);

}  // namespace diagrams
