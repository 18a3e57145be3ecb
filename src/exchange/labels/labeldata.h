#pragma once
// What a label shows of a sample, read for the whole print run by one statement
// in the order of the given keys.

#include "db/dataset.h"
#include "exchange/labels/labellayout.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace exchange::labels {

struct LabelRecord {
    QString id;
    QString name;
    QString type;
    QString locality;        // with its country
    QString unitOrArtefact;  // a geological unit, or the artefact of an archaeological sample
    QString date;            // "yyyy.MM.dd"
    QString sampler;
    QString storage;
    QString externalId;

    // what both codes hold: the external identifier, or "S" and the key
    QString code() const;
    QString text(Field f) const;
};

// The keys of an id list as the sample list hands it over ("0,17,12,5": the
// leading 0 is no sample), in their order; nullopt when the text is anything else.
std::optional<QStringList> keysOf(const QString& ids);

// the one statement of a run: every label's data, in the keys' order
QString labelDataSql(const QStringList& keys);
std::vector<LabelRecord> labelRecords(const db::Dataset& rows);

}  // namespace exchange::labels
