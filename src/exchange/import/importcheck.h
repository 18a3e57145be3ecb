#pragma once
// The check of an imported table before anything is written: every row and every
// cell against what the sample editor would accept, against the reference lists
// and against the samples already in the database. A checked row carries the
// values to write, so the import writes exactly what was checked.

#include "exchange/import/headermatch.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <array>
#include <optional>

namespace exchange {

enum class ImportKind { NewSamples,
                        Analyses };

// Reference entries by name (lower case, trimmed); a name may be given to several.
struct NameIndex {
    QHash<QString, QList<int>> ids;
    void add(const QString& name, int id)
    {
        QList<int>& l = ids[name.trimmed().toLower()];
        if (!l.contains(id)) l.append(id);
    }
    QList<int> find(const QString& name) const { return ids.value(name.trimmed().toLower()); }
};

// What the check compares with, read from the server once (importlookups).
struct ImportLookups {
    QList<Element> elements;
    QList<IsotopeKind> isotopes;
    NameIndex localities, geoUnits, artefacts, methods, institutes, types, persons, colours, munsells;
    QSet<int> ralNumbers;
    QHash<QString, QString> identHolders;  // core::identifierKey of a sample's ext_ident -> its sample's name
    QHash<int, int> localityParent;        // locality -> its upper locality (0 for a root)
    QSet<int> sampleKeys;
    QHash<QString, QList<int>> samplesByPlace;  // placeKey(name, locality or artefact) -> samples
    QHash<int, QSet<int>> methodElements;       // method -> the elements it covers
};
// "name|L12" or "name|A7": a sample's name with its locality or artefact
QString placeKey(const QString& name, int locality, int artefact);

// What the user chose for a name the lists do not hold, or hold more than once.
struct NameChoice {
    enum Kind { Pick,       // the entry id
                Create,     // a new entry (a locality path: its missing levels under the deepest match)
                LeaveOut }  // the rows that give the name are not imported
    kind = Pick;
    int id = 0;
};
// the key of a choice: the field and the name as the check lists it
QString choiceKey(Field f, const QString& name);
// The lists an import may add an entry to, and the one they share (an institute
// is one entry for every institute field).
bool creatable(Field f);
Field listOf(Field f);
// why a list takes no new entry from an import; empty for the lists that do
QString whyNotCreatable(Field f);

struct ImportSettings {
    ImportKind kind = ImportKind::NewSamples;
    std::vector<ColumnTarget> columns;  // one for each header cell
    QHash<Field, QString> constants;    // one value for every row, where no column gives it
    // an analysis group's own values (method, institute, date) where no column of the group gives them
    QHash<int, QHash<Field, QString>> groupConstants;
    QHash<QString, NameChoice> choices;  // choiceKey -> what to do with the name
    bool decimalComma = false;
};

struct CellFault {
    int column = -1;  // -1: the row as a whole
    QString message;
};

struct CheckedAnalysis {
    int group = 0;
    int method = 0, institute = 0;  // negative: an entry the import creates
    std::optional<QDate> date;
    QString externalId;
    QMap<int, double> values;  // element -> value in the collection's unit
    bool empty() const { return values.isEmpty() && !method && !institute && !date && externalId.isEmpty(); }
};

struct IsotopeValue {
    double value = 0;
    std::optional<double> pm;
};

struct CheckedRow {
    qint64 number = 0;
    QList<CellFault> faults;
    bool ok() const { return faults.isEmpty(); }
    // the sample (new samples) or the matched sample's key (analyses)
    int sampleId = 0;
    QString name, otherType, shortDescription, description;
    int type = 0, locality = 0, geoUnit = 0, artefact = 0;
    int sampler = 0, samplerInstitute = 0, storagePerson = 0, storageInstitute = 0;
    int colour = 0, munsell = 0, ral = 0;
    QString ident;  // samplet.ext_ident as stored
    std::optional<QDate> sampleDate;
    std::vector<CheckedAnalysis> analyses;  // one per group, in the order of the groups
    QMap<int, IsotopeValue> isotopes;       // isotope -> its value and +-
    int isotopeInstitute = 0;               // the isotope measurements' own (negative: created)
    std::optional<QDate> isotopeDate;
    // the entries the row needs created (choiceKey), and for a new locality the
    // row's place: latitude, longitude, their minima and maxima
    QStringList creates;
    QString newLocality;
    std::array<std::optional<double>, 6> place;
};

// A locality the import creates: the levels missing under the deepest match of a
// path, and the place the rows give (their points, or their bounds).
struct NewLocality {
    int parent = 0;  // the deepest match; 0: the levels start at the top
    QStringList levels;
    qint64 rows = 0;
    qint64 points = 0;
    double sumLat = 0, sumLon = 0;
    std::optional<double> minLat, maxLat, minLon, maxLon;
    void add(std::optional<double> lat, std::optional<double> lon, std::optional<double> lat0, std::optional<double> lat1,
             std::optional<double> lon0, std::optional<double> lon1);
    // the rows and place of another path's rows added to these (a level both paths lack)
    void merge(const NewLocality& other);
};

// A name the lists do not hold or hold several times, once for the whole file.
struct NameIssue {
    Field field = Field::None;
    QString name;
    int rows = 0;
    int found = 0;    // 0: not in the list; more: the entries of that name
    QString deepest;  // a locality path: the deepest level found, if any
    qint64 lastRow = -1;
};

// Counts for the check's report.
struct CheckSummary {
    qint64 good = 0, faulty = 0;
    qint64 notDetermined = 0, belowDetection = 0, missing = 0;  // cells with no value stored
    QMap<QString, QMap<QString, int>> unknown;                  // field caption -> unknown name -> rows
    QMap<QString, NameIssue> names;                             // choiceKey -> unknown or ambiguous name
    QMap<QString, NewLocality> newLocalities;                   // choiceKey of a path chosen to be created
    QHash<QString, int> placeholders;                           // choiceKey -> the negative id rows carry
    QHash<int, QSet<int>> uncovered;                            // method -> the elements it does not cover
    QSet<int> uncoveredElements() const;
};

// A cell that holds a number, as the check reads it.
struct NumberCell {
    enum State { Value,
                 NotDetermined,   // "n.d."
                 BelowDetection,  // "<0.01"
                 Missing,         // "", "-"
                 Bad } state = Missing;
    double value = 0;
    QString message;
};
NumberCell readNumberCell(const QString& text, bool decimalComma, const QString& label, bool negative = false);
// "2021-03-04", "2021.03.04" and "04.03.2021"; an invalid date when none fits
QDate readDate(const QString& text);

// The columns matched by their headers; a new sample with no type column is
// geological unless the user chooses otherwise.
ImportSettings autoSettings(ImportKind kind, const QStringList& header, const QList<Element>& elements,
                            const QList<IsotopeKind>& isotopes = {});
// the groups of analyses the settings give, in order (a single 0 when none is set)
QList<int> analysisGroups(const ImportSettings& settings);
// What stops a check before it starts: a header used twice, a field given by two
// columns, the fields the kind of import cannot do without.
QStringList settingsProblems(const QStringList& header, const ImportSettings& settings);

class ImportCheck {
public:
    ImportCheck(const ImportLookups& lookups, const ImportSettings& settings, const QStringList& header);
    CheckedRow check(qint64 number, const QStringList& cells);
    const CheckSummary& summary() const { return summary_; }

private:
    QString text(const QStringList& cells, Field f, int* column, int group = -1) const;
    int resolve(const NameIndex& index, Field f, const QString& name, int column, CheckedRow& row);
    // a choice the user made for a name; true when it decided the name
    bool chosen(Field f, const QString& name, int column, CheckedRow& row, int* id);
    void listName(Field f, const QString& name, int found, int column, CheckedRow& row, const QString& message);
    int resolveLocality(const QString& name, int column, CheckedRow& row, const QStringList& cells);
    std::optional<double> coordinate(const QStringList& cells, Field f, double limit, CheckedRow& row);
    void checkSample(const QStringList& cells, CheckedRow& row);
    void checkSampleRefs(const QStringList& cells, CheckedRow& row);
    void checkAnalysis(const QStringList& cells, CheckedRow& row);
    void checkValues(const QStringList& cells, CheckedRow& row);
    void checkIsotopes(const QStringList& cells, CheckedRow& row);

    const ImportLookups& lookups_;
    const ImportSettings& settings_;
    QStringList header_;
    QHash<int, int> columnOf_;  // field and group (fieldSlot) -> its column
    QList<int> groups_;
    QHash<QString, qint64> seenPlaces_;  // new samples: placeKey -> the first row that has it
    QHash<QString, qint64> seenIdents_;  // new samples: identifier key -> the first row that has it
    CheckSummary summary_;
};

}  // namespace exchange
