/*
 * Adds a new JPEG photo, or edits the name, description and category of a stored one.
 * readPictureFile decodes a chosen file and scales it with scaleToFit. The dialog keeps the result
 * in picture_ and shows a small preview. setup stores the photo key, sample, measurement, preset
 * category and current picture. The next show that the application asks for runs prepare, which
 * resets the fields and, for a stored photo, hands it to guard_ and fills the fields. ok inserts a
 * new photo after encoding it, or saves a stored one through guard_, and closes only when that
 * succeeds.
 */
#include "samples/sections/photos/addpicture_f.h"

#include "controls/formrow.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/wait/pwait_procf.h"
#include "samples/sections/photos/bilinear.h"
#include "samples/sections/photos/jpegcodec.h"
#include "samples/sections/photos/photo_sql.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace samples {

namespace {
// Shown for every failed load; the detailed reason in PictureFile.error is not shown.
const QString fileOpenError = QStringLiteral("File open error!");
constexpr int previewSide = 90;

// Stays empty until setEncoder is called; insertNew then falls back to encodeJpeg at quality 75.
std::function<EncodedJpeg(const QImage&)>& encoder()
{
    static std::function<EncodedJpeg(const QImage&)> e;
    return e;
}
}  // namespace

PictureFile readPictureFile(const QString& path)
{
    PictureFile r;
    // A blank or whitespace-only path fails before any open is tried.
    if (path.trimmed().isEmpty()) {
        r.error = QStringLiteral("no file");
        return r;
    }
    QFile f(path);
    // The open error text comes from QFile itself.
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const DecodedJpeg d = decodeJpeg(f.readAll());
    if (!d.ok()) {
        r.error = d.error;
        return r;
    }
    r.picture = scaleToFit(d.image);
    // A null result of scaleToFit is reported as out of memory. On every failure picture stays a
    // null image, which loadFile tests.
    if (r.picture.isNull()) r.error = QStringLiteral("out of memory");
    return r;
}

// The encoder is shared by every dialog, including ones already built.
void Taddpicture::setEncoder(std::function<EncodedJpeg(const QImage&)> e) { encoder() = std::move(e); }

Taddpicture::Taddpicture(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Taddpicture"));
    setWindowTitle(QStringLiteral("Add picture"));
    setAccessibleName(windowTitle());

    path_ = new QLineEdit(this);
    // The path is read-only; only chooseFile and loadFile set it.
    path_->setReadOnly(true);
    choose_ = new QToolButton(this);
    choose_->setText(QStringLiteral("..."));
    choose_->setAccessibleName(QStringLiteral("Choose picture file"));
    choose_->setToolTip(choose_->accessibleName());
    clear_ = new QToolButton(this);
    clear_->setText(QStringLiteral("X"));
    clear_->setAccessibleName(QStringLiteral("Clear picture"));
    clear_->setToolTip(clear_->accessibleName());
    connect(choose_, &QToolButton::clicked, this, &Taddpicture::chooseFile);
    connect(clear_, &QToolButton::clicked, this, &Taddpicture::clearPicture);
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(2);
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(choose_);
    pathRow->addWidget(clear_);

    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setAlignment(Qt::AlignCenter);
    // The label is 10 pixels larger than the preview's longest side, leaving a margin around the
    // centred image.
    preview_->setFixedSize(previewSide + 10, previewSide + 10);
    preview_->setAccessibleName(QStringLiteral("Preview"));

    name_ = new QLineEdit(this);
    text_ = new QPlainTextEdit(this);
    text_->setTabChangesFocus(true);
    category_ = new QComboBox(this);
    // prepare selects category n at index n-1, so the list is expected in the order of codes 1 …
    // 6.
    for (const PhotoCategory& c : photoCategories()) category_->addItem(c.item, c.code);

    auto* form = controls::editForm();
    auto* pathBox = new QWidget(this);
    pathBox->setLayout(pathRow);
    pathRow->setContentsMargins(0, 0, 0, 0);
    form->addRow(controls::buddyLabel(QStringLiteral("Picture:"), path_, this), pathBox);
    controls::formRow(form, QStringLiteral("Name:"), name_, this);
    controls::formRow(form, QStringLiteral("Desctription:"), text_, this);
    controls::formRow(form, QStringLiteral("Category:"), category_, this);

    // Enter presses no button here.
    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesNone);
    ok_ = closing.ok;
    cancel_ = closing.cancel;
    connect(ok_, &QPushButton::clicked, this, &Taddpicture::ok);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(preview_);
    previewColumn->addStretch(1);
    top->addLayout(previewColumn);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 10);
    v->addLayout(top, 1);
    auto* history = core::historyButton(
        this, [this] { return QStringLiteral("Photo: ") + name_->text(); }, [this] { return core::recordParts(QStringLiteral("kepekt"), kepId_); });
    v->addLayout(core::buttonRow({ok_, cancel_, history}));
    setTabOrder(choose_, clear_);
    setTabOrder(clear_, name_);
    setTabOrder(name_, text_);
    setTabOrder(text_, category_);
    setTabOrder(category_, ok_);
    setTabOrder(ok_, cancel_);
    resize(520, 300);
}

void Taddpicture::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Taddpicture::setup(const QString& kepId, const QString& sampleId, const QString& meresId, int presetCategory, const QImage& current)
{
    kepId_ = kepId.trimmed();
    sampleId_ = sampleId.trimmed();
    meresId_ = meresId.trimmed();
    preset_ = presetCategory;
    current_ = current;
}

void Taddpicture::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) prepare();
}

void Taddpicture::prepare()
{
    saved_ = false;
    guard_.forget();
    const bool isNew = kepId_.isEmpty();
    path_->clear();
    // The path, chooser and clear button exist only for a new photo; a stored photo's picture
    // cannot be replaced here.
    path_->setEnabled(isNew);
    choose_->setVisible(isNew);
    clear_->setVisible(isNew);
    name_->clear();
    text_->clear();
    // a picture chosen at an earlier opening (perhaps for another sample) is never stored now
    picture_ = QImage();
    storedCategory_ = 0;
    // A preset of 1 … 6 selects index preset-1 and locks the combo. Preset 0 leaves it unlocked
    // with nothing selected. Any other value gives no selection and a locked combo; for example, 3
    // selects index 2, locked, and 7 selects nothing, locked.
    category_->setCurrentIndex(preset_ >= 1 && preset_ <= 6 ? preset_ - 1 : -1);
    category_->setEnabled(preset_ == 0);
    if (isNew) {
        preview_->clear();
        preview_->hide();
        choose_->setFocus();
        return;
    }
    // A stored photo previews the picture passed to setup, not one read here.
    showPreview(current_);
    name_->setFocus();
    try {
        guard_.setRecord({QStringLiteral("kepekt"), QStringLiteral("kep_id"), kepId_, core::recordParts(QStringLiteral("kepekt"), kepId_)});
        guard_.loaded(core::dm().conn());
        const db::Dataset d = core::dm().conn().open(photoRowSql(), {{QStringLiteral("id"), db::Value(kepId_.toInt())}});
        if (d.isEmpty()) return;
        name_->setText(d.text(0, QStringLiteral("kepnev")));
        text_->setPlainText(d.text(0, QStringLiteral("szoveg")));
        // The stored category is kept so that updateExisting can write it back when nothing is
        // selected.
        storedCategory_ = d.text(0, QStringLiteral("csoport")).toInt();
        category_->setCurrentIndex(storedCategory_ >= 1 && storedCategory_ <= 6 ? storedCategory_ - 1 : -1);
        // a photo of a measurement keeps its technique's category, or no technique page would list it
        if (!d.isNull(0, QStringLiteral("meres_id"))) category_->setEnabled(false);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void Taddpicture::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open picture"), QString(),
        QStringLiteral("JPEG pictures (*.jpg *.jpeg *.jpe *.jfif *.JPG *.JPEG *.JPE *.JFIF)"));
    // A cancelled file dialog returns an empty path and changes nothing.
    if (!path.isEmpty()) loadFile(path);
}

bool Taddpicture::loadFile(const QString& path)
{
    // The path is shown before reading; clearPicture empties it again if the read fails.
    path_->setText(path);
    PictureFile f;
    {
        // The wait indicator covers only the reading and ends before any message box appears.
        core::ProcWait wait;
        f = readPictureFile(path);
    }
    if (f.picture.isNull()) {
        // nothing of the failed file, nor of an earlier one, stays to be stored
        clearPicture();
        core::showMessage(fileOpenError);
        return false;
    }
    picture_ = f.picture;
    showPreview(picture_);
    return true;
}

void Taddpicture::clearPicture()
{
    path_->clear();
    picture_ = QImage();
    preview_->clear();
    preview_->hide();
}

void Taddpicture::showPreview(const QImage& img)
{
    if (img.isNull()) {
        preview_->clear();
        preview_->hide();
        return;
    }
    // the longer side 90 pixels, the other in proportion, centred
    const QSize s = img.width() >= img.height()
                        ? QSize(previewSide, std::max(1, int(qint64(previewSide) * img.height() / img.width())))
                        : QSize(std::max(1, int(qint64(previewSide) * img.width() / img.height())), previewSide);
    // IgnoreAspectRatio is safe because s already keeps the proportion.
    preview_->setPixmap(QPixmap::fromImage(img.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    preview_->show();
}

void Taddpicture::ok()
{
    // The key decides between insert and update; saved_ is set only when that step succeeds.
    if (kepId_.isEmpty() ? insertNew() : updateExisting()) {
        saved_ = true;
        accept();
    }
}

bool Taddpicture::insertNew()
{
    QString missing;
    // Every missing item is collected, each ended with '\r', and all are shown in one message.
    if (picture_.isNull()) missing += msg::pictureEmpty + QLatin1Char('\r');
    if (name_->text().isEmpty()) missing += msg::nameMissing + QLatin1Char('\r');
    if (category_->currentIndex() < 0) missing += msg::categoryEmpty + QLatin1Char('\r');
    core::Tdm& dm = core::dm();
    if (!missing.isEmpty()) {
        dm.uzenet(missing);
        return false;
    }
    core::ProcWait wait;
    // The installed encoder is used if there is one, else encodeJpeg at quality 75.
    const EncodedJpeg e = encoder() ? encoder()(picture_) : encodeJpeg(picture_, 75);
    if (!e.ok()) {
        // an empty or broken picture is not stored; the user can try again
        dm.uzenet(e.error);
        return false;
    }
    // meresId_ may be empty when the photo belongs to no measurement.
    NewPhoto p{e.bytes, sampleId_, text_->toPlainText(), name_->text(), category_->currentData().toInt(), meresId_};
    try {
        dm.conn().exec(photoInsertSql(), photoInsertParams(p));
    } catch (const db::DbError& err) {
        dm.showError(err);
        return false;
    }
    return true;
}

bool Taddpicture::updateExisting()
{
    core::Tdm& dm = core::dm();
    // Only the name is required when editing.
    if (name_->text().isEmpty()) {
        dm.uzenet(msg::nameMissing);
        return false;
    }
    // no choice (a photo stored without a category): the category stays as it is
    const int category = category_->currentIndex() >= 0 ? category_->currentData().toInt() : storedCategory_;
    try {
        core::ProcWait wait;
        core::SaveSteps steps;
        // The lambda captures by reference, which is valid because guard_.save calls it before
        // this method returns.
        steps.build = [&] { return std::vector<db::Statement>{{photoUpdateSql(), photoUpdateParams(kepId_, name_->text(), text_->toPlainText(), category)}}; };
        // A reload runs prepare again, showing the photo as it is now stored.
        steps.reload = [this] { prepare(); };
        // a photo deleted meanwhile is not stored again: its picture went with it
        return guard_.save(dm.conn(), steps) == core::SaveOutcome::Saved;
    } catch (const db::DbError& err) {
        // After a database error the dialog stays open with what was typed.
        dm.showError(err);
        return false;
    }
}

}  // namespace samples
