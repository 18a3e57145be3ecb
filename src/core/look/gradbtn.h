#pragma once
// The gradient-face button and title label used across the windows.

#include <QLabel>
#include <QPushButton>

class QPainter;

namespace core {

// The face of the program's buttons: a warm vertical gradient in a rounded frame,
// swapped when pressed, lighter under the mouse, grey when disabled, and a
// stronger frame in the focus colour. GradBtn paints it, and the program's style
// paints it for every other push button (those of message boxes and button rows).
void paintGradFace(QPainter& p, const QRect& rect, bool enabled, bool down, bool hover, bool focused);

// A push button with a warm vertical gradient face; pressed and hovered states
// shade it, a disabled button is greyed. Otherwise an ordinary QPushButton.
class GradBtn : public QPushButton {
    Q_OBJECT
public:
    explicit GradBtn(const QString& text = {}, QWidget* parent = nullptr);
    void setText(const QString& text);  // also sets the accessible name

    // a flat variant (no frame until hovered), for small picture buttons
    void setFlat(bool flat);
    // where the caption stands across the face (centred unless told)
    void setTextAlignment(Qt::Alignment horizontal)
    {
        textAlignment_ = horizontal;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool hover_ = false;
    Qt::Alignment textAlignment_ = Qt::AlignHCenter;
};

// A title band: text on a gradient, as over panels and grids.
class GradLabel : public QLabel {
    Q_OBJECT
public:
    explicit GradLabel(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace core
