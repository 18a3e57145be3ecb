#pragma once
// What goes into a workbook's cells and sheet names: the rules of the .xlsx export
// that need no workbook, kept apart so that they can be checked on their own.

#include <QByteArray>
#include <QString>

namespace exchange {

// How a number the server sends is written. A number cell holds what the workbook's
// writer prints of a double (16 significant digits): a value that this does not
// give back exactly is written as text with every digit instead.
struct WorkbookNumber {
    bool exact = false;
    double value = 0;
};
WorkbookNumber workbookNumber(const QByteArray& serverText, bool decimal);

// the longest text a cell holds, in UTF-16 units
inline constexpr int workbookTextLimit = 32767;
// The text of a cell (UTF-8): the text itself, or, when it is longer than a cell
// holds, its head cut at a whole character.
QByteArray workbookCellText(const QByteArray& utf8);

// a sheet's name for its part-th sheet (1: the name itself, then "name (2)"...), at
// most 31 characters and none of those a sheet name cannot hold
QString workbookSheetName(const QString& base, int part);

}  // namespace exchange
