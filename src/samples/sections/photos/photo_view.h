#pragma once
// A picture fitted into a panel, with its name centred 6 pixels below it: the
// large view of the "Photos" page. The rules are pure functions so that the
// full-screen view and the tests use the same ones.

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

namespace samples {

// The large view's rule: in a panel taller than wide the picture's width is the
// smaller of (panel width - 70) and its own, otherwise its height is the smaller
// of (panel height - 70) and its own; the other side in proportion; centred.
QRect largeViewRect(QSize panel, QSize picture);
// The full-screen rule: as large as fits the window without overflowing either
// side, never enlarged; centred.
QRect fullScreenRect(QSize window, QSize picture);

class PhotoView : public QWidget {
    Q_OBJECT
public:
    explicit PhotoView(QWidget* parent = nullptr);
    // a null picture hides the picture
    void setPicture(const QImage& picture, const QString& caption);
    void clear() { setPicture({}, {}); }
    const QImage& picture() const { return picture_; }
    QString caption() const { return caption_; }
    bool showsPicture() const { return !picture_.isNull(); }
    // where the picture is drawn now (empty when none)
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage picture_;
    QString caption_;
    QPixmap scaled_;  // the picture at its drawn size, made again after a resize
};

}  // namespace samples
