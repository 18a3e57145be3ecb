// The TAS fields against compositions whose names are known: published average
// rocks, points well inside each field, and points exactly on boundaries and
// corners, which must each get one field by the stated rule (more silica, more
// alkalis).

#include "diagrams/plot_layer.h"
#include "diagrams/tas_fields.h"

#include <gtest/gtest.h>

using diagrams::classifyTas;

TEST(TasClassification, KnownCompositionsInsideTheFields)
{
    struct Case {
        double sio2, alkalis;
        const char* field;
    } cases[] = {
        // averages of Le Maitre (1976): SiO2 and Na2O + K2O in wt%
        {50.83, 2.20 + 0.82, "Basalt"},
        {57.94, 3.48 + 1.62, "Andesite"},
        {65.55, 3.98 + 2.30, "Dacite"},
        {72.82, 3.55 + 4.30, "Rhyolite"},
        {56.19, 7.79 + 5.24, "Phonolite"},
        {61.21, 5.45 + 4.98, "Trachyte/Trachydacite"},
        {44.10, 3.38 + 1.45, "Tephrite/Basanite"},
        // well inside each remaining field
        {39.0, 3.0, "Foidite"},
        {43.0, 1.5, "Picrobasalt"},
        {54.5, 2.8, "Basaltic andesite"},
        {48.5, 5.8, "Trachybasalt"},
        {53.0, 7.2, "Basaltic trachyandesite"},
        {57.8, 8.6, "Trachyandesite"},
        {49.2, 9.4, "Phonotephrite"},
        {53.0, 11.6, "Tephriphonolite"},
        // outside every field
        {25.0, 5.0, ""},
        {50.0, -1.0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(classifyTas(c.sio2, c.alkalis), QString::fromUtf8(c.field)) << c.sio2 << " / " << c.alkalis;
}

TEST(TasClassification, BoundariesGoToTheSideOfMoreSilicaAndAlkalis)
{
    struct Case {
        double sio2, alkalis;
        const char* field;
    } cases[] = {
        {45.0, 1.5, "Basalt"},                   // picrobasalt | basalt
        {52.0, 2.0, "Basaltic andesite"},        // basalt | basaltic andesite
        {57.0, 3.0, "Andesite"},                 // basaltic andesite | andesite
        {63.0, 3.0, "Dacite"},                   // andesite | dacite
        {73.15, 4.0, "Rhyolite"},                // on the dacite–rhyolite line (69, 8)–(77.3, 0)
        {41.0, 5.0, "Tephrite/Basanite"},        // foidite | tephrite
        {48.0, 5.0, "Trachybasalt"},             // basalt, below | trachybasalt, above
        {60.0, 6.45, "Trachyandesite"},          // on the andesite top (57, 5.9)–(63, 7)
        {69.0, 12.0, "Rhyolite"},                // trachyte | rhyolite
        {43.0, 3.0, "Tephrite/Basanite"},        // picrobasalt, below | tephrite, above
        {69.0, 8.0, "Rhyolite"},                 // the corner of dacite, trachyte and rhyolite
        {45.0, 5.0, "Tephrite/Basanite"},        // corner of basalt, trachybasalt and tephrite
        {52.0, 5.0, "Basaltic trachyandesite"},  // corner of four fields
        {55.05, 12.85, "Phonolite"},             // on the line (52.5, 14)–(57.6, 11.7)
    };
    for (const Case& c : cases) EXPECT_EQ(classifyTas(c.sio2, c.alkalis), QString::fromUtf8(c.field)) << c.sio2 << " / " << c.alkalis;
}

TEST(TasClassification, FieldsTileTheDiagramWithoutGapsOrOverlaps)
{
    // every point of a fine grid over the drawn area lies in exactly one field
    for (double x = 35.05; x < 80; x += 0.1)
        for (double y = 0.05; y < 16; y += 0.1) {
            int n = 0;
            for (const auto& f : diagrams::tasFields()) n += diagrams::insidePolygon(f.vertices, QPointF(x, y)) ? 1 : 0;
            ASSERT_EQ(n, 1) << x << " / " << y;
        }
}

TEST(TasClassification, EveryLabelLiesInItsOwnField)
{
    for (const auto& f : diagrams::tasFields()) EXPECT_EQ(classifyTas(f.label.x(), f.label.y()), f.name);
}

TEST(TasLabels, ANameIsWrittenAcrossItsFieldsWidthAndNoFurtherThanThePlot)
{
    const QRectF plot(0, 0, 400, 300);
    const QPolygonF square({{100, 100}, {160, 100}, {160, 200}, {100, 200}});
    const QPolygonF wedge({{100, 100}, {200, 200}, {100, 200}});  // wider further down
    const QPolygonF pastPlot({{300, 100}, {600, 100}, {600, 200}, {300, 200}});
    const struct {
        const char* name;
        QPolygonF poly;
        bool closed;
        QPointF at;
        double left, right;
    } cases[] = {
        {"a narrow field: its width less a margin", square, true, {130, 150}, 103, 157},
        {"a slanted side: the width on the name's line", wedge, true, {120, 180}, 103, 177},
        {"a field beyond the plot: cut at its edge", pastPlot, true, {350, 150}, 303, 397},
        {"an open outline: 140 pixels about the point", square, false, {130, 150}, 60, 200},
        {"a point outside the outline: likewise", square, true, {300, 150}, 230, 370},
    };
    for (const auto& c : cases) {
        const QRectF r = diagrams::labelRoom(c.poly, c.closed, c.at, plot);
        EXPECT_DOUBLE_EQ(r.left(), c.left) << c.name;
        EXPECT_DOUBLE_EQ(r.right(), c.right) << c.name;
        EXPECT_DOUBLE_EQ(r.center().y(), c.at.y()) << c.name;
    }
}
