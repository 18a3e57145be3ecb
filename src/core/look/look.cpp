#include "core/look/look.h"

#include "core/look/gradbtn.h"
#include "core/look/style.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace core {
namespace {

void drawFocus(QPainter* p, const QRect& r)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(style::focusMark, 1, Qt::DotLine));
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->restore();
}

// A field whose text the program sets shows that text from its start: the
// framework leaves the cursor at the end, so a field narrower than its text
// showed its tail ("dministrator", a URL without its "https://"). Text the user
// types, with the field in focus, keeps the cursor where the user is.
class TextStart : public QObject {
public:
    using QObject::QObject;
    void changed()
    {
        auto* edit = qobject_cast<QLineEdit*>(sender());
        if (edit && !edit->hasFocus()) edit->setCursorPosition(0);
    }
};

// the framework's own style, with a focus mark that stands out on the warm colours
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void polish(QWidget* w) override
    {
        QProxyStyle::polish(w);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            static TextStart* start = new TextStart(qApp);
            QObject::connect(edit, &QLineEdit::textChanged, start, &TextStart::changed, Qt::UniqueConnection);
            if (!edit->hasFocus()) edit->setCursorPosition(0);
        }
    }
    using QProxyStyle::polish;

    // every push button with the face of the program's own buttons, so that a
    // message box or a window's row of buttons looks like the rest of the program
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (ce == CE_PushButtonBevel) {
            const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opt);
            if (b && !(b->features & QStyleOptionButton::Flat)) {
                paintGradFace(*p, b->rect, b->state & State_Enabled, b->state & (State_Sunken | State_On),
                              b->state & State_MouseOver, b->state & State_HasFocus);
                if (b->features & QStyleOptionButton::HasMenu) {
                    QStyleOption arrow = *b;
                    const int size = pixelMetric(PM_MenuButtonIndicator, b, w);
                    arrow.rect = QRect(b->rect.right() - size - 2, b->rect.top(), size, b->rect.height());
                    drawPrimitive(PE_IndicatorArrowDown, &arrow, p, w);
                }
                return;
            }
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (pe == PE_FrameFocusRect) {
            drawFocus(p, opt->rect);
            return;
        }
        // a field that cannot be typed into looks so in every window: the window's
        // colour behind its text instead of the white of a field to fill
        if (pe == PE_PanelLineEdit && (opt->state & State_ReadOnly) && (opt->state & State_Enabled)) {
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt)) {
                QStyleOptionFrame f = *frame;
                f.palette.setColor(QPalette::Base, style::windowBackground);
                QProxyStyle::drawPrimitive(pe, &f, p, w);
                return;
            }
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
};

}  // namespace

void applyProgramLook()
{
    static bool applied = false;
    if (applied || !qApp) return;
    applied = true;
    QApplication::setStyle(new ProgramStyle);
    QPalette pal = QApplication::palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, style::windowBackground);
        pal.setColor(group, QPalette::Button, style::windowBackground);
    }
    // the chosen row of every list and grid in the program's colour, as the grids have it
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, style::selectedRow);
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    QApplication::setPalette(pal);
}

}  // namespace core
