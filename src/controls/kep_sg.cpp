/*
 * Sets up a QTableWidget whose cells are all drawn by a KepletDelegate, with the selection
 * highlight recoloured to the program's selected-row colour. It also adds plain text accessors for
 * cells. Both constructors share setUp().
 */
#include "controls/kep_sg.h"

#include "controls/columnfit.h"

#include "controls/keplet_delegate.h"
#include "core/look/style.h"

namespace controls {

Tkep_sg::Tkep_sg(QWidget* parent) : QTableWidget(parent) { setUp(); }

Tkep_sg::Tkep_sg(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) { setUp(); }

void Tkep_sg::setUp()
{
    // No field or column is set, so the delegate draws every cell with the markup.
    KepletDelegateOptions o;
    o.x0 = 3;
    o.programSelection = false;  // the grid's own colour for the cell's state
    delegate_ = KepletDelegate::install(this, o);
    // the grid's selection colour is the program's selected-row colour
    QPalette pal = palette();
    // With programSelection off, the delegate takes its highlight from this palette. So only
    // selected cells get the colour, not the whole current row.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, style::selectedRow);
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(pal);
    setWordWrap(false);
    new ColumnFit(this);
}

QString Tkep_sg::cellText(int row, int column) const
{
    const QTableWidgetItem* i = item(row, column);
    return i ? i->text() : QString();
}

void Tkep_sg::setCellText(int row, int column, const QString& text)
{
    // Reusing an existing item keeps its flags and colours; an item is created only when the cell
    // has none.
    if (QTableWidgetItem* i = item(row, column)) i->setText(text);
    else setItem(row, column, new QTableWidgetItem(text));
}

}  // namespace controls
