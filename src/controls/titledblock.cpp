/*
 * Builds a framed panel with an optional title band over a new grid. It returns the panel and
 * hands the grid back through the out-parameter for the caller to fill.
 */
#include "controls/titledblock.h"

#include "core/look/gradbtn.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace controls {

QFrame* titledBlock(const QString& title, QGridLayout** grid, QWidget* parent)
{
    auto* w = new QFrame(parent);
    w->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(w);
    // Without a title band, a 6-pixel top margin takes its place.
    v->setContentsMargins(0, title.isEmpty() ? 6 : 0, 0, 6);
    v->setSpacing(4);
    if (!title.isEmpty()) v->addWidget(new core::GradLabel(title, w));
    *grid = new QGridLayout;
    (*grid)->setContentsMargins(8, 2, 8, 0);
    (*grid)->setHorizontalSpacing(8);
    (*grid)->setVerticalSpacing(4);
    (*grid)->setColumnStretch(1, 1);
    v->addLayout(*grid);
    return w;
}

}  // namespace controls
