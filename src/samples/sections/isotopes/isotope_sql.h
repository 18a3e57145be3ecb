#pragma once
// The statements of the isotope rows of a sample and of its summary isotope
// values (the columns of samplet the search and the export read).

#include <QString>
#include <vector>

namespace samples {

inline const QString isotopesDataset = QStringLiteral("isotopes");

// the sample's isotope rows with their measurement's date, type and institute; :par the sample
QString isotopeRowsSql();
// one row as the dialog shows it (isotope, its name, value, ±, measurement); :par the row
QString isotopeRowSql();
// :par sample, :par2 isotope, :par3 value, :par4 ±, :par5 measurement
QString isotopeRowInsertSql();
// :par isotope, :par2 value, :par3 ±, :par4 the row; the row keeps its measurement
QString isotopeRowUpdateSql();
QString isotopeRowDeleteSql(const QString& key);

// the summary values: column and caption (a formula text)
struct SummaryValue {
    QString column;
    QString caption;
};
const std::vector<SummaryValue>& summaryValues();
QString summaryReadSql(const QString& sampleId);
// numbers: "null" or a checked number's statement text, in the order of summaryValues()
QString summarySaveSql(const QString& sampleId, const std::vector<QString>& numbers);

}  // namespace samples
