/*
 * Fits one text into a width by trying each point size from the given one down to the floor. If
 * none fits, it keeps the longest trimmed beginning that still fits with an ellipsis at the floor
 * size.
 */
#include "exchange/labels/labelfit.h"

#include <algorithm>

namespace exchange::labels {

Fitted fitText(const QString& text, int size, int floor, double room, const std::function<double(const QString&, int)>& width)
{
    floor = std::min(floor, size);
    for (int s = size; s >= floor; --s)
        if (width(text, s) <= room) return {text, s, false};
    // the longest beginning that fits with the ellipsis after it
    const QString ellipsis(QChar(0x2026));
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounding up keeps mid above lo, so lo = mid always narrows the range. lo may end at 0,
        // which leaves only the ellipsis.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (width(text.left(mid).trimmed() + ellipsis, floor) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return {text.left(lo).trimmed() + ellipsis, floor, true};
}

}  // namespace exchange::labels
