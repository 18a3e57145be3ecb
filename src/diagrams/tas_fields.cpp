#include "diagrams/tas_fields.h"

namespace diagrams {

// Field boundaries of Le Bas, M. J., Le Maitre, R. W., Streckeisen, A. and
// Zanettin, B. (1986): A chemical classification of volcanic rocks based on the
// total alkali–silica diagram. Journal of Petrology 27, 745–750 (Fig. 2), with the
// corner coordinates as Le Maitre et al. (2002, Igneous Rocks: a Classification and
// Glossary of Terms, Fig. 2.14) list them. The dacite–rhyolite line meets the silica
// axis at 77.3. The open sides of the outer fields (foidite, phonolite, rhyolite)
// are closed far outside any natural rock (30 and 100 wt% SiO2, 24–25 wt% alkalis).
// Tephrite and basanite, and trachyte and trachydacite, share a field; normative
// olivine and quartz tell them apart, which the diagram cannot.
const std::vector<TasField>& tasFields()
{
    static const std::vector<TasField> fields = {
        {QStringLiteral("Foidite"),
         {{30, 0}, {41, 0}, {41, 7}, {45, 9.4}, {48.4, 11.5}, {52.5, 14}, {30, 24.15}},
         {39.5, 10}},
        {QStringLiteral("Picrobasalt"), {{41, 0}, {45, 0}, {45, 3}, {41, 3}}, {43, 1.5}},
        {QStringLiteral("Basalt"), {{45, 0}, {52, 0}, {52, 5}, {45, 5}}, {48.5, 2.5}},
        {QStringLiteral("Basaltic andesite"), {{52, 0}, {57, 0}, {57, 5.9}, {52, 5}}, {54.5, 2.8}},
        {QStringLiteral("Andesite"), {{57, 0}, {63, 0}, {63, 7}, {57, 5.9}}, {60, 3.2}},
        {QStringLiteral("Dacite"), {{63, 0}, {77.3, 0}, {69, 8}, {63, 7}}, {67.5, 4}},
        {QStringLiteral("Rhyolite"), {{77.3, 0}, {100, 0}, {100, 25}, {69, 25}, {69, 8}}, {75, 9}},
        {QStringLiteral("Trachybasalt"), {{45, 5}, {52, 5}, {49.4, 7.3}}, {48.9, 5.5}},
        {QStringLiteral("Basaltic trachyandesite"), {{52, 5}, {57, 5.9}, {53, 9.3}, {49.4, 7.3}}, {53, 7.2}},
        {QStringLiteral("Trachyandesite"), {{57, 5.9}, {63, 7}, {57.6, 11.7}, {53, 9.3}}, {57.8, 8.6}},
        {QStringLiteral("Trachyte/Trachydacite"), {{63, 7}, {69, 8}, {69, 17.73}, {57.6, 11.7}}, {64.5, 11.5}},
        {QStringLiteral("Tephrite/Basanite"),
         {{41, 3}, {45, 3}, {45, 5}, {49.4, 7.3}, {45, 9.4}, {41, 7}},
         {44, 6.2}},
        {QStringLiteral("Phonotephrite"), {{49.4, 7.3}, {53, 9.3}, {48.4, 11.5}, {45, 9.4}}, {49.2, 9.4}},
        {QStringLiteral("Tephriphonolite"), {{53, 9.3}, {57.6, 11.7}, {52.5, 14}, {48.4, 11.5}}, {53, 11.6}},
        {QStringLiteral("Phonolite"), {{52.5, 14}, {57.6, 11.7}, {69, 17.73}, {30, 24.15}}, {56, 14.5}},
    };
    return fields;
}

bool insidePolygon(const std::vector<QPointF>& polygon, QPointF p)
{
    bool in = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[j];
        if ((a.y() > p.y()) != (b.y() > p.y())) {
            const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            if (p.x() < x) in = !in;
        }
    }
    return in;
}

QString classifyTas(double sio2, double alkalis)
{
    // the hair: far below any analytical precision, far above rounding error
    constexpr double hair = 1e-7;
    const QPointF p(sio2 + hair, alkalis + hair);
    for (const TasField& f : tasFields())
        if (insidePolygon(f.vertices, p)) return f.name;
    return {};
}

}  // namespace diagrams
