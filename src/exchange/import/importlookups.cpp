/*
 * Reads the reference lists and samples that the import's check compares names against into one
 * ImportLookups, one query per list, plus the method-element pairs. fill loads an id/name query
 * into a NameIndex for the plain lists. loadLookups reads elements, isotopes, localities and
 * samples itself because they carry more columns. addElementsToMethods writes back the
 * element-method pairs that a check found missing.
 */
#include "exchange/import/importlookups.h"

#include "core/extident.h"
#include "db/connection.h"
#include "db/dataset.h"

namespace exchange {
namespace {

// Expects the query to name its columns id and n; each row adds one name for its id, so a union of
// several name forms gives one id several names.
void fill(db::Connection& c, const QString& sql, NameIndex& index)
{
    const db::Dataset d = c.open(sql);
    for (int r = 0; r < d.rowCount(); ++r) index.add(d.row(r).text(QStringLiteral("n")), d.row(r).toInt(QStringLiteral("id")));
}

}  // namespace

ImportLookups loadLookups(db::Connection& c, ImportKind kind)
{
    ImportLookups l;
    // The element's third field is true only when oxidos is exactly the text O.
    const db::Dataset e = c.open(QStringLiteral("select elem_kod,elem_nev,oxidos from elemt order by elem_kod"));
    for (int r = 0; r < e.rowCount(); ++r) {
        const db::Row row = e.row(r);
        l.elements.append({row.toInt(QStringLiteral("elem_kod")), row.text(QStringLiteral("elem_nev")),
                           row.text(QStringLiteral("oxidos")) == QLatin1String("O")});
    }
    // radiogen is cast to int in SQL, and only the value 1 counts as radiogenic.
    const db::Dataset iso = c.open(QStringLiteral("select is_kod,is_nev,radiogen::int as r from isotopt order by is_kod"));
    for (int r = 0; r < iso.rowCount(); ++r) {
        const db::Row row = iso.row(r);
        l.isotopes.append({row.toInt(QStringLiteral("is_kod")), row.text(QStringLiteral("is_nev")), row.toInt(QStringLiteral("r")) == 1});
    }
    // A null upward becomes 0, so localityParent maps a locality without a parent to 0.
    const db::Dataset loc = c.open(QStringLiteral("select locality_id as id,loc_name as n,coalesce(upward,0) as up from localityt"));
    for (int r = 0; r < loc.rowCount(); ++r) {
        const db::Row row = loc.row(r);
        l.localities.add(row.text(QStringLiteral("n")), row.toInt(QStringLiteral("id")));
        l.localityParent.insert(row.toInt(QStringLiteral("id")), row.toInt(QStringLiteral("up")));
    }
    fill(c, QStringLiteral("select geo_id as id,geo_nev as n from geo_un"), l.geoUnits);
    fill(c, QStringLiteral("select art_id as id,art_name as n from artefactt"), l.artefacts);
    fill(c, QStringLiteral("select metod_id as id,metod_name as n from metodt"), l.methods);
    fill(c, QStringLiteral("select labor_kod as id,labor_nev as n from labort"), l.institutes);
    // a type by its name, its code, or the plain words a spreadsheet uses
    fill(c, QStringLiteral("select mint_kod as id,mint_jelnev as n from mint_jel union all select mint_kod,mint_kod::text from mint_jel"), l.types);
    // These fixed words sit beside the database's names: Archaeological and Archaeology both give
    // 2, and Geology gives 1.
    l.types.add(QStringLiteral("Archaeological"), 2);
    l.types.add(QStringLiteral("Geology"), 1);
    l.types.add(QStringLiteral("Archaeology"), 2);
    // a person by the name the program shows, and by first and last name either way round
    fill(c, QStringLiteral("select nev_kod as id,addszemelynev(nev_kod) as n from szemelyt"
                           " union select nev_kod,concat_ws(' ',firstname,lastname) from szemelyt"
                           " union select nev_kod,concat_ws(' ',lastname,firstname) from szemelyt"),
         l.persons);
    fill(c, QStringLiteral("select color_id as id,color_name as n from colort"), l.colours);
    fill(c, QStringLiteral("select munsell_id as id,munsell_kod as n from munsellt"), l.munsells);
    // Only the ral ids are kept, as a set that numbers are tested against.
    const db::Dataset ral = c.open(QStringLiteral("select ral_id from ralt"));
    for (int r = 0; r < ral.rowCount(); ++r) l.ralNumbers.insert(ral.row(r).toInt(QStringLiteral("ral_id")));
    // External identifiers are loaded only for new samples, keyed by core::identifierKey of the
    // stored text, with the holding sample's name as the value.
    if (kind == ImportKind::NewSamples) {
        const db::Dataset ids = c.open(QStringLiteral("select ext_ident,sample_name from samplet where ext_ident is not null"));
        for (int r = 0; r < ids.rowCount(); ++r)
            l.identHolders.insert(core::identifierKey(ids.row(r).text(QStringLiteral("ext_ident"))), ids.row(r).text(QStringLiteral("sample_name")));
    }
    // Groups the method-element pairs into a set of element codes per method id.
    const db::Dataset me = c.open(QStringLiteral("select met_id,elem_kod from met_elem_megfelel"));
    for (int r = 0; r < me.rowCount(); ++r)
        l.methodElements[me.row(r).toInt(QStringLiteral("met_id"))].insert(me.row(r).toInt(QStringLiteral("elem_kod")));
    // Null locality and artefact references become 0. A sample is indexed under placeKey(name,
    // locality, 0) and under placeKey(name, 0, artefact) for each one that is set, so one sample
    // can sit under two keys and one key can hold several samples.
    const db::Dataset s = c.open(QStringLiteral(
        "select sample_id,sample_name,coalesce(locality_id_ref,0) as loc,coalesce(art_id,0) as art,mint_jel from samplet"));
    for (int r = 0; r < s.rowCount(); ++r) {
        const db::Row row = s.row(r);
        const int id = row.toInt(QStringLiteral("sample_id"));
        const QString name = row.text(QStringLiteral("sample_name"));
        const int locality = row.toInt(QStringLiteral("loc")), artefact = row.toInt(QStringLiteral("art"));
        // Sample ids are collected only for analysis imports.
        if (kind == ImportKind::Analyses) l.sampleKeys.insert(id);
        if (locality) l.samplesByPlace[placeKey(name, locality, 0)].append(id);
        if (artefact) l.samplesByPlace[placeKey(name, 0, artefact)].append(id);
    }
    return l;
}

// Builds one values list, e.g. method 5 with elements 3 and 8 gives (5,3),(5,8) in hash order;
// with no pairs nothing is sent, and on conflict do nothing leaves pairs already stored.
void addElementsToMethods(db::Connection& c, const QHash<int, QSet<int>>& uncovered)
{
    QString pairs;
    for (auto m = uncovered.cbegin(); m != uncovered.cend(); ++m)
        for (int e : *m) pairs += (pairs.isEmpty() ? QStringLiteral("(") : QStringLiteral(",(")) + QString::number(m.key()) + QLatin1Char(',') + QString::number(e) + QLatin1Char(')');
    if (pairs.isEmpty()) return;
    c.exec(QStringLiteral("insert into met_elem_megfelel (met_id,elem_kod) values ") + pairs + QStringLiteral(" on conflict do nothing"));
}

}  // namespace exchange
