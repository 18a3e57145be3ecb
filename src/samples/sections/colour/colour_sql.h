#pragma once
// The statements of the colour and fabric page.

#include <QHash>
#include <QString>

namespace samples {

// "select * from colfabtorzs where sample_id=" + key
QString colourLoadSql(const QString& sampleId);

// The update of the sample's seven colour and fabric columns, piece by piece in
// their fixed order; ids: id column -> the chosen key ("" or missing: null); mgs:
// "null" or the checked number.
QString colourSaveSql(const QHash<QString, QString>& ids, const QString& mgs, const QString& sampleId);

}  // namespace samples
