#include "diagrams/plot_layer.h"

#include "diagrams/point_navigation.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace diagrams {
namespace {

double along(double v, double lo, double hi, bool log)
{
    if (log) return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
    return (v - lo) / (hi - lo);
}

constexpr double kHitRadius = 6;      // pixels around a point or line that still hit it
constexpr double kLabelGap = 4;       // pixels between the plot area and the names under it, and between names
constexpr double kSmallestLabel = 6;  // points: names are put in two rows rather than drawn smaller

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
    baseBottomMargin_ = chart->margins().bottom();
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
    const QRectF& r = scene_.range;
    if (scene_.equalAspect && r.width() > 0 && r.height() > 0) {
        const double scale = std::min(area_.width() / r.width(), area_.height() / r.height());
        const QPointF centre = area_.center();
        area_.setSize(r.size() * scale);
        area_.moveCenter(centre);
    }
    layoutCategories();
    pixels_.resize(scene_.points.size());
    for (size_t i = 0; i < scene_.points.size(); ++i) pixels_[i] = toPixel(scene_.points[i]);
    paths_.assign(scene_.lines.size(), {});
    for (size_t i = 0; i < scene_.lines.size(); ++i)
        for (const QPointF& p : scene_.lines[i]) paths_[i].push_back(std::isnan(p.y()) ? p : toPixel(p));
    update();
}

// The names in one row at the axis' font, or a little smaller; where even that
// has no room, every other name goes to a second row, shrinking further only
// when a narrow window leaves no other way. The chart keeps room for the rows
// below the plot area (the axis draws no names of its own).
void PlotLayer::layoutCategories()
{
    labels_.clear();
    const int n = int(scene_.categories.size());
    int strip = 0;
    if (n > 0) {
        const QList<QAbstractAxis*> axes = chart_->axes(Qt::Horizontal);
        const QFont base = axes.isEmpty() ? chart_->font() : axes.first()->labelsFont();
        const double spacing = area_.width() / std::max(1.0, scene_.range.width());
        const double full = base.pointSizeF();
        auto fits = [&](double size, int rows) {
            QFont f = base;
            f.setPointSizeF(size);
            const QFontMetricsF fm(f);
            double widest = 0;
            for (const QString& t : scene_.categories) widest = std::max(widest, fm.horizontalAdvance(t));
            return widest + kLabelGap <= rows * spacing;
        };
        double size = full;
        int rows = 1;
        while (size - 0.5 >= full * 0.85 && !fits(size, 1)) size -= 0.5;
        if (!fits(size, 1)) {
            rows = 2;
            size = full;
            while (size - 0.5 >= kSmallestLabel && !fits(size, 2)) size -= 0.5;
        }
        QFont font = base;
        font.setPointSizeF(size);
        labelFont_ = font;
        const QFontMetricsF fm(font);
        const double line = fm.height();
        for (int i = 0; i < n; ++i) {
            const double x = toPixel(QPointF(i, scene_.range.top())).x();
            const double w = fm.horizontalAdvance(scene_.categories[i]);
            const double top = area_.bottom() + kLabelGap + (rows == 2 ? (i % 2) * line : 0);
            labels_.push_back({scene_.categories[i], QRectF(x - w / 2, top, w, line)});
        }
        strip = int(std::ceil(rows * line + kLabelGap));
    }
    QMargins m = chart_->margins();
    if (m.bottom() != baseBottomMargin_ + strip) {
        m.setBottom(baseBottomMargin_ + strip);
        chart_->setMargins(m);  // lays the chart out again, and this with it
    }
}

QRectF PlotLayer::boundingRect() const
{
    QRectF r = area_;
    for (const CategoryLabel& l : labels_) r |= l.rect;
    return r.adjusted(-2, -2, 2, 2);
}

// Where a field's name is written: across the field's width on the line through its
// point, so that a long name wraps inside a narrow field instead of running over its
// borders; 140 pixels about the point when the outline is open or does not hold it.
// A field that runs on past the plot is measured to the plot's edge.
QRectF labelRoom(const QPolygonF& poly, bool closed, QPointF c, const QRectF& plot)
{
    double left = c.x() - 70, right = c.x() + 70;
    if (closed && poly.size() >= 3) {
        std::vector<double> xs;
        for (qsizetype i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const QPointF a = poly[i], b = poly[j];
            if ((a.y() > c.y()) != (b.y() > c.y())) xs.push_back(a.x() + (c.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            if (xs[k] <= c.x() && c.x() <= xs[k + 1]) {
                left = std::max(xs[k], plot.left()) + 3;
                right = std::min(xs[k + 1], plot.right()) - 3;
                break;
            }
    }
    const double width = std::max(right - left, 24.0);
    return QRectF((left + right - width) / 2, c.y() - 30, width, 60);
}

void PlotLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!labels_.empty()) {
        painter->setFont(labelFont_);
        painter->setPen(QColor(60, 60, 60));
        for (const CategoryLabel& l : labels_) painter->drawText(l.rect, Qt::AlignCenter, l.text);
    }
    if (view_ && view_->hasFocus()) {
        // where the keys go
        painter->setPen(QPen(view_->palette().highlight().color(), 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area_.adjusted(1, 1, -1, -1));
    }
    painter->setClipRect(area_);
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
        QPolygonF poly;
        for (const QPointF& p : o.points) poly << toPixel(p);
        // a name may break after a slash as after a blank (Tephrite/ Basanite)
        QString text = o.label;
        text.replace(QLatin1Char('/'), QStringLiteral("/\u200b"));
        const QRectF room = labelRoom(poly, o.closed, toPixel(o.labelAt), area_);
        // a word wider than its field is written smaller, down to three quarters
        double widest = 0;
        for (const QString& word : o.label.split(QRegularExpression(QStringLiteral("[ /]")), Qt::SkipEmptyParts))
            widest = std::max(widest, QFontMetricsF(small).horizontalAdvance(word));
        QFont font = small;
        if (widest > room.width()) font.setPointSizeF(small.pointSizeF() * std::max(0.75, room.width() / widest));
        painter->setFont(font);
        painter->drawText(room, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip, text);
    }
    painter->setFont(small);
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

void PlotLayer::takeKeysOf(QWidget* view)
{
    view_ = view;
    view->setFocusPolicy(Qt::StrongFocus);
    view->installEventFilter(this);
}

void PlotLayer::setHighlighted(int item)
{
    hovered_ = item >= 0 && item < itemCount() ? item : -1;
    update();
}

QPointF PlotLayer::itemPixel(int item) const
{
    if (item < 0) return {};
    if (size_t(item) < pixels_.size()) return pixels_[size_t(item)];
    if (size_t(item) < paths_.size())
        for (const QPointF& p : paths_[size_t(item)])
            if (!std::isnan(p.y())) return p;
    return {};
}

bool PlotLayer::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == view_) {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->modifiers() & ~Qt::KeypadModifier) return false;
            return key(k->key());
        }
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) update();
    }
    return QGraphicsObject::eventFilter(watched, e);
}

bool PlotLayer::key(int key)
{
    const int n = itemCount();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (hovered_ < 0) return false;  // the dialog's own Enter
        emit clicked(hovered_);
        return true;
    }
    QPointF step;
    switch (key) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    case Qt::Key_Home:
    case Qt::Key_End: break;
    default: return false;
    }
    if (n == 0) return true;
    const QRectF shown = area_.adjusted(-0.5, -0.5, 0.5, 0.5);  // a point on the frame is shown
    int next;
    if (key == Qt::Key_Home)
        next = 0;
    else if (key == Qt::Key_End)
        next = n - 1;
    else if (hovered_ < 0)
        next = pixels_.empty() ? 0 : nearestPoint(pixels_, area_.center(), shown);
    else if (!pixels_.empty())
        next = pointAhead(pixels_, hovered_, step, shown);
    else  // lines: one after the other, in the list's order
        next = std::clamp(hovered_ + (step.x() + step.y() > 0 ? 1 : -1), 0, n - 1);
    if (next >= 0 && next != hovered_) {
        setHighlighted(next);
        emit highlightedByKey(next);
    }
    return true;
}

}  // namespace diagrams
