#pragma once
// The filter panel of the literature lists: " Filter" over the nine text fields,
// the four type boxes ("Article", "Bokk", "Book chapter", "Other"), "Filter Start"
// and "Filter Off". Enter in a text field starts the filter (and never confirms
// the list's row).

#include "reference/literature/litsql.h"

#include <QWidget>
#include <map>

class QCheckBox;
class QLineEdit;

namespace core {
class GradBtn;
}

namespace reference {

class LitFilterPanel : public QWidget {
    Q_OBJECT
public:
    // the labels of the text fields, top to bottom (each one of litFilterFields())
    LitFilterPanel(const QStringList& order, QWidget* parent = nullptr);

    LitFilter filter() const;
    QLineEdit* field(const QString& label) const;
    QCheckBox* articleBox() const { return article_; }
    QCheckBox* bookBox() const { return book_; }
    QCheckBox* chapterBox() const { return chapter_; }
    QCheckBox* otherBox() const { return other_; }
    core::GradBtn* startButton() const { return start_; }
    core::GradBtn* offButton() const { return off_; }

    void clearTexts();
    void tickAll();
    // the editor's set-up for choosing a chapter's book: only "Bokk", and no box
    // can be changed
    void booksOnly();

signals:
    void startRequested();
    void offRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::map<QString, QLineEdit*> fields_;
    QCheckBox* article_;
    QCheckBox* book_;
    QCheckBox* chapter_;
    QCheckBox* other_;
    core::GradBtn* start_;
    core::GradBtn* off_;
};

}  // namespace reference
