#pragma once
// The pieces the search panel is built of: a group that folds to its header, the
// two comparison rows of a range ("<" 5 "or" ">" 10), and the list of a compound
// group's lines with its "Delete" and "Delete all".

#include "samples/search/search_lines.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QListWidget;
class QPushButton;

namespace samples::search {

class FoldGroup : public QWidget {
    Q_OBJECT
public:
    // header: the caption with its leading blank (" Basic")
    FoldGroup(const QString& header, QWidget* parent = nullptr);
    QPushButton* header() const { return header_; }
    QWidget* body() const { return body_; }
    QGridLayout* grid() const { return grid_; }
    bool isOpen() const;
    void setOpen(bool open);

private:
    QPushButton* header_;
    QWidget* body_;
    QGridLayout* grid_;
};

// the blank item is where the list has it: choosing "not chosen" is choosing " "
QComboBox* choiceBox(const QStringList& items, QWidget* parent);
void chooseBlank(QComboBox* box);
QStringList numericComparisons();  // " ", "<", "<=", "=", ">=", ">"
QStringList dateComparisons();     // "<", "<=", "=", ">=", ">", " "
QStringList andOrItems();          // " ", "and", "or"
QStringList dateAndOrItems();      // "and", "or", " "

// Two rows of comparison and value with the and/or between them; the value
// widgets are line edits for numbers or choice boxes for the mineral scale.
class RangeRows : public QWidget {
    Q_OBJECT
public:
    enum Kind { Number,
                Scale };
    RangeRows(Kind kind, const QString& label, QWidget* parent = nullptr);
    Range value() const;
    void clear();
    QComboBox* c1() const { return c1_; }
    QComboBox* ao() const { return ao_; }
    QComboBox* c2() const { return c2_; }
    QWidget* v1() const { return v1_; }
    QWidget* v2() const { return v2_; }
    void setValues(const QString& c1, const QString& v1, const QString& ao = {}, const QString& c2 = {}, const QString& v2 = {});

private:
    Kind kind_;
    QComboBox *c1_, *ao_, *c2_;
    QWidget *v1_, *v2_;
};

class LineList : public QWidget {
    Q_OBJECT
public:
    explicit LineList(const QString& what, QWidget* parent = nullptr);
    void add(const Line& l);
    // the selected line from both lists; nothing without a selection
    void removeSelected();
    void clear();
    const std::vector<Line>& lines() const { return lines_; }
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
    std::vector<Line> lines_;
};

}  // namespace samples::search
