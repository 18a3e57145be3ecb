#pragma once
// What a diagram draws inside the chart's plot area, in one item: the fields or
// frame of a classification (outlines with their names), the points (coloured by
// group) or the lines of a spider diagram. One item paints 100 000 points in one
// go where a series would make an item per point; it also finds the point under
// the mouse for the tooltip and the click.

#include <QColor>
#include <QGraphicsObject>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <vector>

class QChart;

namespace diagrams {

struct Outline {
    std::vector<QPointF> points;  // data coordinates
    bool closed = true;
    QString label;  // drawn at labelAt ("" for none)
    QPointF labelAt;
};

struct PlotScene {
    QRectF range;  // data: left, right, bottom, top (top > bottom)
    bool logX = false;
    bool logY = false;
    std::vector<Outline> outlines;
    std::vector<QColor> groupColours;
    // points: data positions, their group; lines: a polyline per item (NaN y: a gap)
    std::vector<QPointF> points;
    std::vector<std::vector<QPointF>> lines;
    std::vector<int> group;  // per point or line
};

class PlotLayer : public QGraphicsObject {
    Q_OBJECT
public:
    explicit PlotLayer(QChart* chart);

    void setScene(PlotScene scene);
    const PlotScene& scene() const { return scene_; }
    // the tooltip of an item (point or line)
    void setDescriber(std::function<QString(int)> describe) { describe_ = std::move(describe); }

    // the data position in the item's coordinates (the chart's plot area)
    QPointF toPixel(QPointF data) const;
    // the item under a position of the item, -1 for none
    int itemAt(QPointF pos) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void clicked(int item);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override;

private:
    void relayout();

    QChart* chart_;
    PlotScene scene_;
    QRectF area_;
    std::vector<QPointF> pixels_;              // of the points
    std::vector<std::vector<QPointF>> paths_;  // of the lines
    std::function<QString(int)> describe_;
    int hovered_ = -1;
};

}  // namespace diagrams
