/*
 * Works out where a picture is drawn in the large view and in the full-screen view, and paints the
 * large view. PhotoView keeps one pixmap scaled to the drawn size; setPicture and every resize
 * drop it, and the next paint makes it again from the kept image.
 */
#include "samples/sections/photos/photo_view.h"

#include <QPainter>
#include <algorithm>

namespace samples {

namespace {
// Scales side by of/over in 64 bits so the product cannot overflow an int; gives 0 when over is 0
// or negative.
int proportional(int side, int of, int over) { return over > 0 ? int(qint64(side) * of / over) : 0; }
QRect centred(QSize outer, int w, int h) { return QRect((outer.width() - w) / 2, (outer.height() - h) / 2, w, h); }
}  // namespace

QRect largeViewRect(QSize panel, QSize picture)
{
    if (picture.isEmpty() || panel.isEmpty()) return {};
    int w, h;
    // Example: panel 300x500 (taller) and picture 800x600 give w = min(230, 800) = 230, h =
    // 230*600/800 = 172, centred at (35, 164).
    if (panel.height() > panel.width()) {
        // The max with 1 keeps the picture at least one pixel wide when the panel side is 70 or
        // less.
        w = std::max(1, std::min(panel.width() - 70, picture.width()));
        h = std::max(1, proportional(w, picture.height(), picture.width()));
    } else {
        h = std::max(1, std::min(panel.height() - 70, picture.height()));
        w = std::max(1, proportional(h, picture.width(), picture.height()));
    }
    return centred(panel, w, h);
}

QRect fullScreenRect(QSize window, QSize picture)
{
    if (picture.isEmpty() || window.isEmpty()) return {};
    // k is capped at 1.0 so the picture is never enlarged. Example: window 1920x1080 and picture
    // 4000x3000 give k = min(0.48, 0.36, 1) = 0.36, so 1440x1080.
    const double k = std::min({double(window.width()) / picture.width(), double(window.height()) / picture.height(), 1.0});
    const int w = std::max(1, qRound(picture.width() * k));
    const int h = std::max(1, qRound(picture.height() * k));
    return centred(window, w, h);
}

PhotoView::PhotoView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("photoView"));
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PhotoView::setPicture(const QImage& picture, const QString& caption)
{
    picture_ = picture;
    // A null picture also drops the caption, so an empty view draws no name.
    caption_ = picture.isNull() ? QString() : caption;
    scaled_ = QPixmap();
    setAccessibleDescription(caption_);
    update();
}

QRect PhotoView::pictureRect() const { return largeViewRect(size(), picture_.size()); }

void PhotoView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    scaled_ = QPixmap();
}

void PhotoView::paintEvent(QPaintEvent*)
{
    if (picture_.isNull()) return;
    const QRect r = pictureRect();
    if (r.isEmpty()) return;
    // decoded once per photo; only the drawn size is made again on a resize
    if (scaled_.size() != r.size())
        scaled_ = QPixmap::fromImage(picture_.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter p(this);
    p.drawPixmap(r.topLeft(), scaled_);
    const QFontMetrics fm = p.fontMetrics();
    // r.bottom() is the last row of the picture, so the text starts 6 pixels below its lower edge
    // and spans the whole widget width for centring.
    const QRect text(0, r.bottom() + 1 + 6, width(), fm.height());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop, caption_);
}

}  // namespace samples
