/*
 * Builds the pieces of the search panel. FoldGroup is a bold, left-aligned header button over a
 * body whose grid the panel fills, and clicking the header shows or hides the body. In every
 * choice list a blank item " " stands for "not chosen", and choiceBox and chooseBlank find it by
 * its text. RangeRows puts two comparison-and-value rows beside one and/or box and reads or writes
 * them as plain texts, whatever widget holds the value. LineList keeps its lines_ vector and its
 * list widget row for row, adding, removing and clearing both together.
 */
#include "samples/search/search_widgets.h"

#include "controls/formrow.h"
#include "controls/numberedit.h"
#include "core/look/gradbtn.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace samples::search {

FoldGroup::FoldGroup(const QString& header, QWidget* parent) : QWidget(parent)
{
    auto* button = new core::GradBtn(header, this);
    header_ = button;
    header_->setAutoDefault(false);
    // a folding group's caption stands at the left, in bold, as over a panel
    button->setTextAlignment(Qt::AlignLeft);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    header_->setAccessibleName(header.trimmed());
    body_ = new QWidget(this);
    grid_ = new QGridLayout(body_);
    grid_->setContentsMargins(4, 2, 2, 4);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(3);
    grid_->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(header_);
    v->addWidget(body_);
    connect(header_, &QPushButton::clicked, this, [this] { setOpen(!isOpen()); });
}

// isHidden rather than isVisible: a body that was never hidden counts as open even before the
// group or its window is shown, so the first header click closes it.
bool FoldGroup::isOpen() const { return !body_->isHidden(); }

void FoldGroup::setOpen(bool open) { body_->setVisible(open); }

QComboBox* choiceBox(const QStringList& items, QWidget* parent)
{
    auto* b = new QComboBox(parent);
    b->addItems(items);
    chooseBlank(b);
    return b;
}

void chooseBlank(QComboBox* box)
{
    // the blank item by its text: in some lists it is the last one
    const int i = box->findText(QStringLiteral(" "));
    // A list without a blank item starts on its first entry instead.
    box->setCurrentIndex(i >= 0 ? i : 0);
}

QStringList numericComparisons() { return {" ", "<", "<=", "=", ">=", ">"}; }
// The date lists keep the blank last, yet a box made by choiceBox still starts on it, because
// chooseBlank looks the blank up by text and not by index.
QStringList dateComparisons() { return {"<", "<=", "=", ">=", ">", " "}; }
QStringList andOrItems() { return {" ", "and", "or"}; }
QStringList dateAndOrItems() { return {"and", "or", " "}; }

RangeRows::RangeRows(Kind kind, const QString& label, QWidget* parent) : QWidget(parent), kind_(kind)
{
    // A Scale range offers only " ", "<", "=", ">" and its values are the scale marks; a Number
    // range gets the full numeric comparisons and a number edit.
    const QStringList cmps = kind == Scale ? QStringList{" ", "<", "=", ">"} : numericComparisons();
    auto value = [&]() -> QWidget* {
        if (kind == Scale) return choiceBox({" ", "+++", "++", "+", "+-"}, this);
        auto* e = new controls::TNumberEdit(this);
        e->setDecimalSeparator(QLatin1Char('.'));
        return e;
    };
    c1_ = choiceBox(cmps, this);
    v1_ = value();
    ao_ = choiceBox(andOrItems(), this);
    c2_ = choiceBox(cmps, this);
    v2_ = value();
    // The trailing colon is dropped for the accessible names: a label "Hardness:" gives "Hardness
    // comparison", "Hardness second value" and so on.
    const QString l = label.chopped(label.endsWith(QLatin1Char(':')) ? 1 : 0);
    c1_->setAccessibleName(l + QStringLiteral(" comparison"));
    v1_->setAccessibleName(l);
    ao_->setAccessibleName(l + QStringLiteral(" and/or"));
    c2_->setAccessibleName(l + QStringLiteral(" second comparison"));
    v2_->setAccessibleName(l + QStringLiteral(" second value"));
    for (QComboBox* b : {c1_, c2_}) b->setFixedWidth(52);
    ao_->setFixedWidth(58);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(3);
    g->addWidget(c1_, 0, 0);
    g->addWidget(v1_, 0, 1);
    // The and/or box spans both rows in column 2, between the first and the second comparison.
    g->addWidget(ao_, 0, 2, 2, 1);
    g->addWidget(c2_, 1, 0);
    g->addWidget(v2_, 1, 1);
    g->setColumnStretch(1, 1);
}

namespace {

QString valueText(QWidget* w)
{
    // A QLineEdit gives its text; any other value widget is read as a combo box.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return static_cast<QComboBox*>(w)->currentText();
}

void setValueText(QWidget* w, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else
        static_cast<QComboBox*>(w)->setCurrentText(t.isEmpty() ? QStringLiteral(" ") : t);
}

}  // namespace

Range RangeRows::value() const
{
    // The texts come back as shown, so an unchosen box reads " ", which comparison() and andOr()
    // turn into an empty string.
    return {c1_->currentText(), valueText(v1_), ao_->currentText(), c2_->currentText(), valueText(v2_)};
}

void RangeRows::clear()
{
    for (QComboBox* b : {c1_, ao_, c2_}) chooseBlank(b);
    setValueText(v1_, {});
    setValueText(v2_, {});
}

void RangeRows::setValues(const QString& c1, const QString& v1, const QString& ao, const QString& c2, const QString& v2)
{
    // Empty arguments select the blank item, so setValues(c1, v1) with the defaults also clears
    // the and/or and the whole second row.
    c1_->setCurrentText(c1.isEmpty() ? QStringLiteral(" ") : c1);
    setValueText(v1_, v1);
    ao_->setCurrentText(ao.isEmpty() ? QStringLiteral(" ") : ao);
    c2_->setCurrentText(c2.isEmpty() ? QStringLiteral(" ") : c2);
    setValueText(v2_, v2);
}

LineList::LineList(const QString& what, QWidget* parent) : QWidget(parent)
{
    list_ = new QListWidget(this);
    list_->setAccessibleName(what);
    list_->setMinimumHeight(54);
    list_->setMaximumHeight(90);
    controls::programSelection(list_);
    auto* del = new core::GradBtn(QStringLiteral("Delete"), this);
    auto* all = new core::GradBtn(QStringLiteral("Delete all"), this);
    for (auto* b : {del, all}) b->setAutoDefault(false);
    connect(del, &QPushButton::clicked, this, &LineList::removeSelected);
    connect(all, &QPushButton::clicked, this, &LineList::clear);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(del);
    buttons->addWidget(all);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(list_);
    v->addLayout(buttons);
}

void LineList::add(const Line& l)
{
    lines_.push_back(l);
    list_->addItem(l.visible);
    list_->setCurrentRow(list_->count() - 1);
}

void LineList::removeSelected()
{
    const int row = list_->currentRow();
    // The list row is also the index into lines_, which holds only because add, removeSelected and
    // clear change both together; a current item that is not selected removes nothing.
    if (row < 0 || row >= int(lines_.size()) || !list_->currentItem() || !list_->currentItem()->isSelected()) return;
    lines_.erase(lines_.begin() + row);
    // Both are removed at the same row, so lines_[i] stays the line shown at row i.
    delete list_->takeItem(row);
}

void LineList::clear()
{
    lines_.clear();
    list_->clear();
}

}  // namespace samples::search
