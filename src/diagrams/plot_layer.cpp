#include "diagrams/plot_layer.h"

#include <QChart>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace diagrams {
namespace {

double along(double v, double lo, double hi, bool log)
{
    if (log) return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
    return (v - lo) / (hi - lo);
}

constexpr double kHitRadius = 6;  // pixels around a point or line that still hit it

double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

}  // namespace

PlotLayer::PlotLayer(QChart* chart) : QGraphicsObject(chart), chart_(chart)
{
    setAcceptHoverEvents(true);
    setZValue(10);
    connect(chart, &QChart::plotAreaChanged, this, [this] { relayout(); });
}

void PlotLayer::setScene(PlotScene scene)
{
    scene_ = std::move(scene);
    hovered_ = -1;
    relayout();
}

QPointF PlotLayer::toPixel(QPointF data) const
{
    const QRectF& r = scene_.range;
    const double fx = along(data.x(), r.left(), r.right(), scene_.logX);
    const double fy = along(data.y(), r.top(), r.bottom(), scene_.logY);
    return {area_.left() + fx * area_.width(), area_.bottom() - fy * area_.height()};
}

void PlotLayer::relayout()
{
    prepareGeometryChange();
    area_ = chart_->plotArea();
    pixels_.resize(scene_.points.size());
    for (size_t i = 0; i < scene_.points.size(); ++i) pixels_[i] = toPixel(scene_.points[i]);
    paths_.assign(scene_.lines.size(), {});
    for (size_t i = 0; i < scene_.lines.size(); ++i)
        for (const QPointF& p : scene_.lines[i]) paths_[i].push_back(std::isnan(p.y()) ? p : toPixel(p));
    update();
}

QRectF PlotLayer::boundingRect() const { return area_.adjusted(-2, -2, 2, 2); }

void PlotLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setClipRect(area_);
    painter->setRenderHint(QPainter::Antialiasing);
    // outlines and their names
    QPen outline(QColor(90, 90, 90), 1.2);
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    QFont small = painter->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter->setFont(small);
    for (const Outline& o : scene_.outlines) {
        QPolygonF poly;
        for (const QPointF& p : o.points) poly << toPixel(p);
        if (o.closed)
            painter->drawPolygon(poly);
        else
            painter->drawPolyline(poly);
    }
    painter->setPen(QColor(70, 70, 110));
    for (const Outline& o : scene_.outlines) {
        if (o.label.isEmpty()) continue;
        const QPointF c = toPixel(o.labelAt);
        const QRectF box(c.x() - 70, c.y() - 20, 140, 40);
        painter->drawText(box, Qt::AlignCenter | Qt::TextWordWrap, o.label);
    }
    // lines: one polyline per item, broken where a value is missing
    for (size_t i = 0; i < paths_.size(); ++i) {
        const QColor c = scene_.groupColours[size_t(scene_.group[i])];
        painter->setPen(QPen(c, int(i) == hovered_ ? 2.5 : 1.2));
        QPolygonF run;
        auto flush = [&] {
            if (run.size() > 1) painter->drawPolyline(run);
            if (run.size() == 1) painter->drawEllipse(run[0], 2, 2);
            run.clear();
        };
        for (const QPointF& p : paths_[i]) {
            if (std::isnan(p.y()))
                flush();
            else
                run << p;
        }
        flush();
    }
    // points: a round dot each, drawn per group with one call
    for (size_t g = 0; g < scene_.groupColours.size(); ++g) {
        QPolygonF dots;
        for (size_t i = 0; i < pixels_.size(); ++i)
            if (size_t(scene_.group[i]) == g) dots << pixels_[i];
        if (dots.isEmpty()) continue;
        QPen pen(scene_.groupColours[g], 7, Qt::SolidLine, Qt::RoundCap);
        painter->setPen(pen);
        painter->drawPoints(dots);
    }
    if (hovered_ >= 0 && size_t(hovered_) < pixels_.size()) {
        painter->setPen(QPen(Qt::black, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(pixels_[size_t(hovered_)], 6, 6);
    }
    painter->restore();
}

int PlotLayer::itemAt(QPointF pos) const
{
    int best = -1;
    double bestDist = kHitRadius;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const double d = std::hypot(pixels_[i].x() - pos.x(), pixels_[i].y() - pos.y());
        if (d <= bestDist) {
            bestDist = d;
            best = int(i);
        }
    }
    if (best >= 0) return best;
    for (size_t i = 0; i < paths_.size(); ++i) {
        const auto& path = paths_[i];
        for (size_t k = 0; k + 1 < path.size(); ++k) {
            if (std::isnan(path[k].y()) || std::isnan(path[k + 1].y())) continue;
            const double d = segmentDistance(pos, path[k], path[k + 1]);
            if (d <= bestDist) {
                bestDist = d;
                best = int(i);
            }
        }
    }
    return best;
}

void PlotLayer::hoverMoveEvent(QGraphicsSceneHoverEvent* e)
{
    const int item = itemAt(e->pos());
    if (item != hovered_) {
        hovered_ = item;
        update();
    }
    if (item >= 0 && describe_)
        QToolTip::showText(e->screenPos(), describe_(item));
    else
        QToolTip::hideText();
}

void PlotLayer::mousePressEvent(QGraphicsSceneMouseEvent* e)
{
    const int item = itemAt(e->pos());
    if (item < 0 || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    emit clicked(item);
}

}  // namespace diagrams
