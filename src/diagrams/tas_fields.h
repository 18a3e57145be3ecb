#pragma once
// The rock-name fields of the total alkali–silica (TAS) classification of volcanic
// rocks: Na2O + K2O against SiO2, both in wt%, and the field a composition falls in.

#include <QPointF>
#include <QString>
#include <vector>

namespace diagrams {

struct TasField {
    QString name;                   // as the diagram labels it
    std::vector<QPointF> vertices;  // (SiO2, Na2O + K2O), closed implicitly
    QPointF label;                  // where the name is drawn
};

// The fields in drawing order.
const std::vector<TasField>& tasFields();

// The name of the field that holds the composition, "" outside every field.
// A composition on a boundary belongs to the field reached by moving it a hair
// towards more silica and more alkalis, so each composition has exactly one field.
QString classifyTas(double sio2, double alkalis);

// even-odd test of a point against a polygon (no special case for the boundary)
bool insidePolygon(const std::vector<QPointF>& polygon, QPointF p);

}  // namespace diagrams
