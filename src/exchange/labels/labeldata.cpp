/*
 * Gathers the data of a label print run. keysOf turns the sample list's id text into keys.
 * labelDataSql builds one statement that fetches every label's row in the keys' order.
 * labelRecords turns the resulting Dataset into LabelRecord values, joining and choosing the
 * fields as a label shows them. LabelRecord::text then gives one field per layout Field, and
 * code() gives what the codes encode.
 */
#include "exchange/labels/labeldata.h"

#include "core/dates.h"
#include "core/extident.h"
#include "exchange/export/exportsql.h"

namespace exchange::labels {
namespace {

QString joined(std::initializer_list<QString> parts)
{
    QStringList out;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) out << p.trimmed();
    return out.join(QStringLiteral(", "));
}

}  // namespace

// Built from the external identifier and the key by core::labelCode.
QString LabelRecord::code() const { return core::labelCode(externalId, id); }

QString LabelRecord::text(Field f) const
{
    switch (f) {
    case Field::Name: return name;
    case Field::Type: return type;
    case Field::Locality: return locality;
    case Field::UnitOrArtefact: return unitOrArtefact;
    case Field::Date: return date;
    case Field::Sampler: return sampler;
    case Field::Storage: return storage;
    case Field::Code: return code();
    }
    return {};
}

std::optional<QStringList> keysOf(const QString& ids)
{
    // nullopt whenever checkedIdList rejects the text.
    if (!checkedIdList(ids)) return std::nullopt;
    QStringList keys = ids.split(QLatin1Char(','));
    // Removes every "0", not only the first. "0,17,12,5" gives 17, 12, 5; a lone "0" gives an
    // empty list, and the statement then returns no rows.
    keys.removeAll(QStringLiteral("0"));
    return keys;
}

QString labelDataSql(const QStringList& keys)
{
    // the keys are digits only (keysOf): the array keeps the list's order
    return QStringLiteral(
               "select s.sample_id,s.sample_name,mj.mint_jelnev,s.mint_jel,s.ext_ident,s.date_of_sam,l.loc_name,o.orszag_nev,"
               "g.geo_nev,a.art_name,addszemelynev(s.sznev_kod) as sampler,addlabornev(s.szlabor_kod) as sampler_inst,"
               "addszemelynev(s.tnev_kod) as keeper,addlabornev(s.tlabor_kod) as keeper_inst"
               " from unnest('{") +
           keys.join(QLatin1Char(',')) +
           QStringLiteral(
               "}'::integer[]) with ordinality as k(id,n) join samplet s on s.sample_id=k.id"
               " join mint_jel mj on mj.mint_kod=s.mint_jel left join localityt l on l.locality_id=s.locality_id_ref"
               " left join orszagt o on o.orszag_kod=l.orszag_kod left join geo_un g on g.geo_id=s.geo_id"
               " left join artefactt a on a.art_id=s.art_id order by k.n");
}

std::vector<LabelRecord> labelRecords(const db::Dataset& rows)
{
    std::vector<LabelRecord> out;
    out.reserve(size_t(rows.rowCount()));
    // Columns are found by name, so their order in the statement does not matter.
    const auto col = [&](const char* f) { return rows.columnIndex(QLatin1String(f)); };
    const int id = col("sample_id"), name = col("sample_name"), type = col("mint_jelnev"), kind = col("mint_jel"),
              ext = col("ext_ident"), date = col("date_of_sam"), loc = col("loc_name"), country = col("orszag_nev"),
              geo = col("geo_nev"), art = col("art_name"), sampler = col("sampler"), samplerInst = col("sampler_inst"),
              keeper = col("keeper"), keeperInst = col("keeper_inst");
    for (int r = 0; r < rows.rowCount(); ++r) {
        LabelRecord l;
        l.id = rows.text(r, id);
        l.name = rows.text(r, name);
        l.type = rows.text(r, type);
        l.externalId = rows.text(r, ext);
        // A null date leaves the field empty.
        if (!rows.isNull(r, date)) l.date = core::formatDate(rows.value(r, date).toDate());
        l.locality = joined({rows.text(r, loc), rows.text(r, country)});
        // an archaeological sample names its artefact, the others their unit
        const bool archaeological = rows.text(r, kind) == QLatin1String("2");
        // An archaeological sample with no artefact name falls back to the geological unit's text.
        l.unitOrArtefact = archaeological && !rows.text(r, art).isEmpty() ? rows.text(r, art) : rows.text(r, geo);
        l.sampler = joined({rows.text(r, sampler), rows.text(r, samplerInst)});
        // Storage puts the institution before the person, the reverse of the sampler field.
        l.storage = joined({rows.text(r, keeperInst), rows.text(r, keeper)});
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace exchange::labels
