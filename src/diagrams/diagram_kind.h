#pragma once
// A diagram as the user sets it up, and what it draws: the quantities read, the
// scene of the plot layer, the axes' titles and the groups of the legend.

#include "diagrams/chem_values.h"
#include "diagrams/plot_layer.h"
#include "diagrams/reference_values.h"

#include <QColor>
#include <QStringList>

namespace diagrams {

enum class Kind { Tas,
                  XY,
                  Spider,
                  Ternary };
enum class ColourBy { SampleType,
                      Locality };

// the sum of Na2O and K2O offered as one corner of a ternary diagram (AFM's A)
inline const QString kAlkalis = QStringLiteral("Na2O+K2O");

struct DiagramSettings {
    Kind kind = Kind::Tas;
    QString x = QStringLiteral("SiO2"), y = QStringLiteral("MgO");  // plain names
    bool logX = false, logY = false;
    Reference reference = Reference::Chondrite;
    QString top = QStringLiteral("FeOt"), left = kAlkalis, right = QStringLiteral("MgO");
    Averaging averaging = Averaging::MeanPerSample;
    ColourBy colourBy = ColourBy::SampleType;
};

// the elements the diagram needs read (plain names, no repeats)
QStringList neededElements(const DiagramSettings& s);

struct Axis {
    QString title;  // HTML (formula markup turned into sub- and superscripts)
    double lo = 0, hi = 1;
    bool log = false;
    QStringList categories;  // a spider diagram's elements, at 0, 1, 2, ...
    bool visible = true;
};

struct Diagram {
    PlotScene scene;
    Axis x, y;
    QString title;
    QStringList groups;      // legend entries, in the scene's group order
    QStringList quantities;  // captions of the plotted quantities (CSV columns)
    PlotSet set;             // the plotted points (one per scene point or line)
    QString leftOut;         // "12 samples without SiO2"
};

// markup -> the names' HTML; plain names without markup come back as they are
using MarkupOf = std::function<QString(const QString& plain)>;

Diagram buildDiagram(const ChemValues& values, const DiagramSettings& s, const MarkupOf& markup);

// the formula markup of an element's name as HTML sub- and superscripts
QString markupHtml(const QString& markup);

// the colours of the groups, distinct and readable on white
QColor groupColour(int i);

}  // namespace diagrams
