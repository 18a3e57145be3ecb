// The literature list Tlitt against a real server: its filter as a table of
// cases (each field, combinations, the four type boxes, '%' and '_' as typed),
// what showing and "Filter Off" reset, the grid's columns, and the delete that a
// link or a book's chapters refuse.

#include "litwindows.h"

#include "core/messages.h"
#include "reference/literature/litfilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace littest;
using reference::LitList;

namespace {

class Register : public LitWindows {
protected:
    // six publications of every kind; the chapter is in the book
    void seedShelf()
    {
        // Book (fajta 1) with its own series title, year and abstract, so the monography, year and
        // abstract filters have a hit.
        book = seedLit(1, "Stone raw materials of the Basin", {"authors", "editors", "year_k", "cim_k", "keywords", "abstract", "mnemonic"},
                       {"'Szabó, B.'", "'Molnár, Zs.'", "'2006'", "'Lithic Series'", "'raw materials'", "'A survey of quarries'", "'Szabó 2006'"});
        article = seedLit(2, "Obsidian sources revisited", {"authors", "editors", "journal", "volume", "band", "year", "keywords", "abstract", "mnemonic"},
                          {"'Kovács, A.'", "null", "'Archaeometry'", "'41'", "'2'", "'2011'", "'provenance; obsidian'", "'pXRF of obsidian'", "'Kovács 2011'"});
        // The marble article has editors '' rather than null, and two authors, one of them shared
        // with the book.
        seedLit(2, "Marble isotopes of the Aegean", {"authors", "editors", "journal", "volume", "band", "year", "keywords"},
                {"'Horváth, G.; Szabó, B.'", "''", "'Journal of Archaeological Science'", "'12'", "'4'", "'2006'", "'marble'"});
        // The chapter (fajta 4) points at the book through jb_id; this tie is what stops the book
        // being deleted later.
        chapter = seedLit(4, "Radiolarite mining at Szentgál", {"authors", "editors", "jb_id", "page"},
                          {"'Tóth, K.'", "'Szabó, B.'", book, "'20-45'"});
        // The two reports differ only where the other has '%' or '_'. Read as wildcards, "100%"
        // would also match "1000" and "_" would match the blank, so each case must find report1T
        // alone.
        seedLit(3, "Excavation report 100% complete_v2", {"authors", "keywords"}, {"'Balogh, T.'", "'report'"});
        seedLit(3, "Excavation report 1000 complete v2", {"authors"}, {"'Balogh, T.'"});
    }
    QString book, article, chapter;
};

struct FilterCase {
    QString name;
    // The label is a filter field's caption; the text is typed into that field.
    std::vector<std::pair<QString, QString>> typed;  // label, text
    QString boxes;                                   // the ticked types: a article, b book, c chapter, o other
    QStringList titles;
};

const QString bookT = "Stone raw materials of the Basin", obsidianT = "Obsidian sources revisited",
              marbleT = "Marble isotopes of the Aegean", chapterT = "Radiolarite mining at Szentgál",
              report1T = "Excavation report 100% complete_v2", report2T = "Excavation report 1000 complete v2";

}  // namespace

TEST_F(Register, TheFilterFindsByEachFieldTheirCombinationsAndTheTypes)
{
    seedShelf();
    const QStringList all = {bookT, obsidianT, marbleT, chapterT, report1T, report2T};
    // The year 2006 hits the book through year_k and the marble article through year. "szabó" with
    // 2006 leaves out the chapter, which has no year.
    const std::vector<FilterCase> cases = {
        {"nothing", {}, "abco", all},
        {"author or editor, any case", {{"Author/Editor:", "szabó"}}, "abco", {bookT, marbleT, chapterT}},
        {"title", {{"Title:", "OBSIDIAN"}}, "abco", {obsidianT}},
        {"year of a book or of an article", {{"Year:", "2006"}}, "abco", {bookT, marbleT}},
        {"monography", {{"Monography:", "lithic"}}, "abco", {bookT}},
        {"journal", {{"Journal:", "archaeo"}}, "abco", {obsidianT, marbleT}},
        {"volume", {{"Volume:", "41"}}, "abco", {obsidianT}},
        {"issue", {{"Issue:", "4"}}, "abco", {marbleT}},
        {"keywords", {{"Keywords:", "obsidian"}}, "abco", {obsidianT}},
        {"abstract", {{"Abstract:", "quarries"}}, "abco", {bookT}},
        {"blanks around are no part of the text", {{"Title:", "  marble  "}}, "abco", {marbleT}},
        {"two fields: both", {{"Author/Editor:", "szabó"}, {"Year:", "2006"}}, "abco", {bookT, marbleT}},
        {"journal and issue", {{"Journal:", "archaeo"}, {"Issue:", "2"}}, "abco", {obsidianT}},
        {"a percent sign as typed", {{"Title:", "100%"}}, "abco", {report1T}},
        {"an underscore as typed", {{"Title:", "complete_v2"}}, "abco", {report1T}},
        {"only Bokk", {}, "b", {bookT}},
        {"articles and chapters", {}, "ac", {obsidianT, marbleT, chapterT}},
        {"only Other", {}, "o", {report1T, report2T}},
        {"no box ticked: every type", {}, "", all},
        {"a field and a type", {{"Author/Editor:", "szabó"}}, "c", {chapterT}},
        {"nothing matches", {{"Title:", "granite"}}, "abco", {}},
    };
    browse([&](LitList* w) {
        reference::LitFilterPanel* f = w->filterPanel();
        for (const FilterCase& c : cases) {
            // Filter Off clears every field and ticks every type, so no case inherits the previous
            // one's filter.
            f->offButton()->click();
            for (const auto& [label, text] : c.typed) f->field(label)->setText(text);
            f->articleBox()->setChecked(c.boxes.contains('a'));
            f->bookBox()->setChecked(c.boxes.contains('b'));
            f->chapterBox()->setChecked(c.boxes.contains('c'));
            f->otherBox()->setChecked(c.boxes.contains('o'));
            f->startButton()->click();
            QStringList got = titles(w), want = c.titles;
            // Both lists are sorted because the grid's order is not under test here.
            got.sort();
            want.sort();
            EXPECT_EQ(got, want) << c.name.toStdString();
        }
        // an article without editors still shows its authors
        f->offButton()->click();
        ASSERT_TRUE(select(w->grid(), "lit_id", article));
        // The article's editors are null, so the "ed" column falls back to its authors.
        EXPECT_EQ(w->grid()->currentText("ed"), "Kovács, A.");
    });
    // Filtering raised no prompt.
    EXPECT_TRUE(user->prompter.shown().empty());
}

TEST_F(Register, ShowingAndFilterOffEmptyTheFieldsAndTickEveryTypeAndEnterFilters)
{
    seedShelf();
    browse([&](LitList* w) {
        EXPECT_EQ(w->windowTitle(), "Literature");
        EXPECT_EQ(captions(w->grid()), (QStringList{"Authors/Editors", "Title", "Mnemonic"}));
        // each column given a third of the grid less 15 pixels, widened where its text needs it
        for (int width : baseWidths(w->grid())) EXPECT_NEAR(width, w->grid()->width() / 3.0 - 15, 1);
        EXPECT_TRUE(testing_support::columnsFit(w->grid()));
        EXPECT_EQ(w->editButton()->text(), "Show/Edit");
        EXPECT_EQ(w->filterPanel()->offButton()->toolTip(), "Delete all filter");
        reference::LitFilterPanel* f = w->filterPanel();
        f->field("Title:")->setText("obsidian");
        f->bookBox()->setChecked(false);
        // Enter in a field starts the filter and leaves the list open
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key at once, so the result can be checked on the next line.
        QApplication::sendEvent(f->field("Title:"), &enter);
        EXPECT_EQ(titles(w), QStringList{obsidianT});
        EXPECT_TRUE(w->isVisible());
        f->offButton()->click();
        EXPECT_EQ(titles(w).size(), 6);
        EXPECT_TRUE(f->field("Title:")->text().isEmpty());
        EXPECT_TRUE(f->bookBox()->isChecked());
        f->field("Abstract:")->setText("quarries");
        f->otherBox()->setChecked(false);
        f->startButton()->click();
        EXPECT_EQ(titles(w), QStringList{bookT});
    });
    // A fresh showing of the list starts with empty fields and every type ticked.
    browse([&](LitList* w) {
        reference::LitFilterPanel* f = w->filterPanel();
        EXPECT_TRUE(f->field("Abstract:")->text().isEmpty());
        EXPECT_TRUE(f->otherBox()->isChecked());
        EXPECT_EQ(titles(w).size(), 6);
    });
}

TEST_F(Register, ALinkedPublicationAndABookWithChaptersCannotBeDeleted)
{
    seedShelf();
    const QString sample = scalar("insert into samplet (sample_name, mint_jel, letre_user, letre_date) values ('S', 1, 1, now()) returning sample_id");
    // The article gets a whole-sample link, which makes its delete refused.
    scalar("insert into mint_lit (sample_id, lit_id, type) values (" + sample + "," + article + ", 0) returning 1");
    user->prompter.alwaysAnswer(true);
    browse([&](LitList* w) {
        // Both are refused with recordLinked: the article for its link, the book for its chapter.
        // The list keeps all six rows.
        for (const QString& id : {article, book}) {
            ASSERT_TRUE(select(w->grid(), "lit_id", id));
            w->deleteButton()->click();
            EXPECT_EQ(user->prompter.lastNotice(), msg::recordLinked) << id.toStdString();
            EXPECT_EQ(titles(w).size(), 6);
        }
        // the chapter itself may go, and then its book
        for (const QString& id : {chapter, book}) {
            ASSERT_TRUE(select(w->grid(), "lit_id", id));
            w->deleteButton()->click();
        }
        EXPECT_EQ(titles(w).size(), 4);
    });
    EXPECT_EQ(count("litt"), 4);
    // The only notices are the two refusals.
    EXPECT_EQ(user->prompter.notices().size(), 2);
}

TEST_F(Register, AViewerBrowsesButCannotAddOrDelete)
{
    seedShelf();
    loginAs("viewer");
    browse([&](LitList* w) {
        w->addButton()->click();
        ASSERT_TRUE(select(w->grid(), "lit_id", book));
        w->deleteButton()->click();
    });
    // Add and Delete are each refused once, and every publication stays.
    EXPECT_EQ(user->prompter.notices(), (QStringList{msg::noRight, msg::noRight}));
    EXPECT_EQ(count("litt"), 6);
}
