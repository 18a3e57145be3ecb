#pragma once
// The program's pictures, drawn by the program itself: splash, window
// backgrounds and toolbar glyphs; and its icon, the one the desktop shows.

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace artwork {

// the splash picture and its size
QSize splashSize();
QPixmap splash(const QSize& size = splashSize());
// The splash's lines of text, each with the box it is drawn in. They keep clear
// of the middle, where the login window stands over the splash.
struct SplashLine {
    QString text;
    QFont font;
    QRect rect;
};
std::vector<SplashLine> splashLines(const QSize& size);
// the icon of every window (and of the desktop entry): 16 to 256 pixels
QIcon programIcon();
// a soft, light background for windows and panels
QPixmap background(const QSize& size);
// paints the background over the whole of a window (from its paintEvent)
void paintBackground(QWidget* window);

// the pictures of the main window's toolbar and of the notice board
enum class Glyph { Samples,
                   BasicData,
                   Options,
                   Exit,
                   Delete };
QPixmap glyph(Glyph which, int size);
// the notice board's own background: paper on the window's background
QPixmap boardBackground(const QSize& size);

}  // namespace artwork
