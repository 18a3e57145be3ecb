/*
 * Maps a table column's header to the field it is imported into. matchHeader tries three things in
 * order: a fixed list of spellings compared after squeeze, then an isotope name (with an optional
 * error suffix), then an element or oxide symbol with an optional unit, retried with all blanks
 * removed. A chemical match carries a factor from unitFactor that converts its values to ppm or
 * wt%. fieldCaption and mappableFields give the fields a column can be set to and their captions,
 * and withoutReference strips a trailing bracketed reference from a value.
 */
#include "exchange/import/headermatch.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace exchange {
namespace {

QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

// upper case, no blanks, dashes or underscores
QString squeeze(const QString& s)
{
    QString out;
    out.reserve(s.size());
    // Dots are removed as well, so "Sample_ID", "sample id" and "Sample.Id" all squeeze to
    // SAMPLEID.
    for (QChar c : s)
        if (!c.isSpace() && c != u'_' && c != u'-' && c != u'.') out += c.toUpper();
    return out;
}

const QHash<QString, Field>& fieldWords()
{
    static const QHash<QString, Field> words = [] {
        QHash<QString, Field> w;
        auto add = [&](Field f, std::initializer_list<const char*> names) {
            // The spellings are squeezed the same way headers are, so several entries may land on
            // one key; insert keeps the last value given for a key.
            for (const char* n : names) w.insert(squeeze(QString::fromUtf8(n)), f);
        };
        add(Field::SampleKey, {"sample key", "sample id", "sample_id", "key"});
        add(Field::Name, {"name", "sample", "sample name", "sample_name", "samplename"});
        add(Field::Type, {"type", "sample type"});
        add(Field::OtherType, {"other type"});
        add(Field::ShortDescription, {"short description", "short_d"});
        add(Field::Description, {"description"});
        add(Field::SampleDate, {"date of sampling", "sampling date", "sampled", "collection date"});
        add(Field::Locality, {"locality", "location", "site"});
        add(Field::GeoUnit, {"geological unit", "geo unit", "unit name"});
        add(Field::Artefact, {"artefact", "artifact"});
        add(Field::Method, {"method", "analytical method"});
        add(Field::Institute, {"institute", "laboratory", "lab"});
        // A bare "date" maps to the date of analysis, not the date of sampling.
        add(Field::AnalysisDate, {"analysis date", "date of analysis", "date"});
        add(Field::ExternalId, {"external id", "analysis id", "lab id"});
        add(Field::IsotopeInstitute, {"isotope institute", "isotope laboratory", "isotope lab"});
        add(Field::IsotopeDate, {"isotope date", "date of isotope analysis", "isotope analysis date"});
        add(Field::SampleIdent, {"igsn", "external identifier", "sample identifier", "inventory number", "ext_ident"});
        add(Field::Sampler, {"sampler", "sampled by", "collector", "collected by"});
        add(Field::SamplerInstitute, {"sampler's institute", "sampler institute", "collector's institute"});
        add(Field::StoragePerson, {"storage place person", "storage person", "keeper", "stored by"});
        add(Field::StorageInstitute, {"storage place institute", "storage institute", "storage place", "repository"});
        add(Field::Colour, {"colour", "color"});
        add(Field::Munsell, {"munsell", "munsell code", "munsell colour", "munsell color"});
        add(Field::Ral, {"ral", "ral number", "ral colour", "ral color"});
        add(Field::Latitude, {"latitude", "lat", "latitude (dd)"});
        add(Field::Longitude, {"longitude", "lon", "long", "longitude (dd)"});
        add(Field::MinLatitude, {"min latitude", "latitude min", "min lat", "lat min", "south"});
        add(Field::MaxLatitude, {"max latitude", "latitude max", "max lat", "lat max", "north"});
        add(Field::MinLongitude, {"min longitude", "longitude min", "min lon", "lon min", "west"});
        add(Field::MaxLongitude, {"max longitude", "longitude max", "max lon", "lon max", "east"});
        // Any of these words as the whole header maps to an isotope error column with no isotope
        // attached; because the fixed words are tried first, a header "Se" becomes this field, not
        // the element Se.
        add(Field::IsotopeError, {"+-", "±", "2se", "2sd", "1se", "1sd", "2s", "2σ", "1σ", "2sigma", "1sigma", "err", "error", "se", "sd"});
        return w;
    }();
    return words;
}

// An isotope's name in one spelling: "87Sr/86Sr", "SR87_SR86" and "sr 87/sr 86" all
// become "87SR/86SR"; delta and epsilon as D and E ("~d~13C", "δ13C", "d13C": "D13C").
QString isotopeKey(const QString& text)
{
    QString t = text;
    // Markup characters are removed first. Small delta becomes d and capital delta becomes D, and
    // both end up as D after toUpper, as does epsilon as E.
    t.remove(u'~').remove(u'^').remove(QChar(0x02D8));
    t.replace(QChar(0x03B4), u'd').replace(QChar(0x0394), u'D').replace(QChar(0x03B5), u'e');
    t = t.toUpper();
    t.remove(QRegularExpression(QStringLiteral("\\s+")));
    // Spelled-out prefixes are shortened: "delta13C" gives "DELTA13C", then "D13C".
    if (t.startsWith(QLatin1String("DELTA"))) t = u'D' + t.mid(5);
    if (t.startsWith(QLatin1String("EPSILON"))) t = u'E' + t.mid(7);
    static const QRegularExpression lettersFirst(QStringLiteral("^([A-Z]{1,2})([0-9]+)$"));
    // Splitting skips empty parts, so "87Sr//86Sr" gives the same key as "87Sr/86Sr". A part is
    // swapped only when it is wholly one or two letters followed by digits; "D13C" is left as it
    // is.
    QStringList parts = t.split(QRegularExpression(QStringLiteral("[/_]")), Qt::SkipEmptyParts);
    for (QString& p : parts) {
        const auto m = lettersFirst.match(p);
        if (m.hasMatch()) p = m.captured(2) + m.captured(1);
    }
    return parts.join(u'/');
}

ColumnTarget matchIsotope(const QString& header, const QList<IsotopeKind>& isotopes)
{
    ColumnTarget t;
    if (isotopes.isEmpty()) return t;
    // "87Sr/86Sr", or "87Sr/86Sr 2SE" for its error
    static const QRegularExpression withError(QStringLiteral("^(.*?)[\\s_(\\[]*(\\+-|±|2se|2sd|1se|1sd|2s|2σ|1σ|err|error)[)\\]]?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString name = header.trimmed();
    bool error = false;
    const auto m = withError.match(name);
    if (m.hasMatch() && !m.captured(1).isEmpty()) {
        name = m.captured(1);
        error = true;
    }
    const QString key = isotopeKey(name);
    if (key.isEmpty()) return t;
    for (const IsotopeKind& i : isotopes) {
        // The first isotope kind whose name reduces to the same key wins.
        if (isotopeKey(i.name) != key) continue;
        t.field = error ? Field::IsotopeError : Field::Isotope;
        t.elemKod = i.kod;
        t.elemName = i.name;
        t.radiogenic = i.radiogenic;
        return t;
    }
    return t;
}

ColumnTarget matchChemical(const QString& header, const QList<Element>& elements)
{
    ColumnTarget t;
    // The symbol is a run of letters and digits; the unit follows either in round or square
    // brackets or after blanks or underscores as one word, as in "SiO2 (wt.%)", "Cu ppm" or
    // "Cu_ppm".
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z0-9]+)\\s*(?:[\\(\\[]\\s*([^\\)\\]]*)\\s*[\\)\\]]|[\\s_]+(\\S+))?\\s*$"));
    const auto m = re.match(header);
    if (!m.hasMatch()) return t;
    const QString symbol = m.captured(1).toUpper();
    // The unit is lower-cased with blanks removed, and both micro sign code points become u, so
    // "µg/g" gives "ug/g".
    QString unit = (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)).toLower().remove(u' ');
    unit.replace(QStringLiteral("µ"), QStringLiteral("u")).replace(QStringLiteral("μ"), QStringLiteral("u"));
    if (unit == u"wt.%" || unit == u"wt") unit = QStringLiteral("wt%");
    for (const Element& e : elements) {
        // The symbol must equal the element's whole name, ignoring case.
        if (e.name.toUpper() != symbol) continue;
        const double factor = unitFactor(unit, e.oxide);
        if (factor == 0) return t;  // a unit we do not know: left for the user
        t.field = Field::Chemical;
        t.elemKod = e.kod;
        t.elemName = e.name;
        t.oxide = e.oxide;
        // With no unit, the unit defaults to wt% for an oxide and ppm for an element, and
        // unitFactor gives 1 in both cases (10000/10000 for the oxide).
        t.unit = unit.isEmpty() ? (e.oxide ? QStringLiteral("wt%") : QStringLiteral("ppm")) : unit;
        t.factor = factor;
        return t;
    }
    return t;
}

}  // namespace

QString fieldCaption(Field f)
{
    switch (f) {
    case Field::None: return tr("(not imported)");
    case Field::SampleKey: return tr("Sample key");
    case Field::Name: return tr("Name");
    case Field::Type: return tr("Type");
    case Field::OtherType: return tr("Other type");
    case Field::ShortDescription: return tr("Short description");
    case Field::Description: return tr("Description");
    case Field::SampleDate: return tr("Date of sampling");
    case Field::Locality: return tr("Locality");
    case Field::GeoUnit: return tr("Geological unit");
    case Field::Artefact: return tr("Artefact");
    case Field::Method: return tr("Method");
    case Field::Institute: return tr("Institute");
    case Field::AnalysisDate: return tr("Date of analysis");
    case Field::ExternalId: return tr("External ID");
    case Field::SampleIdent: return tr("External identifier");
    case Field::Sampler: return tr("Sampler");
    case Field::SamplerInstitute: return tr("Sampler's institute");
    case Field::StoragePerson: return tr("Storage place person");
    case Field::StorageInstitute: return tr("Storage place institute");
    case Field::Colour: return tr("Colour");
    case Field::Munsell: return tr("Munsell code");
    case Field::Ral: return tr("RAL number");
    case Field::Latitude: return tr("Latitude");
    case Field::Longitude: return tr("Longitude");
    case Field::MinLatitude: return tr("Minimum latitude");
    case Field::MaxLatitude: return tr("Maximum latitude");
    case Field::MinLongitude: return tr("Minimum longitude");
    case Field::MaxLongitude: return tr("Maximum longitude");
    case Field::Chemical: return tr("Chemical value");
    case Field::Isotope: return tr("Isotope value");
    case Field::IsotopeError: return tr("Isotope +-");
    case Field::IsotopeInstitute: return tr("Institute of the isotopes");
    case Field::IsotopeDate: return tr("Date of the isotopes");
    }
    return {};
}

const std::vector<Field>& mappableFields()
{
    // Chemical, Isotope and IsotopeError are not in this list; matchHeader sets them together with
    // the element or isotope they belong to.
    static const std::vector<Field> all = {Field::None, Field::SampleKey, Field::Name, Field::Type, Field::OtherType,
                                           Field::ShortDescription, Field::Description, Field::SampleDate,
                                           Field::Locality, Field::GeoUnit, Field::Artefact, Field::SampleIdent,
                                           Field::Sampler, Field::SamplerInstitute, Field::StoragePerson,
                                           Field::StorageInstitute, Field::Colour, Field::Munsell, Field::Ral,
                                           Field::Latitude, Field::Longitude, Field::MinLatitude, Field::MaxLatitude,
                                           Field::MinLongitude, Field::MaxLongitude,
                                           Field::Method, Field::Institute, Field::AnalysisDate, Field::ExternalId,
                                           Field::IsotopeInstitute, Field::IsotopeDate};
    return all;
}

bool isAnalysisField(Field f)
{
    // Chemical values count as part of the analysis; isotope fields do not.
    return f == Field::Method || f == Field::Institute || f == Field::AnalysisDate || f == Field::ExternalId || f == Field::Chemical;
}

double unitFactor(const QString& unit, bool oxide)
{
    // to wt% for an oxide, to ppm for an element
    const double toPpm = unit.isEmpty()                                          ? (oxide ? 10000 : 1)
                         : unit == u"wt%" || unit == u"%"                        ? 10000
                         : unit == u"ppm" || unit == u"mg/kg" || unit == u"ug/g" ? 1
                         : unit == u"ppb"                                        ? 0.001
                                                                                 : 0;
    if (toPpm == 0) return 0;
    return oxide ? toPpm / 10000 : toPpm;
}

QString conversionText(const ColumnTarget& t)
{
    // A chemical column whose factor is not 1 shows its conversion, for example "ppb -> ppm x
    // 0.001"; every other column shows nothing.
    if (t.field != Field::Chemical || t.factor == 1) return {};
    return QStringLiteral("%1 -> %2 x %3").arg(t.unit, t.oxide ? QStringLiteral("wt%") : QStringLiteral("ppm"), QString::number(t.factor, 'g', 10));
}

ColumnTarget matchHeader(const QString& header, const QList<Element>& elements, const QList<IsotopeKind>& isotopes)
{
    ColumnTarget t;
    const QString key = squeeze(header);
    // A header made only of blanks, dashes, underscores or dots matches no field.
    if (key.isEmpty()) return t;
    auto f = fieldWords().constFind(key);
    if (f != fieldWords().constEnd()) {
        t.field = *f;
        return t;
    }
    t = matchIsotope(header, isotopes);
    if (t.field != Field::None) return t;
    // a chemical header: the element or oxide, then a unit in brackets or after a blank
    t = matchChemical(header, elements);
    // "Si O2 (wt %)" fails the first try, because "O2" is taken as the unit and the bracket is
    // left over. With blanks removed it becomes "SiO2(wt%)", with the symbol SIO2 and the unit
    // wt%.
    if (t.field == Field::None) {
        QString tight = header;
        tight.remove(QRegularExpression(QStringLiteral("\\s+")));
        t = matchChemical(tight, elements);
    }
    return t;
}

QString withoutReference(const QString& value)
{
    // Only a bracketed part at the very end is removed, together with the blanks around it: "12.5
    // [3]" gives "12.5".
    static const QRegularExpression ref(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QString v = value;
    v.remove(ref);
    return v.trimmed();
}

}  // namespace exchange
