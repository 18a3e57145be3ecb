/*
 * Holds the fixed table of label layouts. column() stacks a name line over six body lines in one
 * column of a label, join() appends extra field places such as the code text, and layouts() builds
 * the table once. Each entry gives the page, the first label corner, the grid, the label size and
 * pitch, the 2-D code kind, the two code boxes and the field places. Everything is in millimetres,
 * with font sizes and floors in points.
 */
#include "exchange/labels/labellayout.h"

namespace exchange::labels {
namespace {

// the texts of a label in a column from (x, y), width w: the name in its own
// size, the other lines in the body size, each line `line` mm high
std::vector<FieldSpec> column(double x, double y, double w, double nameLine, double line, int nameSize, int bodySize, int floor)
{
    std::vector<FieldSpec> out;
    out.push_back({Field::Name, QRectF(x, y, w, nameLine), nameSize, floor, true, {}});
    // Body lines start under the name line. In the first A4 layout the name runs from 2.5 to 6.7
    // mm and the six 3.2 mm lines end at 25.9 mm, just above the bar code box at 26 mm.
    y += nameLine;
    // The order here is the top-to-bottom order of the lines. An empty caption leaves the value on
    // its own, and the other captions are plain Latin-1 prefixes.
    const std::pair<Field, const char*> body[] = {
        {Field::Type, ""},
        {Field::Locality, "Loc.: "},
        {Field::UnitOrArtefact, ""},
        {Field::Date, "Sampled: "},
        {Field::Sampler, "By: "},
        {Field::Storage, "Kept: "},
    };
    for (const auto& [field, caption] : body) {
        out.push_back({field, QRectF(x, y, w, line), bodySize, floor, false, QString::fromLatin1(caption)});
        y += line;
    }
    return out;
}

// The fold expression appends each further vector in argument order after a copy of the first one.
template <class... T>
std::vector<FieldSpec> join(std::vector<FieldSpec> a, const T&... more)
{
    (a.insert(a.end(), more.begin(), more.end()), ...);
    return a;
}

}  // namespace

const std::vector<Layout>& layouts()
{
    // A function-local static is built on the first call and lives until the program ends.
    // Pointers into it, such as the run's layout, therefore stay valid, and combo box indices map
    // one-to-one onto its entries.
    static const std::vector<Layout> table = {
        {QStringLiteral("A4 sheet, 3 x 8 labels of 70 x 36 mm"),
         {210, 297},
         {0, 4.5},
         3,
         8,
         {70, 36},
         {70, 36},
         Symbol2D::QR,
         {50.5, 2.5, 17, 17},
         {2.5, 26, 65, 7.5},
         join(column(3, 2.5, 46.5, 4.2, 3.2, 9, 7, 5), std::vector<FieldSpec>{{Field::Code, {50.5, 19.8, 17, 3}, 6, 4, false, {}}})},
        {QStringLiteral("A4 sheet, 2 x 7 labels of 99.1 x 38.1 mm"),
         {210, 297},
         {4.65, 15.15},
         2,
         7,
         {99.1, 38.1},
         {101.6, 38.1},
         Symbol2D::QR,
         {76.6, 2.5, 20, 20},
         {2.5, 28, 94.1, 8},
         join(column(3.5, 2.5, 72, 4.8, 3.4, 11, 8, 5), std::vector<FieldSpec>{{Field::Code, {76.6, 22.8, 20, 3.2}, 7, 4, false, {}}})},
        {QStringLiteral("Roll 62 mm, labels of 62 x 29 mm"),
         {62, 29},
         {0, 0},
         1,
         1,
         {62, 29},
         {62, 29},
         Symbol2D::DataMatrix,
         {48, 1.5, 12.5, 12.5},
         {1.5, 21.5, 59, 6},
         join(column(2, 1.5, 44, 3.4, 2.7, 8, 6, 4), std::vector<FieldSpec>{{Field::Code, {46.5, 14.3, 15, 2.6}, 5, 4, false, {}}})},
    };
    return table;
}

}  // namespace exchange::labels
