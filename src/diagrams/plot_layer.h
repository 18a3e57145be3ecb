#pragma once
// What a diagram draws inside the chart's plot area, in one item: the fields or
// frame of a classification (outlines with their names), the points (coloured by
// group) or the lines of a spider diagram. One item paints 100 000 points in one
// go where a series would make an item per point; it also finds the point under
// the mouse for the tooltip and the click.

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <vector>

class QChart;

namespace diagrams {

// The box a field's name is written in, in pixels: the field's width along the line
// through the name's point c (cut to the plot), 60 high; 140 wide about c when the
// outline is open or does not hold c. Pure, for the tests.
QRectF labelRoom(const QPolygonF& poly, bool closed, QPointF c, const QRectF& plot);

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
    // one unit as long across as up (a ternary diagram keeps its equilateral shape)
    bool equalAspect = false;
    // names drawn under the plot area at x = 0, 1, 2, ... (a spider diagram's
    // elements), all of them: smaller or in two rows where one row has no room
    QStringList categories;
};

struct CategoryLabel {
    QString text;
    QRectF rect;  // in the item's coordinates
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
    // the area the data range is drawn in (inside the chart's plot area)
    QRectF dataArea() const { return area_; }
    const std::vector<CategoryLabel>& categoryLabels() const { return labels_; }
    QFont categoryFont() const { return labelFont_; }

    // The keyboard: the arrows move the highlight (to the nearest point in their
    // direction; along the lines of a spider diagram), Home and End to the first
    // and last item, Enter opens the highlighted one as a click does. Keys reach
    // the layer through the view it is shown in.
    void takeKeysOf(QWidget* view);
    int highlighted() const { return hovered_; }
    void setHighlighted(int item);
    // where an item is drawn (a line: its first value), in the item's coordinates
    QPointF itemPixel(int item) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void clicked(int item);
    // the highlight moved by a key (the mouse shows its own tooltip)
    void highlightedByKey(int item);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override;

private:
    void relayout();
    void layoutCategories();
    bool key(int key);
    int itemCount() const { return int(pixels_.size() + paths_.size()); }

    QChart* chart_;
    PlotScene scene_;
    QRectF area_;
    std::vector<QPointF> pixels_;              // of the points
    std::vector<std::vector<QPointF>> paths_;  // of the lines
    std::function<QString(int)> describe_;
    int hovered_ = -1;
    std::vector<CategoryLabel> labels_;
    QFont labelFont_;
    int baseBottomMargin_ = 0;
    QWidget* view_ = nullptr;
};

}  // namespace diagrams
