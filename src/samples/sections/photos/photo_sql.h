#pragma once
// The statements of the photos: the editor's photo list (every column but the
// picture, so that opening a sample moves no picture bytes), one photo's texts,
// one photo's picture, and the insert, update and delete of the dialog and pages.

#include "db/value.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace samples {

// the photo list of a sample, by name
QString photoListSql(const QString& sampleId);
// one photo without its picture (:id)
QString photoRowSql();
// one photo's picture, read in binary form (:id)
QString photoPictureSql();

struct NewPhoto {
    QByteArray jpeg;
    QString sampleId;
    QString text;
    QString name;
    int category = 0;
    QString meresId;  // "" for none
};
// The insert of a new photo: the picture travels as a bound binary parameter, so
// the text must stay one statement.
QString photoInsertSql();
db::Params photoInsertParams(const NewPhoto& p);

// The name, text and category of an existing photo, all bound; the picture and
// the measurement are never changed.
QString photoUpdateSql();
db::Params photoUpdateParams(const QString& kepId, const QString& name, const QString& text, int category);

QString photoDeleteSql(const QString& kepId);

// the six categories: code 1 … 6, the dialog's item ("1 - Overview") and the
// group caption of the photo tree ("Overview")
struct PhotoCategory {
    int code;
    QString item;
    QString group;
};
const std::vector<PhotoCategory>& photoCategories();

}  // namespace samples
