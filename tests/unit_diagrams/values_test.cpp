// The rules between stored values and plotted points: normalisation of a known
// pattern, each analysis or the mean per sample, values missing or below detection
// left out and counted, the ternary projection and the numbers as the server
// writes them.

#include "diagrams/chem_values.h"
#include "diagrams/reference_values.h"

#include <gtest/gtest.h>

using namespace diagrams;

namespace {

constexpr double M = kMissing;

// three samples: two analyses, one analysis, none
ChemValues fixture()
{
    ChemValues v;
    v.elements = {QStringLiteral("SiO2"), QStringLiteral("Na2O"), QStringLiteral("K2O")};
    v.samples = {{1, "A", 1, "Geological", "Lipari"}, {2, "B", 2, "Archeological", ""}, {3, "C", 3, "Other", ""}};
    v.analyses = {
        {0, 10, {50.0, 3.0, 1.0}},
        {0, 11, {54.0, M, 2.0}},      // Na2O not measured
        {1, 12, {70.0, 4.0, -0.01}},  // K2O below detection (<0.01)
        {2, 0, {M, M, M}},            // no analysis
    };
    return v;
}

}  // namespace

TEST(SpiderNormalisation, KnownPatternDividesByTheReference)
{
    // a rock with exactly ten times chondrite gives a flat line at 10
    for (const ReferenceValue& r : referenceValues(Reference::Chondrite))
        EXPECT_DOUBLE_EQ(*normalised(Reference::Chondrite, QLatin1String(r.element), r.ppm * 10), 10.0) << r.element;
    // an average MORB (Sun and McDonough 1989, N-MORB): La 2.5, Yb 3.05, Nb 2.33 ppm
    EXPECT_NEAR(*normalised(Reference::Chondrite, "La", 2.5), 10.549, 0.001);
    EXPECT_NEAR(*normalised(Reference::Chondrite, "Yb", 3.05), 17.941, 0.001);
    EXPECT_NEAR(*normalised(Reference::PrimitiveMantle, "Nb", 2.33), 3.268, 0.001);
    EXPECT_NEAR(*normalised(Reference::PrimitiveMantle, "Ti", 7600), 5.846, 0.001);
    // not in the reference, or not a concentration
    EXPECT_FALSE(normalised(Reference::Chondrite, "Nb", 2.33));
    EXPECT_FALSE(normalised(Reference::Chondrite, "La", 0));
    EXPECT_FALSE(normalised(Reference::Chondrite, "La", -0.1));
    EXPECT_FALSE(normalised(Reference::Chondrite, "La", M));
}

TEST(SpiderNormalisation, ReferencesDrawTheUsualElementsInTheUsualOrder)
{
    QStringList ree, pm;
    for (const auto& r : referenceValues(Reference::Chondrite)) ree << QLatin1String(r.element);
    for (const auto& r : referenceValues(Reference::PrimitiveMantle)) pm << QLatin1String(r.element);
    EXPECT_EQ(ree.join(' '), "La Ce Pr Nd Sm Eu Gd Tb Dy Ho Er Tm Yb Lu");
    EXPECT_EQ(pm.join(' '), "Cs Rb Ba Th U Nb Ta K La Ce Pb Pr Sr P Nd Zr Hf Sm Eu Ti Gd Tb Dy Y Ho Er Tm Yb Lu");
}

TEST(PlotPoints, EachAnalysisIsAPointWhenItHasEveryQuantity)
{
    const ChemValues v = fixture();
    const Quantity si{0}, alk{1, 2};
    const PlotSet s = collect(v, {si, alk}, Averaging::EachAnalysis, true);
    // analysis 11 lacks Na2O, 12 has K2O below detection, C has no analysis
    ASSERT_EQ(s.points.size(), 1u);
    EXPECT_EQ(s.points[0].alkmetId, 10);
    EXPECT_DOUBLE_EQ(s.points[0].values[1], 4.0);
    EXPECT_EQ(s.samplesPlotted, 1);
    EXPECT_EQ(s.samplesWithout, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(leftOutText(v, s), "1 sample without SiO2, 1 sample without Na2O, 2 samples without K2O");
}

TEST(PlotPoints, MeanPerSampleAveragesEachElementOverTheAnalysesThatHaveIt)
{
    const ChemValues v = fixture();
    const PlotSet s = collect(v, {{0}, {1, 2}}, Averaging::MeanPerSample, true);
    ASSERT_EQ(s.points.size(), 1u);
    EXPECT_EQ(s.points[0].sample, 0);
    EXPECT_EQ(s.points[0].alkmetId, 0);
    EXPECT_DOUBLE_EQ(s.points[0].values[0], 52.0);       // (50 + 54) / 2
    EXPECT_DOUBLE_EQ(s.points[0].values[1], 3.0 + 1.5);  // Na2O of one analysis + mean K2O (1 + 2) / 2
    // the counts are of samples, whatever the averaging
    EXPECT_EQ(s.samplesWithout, (std::vector<int>{1, 1, 2}));
}

TEST(PlotPoints, SpiderLinesNeedOnlyOneValueAndCountOnlyTheElementsUsed)
{
    const ChemValues v = fixture();
    const PlotSet s = collect(v, {{1}, {2}}, Averaging::EachAnalysis, false);
    ASSERT_EQ(s.points.size(), 3u);  // 10; 11 with K2O only; 12 with Na2O only
    EXPECT_TRUE(std::isnan(s.points[1].values[0]));
    EXPECT_TRUE(std::isnan(s.points[2].values[1]));
    EXPECT_EQ(s.samplesWithout, (std::vector<int>{-1, 1, 2}));
    EXPECT_EQ(s.samplesPlotted, 2);
}

TEST(Ternary, CornersEdgesAndCentre)
{
    const double h = std::sqrt(3.0) / 2;
    struct Case {
        double top, left, right, x, y;
    } cases[] = {
        {1, 0, 0, 0.5, h}, {0, 1, 0, 0, 0}, {0, 0, 1, 1, 0}, {1, 1, 1, 0.5, h / 3}, {0, 30, 10, 0.25, 0},  // on the bottom edge, a quarter of the way to the right
        {20, 0, 20, 0.75, h / 2},                                                                          // halfway up the right edge; the parts need not sum to 1
    };
    for (const Case& c : cases) {
        const QPointF p = ternaryPosition(c.top, c.left, c.right);
        EXPECT_NEAR(p.x(), c.x, 1e-12);
        EXPECT_NEAR(p.y(), c.y, 1e-12);
    }
}

TEST(Numbers, WrittenAsTheServerWritesADouble)
{
    EXPECT_EQ(numberText(0.1), "0.1");
    EXPECT_EQ(numberText(52.35), "52.35");
    EXPECT_EQ(numberText(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(numberText(1e-5), "1e-05");
}
