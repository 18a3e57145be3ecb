#pragma once
// A titled block of a page: a framed panel with the gradient title band (none for
// an empty title) over a grid of labelled fields whose field column takes the width.

#include <QString>

class QFrame;
class QGridLayout;
class QWidget;

namespace controls {

QFrame* titledBlock(const QString& title, QGridLayout** grid, QWidget* parent);

}  // namespace controls
