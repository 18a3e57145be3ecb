#pragma once
// The literature editor Tlitm ("Literature(Edit)"): one publication of one of four
// kinds (article, book, other, book chapter) with the fields every kind shares and
// a page of the fields of its kind. The caller sets only the key (empty for a new
// publication) and shows it; the editor loads the record at every showing.
// "Save" keeps the window open: a new publication becomes the saved one.

#include "core/history/recordguard.h"
#include "db/query.h"
#include "reference/literature/litsql.h"
#include "reference/shared/recordeditor.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;

namespace controls {
class PickField;
}
namespace core {
class GradBtn;
}

namespace reference {

class LitList;

class Tlitm : public QDialog, public RecordEditor {
    Q_OBJECT
public:
    // books: the book list the "In book:" button picks from
    explicit Tlitm(LitList* books, QWidget* parent = nullptr);

    QDialog* dialog() override { return this; }
    void setRecordId(const QString& id) override { id_ = id; }
    const QString& recordId() const { return id_; }

    // ---- the fields, as the user sees them ------------------------------------
    QRadioButton* kindButton(LitKind k) const;
    LitKind kind() const;
    void setKind(LitKind k);
    QPlainTextEdit* titleEdit() const { return title_; }
    QPlainTextEdit* authorsEdit() const { return authors_; }
    QPlainTextEdit* editorsEdit() const { return editors_; }
    QLineEdit* mnemonicEdit() const { return mnemonic_; }
    QLineEdit* keywordsEdit() const { return keywords_; }
    QPlainTextEdit* abstractEdit() const { return abstract_; }
    QLineEdit* doiEdit() const { return doi_; }
    QLineEdit* urlEdit() const { return url_; }
    controls::PickField* journalField() const { return journal_; }
    QLineEdit* volumeEdit() const { return volume_; }
    QLineEdit* issueEdit() const { return issue_; }
    QLineEdit* yearEdit() const { return year_; }
    QLineEdit* articlePagesEdit() const { return articlePages_; }
    QLineEdit* publisherEdit() const { return publisher_; }
    QLineEdit* placeEdit() const { return place_; }
    QLineEdit* bookYearEdit() const { return bookYear_; }
    QLineEdit* bookPagesEdit() const { return bookPages_; }
    QPlainTextEdit* otherEdit() const { return other_; }
    controls::PickField* bookField() const { return book_; }
    QLineEdit* chapterPagesEdit() const { return chapterPages_; }
    QLineEdit* createdByEdit() const { return createdBy_; }
    QLineEdit* createdEdit() const { return created_; }
    QStackedWidget* kindPages() const { return pages_; }
    core::GradBtn* doiBrowseButton() const { return doiBrowse_; }
    core::GradBtn* urlBrowseButton() const { return urlBrowse_; }
    core::GradBtn* saveButton() const { return save_; }
    core::GradBtn* cancelButton() const { return cancel_; }

    // ---- the actions ----------------------------------------------------------
    void betolt();  // loads the record of the key (or empties the form)
    bool ment();    // "Save"; true when saved
    void pickJournal();
    void clearJournal();
    void pickBook();
    void clearBook();
    void browse(const QString& typed);  // "Browse" beside "DOI:" or "URL:"

    LitRecord record() const;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* buildArticlePage();
    QWidget* buildBookPage();
    QWidget* buildOtherPage();
    QWidget* buildChapterPage();
    QLayout* buildKindChoice();
    void fill(const db::Dataset& d);
    void empty();
    void setLocked(bool locked);

    LitList* books_;
    QString id_;
    QString creatorName_;
    QString cimK_;
    QButtonGroup* kinds_;
    QPlainTextEdit* title_;
    QPlainTextEdit* authors_;
    QPlainTextEdit* editors_;
    QLineEdit* mnemonic_;
    QLineEdit* keywords_;
    QPlainTextEdit* abstract_;
    QLineEdit* doi_;
    QLineEdit* url_;
    core::GradBtn* doiBrowse_;
    core::GradBtn* urlBrowse_;
    QStackedWidget* pages_;
    controls::PickField* journal_;
    QLineEdit* volume_;
    QLineEdit* issue_;
    QLineEdit* year_;
    QLineEdit* articlePages_;
    QLineEdit* publisher_;
    QLineEdit* place_;
    QLineEdit* bookYear_;
    QLineEdit* bookPages_;
    QPlainTextEdit* other_;
    controls::PickField* book_;
    QLineEdit* chapterPages_;
    QLineEdit* createdBy_;
    QLineEdit* created_;
    core::GradBtn* save_;
    core::GradBtn* cancel_;
    db::Query load_;
    db::Query cmd_;
    core::RecordGuard guard_;  // the version of the publication shown
};

}  // namespace reference
