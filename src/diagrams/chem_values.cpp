/*
 * Turns the analyses of the listed samples into plotted points. collect walks the samples in order
 * and moves one running index through the analyses, so the analyses must come grouped by sample in
 * the samples' order. For each sample it sums the usable values of every column a quantity uses.
 * It then either emits one point per analysis or one point of the per-column means, and counts the
 * samples that had no usable value of a column. leftOutText turns those counts into a sentence,
 * and the last two functions place a composition in a triangle and print a number.
 */
#include "diagrams/chem_values.h"

#include <QLocale>

namespace diagrams {
namespace {

// A sum such as Na2O + K2O is missing as a whole when any of its parts is missing or below
// detection: Na2O 3.1 with K2O -0.01 gives NaN, not 3.1.
double quantityValue(const std::vector<double>& row, const Quantity& q)
{
    double sum = 0;
    for (int c : q) {
        const double v = row[size_t(c)];
        if (!usable(v)) return kMissing;
        sum += v;
    }
    return sum;
}

// NaN marks a left-out quantity. With needAll every quantity must be present; otherwise one is
// enough.
bool keep(const std::vector<double>& values, bool needAll)
{
    bool any = false, all = true;
    for (double v : values) {
        const bool ok = !std::isnan(v);
        any = any || ok;
        all = all && ok;
    }
    return needAll ? all : any;
}

}  // namespace

PlotSet collect(const ChemValues& values, const std::vector<Quantity>& quantities, Averaging averaging, bool needAll)
{
    PlotSet out;
    const size_t ncol = size_t(values.elements.size());
    std::vector<bool> used(ncol, false);
    for (const Quantity& q : quantities)
        for (int c : q) used[size_t(c)] = true;
    // -1 marks the columns no quantity uses, so leftOutText skips them; used columns start at 0
    // and count up.
    out.samplesWithout.assign(ncol, -1);
    for (size_t c = 0; c < ncol; ++c)
        if (used[c]) out.samplesWithout[c] = 0;

    std::vector<double> sum(ncol), mean(ncol);
    std::vector<int> count(ncol);
    std::vector<double> q(quantities.size());
    // a is not reset per sample: each pass of the inner loop stops at the first analysis of a
    // later sample.
    size_t a = 0;
    for (int s = 0; s < int(values.samples.size()); ++s) {
        std::fill(sum.begin(), sum.end(), 0.0);
        std::fill(count.begin(), count.end(), 0);
        bool plotted = false;
        for (; a < values.analyses.size() && values.analyses[a].sample == s; ++a) {
            const AnalysisRow& row = values.analyses[a];
            // An alkmetId of 0 adds no values, so a sample with only such a row counts as without
            // every used column.
            if (row.alkmetId == 0) continue;
            for (size_t c = 0; c < ncol; ++c)
                if (used[c] && usable(row.values[c])) {
                    sum[c] += row.values[c];
                    ++count[c];
                }
            if (averaging != Averaging::EachAnalysis) continue;
            for (size_t i = 0; i < quantities.size(); ++i) q[i] = quantityValue(row.values, quantities[i]);
            if (!keep(q, needAll)) continue;
            out.points.push_back({s, row.alkmetId, q});
            plotted = true;
        }
        for (size_t c = 0; c < ncol; ++c) {
            if (used[c] && count[c] == 0) ++out.samplesWithout[c];
            // A column with no usable value gets a NaN mean. Example: SiO2 50, 52 and -0.1 in
            // three analyses gives count 2 and mean 51.
            mean[c] = count[c] ? sum[c] / count[c] : kMissing;
        }
        if (averaging == Averaging::MeanPerSample) {
            for (size_t i = 0; i < quantities.size(); ++i) q[i] = quantityValue(mean, quantities[i]);
            if (keep(q, needAll)) {
                out.points.push_back({s, 0, q});
                plotted = true;
            }
        }
        // Counts samples with at least one point, not points.
        if (plotted) ++out.samplesPlotted;
    }
    return out;
}

QString leftOutText(const ChemValues& values, const PlotSet& set)
{
    QStringList parts;
    for (int c = 0; c < int(set.samplesWithout.size()); ++c) {
        const int n = set.samplesWithout[size_t(c)];
        if (n <= 0) continue;
        parts << QStringLiteral("%1 %2 without %3")
                     .arg(n)
                     .arg(n == 1 ? QStringLiteral("sample") : QStringLiteral("samples"), values.elements[c]);
    }
    return parts.join(QStringLiteral(", "));
}

// The parts are divided by their sum, so only proportions matter: top 0, left 0, right 2 gives (1,
// 0), and top 3 alone gives (0.5, sqrt(3)/2).
QPointF ternaryPosition(double top, double left, double right)
{
    const double s = top + left + right;
    return {(right + top / 2) / s, top * (std::sqrt(3.0) / 2) / s};
}

QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

}  // namespace diagrams
