/*
 * Implements the label dialog and its preview. setSamples stores the two id lists and chooses the
 * radio button. Showing the dialog reads the records from the database, and every change of
 * layout, copies or first place goes through settingsChanged into the run and then showPage.
 * showPage clamps the page, updates navigation and makes the preview render that page through
 * renderPage. Print and PDF hand the same run to paintRun or writePdf and then report the result
 * in a message.
 */
#include "exchange/labels/labelm.h"

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "exchange/labels/labelpaint.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace exchange::labels {
namespace {

// One chooser is shared by every dialog; while it is empty, writePdfFile falls back to the file
// dialog.
Tlabelm::PdfChooser& chooser()
{
    static Tlabelm::PdfChooser c;
    return c;
}

// Ids that keysOf cannot read count as zero.
int idCount(const QString& ids)
{
    const auto keys = keysOf(ids);
    return keys ? int(keys->size()) : 0;
}

}  // namespace

void Tlabelm::setPdfChooser(PdfChooser c) { chooser() = std::move(c); }

Tlabelm::Tlabelm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tlabelm"));
    setWindowTitle(QStringLiteral("Labels"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    layout_ = new QComboBox(this);
    layout_->setAccessibleName(QStringLiteral("Layout:"));
    for (const Layout& l : layouts()) layout_->addItem(l.name);
    copies_ = new QSpinBox(this);
    copies_->setRange(1, 99);
    copies_->setAccessibleName(QStringLiteral("Copies:"));
    first_ = new QSpinBox(this);
    // The range stays 1..1 only until settingsChanged sets the maximum to the chosen layout's
    // places per page.
    first_->setRange(1, 1);
    first_->setAccessibleName(QStringLiteral("First label:"));
    first_->setToolTip(QStringLiteral("The first free place on the first sheet, counted row by row"));

    // The radio row is a widget of its own so setSamples can hide both buttons at once.
    choiceRow_ = new QWidget(this);
    auto* ch = new QHBoxLayout(choiceRow_);
    ch->setContentsMargins(0, 0, 0, 0);
    selected_ = new QRadioButton(choiceRow_);
    all_ = new QRadioButton(choiceRow_);
    // The group makes the two buttons exclusive, so checking one always unchecks the other.
    auto* group = new QButtonGroup(this);
    group->addButton(selected_);
    group->addButton(all_);
    ch->addWidget(selected_);
    ch->addWidget(all_);
    ch->addStretch(1);

    auto* form = new QGridLayout;
    auto row = [&](int r, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        form->addWidget(l, r, 0);
        form->addWidget(w, r, 1);
    };
    row(0, QStringLiteral("Layout:"), layout_);
    row(1, QStringLiteral("Copies:"), copies_);
    row(2, QStringLiteral("First label:"), first_);
    form->addWidget(choiceRow_, 3, 0, 1, 2);
    form->setColumnStretch(1, 1);

    preview_ = new LabelPreview(this);
    prev_ = new core::GradBtn(QStringLiteral("<"), this);
    next_ = new core::GradBtn(QStringLiteral(">"), this);
    prev_->setAccessibleName(QStringLiteral("Previous page"));
    next_->setAccessibleName(QStringLiteral("Next page"));
    pageText_ = new QLabel(this);
    pageText_->setAlignment(Qt::AlignCenter);
    markText_ = new QLabel(this);
    markText_->setWordWrap(true);
    auto* nav = new QHBoxLayout;
    nav->addWidget(prev_);
    nav->addWidget(pageText_, 1);
    nav->addWidget(next_);

    print_ = new core::GradBtn(QStringLiteral("Print..."), this);
    pdf_ = new core::GradBtn(QStringLiteral("PDF..."), this);
    close_ = new core::GradBtn(QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (core::GradBtn* b : {print_, pdf_, close_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        bottom->addWidget(b);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(markText_);
    left->addStretch(1);
    // the page in a scrolled frame: whole, or at a readable size after a click
    previewScroll_ = new QScrollArea(this);
    previewScroll_->setWidget(preview_);
    previewScroll_->setWidgetResizable(true);
    previewScroll_->setFrameShape(QFrame::NoFrame);
    preview_->setScroll(previewScroll_);
    auto* right = new QVBoxLayout;
    right->addWidget(previewScroll_, 1);
    right->addLayout(nav);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    v->addLayout(bottom);

    // Every control that changes the run ends in settingsChanged, which rebuilds the run and
    // redraws the page.
    connect(layout_, &QComboBox::currentIndexChanged, this, [this] { settingsChanged(); });
    connect(copies_, &QSpinBox::valueChanged, this, [this] { settingsChanged(); });
    connect(first_, &QSpinBox::valueChanged, this, [this] { settingsChanged(); });
    // Only selected_ is connected. Because the group is exclusive, checking all_ also toggles
    // selected_ off, so either choice re-reads the records.
    connect(selected_, &QRadioButton::toggled, this, [this] { readRecords(); });
    connect(prev_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(print_, &QPushButton::clicked, this, &Tlabelm::print);
    connect(pdf_, &QPushButton::clicked, this, &Tlabelm::writePdfFile);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(layout_, copies_);
    setTabOrder(copies_, first_);
    setTabOrder(first_, selected_);
    setTabOrder(selected_, all_);
    resize(1000, 720);
}

void Tlabelm::setSamples(const QString& selectedIds, const QString& allIds)
{
    // An id list keysOf cannot read is replaced by "0", so later reads always get a list keysOf
    // accepts.
    selectedIds_ = keysOf(selectedIds) ? selectedIds : QStringLiteral("0");
    allIds_ = keysOf(allIds) ? allIds : QStringLiteral("0");
    const int nSelected = idCount(selectedIds_);
    const int nAll = idCount(allIds_);
    // a choice only when the list holds more than what was chosen in it
    const bool choice = nSelected > 0 && nAll > nSelected;
    choiceRow_->setVisible(choice);
    selected_->setText(QStringLiteral("Selected samples (%1)").arg(nSelected));
    all_->setText(QStringLiteral("All listed samples (%1)").arg(nAll));
    // Blocking the buttons keeps this call from reading records. The read happens on show, or on a
    // later toggle.
    const QSignalBlocker b1(selected_), b2(all_);
    // several rows chosen: those; otherwise the whole list
    if (choice && nSelected > 1)
        selected_->setChecked(true);
    else if (nSelected > 0 && nAll <= nSelected)
        selected_->setChecked(true);
    else
        all_->setChecked(true);
}

void Tlabelm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, coming from the window system, keep the records already read; only a show
    // by the program reads them again.
    if (e->spontaneous()) return;
    readRecords();
}

void Tlabelm::readRecords()
{
    const QString ids = selected_->isChecked() ? selectedIds_ : allIds_;
    // Records are cleared first, so a failed or empty query leaves no records and the print and
    // PDF buttons get disabled.
    run_.records.clear();
    const auto keys = keysOf(ids);
    if (keys && !keys->isEmpty()) {
        core::ProcWait wait;
        try {
            // The query runs under a wait cursor. A database error is shown and leaves the run
            // empty.
            run_.records = labelRecords(core::dm().conn().open(labelDataSql(*keys)));
        } catch (const db::DbError& err) {
            core::dm().showError(err);
        }
    }
    settingsChanged();
}

void Tlabelm::settingsChanged()
{
    // With no current item the index is -1, so the first layout is used instead.
    const int i = std::max(0, layout_->currentIndex());
    // another layout has another page: shown whole first
    if (run_.layout != &layouts()[size_t(i)]) preview_->setZoomed(false);
    run_.layout = &layouts()[size_t(i)];
    {
        // Lowering the maximum may clamp the value and emit valueChanged. The blocker stops that
        // from re-entering, and the clamped value is read below.
        const QSignalBlocker b(first_);
        first_->setMaximum(run_.layout->perPage());
        first_->setEnabled(run_.layout->perPage() > 1);
    }
    run_.copies = copies_->value();
    run_.first = first_->value();
    const bool any = !run_.records.empty();
    print_->setEnabled(any);
    pdf_->setEnabled(any);
    // Stays on the same page when it still exists; otherwise goes to the last one, or to 0 when
    // there are none.
    showPage(std::min(page_, std::max(0, pages() - 1)));
}

// The placements are recomputed from the run on every call.
int Tlabelm::pages() const { return pageCount(run_.placements()); }

void Tlabelm::showPage(int page)
{
    const int n = pages();
    // With no pages, page_ becomes 0 and both arrows get disabled.
    page_ = std::clamp(page, 0, std::max(0, n - 1));
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < n);
    pageText_->setText(n == 0 ? QStringLiteral("No samples") : QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(n));
    // The refresh must come before marked(), because the count comes from the image just rendered.
    preview_->refresh();
    markText_->setText(preview_->marked() == 0
                           ? QString()
                           : QStringLiteral("%1 label(s) on this page marked red: a text cut or a code that does not fit.")
                                 .arg(preview_->marked()));
}

QImage Tlabelm::renderPage(int page, double dpmm, int* marked) const
{
    if (!run_.layout) return {};
    const QSizeF mm = run_.layout->page;
    // The pixel size is the page size in mm times dots per mm, rounded and at least 1. At 4 dots
    // per mm an A4 page is 840 x 1188 pixels.
    QImage img(std::max(1, int(mm.width() * dpmm + 0.5)), std::max(1, int(mm.height() * dpmm + 0.5)), QImage::Format_RGB32);
    // Storing the resolution as dots per metre makes dotsPerMm(img) return dpmm again. For
    // example, 4 dots per mm is 4000 dots per metre, or about 101.6 dpi.
    img.setDotsPerMeterX(int(dpmm * 1000 + 0.5));
    img.setDotsPerMeterY(int(dpmm * 1000 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    LabelPainter painter(p, dotsPerMm(img));
    int count = 0;
    // With preview on, the painter also draws the empty places and the red marks; only marked
    // labels are counted.
    for (const LabelMarks& m : painter.paintPage(*run_.layout, run_.placements(), page, run_.records, true))
        if (m.marked()) ++count;
    if (marked) *marked = count;
    return img;
}

void Tlabelm::report(const RunResult& r, const QString& where)
{
    core::Tdm& dm = core::dm();
    // An error message replaces the summary entirely.
    if (!r.error.isEmpty()) {
        dm.uzenet(r.error);
        return;
    }
    QString text = QStringLiteral("%1 label(s) on %2 page(s) %3.").arg(r.labels).arg(r.pages).arg(where);
    if (r.marked > 0)
        text += QStringLiteral("\r%1 of them have a text cut or a code that does not fit (marked red in the preview).").arg(r.marked);
    dm.uzenet(text);
}

void Tlabelm::writePdfFile()
{
    if (run_.records.empty()) return;
    QString path;
    // A chooser set by setPdfChooser takes the place of the file dialog.
    if (chooser()) {
        path = chooser()(this, lastPdf_);
    } else {
        QFileDialog d(this, QStringLiteral("Save"), lastPdf_, QStringLiteral("PDF file (*.pdf)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("pdf"));
        if (core::showModal(&d) == QDialog::Accepted && !d.selectedFiles().isEmpty()) path = d.selectedFiles().first();
    }
    if (path.isEmpty()) return;
    // The path is remembered before writing, so the next dialog starts from it even if this write
    // fails.
    lastPdf_ = path;
    RunResult r;
    {
        core::ProcWait wait;
        r = writePdf(path, run_);
    }
    report(r, QStringLiteral("written to ") + path);
}

void Tlabelm::print()
{
    if (run_.records.empty() || !run_.layout) return;
    QPrinter printer(QPrinter::HighResolution);
    // A full page puts the origin at the paper's corner, where the layout's millimetres start.
    printer.setFullPage(true);
    // The page is set up before the dialog so the dialog opens with the layout's paper.
    setupPage(printer, *run_.layout);
    QPrintDialog dialog(&printer, this);
    if (core::showModal(&dialog) != QDialog::Accepted) return;
    RunResult r;
    {
        core::ProcWait wait;
        r = paintRun(printer, run_);
    }
    report(r, QStringLiteral("sent to the printer"));
}

// ---- preview ---------------------------------------------------------------------

LabelPreview::LabelPreview(Tlabelm* owner) : QWidget(owner), owner_(owner)
{
    setObjectName(QStringLiteral("labelPreview"));
    setAccessibleName(QStringLiteral("Preview"));
    setMinimumSize(240, 240);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Click to read the labels; click again for the whole page"));
}

void LabelPreview::setZoomed(bool zoomed, QPointF at)
{
    // Without a scroll frame, or when nothing changes, nothing happens.
    if (!scroll_ || zoomed == zoomed_) return;
    zoomed_ = zoomed;
    const Layout* l = owner_->run().layout;
    // Without a layout the preview cannot zoom, so it falls back to the whole page.
    if (!zoomed_ || !l) {
        zoomed_ = false;
        scroll_->setWidgetResizable(true);
        refresh();
        return;
    }
    // the page at one and a half times its printed size, the clicked place in the middle
    const double dpmm = logicalDpiX() / 25.4 * 1.5;
    scroll_->setWidgetResizable(false);
    // The 16 pixels added here match the 16 that refresh subtracts as a margin, so the page
    // renders at this zoom.
    resize(int(l->page.width() * dpmm) + 16, int(l->page.height() * dpmm) + 16);
    refresh();
    // Margins of half the viewport centre the clicked point in the viewport as far as scrolling
    // allows.
    scroll_->ensureVisible(int(at.x() * width()), int(at.y() * height()), scroll_->viewport()->width() / 2,
                           scroll_->viewport()->height() / 2);
}

void LabelPreview::mousePressEvent(QMouseEvent* e)
{
    // Other buttons, or a click with nothing drawn, go to the base class.
    if (e->button() != Qt::LeftButton || image_.isNull()) return QWidget::mousePressEvent(e);
    // where on the page the click fell, as a share of its width and height
    const QSizeF s = image_.deviceIndependentSize();
    // The corner is computed the same way as in paintEvent, so the share matches what the user
    // sees.
    const QPointF corner((width() - s.width()) / 2, (height() - s.height()) / 2);
    const QPointF at((e->position().x() - corner.x()) / s.width(), (e->position().y() - corner.y()) / s.height());
    // Clicks on the grey margin are clamped onto the page's edge.
    setZoomed(!zoomed_, QPointF(std::clamp(at.x(), 0.0, 1.0), std::clamp(at.y(), 0.0, 1.0)));
}

void LabelPreview::refresh()
{
    const Layout* l = owner_->run().layout;
    if (!l || owner_->pages() == 0) {
        image_ = QImage();
        marked_ = 0;
        update();
        return;
    }
    // Room is in device pixels, less a 16-pixel margin. Example: at 420 x 560 with ratio 1, room
    // is 404 x 544, and for A4 min(1.92, 1.83) gives 1.83 dots per mm.
    const QSizeF room = QSizeF(size()) * devicePixelRatioF() - QSizeF(16, 16);
    // At least 0.5 dots per mm, so a very small widget still gets a drawable image.
    const double dpmm = std::max(0.5, std::min(room.width() / l->page.width(), room.height() / l->page.height()));
    image_ = owner_->renderPage(owner_->page(), dpmm, &marked_);
    // With the ratio set, the image is drawn at its logical size, sharp on high-density screens.
    image_.setDevicePixelRatio(devicePixelRatioF());
    update();
}

void LabelPreview::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Each resize re-renders at the new scale; the resize in setZoomed also comes through here.
    refresh();
}

void LabelPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (image_.isNull()) return;
    const QSizeF s = image_.deviceIndependentSize();
    const QPointF at((width() - s.width()) / 2, (height() - s.height()) / 2);
    // A dark rectangle 3 pixels down and right of the page gives it a shadow.
    p.fillRect(QRectF(at + QPointF(3, 3), s), QColor(70, 70, 70));
    p.drawImage(at, image_);
}

}  // namespace exchange::labels
