/*
 * Draws and measures labels for any paint device from millimetre positions, using the device's
 * dots per mm. drawOrCheck does the work for every field and both codes: paintLabel draws at a
 * label's place, and check only measures a label at the origin. paintPage loops over one page's
 * placements and, for the preview, adds place outlines and red marks on marked labels. Encoded
 * code symbols are cached per painter by kind and text.
 */
#include "exchange/labels/labelpaint.h"

#include "controls/keplet_layout.h"
#include "exchange/labels/labelfit.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace exchange::labels {
namespace {

// A breve or a caret marks text that must go through the keplet layout instead of plain text
// drawing.
bool hasMarkup(const QString& s) { return s.contains(controls::kBreve) || s.contains(QLatin1Char('^')); }

QFont labelFont(const Layout& l, const FieldSpec& f, int size)
{
    QFont font(l.family);
    font.setPointSize(size);
    font.setBold(f.bold);
    return font;
}

}  // namespace

double dotsPerMm(const QPaintDevice& d) { return d.logicalDpiX() / 25.4; }

const Symbol& LabelPainter::symbol(SymbolKind kind, const QString& text)
{
    // The key joins kind and text, so each copy of a label reuses one encoding per code kind.
    const QString key = QString::number(int(kind)) + QLatin1Char('|') + text;
    auto it = symbols_.find(key);
    if (it == symbols_.end()) it = symbols_.insert(key, encodeSymbol(kind, text));
    return *it;
}

LabelMarks LabelPainter::paintLabel(const Layout& layout, const QRectF& labelMm, const LabelRecord& r)
{
    return drawOrCheck(layout, labelMm, r, true);
}

LabelMarks LabelPainter::check(const Layout& layout, const LabelRecord& r)
{
    // Measuring needs only the label's size, so the label is placed at the origin.
    return drawOrCheck(layout, QRectF(QPointF(0, 0), layout.label), r, false);
}

LabelMarks LabelPainter::drawOrCheck(const Layout& layout, const QRectF& labelMm, const LabelRecord& r, bool draw)
{
    LabelMarks marks;
    QPaintDevice* device = p_.device();
    const QPointF at = labelMm.topLeft();
    for (const FieldSpec& f : layout.fields) {
        const QString value = r.text(f.field);
        // Empty or blank values draw nothing, including their caption.
        if (value.trimmed().isEmpty()) continue;
        const QString text = f.caption + value;
        const bool markup = hasMarkup(text);
        // Widths come in device pixels and are divided by dots per mm, so fitText compares them
        // with the box width in millimetres.
        const auto width = [&](const QString& t, int size) -> double {
            const QFont font = labelFont(layout, f, size);
            if (markup) {
                const controls::QtKepletMetrics metrics(font, device);
                return controls::layoutKeplet(t, size, layout.family, metrics).endX / dpmm_;
            }
            return QFontMetricsF(font, device).horizontalAdvance(t) / dpmm_;
        };
        const Fitted fit = fitText(text, f.size, f.floor, f.box.width(), width);
        // A single cut field makes the whole label count as cut.
        marks.cut = marks.cut || fit.cut;
        if (!draw) continue;
        const QFont font = labelFont(layout, f, fit.size);
        // The field box is moved to the label's place and scaled from millimetres to device
        // pixels.
        const QRectF box((at + f.box.topLeft()) * dpmm_, f.box.size() * dpmm_);
        if (markup) {
            const controls::QtKepletMetrics metrics(font, device);
            const controls::KepletLayout runs = controls::layoutKeplet(fit.text, fit.size, layout.family, metrics, {false, 0.75, 0});
            paintKeplet(p_, box.toRect(), runs, font);
        } else {
            p_.setFont(font);
            p_.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fit.text);
        }
    }
    const QString code = r.code();
    const Symbol& two = symbol(kindOf(layout.symbol), code);
    const Symbol& bar = symbol(SymbolKind::Code128, code);
    const QRectF twoBox(at + layout.symbolBox.topLeft(), layout.symbolBox.size());
    const QRectF barBox(at + layout.barBox.topLeft(), layout.barBox.size());
    if (draw) {
        p_.save();
        // Antialiasing is off while the codes are drawn, so module edges stay sharp; save and
        // restore bring the previous hint back.
        p_.setRenderHint(QPainter::Antialiasing, false);
        // drawSymbol returning false means that code was not drawn, which marks the label.
        if (!drawSymbol(p_, two, twoBox, dpmm_)) marks.codeLeftOut = true;
        if (!drawSymbol(p_, bar, barBox, dpmm_)) marks.codeLeftOut = true;
        p_.restore();
    } else {
        // Without drawing, a module size of zero or less for either code counts as a code left
        // out.
        marks.codeLeftOut = moduleSize(two, twoBox, 1.0) <= 0 || moduleSize(bar, barBox, 1.0) <= 0;
    }
    return marks;
}

std::vector<LabelMarks> LabelPainter::paintPage(const Layout& layout, const std::vector<Placement>& run, int page,
                                                const std::vector<LabelRecord>& records, bool preview)
{
    std::vector<LabelMarks> out;
    // The preview outlines every place on the page in light grey, including free ones.
    if (preview) {
        p_.save();
        p_.setPen(QPen(QColor(200, 200, 200), 0));
        p_.setBrush(Qt::NoBrush);
        for (int slot = 0; slot < layout.perPage(); ++slot) {
            const QRectF r = slotRect(layout, slot);
            p_.drawRect(QRectF(r.topLeft() * dpmm_, r.size() * dpmm_));
        }
        p_.restore();
    }
    p_.setPen(Qt::black);
    for (const Placement& pl : run) {
        // Placements on other pages, or pointing past the records, are skipped, so the result
        // holds one entry per label drawn, in run order.
        if (pl.page != page || pl.record < 0 || pl.record >= int(records.size())) continue;
        const LabelMarks m = paintLabel(layout, pl.rect, records[size_t(pl.record)]);
        out.push_back(m);
        if (preview && m.marked()) {
            // the preview marks a cut label: a red frame and a corner
            p_.save();
            const QRectF r(pl.rect.topLeft() * dpmm_, pl.rect.size() * dpmm_);
            // The frame is 0.4 mm wide but never thinner than one pixel.
            p_.setPen(QPen(QColor(220, 0, 0), std::max(1.0, 0.4 * dpmm_)));
            p_.setBrush(Qt::NoBrush);
            // The frame is drawn one pixel inside the label's edge.
            p_.drawRect(r.adjusted(1, 1, -1, -1));
            p_.setBrush(QColor(220, 0, 0));
            // The filled corner is a triangle with 3 mm legs at the label's top-right corner.
            const double c = 3 * dpmm_;
            p_.drawPolygon(QPolygonF({r.topRight(), r.topRight() + QPointF(-c, 0), r.topRight() + QPointF(0, c)}));
            p_.restore();
            p_.setPen(Qt::black);
        }
    }
    return out;
}

}  // namespace exchange::labels
