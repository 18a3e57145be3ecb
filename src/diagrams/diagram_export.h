#pragma once
// The diagram as a picture (PNG, SVG, PDF) and its plotted values as CSV.

#include "diagrams/diagram_kind.h"

#include <QString>

class QChartView;

namespace diagrams {

enum class PictureFormat { Png,
                           Svg,
                           Pdf };

// the format a file name's ending asks for (png when none fits)
PictureFormat pictureFormatOf(const QString& path);
// draws the view's chart into the file; false with a reason when it cannot be written
bool writePicture(QChartView* view, const QString& path, PictureFormat format, QString* error);

// one row per plotted point: the sample, its analysis (empty for a mean), the
// quantities as plotted, and for TAS the field the point falls in
QString csvText(const ChemValues& values, const Diagram& diagram, bool tas);
bool writeText(const QString& path, const QString& text, QString* error);

}  // namespace diagrams
