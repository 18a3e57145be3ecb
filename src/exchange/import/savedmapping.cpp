/*
 * Turns ImportSettings into compact JSON and back, and keeps that JSON in table import_mapping
 * under a name, together with the header cells joined into one text. Fields are written as the
 * fixed words of fieldWords(), and elements and isotopes by name, so mappingFromJson() finds them
 * again in the lookups it is given; any it cannot find are left as Field::None. savedMappings()
 * lists the names with a flag for an exact header match. loadMapping() returns the stored text for
 * mappingFromJson(), and saveMapping() inserts or replaces a row.
 */
#include "exchange/import/savedmapping.h"

#include "db/connection.h"
#include "db/dataset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace exchange {
namespace {

// fixed words for the fields, never translated
const std::vector<std::pair<Field, const char*>>& fieldWords()
{
    // The table is read in both directions; a field missing from it is written as "none" and reads
    // back as Field::None.
    static const std::vector<std::pair<Field, const char*>> words = {
        {Field::None, "none"}, {Field::SampleKey, "sample-key"}, {Field::Name, "name"}, {Field::Type, "type"}, {Field::OtherType, "other-type"}, {Field::ShortDescription, "short-description"}, {Field::Description, "description"}, {Field::SampleDate, "sample-date"}, {Field::Locality, "locality"}, {Field::GeoUnit, "geo-unit"}, {Field::Artefact, "artefact"}, {Field::Method, "method"}, {Field::Institute, "institute"}, {Field::AnalysisDate, "analysis-date"}, {Field::ExternalId, "external-id"}, {Field::SampleIdent, "sample-ident"}, {Field::Sampler, "sampler"}, {Field::SamplerInstitute, "sampler-institute"}, {Field::StoragePerson, "storage-person"}, {Field::StorageInstitute, "storage-institute"}, {Field::Colour, "colour"}, {Field::Munsell, "munsell"}, {Field::Ral, "ral"}, {Field::Latitude, "latitude"}, {Field::Longitude, "longitude"}, {Field::MinLatitude, "min-latitude"}, {Field::MaxLatitude, "max-latitude"}, {Field::MinLongitude, "min-longitude"}, {Field::MaxLongitude, "max-longitude"}, {Field::Chemical, "chemical"}, {Field::Isotope, "isotope"}, {Field::IsotopeError, "isotope-error"}, {Field::IsotopeInstitute, "isotope-institute"}, {Field::IsotopeDate, "isotope-date"}};
    return words;
}

QString wordOf(Field f)
{
    for (const auto& [field, word] : fieldWords())
        if (field == f) return QString::fromLatin1(word);
    return QStringLiteral("none");
}

Field fieldOf(const QString& word)
{
    for (const auto& [field, w] : fieldWords())
        if (word == QLatin1String(w)) return field;
    return Field::None;
}

QJsonObject constantsJson(const QHash<Field, QString>& constants)
{
    QJsonObject o;
    for (auto k = constants.cbegin(); k != constants.cend(); ++k)
        if (!k.value().isEmpty()) o.insert(wordOf(k.key()), k.value());
    return o;
}

QHash<Field, QString> constantsOf(const QJsonObject& o)
{
    QHash<Field, QString> out;
    for (auto k = o.constBegin(); k != o.constEnd(); ++k) {
        const Field f = fieldOf(k.key());
        if (f != Field::None) out.insert(f, k.value().toString());
    }
    return out;
}

}  // namespace

QString mappingJson(const ImportSettings& settings)
{
    QJsonArray columns;
    for (const ColumnTarget& t : settings.columns) {
        QJsonObject c;
        c.insert(QStringLiteral("field"), wordOf(t.field));
        // Only the element's name and unit are written; its code, oxide and factor are rebuilt
        // from the lookups on reading.
        if (t.field == Field::Chemical) {
            c.insert(QStringLiteral("element"), t.elemName);
            c.insert(QStringLiteral("unit"), t.unit);
        }
        if (t.field == Field::Isotope || t.field == Field::IsotopeError) c.insert(QStringLiteral("isotope"), t.elemName);
        // The group is written only when it is nonzero, and is read back with toInt(), which gives
        // 0 when it is absent.
        if (t.group) c.insert(QStringLiteral("group"), t.group);
        columns.append(c);
    }
    QJsonObject groups;
    for (auto g = settings.groupConstants.cbegin(); g != settings.groupConstants.cend(); ++g)
        groups.insert(QString::number(g.key()), constantsJson(g.value()));
    QJsonObject o;
    // Any kind other than NewSamples is written as "analyses".
    o.insert(QStringLiteral("kind"), settings.kind == ImportKind::NewSamples ? QStringLiteral("samples") : QStringLiteral("analyses"));
    o.insert(QStringLiteral("decimalComma"), settings.decimalComma);
    o.insert(QStringLiteral("columns"), columns);
    o.insert(QStringLiteral("constants"), constantsJson(settings.constants));
    o.insert(QStringLiteral("groups"), groups);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

ImportSettings mappingFromJson(const QString& json, int columns, const ImportLookups& lookups)
{
    // Text that is not a JSON object gives an empty object, and therefore the defaults:
    // NewSamples, no decimal comma, no constants and every column Field::None.
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    ImportSettings s;
    s.kind = o.value(QStringLiteral("kind")).toString() == u"analyses" ? ImportKind::Analyses : ImportKind::NewSamples;
    s.decimalComma = o.value(QStringLiteral("decimalComma")).toBool();
    const QJsonArray cols = o.value(QStringLiteral("columns")).toArray();
    // The file's column count decides the number of columns, not the stored array. With 3 stored
    // columns and a file of 5, columns 4 and 5 read an undefined value, get an empty object and so
    // become Field::None; extra stored columns are ignored.
    for (int i = 0; i < columns; ++i) {
        const QJsonObject c = cols.at(i).toObject();
        ColumnTarget t;
        t.field = fieldOf(c.value(QStringLiteral("field")).toString());
        t.group = c.value(QStringLiteral("group")).toInt();
        if (t.field == Field::Chemical) {
            const QString name = c.value(QStringLiteral("element")).toString();
            const QString unit = c.value(QStringLiteral("unit")).toString();
            // The column stays unmapped unless an element of that name is found with a nonzero
            // factor for the stored unit.
            t.field = Field::None;
            for (const Element& e : lookups.elements) {
                if (e.name != name) continue;
                const double factor = unitFactor(unit, e.oxide);
                // A zero factor means the unit cannot be used for this element, and the break
                // leaves the column unmapped.
                if (factor == 0) break;
                t.field = Field::Chemical;
                t.elemKod = e.kod;
                t.elemName = e.name;
                t.oxide = e.oxide;
                t.unit = unit;
                t.factor = factor;
            }
        } else if (t.field == Field::Isotope || t.field == Field::IsotopeError) {
            const QString name = c.value(QStringLiteral("isotope")).toString();
            // The kind is kept so that a found isotope gets Isotope or IsotopeError back,
            // whichever was stored.
            const Field f = t.field;
            t.field = Field::None;
            for (const IsotopeKind& k : lookups.isotopes) {
                if (k.name != name) continue;
                t.field = f;
                t.elemKod = k.kod;
                t.elemName = k.name;
                t.radiogenic = k.radiogenic;
            }
        }
        s.columns.push_back(t);
    }
    s.constants = constantsOf(o.value(QStringLiteral("constants")).toObject());
    const QJsonObject groups = o.value(QStringLiteral("groups")).toObject();
    for (auto g = groups.constBegin(); g != groups.constEnd(); ++g)
        s.groupConstants.insert(g.key().toInt(), constantsOf(g.value().toObject()));
    return s;
}

// The match is on the whole text, so headers that differ in any cell or in their order do not fit.
QString headersText(const QStringList& header) { return header.join(QLatin1Char('\n')); }

QList<SavedMapping> savedMappings(db::Connection& c, const QStringList& header)
{
    // The cast gives 1 for an exact header match; sorting on it in descending order puts fitting
    // mappings first, then all of them by name ignoring case.
    const db::Dataset d = c.open(QStringLiteral("select name,(headers=:h)::int as fits from import_mapping order by 2 desc,upper(name)"),
                                 {{QStringLiteral("h"), headersText(header)}});
    QList<SavedMapping> out;
    for (int r = 0; r < d.rowCount(); ++r)
        out.append({d.row(r).text(QStringLiteral("name")), d.row(r).toInt(QStringLiteral("fits")) == 1});
    return out;
}

QString loadMapping(db::Connection& c, const QString& name)
{
    const db::Dataset d = c.open(QStringLiteral("select mapping from import_mapping where name=:n"), {{QStringLiteral("n"), name}});
    // An unknown name gives an empty string, which mappingFromJson() reads as the defaults.
    return d.rowCount() ? d.row(0).text(QStringLiteral("mapping")) : QString();
}

void saveMapping(db::Connection& c, const QString& name, const QStringList& header, const ImportSettings& settings)
{
    // An upsert on name, so a name must be unique in the table; an existing row gets the new
    // headers and mapping.
    c.exec(QStringLiteral("insert into import_mapping (name,headers,mapping) values (:n,:h,:m)"
                          " on conflict (name) do update set headers=excluded.headers,mapping=excluded.mapping"),
           {{QStringLiteral("n"), name}, {QStringLiteral("h"), headersText(header)}, {QStringLiteral("m"), mappingJson(settings)}});
}

void deleteMapping(db::Connection& c, const QString& name)
{
    // Deleting a name that is not there changes nothing.
    c.exec(QStringLiteral("delete from import_mapping where name=:n"), {{QStringLiteral("n"), name}});
}

}  // namespace exchange
