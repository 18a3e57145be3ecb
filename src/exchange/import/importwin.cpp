/*
 * A three-page import wizard: the file with its encoding, separator or sheet and a preview, then
 * the column mapping, then a full check of every row. header_ is read on the first page and
 * lookups_ is loaded when the mapping page is first entered; both feed the mapping, the check and
 * the import. currentSettings joins the mapping's settings with the name choices made on the check
 * page. runCheck and runImport read the file with the options the boxes show, report progress
 * through progress, and stop when the Cancel button's cancelled_ flag is seen. An import is
 * allowed only after a complete check without read errors.
 */
#include "exchange/import/importwin.h"

#include "core/datam.h"
#include "core/modal.h"
#include "db/dataset.h"
#include "exchange/import/importlookups.h"
#include "exchange/import/importrun.h"
#include "exchange/import/mappingstep.h"
#include "exchange/import/namechoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace exchange {
namespace {

// Besides being shown, the first of these preview rows supplies the sample values that fillMapping
// passes to the mapping step.
constexpr int previewRows = 20;
constexpr int checkRows = 500;  // rows the check's grid shows; the counts cover every row

// Every grid here is read-only with fixed default column and row sizes, so large checks do not
// resize cells one by one.
QTableWidget* makeGrid(QWidget* parent)
{
    auto* g = new QTableWidget(parent);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setDefaultSectionSize(110);
    g->verticalHeader()->setDefaultSectionSize(22);
    return g;
}

}  // namespace

ImportWindow::ImportWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(tr("Import"));
    steps_ = new QStackedWidget(this);

    // step 1: the file
    auto* filePage = new QWidget;
    auto* form = new QFormLayout;
    file_ = new QLineEdit;
    file_->setReadOnly(true);
    auto* browse = new QPushButton(tr("Browse..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    form->addRow(tr("File:"), fileRow);
    kind_ = new QComboBox;
    // Index 0 means ImportKind::NewSamples and index 1 ImportKind::Analyses; fillMapping,
    // takeKeptSettings and currentSettings all rely on this order.
    kind_->addItems({tr("New samples with their analyses"), tr("Analyses of samples in the database")});
    form->addRow(tr("Import:"), kind_);
    encoding_ = new QComboBox;
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Windows1250,
                           TextEncoding::Iso88592})
        encoding_->addItem(encodingCaption(e), int(e));
    separator_ = new QComboBox;
    // Each item's data is the separator as a one-character string, read back with at(0).
    separator_->addItem(tr("Comma"), QStringLiteral(","));
    separator_->addItem(tr("Semicolon"), QStringLiteral(";"));
    separator_->addItem(tr("Tab"), QStringLiteral("\t"));
    sheet_ = new QComboBox;
    decimalComma_ = new QCheckBox(tr("Decimal comma (1,5)"));
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(encoding_);
    textRow->addWidget(new QLabel(tr("Separator:")));
    textRow->addWidget(separator_);
    textRow->addWidget(new QLabel(tr("Sheet:")));
    textRow->addWidget(sheet_);
    textRow->addWidget(decimalComma_);
    textRow->addStretch(1);
    form->addRow(tr("Encoding:"), textRow);
    fileInfo_ = new QLabel;
    form->addRow(QString(), fileInfo_);
    preview_ = makeGrid(filePage);
    auto* fileLayout = new QVBoxLayout(filePage);
    fileLayout->addLayout(form);
    fileLayout->addWidget(preview_, 1);
    steps_->addWidget(filePage);

    // step 2: the mapping
    mapping_ = new MappingStep;
    steps_->addWidget(mapping_);

    // step 3: the check
    auto* checkPage = new QWidget;
    summary_ = new QLabel;
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    checked_ = makeGrid(checkPage);
    addToMethod_ = new QPushButton(tr("Add to method"));
    addToMethod_->setToolTip(tr("The elements the method does not cover join it in the method-element table."));
    leaveOut_ = new QPushButton(tr("Leave those columns out"));
    // Both buttons stay hidden until a check reports elements that the chosen method does not
    // cover.
    addToMethod_->setVisible(false);
    leaveOut_->setVisible(false);
    auto* uncoveredRow = new QHBoxLayout;
    uncoveredRow->addWidget(addToMethod_);
    uncoveredRow->addWidget(leaveOut_);
    uncoveredRow->addStretch(1);
    names_ = new NameChoices;
    auto* checkLayout = new QVBoxLayout(checkPage);
    checkLayout->addWidget(summary_);
    checkLayout->addLayout(uncoveredRow);
    checkLayout->addWidget(names_, 1);
    checkLayout->addWidget(checked_, 2);
    steps_->addWidget(checkPage);

    bar_ = new QProgressBar;
    // Progress fractions are scaled by 1000, so a fraction of 0.25 shows as 250.
    bar_->setRange(0, 1000);
    bar_->setVisible(false);
    cancel_ = new QPushButton(tr("Cancel"));
    cancel_->setVisible(false);
    back_ = new QPushButton(tr("< Back"));
    next_ = new QPushButton(tr("Next >"));
    import_ = new QPushButton(tr("Import"));
    importValid_ = new QPushButton(tr("Import the valid rows"));
    auto* imports = new QPushButton(tr("Imports..."));
    auto* close = new QPushButton(tr("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(imports);
    buttons->addWidget(bar_, 1);
    buttons->addWidget(cancel_);
    buttons->addStretch(0);
    for (QPushButton* b : {back_, next_, import_, importValid_, close}) {
        // No button becomes the dialog's default, so pressing Enter does not step the wizard or
        // start an import.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* top = new QVBoxLayout(this);
    top->addWidget(steps_, 1);
    top->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &ImportWindow::browse);
    for (QComboBox* b : {encoding_, separator_, sheet_})
        connect(b, &QComboBox::activated, this, [this] { readPreview(); });
    connect(back_, &QPushButton::clicked, this, [this] { goToStep(steps_->currentIndex() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { goToStep(steps_->currentIndex() + 1); });
    connect(import_, &QPushButton::clicked, this, [this] { runImport(false); });
    connect(importValid_, &QPushButton::clicked, this, [this] { runImport(true); });
    // The click only sets the flag; a running check or import sees it the next time it calls
    // progress, whose processEvents lets this click be handled.
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    connect(addToMethod_, &QPushButton::clicked, this, &ImportWindow::addUncoveredToMethods);
    connect(leaveOut_, &QPushButton::clicked, this, &ImportWindow::leaveUncoveredOut);
    connect(names_, &NameChoices::checkAgain, this, &ImportWindow::runCheck);
    connect(decimalComma_, &QCheckBox::toggled, mapping_, &MappingStep::setDecimalComma);
    // Loading a saved mapping brings back its import kind and decimal-comma setting through
    // takeKeptSettings.
    connect(mapping_, &MappingStep::savedUsed, this, &ImportWindow::takeKeptSettings);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(imports, &QPushButton::clicked, this, [this] {
        ImportsWindow w(this);
        w.reload();
        core::showModal(&w);
    });
    resize(980, 640);
    // Step 0 passes the header guard, so this only sets the buttons: Back is disabled and both
    // import buttons are hidden.
    goToStep(0);
}

QComboBox* ImportWindow::constantBox(Field f) const { return mapping_->constantBox(f); }

QTableWidget* ImportWindow::mappingGrid() const { return mapping_->grid(); }

void ImportWindow::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Import"), QString(),
                                                      tr("Tables (*.csv *.txt *.tsv *.xlsx);;All files (*)"));
    if (!path.isEmpty()) openFile(path);
}

// The sheet list is cleared so a new workbook lists its own sheets. The encoding is marked as not
// chosen so the new file's encoding is settled by openTableSource again.
void ImportWindow::openFile(const QString& path)
{
    file_->setText(path);
    sheet_->clear();
    encoding_->setProperty("chosen", false);
    readPreview();
}

// Reads the header and up to previewRows data rows. header_ is emptied first, so any failure
// leaves it empty and goToStep then refuses to go on.
void ImportWindow::readPreview()
{
    header_.clear();
    preview_->clear();
    preview_->setRowCount(0);
    if (file_->text().isEmpty()) return;
    ReadOptions o;
    // sender() is null when openFile calls directly. Once the user picks an encoding, the "chosen"
    // property keeps it forced on later reads of the same file; until then no encoding is passed
    // and the one openTableSource settles is shown.
    if (sender() == encoding_) encoding_->setProperty("chosen", true);
    if (encoding_->property("chosen").toBool()) o.encoding = TextEncoding(encoding_->currentData().toInt());
    // A separator is passed only when the separator box started this read; otherwise the one
    // reported in info is used and shown.
    if (sender() == separator_) o.separator = separator_->currentData().toString().at(0);
    o.sheet = sheet_->currentText();
    SourceInfo info;
    QString error;
    auto src = openTableSource(file_->text(), o, &info, &error);
    if (!src) {
        fileInfo_->setText(error);
        core::dm().uzenet(error);
        return;
    }
    ImportTable t(std::move(src));
    if (!t.readHeader()) {
        // A failed header read with no error text means the file had no rows at all.
        const QString e = t.error().isEmpty() ? tr("The file holds no rows.") : t.error();
        fileInfo_->setText(e);
        core::dm().uzenet(e);
        return;
    }
    header_ = t.header();
    encoding_->setEnabled(!info.xlsx);
    separator_->setEnabled(!info.xlsx);
    sheet_->setEnabled(info.xlsx);
    if (info.xlsx) {
        // The sheet list is filled only while empty, that is on the first read after openFile, so
        // picking another sheet does not rebuild the list.
        if (sheet_->count() == 0) sheet_->addItems(info.sheets);
        sheet_->setCurrentText(info.sheet);
        fileInfo_->setText(tr("Workbook, sheet \"%1\"").arg(info.sheet));
    } else {
        encoding_->setCurrentIndex(encoding_->findData(int(info.encoding)));
        separator_->setCurrentIndex(separator_->findData(QString(info.separator)));
        fileInfo_->setText(tr("Text in %1 (%2), separated by %3")
                               .arg(encodingCaption(info.encoding),
                                    info.encodingCertain ? tr("recognised") : tr("assumed; choose another if letters look wrong"),
                                    separator_->currentText().toLower()));
    }
    preview_->setColumnCount(int(header_.size()));
    preview_->setHorizontalHeaderLabels(header_);
    DataRow row;
    // Stops at previewRows rows or at the end of the data. The vertical header shows the row's
    // number in the file, and cells beyond the header's width are not shown.
    while (preview_->rowCount() < previewRows && t.next(row)) {
        const int r = preview_->rowCount();
        preview_->insertRow(r);
        preview_->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(row.number)));
        for (int c = 0; c < row.cells.size() && c < header_.size(); ++c)
            preview_->setItem(r, c, new QTableWidgetItem(row.cells[c]));
    }
}

// Fills the mapping page. Reading the lookups comes first, because the mapping and the later check
// compare against them. On a DbError the page keeps its earlier state and lookupsRead_ is not set.
void ImportWindow::fillMapping()
{
    core::Tdm& dm = core::dm();
    const ImportKind kind = kind_->currentIndex() == 0 ? ImportKind::NewSamples : ImportKind::Analyses;
    QStringList first;
    // item(0, c) is null when the file has no data rows or the first row is shorter than the
    // header; that column's sample value is then empty.
    for (int c = 0; c < header_.size(); ++c) first << (preview_->item(0, c) ? preview_->item(0, c)->text() : QString());
    // Earlier name choices refer to the previous file's or kind's lists, so they are dropped.
    names_->clear();
    try {
        lookups_ = loadLookups(dm.conn(), kind);
        lookupsRead_ = true;
        mapping_->fill(header_, first, lookups_, kind);
        mapping_->setDecimalComma(decimalComma_->isChecked());
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void ImportWindow::takeKeptSettings(ImportKind kind, bool decimalComma)
{
    decimalComma_->setChecked(decimalComma);
    const ImportKind now = kind_->currentIndex() == 0 ? ImportKind::NewSamples : ImportKind::Analyses;
    // With the same kind only the decimal comma changes. Otherwise the lookups are reloaded first,
    // and the kind box changes only after that succeeds, so the box and lookups_ always agree.
    if (kind == now) return;
    // the lists the check compares with differ by kind (the samples' keys, the identifiers held)
    core::Tdm& dm = core::dm();
    try {
        lookups_ = loadLookups(dm.conn(), kind);
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    kind_->setCurrentIndex(kind == ImportKind::NewSamples ? 0 : 1);
    mapping_->setKind(kind, lookups_);
    names_->clear();
}

ImportSettings ImportWindow::currentSettings() const
{
    ImportSettings s = mapping_->settings(kind_->currentIndex() == 0 ? ImportKind::NewSamples : ImportKind::Analyses,
                                          decimalComma_->isChecked());
    s.choices = names_->choices();
    return s;
}

// Refills the mapping only when moving from step 0 to step 1, so going back from the check to the
// mapping keeps the user's mapping. Entering step 2 requires settingsProblems to return nothing
// and then runs the check. Next is disabled on the last page.
void ImportWindow::goToStep(int step)
{
    // no step after the file's without its header: an unreadable file stops at its one notice
    if (step >= 1 && header_.isEmpty()) {
        core::dm().uzenet(tr("Choose a file with a header row first."));
        return;
    }
    if (step == 1 && steps_->currentIndex() == 0) fillMapping();
    if (step == 2) {
        const QStringList problems = settingsProblems(header_, currentSettings());
        if (!problems.isEmpty()) {
            core::dm().uzenet(problems.join(QLatin1Char('\n')));
            return;
        }
    }
    steps_->setCurrentIndex(step);
    back_->setEnabled(step > 0);
    next_->setEnabled(step < 2);
    import_->setVisible(step == 2);
    importValid_->setVisible(step == 2);
    if (step == 2) runCheck();
}

bool ImportWindow::progress(double fraction)
{
    bar_->setValue(int(fraction * 1000));
    // processEvents lets the window repaint and lets a Cancel click set cancelled_ before the flag
    // is read.
    QCoreApplication::processEvents();
    return !cancelled_;
}

// Checks every row of the file with the options shown now. A workbook gets no encoding, and a text
// file gets its encoding and separator forced, so the check reads the same rows that runImport
// will. Both import buttons stay disabled unless the check runs to the end.
void ImportWindow::runCheck()
{
    const ImportSettings s = currentSettings();
    checkedOk_ = false;
    import_->setEnabled(false);
    importValid_->setEnabled(false);
    ReadOptions o;
    o.encoding = sheet_->isEnabled() ? std::nullopt : std::optional(TextEncoding(encoding_->currentData().toInt()));
    if (separator_->isEnabled()) o.separator = separator_->currentData().toString().at(0);
    o.sheet = sheet_->currentText();
    SourceInfo info;
    QString error;
    auto src = openTableSource(file_->text(), o, &info, &error);
    if (!src) {
        core::dm().uzenet(error);
        return;
    }
    ImportTable t(std::move(src));
    // The header was already read by readPreview; it is read again here so that t.next starts at
    // the first data row.
    t.readHeader();
    ImportCheck check(lookups_, s, t.header());
    checked_->clear();
    checked_->setRowCount(0);
    checked_->setColumnCount(int(header_.size()));
    checked_->setHorizontalHeaderLabels(header_);
    cancelled_ = false;
    bar_->setVisible(true);
    cancel_->setVisible(true);
    DataRow row;
    qint64 n = 0;
    while (t.next(row)) {
        const CheckedRow r = check.check(row.number, row.cells);
        // The first checkRows/2 rows are shown whatever their state; after that only faulty rows
        // are added until checkRows. A file of 1000 good rows therefore shows 250 of them, and
        // faulty rows past row 250 still get shown.
        if (checked_->rowCount() < checkRows && (!r.ok() || checked_->rowCount() < checkRows / 2)) {
            const int at = checked_->rowCount();
            checked_->insertRow(at);
            checked_->setVerticalHeaderItem(at, new QTableWidgetItem(QString::number(row.number)));
            for (int c = 0; c < header_.size(); ++c) checked_->setItem(at, c, new QTableWidgetItem(row.cells.value(c)));
            for (const CellFault& f : r.faults) {
                // A fault whose column lies outside the header, such as a row-level fault, is
                // marked on the row's number instead. Several faults on one cell join their
                // messages in its tooltip, one per line.
                QTableWidgetItem* item = f.column >= 0 && f.column < header_.size() ? checked_->item(at, f.column)
                                                                                    : checked_->verticalHeaderItem(at);
                item->setBackground(QColor(0xF4, 0xB4, 0xB4));
                item->setToolTip(item->toolTip().isEmpty() ? f.message : item->toolTip() + QLatin1Char('\n') + f.message);
            }
        }
        // progress is called every 2000 rows, at rows 2000, 4000 and so on. A cancel breaks out
        // here, so the summary counts only the rows read so far.
        if (++n % 2000 == 0 && !progress(t.progress())) break;
    }
    bar_->setVisible(false);
    cancel_->setVisible(false);
    const CheckSummary& sum = check.summary();
    QString text = tr("Good rows: %1    Faulty rows: %2").arg(sum.good).arg(sum.faulty);
    if (cancelled_) text += tr("    (check cancelled: not every row was read)");
    if (!t.error().isEmpty()) text += QLatin1Char('\n') + t.error();
    if (t.trailingRows()) text += QLatin1Char('\n') + tr("%1 rows after the data are notes and are left out.").arg(t.trailingRows());
    text += QLatin1Char('\n') + tr("Cells with no value stored: %1 not determined, %2 below detection, %3 empty.")
                                    .arg(sum.notDetermined)
                                    .arg(sum.belowDetection)
                                    .arg(sum.missing);
    names_->list(sum.names);
    uncovered_ = sum.uncovered;
    addToMethod_->setVisible(!uncovered_.isEmpty());
    leaveOut_->setVisible(!uncovered_.isEmpty());
    if (!sum.uncovered.isEmpty()) {
        const QSet<int> elements = sum.uncoveredElements();
        QStringList names;
        // The summary gives element codes; their names come from lookups_.elements matched by kod.
        for (const Element& e : lookups_.elements)
            if (elements.contains(e.kod)) names << e.name;
        text += QLatin1Char('\n') + tr("Elements the method does not cover: %1").arg(names.join(QStringLiteral(", ")));
    }
    summary_->setText(text);
    checkedOk_ = !cancelled_ && t.error().isEmpty();
    // Import needs a complete check with no faulty rows, and "Import the valid rows" needs at
    // least one faulty row: 120 good and 0 faulty enables only Import, while 120 good and 3 faulty
    // enables only the other button.
    import_->setEnabled(checkedOk_ && sum.faulty == 0 && sum.good > 0);
    importValid_->setEnabled(checkedOk_ && sum.faulty > 0 && sum.good > 0);
}

// Needs the "CD" right. The uncovered elements are added to their methods, and the lookups are
// read again so the new coverage is used by the check that follows.
void ImportWindow::addUncoveredToMethods()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("CD"))) return;
    try {
        addElementsToMethods(dm.conn(), uncovered_);
        lookups_ = loadLookups(dm.conn(), currentSettings().kind);
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    runCheck();
}

void ImportWindow::leaveUncoveredOut()
{
    QSet<int> elements;
    // The union of every uncovered element set is unmapped, so their columns are not imported; the
    // check then runs again without them.
    for (const QSet<int>& s : std::as_const(uncovered_)) elements.unite(s);
    mapping_->unmapElements(elements);
    runCheck();
}

void ImportWindow::runImport(bool validOnly)
{
    core::Tdm& dm = core::dm();
    ImportJob job;
    job.path = file_->text();
    job.settings = currentSettings();
    job.userId = dm.current_user_id;
    job.validOnly = validOnly;
    // A workbook passes only its sheet; a text file passes the encoding and separator the boxes
    // show, which are the ones the check used.
    if (sheet_->isEnabled()) job.options.sheet = sheet_->currentText();
    else {
        job.options.encoding = TextEncoding(encoding_->currentData().toInt());
        job.options.separator = separator_->currentData().toString().at(0);
    }
    cancelled_ = false;
    bar_->setVisible(true);
    cancel_->setVisible(true);
    setEnabled(true);
    ImportResult r;
    try {
        // The lambda routes each progress report through progress, so the Cancel button works
        // during the import as it does during the check.
        r = exchange::runImport(dm.conn(), lookups_, job, [this](double f) { return progress(f); });
    } catch (const db::DbError& e) {
        bar_->setVisible(false);
        cancel_->setVisible(false);
        dm.showError(e);
        return;
    } catch (const std::exception& e) {
        bar_->setVisible(false);
        cancel_->setVisible(false);
        dm.uzenet(QString::fromUtf8(e.what()));
        return;
    }
    bar_->setVisible(false);
    cancel_->setVisible(false);
    if (r.cancelled) {
        dm.uzenet(tr("The import was cancelled: nothing was written."));
        return;
    }
    QString text = tr("Imported: %1 samples, %2 analyses, %3 values.").arg(r.samples).arg(r.analyses).arg(r.values);
    if (r.isotopes) text += QLatin1Char(' ') + tr("%1 isotope values in %2 measurements.").arg(r.isotopes).arg(r.measurements);
    if (r.created) text += QLatin1Char(' ') + tr("%1 new list entries and localities.").arg(r.created);
    if (!r.faultyFile.isEmpty()) text += QLatin1Char('\n') + tr("%1 faulty rows were saved in %2.").arg(r.faulty).arg(r.faultyFile);
    dm.inform(text);
    // Both import buttons stay disabled after an import until runCheck enables them again.
    import_->setEnabled(false);
    importValid_->setEnabled(false);
}

}  // namespace exchange
