// The literature editor Tlitm against a real server: a new publication saved and
// saved again, the duplicate title, texts stored as typed, a book chapter whose
// book has another title, the book list that offers books only, the journal, the
// read-only form of somebody else's publication, and the kind pages.

#include "litwindows.h"

#include "controls/pickfield.h"
#include "core/messages.h"
#include "reference/literature/litfilter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>

using namespace littest;
using reference::LitKind;
using reference::LitList;
using reference::Tlitm;

namespace {
class Editor : public LitWindows {};
}  // namespace

TEST_F(Editor, ANewArticleIsSavedWithItsJournalAndASecondSaveUpdatesTheSameRow)
{
    const QString journal = seedJournal("Archaeometry");
    const QString other = seedLit(3, "Somebody else's report");
    // Every confirmation question is answered Yes, so each ment() call goes past its question.
    user->prompter.alwaysAnswer(true);
    // The answer for the Tjournalt picker is registered in advance, so the journal pick button
    // below selects the seeded journal.
    choose("Tjournalt", journal, "journal_id");
    QString id;
    addPublication([&](Tlitm* e) {
        EXPECT_EQ(e->windowTitle(), "Literature(Edit)");
        EXPECT_EQ(e->kind(), LitKind::Article);
        EXPECT_EQ(e->kindPages()->currentIndex(), 0);
        e->titleEdit()->setPlainText("Obsidian sources revisited");
        e->authorsEdit()->setPlainText("Kovács, A.\nHorváth, G.");
        e->mnemonicEdit()->setText("Kovács 2011");
        e->journalField()->pickButton()->click();
        EXPECT_EQ(e->journalField()->name(), "Archaeometry");
        e->volumeEdit()->setText("41");
        e->issueEdit()->setText("2");
        e->yearEdit()->setText("2011");
        e->articlePagesEdit()->setText("113-125");
        // ment() is the save. It returns whether the row was written.
        ASSERT_TRUE(e->ment());
        id = e->recordId();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_EQ(e->createdByEdit()->text(), "Administrator") << "the saved publication is shown with its creator";
        e->volumeEdit()->setText("42");
        // The second save keeps the same recordId, so the row is updated, not inserted again.
        ASSERT_TRUE(e->ment());
        EXPECT_EQ(e->recordId(), id);
        EXPECT_TRUE(e->isVisible()) << "Save keeps the editor open";
    });
    // The table holds two rows: the seeded report and this article.
    EXPECT_EQ(count("litt"), 2);
    EXPECT_NE(id, other);
    EXPECT_EQ(column(id, "title"), "Obsidian sources revisited");
    EXPECT_EQ(column(id, "volume"), "42");
    // The tests store an article as fajta 2, a book as 1, other as 3 and a chapter as 4. This
    // matches the first argument given to seedLit.
    EXPECT_EQ(column(id, "fajta"), "2");
    EXPECT_EQ(column(id, "jb_id"), journal);
    EXPECT_EQ(column(id, "page"), "113-125");
    EXPECT_EQ(column(id, "year_k"), "") << "an empty book year is stored as null";
    EXPECT_EQ(column(id, "letre_user"), scalar("select user_id from users where user_name='admin'"));
    // One confirmSave question is asked per save, so two in all.
    EXPECT_EQ(user->prompter.questions(), (QStringList{msg::confirmSave, msg::confirmSave}));
    EXPECT_TRUE(user->prompter.notices().isEmpty());
}

TEST_F(Editor, ANewArticlesJournalIsWrittenByItsFirstSaveSoTheJournalFilterFindsIt)
{
    const QString journal = seedJournal("Periodico di Mineralogia");
    user->prompter.alwaysAnswer(true);
    choose("Tjournalt", journal, "journal_id");
    browse([&](LitList* w) {
        // The Tlitm handler is registered before addButton opens the editor.
        when<Tlitm>("Tlitm", [&](Tlitm* e) {
            e->titleEdit()->setPlainText("ESR of white marbles");
            e->journalField()->pickButton()->click();
            ASSERT_TRUE(e->ment());
        });
        w->addButton()->click();
        // The lowercase part of the journal name is enough for the Journal filter to find the new
        // article.
        w->filterPanel()->field("Journal:")->setText("mineralogia");
        w->filterPanel()->startButton()->click();
        EXPECT_EQ(titles(w), QStringList{"ESR of white marbles"});
    });
}

TEST_F(Editor, ATitleIsCompulsoryAfterTheQuestionAndADuplicateTitleIsRefusedForANewOne)
{
    const QString first = seedLit(1, "Petrography of lithics");
    const QString second = seedLit(1, "Field guide");
    user->prompter.alwaysAnswer(true);
    addPublication([&](Tlitm* e) {
        // A title of blanks only counts as empty and is refused with titleEmpty, after the
        // question has been answered.
        e->titleEdit()->setPlainText("   ");
        EXPECT_FALSE(e->ment());
        e->titleEdit()->setPlainText("Petrography of lithics");
        EXPECT_FALSE(e->ment());
        EXPECT_TRUE(e->recordId().isEmpty());
    });
    // Four prompts were shown: two questions, each followed by a notice.
    EXPECT_EQ(user->prompter.shown().size(), 4u);
    EXPECT_EQ(user->prompter.questions(), (QStringList{msg::confirmSave, msg::confirmSave}));
    EXPECT_EQ(user->prompter.notices(), (QStringList{msg::titleEmpty, msg::titleAlreadyListed}));
    EXPECT_EQ(count("litt"), 2);
    // an existing publication may take the title of another
    editPublication(second, [&](Tlitm* e) {
        e->titleEdit()->setPlainText("Petrography of lithics");
        EXPECT_TRUE(e->ment());
    });
    EXPECT_EQ(count("litt where title='Petrography of lithics'"), 2);
    // "No" to the question saves nothing
    user->prompter.alwaysAnswer(false);
    editPublication(first, [&](Tlitm* e) {
        e->titleEdit()->setPlainText("Changed");
        EXPECT_FALSE(e->ment());
    });
    EXPECT_EQ(column(first, "title"), "Petrography of lithics");
}

TEST_F(Editor, TextsAreStoredAsTypedWithApostrophesPercentAndUnderscore)
{
    // The text carries quotes, an apostrophe, %, _, a semicolon, an SQL comment, a backslash and
    // blanks at both ends, all of which must be stored unchanged.
    const QString typed = " O'Brien's \"stones\" 100%_done; drop table litt -- \\ ";
    user->prompter.alwaysAnswer(true);
    QString id;
    addPublication([&](Tlitm* e) {
        e->setKind(LitKind::Book);
        e->titleEdit()->setPlainText(typed);
        e->authorsEdit()->setPlainText(typed);
        e->editorsEdit()->setPlainText(typed);
        e->mnemonicEdit()->setText(typed);
        e->keywordsEdit()->setText(typed);
        e->abstractEdit()->setPlainText(typed);
        e->doiEdit()->setText(typed);
        e->urlEdit()->setText(typed);
        e->publisherEdit()->setText(typed);
        e->placeEdit()->setText(typed);
        // The book year is kept as text, so even a trailing apostrophe is stored as typed.
        e->bookYearEdit()->setText("1998'");
        e->bookPagesEdit()->setText(typed);
        ASSERT_TRUE(e->ment());
        id = e->recordId();
        e->titleEdit()->setPlainText(typed + "2");
        ASSERT_TRUE(e->ment());
    });
    // Each of these columns must hold the text exactly, including its surrounding blanks.
    for (const char* col : {"authors", "editors", "mnemonic", "keywords", "abstract", "doi", "url", "publisher", "placeofp", "page"})
        EXPECT_EQ(column(id, col), typed) << col;
    EXPECT_EQ(column(id, "title"), typed + "2");
    EXPECT_EQ(column(id, "year_k"), "1998'");
    EXPECT_EQ(column(id, "fajta"), "1");
    EXPECT_EQ(column(id, "jb_id"), "");
    // and the list finds it by its own '%' and '_'
    browse([&](LitList* w) {
        // The filter text carries '%' and '_', and the list must show this one title.
        w->filterPanel()->field("Title:")->setText("100%_done");
        w->filterPanel()->startButton()->click();
        EXPECT_EQ(titles(w), QStringList{typed + "2"});
    });
    // and shows it again as stored
    editPublication(id, [&](Tlitm* e) {
        EXPECT_EQ(e->kind(), LitKind::Book);
        EXPECT_EQ(e->publisherEdit()->text(), typed);
        EXPECT_EQ(e->bookPagesEdit()->text(), typed);
        // The page column is shared across kinds. For a book it is shown in the book pages field,
        // leaving the article pages field empty.
        EXPECT_TRUE(e->articlePagesEdit()->text().isEmpty());
    });
}

TEST_F(Editor, AChapterLoadsAndSavesItsOwnFieldsNotThoseOfItsBook)
{
    // The book has values of its own in every column that the chapter also has, so any column read
    // from the book would show in the chapter's fields.
    const QString book = seedLit(1, "Stone raw materials of the Basin", {"authors", "editors", "page", "mnemonic", "keywords", "abstract", "doi", "url", "year_k", "publisher"},
                                 {"'Szabó, B.'", "'Molnár, Zs.'", "'412'", "'BOOK'", "'book words'", "'book abstract'", "'10.1/book'", "'https://book'", "'2006'", "'Demo Press'"});
    const QString chapter = seedLit(4, "Radiolarite mining at Szentgál", {"authors", "editors", "page", "mnemonic", "keywords", "abstract", "doi", "url", "jb_id", "cim_k", "volume", "band", "publisher", "placeofp", "web", "journal"},
                                    {"'Tóth, K.'", "''", "'20-45'", "'Tóth 2006'", "'radiolarite'", "'chapter abstract'", "'10.1/ch'", "''", book, "'Lithic Series'", "''", "''", "''", "''", "''", "''"},
                                    "editor");
    // A snapshot of the whole row, compared after a save that changes nothing.
    const QStringList before = row(chapter);
    user->prompter.alwaysAnswer(true);
    editPublication(chapter, [&](Tlitm* e) {
        EXPECT_EQ(e->kind(), LitKind::Chapter);
        EXPECT_EQ(e->kindPages()->currentIndex(), 3);
        EXPECT_EQ(e->titleEdit()->toPlainText(), "Radiolarite mining at Szentgál");
        EXPECT_EQ(e->authorsEdit()->toPlainText(), "Tóth, K.");
        EXPECT_EQ(e->chapterPagesEdit()->text(), "20-45");
        EXPECT_EQ(e->bookField()->name(), "Stone raw materials of the Basin");
        EXPECT_EQ(e->bookField()->id(), book);
        EXPECT_EQ(e->createdByEdit()->text(), "Kovács Anna");
        ASSERT_TRUE(e->ment());
    });
    EXPECT_EQ(row(chapter), before);
    // the load names every column once, so no reading of it can take the book's
    const QStringList names = admin().open(reference::litLoadSql(chapter)).columnNames();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(",").toStdString();
    EXPECT_FALSE(names.contains("password"));
}

TEST_F(Editor, TheBookListOffersBooksOnlyAlsoAfterFilterOff)
{
    const QString book = seedLit(1, "A field guide");
    seedLit(2, "An article");
    seedLit(3, "A report");
    seedLit(4, "A chapter elsewhere");
    user->prompter.alwaysAnswer(true);
    QString id;
    // The handler checks the book picker: the kind boxes are disabled and only books are checked.
    // Turning the filter off keeps books only.
    user->modal.on("Tbookt", [&](QDialog* d) {
        auto* w = qobject_cast<LitList*>(d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Monography/Book");
        EXPECT_EQ(w->addButton(), nullptr) << "Ok and Cancel only";
        reference::LitFilterPanel* f = w->filterPanel();
        for (QCheckBox* b : {f->articleBox(), f->bookBox(), f->chapterBox(), f->otherBox()}) EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(f->bookBox()->isChecked());
        EXPECT_EQ(titles(w), QStringList{"A field guide"});
        f->field("Title:")->setText("nothing like it");
        f->startButton()->click();
        EXPECT_TRUE(titles(w).isEmpty());
        f->offButton()->click();
        EXPECT_EQ(titles(w), QStringList{"A field guide"});
        EXPECT_FALSE(f->articleBox()->isChecked());
        // a double-click chooses the row
        emit w->grid()->rowDoubleClicked(0);
    });
    addPublication([&](Tlitm* e) {
        e->titleEdit()->setPlainText("The chapter");
        e->kindButton(LitKind::Chapter)->click();
        EXPECT_EQ(e->kindPages()->currentIndex(), 3);
        e->chapterPagesEdit()->setText("7-19");
        e->bookField()->pickButton()->click();
        EXPECT_EQ(e->bookField()->name(), "A field guide");
        ASSERT_TRUE(e->ment());
        id = e->recordId();
    });
    EXPECT_EQ(column(id, "fajta"), "4");
    EXPECT_EQ(column(id, "jb_id"), book);
    EXPECT_EQ(column(id, "page"), "7-19");
    // No handler is left waiting, so the Tbookt picker really opened.
    EXPECT_EQ(user->modal.pendingHandlers(), 0);
}

TEST_F(Editor, ThePickButtonsKeepTheirValueOnCancelAndClearEmptiesIt)
{
    const QString journal = seedJournal("Archaeometry");
    const QString article = seedLit(2, "With a journal", {"jb_id", "journal"}, {journal, "'Archaeometry'"});
    user->prompter.alwaysAnswer(true);
    // The picker is answered with cancel, so the field must keep its loaded journal.
    choose("Tjournalt", "cancel", "journal_id");
    editPublication(article, [&](Tlitm* e) {
        EXPECT_EQ(e->journalField()->name(), "Archaeometry");
        e->journalField()->pickButton()->click();
        EXPECT_EQ(e->journalField()->id(), journal);
        EXPECT_EQ(e->journalField()->name(), "Archaeometry");
        e->journalField()->clearButton()->click();
        EXPECT_TRUE(e->journalField()->name().isEmpty());
        ASSERT_TRUE(e->ment());
    });
    // After Clear and save, both the journal id and its name are stored empty.
    EXPECT_EQ(column(article, "jb_id"), "");
    EXPECT_EQ(column(article, "journal"), "");
}

TEST_F(Editor, SomebodyElsesPublicationIsReadOnlyAndItsSaveIsRefused)
{
    const QString mine = seedLit(2, "Mine", {}, {}, "editor");
    const QString theirs = seedLit(2, "Theirs", {}, {}, "admin");
    // The editor user opens a publication created by admin. It is read-only, and its save is
    // refused with noRight and no question.
    loginAs("editor");
    user->prompter.alwaysAnswer(true);
    editPublication(theirs, [&](Tlitm* e) {
        EXPECT_TRUE(e->titleEdit()->isReadOnly());
        EXPECT_TRUE(e->doiEdit()->isReadOnly());
        EXPECT_TRUE(e->otherEdit()->isReadOnly());
        EXPECT_TRUE(e->volumeEdit()->isReadOnly());
        EXPECT_FALSE(e->ment());
    });
    EXPECT_EQ(user->prompter.notices(), QStringList{msg::noRight});
    EXPECT_TRUE(user->prompter.questions().isEmpty());
    editPublication(mine, [&](Tlitm* e) {
        EXPECT_FALSE(e->titleEdit()->isReadOnly());
        e->titleEdit()->setPlainText("Mine, changed");
        EXPECT_TRUE(e->ment());
    });
    EXPECT_EQ(column(mine, "title"), "Mine, changed");
    // the form opened on a new publication after that is editable again
    addPublication([&](Tlitm* e) {
        EXPECT_FALSE(e->titleEdit()->isReadOnly());
        EXPECT_TRUE(e->titleEdit()->toPlainText().isEmpty());
        EXPECT_TRUE(e->createdByEdit()->text().isEmpty());
    });
}

TEST_F(Editor, OtherStoresItsTextAndABlankPage)
{
    user->prompter.alwaysAnswer(true);
    QString id;
    addPublication([&](Tlitm* e) {
        e->titleEdit()->setPlainText("Excavation report");
        e->kindButton(LitKind::Other)->click();
        // The Other kind shows page index 2.
        EXPECT_EQ(e->kindPages()->currentIndex(), 2);
        e->otherEdit()->setPlainText("Kept in the archive,\nbox 12");
        // Text in the article pages field is ignored for this kind. A single blank is stored as
        // the page instead.
        e->articlePagesEdit()->setText("1-2");  // not the page of this kind
        ASSERT_TRUE(e->ment());
        id = e->recordId();
    });
    EXPECT_EQ(column(id, "fajta"), "3");
    EXPECT_EQ(column(id, "web"), "Kept in the archive,\nbox 12");
    EXPECT_EQ(column(id, "page"), " ");
    EXPECT_EQ(column(id, "year"), "");
}
