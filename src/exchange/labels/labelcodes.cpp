/*
 * Encodes label text as a barcode with libzint and draws it with QPainter. encodeSymbol asks zint
 * for a vector rendering and rescales its rectangles into module units. moduleSize picks one
 * module size for a millimetre box from the symbol's modules plus its quiet zones, capped and
 * checked against minModuleMm. drawSymbol uses that size to paint a white field, then the dark
 * modules, converting millimetres to device units. Code 128 is kept as one row whose bars are
 * stretched to the box height less one module at the top and the bottom.
 */
#include "exchange/labels/labelcodes.h"

#include <zint.h>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

namespace exchange::labels {
namespace {

struct SymbolDeleter {
    // Lets the unique_ptr free the zint symbol on every return path of encodeSymbol.
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

int zintSymbology(SymbolKind k)
{
    switch (k) {
    case SymbolKind::QR: return BARCODE_QRCODE;
    case SymbolKind::DataMatrix: return BARCODE_DATAMATRIX;
    case SymbolKind::Code128: return BARCODE_CODE128;
    }
    // A value outside the enum falls back to QR.
    return BARCODE_QRCODE;
}

// the longest side a Code 128 module gets: wider bars only make the line longer
constexpr double maxBarModuleMm = 0.5;

}  // namespace

int Symbol::quiet() const
{
    switch (kind) {
    case SymbolKind::QR: return 4;
    case SymbolKind::DataMatrix: return 2;
    case SymbolKind::Code128: return 10;
    }
    return 4;
}

Symbol encodeSymbol(SymbolKind kind, const QString& text)
{
    Symbol out;
    out.kind = kind;
    std::unique_ptr<zint_symbol, SymbolDeleter> z(ZBarcode_Create());
    if (!z) {
        out.error = QStringLiteral("no memory for the code");
        return out;
    }
    z->symbology = zintSymbology(kind);
    // In UNICODE_MODE zint takes UTF-8 input, hence the toUtf8 below.
    z->input_mode = UNICODE_MODE;
    // Without the human-readable text, the vector holds only bars or modules.
    z->show_hrt = 0;
    z->scale = 1;
    const QByteArray utf8 = text.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(z.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Return codes below ZINT_ERROR are warnings, and a symbol was still made.
    if (rc >= ZINT_ERROR || !z->vector || z->width <= 0) {
        out.error = QString::fromLatin1(z->errtxt);
        if (out.error.isEmpty()) out.error = QStringLiteral("the code could not be made");
        return out;
    }
    // the vector's units per module (zint draws a module two units wide at scale 1)
    const double unit = double(z->vector->width) / z->width;
    out.columns = z->width;
    out.rows = kind == SymbolKind::Code128 ? 1 : z->rows;
    for (const zint_vector_rect* r = z->vector->rectangles; r; r = r->next) {
        // Code 128 bars keep only their horizontal extent; each becomes one module tall, to be
        // stretched when drawn.
        if (kind == SymbolKind::Code128)
            out.dark.emplace_back(r->x / unit, 0, r->width / unit, 1);
        else
            out.dark.emplace_back(r->x / unit, r->y / unit, r->width / unit, r->height / unit);
    }
    return out;
}

double moduleSize(const Symbol& s, const QRectF& boxMm, double maxModuleMm)
{
    if (!s.ok()) return 0;
    // Example: a 25-module QR plus 2 × 4 quiet modules is 33 across, so a 33 mm box gives 1 mm
    // before the caps.
    const double across = s.columns + 2.0 * s.quiet();
    double m = boxMm.width() / across;
    if (s.kind != SymbolKind::Code128) m = std::min(m, boxMm.height() / (s.rows + 2.0 * s.quiet()));
    // A Code 128 module is capped at the smaller of maxModuleMm and 0.5 mm.
    m = std::min(m, s.kind == SymbolKind::Code128 ? std::min(maxModuleMm, maxBarModuleMm) : maxModuleMm);
    // The small tolerance keeps a size that reaches minModuleMm exactly from being lost to
    // rounding.
    return m + 1e-9 >= minModuleMm ? m : 0;
}

bool drawSymbol(QPainter& p, const Symbol& s, const QRectF& boxMm, double dotsPerMm)
{
    // A module is drawn at most 1 mm.
    const double m = moduleSize(s, boxMm, 1.0);
    if (m <= 0) return false;
    const double w = s.columns * m;
    // Code 128 bars fill the box height less one module at the top and the bottom.
    const double h = s.kind == SymbolKind::Code128 ? boxMm.height() - 2 * m : s.rows * m;
    const QPointF origin(boxMm.center().x() - w / 2, boxMm.center().y() - h / 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white field spans the full box height and the symbol's width plus its quiet zones on
    // each side, so the margin is painted light whatever lies under the box.
    p.drawRect(QRectF(QPointF(origin.x() - s.quiet() * m, boxMm.top()) * dotsPerMm,
                      QSizeF(w + 2 * s.quiet() * m, boxMm.height()) * dotsPerMm));
    p.setBrush(Qt::black);
    for (const QRectF& r : s.dark) {
        const double y = s.kind == SymbolKind::Code128 ? 0 : r.y() * m;
        const double height = s.kind == SymbolKind::Code128 ? h : r.height() * m;
        p.drawRect(QRectF((origin.x() + r.x() * m) * dotsPerMm, (origin.y() + y) * dotsPerMm, r.width() * m * dotsPerMm,
                          height * dotsPerMm));
    }
    // Restores the caller's pen and brush.
    p.restore();
    return true;
}

}  // namespace exchange::labels
