// The share of a list's width among its columns: every column whole while they
// fit; when they do not, the widest give way to one common width and the short
// ones stay whole, none below its floor.

#include "core/columnshare.h"

#include <gtest/gtest.h>
#include <numeric>

TEST(ColumnShare, WidestColumnsGiveWayFirstDownToOneCommonWidth)
{
    const struct {
        const char* name;
        std::vector<int> need, floor;
        int avail;
        std::vector<int> want;
    } cases[] = {
        {"room for all: each its need", {120, 80, 300}, {40, 40, 40}, 600, {120, 80, 300}},
        {"exactly enough", {120, 80, 300}, {40, 40, 40}, 500, {120, 80, 300}},
        {"one long value: only it is cut", {120, 80, 900}, {40, 40, 40}, 500, {120, 80, 300}},
        {"two long values: cut to one width", {100, 700, 900}, {40, 40, 40}, 700, {100, 300, 300}},
        {"a floor holds a title whole", {100, 700, 900}, {40, 40, 400}, 700, {100, 200, 400}},
        {"floors wider than the room: the list scrolls", {100, 700, 900}, {100, 500, 500}, 400, {100, 500, 500}},
        {"a floor above the need is no reason to widen", {30, 700}, {60, 60}, 300, {30, 270}},
    };
    for (const auto& c : cases) {
        const std::vector<int> got = core::shareColumns(c.need, c.floor, c.avail);
        EXPECT_EQ(got, c.want) << c.name;
        const int sum = std::accumulate(got.begin(), got.end(), 0);
        const int floors = [&] {
            int s = 0;
            for (size_t i = 0; i < c.need.size(); ++i) s += std::min(c.need[i], c.floor[i]);
            return s;
        }();
        if (floors <= c.avail) {
            EXPECT_LE(sum, c.avail) << c.name;
        }
    }
}
