#pragma once
// Label layouts as data: the sheet (or roll) a printer takes, where its labels
// sit, and what each label shows where, in millimetres and points. A new layout
// is one more entry in the table of labellayout.cpp; everything else (the
// chooser, the arithmetic of positions, the drawing) reads it from there.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace exchange::labels {

// what a text place of a label shows
enum class Field {
    Name,            // the sample's name
    Type,            // its type
    Locality,        // locality with its country
    UnitOrArtefact,  // the geological unit, or the artefact of an archaeological sample
    Date,            // the date of sampling
    Sampler,         // who took it (person, institute)
    Storage,         // where it is kept (institute, person)
    Code,            // what the codes hold, as text
};

enum class Symbol2D { QR,
                      DataMatrix };

struct FieldSpec {
    Field field;
    QRectF box;  // mm, from the label's top-left corner
    int size;    // pt
    int floor;   // pt: the smallest size before a text is cut
    bool bold = false;
    QString caption;  // written before the value ("Loc.: ")
};

struct Layout {
    QString name;
    QSizeF page;    // mm; for a roll one label's length is one page
    QPointF first;  // mm: top-left corner of the first label on a page
    int columns = 1;
    int rows = 1;
    QSizeF label;  // mm
    QSizeF pitch;  // mm from one label's corner to the next one's, across and down
    Symbol2D symbol = Symbol2D::QR;
    QRectF symbolBox;  // mm inside the label: the 2-D code with its quiet zone
    QRectF barBox;     // mm inside the label: the Code 128 with its quiet zones
    std::vector<FieldSpec> fields;
    QString family = QStringLiteral("DejaVu Sans");

    int perPage() const { return columns * rows; }
};

// every layout the label window offers, the first one chosen at start
const std::vector<Layout>& layouts();

// the smallest module a code is drawn with, in mm: smaller ones do not scan reliably
inline constexpr double minModuleMm = 0.25;

}  // namespace exchange::labels
