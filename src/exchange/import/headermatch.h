#pragma once
// What a column of an imported table is: a sample field, an analysis field, a
// chemical value in a unit, or nothing; and the match of a header that says it
// plainly ("SiO2", "SIO2(WT%)", "Rb [ppm]", "RB(PPM)": case and spacing free).

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace exchange {

enum class Field { None,
                   SampleKey,
                   Name,
                   Type,
                   OtherType,
                   ShortDescription,
                   Description,
                   SampleDate,
                   Locality,
                   GeoUnit,
                   Artefact,
                   Method,
                   Institute,
                   AnalysisDate,
                   ExternalId,
                   SampleIdent,  // samplet.ext_ident: IGSN or inventory number
                   Sampler,
                   SamplerInstitute,
                   StoragePerson,
                   StorageInstitute,
                   Colour,
                   Munsell,
                   Ral,
                   Latitude,  // the row's place: the centre and bounds of a locality the import creates
                   Longitude,
                   MinLatitude,
                   MaxLatitude,
                   MinLongitude,
                   MaxLongitude,
                   Chemical,
                   Isotope,
                   IsotopeError,      // the +- of an isotope column
                   IsotopeInstitute,  // the isotope measurements' own institute and date
                   IsotopeDate };

// Fields that belong to an analysis: a row gives one analysis per group.
bool isAnalysisField(Field f);

// The caption of a field in the mapping ("Locality", "Method", ...).
QString fieldCaption(Field f);
// The fields a column can be mapped to, in the order the mapping offers them.
const std::vector<Field>& mappableFields();

struct Element {
    int kod = 0;
    QString name;  // "SiO2", "Rb"
    bool oxide = false;
};

struct IsotopeKind {
    int kod = 0;
    QString name;  // "87Sr/86Sr", "~d~13C"
    bool radiogenic = false;
};

// A chemical column: the element, and the factor that brings the file's unit
// to the collection's (wt% for oxides, ppm for elements).
struct ColumnTarget {
    Field field = Field::None;
    int elemKod = 0;
    QString elemName;
    bool oxide = false;
    QString unit;             // as the header gives it, normalised ("wt%", "ppm", "ppb", "mg/kg", "ug/g"); empty: none
    double factor = 1;        // file value times factor = stored value
    bool radiogenic = false;  // an isotope column (elemKod: the isotope's code)
    int group = 0;            // chemical and analysis columns: the analysis of the row they belong to
};

// "wt% -> ppm x 10000" and the like, for the mapping to show; empty when no conversion.
QString conversionText(const ColumnTarget& t);
// the factor of a unit for an oxide or an element; 0 when the unit is unknown
double unitFactor(const QString& unit, bool oxide);

// Isotope columns: "87Sr/86Sr", "SR87_SR86", "d13C"; a "+-", "2SE" or "err" column
// after one is its error (IsotopeError with elemKod 0: autoSettings ties it to the
// column before).
ColumnTarget matchHeader(const QString& header, const QList<Element>& elements, const QList<IsotopeKind>& isotopes = {});

// The value without a bracketed reference after it ("s_GD2 [19973]" -> "s_GD2").
QString withoutReference(const QString& value);

}  // namespace exchange
