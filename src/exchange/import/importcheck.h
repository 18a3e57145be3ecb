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

struct ImportSettings {
    ImportKind kind = ImportKind::NewSamples;
    std::vector<ColumnTarget> columns;  // one for each header cell
    QHash<Field, QString> constants;    // one value for every row, where no column gives it
    bool decimalComma = false;
};

struct CellFault {
    int column = -1;  // -1: the row as a whole
    QString message;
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
    // the analysis
    int method = 0, institute = 0;
    std::optional<QDate> analysisDate;
    QString externalId;
    QMap<int, double> values;  // element -> value in the collection's unit
};

// Counts for the check's report.
struct CheckSummary {
    qint64 good = 0, faulty = 0;
    qint64 notDetermined = 0, belowDetection = 0, missing = 0;  // cells with no value stored
    QMap<QString, QMap<QString, int>> unknown;                  // field caption -> unknown name -> rows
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
NumberCell readNumberCell(const QString& text, bool decimalComma, const QString& label);
// "2021-03-04", "2021.03.04" and "04.03.2021"; an invalid date when none fits
QDate readDate(const QString& text);

// The columns matched by their headers; a new sample with no type column is
// geological unless the user chooses otherwise.
ImportSettings autoSettings(ImportKind kind, const QStringList& header, const QList<Element>& elements);
// What stops a check before it starts: a header used twice, a field given by two
// columns, the fields the kind of import cannot do without.
QStringList settingsProblems(const QStringList& header, const ImportSettings& settings);

class ImportCheck {
public:
    ImportCheck(const ImportLookups& lookups, const ImportSettings& settings, const QStringList& header);
    CheckedRow check(qint64 number, const QStringList& cells);
    const CheckSummary& summary() const { return summary_; }

private:
    QString text(const QStringList& cells, Field f, int* column) const;
    int resolve(const NameIndex& index, Field f, const QString& name, int column, CheckedRow& row);
    int resolveLocality(const QString& name, int column, CheckedRow& row);
    void checkSample(const QStringList& cells, CheckedRow& row);
    void checkSampleRefs(const QStringList& cells, CheckedRow& row);
    void checkAnalysis(const QStringList& cells, CheckedRow& row);
    void checkValues(const QStringList& cells, CheckedRow& row);

    const ImportLookups& lookups_;
    const ImportSettings& settings_;
    QStringList header_;
    QHash<Field, int> columnOf_;
    QHash<QString, qint64> seenPlaces_;  // new samples: placeKey -> the first row that has it
    QHash<QString, qint64> seenIdents_;  // new samples: identifier key -> the first row that has it
    CheckSummary summary_;
};

}  // namespace exchange
