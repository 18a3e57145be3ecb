/*
 * Shows one photo filling the screen, scaled by fullScreenRect on a black background. setup only
 * records the query, the starting row, the picture source and the move callback. The picture
 * itself is fetched by load, on each non-spontaneous show and after each move. next and previous
 * wrap over the query's rows, and moveTo reports the new row through the callback before loading.
 */
#include "samples/sections/photos/nagykep_f.h"

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/wait/pwait_procf.h"
#include "db/query.h"
#include "samples/sections/photos/photo_pictures.h"
#include "samples/sections/photos/photo_view.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

namespace samples {

Tnagykep::Tnagykep(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tnagykep"));
    setWindowTitle(QStringLiteral("Photo"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto button = [this](const QString& text, const QString& name) {
        auto* b = new core::GradBtn(text, this);
        b->setAccessibleName(name);
        b->setToolTip(name);
        b->setAutoDefault(false);
        // With no focus, the arrow and space keys reach keyPressEvent instead of activating a
        // button.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    prev_ = button(QStringLiteral("<"), QStringLiteral("Previous"));
    exit_ = button(QStringLiteral("Exit"), QStringLiteral("Exit"));
    next_ = button(QStringLiteral(">"), QStringLiteral("Next"));
    prev_->setFixedSize(36, 26);
    next_->setFixedSize(36, 26);
    exit_->setFixedSize(60, 26);
    connect(prev_, &QPushButton::clicked, this, &Tnagykep::previous);
    connect(next_, &QPushButton::clicked, this, &Tnagykep::next);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
}

void Tnagykep::setup(db::Query* photos, int row, PhotoPictures* pictures, std::function<void(int)> moved)
{
    photos_ = photos;
    pictures_ = pictures;
    moved_ = std::move(moved);
    row_ = row;
    // Drops the previous opening's picture; the new one is fetched only when the dialog is shown.
    picture_ = QImage();
}

QString Tnagykep::kepId() const
{
    // A missing query or an out-of-range row gives an empty key, which load treats as no picture.
    if (!photos_ || row_ < 0 || row_ >= photos_->rowCount()) return {};
    return photos_->text(row_, QStringLiteral("kep_id"));
}

void Tnagykep::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show from the window system, such as restoring the window, keeps the loaded picture and
    // geometry.
    if (e->spontaneous()) return;
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) setGeometry(s->geometry());
    load();
}

void Tnagykep::next()
{
    if (!photos_ || photos_->rowCount() == 0) return;
    // From the last row this wraps to row 0; previous wraps from row 0 to the last row.
    moveTo(row_ + 1 < photos_->rowCount() ? row_ + 1 : 0);
}

void Tnagykep::previous()
{
    if (!photos_ || photos_->rowCount() == 0) return;
    moveTo(row_ > 0 ? row_ - 1 : photos_->rowCount() - 1);
}

void Tnagykep::moveTo(int row)
{
    row_ = row;
    // The callback runs before the fetch, so the page's current row changes even if loading fails.
    if (moved_) moved_(row_);
    load();
}

void Tnagykep::load()
{
    picture_ = QImage();
    if (pictures_ && !kepId().isEmpty()) {
        try {
            core::ProcWait wait;
            picture_ = pictures_->picture(kepId());
        } catch (const db::DbError& e) {
            // After a database error picture_ stays null, and paintEvent shows only black.
            core::dm().showError(e);
        }
    }
    setAccessibleDescription(photos_ && !kepId().isEmpty() ? photos_->text(row_, QStringLiteral("kepnev")) : QString());
    update();
}

QRect Tnagykep::pictureRect() const { return fullScreenRect(size(), picture_.size()); }

void Tnagykep::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    placeButtons();
}

void Tnagykep::placeButtons()
{
    // next at the window's width - 40, "Exit" and previous to its left
    const int y = 8;
    next_->move(width() - 40, y);
    // With a width of 1920, next sits at 1880, "Exit" at 1816 and previous at 1776.
    exit_->move(next_->x() - 4 - exit_->width(), y);
    prev_->move(exit_->x() - 4 - prev_->width(), y);
}

void Tnagykep::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (picture_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), picture_);
}

void Tnagykep::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space: next(); return;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
    case Qt::Key_Backspace: previous(); return;
    // Keys not handled here go to QDialog, so Escape closes the view.
    default: QDialog::keyPressEvent(e);  // Escape closes
    }
}

}  // namespace samples
