/*
 * Writes a diagram to a file. writePicture renders a chart view as PNG, SVG or PDF, in the format
 * pictureFormatOf reads from the file's suffix. csvText builds one CSV line per plotted point and
 * writeText saves the text. Both writers report a failure the same way: they return false and,
 * when the caller passes an error string, fill it with a message naming the path.
 */
#include "diagrams/diagram_export.h"

#include "diagrams/tas_fields.h"

#include <QChartView>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace diagrams {
namespace {

QString csvField(const QString& s)
{
    // A field is quoted only when it holds a comma, a quote or a newline; inner quotes are
    // doubled, so a"b becomes "a""b".
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))) return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

PictureFormat pictureFormatOf(const QString& path)
{
    // The suffix is lower-cased, so "x.SVG" also gives SVG; no suffix or an unknown one gives PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
    if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
    return PictureFormat::Png;
}

bool writePicture(QChartView* view, const QString& path, PictureFormat format, QString* error)
{
    const QSize size = view->size();
    bool ok = false;
    switch (format) {
    case PictureFormat::Png: {
        // twice the screen's pixels, so that the picture stays sharp in print
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are not set, so the image is filled to give it a defined opaque
        // background.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The view's rectangle is mapped onto the doubled target, which scales the whole drawing
        // by two.
        view->render(&p, QRectF(QPointF(0, 0), QSizeF(size * 2)), view->rect());
        p.end();
        ok = image.save(path, "PNG");
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        // The view box equals the size, so one SVG unit is one pixel of the view.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Saxora diagram"));
        QPainter p;
        ok = p.begin(&svg);
        if (ok) {
            view->render(&p, QRectF(QPointF(0, 0), QSizeF(size)), view->rect());
            ok = p.end();
        }
        // Besides a painter that began and ended, the written file must exist and be non-empty.
        ok = ok && QFileInfo(path).size() > 0;
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(QStringLiteral("Saxora diagram"));
        QPainter p;
        ok = p.begin(&pdf);
        if (ok) {
            const QRect page = p.viewport();
            // The view is fitted into the page with its aspect ratio kept. Example: an 800×600
            // view on an 11000×7700 viewport scales by min(13.75, 12.83) = 12.83 to 10267×7700. It
            // is then centred horizontally at x ≈ 366 and set at the top.
            const double scale = std::min(page.width() / double(size.width()), page.height() / double(size.height()));
            const QSizeF drawn = QSizeF(size) * scale;
            view->render(&p, QRectF(QPointF((page.width() - drawn.width()) / 2, 0), drawn), view->rect());
            ok = p.end();
        }
        break;
    }
    }
    if (!ok && error) *error = QStringLiteral("The file could not be written: ") + path;
    return ok;
}

QString csvText(const ChemValues& values, const Diagram& d, bool tas)
{
    QStringList head = {QStringLiteral("sample_id"), QStringLiteral("sample_name"), QStringLiteral("type"),
                        QStringLiteral("locality"), QStringLiteral("alkmet_id")};
    // The quantity names head the value columns in plotting order, so TAS shows SiO2 and the
    // alkali name.
    head += d.quantities;
    if (tas) head << QStringLiteral("TAS field");
    QString out = head.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const PlotPoint& p : d.set.points) {
        const SampleRow& s = values.samples[size_t(p.sample)];
        QStringList row = {QString::number(s.id), csvField(s.name), csvField(s.typeName), csvField(s.locality),
                           p.alkmetId ? QString::number(p.alkmetId) : QString()};
        for (double v : p.values) row << (std::isnan(v) ? QString() : numberText(v));
        // This assumes SiO2 first and the alkali sum second, the order buildDiagram gives the TAS
        // quantities.
        if (tas) row << classifyTas(p.values[0], p.values[1]);
        out += row.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

bool writeText(const QString& path, const QString& text, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // write or commit therefore leaves an existing file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("The file could not be written: ") + path;
        return false;
    }
    return true;
}

}  // namespace diagrams
