/*
 * Paints the program's gradient button face and the two widgets that use it. paintGradFace picks
 * the two gradient colours from the state (disabled grey first, then pressed swaps them, then
 * hover lightens them), fills a rounded rectangle and frames it in the border or focus colour.
 * GradBtn calls it from its own paintEvent, then draws a dotted focus box, the icon and the
 * caption itself instead of leaving them to the style. GradBtn keeps a hover flag that its enter
 * and leave events set and that paintEvent reads. GradLabel fills its whole rect with the same
 * gradient and writes its text in the same dark brown.
 */
#include "core/look/gradbtn.h"

#include "core/look/style.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionButton>

namespace core {

void paintGradFace(QPainter& p, const QRect& rect, bool enabled, bool down, bool hover, bool focused)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so a 1-pixel pen falls on whole pixels under antialiasing instead of
    // blurring across two: an 80-pixel-wide rect spans 0.5 to 79.5.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    QColor top = style::gradientFrom, bottom = style::gradientTo;
    // The states are tested in this order, so a disabled button stays grey even when pressed or
    // hovered, and a pressed one is not lightened by hover.
    if (!enabled) {
        top = QColor(240, 240, 240);
        bottom = QColor(214, 214, 214);
    } else if (down) {
        // Swapping the ends puts the dark colour on top, so the face looks sunk.
        std::swap(top, bottom);
    } else if (hover) {
        // The bottom is lightened by 8% and the top by only 4%, so the hovered gradient is also a
        // little flatter.
        top = top.lighter(104);
        bottom = bottom.lighter(108);
    }
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    // A focused frame gets a 2-pixel pen; the rect is moved in by a further half pixel so the
    // thicker line still lies whole inside the widget.
    p.setPen(QPen(!enabled ? QColor(170, 170, 170) : focused ? style::focusMark
                                                             : style::gradientBorder,
                  focused ? 2.0 : 1.0));
    p.drawRoundedRect(focused ? r.adjusted(0.5, 0.5, -0.5, -0.5) : r, 3, 3);
    p.restore();
}

GradBtn::GradBtn(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // The accessible name follows the caption; setText keeps the two in step when the caption
    // changes.
    setAccessibleName(text);
    setMinimumHeight(26);
    setCursor(Qt::PointingHandCursor);
}

void GradBtn::setText(const QString& text)
{
    QPushButton::setText(text);
    setAccessibleName(text);
}

// Only forwards to QPushButton; paintEvent reads isFlat() to decide whether to paint the face.
void GradBtn::setFlat(bool flat) { QPushButton::setFlat(flat); }

void GradBtn::enterEvent(QEnterEvent* e)
{
    // The flag is kept here because paintEvent draws the face itself; update() repaints at once on
    // entering and on leaving.
    hover_ = true;
    update();
    QPushButton::enterEvent(e);
}

void GradBtn::leaveEvent(QEvent* e)
{
    hover_ = false;
    update();
    QPushButton::leaveEvent(e);
}

void GradBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A checked toggle button is drawn pressed, like one held down.
    const bool down = isDown() || isChecked();
    const bool focused = hasFocus();
    // A flat button shows no face until it is hovered, pressed or focused.
    if (!isFlat() || hover_ || down || focused) paintGradFace(p, rect(), isEnabled(), down, hover_, focused);
    if (focused) {
        // the keyboard focus, plain to see on the smallest picture button too
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(style::focusMark, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The dotted box sits 3 pixels inside each edge; right and bottom take 4 because drawRect
        // with a 1-pixel pen reaches one pixel past the rect.
        p.drawRect(rect().adjusted(3, 3, -4, -4));
        p.restore();
    }
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The area for icon and caption: 4 pixels in at the sides, 2 at top and bottom.
    const QRect content = rect().adjusted(4, 2, -4, -2);
    QRect textRect = content;
    if (!icon().isNull()) {
        const QSize is = iconSize();
        const QPixmap pm = icon().pixmap(is, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // Icon and caption are centred as one group; textW is the caption's width plus a 4-pixel
        // gap, 0 without text. With content 100 wide, a 14-pixel icon and 40-pixel text: x = left
        // + (100 - 14 - 44) / 2 = left + 21, and the text starts at left + 39.
        const int textW = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 4;
        const int x = content.left() + (content.width() - is.width() - textW) / 2;
        p.drawPixmap(x, content.top() + (content.height() - is.height()) / 2, pm);
        // With an icon the text rect is exactly the caption's width, so textAlignment_ has no room
        // to move it.
        textRect.setLeft(x + is.width() + 4);
        textRect.setWidth(textW);
    }
    p.setPen(isEnabled() ? QColor(40, 24, 8) : QColor(140, 140, 140));
    p.setFont(font());
    // A pressed caption moves one pixel down and right, matching the sunk face.
    if (down) textRect.translate(1, 1);
    // TextShowMnemonic shows an &-marked shortcut letter underlined instead of printing the
    // ampersand.
    p.drawText(textRect, int(textAlignment_ | Qt::AlignVCenter | Qt::TextShowMnemonic), text());
}

GradLabel::GradLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Title labels are bold and at least 20 pixels high.
    setMinimumHeight(20);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setAccessibleName(text);
}

void GradLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, style::gradientFrom);
    g.setColorAt(1, style::gradientTo);
    p.fillRect(rect(), g);
    p.setPen(style::gradientBorder);
    // The -1 keeps the 1-pixel frame inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(40, 24, 8));
    p.setFont(font());
    // A plain AlignLeft would leave the text at the top, so it becomes left and vertically
    // centred; any other alignment is used as set, within 6-pixel side margins.
    p.drawText(rect().adjusted(6, 0, -6, 0), int(alignment() == Qt::AlignLeft ? (Qt::AlignLeft | Qt::AlignVCenter) : alignment()), text());
}

}  // namespace core
