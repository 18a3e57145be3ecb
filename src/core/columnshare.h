#pragma once
// The share of a list's width among its columns, the rule every list and grid of
// the program fits its columns by: each column its need while they all fit; when
// they do not, the widest give way first, down to one common width, so that the
// short columns (IDs, dates, names) stay whole and long texts are cut. No column
// goes below the smaller of its need and its floor; beyond that the list scrolls.

#include <vector>

namespace core {

// Pure, for the tests: the widths that share avail among columns needing need[i],
// none below min(need[i], floor[i]) (a floor missing: the need).
std::vector<int> shareColumns(const std::vector<int>& need, const std::vector<int>& floor, int avail);

}  // namespace core
