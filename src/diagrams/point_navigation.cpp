/*
 * Two linear scans over screen positions. One picks the point an arrow leads to by scoring each
 * candidate by its distance ahead plus three times its distance aside. The other picks the shown
 * point nearest to a position. Both skip points outside `shown` and return -1 when nothing
 * qualifies.
 */
#include "diagrams/point_navigation.h"

#include <cmath>
#include <limits>

namespace diagrams {

int pointAhead(const std::vector<QPointF>& pixels, int from, QPointF direction, const QRectF& shown)
{
    if (from < 0 || size_t(from) >= pixels.size()) return -1;
    const bool forwards = direction.x() > 0 || direction.y() > 0;
    const QPointF origin = pixels[size_t(from)];
    int best = -1;
    double bestScore = std::numeric_limits<double>::infinity();
    for (size_t j = 0; j < pixels.size(); ++j) {
        if (int(j) == from || !shown.contains(pixels[j])) continue;
        const QPointF d = pixels[j] - origin;
        double score;
        if (d.isNull()) {
            // on the same pixel: the next one in the direction's order
            if (forwards != (int(j) > from)) continue;
            // A point on the origin's own pixel scores by its index distance, scaled by 1e-9, so
            // it beats any point lying apart; from 5 going forwards, index 6 scores 1e-9 and index
            // 8 scores 3e-9.
            score = forwards ? double(j) - from : double(from) - double(j);
            score *= 1e-9;
        } else {
            const double ahead = QPointF::dotProduct(d, direction);
            if (ahead <= 0) continue;
            // The size of the cross product with the unit direction is the distance aside, and it
            // counts triple: a point 10 ahead and 2 aside scores 16, beating one 5 ahead and 5
            // aside, which scores 20.
            const double aside = std::abs(d.x() * direction.y() - d.y() * direction.x());
            score = ahead + 3 * aside;
        }
        if (score < bestScore) {
            bestScore = score;
            best = int(j);
        }
    }
    return best;
}

int nearestPoint(const std::vector<QPointF>& pixels, QPointF at, const QRectF& shown)
{
    int best = -1;
    double bestDist = std::numeric_limits<double>::infinity();
    for (size_t j = 0; j < pixels.size(); ++j) {
        if (!shown.contains(pixels[j])) continue;
        const double d = std::hypot(pixels[j].x() - at.x(), pixels[j].y() - at.y());
        if (d < bestDist) {
            bestDist = d;
            best = int(j);
        }
    }
    return best;
}

}  // namespace diagrams
