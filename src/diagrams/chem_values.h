#pragma once
// The chemical values of the listed samples as the diagrams use them, and the
// rules that turn them into plotted points: each analysis a point or the mean per
// sample, values missing or below detection left out and counted.
//
// A value below detection is stored as zero or as a negative number (the limit
// with a minus sign, as laboratories report "<0.01"); like a missing value it is
// no concentration, so it never enters a sum, a mean or a logarithm.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>
#include <vector>

namespace diagrams {

inline constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
inline bool usable(double v) { return v > 0; }  // false for NaN too

struct SampleRow {
    int id = 0;
    QString name;
    int type = 0;  // mint_jel: 1 geological, 2 archaeological, 3 other
    QString typeName;
    QString locality;  // "" without one
};

struct AnalysisRow {
    int sample = 0;              // index into ChemValues::samples
    int alkmetId = 0;            // 0: the sample has no analysis
    std::vector<double> values;  // one per element read, NaN where none is stored
};

struct ChemValues {
    QStringList elements;  // plain names (elemt.elem_nev), in the order of the values
    std::vector<SampleRow> samples;
    std::vector<AnalysisRow> analyses;  // grouped by sample, in the samples' order
    int column(const QString& element) const { return int(elements.indexOf(element)); }
};

// A plotted quantity: one element or oxide, or the sum of several (Na2O + K2O).
using Quantity = std::vector<int>;  // columns of ChemValues::elements

enum class Averaging { EachAnalysis,
                       MeanPerSample };

struct PlotPoint {
    int sample = 0;              // index into ChemValues::samples
    int alkmetId = 0;            // 0 for the mean of a sample
    std::vector<double> values;  // one per quantity; NaN where the quantity is left out
};

struct PlotSet {
    std::vector<PlotPoint> points;
    // per column of ChemValues::elements that a quantity uses: the samples with no
    // usable value of it in any analysis; -1 for the columns no quantity uses
    std::vector<int> samplesWithout;
    int samplesPlotted = 0;
};

// The points of the quantities. With needAll a point needs every quantity (an x-y,
// TAS or ternary diagram); otherwise one quantity is enough (a spider line, which
// skips the elements it lacks).
PlotSet collect(const ChemValues& values, const std::vector<Quantity>& quantities, Averaging averaging, bool needAll);

// "12 samples without SiO2, 1 sample without K2O"; "" when nothing is left out
QString leftOutText(const ChemValues& values, const PlotSet& set);

// Where a composition sits in a triangle of side 1 with its corners at
// left (0, 0), right (1, 0) and top (0.5, sqrt(3)/2); the parts need not sum to 1.
QPointF ternaryPosition(double top, double left, double right);

// A number as the shortest text that reads back as the same double (how the
// server writes a double precision value).
QString numberText(double v);

}  // namespace diagrams
