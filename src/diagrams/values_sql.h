#pragma once
// The one statement the diagrams read their values with: for every listed sample,
// in the list's order, its name, type and locality, and one row per analysis with
// the values of the chosen elements side by side (a sample without analysis gives
// one row with alkmet_id 0 and no values).

#include "db/value.h"
#include "diagrams/chem_values.h"

#include <QString>
#include <vector>

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace diagrams {

// the text for elementCount elements (:e0, :e1, ...) and the sample ids (:ids)
QString valuesSql(int elementCount);
db::Params valuesParams(const std::vector<int>& sampleIds, const QStringList& elements);

// the statement's rows as the diagrams hold them
ChemValues chemValues(const db::Dataset& rows, const QStringList& elements);

// runs the statement on the session
ChemValues readValues(db::Connection& session, const std::vector<int>& sampleIds, const QStringList& elements);

}  // namespace diagrams
