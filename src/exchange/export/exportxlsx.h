#pragma once
// The export as an .xlsx workbook, written through libxlsxwriter in its
// constant-memory mode: each sheet's rows go out in order, one statement at a
// time, so memory holds one batch of rows whatever the size of the export.
//
// Sheets: "Samples" (a row per sample, the groups with one row per sample as
// columns), "Chemistry" (a row per analysis, a column per element or oxide with its
// unit), and one per chosen group with several rows per sample. Numbers are number
// cells holding exactly the stored value, dates date cells, texts always text
// cells (a text that looks like a formula stays text). A sheet that is full goes
// on in "<name> (2)" with the same header; a text longer than a cell holds is cut.
// The workbook is written beside the target under another name and renamed over
// it at the end: a failed or stopped export leaves nothing behind.

#include "exchange/export/exportrun.h"
#include "exchange/export/xlsxcells.h"

#include <QByteArray>

namespace exchange {

ExportOutcome runWorkbookExport(db::Connection& connection, const ExportJob& job, const ExportProgress& progress);

}  // namespace exchange
