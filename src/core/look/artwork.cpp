/*
 * Paints the program's pictures in code: the window icon from resource files, the splash with its
 * text, window backgrounds and a set of small glyphs. Every painted pixmap comes from canvas(), so
 * it carries the application's device pixel ratio and is drawn in logical coordinates. splash()
 * takes its text boxes from splashLines(), so each line is drawn in the box computed for that
 * size. The glyphs are drawn in fractions of their size s, so one drawing serves any size.
 */
#include "core/look/artwork.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QWidget>

// The icon's resources sit in a static library: nothing refers to them, so they
// are registered by hand before the first use.
static void initIconResources()
{
    Q_INIT_RESOURCE(icon);
}

namespace artwork {
namespace {

// A pixmap of that size in the screen's own pixels (twice as many at 2x scaling),
// painted in the size's coordinates: the pictures stay sharp on high-DPI screens.
QPixmap canvas(const QSize& size)
{
    // Without a QApplication one pixel per unit; at ratio 2.0 a 620x420 splash is 1240x840 device
    // pixels.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    return pm;
}

}  // namespace

QIcon programIcon()
{
    // The comma expression runs the registration once, on the first call, as the initialisation of
    // a function-local static.
    static const bool registered = (initIconResources(), true);
    (void)registered;
    QIcon icon;
    // One file per size from 16 to 256; when the icon is drawn, QIcon picks the file that best
    // fits.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icon/%1.png").arg(size), QSize(size, size));
    return icon;
}

QSize splashSize() { return {620, 420}; }

std::vector<SplashLine> splashLines(const QSize& size)
{
    // The login window stands centred over the splash while the user logs in: the
    // lines keep to the bands above and below it, each in a box that holds it whole.
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(52);
    title.setBold(true);
    QFont tag(QStringLiteral("DejaVu Serif"));
    tag.setPixelSize(16);
    tag.setItalic(true);
    const int w = size.width();
    std::vector<SplashLine> lines = {
        {QStringLiteral("Saxora"), title, {}},
        {QStringLiteral("Stone samples, their investigations"), tag, {}},
        {QStringLiteral("and the literature that cites them"), tag, {}},
    };
    const int titleH = QFontMetrics(title).height();
    // The title starts at x=150, right of the stones that end at x=130, and stops 30 px short of
    // the right edge: at width 620 its box is 440 wide.
    lines[0].rect = QRect(150, 30, w - 180, titleH);
    const int tagH = QFontMetrics(tag).height();
    // The two tag lines, 4 px apart, end 30 px above the bottom; with a tag height of 19 and
    // height 420, tagTop = 420-30-38-4 = 348.
    const int tagTop = size.height() - 30 - 2 * tagH - 4;
    lines[1].rect = QRect(20, tagTop, w - 40, tagH);
    lines[2].rect = QRect(20, tagTop + tagH + 4, w - 40, tagH);
    return lines;
}

QPixmap splash(const QSize& size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(255, 240, 222));
    g.setColorAt(1, QColor(240, 180, 120));
    p.fillRect(QRect(QPoint(), size), g);
    // three stones, stacked like a cairn, beside the name
    const QColor stones[] = {QColor(120, 104, 92), QColor(150, 128, 108), QColor(96, 88, 84)};
    // From the largest bottom stone to the smallest top one; each gradient's centre is shifted up
    // and left by a fifth of the width and a quarter of the height, so the light falls from the
    // top left.
    const QRectF shapes[] = {QRectF(34, 82, 96, 42), QRectF(50, 50, 66, 36), QRectF(64, 24, 40, 28)};
    for (int i = 0; i < 3; ++i) {
        QRadialGradient rg(shapes[i].center() - QPointF(shapes[i].width() / 5, shapes[i].height() / 4),
                           shapes[i].width() * 0.7);
        rg.setColorAt(0, stones[i].lighter(150));
        rg.setColorAt(1, stones[i]);
        p.setBrush(rg);
        p.setPen(QPen(stones[i].darker(140), 1.5));
        p.drawEllipse(shapes[i]);
    }
    p.setPen(QColor(90, 52, 20));
    const std::vector<SplashLine> lines = splashLines(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        p.setFont(lines[i].font);
        // The title is left-aligned and the tag lines are centred in their boxes.
        p.drawText(lines[i].rect, (i == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, lines[i].text);
    }
    p.setPen(QPen(QColor(196, 132, 72), 3));
    p.setBrush(Qt::NoBrush);
    // adjusted(1,1,-2,-2) pulls the 3 px pen inward so the whole border lies within the pixmap.
    p.drawRect(QRect(QPoint(), size).adjusted(1, 1, -2, -2));
    return pm;
}

QPixmap background(const QSize& size)
{
    // expandedTo keeps the pixmap at least 1x1, so an empty size still gives a pixmap that can be
    // painted.
    QPixmap pm = canvas(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(253, 246, 238));
    g.setColorAt(1, QColor(246, 226, 204));
    p.fillRect(QRect(QPoint(), size), g);
    return pm;
}

void paintBackground(QWidget* window)
{
    QPainter p(window);
    // The pixmap is drawn into the window's rect at the same logical size, so it is not stretched.
    p.drawPixmap(window->rect(), background(window->size()));
}

}  // namespace artwork

namespace artwork {
namespace {

void drawStones(QPainter& p, qreal s)
{
    const QColor colours[] = {QColor(128, 110, 96), QColor(164, 138, 112), QColor(98, 90, 86)};
    // The same cairn as on the splash, in fractions of s; at s=56 the bottom stone is 47 px wide.
    const QRectF shapes[] = {QRectF(0.08 * s, 0.56 * s, 0.84 * s, 0.36 * s),
                             QRectF(0.20 * s, 0.30 * s, 0.60 * s, 0.32 * s),
                             QRectF(0.32 * s, 0.08 * s, 0.36 * s, 0.26 * s)};
    for (int i = 0; i < 3; ++i) {
        QRadialGradient g(shapes[i].center() - QPointF(shapes[i].width() / 5, shapes[i].height() / 4),
                          shapes[i].width() * 0.7);
        g.setColorAt(0, colours[i].lighter(155));
        g.setColorAt(1, colours[i]);
        p.setBrush(g);
        // The outline grows with the glyph: s/32 is 1.75 px at s=56.
        p.setPen(QPen(colours[i].darker(150), s / 32));
        p.drawEllipse(shapes[i]);
    }
}

void drawCards(QPainter& p, qreal s)
{
    // three index cards fanned out, the front one lined
    const QColor edge(120, 84, 44);
    // Drawn back to front: i=2 first, rotated +12°, then i=1 unrotated, and the front card i=0
    // last at -12°. The back cards darken 6% per step, darker(112) for i=2.
    for (int i = 2; i >= 0; --i) {
        p.save();
        // Every card turns around the same point, a little below the glyph's centre.
        p.translate(0.5 * s, 0.55 * s);
        p.rotate(-12 + 12 * i);
        const QRectF card(-0.36 * s, -0.30 * s, 0.72 * s, 0.52 * s);
        p.setPen(QPen(edge, s / 32));
        p.setBrush(i == 0 ? QColor(255, 250, 238) : QColor(250, 226, 190).darker(100 + 6 * i));
        p.drawRoundedRect(card, s / 24, s / 24);
        if (i == 0) {
            p.setPen(QPen(QColor(196, 132, 72), s / 40));
            for (int l = 0; l < 4; ++l) {
                // Four lines, the first 0.12 s below the card's top, each 0.09 s below the one
                // before.
                const qreal y = card.top() + 0.12 * s + l * 0.09 * s;
                p.drawLine(QPointF(card.left() + 0.07 * s, y), QPointF(card.right() - 0.07 * s, y));
            }
        }
        p.restore();
    }
}

void drawGear(QPainter& p, qreal s)
{
    const QPointF c(0.5 * s, 0.5 * s);
    QPainterPath teeth;
    const int n = 8;
    // Each of the eight teeth is the same rounded rectangle turned a further 45° about the centre;
    // it spans radii 0.26 s to 0.46 s, so it overlaps the 0.32 s body.
    for (int i = 0; i < n; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(360.0 * i / n);
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-0.08 * s, -0.46 * s, 0.16 * s, 0.2 * s), s / 40, s / 40);
        teeth.addPath(t.map(tooth));
    }
    QPainterPath body;
    body.addEllipse(c, 0.32 * s, 0.32 * s);
    QPainterPath hole;
    hole.addEllipse(c, 0.12 * s, 0.12 * s);
    // Uniting before subtracting gives one outline with a hole, so the pen draws no edges where
    // the teeth meet the body.
    const QPainterPath gear = teeth.united(body).subtracted(hole);
    QLinearGradient g(0, 0, s, s);
    g.setColorAt(0, QColor(214, 200, 186));
    g.setColorAt(1, QColor(120, 104, 92));
    p.setBrush(g);
    p.setPen(QPen(QColor(84, 70, 60), s / 32));
    p.drawPath(gear);
}

void drawExit(QPainter& p, qreal s)
{
    // a door ajar with an arrow leaving through it
    p.setPen(QPen(QColor(96, 60, 28), s / 28));
    p.setBrush(QColor(236, 220, 196));
    p.drawRect(QRectF(0.18 * s, 0.10 * s, 0.46 * s, 0.80 * s));
    QPolygonF door;
    door << QPointF(0.18 * s, 0.10 * s) << QPointF(0.46 * s, 0.18 * s) << QPointF(0.46 * s, 0.96 * s)
         << QPointF(0.18 * s, 0.90 * s);
    QLinearGradient g(0, 0, s, 0);
    g.setColorAt(0, QColor(196, 132, 72));
    g.setColorAt(1, QColor(150, 92, 40));
    p.setBrush(g);
    p.drawPolygon(door);
    p.setBrush(QColor(60, 40, 20));
    p.drawEllipse(QPointF(0.40 * s, 0.55 * s), s / 30, s / 30);
    QPainterPath arrow;
    arrow.moveTo(0.56 * s, 0.50 * s);
    arrow.lineTo(0.80 * s, 0.50 * s);
    arrow.lineTo(0.80 * s, 0.40 * s);
    // The arrow's tip at 0.96 s reaches past the frame's right edge at 0.64 s.
    arrow.lineTo(0.96 * s, 0.55 * s);
    arrow.lineTo(0.80 * s, 0.70 * s);
    arrow.lineTo(0.80 * s, 0.60 * s);
    arrow.lineTo(0.56 * s, 0.60 * s);
    arrow.closeSubpath();
    p.setBrush(QColor(200, 60, 40));
    p.setPen(QPen(QColor(130, 30, 20), s / 40));
    p.drawPath(arrow);
}

void drawDelete(QPainter& p, qreal s)
{
    // The pen is a sixth of the size wide, with round caps, so the cross stays bold at small
    // sizes.
    p.setPen(QPen(QColor(180, 40, 30), s / 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.25 * s, 0.25 * s), QPointF(0.75 * s, 0.75 * s));
    p.drawLine(QPointF(0.75 * s, 0.25 * s), QPointF(0.25 * s, 0.75 * s));
}

}  // namespace

QPixmap glyph(Glyph which, int size)
{
    QPixmap pm = canvas(QSize(size, size));
    // Cleared to transparent, so only the drawn shapes show.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A value with no case leaves the pixmap transparent.
    switch (which) {
    case Glyph::Samples: drawStones(p, size); break;
    case Glyph::BasicData: drawCards(p, size); break;
    case Glyph::Options: drawGear(p, size); break;
    case Glyph::Exit: drawExit(p, size); break;
    case Glyph::Delete: drawDelete(p, size); break;
    }
    return pm;
}

QPixmap boardBackground(const QSize& size)
{
    // Like background(), at least 1x1, but with a vertical, lighter gradient.
    QPixmap pm = canvas(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(255, 252, 246));
    g.setColorAt(1, QColor(250, 238, 222));
    p.fillRect(QRect(QPoint(), size), g);
    return pm;
}

}  // namespace artwork
