/*
 * Works out where each label of a run goes and paints those labels page by page on a paged device.
 * placements() asks placeLabels for the spots from the layout, record count, copies and first free
 * place. paintRun opens one QPainter on the device and counts painted and marked labels. writePdf
 * sets up a 600 dpi PDF with the layout's page before painting begins.
 */
#include "exchange/labels/labelrun.h"

#include "exchange/labels/labelpaint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace exchange::labels {

std::vector<Placement> LabelRun::placements() const
{
    return layout ? placeLabels(*layout, int(records.size()), copies, first) : std::vector<Placement>{};
}

void setupPage(QPagedPaintDevice& device, const Layout& layout)
{
    const QPageSize size(layout.page, QPageSize::Millimeter, layout.name, QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

RunResult paintRun(QPagedPaintDevice& device, const LabelRun& run)
{
    RunResult out;
    // With no layout, or with placements that fill no page, the result is empty with no error, and
    // no painter ever opens the device.
    if (!run.layout) return out;
    const std::vector<Placement> places = run.placements();
    out.pages = pageCount(places);
    if (out.pages == 0) return out;
    QPainter p;
    if (!p.begin(&device)) {
        out.error = QStringLiteral("The printer or file could not be opened.");
        return out;
    }
    LabelPainter painter(p, dotsPerMm(device));
    for (int page = 0; page < out.pages; ++page) {
        // The first page exists once the painter has begun, so newPage is called only before the
        // second and later pages.
        if (page > 0) device.newPage();
        for (const LabelMarks& m : painter.paintPage(*run.layout, places, page, run.records, false)) {
            ++out.labels;
            if (m.marked()) ++out.marked;
        }
    }
    p.end();
    return out;
}

RunResult writePdf(const QString& path, const LabelRun& run)
{
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Saxora"));
    pdf.setTitle(QStringLiteral("Sample labels"));
    if (run.layout) setupPage(pdf, *run.layout);
    return paintRun(pdf, run);
}

}  // namespace exchange::labels
