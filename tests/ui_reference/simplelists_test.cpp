// The thirteen simple reference lists against a real server, one table of what
// differs between them: order, columns, add, edit with the changed-record
// question, duplicates, referenced rows, rights, the picker contract, Enter and
// double-click by the browse flag, the title sort and the wait indicators.

#include "refwindows.h"

#include "core/messages.h"
#include "core/openers.h"
#include "core/wait/pwait_procf.h"
#include "core/wait/pwaitform.h"
#include "db/sqltext.h"
#include "reference/lists/refsql.h"

#include <QHeaderView>

using namespace reftest;
using reference::RefEdit;
using reference::RefList;

namespace {

// One row per list. It holds the expected behaviour that differs between lists, plus the SQL for
// seeding and referencing its rows.
struct Case {
    const char* list;
    const char* edit;
    const char* seed;       // %1 the quoted name, %2 a number; returns the key
    const char* reference;  // makes row %1 referenced
    const char* captions;
    const char* widths;  // after a load, the last column's at least ("fill": no width of its own)
    // For each of Add, Edit and Delete, the rights letters that allow it. E.g. "CD|ABCD|D" allows
    // Add with C or D, Edit with any of A–D, and Delete only with D.
    const char* rights;  // "Add|Edit|Delete"
    // Enter in the grid acts as "Ok", picking the row and closing.
    bool enterIsOk;
    bool doubleClickEditsInBrowse;
    // Closing the window sets its browse flag back to 0.
    bool flagResets;
    // A title click sorts by that column and shows its title in bold.
    bool titleSort;
    bool relocates;
    const char* waits;  // load | re-read | save: W Tpwait, P Tpwait_proc, - none
    const char* emptyMessage;
};

// A sample row referencing key %1 through the named column. It makes a row referenced for the
// delete test.
#define SAMPLE_WITH(col) "insert into samplet (sample_name, mint_jel, " col ") values ('Ref', 1, %1)"
// Inserts a sample in a CTE, then runs `sql` with `s` in scope, for link tables that reference
// both the sample and row %1.
#define SAMPLE_THEN(sql) "with s as (insert into samplet (sample_name, mint_jel) values ('Ref', 1) returning sample_id) " sql

// The lists' rows. Where enterIsOk, doubleClickEditsInBrowse, flagResets or titleSort is false,
// the tests expect the opposite behaviour, not a skip.
const Case cases[] = {
    {"Torszagt", "Torszagmf", "insert into orszagt (orszag_nev) values (%1) returning orszag_kod",
     "insert into szemelyt (lastname, orszag_kod) values ('Ref', %1)", "Id|Country", "50|180", "CD|CD|D", true, true,
     true, true, true, "W|W|W", "Property 'Country' is missing!"},
    {"Tvarost", "Tvarosm", "insert into varost (varos_nev) values (%1) returning varos_kod",
     "insert into labort (labor_nev, varos_kod) values ('Ref', %1)", "ID|City", "45|190", "CD|CD|D", true, true, true,
     true, true, "W|W|W", "Property 'Locality' is missing!"},
    {"Tboundt", "Tboundm", "insert into boundt (bound_name) values (%1) returning bound_id", SAMPLE_WITH("bound_id"),
     "ID|Boundary shape", "50|160", "CD|ABCD|D", true, true, true, true, true, "P|W|W",
     "The field \"Boundary shape\" is empty!"},
    {"Tfabtypet", "Tfabtypem", "insert into fabtypet (fabtype_name) values (%1) returning fabtype_id",
     SAMPLE_WITH("fabtype_id"), "Id|Fabric Type", "50|160", "CD|CD|D", true, true, true, true, true, "W|W|W",
     "The field 'Fabric type' is empty!"},
    {"Tfabrict", "Tfabricm", "insert into fabrict (fabric_name) values (%1) returning fabric_id", SAMPLE_WITH("fabric_id"),
     "Id|Fabric", "50|170", "CD|CD|D", true, true, true, true, true, "W|W|W", "The field 'Fabric' is empty!"},
    {"Tcolort", "Tcolorm", "insert into colort (color_name) values (%1) returning color_id", SAMPLE_WITH("color_id"),
     "Id|Color", "50|160", "CD|CD|CD", true, true, true, true, true, "W|W|W", "The field 'Colour' is empty!"},
    {"Tmetodt", "Tmetodm", "insert into metodt (metod_name) values (%1) returning metod_id",
     SAMPLE_THEN("insert into alk_met (sample_id, met_id) select sample_id, %1 from s"), "Id|Metod", "50|170",
     "CD|CD|D", true, true, true, true, true, "W|W|W", "The field 'Method' is empty!"},
    {"Tjarulekt", "Tjarulekm", "insert into jarulekt (jarulek_nev) values (%1) returning jarulek_kod",
     SAMPLE_THEN("insert into samp_miner (sample_id, jarulek_kod) select sample_id, %1 from s"), "Id|Mineral",
     "50|130", "CD|CD|D", true, true, true, true, true, "W|W|W", "The field 'Mineral' is empty."},
    {"Tkonzt", "Tkonzm", "insert into konzt (konz_nev) values (%1) returning konz_id",
     SAMPLE_THEN("insert into samp_konz (sample_id, konz_id) select sample_id, %1 from s"), "Conservation ", "130",
     "CD|CD|D", false, true, true, true, true, "W|W|W", "The field 'Substance' is emty! "},
    {"Tjournalt", "Tjournalm", "insert into journalt (journal_name) values (%1) returning journal_id",
     "insert into litt (fajta, title, jb_id) values (2, 'Ref', %1)", "ID|Journal", "50|fill", "CD|ABCD|D", false, true,
     true, true, true, "P|P|P", "The field \"Boundary shape\" is empty!"},
    {"Tmeres_modszer", "Tmeres_modm", "insert into meres_modszer (tipus, met_nev) values (332, %1) returning met_id",
     SAMPLE_THEN("insert into meresek (id, tipus, met_id) select sample_id, 332, %1 from s"), "Id|Methode", "50|180",
     "CD|CD|D", false, true, false, false, true, "P|W|P", "The field 'Method' is empty!"},
    {"Tralt", "Tralm", "insert into ralt (ral_id, color, abl, part) values (%2, %1, 'a', 'p') returning ral_id",
     SAMPLE_WITH("ral_id"), "ID|Color|ABL|PART", "45|100|45|45", "CD|CD|D", false, false, true, true, false, "P|-|P",
     "The field 'Colour' is empty!"},
    {"Tmunsellt", "Tmunsellm", "insert into munsellt (munsell_kod) values (%1) returning munsell_id",
     SAMPLE_WITH("munsell_id"), "ID|Munsell", "45|100", "CD|CD|D", false, true, false, true, false, "P|P|P",
     "Property 'Country' is missing!"},
};

// Parameterised over `cases`; `c()` is the current list's row.
class SimpleList : public RefWindows, public ::testing::WithParamInterface<Case> {
protected:
    const Case& c() const { return GetParam(); }
    QString L() const { return QString::fromUtf8(c().list); }
    QString E() const { return QString::fromUtf8(c().edit); }
    // The descriptor is read from the list window of this class, so table, key and name column
    // come from the program, not from the test.
    const reference::RefDesc& d() { return list(L())->desc(); }
    bool ral() { return d().table == QLatin1String("ralt"); }
    QString name() { return d().nameColumn(); }

    // rows named in this order; RAL numbers them 1001, 1002, ...
    QStringList seedRows(const QStringList& names, const std::vector<int>& numbers = {})
    {
        // The table is emptied first, so counts and orders see only these rows.
        clear(d().table);
        QStringList keys;
        for (int i = 0; i < names.size(); ++i)
            keys << seed(QString::fromUtf8(c().seed), names[i], i < int(numbers.size()) ? numbers[size_t(i)] : 1001 + i);
        return keys;
    }
    QString stored(const QString& key)
    {
        return scalar(QStringLiteral("select %1 from %2 where %3=%4").arg(name(), d().table, d().key, key));
    }
    int count() { return scalar(QStringLiteral("select count(*) from %1").arg(d().table)).toInt(); }
    // The measurement-method list is loaded with kind 332; the other lists take no argument.
    QStringList args() { return d().arg == reference::ListArg::Integer ? QStringList{QStringLiteral("332")} : QStringList{}; }
    // Opens the list as a picker through its launcher; `current` is what comes back when nothing
    // is picked.
    QString pick(const QString& current) { return dm->pick(d().launcher, current, args()); }
    QStringList split(const char* s) { return QString::fromUtf8(s).split(QLatin1Char('|')); }
    // Button 0 is Add, 1 Edit, 2 Delete; `value` yields an empty string past the end, which allows
    // nothing.
    bool allows(int button, QChar letter) { return split(c().rights).value(button).contains(letter); }
};

// Failure messages name the list instead of dumping the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.list; }

// Each instantiated test is named after its list class.
std::string caseName(const ::testing::TestParamInfo<Case>& i) { return i.param.list; }

// The lists whose rows are told apart by their name, with the changed-record check:
// every list but RAL, whose names may repeat and whose typed key has its own tests.
class NamedList : public SimpleList {};

std::vector<Case> namedCases()
{
    std::vector<Case> out;
    for (const Case& c : cases)
        if (QLatin1String(c.list) != QLatin1String("Tralt")) out.push_back(c);
    return out;
}

}  // namespace

TEST_P(SimpleList, LoadsInItsOrderWithItsColumns)
{
    // The numbers make RAL's key order differ from name order: delta 1001, charlie 1002, able
    // 1003, Bravo 1004, Alpha 1005.
    const QStringList keys = seedRows({"delta", "Alpha", "charlie", "Bravo", "able"}, {1001, 1005, 1002, 1004, 1003});
    // A row of another kind, which must not appear in the kind-332 list.
    if (d().arg == reference::ListArg::Integer)  // another measurement kind is not listed
        admin().exec(QStringLiteral("insert into meres_modszer (tipus, met_nev) values (333, 'Other kind')"));
    RefList* w = list(L());
    // the widths at creation, before any load
    if (L() == QLatin1String("Torszagt")) {
        // At creation, before any load, the country list has widths 50 and 220; a load then sets
        // the given widths.
        EXPECT_EQ(widths(w), (std::vector<int>{50, 220}));
    }

    QStringList want = {"able", "Alpha", "Bravo", "charlie", "delta"};  // letter case ignored
    // By RAL number: 1001 delta, 1002 charlie, 1003 able, 1004 Bravo, 1005 Alpha.
    if (ral()) want = {"delta", "charlie", "able", "Bravo", "Alpha"};   // by the RAL number
    if (d().table == QLatin1String("boundt")) {                         // as the server compares
        // This list orders without upper(), so the expected order is read from the server itself,
        // then checked against the case-blind one.
        const db::Dataset s = admin().open(QStringLiteral("select bound_name from boundt order by bound_name"));
        want.clear();
        for (int r = 0; r < s.rowCount(); ++r) want << s.text(r, 0);
        EXPECT_EQ(want, (QStringList{"able", "Alpha", "Bravo", "charlie", "delta"}))
            << "the server's collation (the users' language) orders by the letters first, as a reader does";
    }
    browse(L(), [&](RefList* w) {
        EXPECT_TRUE(w->isVisible());
        // Opened from the menu, the flag is 1 where the menu sets it; RAL stays 0.
        EXPECT_EQ(w->browse(), w->desc().menuSetsFlag ? 1 : 0);  // RAL has no flag
        EXPECT_EQ(shown(w, name()), want);
        EXPECT_EQ(captions(w), split(c().captions));
        // the given widths, where the short names fit; the last column reaches the
        // grid's right edge and is no narrower than given
        const QStringList given = split(c().widths);
        const std::vector<int> got = widths(w);
        ASSERT_EQ(got.size(), size_t(given.size()));
        // Every column but the last has exactly its given width.
        for (int i = 0; i + 1 < given.size(); ++i) EXPECT_EQ(got[size_t(i)], given[i].toInt()) << i;
        const int last = int(got.size()) - 1;
        // The last column's right edge meets the viewport's right edge.
        EXPECT_EQ(w->grid()->columnViewportPosition(last) + got.back(), w->grid()->viewport()->width());
        if (given.back() != QLatin1String("fill")) {
            EXPECT_GE(got.back(), given.back().toInt());
        }
        EXPECT_EQ(w->windowTitle(), w->desc().listCaption);
        EXPECT_EQ(w->accessibleName(), w->desc().listCaption);
    });
    // Loading asks and reports nothing.
    EXPECT_TRUE(user->prompter.shown().empty());
}

TEST_P(NamedList, AddStoresTheTypedNameSafely)
{
    seedRows({"Alpha"});
    // Quotes, a semicolon, a backslash, comment dashes, non-Latin letters and blanks at both ends.
    // It must be stored trimmed, character for character.
    const QString typed = QStringLiteral("  O'Brien; \\ drop table x -- Ünő Ψ 石  ");
    // One yes for the save confirmation.
    user->prompter.answer(true);
    browse(L(), [&](RefList* w) {
        // Handles the editor that the Add button opens: both fields start empty, and the name
        // field is labelled for accessibility.
        when<RefEdit>(E(), [&](RefEdit* e) {
            EXPECT_TRUE(e->idEdit()->text().isEmpty());
            EXPECT_TRUE(e->valueEdit(0)->text().isEmpty());
            EXPECT_EQ(e->valueEdit(0)->accessibleName(), e->desc().fields[0].label);
            e->valueEdit(0)->setText(typed);
            e->okButton()->click();
            EXPECT_FALSE(e->isVisible());
        });
        w->addButton()->click();
        // The list is refreshed after the save and shows the trimmed name.
        EXPECT_TRUE(shown(w, name()).contains(typed.trimmed()));  // refreshed
    });
    EXPECT_EQ(user->prompter.questions(), QStringList{msg::confirmSave});
    EXPECT_EQ(count(), 2);
    // The expected value is quoted the same way to count exactly one stored row.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2=%3")
                         .arg(d().table, name(), db::quote(typed.trimmed()))),
              "1");
}

TEST_P(SimpleList, EmptyNameIsRefusedWithItsMessage)
{
    // Empty table. RAL gets a key typed, so only the name is missing.
    seedRows({});
    browse(L(), [&](RefList* w) {
        when<RefEdit>(E(), [&](RefEdit* e) {
            if (ral()) e->idEdit()->setText(QStringLiteral("1001"));
            e->okButton()->click();
            EXPECT_TRUE(e->isVisible());
        });
        w->addButton()->click();
    });
    // The list's own empty-name notice; nothing is inserted.
    EXPECT_EQ(user->prompter.notices(), QStringList{QString::fromUtf8(c().emptyMessage)});
    EXPECT_EQ(count(), 0);
}

// Another user renames the row while it is open: the question names who changed
// the name from what to what, and each answer does what it says.
TEST_P(NamedList, ARowRenamedMeanwhileIsAskedAboutWithEachAnswer)
{
    struct Answer {
        core::ConcurrentChoice choice;
        QString shown;   // the name field after the answer ("" the window closed)
        QString stored;  // the name stored after the answer
    };
    // Proceed closes the window and stores the typed name. Reload shows and keeps the other user's
    // name. KeepEditing keeps the typed text in the field and stores nothing.
    const std::vector<Answer> answers = {
        {core::ConcurrentChoice::Proceed, "", "Bravo new"},
        {core::ConcurrentChoice::Reload, "Bravo by another", "Bravo by another"},
        {core::ConcurrentChoice::KeepEditing, " Bravo new ", "Bravo by another"},
    };
    auto other = connectAs(QStringLiteral("editor"));
    for (const Answer& a : answers) {
        SCOPED_TRACE(int(a.choice));
        const QStringList keys = seedRows({"Alpha", "Bravo", "Charlie"});
        user->prompter.clear();
        user->prompter.chooseOnConflict(a.choice);
        // Only Proceed goes on to the save confirmation, so only then is a yes queued.
        if (a.choice == core::ConcurrentChoice::Proceed) user->prompter.answer(true);
        browse(L(), [&](RefList* w) {
            ASSERT_TRUE(select(w, keys[1]));
            when<RefEdit>(E(), [&](RefEdit* e) {
                EXPECT_EQ(e->valueEdit(0)->text(), "Bravo");
                // Renamed by the second session after the editor loaded "Bravo" and before "Ok".
                other->exec(QStringLiteral("update %1 set %2='Bravo by another' where %3=%4").arg(d().table, name(), d().key, keys[1]));
                e->valueEdit(0)->setText(QStringLiteral(" Bravo new "));
                e->okButton()->click();
                EXPECT_EQ(e->isVisible() ? e->valueEdit(0)->text() : QString(), a.shown);
                // Closes the editor where the answer left it open, so the list's handler can
                // return.
                e->reject();
            });
            w->editButton()->click();
        });
        ASSERT_EQ(user->prompter.conflicts().size(), 1u);
        const core::ConcurrentChange& q = user->prompter.conflicts()[0];
        ASSERT_EQ(q.changes.size(), 1u);
        EXPECT_EQ(q.changes[0].who, "Kovács Anna");
        ASSERT_EQ(q.changes[0].fields.size(), 1u);
        EXPECT_EQ(q.changes[0].fields[0].oldValue, "Bravo");
        EXPECT_EQ(q.changes[0].fields[0].newValue, "Bravo by another");
        const QString stored = this->stored(keys[1]);
        // Lists with bound values store the name untrimmed on update, e.g. " Bravo new ", as the
        // measurement-method UPDATE in the statement tests keeps its blanks.
        EXPECT_EQ(stored, a.stored == "Bravo new" && d().values == reference::Values::Bound ? " Bravo new " : a.stored);
        // The confirmation is asked only after Proceed.
        EXPECT_EQ(user->prompter.questions(),
                  a.choice == core::ConcurrentChoice::Proceed ? QStringList{msg::confirmSave} : QStringList{});
    }
}

// The row was deleted meanwhile: reported as deleted, and what was typed saved as a new row.
TEST_P(NamedList, ARowDeletedMeanwhileCanBeSavedAsNew)
{
    const QStringList keys = seedRows({"Alpha", "Bravo"});
    auto other = connectAs(QStringLiteral("editor"));
    // SaveAsNew, then a yes to the save confirmation.
    user->prompter.chooseOnConflict(core::ConcurrentChoice::SaveAsNew);
    user->prompter.answer(true);
    browse(L(), [&](RefList* w) {
        ASSERT_TRUE(select(w, keys[1]));
        when<RefEdit>(E(), [&](RefEdit* e) {
            other->exec(QStringLiteral("delete from %1 where %2=%3").arg(d().table, d().key, keys[1]));
            e->valueEdit(0)->setText(QStringLiteral("Bravo again"));
            e->okButton()->click();
            EXPECT_FALSE(e->isVisible());
        });
        w->editButton()->click();
    });
    ASSERT_EQ(user->prompter.conflicts().size(), 1u);
    EXPECT_TRUE(user->prompter.conflicts()[0].deleted);
    // The typed name exists as a new row, because the old key was deleted.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2 = 'Bravo again'").arg(d().table, name())), "1");
}

TEST_P(NamedList, DuplicateNameIsRefusedAndTheEditWindowKeepsTheInput)
{
    const QStringList keys = seedRows({"Alpha", "Bravo"});
    // Every question is answered yes, so the saves fail at the duplicate check and not at a
    // declined question.
    user->prompter.alwaysAnswer(true);
    browse(L(), [&](RefList* w) {
        when<RefEdit>(E(), [&](RefEdit* e) {
            e->valueEdit(0)->setText(QStringLiteral("Alpha"));
            e->okButton()->click();
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(e->valueEdit(0)->text(), "Alpha");
        });
        w->addButton()->click();
        ASSERT_TRUE(select(w, keys[1]));
        when<RefEdit>(E(), [&](RefEdit* e) {
            e->valueEdit(0)->setText(QStringLiteral("Alpha"));
            e->okButton()->click();
            EXPECT_TRUE(e->isVisible());
        });
        w->editButton()->click();
    });
    // One recordExists for the add and one for the edit; no row is added, and Bravo keeps its
    // name.
    EXPECT_EQ(user->prompter.notices(), (QStringList{msg::recordExists, msg::recordExists}));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(stored(keys[1]), "Bravo");
}

TEST_P(SimpleList, DeleteRefusesAReferencedRowAndRemovesAFreeOne)
{
    const QStringList keys = seedRows({"Alpha", "Bravo"});
    // Makes Alpha referenced from another table.
    admin().exec(QString::fromUtf8(c().reference).arg(keys[0]));
    // One yes for each of the two delete questions.
    user->prompter.answers({true, true});
    browse(L(), [&](RefList* w) {
        ASSERT_TRUE(select(w, keys[0]));
        w->deleteButton()->click();
        EXPECT_EQ(user->prompter.lastNotice(), msg::recordLinked);
        // The refused delete leaves both rows listed.
        EXPECT_EQ(shown(w, d().key).size(), 2);
        ASSERT_TRUE(select(w, keys[1]));
        w->deleteButton()->click();
        EXPECT_EQ(shown(w, d().key), QStringList{keys[0]});
    });
    EXPECT_EQ(user->prompter.questions(), (QStringList{msg::confirmDelete, msg::confirmDelete}));
    // Each question shows with No preset, so pressing Enter alone answers No.
    for (const testing_support::Prompt& p : user->prompter.shown())  // Enter alone never deletes
        if (p.question) {
            EXPECT_EQ(p.preset, core::Answer::No);
        }
    EXPECT_EQ(user->prompter.notices(), QStringList{msg::recordLinked});
    EXPECT_EQ(stored(keys[0]), "Alpha");
    EXPECT_EQ(count(), 1);
}

TEST_P(SimpleList, EachButtonChecksItsOwnRights)
{
    const QStringList keys = seedRows({"Alpha"});
    // Windows opened by Add or Edit are closed at once, so each button's effect is just whether a
    // window appeared.
    user->modal.dismissUnexpected(true);  // an edit window that opens is closed at once
    user->prompter.alwaysAnswer(false);   // a delete question is answered no
    // Single rights letters, checked against each button. E.g. for Tboundt with "A", Add ("CD")
    // and Delete ("D") are refused with noRight, while Edit ("ABCD") opens.
    for (const QString rights : {"A", "C", "D"}) {
        dm->rights = rights;
        browse(L(), [&](RefList* w) {
            const std::pair<int, QPushButton*> buttons[] = {{0, w->addButton()}, {1, w->editButton()}, {2, w->deleteButton()}};
            for (const auto& [i, button] : buttons) {
                SCOPED_TRACE(rights.toStdString() + " button " + std::to_string(i));
                user->prompter.clear();
                // Taken before the click, so `opened` means this click showed a new window.
                const int shownBefore = user->modal.shownWindows().size();
                button->click();
                const bool opened = user->modal.shownWindows().size() > shownBefore;
                const bool asked = !user->prompter.questions().isEmpty();
                if (allows(i, rights[0])) {
                    EXPECT_TRUE(user->prompter.notices().isEmpty());
                    // Delete, when allowed, asks a question; Add and Edit open a window.
                    EXPECT_TRUE(i == 2 ? asked : opened);
                } else {
                    EXPECT_EQ(user->prompter.notices(), QStringList{msg::noRight});
                    EXPECT_FALSE(opened || asked);
                }
            }
        });
    }
    // No row was removed: every delete question was answered no.
    EXPECT_EQ(count(), 1);
}

TEST_P(SimpleList, PickerHandsBackTheChosenKeyOrWhatItWasGiven)
{
    const QStringList keys = seedRows({"Alpha", "Bravo", "Charlie"});
    // Opened by `pick`, the list does not browse (flag 0); "Ok" hands back the selected key,
    // whatever value was given.
    when<RefList>(L(), [&](RefList* w) {
        EXPECT_EQ(w->browse(), 0);
        ASSERT_TRUE(select(w, keys[2]));
        w->okButton()->click();
    });
    EXPECT_EQ(pick(QStringLiteral("5")), keys[2]);

    when<RefList>(L(), [&](RefList* w) {
        ASSERT_TRUE(select(w, keys[2]));
        w->closeButton()->click();
    });
    // "Close" hands back the given "5" even with a row selected.
    EXPECT_EQ(pick(QStringLiteral("5")), "5");
    // The handler presses nothing; the window is closed from its title bar and hands back the
    // given value, here empty.
    when<RefList>(L(), [&](RefList* w) { ASSERT_TRUE(select(w, keys[1])); });  // closed by its title bar
    EXPECT_EQ(pick(QString()), "");

    // With no rows, "Ok" hands back "0" where the caller's slot is an integer, and "" otherwise.
    clear(d().table);
    when<RefList>(L(), [&](RefList* w) {
        EXPECT_EQ(w->list().rowCount(), 0);
        w->okButton()->click();
    });
    EXPECT_EQ(pick(QStringLiteral("5")), d().slot == reference::SlotType::Integer ? "0" : "");
    // The picker asks and reports nothing.
    EXPECT_TRUE(user->prompter.shown().empty());
}

TEST_P(SimpleList, EnterAndDoubleClickFollowTheBrowseFlag)
{
    const QStringList keys = seedRows({"Alpha", "Bravo"});
    // Any question raised while browsing is answered no.
    user->prompter.alwaysAnswer(false);
    // browsing: a double-click edits (RAL: picks), Enter picks where it acts as "Ok"
    browse(L(), [&](RefList* w) {
        // The editor handler is registered only where a double-click edits; elsewhere the
        // double-click picks and closes the list.
        if (c().doubleClickEditsInBrowse)
            when<RefEdit>(E(), [&](RefEdit* e) { EXPECT_EQ(e->idEdit()->text(), keys[1]); });
        doubleClick(w, 1);
        EXPECT_EQ(w->isVisible(), c().doubleClickEditsInBrowse);
        // The list closed on the double-click, so Enter cannot be tried here.
        if (!w->isVisible()) return;
        pressEnter(w);
        EXPECT_EQ(w->isVisible(), !c().enterIsOk);
    });
    // picking afterwards: the flag was reset on close, or stays 1 where it is not
    EXPECT_EQ(list(L())->browse(), c().flagResets ? 0 : (d().menuSetsFlag ? 1 : 0));
    // After a reset the flag is 0 and a double-click picks; only lists that keep the flag still
    // edit.
    const bool editsNow = c().doubleClickEditsInBrowse && !c().flagResets;
    when<RefList>(L(), [&](RefList* w) {
        if (editsNow) when<RefEdit>(E(), [](RefEdit*) {});
        // Either way the picker hands back keys[1]: the double-click picks it, or "Ok" does after
        // the editor closes.
        doubleClick(w, 1);
        EXPECT_EQ(w->isVisible(), editsNow);
        if (w->isVisible()) {  // "Ok" still picks
            ASSERT_TRUE(select(w, keys[1]));
            w->okButton()->click();
        }
    });
    EXPECT_EQ(pick(QStringLiteral("5")), keys[1]);
    when<RefList>(L(), [&](RefList* w) {
        ASSERT_TRUE(select(w, keys[0]));
        pressEnter(w);
        EXPECT_EQ(w->isVisible(), !c().enterIsOk);
    });
    // Enter picks keys[0] where it acts as "Ok"; otherwise the window stays until closed and the
    // given "5" comes back.
    EXPECT_EQ(pick(QStringLiteral("5")), c().enterIsOk ? keys[0] : "5");
}

TEST_P(SimpleList, TitleSortSurvivesLaterLoadsAndShowings)
{
    // key order and name order differ: the key title sorts by key (RAL: the colour)
    seedRows({"Charlie", "Alpha", "Bravo"});
    // RAL loads in key order, so its title test sorts by colour. The others load by name and sort
    // by key, which is expected to rise in seeding order: Charlie, Alpha, Bravo.
    const QString field = ral() ? QStringLiteral("color") : d().key;
    const QStringList serverOrder = ral() ? QStringList{"Charlie", "Alpha", "Bravo"} : QStringList{"Alpha", "Bravo", "Charlie"};
    const QStringList sorted = ral() ? QStringList{"Alpha", "Bravo", "Charlie"} : QStringList{"Charlie", "Alpha", "Bravo"};
    const bool sorts = c().titleSort;
    // The title not clicked, which must not be shown in bold.
    const QString other = field == name() ? d().key : name();
    browse(L(), [&](RefList* w) {
        EXPECT_EQ(shown(w, name()), serverOrder);
        // The key column is hidden, so the name title is the one clicked.
        if (d().columns.size() > 1 && !d().columns[1].visible) {
            // the key column is hidden: sort by the name title instead
            clickTitle(w, name());
            EXPECT_TRUE(titleBold(w, name()));
            return;
        }
        clickTitle(w, field);
        EXPECT_EQ(shown(w, name()), sorts ? sorted : serverOrder);
        EXPECT_EQ(titleBold(w, field), sorts);
        EXPECT_FALSE(titleBold(w, other));
    });
    // Aaron, with RAL number 1009: a row added after the sort, to show the sort is applied to
    // later loads.
    seed(QString::fromUtf8(c().seed), QStringLiteral("Aaron"), 1000 + 9);
    browse(L(), [&](RefList* w) {
        if (d().columns.size() > 1 && !d().columns[1].visible) {
            // The name sort still holds, so Aaron comes first.
            EXPECT_EQ(shown(w, name()), (QStringList{"Aaron", "Alpha", "Bravo", "Charlie"}));
            EXPECT_TRUE(titleBold(w, name()));
            return;
        }
        QStringList want = sorts ? sorted : serverOrder;
        // Aaron comes first where the order is by name: RAL sorted by colour, or an unsorted list
        // loaded by name. Sorted by key it comes last, having the newest key.
        if (ral() || !sorts) want.prepend("Aaron");
        else want.append("Aaron");
        EXPECT_EQ(shown(w, name()), want);
        EXPECT_EQ(titleBold(w, field), sorts);
    });
}

TEST_P(SimpleList, StatementsRunBehindTheirWaitIndicator)
{
    const QStringList keys = seedRows({"Alpha", "Bravo"});
    std::vector<std::pair<QString, QString>> seen;  // statement, indicator running meanwhile
    // the wait window closes only once the event loop runs again, so a running
    // process indicator tells more than a wait window still on show
    dm->conn().setTrace([&](const QString& sql) {
        const bool window = core::pwait()->isVisible(), proc = core::pwaitProc()->running();
        seen.emplace_back(sql, QLatin1String(proc ? "P" : window ? "W"
                                                                 : "-"));
    });
    // Lets pending events run, so a wait window left from seeding is closed before recording
    // starts.
    settle();
    // The indicator of the first recorded statement that starts with the prefix, or contains it
    // right after a ';'. "?" means no such statement was sent.
    auto kindOf = [&](const QString& prefix) {
        for (const auto& [sql, k] : seen)
            // a guarded save sends its update with the lock and the check
            if (sql.startsWith(prefix) || sql.contains(QLatin1Char(';') + prefix)) return k;
        return QStringLiteral("?");
    };
    const QStringList waits = split(c().waits);
    user->prompter.alwaysAnswer(true);
    browse(L(), [&](RefList* w) {
        ASSERT_TRUE(select(w, keys[1]));
        when<RefEdit>(E(), [&](RefEdit* e) {
            e->valueEdit(0)->setText(QStringLiteral("Bravo 2"));
            e->okButton()->click();
        });
        w->editButton()->click();
        settle();
        ASSERT_TRUE(select(w, keys[0]));
        w->deleteButton()->click();
    });
    // The load and the delete run behind the list's indicator, the update behind the save's.
    EXPECT_EQ(kindOf(QStringLiteral("select * from")), waits[0]);
    EXPECT_EQ(kindOf(QStringLiteral("update")), waits[2]);
    EXPECT_EQ(kindOf(QStringLiteral("delete")), waits[0]);
    // the refresh after "Edit": the list's indicator, or none for the lists that
    // show one only around their load and delete
    int loads = 0;
    for (const auto& [sql, k] : seen)
        if (sql.startsWith(QLatin1String("select * from")) && ++loads == 2) {
            EXPECT_EQ(k, d().waitOnAddEdit ? waits[0] : QStringLiteral("-"));
        }
    // The edit was saved, so a missing indicator cannot be due to a save that never ran.
    EXPECT_EQ(stored(keys[1]), "Bravo 2");
}

// Both suites take their case names from the list class; the named suite leaves out RAL.
INSTANTIATE_TEST_SUITE_P(All, SimpleList, ::testing::ValuesIn(cases), caseName);
INSTANTIATE_TEST_SUITE_P(All, NamedList, ::testing::ValuesIn(namedCases()), caseName);
