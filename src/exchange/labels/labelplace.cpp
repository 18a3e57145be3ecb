/*
 * Computes where labels go on the sheets. slotRect turns a place number into a millimetre
 * rectangle, row by row across the columns. placeLabels walks one running position over every copy
 * of every sample, and pageCount reads the page of the last placement.
 */
#include "exchange/labels/labelplace.h"

#include <algorithm>

namespace exchange::labels {

QRectF slotRect(const Layout& layout, int slot)
{
    const int row = slot / layout.columns;
    const int col = slot % layout.columns;
    return {layout.first.x() + col * layout.pitch.width(), layout.first.y() + row * layout.pitch.height(), layout.label.width(),
            layout.label.height()};
}

std::vector<Placement> placeLabels(const Layout& layout, int samples, int copies, int firstPosition)
{
    std::vector<Placement> out;
    const int perPage = std::max(1, layout.perPage());
    copies = std::max(1, copies);
    // The running position counts from 0. Example: with 24 places and first place 23, two samples
    // of two copies take positions 22, 23, 24 and 25, that is places 22 and 23 on page 0 and
    // places 0 and 1 on page 1.
    int at = std::clamp(firstPosition, 1, perPage) - 1;
    out.reserve(size_t(std::max(0, samples)) * size_t(copies));
    for (int s = 0; s < samples; ++s)
        for (int c = 0; c < copies; ++c, ++at) {
            const int slot = at % perPage;
            out.push_back({at / perPage, slot, s, slotRect(layout, slot)});
        }
    return out;
}

// Placements rise in page order, so the last one has the highest page.
int pageCount(const std::vector<Placement>& placements) { return placements.empty() ? 0 : placements.back().page + 1; }

}  // namespace exchange::labels
