#pragma once
// Draws labels on any painter whose device has a known resolution: the PDF
// writer, a printer, the preview's image. Positions come in millimetres, font
// sizes in points; marked-up names are drawn as the screen shows them.

#include "exchange/labels/labelcodes.h"
#include "exchange/labels/labeldata.h"
#include "exchange/labels/labelplace.h"

#include <QHash>

class QPainter;
class QPaintDevice;

namespace exchange::labels {

struct LabelMarks {
    bool cut = false;          // a text was cut with an ellipsis
    bool codeLeftOut = false;  // a code did not fit at the smallest module
    bool marked() const { return cut || codeLeftOut; }
};

class LabelPainter {
public:
    LabelPainter(QPainter& p, double dotsPerMm) : p_(p), dpmm_(dotsPerMm) {}

    LabelMarks paintLabel(const Layout& layout, const QRectF& labelMm, const LabelRecord& r);
    // every label of one page; the preview also outlines the places and marks the cut labels
    std::vector<LabelMarks> paintPage(const Layout& layout, const std::vector<Placement>& run, int page,
                                      const std::vector<LabelRecord>& records, bool preview);
    // what a label would look like, without drawing it
    LabelMarks check(const Layout& layout, const LabelRecord& r);

private:
    const Symbol& symbol(SymbolKind kind, const QString& text);
    LabelMarks drawOrCheck(const Layout& layout, const QRectF& labelMm, const LabelRecord& r, bool draw);

    QPainter& p_;
    double dpmm_;
    QHash<QString, Symbol> symbols_;
};

// dots per millimetre of a paint device
double dotsPerMm(const QPaintDevice& d);

}  // namespace exchange::labels
