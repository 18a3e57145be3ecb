#pragma once
// Where each label of a print run goes: the samples in their order, each as many
// times as the copies say, filling a page row by row from the chosen first
// position (the places before it are used already), then the next pages.

#include "exchange/labels/labellayout.h"

#include <vector>

namespace exchange::labels {

struct Placement {
    int page = 0;    // from 0
    int slot = 0;    // place on the page, from 0, row by row
    int record = 0;  // which sample, index into the run's samples
    QRectF rect;     // mm on the page
};

// firstPosition counts from 1 and is kept inside 1 .. perPage; copies at least 1
std::vector<Placement> placeLabels(const Layout& layout, int samples, int copies, int firstPosition);

// the rectangle of a place on the page
QRectF slotRect(const Layout& layout, int slot);

// how many pages the placements fill
int pageCount(const std::vector<Placement>& placements);

}  // namespace exchange::labels
