#pragma once
// The statements of the conservation page.

#include <QString>

namespace samples {

QString konzDescLoadSql(const QString& sampleId);
// the description bound as :par
QString konzDescSaveSql(const QString& sampleId);
QString konzSubstancesSql(const QString& sampleId);
// :par the sample, :par2 the substance
QString konzAddSql();
QString konzDeleteSql(const QString& sampleId, const QString& konzId);

}  // namespace samples
