#pragma once
// The statements of the pages of numbers (physical properties, ESR, FA/QTA), built
// from their field tables. Numbers arrive checked and in their canonical form
// (core/numinput.h), one per column; "null" stands for an empty field.

#include "samples/sections/values/valuetables.h"

#include <QHash>
#include <QString>

namespace samples {

// column -> "null" or the number as the statement writes it
using ValueTexts = QHash<QString, QString>;

// "select * from esrt where sample_id=" + key
QString valuesLoadSql(const ValueTable& t, const QString& sampleId);
// the key of the sample's row, if it has one by now ("select esr_id from esrt where sample_id=" + key)
QString valuesKeySql(const ValueTable& t, const QString& sampleId);
// "update esrt set sample_id=sample_id ,gain=1 ,h=null ... where esr_id=" + key, in the update order
QString valuesUpdateSql(const ValueTable& t, const ValueTexts& v, const QString& key);
// "begin;insert into esrt (sample_id,gain,...) values (" + sample + ",1,null...)", in the insert order
QString valuesInsertSql(const ValueTable& t, const ValueTexts& v, const QString& sampleId);
// "commit; select currval('esr_gen_id') as esr_id;" (tables whose key comes from a sequence)
QString valuesCurrvalSql(const ValueTable& t);

}  // namespace samples
