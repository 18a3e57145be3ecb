/*
 * Finds the largest common cap, by binary search, at which the capped widths sum to no more than
 * avail. Each column is held at least at min(need, floor). When even the floors overflow, the cap
 * stays 0 and every column sits at its floor.
 */
#include "core/columnshare.h"

#include <algorithm>
#include <numeric>

namespace core {

std::vector<int> shareColumns(const std::vector<int>& need, const std::vector<int>& floor, int avail)
{
    std::vector<int> w = need;
    const int total = std::accumulate(need.begin(), need.end(), 0);
    if (total <= avail) return w;
    auto floorOf = [&](size_t i) { return std::min(need[i], i < floor.size() ? floor[i] : need[i]); };
    auto sumAt = [&](int cap) {
        int sum = 0;
        for (size_t i = 0; i < need.size(); ++i) sum += std::min(need[i], std::max(cap, floorOf(i)));
        return sum;
    };
    // the widest common width whose columns still fit
    int low = 0, high = need.empty() ? 0 : *std::max_element(need.begin(), need.end());
    // Example: need {10,50,100}, floor {10,10,10}, avail 100. Cap 45 gives 10+45+45=100, while cap
    // 46 gives 102, so the widths are {10,45,45}.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (sumAt(mid) <= avail) low = mid;
        else high = mid - 1;
    }
    for (size_t i = 0; i < need.size(); ++i) w[i] = std::min(need[i], std::max(low, floorOf(i)));
    return w;
}

}  // namespace core
