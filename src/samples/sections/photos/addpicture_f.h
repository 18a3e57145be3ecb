#pragma once
// Taddpicture "Add picture": a new photo of a sample (a JPEG file, fitted into
// 1024 x 768 and stored at quality 75) or the name, text and category of an
// existing one. The caller says which before showing it; the dialog is reused, and
// every opening starts from what the caller set, holding no picture of an
// earlier opening.

#include "core/history/recordguard.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace core {
class GradBtn;
}

namespace samples {

struct EncodedJpeg;

// A chosen file made ready for storing: read, decoded upright and fitted into
// 1024 x 768. A null picture and the reason when the file cannot be used.
struct PictureFile {
    QImage picture;
    QString error;
};
PictureFile readPictureFile(const QString& path);

class Taddpicture : public QDialog {
    Q_OBJECT
public:
    explicit Taddpicture(QWidget* parent = nullptr);

    // Before showing: the photo ("" for a new one), the sample, the measurement a
    // new photo belongs to ("" for none), the category preset (0: the user
    // chooses; 1 … 6: fixed) and, for an existing photo, its picture for the preview.
    void setup(const QString& kepId, const QString& sampleId, const QString& meresId, int presetCategory,
               const QImage& current = {});

    // what the choose-file button does once a file was chosen; false after "File open error!"
    bool loadFile(const QString& path);
    void clearPicture();
    void ok();
    // true when the last showing stored something
    bool saved() const { return saved_; }
    const QImage& picture() const { return picture_; }

    // the encoder of "Ok" (tests put a failing one in; empty: the real one)
    static void setEncoder(std::function<EncodedJpeg(const QImage&)> encoder);

    QLineEdit* pathField() const { return path_; }
    QToolButton* chooseButton() const { return choose_; }
    QToolButton* clearButton() const { return clear_; }
    QLabel* preview() const { return preview_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* textField() const { return text_; }
    QComboBox* categoryBox() const { return category_; }
    core::GradBtn* okButton() const { return ok_; }
    core::GradBtn* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void prepare();
    void chooseFile();
    void showPreview(const QImage& img);
    bool insertNew();
    bool updateExisting();

    QString kepId_;
    core::RecordGuard guard_;  // the version of an existing photo's fields shown
    QString sampleId_;
    QString meresId_;
    int preset_ = 0;
    QImage current_;
    QImage picture_;
    int storedCategory_ = 0;
    bool saved_ = false;

    QLineEdit* path_;
    QToolButton* choose_;
    QToolButton* clear_;
    QLabel* preview_;
    QLineEdit* name_;
    QPlainTextEdit* text_;
    QComboBox* category_;
    core::GradBtn* ok_;
    core::GradBtn* cancel_;
};

}  // namespace samples
