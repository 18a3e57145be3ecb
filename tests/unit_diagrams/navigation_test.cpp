// The arrow keys between the points of a diagram: the nearest point ahead, where
// a step aside counts more than a step ahead; nothing ahead keeps the highlight;
// points on one pixel are passed one by one; points outside the drawn range are
// passed over.

#include "diagrams/point_navigation.h"

#include <gtest/gtest.h>

using namespace diagrams;

TEST(PointNavigation, TheArrowLeadsToTheNearestPointAheadKeepingItsLine)
{
    //   0 . . 3
    //   . 1 . .
    //   2 . . 4     (5 lies on 4)
    const std::vector<QPointF> px = {{0, 0}, {10, 10}, {0, 20}, {30, 0}, {30, 20}, {30, 20}, {60, 0}};  // 6 not shown
    const QRectF shown(0, 0, 30, 20);
    const QPointF right{1, 0}, left{-1, 0}, up{0, -1}, down{0, 1};
    struct Case {
        int from;
        QPointF dir;
        int to;
    } cases[] = {
        {0, right, 3},  // straight on beats the nearer one aside (1)
        {0, down, 2},
        {2, up, 0},
        {1, right, 3},  // 3 and 4 equally far: the first
        {1, left, 0},
        {3, left, 0},
        {0, left, -1},  // nothing ahead
        {0, up, -1},
        {2, right, 4},
        {4, right, 5},  // the one on the same pixel, forwards
        {5, right, -1},
        {5, left, 4},
        {4, left, 2},
        {5, up, 4},
        {4, up, 3},
        {3, down, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointAhead(px, c.from, c.dir, shown), c.to) << c.from << " (" << c.dir.x() << "," << c.dir.y() << ")";
    EXPECT_EQ(pointAhead(px, -1, right, shown), -1);
    EXPECT_EQ(pointAhead({}, 0, right, shown), -1);
    EXPECT_EQ(pointAhead(px, 3, right, shown), -1) << "6 lies outside the drawn range";
    EXPECT_EQ(pointAhead(px, 3, right, QRectF(0, 0, 100, 20)), 6) << "shown when the range takes it in";
    EXPECT_EQ(nearestPoint(px, {11, 9}, shown), 1);
    EXPECT_EQ(nearestPoint(px, {58, 0}, shown), 3);
    EXPECT_EQ(nearestPoint({}, {0, 0}, shown), -1);
}
