#pragma once
// The statements of the chemical composition: the sample's analyses, one
// analysis with its persons and values, and their changes. Keys pass
// db::sqlKey, texts are quoted, numbers come checked (core::numinput).

#include <QDate>
#include <QString>

namespace samples {

// the analyses of the sample, in the page's order
QString analysesSql(const QString& sampleId, const QString& order);
// the values of one analysis shown on the "Chemical Composition" page: the
// elements ('E'), or everything else (oxides, and values whose kind is missing)
QString pageValuesSql(const QString& alkmetId, bool elements);

// ---- one analysis -------------------------------------------------------------------
QString analysisHeaderSql(const QString& alkmetId);
// the persons; an empty key gives the empty list of a new analysis
QString analysisPersonsSql(const QString& alkmetId);
QString analysisValuesSql(const QString& alkmetId);

struct AnalysisHeader {
    QString sampleId;
    QString methodId;
    QString laborKod;
    QString externalId;
    QDate date;
};
// a new analysis: the insert opens a transaction, the key read stays in it (its
// values go in with it) and the caller commits
QString analysisInsertSql(const AnalysisHeader& h);
QString analysisKeySql();
QString analysisUpdateSql(const QString& alkmetId, const AnalysisHeader& h);
// one value row: ertek a checked number's statement text ("null" or the number)
QString valueUpdateSql(const QString& alkmetId, const QString& elemKod, const QString& ertek);
QString valueDeleteSql(const QString& alkmetId, const QString& elemKod);
QString valueInsertSql(const QString& alkmetId, const QString& elemKod, const QString& sampleId);
// the analysis with its persons and values, as one transaction
QString analysisDeleteSql(const QString& alkmetId);

QString analysisPersonAddSql(const QString& alkmetId, const QString& nevKod);
QString analysisPersonDeleteSql(const QString& alkmetId, const QString& nevKod);

}  // namespace samples
