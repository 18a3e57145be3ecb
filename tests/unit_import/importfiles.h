#pragma once
// Files for the import's tests: bytes written as they are, and small .xlsx
// workbooks written through QuaZip (a cell "#12.5" is a number, "@45000" a
// number in a date format, "~text" an inline string, "^text" a formula's text
// result, anything else a shared string).

#include <QList>
#include <QString>
#include <QStringList>

QString writeFile(const QString& path, const QByteArray& bytes);

struct SheetSpec {
    QString name;
    QList<QStringList> rows;  // an empty row is left out of the sheet, as spreadsheets do
};
void writeXlsx(const QString& path, const QList<SheetSpec>& sheets);
