#pragma once
// Statement texts of the mineralogical composition, for any of the five
// techniques: the page's rows and description, and the mineral dialog's row.

#include "db/value.h"
#include "samples/sections/minerals/techniques.h"

#include <QString>

namespace samples {

// the name of the editor's shared dataset of a technique's rows ("minerals_mac")
QString mineralDataset(const Technique& t);

// the sample's rows with the mineral's name, the measurement's date (meres_datum)
// and institute (labor_nev); order: the editor's order text of the technique
// (views) or the mineral's name (joined rows)
QString mineralRowsSql(const Technique& t, const QString& sampleId, const QString& order);

// the description: read with the key appended, read again with :par the key, saved
// as the technique's statement says (see descSaveParams)
QString descLoadSql(const Technique& t, const QString& sampleId);
QString descRereadSql(const Technique& t);
QString descSaveSql(const Technique& t, const QString& sampleId);
db::Params descSaveParams(const Technique& t, const QString& sampleId, const QString& text);

// the mineral dialog's row: code, name, scale text and exact value
QString mineralRowSql(const Technique& t, const QString& rowKey);

// scale: the text chosen or typed (quoted here); number: the exact value as the
// number check wrote it ("null" when empty); :par2 the measurement's key
QString mineralInsertSql(const Technique& t, const QString& sampleId, const QString& mineral, const QString& scale, const QString& number);
QString mineralUpdateSql(const Technique& t, const QString& sampleId, const QString& rowKey, const QString& mineral,
                         const QString& scale, const QString& number);
QString mineralDeleteSql(const Technique& t, const QString& rowKey);

}  // namespace samples
