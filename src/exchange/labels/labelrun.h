#pragma once
// One print run of labels: the samples' data, the layout, copies and first
// position, painted page by page on a PDF writer or a printer.

#include "exchange/labels/labeldata.h"
#include "exchange/labels/labelplace.h"

class QPagedPaintDevice;

namespace exchange::labels {

struct LabelRun {
    const Layout* layout = nullptr;
    std::vector<LabelRecord> records;
    int copies = 1;
    int first = 1;  // the first free place on the first page, from 1

    std::vector<Placement> placements() const;
};

struct RunResult {
    int pages = 0;
    int labels = 0;
    int marked = 0;  // labels with a cut text or a code left out
    QString error;
};

// the device's page: the layout's sheet or roll length, no margins
void setupPage(QPagedPaintDevice& device, const Layout& layout);
// paints every page (the device set up by setupPage)
RunResult paintRun(QPagedPaintDevice& device, const LabelRun& run);
// writes the run as a PDF file (vector text and codes)
RunResult writePdf(const QString& path, const LabelRun& run);

}  // namespace exchange::labels
