/*
 * Holds the fixed table of measurement types and the measured-material codes, and builds the SQL
 * text that depends on them: the delete of one measurement, the photo filter of a tree node, and
 * the material list and name expressions. A node code goes through meresTypeOfNode, which accepts
 * a type code or that code times ten.
 */
#include "samples/editor/meres_types.h"

namespace samples {

const std::vector<MeresType>& meresTypes()
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    // Built once, on the first call. Both isotopic types share page, table and node 34, and have
    // photo group 0, so they get no photo filter.
    static const std::vector<MeresType> t = {
        {331, s("Macroscopical"), s("mineral_mac"), 2, 4, 33, {s("samp_miner_mac")}, false, 331},
        {332, s("Microscopical"), s("mineral_min"), 3, 5, 33, {s("samp_miner")}, false, 332},
        {333, s("X-Ray Diffraction"), s("xrd"), 5, 6, 33, {s("samp_xrd")}, true, 333},
        {334, s("Infrared Investigation"), s("ir"), 6, 7, 33, {s("samp_ir")}, true, 334},
        {335, s("Cathodoluminescence Investigation"), s("CL"), 4, 8, 33, {s("samp_cl"), s("meres_sampl_cl")}, true, 335},
        {341, s("Stable"), s("isotopical"), 0, 11, 34, {s("samp_isotop")}, false, 34},
        {342, s("Radiogene"), s("isotopical"), 0, 12, 34, {s("samp_isotop")}, false, 34},
    };
    return t;
}

const MeresType* meresTypeOfNode(int code)
{
    // The first match wins: 3310 matches 331 through tipus*10, while 3311 matches nothing and
    // gives nullptr.
    for (const MeresType& t : meresTypes())
        if (t.tipus == code || t.tipus * 10 == code) return &t;
    return nullptr;
}

QString measurementDeleteSql(const MeresType& type)
{
    // Persons, photos and literature links go first, then the type's own tables, and the meresek
    // row last, all inside one begin/commit.
    QString sql = QStringLiteral(
        "begin ; delete from meres_nev where meres_id=:par;  delete from kepekt where meres_id=:par;  delete from mint_lit where meres_id=:par;");
    // For 335 this adds two deletes, samp_cl then meres_sampl_cl, each ending in " ;".
    for (const QString& table : type.rowTables)
        sql += QStringLiteral(" delete from ") + table + QStringLiteral(" where meres_id=:par") + (type.spacedDeletes ? QStringLiteral(" ;") : QStringLiteral(";"));
    return sql + QStringLiteral(" delete from meresek where meres_id=:par ; commit");
}

QString measurementPhotoFilter(int code, int id)
{
    const MeresType* t = meresTypeOfNode(code);
    if (!t || t->photoGroup == 0) return {};
    const QString group = QStringLiteral("csoport=") + QString::number(t->photoGroup);
    // Code 3330 with id 17 gives "csoport=5 and meres_id=17", and code 333 gives "csoport=5". Code
    // 341 gives an empty filter because its photo group is 0.
    return t->tipus == code ? group : group + QStringLiteral(" and meres_id=") + QString::number(id);
}

const std::vector<MeasuredMaterial>& measuredMaterials()
{
    static const std::vector<MeasuredMaterial> m = {
        {1, QStringLiteral("Bulk")},
        {2, QStringLiteral("Matrix")},
        {3, QStringLiteral("Temper")},
        {4, QStringLiteral("Surface")},
        {otherMaterial, QStringLiteral("Other")},
    };
    return m;
}

QString materialListSql()
{
    QString sql;
    for (const MeasuredMaterial& m : measuredMaterials()) {
        const QString id = QString::number(m.code);
        // Only the first select carries the varchar(50) cast, since the first branch of a union
        // fixes the column's type. The rest are "union select 2 as ID, 'Matrix' as nev" and so on.
        if (sql.isEmpty())
            sql = QStringLiteral("select ") + id + QStringLiteral(" as ID, varchar(50) '") + m.text + QStringLiteral("' as nev ");
        else
            sql += QStringLiteral(" union select ") + id + QStringLiteral(" as ID, '") + m.text + QStringLiteral("' as nev");
    }
    return sql;
}

QString materialNameSql(const QString& alias)
{
    QString sql = QStringLiteral("case");
    for (const MeasuredMaterial& m : measuredMaterials())
        if (m.code != otherMaterial)
            sql += QStringLiteral(" when mit_mer=") + QString::number(m.code) + QStringLiteral(" then '") + m.text + QStringLiteral("' ");
    // Other is left for last and reads the typed name through the alias: with "m." it ends in
    // "when mit_mer=5 then m.meres_nev else ' ' end as name". Any unknown code gives a blank.
    return sql + QStringLiteral(" when mit_mer=") + QString::number(otherMaterial) + QStringLiteral(" then ") + alias +
           QStringLiteral("meres_nev else ' ' end as name");
}

}  // namespace samples
