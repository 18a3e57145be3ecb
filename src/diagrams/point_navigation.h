#pragma once
// Moving the highlight between the points of a diagram with the arrow keys: the
// point an arrow leads to is the nearest one ahead in its direction, where a
// step sideways counts more than a step ahead, so the highlight keeps its row or
// column where it can.

#include <QPointF>
#include <QRectF>
#include <vector>

namespace diagrams {

// the point (index into pixels, screen positions) the direction (a unit step on
// the screen, y downwards) leads to from `from`; -1 when none lies ahead. Points
// on the same pixel are passed in their order: forwards by right and down, back
// by left and up. Only points inside `shown` are candidates: one outside the
// drawn range is not on the screen.
int pointAhead(const std::vector<QPointF>& pixels, int from, QPointF direction, const QRectF& shown);

// the shown point nearest to a position (where the highlight starts), -1 for none
int nearestPoint(const std::vector<QPointF>& pixels, QPointF at, const QRectF& shown);

}  // namespace diagrams
