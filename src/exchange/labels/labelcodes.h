#pragma once
// The codes of a label, encoded by libzint: a 2-D symbol (QR or Data Matrix) and
// a Code 128 line. A symbol is kept as its dark modules in module units, so it is
// drawn at any size as sharp rectangles; it is drawn only where its modules get
// at least minModuleMm and its quiet zones fit, never smaller.

#include "exchange/labels/labellayout.h"

#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace exchange::labels {

enum class SymbolKind { QR,
                        DataMatrix,
                        Code128 };

struct Symbol {
    SymbolKind kind = SymbolKind::QR;
    int columns = 0;           // modules across
    int rows = 0;              // modules down (1 for Code 128: its bars span the height)
    std::vector<QRectF> dark;  // in modules
    QString error;             // why nothing was encoded
    bool ok() const { return error.isEmpty() && columns > 0; }
    // modules of light margin each side: 4 for QR, 2 for Data Matrix, 10 for Code 128
    int quiet() const;
};

Symbol encodeSymbol(SymbolKind kind, const QString& text);

// The module size (mm) the symbol gets in the box: as large as the box allows with
// the quiet zones, at most maxModuleMm; 0 when even minModuleMm does not fit.
double moduleSize(const Symbol& s, const QRectF& boxMm, double maxModuleMm);

// Draws the symbol centred in the box (mm, turned into device units by dotsPerMm)
// and returns false when it does not fit; nothing is drawn then.
bool drawSymbol(QPainter& p, const Symbol& s, const QRectF& boxMm, double dotsPerMm);

// the 2-D kind a layout asks for
inline SymbolKind kindOf(Symbol2D s) { return s == Symbol2D::QR ? SymbolKind::QR : SymbolKind::DataMatrix; }

}  // namespace exchange::labels
