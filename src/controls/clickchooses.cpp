/*
 * An event filter checks a radio button when a mouse button is released over any part it watches,
 * and returns true so that the part never handles that release itself.
 */
#include "controls/clickchooses.h"

#include <QEvent>
#include <QRadioButton>

namespace controls {
namespace {

class ClickChooses : public QObject {
public:
    ClickChooses(QRadioButton* radio, QObject* parent) : QObject(parent), radio_(radio) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            radio_->setChecked(true);
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QRadioButton* radio_;
};

}  // namespace

void clickChooses(QRadioButton* radio, std::initializer_list<QWidget*> parts)
{
    // The filter's parent is the radio button, so it is deleted together with the button.
    auto* chooser = new ClickChooses(radio, radio);
    for (QWidget* w : parts) w->installEventFilter(chooser);
}

}  // namespace controls
