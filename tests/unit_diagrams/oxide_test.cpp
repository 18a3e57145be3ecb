// K, P and Ti of a spider diagram from the K2O, P2O5 and TiO2 an analysis reports:
// the molar-mass factors against values worked out by hand, which value an
// analysis gives, and the primitive-mantle line drawn from oxides alone.

#include "diagrams/diagram_kind.h"
#include "diagrams/oxide_factors.h"

#include <gtest/gtest.h>

using namespace diagrams;

namespace {

constexpr double M = kMissing;

}  // namespace

TEST(OxideFactors, ElementShareOfTheOxideByMolarMass)
{
    // by hand, with K 39.0983, P 30.973762, Ti 47.867 and O 15.999 g/mol:
    //   K2O:  2 * 39.0983 / (2 * 39.0983 + 15.999)        = 78.1966 / 94.1956      = 0.83015130
    //   P2O5: 2 * 30.973762 / (2 * 30.973762 + 5 * 15.999) = 61.947524 / 141.942524 = 0.43642682
    //   TiO2: 47.867 / (47.867 + 2 * 15.999)               = 47.867 / 79.865        = 0.59934890
    // and 1 wt% is 10 000 ppm
    EXPECT_NEAR(ppmPerOxidePercent("K"), 8301.5130, 1e-3);
    EXPECT_NEAR(ppmPerOxidePercent("P"), 4364.2682, 1e-3);
    EXPECT_NEAR(ppmPerOxidePercent("Ti"), 5993.4890, 1e-3);
    EXPECT_EQ(oxideOf("K"), "K2O");
    EXPECT_EQ(oxideOf("P"), "P2O5");
    EXPECT_EQ(oxideOf("Ti"), "TiO2");
    // trace elements have no oxide here
    EXPECT_EQ(oxideOf("La"), "");
    EXPECT_EQ(ppmPerOxidePercent("La"), 0);
}

TEST(OxideFactors, AnAnalysisGivesItsElementOrElseItsOxide)
{
    ChemValues v;
    v.elements = {"K", "Ti", "K2O", "TiO2", "La"};
    v.samples = {{1, "A", 1, "Geological", ""}};
    v.analyses = {
        {0, 10, {M, M, 1.2, 0.5, 20}},     // oxides only
        {0, 11, {9000, M, 1.2, M, M}},     // K measured as the element: kept
        {0, 12, {-10, 0, 0.8, -0.01, M}},  // K below detection, its oxide not: the oxide; TiO2 below detection too
        {0, 13, {M, M, M, M, 3}},          // neither
    };
    const ChemValues out = withElementsFromOxides(v);
    struct Case {
        int row;
        double k, ti;
    } cases[] = {
        {0, 1.2 * 8301.5130, 0.5 * 5993.4890},
        {1, 9000, M},
        {2, 0.8 * 8301.5130, 0},
        {3, M, M},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::vector<double>& row = out.analyses[size_t(c.row)].values;
        if (std::isnan(c.k))
            EXPECT_TRUE(std::isnan(row[0]));
        else
            EXPECT_NEAR(row[0], c.k, 1e-2);
        if (std::isnan(c.ti))
            EXPECT_TRUE(std::isnan(row[1]));
        else
            EXPECT_NEAR(row[1], c.ti, 1e-2);
        // the oxides and the other elements stay as they were
        for (size_t i = 2; i < row.size(); ++i) {
            const double was = v.analyses[size_t(c.row)].values[i];
            EXPECT_TRUE(std::isnan(was) ? std::isnan(row[i]) : row[i] == was) << i;
        }
    }
}

TEST(OxideFactors, PrimitiveMantleLineFromOxidesAlone)
{
    DiagramSettings s;
    s.kind = Kind::Spider;
    s.reference = Reference::PrimitiveMantle;
    const QStringList need = neededElements(s);
    for (const char* oxide : {"K2O", "P2O5", "TiO2"}) EXPECT_TRUE(need.contains(oxide)) << oxide;

    // an average N-MORB reported as oxides: K2O 0.15, P2O5 0.12, TiO2 1.6 wt%
    ChemValues v;
    v.elements = need;
    v.samples = {{1, "MORB", 1, "Geological", ""}};
    AnalysisRow a{0, 5, std::vector<double>(size_t(need.size()), M)};
    a.values[size_t(v.column("K2O"))] = 0.15;
    a.values[size_t(v.column("P2O5"))] = 0.12;
    a.values[size_t(v.column("TiO2"))] = 1.6;
    a.values[size_t(v.column("La"))] = 2.5;
    v.analyses = {a};
    const Diagram d = buildDiagram(v, s, [](const QString& plain) { return plain; });
    ASSERT_EQ(d.scene.lines.size(), 1u);
    const auto at = [&](const char* element) { return d.scene.lines[0][size_t(d.quantities.indexOf(element))].y(); };
    // by hand: 0.15 * 8301.513 / 250 = 4.98091; 0.12 * 4364.268 / 95 = 5.51276; 1.6 * 5993.489 / 1300 = 7.37660
    EXPECT_NEAR(at("K"), 4.98091, 1e-4);
    EXPECT_NEAR(at("P"), 5.51276, 1e-4);
    EXPECT_NEAR(at("Ti"), 7.37660, 1e-4);
    EXPECT_NEAR(at("La"), 2.5 / 0.687, 1e-9);
    // the tooltip and the exported values give the element in ppm
    EXPECT_NEAR(d.set.points[0].values[size_t(d.quantities.indexOf("K"))], 1245.2270, 1e-3);
    // the sample is not counted as lacking K, P or Ti
    for (const char* e : {"K", "P", "Ti", "La"}) EXPECT_EQ(d.set.samplesWithout[size_t(v.column(e))], 0) << e;
    EXPECT_EQ(d.set.samplesWithout[size_t(v.column("Cs"))], 1);
    EXPECT_EQ(d.set.samplesWithout[size_t(v.column("K2O"))], -1) << "the oxides are no quantity of their own";
}
