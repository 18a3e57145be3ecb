// The literature links of the sample editor against a real server: "Add" through
// the literature list (cancel, an empty pick, a duplicate), links under one
// measurement, the isotope group's two types, the "Literature" page's own "Del"
// rule, its re-read after "Show/Edit", and the rights.

#include "litwindows.h"

#include "core/messages.h"
#include "core/modal.h"
#include "reference/literature/litfilter.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/sections/description/desc_page.h"
#include "samples/sections/literature/litlinks.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace littest;
using samples::LitLinkPanel;

namespace {

// Each test gets a fresh sample row and the sample editor, and seeds its links straight into
// mint_lit so that what the editor shows and writes can be compared with the server.
class Links : public LitWindows {
protected:
    void SetUp() override
    {
        // This must run first: it logs in as admin and creates the reference and sample forms, so
        // the editor exists and the insert below finds admin's user_id.
        LitWindows::SetUp();
        editor = samples::sampleEditor();
        sample = scalar("insert into samplet (sample_name, mint_jel, letre_user, letre_date) values ('Szentgál 12', 1, "
                        "(select user_id from users where user_name='admin'), '2024-03-05 10:20:30') returning sample_id");
    }
    // shows the editor on the sample, runs the handler, closes it
    void inEditor(std::function<void()> handler)
    {
        // The handler is registered before the editor is shown so that it runs while the editor is
        // up; rejecting the dialog then lets showModal return.
        user->modal.on("Tsamplem2", [handler](QDialog* d) {
            handler();
            d->reject();
        });
        // The sample id is set before showing, so the editor opens on this test's sample.
        editor->setSampleId(sample);
        core::showModal(editor);
    }
    QString measurement(int tipus)
    {
        // Adds a measurement of the given tipus under the sample (its id column takes the sample
        // id) and returns the new meres_id.
        return scalar(QStringLiteral("insert into meresek (id, tipus) values (%1, %2) returning meres_id").arg(sample).arg(tipus));
    }
    void link(const QString& lit, int type, const QString& meres = "null")
    {
        // The two-argument arg fills %1 with the sample and %2 with lit, then type and meres fill
        // %3 and %4; meres defaults to the text "null", giving an SQL null. For example, sample
        // "1" and link("7", 5, "3") insert values (1, 7, 5, 3).
        scalar(QStringLiteral("insert into mint_lit (sample_id, lit_id, type, meres_id) values (%1, %2, %3, %4) returning 1")
                   .arg(sample, lit)
                   .arg(type)
                   .arg(meres));
    }
    // the sample's links as "lit type meres", sorted
    QStringList links()
    {
        // coalesce turns a null meres_id into '-', so a link of the whole sample or a section
        // reads as "7 1 -".
        const db::Dataset d = admin().open("select lit_id, type, coalesce(meres_id::text, '-') from mint_lit where sample_id=" + sample);
        QStringList out;
        for (int r = 0; r < d.rowCount(); ++r) out << d.text(r, 0) + " " + d.text(r, 1) + " " + d.text(r, 2);
        // Sorting makes the comparisons independent of the server's row order.
        out.sort();
        return out;
    }
    // This is null if the "desc" section is not a DescSection.
    samples::DescSection* desc() const { return dynamic_cast<samples::DescSection*>(editor->section("desc")); }
    // Returns the first LitLinkPanel found under the "literatur" page.
    LitLinkPanel* literaturePanel() const { return editor->page("literatur")->findChild<LitLinkPanel*>(); }
    // the row of this publication (and measurement) made current in the panel's grid
    static void selectRow(LitLinkPanel* p, const QString& lit, const QString& meres = {})
    {
        const db::Query* q = p->grid()->query();
        for (int r = 0; r < q->rowCount(); ++r)
            if (q->text(r, "lit_id") == lit && (meres.isEmpty() || q->text(r, "meres_id") == meres)) {
                p->grid()->setCurrentRow(r);
                return;
            }
        // FAIL ends this void helper and marks the test failed when the grid has no such row.
        FAIL() << "no row " << lit.toStdString() << " " << meres.toStdString();
    }

    samples::Tsamplem2* editor = nullptr;
    // The id is kept as text because it is concatenated straight into SQL.
    QString sample;
};

}  // namespace

TEST_F(Links, AddLinksThePickedPublicationAndACancelAnEmptyPickOrADuplicateInsertNothing)
{
    // The mnemonic value is an SQL literal, so it carries its own quotes.
    const QString p = seedLit(2, "Obsidian sources revisited", {"mnemonic"}, {"'Kovács 2011'"});
    inEditor([&] {
        // The description node: links added from its panel get type 1, as the final check shows.
        ASSERT_TRUE(editor->selectNode(2));
        LitLinkPanel* panel = desc()->links();
        user->modal.on("Tlitt", [&](QDialog* d) {
            auto* w = qobject_cast<reference::LitList*>(d);
            EXPECT_EQ(w->browse(), 0) << "the list picks";
            ASSERT_TRUE(select(w->grid(), "lit_id", p));
            w->okButton()->click();
        });
        panel->addButton()->click();
        EXPECT_EQ(shown(panel->grid(), "mnemonic"), QStringList{"Kovács 2011"});
        // The editor's grouped literature dataset gains the row as well as the panel's grid.
        EXPECT_EQ(editor->dataset(samples::litGroupedDataset)->rowCount(), 1);

        // Closing the list with "cancel" must add nothing.
        choose("Tlitt", "cancel", "lit_id");
        panel->addButton()->click();
        // "Ok" on a list filtered to nothing hands back nothing
        user->modal.on("Tlitt", [&](QDialog* d) {
            auto* w = qobject_cast<reference::LitList*>(d);
            w->filterPanel()->field("Title:")->setText("no such title");
            w->filterPanel()->startButton()->click();
            w->okButton()->click();
        });
        panel->addButton()->click();
        // A pick of nothing inserts nothing and raises no notice either.
        EXPECT_TRUE(user->prompter.notices().isEmpty());

        choose("Tlitt", p, "lit_id");
        panel->addButton()->click();
        EXPECT_EQ(user->prompter.notices(), QStringList{msg::recordExists});
        // The refused duplicate leaves the grid at one row.
        EXPECT_EQ(panel->grid()->query()->rowCount(), 1);
    });
    // Exactly one link remains, so the cancel, the empty pick and the duplicate wrote nothing.
    EXPECT_EQ(links(), QStringList{p + " 1 -"});
    // Every registered modal handler was used up, so each expected window did open.
    EXPECT_EQ(user->modal.pendingHandlers(), 0);
}

TEST_F(Links, AMeasurementsLinkIsAddedAndDeletedUnderThatMeasurementOnly)
{
    // Two measurements of the same type let the test tell links under one measurement from links
    // under the other.
    const QString a = measurement(332), b = measurement(332);
    const QString p = seedLit(2, "P", {"mnemonic"}, {"'P 2001'"});
    const QString r = seedLit(2, "R", {"mnemonic"}, {"'R 2002'"});
    link(p, 5, a);
    link(p, 5, b);
    // Confirms every delete question, so Del goes through.
    user->prompter.alwaysAnswer(true);
    inEditor([&] {
        // the panel of the microscopical page, beside its photos
        ASSERT_TRUE(editor->selectNode(332));
        ASSERT_EQ(editor->currentPageName(), "mineral_min");
        LitLinkPanel& panel = *editor->page("mineral_min")->findChild<LitLinkPanel*>();
        EXPECT_EQ(panel.linkType(), 5);
        EXPECT_FALSE(panel.addButton()->isVisible()) << "a link names a measurement";
        EXPECT_FALSE(panel.addButton()->isEnabled());
        // On a measurement node (3320 plus its meres_id) the panel has a measurement to link to,
        // so Add shows.
        ASSERT_TRUE(editor->selectNode(3320, a.toInt()));
        EXPECT_TRUE(panel.addButton()->isVisible());
        EXPECT_TRUE(panel.addButton()->isEnabled());
        EXPECT_EQ(panel.measurementId(), a.toInt());
        choose("Tlitt", r, "lit_id");
        panel.addButton()->click();
        ASSERT_TRUE(editor->selectNode(3320, b.toInt()));
        choose("Tlitt", r, "lit_id");
        panel.addButton()->click();
        // Under b the grid shows P, which was seeded, and R, which was just added.
        EXPECT_EQ(shown(panel.grid(), "mnemonic"), (QStringList{"P 2001", "R 2002"}));
        // the same publication under another measurement is another link; under
        // the same one it is refused
        EXPECT_TRUE(user->prompter.notices().isEmpty());
        choose("Tlitt", r, "lit_id");
        panel.addButton()->click();
        EXPECT_EQ(user->prompter.notices(), QStringList{msg::recordExists});

        // deleting P under A leaves it under B
        ASSERT_TRUE(editor->selectNode(3320, a.toInt()));
        // Under a there is a single P row, so the measurement need not be given.
        selectRow(&panel, p);
        panel.delButton()->click();
        EXPECT_EQ(shown(panel.grid(), "mnemonic"), QStringList{"R 2002"});
        // on the type node the chosen row decides which one goes
        ASSERT_TRUE(editor->selectNode(332));
        // The type node lists every type 5 link of the sample: P under b, R under a and R under b,
        // because P under a is gone.
        EXPECT_EQ(panel.grid()->query()->rowCount(), 3);
        selectRow(&panel, r, b);
        panel.delButton()->click();
    });
    EXPECT_EQ(links(), QStringList({p + " 5 " + b, r + " 5 " + a}));
    // One question for each of the two deletes, both answered yes.
    EXPECT_EQ(user->prompter.questions().size(), 2);
}

TEST_F(Links, TheIsotopeGroupListsBothTypesAndDelRemovesTheSelectedRowsOnly)
{
    // A stable-isotope and a radiogenic measurement, linked below with types 11 and 12.
    const QString stable = measurement(341), radio = measurement(342);
    const QString p = seedLit(2, "P", {"mnemonic"}, {"'P 2001'"});
    const QString q = seedLit(2, "Q", {"mnemonic"}, {"'Q 2002'"});
    link(p, 11, stable);
    link(p, 12, radio);
    user->prompter.alwaysAnswer(true);
    inEditor([&] {
        // The panel is built here with type 11 and lives only as long as this handler.
        LitLinkPanel panel(*editor, 11, "Literature");  // as the isotope page shows it
        ASSERT_TRUE(editor->selectNode(34));
        // The group node lists the type 11 and type 12 links together.
        EXPECT_EQ(panel.grid()->query()->rowCount(), 2);
        EXPECT_FALSE(panel.addButton()->isEnabled());
        selectRow(&panel, p, stable);
        panel.delButton()->click();
        EXPECT_EQ(panel.grid()->query()->rowCount(), 1);
        // "Add" under a radiogenic measurement links with type 12
        ASSERT_TRUE(editor->selectNode(3420, radio.toInt()));
        // The link type follows the selected measurement, not the 11 the panel was built with.
        EXPECT_EQ(panel.linkTypeNow(), 12);
        choose("Tlitt", q, "lit_id");
        panel.addButton()->click();
    });
    // The stable link is deleted, and q is added with type 12 under the radiogenic measurement.
    EXPECT_EQ(links(), QStringList({p + " 12 " + radio, q + " 12 " + radio}));
}

TEST_F(Links, TheLiteraturePageDeletesOnlyALinkOfTheWholeSample)
{
    const QString p = seedLit(2, "P", {"mnemonic"}, {"'Kovács 2011'"});
    const QString q = seedLit(1, "Q", {"mnemonic"}, {"'Atlas 1999'"});
    // p is linked to the whole sample (type 0) and also to the description section (type 1).
    link(p, 0);
    link(p, 1);
    user->prompter.alwaysAnswer(true);
    inEditor([&] {
        ASSERT_TRUE(editor->selectNode(6));
        EXPECT_EQ(editor->currentPageName(), "literatur");
        LitLinkPanel* page = literaturePanel();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(captions(page->grid()), QStringList{"Literature mnemonic"});
        EXPECT_EQ(baseWidths(page->grid()).front(), 500);  // the given width, the last column stretched over the rest
        EXPECT_TRUE(testing_support::columnsFit(page->grid()));
        EXPECT_EQ(shown(page->grid(), "mnemonic"), QStringList{"Kovács 2011"});
        // The page's one row is p's type 0 link; it is refused with recordLinked while p still has
        // its section link, so both links stay.
        page->delButton()->click();
        EXPECT_EQ(user->prompter.lastNotice(), msg::recordLinked);
        EXPECT_EQ(links().size(), 2);

        // its section link goes first ...
        ASSERT_TRUE(editor->selectNode(2));
        selectRow(desc()->links(), p);
        // Removing the type 1 section link first…
        desc()->links()->delButton()->click();
        // ... and then the link of the whole sample
        ASSERT_TRUE(editor->selectNode(6));
        // …lets the whole-sample link go.
        page->delButton()->click();
        EXPECT_TRUE(shown(page->grid(), "mnemonic").isEmpty());

        // "Add" there links the sample as a whole
        choose("Tlitt", q, "lit_id");
        page->addButton()->click();
        choose("Tlitt", p, "lit_id");
        page->addButton()->click();
        EXPECT_EQ(shown(page->grid(), "mnemonic").size(), 2);
        // After the title click the rows come back in ascending order and the column-0 header is
        // bold.
        clickTitle(page->grid(), "mnemonic");
        EXPECT_EQ(shown(page->grid(), "mnemonic"), (QStringList{"Atlas 1999", "Kovács 2011"}));
        EXPECT_TRUE(page->grid()->dataModel()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    });
    // Both links added on the page are type 0 with no measurement.
    EXPECT_EQ(links(), QStringList({p + " 0 -", q + " 0 -"}));
    // Only the first refusal raised a notice; the successful deletes added none.
    EXPECT_EQ(user->prompter.notices(), QStringList{msg::recordLinked});
}

TEST_F(Links, ShowEditOpensThePublicationAndTheListsShowWhatWasChanged)
{
    const QString p = seedLit(2, "P", {"mnemonic"}, {"'Old 2001'"});
    link(p, 0);
    link(p, 1);
    user->prompter.alwaysAnswer(true);
    auto rename = [&](const QString& mnemonic) {
        // Registers a handler for the next publication editor: it checks that the editor opened on
        // p, sets the mnemonic and expects ment() to succeed.
        when<reference::Tlitm>("Tlitm", [mnemonic, p](reference::Tlitm* e) {
            EXPECT_EQ(e->recordId(), p);
            e->mnemonicEdit()->setText(mnemonic);
            EXPECT_TRUE(e->ment());
        });
    };
    inEditor([&] {
        ASSERT_TRUE(editor->selectNode(6));
        rename("New 2001");
        literaturePanel()->showEditButton()->click();
        // The page's grid is re-read after Show/Edit, so the new mnemonic shows without selecting
        // the node again.
        EXPECT_EQ(shown(literaturePanel()->grid(), "mnemonic"), QStringList{"New 2001"});
        ASSERT_TRUE(editor->selectNode(2));
        rename("Newer 2001");
        desc()->links()->showEditButton()->click();
        // The same publication renamed again from the description's panel appears in that panel
        // too.
        EXPECT_EQ(shown(desc()->links()->grid(), "mnemonic"), QStringList{"Newer 2001"});
    });
}

TEST_F(Links, AddNeedsTheOwnersRightAndDelTheDeleteRight)
{
    const QString p = seedLit(2, "P", {"mnemonic"}, {"'P 2001'"});
    link(p, 1);
    user->prompter.alwaysAnswer(true);
    // Both logins lack the rights on this admin-created sample, so each is refused twice.
    for (const char* who : {"viewer", "editor"}) {
        loginAs(who);
        // Clearing makes the notice check cover only this login.
        user->prompter.clear();
        inEditor([&] {
            ASSERT_TRUE(editor->selectNode(2));
            desc()->links()->addButton()->click();
            desc()->links()->delButton()->click();
        });
        EXPECT_EQ(user->prompter.notices(), (QStringList{msg::noRight, msg::noRight})) << who;
    }
    // The seeded link survives both refused deletes.
    EXPECT_EQ(links(), QStringList{p + " 1 -"});
}
