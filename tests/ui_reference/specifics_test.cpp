// What single lists do differently: measurement methods by kind, RAL colours with
// a typed key, Munsell's read-only key, the edit windows' captions and labels, the
// failure paths of loading, "Ok" and the re-read, the journal's and the mineral
// list's column widths, and the pick-only list of quantity names.

#include "refwindows.h"

#include "controls/keplet_delegate.h"
#include "core/messages.h"
#include "core/openers.h"
#include "reference/forms_reference.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>

using namespace reftest;
using reference::RefEdit;
using reference::RefList;

namespace {

// Fixture for these tests; it adds a capture of the next message box and a shortcut that opens a
// list, arms its edit window and presses Add.
class Specific : public RefWindows {
protected:
    // the text of the next plain message box, which the user then closes
    void expectBox(QString* text)
    {
        // The lambda writes through the pointer when the box appears, so the caller's QString must
        // still be alive then; each test keeps it on its own stack across the click that raises
        // the box.
        when<QMessageBox>(QStringLiteral("TMessageBox"), [text](QMessageBox* b) { *text = b->text(); });
    }
    // The edit handler is armed before Add is clicked, because the edit window appears during that
    // click and an unarmed window would not be driven by `typing`.
    void addVia(const QString& listClass, const QString& editClass, std::function<void(RefEdit*)> typing)
    {
        browse(listClass, [&](RefList* w) {
            when<RefEdit>(editClass, typing);
            w->addButton()->click();
        });
    }
};

}  // namespace

TEST_F(Specific, MeasurementMethodsShowAndAddOnlyTheirOwnKind)
{
    clear(QStringLiteral("meres_modszer"));
    // The returned met_id of the kind-332 row is kept as the starting value for the kind-334
    // picker at the end.
    const QString microscopy = seed(QStringLiteral("insert into meres_modszer (tipus, met_nev) values (332, %1) returning met_id"), "Thin section");
    seed(QStringLiteral("insert into meres_modszer (tipus, met_nev) values (334, %1) returning met_id"), "XRD powder");
    // Every question is answered yes, so both adds below reach the save.
    user->prompter.alwaysAnswer(true);

    // the menu shows kind 332, and what is added there is of kind 332
    browse(QStringLiteral("Tmeres_modszer"), [&](RefList* w) {
        EXPECT_EQ(shown(w, "met_nev"), QStringList{"Thin section"});
        when<RefEdit>(QStringLiteral("Tmeres_modm"), [](RefEdit* e) {
            // Padded on purpose: the list then shows "Point counting" trimmed and sorted before
            // "Thin section".
            e->valueEdit(0)->setText(QStringLiteral("  Point counting  "));
            e->okButton()->click();
        });
        w->addButton()->click();
        EXPECT_EQ(shown(w, "met_nev"), (QStringList{"Point counting", "Thin section"}));
    });
    // The concatenation puts the kind before the name, so "332/Point counting" proves the menu's
    // list stamped its own kind on the new row.
    EXPECT_EQ(scalar("select tipus||'/'||met_nev from meres_modszer where met_nev like 'Point%'"), "332/Point counting");

    // a picker of another kind shows and adds that kind
    when<RefList>(QStringLiteral("Tmeres_modszer"), [&](RefList* w) {
        EXPECT_EQ(shown(w, "met_nev"), QStringList{"XRD powder"});
        when<RefEdit>(QStringLiteral("Tmeres_modm"), [](RefEdit* e) {
            e->valueEdit(0)->setText(QStringLiteral("Rietveld"));
            e->okButton()->click();
        });
        w->addButton()->click();
        // The row is looked up by name in the shown order; the cast narrows QStringList::indexOf's
        // result for setCurrentRow.
        w->grid()->setCurrentRow(int(shown(w, "met_nev").indexOf("Rietveld")));
        w->okButton()->click();
    });
    // Starts from the kind-332 id yet asks for kind 334; the picked id must then be Rietveld's, of
    // kind 334.
    const QString picked = dm->meres_modtorzs(microscopy, 334);
    EXPECT_EQ(scalar("select tipus||'/'||met_nev from meres_modszer where met_id=" + picked), "334/Rietveld");
    EXPECT_EQ(dm->meres_modnev(picked), "Rietveld");
}

TEST_F(Specific, RalColourIsSavedWithItsTypedKeyAndValuesAsTyped)
{
    clear(QStringLiteral("ralt"));
    // One yes answer; the single confirmSave question expected after the add shows no other
    // question was raised.
    user->prompter.answer(true);
    addVia(QStringLiteral("Tralt"), QStringLiteral("Tralm"), [](RefEdit* e) {
        EXPECT_TRUE(e->idEdit()->isEnabled());
        EXPECT_FALSE(e->idEdit()->isReadOnly());
        // Focus can only be checked when the window is active, so an inactive test window passes.
        EXPECT_TRUE(e->idEdit()->hasFocus() || !e->isActiveWindow());
        e->idEdit()->setText(QStringLiteral("1015"));
        e->valueEdit(0)->setText(QStringLiteral(" Light ivory "));
        e->valueEdit(1)->setText(QStringLiteral("it's"));
        e->okButton()->click();
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(user->prompter.questions(), QStringList{msg::confirmSave});
    // In PostgreSQL a NULL in || makes the whole result NULL, so the trailing "|" shows part was
    // stored as an empty string; the colour keeps its spaces and the apostrophe is stored as
    // typed.
    EXPECT_EQ(scalar("select ral_id||'|'||color||'|'||abl||'|'||part from ralt"), "1015| Light ivory |it's|");
    // Built as colour, a space, then "(abl;part)": " Light ivory " + " (" + "it's" + ";" + "" +
    // ")".
    EXPECT_EQ(dm->ralnev(QStringLiteral("1015")), " Light ivory  (it's;)");
}

TEST_F(Specific, RalChecksTheColourAndTheKeyAndSavesNothingWithoutThem)
{
    clear(QStringLiteral("ralt"));
    addVia(QStringLiteral("Tralt"), QStringLiteral("Tralm"), [](RefEdit* e) {
        // Both fields empty gives colourEmpty then idEmpty, in that order.
        e->okButton()->click();  // both empty: two messages in a row
        e->idEdit()->setText(QStringLiteral("1001"));
        e->okButton()->click();  // the colour only
        e->idEdit()->clear();
        e->valueEdit(0)->setText(QStringLiteral("Beige"));
        e->okButton()->click();  // the key only
        EXPECT_TRUE(e->isVisible());
    });
    // Two notices from the first click, then one each from the next two; validation stops every
    // save before a question is asked.
    EXPECT_EQ(user->prompter.notices(), (QStringList{msg::colourEmpty, msg::idEmpty, msg::colourEmpty, msg::idEmpty}));
    EXPECT_TRUE(user->prompter.questions().isEmpty());
    EXPECT_EQ(scalar("select count(*) from ralt"), "0");
}

TEST_F(Specific, RalNumberCanBeChangedAndTheSamplesFollowIt)
{
    clear(QStringLiteral("ralt"));
    // %2 fills the key column and %1 the colour.
    seed(QStringLiteral("insert into ralt values (%2, %1, 'a', 'p') returning ral_id"), "Beige", 1000);
    seed(QStringLiteral("insert into ralt values (%2, %1, 'a', 'p') returning ral_id"), "Ivory", 1014);
    // The sample points at 1000; after the renumbering it must point at 1001.
    admin().exec("insert into samplet (sample_name, mint_jel, ral_id) values ('S', 1, 1000)");
    user->prompter.answer(true);
    // On a concurrent change the edit's values are written over the other one.
    user->prompter.chooseOnConflict(core::ConcurrentChoice::Proceed);
    browse(QStringLiteral("Tralt"), [&](RefList* w) {
        ASSERT_TRUE(select(w, "1000"));
        when<RefEdit>(QStringLiteral("Tralm"), [&](RefEdit* e) {
            EXPECT_TRUE(e->idEdit()->isEnabled());
            EXPECT_EQ(e->idEdit()->text(), "1000");
            EXPECT_EQ(e->valueEdit(2)->text(), "p");
            // another user's change is asked about; overwriting it renumbers as typed
            admin().exec("update ralt set color='Changed' where ral_id=1000");
            e->idEdit()->setText(QStringLiteral("1001"));
            e->okButton()->click();
            EXPECT_FALSE(e->isVisible());
        });
        w->editButton()->click();
        EXPECT_EQ(shown(w, "ral_id"), (QStringList{"1001", "1014"}));
    });
    EXPECT_EQ(user->prompter.questions(), QStringList{msg::confirmSave});
    ASSERT_EQ(user->prompter.conflicts().size(), 1u);
    // The conflict report carries the other user's value as the first field change.
    EXPECT_EQ(user->prompter.conflicts()[0].changes.at(0).fields.at(0).newValue, "Changed");
    // Despite the report, Beige wins: proceeding writes the edit window's values over "Changed".
    EXPECT_EQ(scalar("select string_agg(ral_id||color, ',' order by ral_id) from ralt"), "1001Beige,1014Ivory");
    EXPECT_EQ(scalar("select ral_id from samplet"), "1001");
}

TEST_F(Specific, RalRefusesAKeyThatIsNoWholeNumberOrAlreadyTaken)
{
    clear(QStringLiteral("ralt"));
    seed(QStringLiteral("insert into ralt values (%2, %1, 'a', 'p') returning ral_id"), "Beige", 1000);
    user->prompter.alwaysAnswer(true);
    addVia(QStringLiteral("Tralt"), QStringLiteral("Tralm"), [](RefEdit* e) {
        e->idEdit()->setText(QStringLiteral("10a"));
        e->valueEdit(0)->setText(QStringLiteral("Grey"));
        e->okButton()->click();
        EXPECT_TRUE(e->isVisible());
        e->idEdit()->setText(QStringLiteral("1000"));
        e->okButton()->click();
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->valueEdit(0)->text(), "Grey");
    });
    // The non-number is refused first; the duplicate key 1000 then gives recordExists, and the
    // typed colour stays in the window.
    EXPECT_EQ(user->prompter.notices(), (QStringList{"'10a' is not a valid integer value", msg::recordExists}));
    EXPECT_EQ(scalar("select string_agg(color, ',') from ralt"), "Beige");
}

TEST_F(Specific, OnlyTheUsualListsDisableTheKeyField)
{
    struct Case {
        const char* list;
        const char* edit;
        bool enabled;
        bool readOnly;
    };
    // Country's key is disabled; Munsell's is enabled but read-only; RAL's is enabled and
    // editable.
    const Case cases[] = {{"Torszagt", "Torszagmf", false, false}, {"Tmunsellt", "Tmunsellm", true, true}, {"Tralt", "Tralm", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        browse(c.list, [&](RefList* w) {
            // Edit needs a selected row, so the seeded reference data must already list at least
            // one.
            ASSERT_GE(w->grid()->currentRow(), 0) << "the reference data lists rows";
            when<RefEdit>(c.edit, [&](RefEdit* e) {
                EXPECT_EQ(e->idEdit()->isEnabled(), c.enabled);
                EXPECT_EQ(e->idEdit()->isReadOnly(), c.readOnly);
                // Whatever state the key field is in, it shows the selected row's key.
                EXPECT_EQ(e->idEdit()->text(), currentKey(w));
                // Focus starts in the first value field, not the key field.
                EXPECT_TRUE(e->valueEdit(0)->hasFocus() || !e->isActiveWindow());
            });
            w->editButton()->click();
        });
    }
}

TEST_F(Specific, EditWindowsCarryTheirCaptionsAndLabels)
{
    struct Case {
        const char* edit;
        const char* caption;
        const char* labels;
        bool idShown;
    };
    const Case cases[] = {
        {"Torszagmf", "Country(Edit)", "ID:|Country:", true},
        {"Tvarosm", "City(Edit)", "ID:|City:", true},
        {"Tboundm", "Boundary shape(Edit)", "ID:|Boundary shape:", true},
        {"Tfabtypem", "Fabric Type(Edit)", "ID:|Fabric :", true},
        {"Tfabricm", "Fabric(Edit)", "ID:|Fabric:", true},
        {"Tcolorm", "Color(Edit)", "ID:|Color:", true},
        {"Tmetodm", "Metod(Edit)", "ID:|Metod:", true},
        {"Tjarulekm", "Mineral(Edit)", "ID:|Mineral:", true},
        {"Tkonzm", "Conservation substance", "ID:|Conservation substance:", false},
        {"Tjournalm", "Journal", "ID:|Journal:", false},
        {"Tmeres_modm", "Methode edit", "ID:|Methode:", true},
        {"Tralm", "Ral", "ID:|Color:|ABL:|PART:", true},
        {"Tmunsellm", "Munsell edit", "ID:|Munsell:", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        RefEdit* e = editor(c.edit);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->objectName(), c.edit);
        EXPECT_EQ(e->windowTitle(), c.caption);
        EXPECT_EQ(e->accessibleName(), c.caption);
        QStringList labels;
        // Only labels with a buddy count, and they are joined in findChildren order; each label's
        // text is also its field's accessible name.
        for (QLabel* l : e->findChildren<QLabel*>())
            if (l->buddy()) {
                labels << l->text();
                EXPECT_EQ(l->buddy()->accessibleName(), l->text());
                if (l->buddy() == e->idEdit()) {
                    // For Tkonzm and Tjournalm the key label is hidden together with its field.
                    EXPECT_EQ(!l->isHidden(), c.idShown);
                }
            }
        EXPECT_EQ(labels.join('|'), c.labels);
        EXPECT_EQ(!e->idEdit()->isHidden(), c.idShown);
        EXPECT_EQ(e->okButton()->text(), "Ok");
        EXPECT_EQ(e->cancelButton()->text(), "Cancel");
    }
    EXPECT_EQ(list("Tkonzt")->closeButton()->text(), "Close");
    // The list's close button text differs by list: "Close" for conservation substances, "Cancel"
    // for countries.
    EXPECT_EQ(list("Torszagt")->closeButton()->text(), "Cancel");
}

TEST_F(Specific, NamesAreStoredTrimmedAndBlanksOnlyBecomeTheEmptyName)
{
    clear(QStringLiteral("orszagt"));
    user->prompter.alwaysAnswer(true);
    // The blank name is stored first as the empty name, then the padded one trimmed.
    for (const char* typed : {"   ", "  Spaced out  "})
        addVia(QStringLiteral("Torszagt"), QStringLiteral("Torszagmf"), [&](RefEdit* e) {
            e->valueEdit(0)->setText(QString::fromUtf8(typed));
            e->okButton()->click();
            EXPECT_FALSE(e->isVisible());
        });
    // string_agg skips NULLs, so "[]" in the result proves the blank name was stored as an empty
    // string, not NULL.
    EXPECT_EQ(scalar("select string_agg('['||orszag_nev||']', ',' order by orszag_nev) from orszagt"), "[],[Spaced out]");
    // a later edit compares against the stored, trimmed name: no changed-record question
    user->prompter.clear();
    browse(QStringLiteral("Torszagt"), [&](RefList* w) {
        ASSERT_TRUE(select(w, scalar("select orszag_kod from orszagt where orszag_nev='Spaced out'")));
        when<RefEdit>(QStringLiteral("Torszagmf"), [](RefEdit* e) {
            // The editor holds the stored, trimmed name, which Ok compares against.
            EXPECT_EQ(e->nameAsOpened(), "Spaced out");
            e->okButton()->click();
        });
        w->editButton()->click();
    });
    EXPECT_EQ(user->prompter.questions(), QStringList{msg::confirmSave});
}

TEST_F(Specific, AFailedLoadLeavesAnEmptyUsableListAndOkFailsAsEachListSays)
{
    // Taking read rights from the program's role makes all three lists fail to load.
    admin().exec("revoke select on orszagt, colort, konzt from saxora_prog");
    // country: the failure is shown, "Add" still opens the edit window, "Ok" hands back 0
    when<RefList>(QStringLiteral("Torszagt"), [&](RefList* w) {
        EXPECT_EQ(w->list().rowCount(), 0);
        when<RefEdit>(QStringLiteral("Torszagmf"), [](RefEdit* e) { EXPECT_TRUE(e->isVisible()); });
        w->addButton()->click();
        // Ok with no row still closes the window.
        w->okButton()->click();
        EXPECT_FALSE(w->isVisible());
    });
    // The handler above runs inside this call; the starting value 7 comes back as 0.
    EXPECT_EQ(dm->orszagtorzs(7), 0);
    ASSERT_GE(user->prompter.notices().size(), 1);
    // The first notice carries the server's error text.
    EXPECT_TRUE(user->prompter.notices().first().contains("permission denied")) << user->prompter.notices().first().toStdString();

    // colour: the plain box "Error"; conservation: the broken-connection warning; both stay open
    QString colourBox, konzBox;
    when<RefList>(QStringLiteral("Tcolort"), [&](RefList* w) {
        expectBox(&colourBox);
        w->okButton()->click();
        EXPECT_TRUE(w->isVisible());
    });
    // When Ok fails, the colour picker hands back its input "3" unchanged.
    EXPECT_EQ(dm->colortorzs("3"), "3");
    when<RefList>(QStringLiteral("Tkonzt"), [&](RefList* w) {
        expectBox(&konzBox);
        w->okButton()->click();
        EXPECT_TRUE(w->isVisible());
    });
    // The conservation picker likewise returns its input "4".
    EXPECT_EQ(dm->konztorzs("4"), "4");
    EXPECT_EQ(colourBox, "Error");
    EXPECT_EQ(konzBox, msg::connectionBroken);
}

TEST_F(Specific, AFailedRereadIsReportedAndTheEditWindowStaysOpen)
{
    QString box;
    browse(QStringLiteral("Torszagt"), [&](RefList* w) {
        when<RefEdit>(QStringLiteral("Torszagmf"), [&](RefEdit* e) {
            // Revoked after the window opened, so the first read worked and only the re-read on Ok
            // fails.
            admin().exec("revoke select on orszagt from saxora_prog");
            e->valueEdit(0)->setText(QStringLiteral("Renamed"));
            expectBox(&box);
            e->okButton()->click();
            EXPECT_TRUE(e->isVisible());
            // The typed name survives the failure.
            EXPECT_EQ(e->valueEdit(0)->text(), "Renamed");
        });
        w->editButton()->click();
    });
    EXPECT_TRUE(box.contains("permission denied")) << box.toStdString();
    // No question was asked, so the failed re-read comes before the save confirmation.
    EXPECT_TRUE(user->prompter.questions().isEmpty());
}

TEST_F(Specific, JournalNameColumnTakesTheRestOfTheGridAlsoAfterResizing)
{
    browse(QStringLiteral("Tjournalt"), [&](RefList* w) {
        auto* g = w->grid();
        const int col = g->dataModel()->columnOf("journal_name");
        // The name column's right edge sits on the viewport's right edge.
        EXPECT_EQ(g->columnViewportPosition(col) + g->columnWidth(col), g->viewport()->width());
        const int before = g->columnWidth(col);
        const int idBefore = g->columnWidth(0);
        const int viewport = g->viewport()->width();
        w->resize(w->width() + 120, w->height());
        QApplication::processEvents();
        // the room the grid gained goes to the columns (the ID back toward its given
        // width, if a narrow window had taken from it), and most of it to the name
        EXPECT_GT(g->viewport()->width(), viewport);
        EXPECT_GE(g->columnWidth(0), idBefore);
        // The two columns grow by exactly the viewport's gain: id 50, name 350 and a viewport
        // going from 400 to 520 give 50 + 350 + 120 = 520.
        EXPECT_EQ(g->columnWidth(0) + g->columnWidth(col), idBefore + before + g->viewport()->width() - viewport);
        EXPECT_GT(g->columnWidth(col), before);
        EXPECT_EQ(g->columnViewportPosition(col) + g->columnWidth(col), g->viewport()->width());
        // A zero maximum means the columns never overflow the viewport.
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);  // nothing to scroll sideways
    });
}

TEST_F(Specific, DraggedWidthsStayInTheMineralListOnlyAfterALoad)
{
    for (const char* l : {"Tjarulekt", "Torszagt"}) {
        browse(l, [&](RefList* w) {
            w->grid()->setColumnWidth(0, 90);
            w->load();
            // After load the mineral list keeps the dragged 90, while the country list returns to
            // 50.
            EXPECT_EQ(w->grid()->columnWidth(0), QString(l) == "Tjarulekt" ? 90 : 50) << l;
        });
    }
}

TEST_F(Specific, QuantityNamesListOneGroupAndHandBackTheColumnName)
{
    RefList* w = list(QStringLiteral("Tenevek"));
    ASSERT_NE(w, nullptr);
    // No Add button exists, so this list only picks.
    EXPECT_EQ(w->addButton(), nullptr);  // pick only
    auto* delegate = qobject_cast<controls::KepletDelegate*>(w->grid()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->options().field, "megnev");
    EXPECT_FALSE(delegate->options().tilde);
    EXPECT_DOUBLE_EQ(delegate->options().smallFactor, 0.8);

    // The reference rows of group 'fa', read with admin rights in the same order as the list shows
    // them.
    const db::Dataset fa = admin().open("select tabnev, megnev from enevek where tab='fa' order by megnev");
    // Row 2 is picked below, so at least three rows are needed.
    ASSERT_GT(fa.rowCount(), 2);
    when<RefList>(QStringLiteral("Tenevek"), [&](RefList* w) {
        QStringList want;
        for (int r = 0; r < fa.rowCount(); ++r) want << fa.text(r, "megnev");
        EXPECT_EQ(shown(w, "megnev"), want);
        EXPECT_EQ(captions(w), QStringList{"Name"});
        // One column only, as wide as the viewport.
        EXPECT_EQ(widths(w), std::vector<int>{w->grid()->viewport()->width()}) << "its one column fills the grid";
        EXPECT_GE(widths(w).front(), 230);
        EXPECT_EQ(w->grid()->rowHeight(0), 27);
        clickTitle(w, "megnev");
        // Clicking its title leaves the title not bold.
        EXPECT_FALSE(titleBold(w, "megnev"));
        w->grid()->setCurrentRow(2);
        w->okButton()->click();
    });
    // The picker hands back the picked row's tabnev, not the megnev it displays.
    EXPECT_EQ(dm->enevektorzs("gain", "fa"), fa.text(2, "tabnev"));
    // A double-click on row 1 picks it without Ok.
    when<RefList>(QStringLiteral("Tenevek"), [&](RefList* w) { doubleClick(w, 1); });
    EXPECT_EQ(dm->enevektorzs("gain", "fa"), fa.text(1, "tabnev"));
    when<RefList>(QStringLiteral("Tenevek"), [&](RefList* w) {
        // A name of another group is not listed.
        EXPECT_FALSE(shown(w, "tabnev").contains("n100"));  // another group
        w->closeButton()->click();
    });
    // Close hands back the input "gain" unchanged.
    EXPECT_EQ(dm->enevektorzs("gain", "esr"), "gain");
    when<RefList>(QStringLiteral("Tenevek"), [&](RefList* w) { w->okButton()->click(); });
    // For group "none", Ok returns the empty string, unlike Close above.
    EXPECT_EQ(dm->enevektorzs("gain", "none"), "");

    admin().exec("revoke select on enevek from saxora_prog");
    QString box;
    when<RefList>(QStringLiteral("Tenevek"), [&](RefList* w) {
        expectBox(&box);
        w->okButton()->click();
        EXPECT_TRUE(w->isVisible());
    });
    EXPECT_EQ(dm->enevektorzs("gain", "fa"), "gain");
    // The failed Ok returns the input, and its box reads "Hiba", not the colour list's "Error".
    EXPECT_EQ(box, "Hiba");
}

TEST_F(Specific, EveryBasicDataItemOfTheseListsHasAnOpener)
{
    for (const char* name : {"Torszagt", "Tvarost", "Tboundt", "Tfabrict", "Tfabtypet", "Tcolort", "Tmetodt",
                             "Tjarulekt", "Tkonzt", "Tjournalt", "Tmeres_modszer", "Tralt", "Tmunsellt"})
        EXPECT_TRUE(core::hasOpener(name)) << name;
    // Each launcher name must be known to the data module's picker table, including the pick-only
    // one.
    for (const char* launcher : {"orszagtorzs", "varostorzs", "boundtorzs", "fabrictorzs", "fabrictypetorzs",
                                 "colortorzs", "metodtorzs", "mineraltorzs", "konztorzs", "journaltorzs",
                                 "meres_modtorzs", "raltorzs", "munselltorzs", "enevektorzs"})
        EXPECT_TRUE(dm->hasPicker(launcher)) << launcher;
}

TEST_F(Specific, EscapeCancelsAndEnterInTheNameFieldSaves)
{
    clear(QStringLiteral("fabrict"));
    // Sends only a KeyPress, straight to the widget and synchronously, with no release.
    auto key = [](QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    user->prompter.answer(true);
    browse(QStringLiteral("Tfabrict"), [&](RefList* w) {
        when<RefEdit>(QStringLiteral("Tfabricm"), [&](RefEdit* e) {
            e->valueEdit(0)->setText(QStringLiteral("Porphyritic"));
            // Return in the name field saves as Ok does and closes the window.
            key(e->valueEdit(0), Qt::Key_Return);
            EXPECT_FALSE(e->isVisible());
        });
        w->addButton()->click();
        // Escape in the grid closes the list.
        key(w->grid(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(scalar("select fabric_name from fabrict"), "Porphyritic");
    EXPECT_EQ(list("Tfabrict")->browse(), 0);
    when<RefList>(QStringLiteral("Tfabrict"), [&](RefList* w) { key(w->grid(), Qt::Key_Escape); });
    // Escaping the picker hands back the input "12".
    EXPECT_EQ(dm->fabrictorzs("12"), "12");
}

TEST_F(Specific, NamesWithAccentsSortAsReadersExpectOnTheServerAndByTheTitle)
{
    // stored in an order that is neither alphabet's, so each sort has to do the work
    const QStringList stored = {"Zala", "Ödönföld", "Novák", "Ózd", "Mount", "Csaba", "Ábrahám", "Németh", "Orosháza", "Mátra", "Cukor", "Abony", "oszlop"};
    // a and á are one letter, as are o and ó, e and é; ö comes after them; cs after c
    const QStringList reader = {"Abony", "Ábrahám", "Cukor", "Csaba", "Mátra", "Mount", "Németh", "Novák", "Orosháza", "oszlop", "Ózd", "Ödönföld", "Zala"};
    clear(QStringLiteral("orszagt"));
    // Seeded in the stored order.
    for (const QString& n : stored) seed(QStringLiteral("insert into orszagt (orszag_nev) values (%1) returning orszag_kod"), n);
    browse(QStringLiteral("Torszagt"), [&](RefList* w) {
        // The list first shows the server's sort, which puts a and á together and cs after c.
        EXPECT_EQ(shown(w, "orszag_nev"), reader) << "the server's order";
        clickTitle(w, "orszag_kod");
        // Sorting by the key column gives back the stored order.
        EXPECT_EQ(shown(w, "orszag_nev"), stored);
        clickTitle(w, "orszag_nev");
        // The title sort on the name matches the server's order.
        EXPECT_EQ(shown(w, "orszag_nev"), reader) << "the title sort's order";
    });
}
