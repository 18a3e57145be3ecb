/*
 * A dialog for exporting a list of samples. The user ticks groups of data, picks a file and its
 * type, and the export runs while the dialog shows progress and then a preview of what was
 * written. The check boxes and their clickable captions are indexed by group in boxes_ and
 * captions_. start asks for the target through a replaceable chooser or a real save dialog, builds
 * an ExportJob and runs runExport on this thread; the progress callback processes events so that
 * Cancel can set stopRequested_. report then turns the outcome into a preview or a message,
 * depending on its status and the file's form.
 */
#include "exchange/export/excelm.h"

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/msgbox.h"
#include "core/wait/pwait2f.h"
#include "exchange/export/exportxlsx.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace exchange {
namespace {

// A function-local static holding an optional replacement for the save dialog; while it is empty,
// start uses realDialog.
Texcelm::SaveChooser& chooser()
{
    static Texcelm::SaveChooser c;
    return c;
}

// These are in the same order as the pairs in fileFilter, so name filter i takes suffixes[i], and
// the file type is i + 1.
const char* const suffixes[] = {"csv", "txt", "xml", "xlsx"};

Texcelm::SaveChoice realDialog(QWidget* parent, const QString& lastName)
{
    const std::unique_ptr<QFileDialog> dialog = Texcelm::saveDialog(parent, lastName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    // The file type is the chosen filter's 1-based position, so the XML filter gives 3; a filter
    // that is not in the list gives 0, which start rejects.
    return {dialog->selectedFiles().first(), int(dialog->nameFilters().indexOf(dialog->selectedNameFilter())) + 1};
}

// the groups as the window lists them, "Methods" and "Elements" on one line
const std::vector<std::vector<Group>> lines = {
    {Group::Esr},
    {Group::FaQta},
    {Group::MineralsMic},
    {Group::MineralsMac},
    {Group::MineralsCl},
    {Group::Methods, Group::Elements},
    {Group::ColorFabric},
    {Group::Isotopes},
    {Group::Storage},
    {Group::SampledBy},
    {Group::Locality},
    {Group::Artefact},
    {Group::Physical},
    {Group::Conservation},
    {Group::Literature},
    {Group::ExternalId},
};

}  // namespace

// Caption and pattern alternate, separated by '|'; saveDialog turns each pair into one name
// filter.
const QString Texcelm::fileFilter =
    QStringLiteral("CSV file (.csv)|*.csv|Text file (.txt)|*.txt|XML file(.xml)|*.xml|Excel workbook (.xlsx)|*.xlsx");

void Texcelm::setSaveChooser(SaveChooser c) { chooser() = std::move(c); }

// The file type decides the form, whatever extension is typed; the extension that
// is added to a name typed without one follows the chosen type.
std::unique_ptr<QFileDialog> Texcelm::saveDialog(QWidget* parent, const QString& lastName)
{
    QStringList filters;
    const QStringList parts = fileFilter.split(QLatin1Char('|'));
    // For example, "CSV file (.csv)" and "*.csv" become "CSV file (.csv) (*.csv)"; an unpaired
    // last part would be dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Save"), lastName);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(QString::fromLatin1(suffixes[0]));
    QFileDialog* d = dialog.get();
    // The filters are captured by value, so the index found here matches suffixes; choosing
    // another filter changes the suffix added to a name typed without one.
    QObject::connect(d, &QFileDialog::filterSelected, d, [d, filters](const QString& f) {
        const qsizetype i = filters.indexOf(f);
        if (i >= 0) d->setDefaultSuffix(QString::fromLatin1(suffixes[i]));
    });
    return dialog;
}

Texcelm::Texcelm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Texcelm"));
    setWindowTitle(QStringLiteral("Export to xls"));
    setAccessibleName(windowTitle());

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(6);
    boxes->setVerticalSpacing(4);
    for (int row = 0; row < int(lines.size()); ++row) {
        int col = 0;
        for (Group g : lines[size_t(row)]) {
            auto* box = new QCheckBox(this);
            box->setAccessibleName(groupCaption(g));
            auto* label = new QLabel(groupCaption(g), this);
            label->setTextFormat(Qt::PlainText);
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
            // The box and caption are stored at the group's enum value; groups() and selectAll
            // read every slot, so each group needs a place in lines.
            boxes_[size_t(g)] = box;
            captions_[size_t(g)] = label;
            boxes->addWidget(box, row, col++);
            boxes->addWidget(label, row, col++);
        }
    }
    // Column 3 holds the caption of a line's second group, and the spare width goes there.
    boxes->setColumnStretch(3, 1);
    // the values hang on the analyses
    connect(box(Group::Elements), &QCheckBox::toggled, this, [this](bool on) {
        if (on) box(Group::Methods)->setChecked(true);
    });
    connect(box(Group::Methods), &QCheckBox::toggled, this, [this](bool on) {
        if (!on) box(Group::Elements)->setChecked(false);
    });

    selectAll_ = new core::GradBtn(QStringLiteral("Select all"), this);
    deselectAll_ = new core::GradBtn(QStringLiteral("Deselect all"), this);
    for (auto* b : {selectAll_, deselectAll_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    connect(selectAll_, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(deselectAll_, &QPushButton::clicked, this, [this] { selectAll(false); });
    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(selectAll_);
    selectRow->addWidget(deselectAll_);
    selectRow->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addSpacing(8);
    left->addLayout(selectRow);
    left->addStretch(1);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Memo1"));
    text_->setAccessibleName(QStringLiteral("Exported text"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    text_->setFont(mono);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(text_, 1);

    bar_ = new core::WaitBarPanel(this);
    bar_->setFixedSize(180, 22);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("Label1"));
    progress_->setMinimumWidth(120);
    start_ = new core::GradBtn(QStringLiteral("Start"), this);
    cancel_ = new core::GradBtn(QStringLiteral("Cancel"), this);
    for (auto* b : {start_, cancel_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    connect(start_, &QPushButton::clicked, this, &Texcelm::start);
    connect(cancel_, &QPushButton::clicked, this, &Texcelm::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(bar_);
    bottom->addWidget(progress_);
    bottom->addStretch(1);
    bottom->addWidget(start_);
    bottom->addWidget(cancel_);
    bar_->hide();
    progress_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(820, 560);
}

Groups Texcelm::groups() const
{
    Groups g;
    for (int i = 0; i < groupCount; ++i) g.set(Group(i), boxes_[size_t(i)]->isChecked());
    return g;
}

void Texcelm::selectAll(bool on)
{
    for (QCheckBox* b : boxes_) b->setChecked(on);
}

bool Texcelm::eventFilter(QObject* o, QEvent* e)
{
    // a click on a caption is a click on its box
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // Only an enabled box answers, so captions do nothing while an export runs; returning true
        // keeps the release from going on to the label.
        for (int i = 0; i < groupCount; ++i)
            if (o == captions_[size_t(i)] && boxes_[size_t(i)]->isEnabled()) {
                boxes_[size_t(i)]->click();
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

void Texcelm::showEvent(QShowEvent* e)
{
    text_->clear();
    // The dialog is centred on the primary screen on every showing, after the previous export's
    // preview has been cleared.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

void Texcelm::setRunning(bool on)
{
    running_ = on;
    // This locks the selection and Start but leaves Cancel enabled, because Cancel is what sets
    // stopRequested_ during a run.
    for (QCheckBox* b : boxes_) b->setEnabled(!on);
    selectAll_->setEnabled(!on);
    deselectAll_->setEnabled(!on);
    start_->setEnabled(!on);
    bar_->setVisible(on);
    progress_->setVisible(on);
    if (on) {
        progress_->clear();
        bar_->start();
    } else {
        bar_->stop();
    }
}

void Texcelm::reject()
{
    // While an export runs, Cancel, and anything else that calls reject, only requests a stop; the
    // dialog closes on a later reject, once start has returned.
    if (running_) {
        stopRequested_ = true;
        return;
    }
    QDialog::reject();
}

void Texcelm::start()
{
    // No second export starts while one is running, even though events are processed during it.
    if (running_) return;
    const SaveChoice choice = chooser() ? chooser()(this, lastName_) : realDialog(this, lastName_);
    // An empty path means the save dialog was dismissed; a type outside 1 to 4 has no form, so
    // nothing is exported.
    if (choice.path.isEmpty() || choice.fileType < 1 || choice.fileType > 4) return;
    // The name is remembered before the id list is checked, so the next dialog opens at it even
    // when the list is rejected.
    lastName_ = choice.path;
    const std::optional<QString> ids = checkedIdList(ids_);
    if (!ids) {
        core::dm().uzenet(QStringLiteral("The list of samples to export is not valid."));
        return;
    }
    ExportJob job;
    job.form = formOf(choice.fileType);
    job.groups = groups();
    job.ids = *ids;
    job.path = choice.path;
    text_->clear();
    stopRequested_ = false;
    setRunning(true);
    // runExport blocks until it ends, and the dialog stays responsive only through this callback;
    // once Cancel has been pressed, returning false asks it to stop.
    const ExportOutcome out = runExport(core::dm().conn(), job, [this](const QString& progress) {
        progress_->setText(progress);
        // painting, and the user's "Cancel"; the other controls are disabled meanwhile
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !stopRequested_;
    });
    // The controls are enabled again before any message appears, whatever the outcome.
    setRunning(false);
    report(out, job.form);
}

void Texcelm::reportWorkbook(const ExportOutcome& out)
{
    QStringList warnings;
    // A workbook can carry two counts; they are joined into one message, and nothing is shown when
    // both are zero.
    if (out.cutTexts > 0)
        warnings << QStringLiteral("%1 text(s) longer than a cell holds (%2 characters) were cut to that length.")
                        .arg(out.cutTexts)
                        .arg(workbookTextLimit);
    if (out.textNumbers > 0)
        warnings << QStringLiteral("%1 number(s) have more digits than a workbook's number keeps; they are written as "
                                   "text with every digit.")
                        .arg(out.textNumbers);
    if (!warnings.isEmpty()) core::dm().uzenet(warnings.join(QLatin1Char('\n')));
}

void Texcelm::report(const ExportOutcome& out, Form form)
{
    core::Tdm& dm = core::dm();
    switch (out.status) {
    case ExportOutcome::Status::Written:
        text_->setPlainText(out.preview);
        // Only the table form reports the missing-character count, as characters written as "?".
        if (out.missing > 0 && form == Form::Table)
            dm.uzenet(QStringLiteral("%1 character(s) could not be written in the Windows-1250 encoding of the file; "
                                     "each is a \"?\" there.")
                          .arg(out.missing));
        if (form == Form::Xlsx) reportWorkbook(out);
        break;
    case ExportOutcome::Status::Cancelled:
        dm.uzenet(QStringLiteral("The export has been stopped; no file was written."));
        break;
    case ExportOutcome::Status::StatementFailed:
        // For this status dbError is expected to be set; XML exports show only its message in a
        // warning box, and every other form goes through showError.
        if (form != Form::Xml) dm.showError(*out.dbError);
        else core::warningBox(out.dbError->message());
        break;
    case ExportOutcome::Status::FileFailed:
        core::warningBox(out.fileError);
        break;
    }
}

}  // namespace exchange
