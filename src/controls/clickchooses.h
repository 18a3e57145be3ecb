#pragma once
// A choice drawn as more than its radio button (a caption, a coloured frame or
// circle beside it): a click on any of those parts chooses it.

#include <QObject>
#include <initializer_list>

class QRadioButton;
class QWidget;

namespace controls {

// a mouse click released on any of the parts checks the radio button
void clickChooses(QRadioButton* radio, std::initializer_list<QWidget*> parts);

}  // namespace controls
