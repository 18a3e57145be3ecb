/*
 * Turns a diagram's settings into what is drawn and exported. neededElements lists the element
 * names a kind reads. buildDiagram maps the axis or corner names to columns and calls collect. For
 * TAS, x-y, spider or ternary it then fills the axes, scene geometry, title and the quantity names
 * used as CSV headers. After the kind-specific part, it copies the scene range and logarithmic
 * flags from the axes. It also sorts the points into coloured groups by sample type or locality,
 * and sets the left-out text. markupHtml turns element markup into HTML subscripts and
 * superscripts for captions.
 */
#include "diagrams/diagram_kind.h"

#include "controls/keplet_layout.h"
#include "diagrams/oxide_factors.h"
#include "diagrams/tas_fields.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace diagrams {
namespace {

// localities beyond the largest few share one legend entry, so the legend stays readable
constexpr int kLocalityGroups = 12;

QStringList parts(const QString& corner)
{
    // kAlkalis stands for the sum Na2O + K2O; any other name is a single part.
    if (corner == kAlkalis) return {QStringLiteral("Na2O"), QStringLiteral("K2O")};
    return {corner};
}

Quantity quantity(const ChemValues& v, const QString& corner)
{
    Quantity q;
    // One column per part, in the order of parts(), so a quantity sums these columns.
    for (const QString& e : parts(corner)) q.push_back(v.column(e));
    return q;
}

QString captionHtml(const QString& corner, const MarkupOf& markup)
{
    QStringList out;
    // For alkalis this gives the marked-up "Na2O + K2O".
    for (const QString& e : parts(corner)) out << markupHtml(markup(e));
    return out.join(QStringLiteral(" + "));
}

// the groups of the points: sample types in their code order, or the largest localities
void assignGroups(const ChemValues& v, const PlotSet& set, ColourBy by, Diagram& d)
{
    // key[i] is the index in d.groups of point i's group and becomes scene.group.
    std::vector<int> key(set.points.size());
    if (by == ColourBy::SampleType) {
        std::vector<std::pair<int, QString>> types;
        for (const PlotPoint& p : set.points) {
            const SampleRow& s = v.samples[size_t(p.sample)];
            if (std::none_of(types.begin(), types.end(), [&](const auto& t) { return t.first == s.type; }))
                types.emplace_back(s.type, s.typeName);
        }
        // The pairs sort by type code first, so the groups follow code order, not the order of
        // first appearance.
        std::sort(types.begin(), types.end());
        for (const auto& t : types) d.groups << t.second;
        for (size_t i = 0; i < set.points.size(); ++i) {
            const int type = v.samples[size_t(set.points[i].sample)].type;
            // Every point's type was collected above, so the search always finds it.
            key[i] = int(std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.first == type; }) - types.begin());
        }
    } else {
        QHash<QString, int> count;
        // Localities are counted per point, so a sample with several analyses weighs more than one
        // with a single mean.
        for (const PlotPoint& p : set.points) ++count[v.samples[size_t(p.sample)].locality];
        QStringList names = count.keys();
        std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
            // Sorted by count descending, then by name for equal counts.
            return count[a] != count[b] ? count[a] > count[b] : a < b;
        });
        // With more than 12 localities only the 12 largest keep their own entry. The points of the
        // rest get key 12, the extra "Other localities" group. Example: 15 localities give groups
        // 0–11 plus "Other localities".
        const bool rest = names.size() > kLocalityGroups;
        if (rest) names = names.mid(0, kLocalityGroups);
        // The empty locality still matches by its empty name below; only its label changes.
        for (const QString& n : names) d.groups << (n.isEmpty() ? QStringLiteral("No locality") : n);
        if (rest) d.groups << QStringLiteral("Other localities");
        for (size_t i = 0; i < set.points.size(); ++i) {
            const int at = int(names.indexOf(v.samples[size_t(set.points[i].sample)].locality));
            key[i] = at >= 0 ? at : int(names.size());
        }
    }
    d.scene.group = key;
    for (int g = 0; g < d.groups.size(); ++g) d.scene.groupColours.push_back(groupColour(g));
}

// a range with a margin around the values; decades for a logarithmic axis
std::pair<double, double> span(std::vector<double> vals, bool log)
{
    // Zero, negative and NaN values are dropped before the range is taken, so no logarithm of them
    // is ever computed.
    vals.erase(std::remove_if(vals.begin(), vals.end(), [](double v) { return !usable(v); }), vals.end());
    if (vals.empty()) return log ? std::pair{1.0, 10.0} : std::pair{0.0, 1.0};
    const auto [lo, hi] = std::minmax_element(vals.begin(), vals.end());
    // The ends are rounded out to whole decades; values 3.2 to 450 give 1 to 1000. The 1e-9 pushes
    // an exact decade up one: a top of 100 gives 1000.
    if (log) return {std::pow(10, std::floor(std::log10(*lo))), std::pow(10, std::ceil(std::log10(*hi) + 1e-9))};
    // A linear range gets a 5 % margin, or 1 when all values are equal: 40–60 gives 39–61, and 5
    // alone gives 4–6. The low end never goes below 0.
    const double pad = (*hi - *lo) * 0.05 + (*hi == *lo ? 1 : 0);
    return {std::max(0.0, *lo - pad), *hi + pad};
}

Axis axis(const QString& title, double lo, double hi, bool log = false, bool visible = true)
{
    Axis a;
    a.title = title;
    a.lo = lo;
    a.hi = hi;
    a.log = log;
    a.visible = visible;
    return a;
}

}  // namespace

QStringList neededElements(const DiagramSettings& s)
{
    QStringList out;
    switch (s.kind) {
    case Kind::Tas: out = {QStringLiteral("SiO2"), QStringLiteral("Na2O"), QStringLiteral("K2O")}; break;
    case Kind::XY: out = {s.x, s.y}; break;
    case Kind::Spider:
        // The reference elements come first, then the oxides of those that have one;
        // removeDuplicates keeps each first occurrence.
        for (const ReferenceValue& r : referenceValues(s.reference)) out << QLatin1String(r.element);
        // K, P and Ti are mostly reported as K2O, P2O5 and TiO2
        for (const ReferenceValue& r : referenceValues(s.reference))
            if (const QString oxide = oxideOf(QLatin1String(r.element)); !oxide.isEmpty()) out << oxide;
        break;
    // Ternary corners are expanded, so an alkalis corner asks for Na2O and K2O.
    case Kind::Ternary: out = parts(s.top) + parts(s.left) + parts(s.right); break;
    }
    out.removeDuplicates();
    return out;
}

Diagram buildDiagram(const ChemValues& v, const DiagramSettings& s, const MarkupOf& markup)
{
    Diagram d;
    std::vector<Quantity> qs;
    switch (s.kind) {
    case Kind::Tas: {
        // The order SiO2 then alkalis is what classifyTas and csvText read as values[0] and
        // values[1].
        qs = {quantity(v, QStringLiteral("SiO2")), quantity(v, kAlkalis)};
        d.set = collect(v, qs, s.averaging, true);
        d.title = QStringLiteral("TAS (Le Bas et al. 1986)");
        // The TAS axes are fixed at 35–80 and 0–16 wt%, whatever the data.
        d.x = axis(markupHtml(markup(QStringLiteral("SiO2"))) + QStringLiteral(" (wt%)"), 35, 80);
        d.y = axis(captionHtml(kAlkalis, markup) + QStringLiteral(" (wt%)"), 0, 16);
        for (const TasField& f : tasFields()) d.scene.outlines.push_back({f.vertices, true, f.name, f.label});
        for (const PlotPoint& p : d.set.points) d.scene.points.emplace_back(p.values[0], p.values[1]);
        d.quantities = {QStringLiteral("SiO2"), kAlkalis};
        break;
    }
    case Kind::XY: {
        qs = {quantity(v, s.x), quantity(v, s.y)};
        d.set = collect(v, qs, s.averaging, true);
        std::vector<double> xs, ys;
        for (const PlotPoint& p : d.set.points) {
            xs.push_back(p.values[0]);
            ys.push_back(p.values[1]);
            d.scene.points.emplace_back(p.values[0], p.values[1]);
        }
        const auto [x0, x1] = span(xs, s.logX);
        const auto [y0, y1] = span(ys, s.logY);
        d.x = axis(markupHtml(markup(s.x)), x0, x1, s.logX);
        d.y = axis(markupHtml(markup(s.y)), y0, y1, s.logY);
        d.title = s.x + QStringLiteral(" – ") + s.y;
        d.quantities = {s.x, s.y};
        break;
    }
    case Kind::Spider: {
        const auto& ref = referenceValues(s.reference);
        // The spider's quantities are looked up in, and collected from, the copy returned by
        // withElementsFromOxides, not v.
        const ChemValues elements = withElementsFromOxides(v);
        for (const ReferenceValue& r : ref) qs.push_back(quantity(elements, QLatin1String(r.element)));
        // Without needAll a sample's line is kept when any element is present; missing ones stay
        // NaN and leave gaps.
        d.set = collect(elements, qs, s.averaging, false);
        std::vector<double> all;
        for (const PlotPoint& p : d.set.points) {
            std::vector<QPointF> line;
            for (size_t i = 0; i < ref.size(); ++i) {
                // Each value is divided by its reference value in ppm: 20 with a reference of 10
                // plots at 2. The x coordinate is the element's position.
                const double n = std::isnan(p.values[i]) ? kMissing : p.values[i] / ref[i].ppm;
                line.emplace_back(double(i), n);
                all.push_back(n);
            }
            d.scene.lines.push_back(std::move(line));
        }
        const auto [y0, y1] = span(all, true);
        // From -0.5 to n - 0.5, so each of the n categories sits centred on its index.
        d.x = axis(QString(), -0.5, double(ref.size()) - 0.5);
        for (const ReferenceValue& r : ref) d.x.categories << markupHtml(markup(QLatin1String(r.element)));
        // the layer draws the names, every one of them (element names carry no markup)
        for (const ReferenceValue& r : ref) d.scene.categories << QLatin1String(r.element);
        // Always logarithmic, over whole decades of the normalised values.
        d.y = axis(QStringLiteral("Sample / ") + referenceCaption(s.reference), y0, y1, true);
        d.title = QStringLiteral("Normalised to ") + referenceCaption(s.reference).toLower() +
                  QStringLiteral(" (Sun and McDonough 1989)");
        for (const ReferenceValue& r : ref) d.quantities << QLatin1String(r.element);
        break;
    }
    case Kind::Ternary: {
        qs = {quantity(v, s.top), quantity(v, s.left), quantity(v, s.right)};
        d.set = collect(v, qs, s.averaging, true);
        const double h = std::sqrt(3.0) / 2;
        // The ternary axes are hidden; their margins leave room for the corner labels.
        d.x = axis(QString(), -0.08, 1.08, false, false);
        d.y = axis(QString(), -0.1, h + 0.1, false, false);
        // Equal scales on both axes keep the triangle equilateral.
        d.scene.equalAspect = true;
        Outline frame{{{0, 0}, {1, 0}, {0.5, h}}, true, {}, {}};
        d.scene.outlines.push_back(frame);
        // grid lines at every 20 %
        for (int k = 1; k < 5; ++k) {
            const double f = k / 5.0;
            // The three lines at share f each hold one part constant. The first keeps top at f, a
            // horizontal line at height f·h. The next two keep left and right at f, parallel to
            // the other sides.
            d.scene.outlines.push_back({{ternaryPosition(f, 1 - f, 0), ternaryPosition(f, 0, 1 - f)}, false, {}, {}});
            d.scene.outlines.push_back({{ternaryPosition(0, f, 1 - f), ternaryPosition(1 - f, f, 0)}, false, {}, {}});
            d.scene.outlines.push_back({{ternaryPosition(0, 1 - f, f), ternaryPosition(1 - f, 0, f)}, false, {}, {}});
        }
        // Outlines with no vertices carry only a label: the top name goes above the apex, the
        // others below their corners.
        d.scene.outlines.push_back({{}, false, s.top, {0.5, h + 0.05}});
        d.scene.outlines.push_back({{}, false, s.left, {0.0, -0.05}});
        d.scene.outlines.push_back({{}, false, s.right, {1.0, -0.05}});
        // The argument order top, left, right matches the order of qs above.
        for (const PlotPoint& p : d.set.points) d.scene.points.push_back(ternaryPosition(p.values[0], p.values[1], p.values[2]));
        d.title = s.top + QStringLiteral(" – ") + s.left + QStringLiteral(" – ") + s.right;
        d.quantities = {s.top, s.left, s.right};
        break;
    }
    }
    // The scene range and log flags come from the axes every kind set above.
    d.scene.range = QRectF(QPointF(d.x.lo, d.y.lo), QPointF(d.x.hi, d.y.hi));
    d.scene.logX = d.x.log;
    d.scene.logY = d.y.log;
    assignGroups(v, d.set, s.colourBy, d);
    d.leftOut = leftOutText(v, d.set);
    return d;
}

// Each marker switches into its mode from normal text, or back to normal from either mode, closing
// whichever tag is open. "Na", breve, "2", breve, "O" becomes Na<sub>2</sub>O. Other characters
// are HTML-escaped, and a mode still open at the end is closed.
QString markupHtml(const QString& markup)
{
    QString out;
    enum { Normal,
           Sub,
           Sup } mode = Normal;
    for (const QChar c : markup) {
        if (c == controls::kBreve) {
            out += mode == Normal ? QStringLiteral("<sub>") : mode == Sub ? QStringLiteral("</sub>")
                                                                          : QStringLiteral("</sup>");
            mode = mode == Normal ? Sub : Normal;
        } else if (c == QLatin1Char('^')) {
            out += mode == Normal ? QStringLiteral("<sup>") : mode == Sup ? QStringLiteral("</sup>")
                                                                          : QStringLiteral("</sub>");
            mode = mode == Normal ? Sup : Normal;
        } else {
            out += QString(c).toHtmlEscaped();
        }
    }
    if (mode == Sub) out += QStringLiteral("</sub>");
    if (mode == Sup) out += QStringLiteral("</sup>");
    return out;
}

QColor groupColour(int i)
{
    static const QColor colours[] = {
        QColor(0x1f, 0x77, 0xb4),
        QColor(0xd6, 0x27, 0x28),
        QColor(0x2c, 0xa0, 0x2c),
        QColor(0xff, 0x7f, 0x0e),
        QColor(0x94, 0x67, 0xbd),
        QColor(0x8c, 0x56, 0x4b),
        QColor(0xe3, 0x77, 0xc2),
        QColor(0x7f, 0x7f, 0x7f),
        QColor(0xbc, 0xbd, 0x22),
        QColor(0x17, 0xbe, 0xcf),
        QColor(0x39, 0x3b, 0x79),
        QColor(0x63, 0x79, 0x39),
        QColor(0xad, 0x49, 0x4a),
    };
    // There are 13 colours and the index wraps, so group 13 reuses the colour of group 0.
    return colours[size_t(i) % std::size(colours)];
}

}  // namespace diagrams
