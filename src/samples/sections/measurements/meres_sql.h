#pragma once
// Statement texts of the measurements: the editor's measurement listing and
// persons listing (loaded once per sample, then only filtered), and what the
// measurement dialog reads and writes. The delete of a measurement is built from
// the type table (samples/editor/meres_types.h).

#include "db/dataset.h"
#include "db/value.h"

#include <QDate>
#include <QString>

namespace samples {

// names of the editor's shared datasets
inline const QString measurementsDataset = QStringLiteral("measurements");
inline const QString measurePersonsDataset = QStringLiteral("measurepersons");

// every measurement of the sample with labor_nev, met_nev and the material text "name"
QString measurementListingSql(const QString& sampleId);
// the persons of every measurement of the sample
QString measurementPersonsSql(const QString& sampleId);
// "lastname,firstname", the one column the persons grids show
QString personListName(const db::Row& row);

// ---- the dialog ----------------------------------------------------------------------

// the measurement with its institute and method; :par its key
QString meresReadSql();
// the persons of one measurement; an empty key gives the empty list of a new one
QString meresPersonsSql(const QString& meresId);

// what the dialog saves
struct MeresValues {
    QString sampleId;
    int tipus = 0;
    int material = 0;  // mit_mer; 0: none chosen
    QString freeName;  // written only for the material "Other"
    QString laborKod;  // "" or "0": none
    QString methodId;  // "" or "0": none
    bool hasDate = false;
    QDate date;
};
// with :par … :par7; the key comes back from meresCurrvalSql in the same session
QString meresInsertSql();
QString meresCurrvalSql();
db::Params meresInsertParams(const MeresValues& v);
// with :par … :par8, :par6 the key
QString meresUpdateSql();
db::Params meresUpdateParams(const MeresValues& v, const QString& meresId);

QString meresPersonAddSql(const QString& meresId, const QString& personId);
QString meresPersonDelSql(const QString& meresId, const QString& personId);

}  // namespace samples
