/*
 * Holds a small table of elements that are reported as oxides. A linear name lookup finds an
 * element's oxide name and its wt%-to-ppm factor. withElementsFromOxides fills each analysis's
 * missing element values from the oxide column next to them.
 */
#include "diagrams/oxide_factors.h"

namespace diagrams {
namespace {

// standard atomic weights (IUPAC), oxygen at its conventional value
constexpr double kOxygen = 15.999;

struct OxideForm {
    const char* element;
    const char* oxide;
    double atomicWeight;
    int atoms;    // of the element in one formula unit
    int oxygens;  // of oxygen in one formula unit
};

constexpr OxideForm kForms[] = {
    {"K", "K2O", 39.0983, 2, 1},
    {"P", "P2O5", 30.973762, 2, 5},
    {"Ti", "TiO2", 47.867, 1, 2},
};

const OxideForm* formOf(const QString& element)
{
    for (const OxideForm& f : kForms)
        if (element == QLatin1String(f.element)) return &f;
    return nullptr;
}

}  // namespace

QString oxideOf(const QString& element)
{
    const OxideForm* f = formOf(element);
    return f ? QLatin1String(f->oxide) : QString();
}

double ppmPerOxidePercent(const QString& element)
{
    const OxideForm* f = formOf(element);
    if (!f) return 0;
    const double metal = f->atoms * f->atomicWeight;
    // For K: metal = 2 × 39.0983 = 78.1966; the oxide is 78.1966 + 15.999 = 94.1956; the factor is
    // 10^4 × 0.83015 ≈ 8301.5 ppm per wt% K2O.
    return 1e4 * metal / (metal + f->oxygens * kOxygen);
}

ChemValues withElementsFromOxides(const ChemValues& values)
{
    ChemValues out = values;
    for (int e = 0; e < values.elements.size(); ++e) {
        const int o = values.column(oxideOf(values.elements[e]));
        // Skipped when the element's oxide has no column in these values.
        if (o < 0) continue;
        const double factor = ppmPerOxidePercent(values.elements[e]);
        for (AnalysisRow& row : out.analyses) {
            double& element = row.values[size_t(e)];
            const double oxide = row.values[size_t(o)];
            // Only a missing or unusable element value is filled, and only from a usable oxide
            // value; a measured element value is kept.
            if (!usable(element) && usable(oxide)) element = oxide * factor;
        }
    }
    return out;
}

}  // namespace diagrams
