#include "diagrams/reference_values.h"

namespace diagrams {

// Sun, S.-s. and McDonough, W. F. (1989): Chemical and isotopic systematics of
// oceanic basalts: implications for mantle composition and processes. In: Saunders,
// A. D. and Norry, M. J. (eds), Magmatism in the Ocean Basins. Geological Society
// Special Publication 42, 313–345, Table 1 (values in ppm).
//
// The chondrite pattern is the rare earth elements, La to Lu (Pm has no stable
// isotope and no value), as REE diagrams draw them.
const std::vector<ReferenceValue>& referenceValues(Reference r)
{
    static const std::vector<ReferenceValue> chondrite = {
        {"La", 0.237},
        {"Ce", 0.612},
        {"Pr", 0.095},
        {"Nd", 0.467},
        {"Sm", 0.153},
        {"Eu", 0.058},
        {"Gd", 0.2055},
        {"Tb", 0.0374},
        {"Dy", 0.254},
        {"Ho", 0.0566},
        {"Er", 0.1655},
        {"Tm", 0.0255},
        {"Yb", 0.170},
        {"Lu", 0.0254},
    };
    // the primitive mantle in the order of decreasing incompatibility of the
    // extended (multi-element) diagram
    static const std::vector<ReferenceValue> mantle = {
        {"Cs", 0.0079},
        {"Rb", 0.635},
        {"Ba", 6.989},
        {"Th", 0.085},
        {"U", 0.021},
        {"Nb", 0.713},
        {"Ta", 0.041},
        {"K", 250},
        {"La", 0.687},
        {"Ce", 1.775},
        {"Pb", 0.185},
        {"Pr", 0.276},
        {"Sr", 21.1},
        {"P", 95},
        {"Nd", 1.354},
        {"Zr", 11.2},
        {"Hf", 0.309},
        {"Sm", 0.444},
        {"Eu", 0.168},
        {"Ti", 1300},
        {"Gd", 0.596},
        {"Tb", 0.108},
        {"Dy", 0.737},
        {"Y", 4.55},
        {"Ho", 0.164},
        {"Er", 0.48},
        {"Tm", 0.074},
        {"Yb", 0.493},
        {"Lu", 0.074},
    };
    return r == Reference::Chondrite ? chondrite : mantle;
}

QString referenceCaption(Reference r)
{
    return r == Reference::Chondrite ? QStringLiteral("Chondrite") : QStringLiteral("Primitive mantle");
}

std::optional<double> normalised(Reference r, const QString& element, double ppm)
{
    if (!(ppm > 0)) return std::nullopt;
    for (const ReferenceValue& v : referenceValues(r))
        if (element == QLatin1String(v.element)) return ppm / v.ppm;
    return std::nullopt;
}

}  // namespace diagrams
