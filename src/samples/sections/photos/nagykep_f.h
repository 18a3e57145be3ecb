#pragma once
// Tnagykep: one photo as large as the screen, with previous, "Exit" and next at the
// top right. Previous and next walk the photos the calling page lists (the
// editor's photo list as it is filtered now), wrapping at either end, and tell the
// page, whose current photo follows.

#include <QDialog>
#include <QImage>
#include <functional>

namespace core {
class GradBtn;
}
namespace db {
class Query;
}

namespace samples {

class PhotoPictures;

class Tnagykep : public QDialog {
    Q_OBJECT
public:
    explicit Tnagykep(QWidget* parent = nullptr);
    // Before showing: the listed photos, the row shown first, where pictures come
    // from, and what follows each move (the row now shown).
    void setup(db::Query* photos, int row, PhotoPictures* pictures, std::function<void(int)> moved = {});
    void next();
    void previous();
    int row() const { return row_; }
    QString kepId() const;
    const QImage& picture() const { return picture_; }
    QRect pictureRect() const;

    core::GradBtn* previousButton() const { return prev_; }
    core::GradBtn* exitButton() const { return exit_; }
    core::GradBtn* nextButton() const { return next_; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void moveTo(int row);
    void load();
    void placeButtons();

    db::Query* photos_ = nullptr;
    PhotoPictures* pictures_ = nullptr;
    std::function<void(int)> moved_;
    int row_ = -1;
    QImage picture_;
    core::GradBtn* prev_;
    core::GradBtn* exit_;
    core::GradBtn* next_;
};

}  // namespace samples
