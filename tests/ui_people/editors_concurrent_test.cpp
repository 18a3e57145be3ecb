// The reference editors that load their own record, when another user changed the
// record since it was opened: the question names their change, and each answer
// does what it says with what was typed kept. One table of editors, one test.

#include "fixture.h"

#include "core/history/historyw.h"
#include "reference/artefacts/artmod.h"
#include "reference/literature/litmod.h"
#include "reference/people/labormod.h"
#include "reference/places/localitymod.h"
#include "reference/shared/recordeditor.h"
#include "reference/shared/treewindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using core::ConcurrentChoice;

namespace peopletest {
namespace {

// PrintTo is declared before the struct so that googletest shows a failing case by its window name
// instead of its raw bytes.
class EditorConcurrent;
struct EditorCase;
void PrintTo(const EditorCase& e, std::ostream* os);

struct EditorCase {
    QString window;                                     // its name among the forms
    QString table, key;                                 // the record's row
    QString typedColumn;                                // what the user types into ...
    std::function<QWidget*(QDialog*)> field;            // ... this field
    QString theirColumn, theirValue;                    // what the other user changes meanwhile
    // Called once for each answer tried, so each call must make a fresh row and return its key as
    // SQL text.
    std::function<QString(EditorConcurrent&)> arrange;  // the record; returns its key
};

void PrintTo(const EditorCase& e, std::ostream* os) { *os << e.window.toStdString(); }

// Returns an empty string for any widget that is neither kind of edit.
QString text(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}

// Does nothing for any other widget type.
void type(QWidget* w, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
}

// Matches the caption exactly and returns the first such button, or null when there is none.
QPushButton* button(QDialog* d, const QString& caption)
{
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Turns a getter of the concrete editor W into a function on a plain QDialog; the static_cast
// requires that the dialog really is a W.
template <class W, class F>
std::function<QWidget*(QDialog*)> field(F f)
{
    return [f](QDialog* d) -> QWidget* { return (static_cast<W*>(d)->*f)(); };
}

// The helpers below are public so that the arrange lambdas in editors(), which run outside the
// class, can call them.
class EditorConcurrent : public PeopleWindows, public testing::WithParamInterface<EditorCase> {
public:
    // rows arranged through the second session, for the table's arrange
    QString sql(const QString& text) { return scalar(text); }
    QString newLocality(const QString& name) { return locality(name); }
    QString newInstitution(const QString& name) { return institution(name); }
    QString country() { return countryId(QStringLiteral("Ireland")); }
    QString city() { return cityId(QStringLiteral("Cork")); }

protected:
    // the editor on the record, as its list's "Edit" opens it
    void edit(const EditorCase& e, const QString& key, std::function<void(QDialog*)> act)
    {
        auto* w = core::Forms::get<QDialog>(e.window);
        ASSERT_TRUE(w) << e.window.toStdString();
        // The editors take their key in one of two ways; a dialog that is neither kind opens
        // without a key.
        if (auto* r = dynamic_cast<reference::RecordEditor*>(w)) r->setRecordId(key);
        if (auto* t = dynamic_cast<reference::TreeEditDialog*>(w)) t->prepare(key, {}, {});
        open<QDialog>(w, std::move(act));
    }
    // The column, table and key are spliced into the SQL unquoted, so the key must be a number as
    // arrange returns it.
    QString stored(const EditorCase& e, const QString& column, const QString& key)
    {
        return scalar("select " + column + " from " + e.table + " where " + e.key + "=" + key);
    }
};

// Spliced into the inserts as a subquery, so each row's creator is the admin user whatever session
// runs it.
const QString adminId = QStringLiteral("(select user_id from users where user_name='admin')");

std::vector<EditorCase> editors()
{
    // Six editors; the geo_un and korok names take the row count as a suffix so that the three
    // records one test arranges get different names.
    return {
        {"Tlaborm", "labort", "labor_kod", "labor_nev", field<reference::Tlaborm>(&reference::Tlaborm::name), "utca_hazsz", "Their street 2",
         [](EditorConcurrent& f) {
             // An institution row needs its country and city keys, which come from the fixture.
             return f.sql("insert into labort (labor_nev,orszag_kod,iranyitosz,varos_kod,utca_hazsz,letre_user,letre_dat) values ('Museum'," +
                          f.country() + ",'1088'," + f.city() + ",'Main 1'," + adminId + ",now()) returning labor_kod");
         }},
        {"Tlocalitym", "localityt", "locality_id", "loc_name", field<reference::Tlocalitym>(&reference::Tlocalitym::name), "description", "Their words",
         [](EditorConcurrent& f) { return f.newLocality("Hill"); }},
        {"Tartm", "artefactt", "art_id", "art_name", field<reference::Tartm>(&reference::Tartm::nameEdit), "tip_mat", "Their bronze",
         [](EditorConcurrent& f) {
             // An artefact refers to an institution, so one is made first.
             return f.sql("insert into artefactt (art_name,labor_id,letre_user) values ('Axe'," + f.newInstitution("Museum") + "," + adminId +
                          ") returning art_id");
         }},
        {"Tlitm", "litt", "lit_id", "title", field<reference::Tlitm>(&reference::Tlitm::titleEdit), "keywords", "their words",
         [](EditorConcurrent& f) { return f.sql("insert into litt (fajta,title,jb_id,letre_user) values (3,'A book',0," + adminId + ") returning lit_id"); }},
        {"Tgeo_un_mod", "geo_un", "geo_id", "geo_nev", field<reference::TreeEditDialog>(&reference::TreeEditDialog::nameEdit), "description",
         "Their words", [](EditorConcurrent& f) { return f.sql("insert into geo_un (geo_nev,letre_user) values ('Granite ' || (select count(*) from geo_un)," + adminId + ") returning geo_id"); }},
        {"Tkorm", "korok", "kor_id", "kor_nev", field<reference::TreeEditDialog>(&reference::TreeEditDialog::nameEdit), "sorrend", "7",
         [](EditorConcurrent& f) { return f.sql("insert into korok (kor_nev,sorrend) values ('Jurassic ' || (select count(*) from korok),3) returning kor_id"); }},
    };
}

TEST_P(EditorConcurrent, EachAnswerToAChangeByAnotherUserKeepsOrReloadsWhatWasTyped)
{
    const EditorCase& e = GetParam();
    // A second session, logged in as another user, makes the change the editor has not seen.
    auto other = connectAs("editor");
    struct Case {
        ConcurrentChoice choice;
        bool mineStored;     // our record is stored (over their change), or theirs stays
        QString shownAfter;  // "typed" or "stored": what the field shows after the answer, if the window stays
    };
    // Proceed keeps our text over theirs; Reload shows the stored value again; KeepEditing leaves
    // the typed text in place and stores nothing.
    const std::vector<Case> cases = {
        {ConcurrentChoice::Proceed, true, {}},
        {ConcurrentChoice::Reload, false, "stored"},
        {ConcurrentChoice::KeepEditing, false, "typed"},
    };
    // Each answer gets its own new record, so one case's save or reload cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        // names are unique in some tables: each case types its own
        const QString mine = "Mine " + QString::number(int(c.choice));
        const QString key = e.arrange(*this);
        // Both values are read before editing, so the checks after the save compare against what
        // was stored at the start.
        const QString before = stored(e, e.typedColumn, key);
        const QString theirsBefore = stored(e, e.theirColumn, key);
        // Cleared so that conflicts() and the notices hold only this case's prompts.
        user->prompter.clear();
        edit(e, key, [&](QDialog* d) {
            QWidget* f = e.field(d);
            ASSERT_TRUE(f);
            type(f, mine);
            // The other session changes the row after the editor loaded it and before the save,
            // which is what raises the conflict question.
            other->exec("update " + e.table + " set " + e.theirColumn + "='" + e.theirValue + "' where " + e.key + "=" + key);
            // The answers are set before the click, since the save asks its questions while click
            // runs.
            user->prompter.answer(true);
            user->prompter.chooseOnConflict(c.choice);
            QPushButton* save = button(d, "Save") ? button(d, "Save") : button(d, "Ok");
            ASSERT_TRUE(save);
            save->click();
            // Proceed leaves shownAfter empty, so the field is not checked when the window may
            // have closed.
            if (!c.shownAfter.isEmpty()) {
                ASSERT_TRUE(d->isVisible());
                // Reload shows before, the stored value of the typed column, which the other user
                // never touched.
                EXPECT_EQ(text(f), c.shownAfter == "typed" ? mine : before);
            }
        });
        // Proceed stores mine; Reload and KeepEditing leave the column as it was before.
        EXPECT_EQ(stored(e, e.typedColumn, key), c.mineStored ? mine : before);
        // "Overwrite" saves the record as the window shows it, their field too
        EXPECT_EQ(stored(e, e.theirColumn, key), c.mineStored ? theirsBefore : e.theirValue);
        // Exactly one conflict question per case, printing the last notice when that fails.
        ASSERT_EQ(user->prompter.conflicts().size(), 1u) << user->prompter.lastNotice().toStdString();
        const auto& q = user->prompter.conflicts()[0];
        EXPECT_FALSE(q.deleted);
        ASSERT_EQ(q.changes.size(), 1u);
        EXPECT_EQ(q.changes[0].who, "Kovács Anna");
        ASSERT_EQ(q.changes[0].fields.size(), 1u);
        // Only the column the other user changed is named, with its new value.
        EXPECT_EQ(q.changes[0].fields[0].column, e.theirColumn);
        EXPECT_EQ(q.changes[0].fields[0].newValue, e.theirValue);
    }
}

TEST_P(EditorConcurrent, ADeletedRecordIsSavedAsNewOnRequestAndItsHistoryIsShown)
{
    const EditorCase& e = GetParam();
    auto other = connectAs("editor");
    // One record is enough here, since there is only one answer to try.
    const QString key = e.arrange(*this);
    const QString before = stored(e, e.typedColumn, key);
    edit(e, key, [&](QDialog* d) {
        // the History button shows the record's own changes
        other->exec("update " + e.table + " set " + e.theirColumn + "='" + e.theirValue + "' where " + e.key + "=" + key);
        when<core::HistoryWindow>("Thistory", [&](core::HistoryWindow* h) {
            // Two entries, the insert by arrange and the update just made, with the update listed
            // first.
            ASSERT_EQ(h->entries().size(), 2u);  // added, changed
            EXPECT_EQ(h->entries()[0].action, "U");
            EXPECT_EQ(h->entries()[0].who, "Kovács Anna");
            h->reject();
        });
        ASSERT_TRUE(button(d, "History"));
        button(d, "History")->click();
        // Typed after the history window is closed, so the saved record carries this text.
        type(e.field(d), "Mine");
        // Deleting the row after typing makes the save meet a record that no longer exists.
        other->exec("delete from " + e.table + " where " + e.key + "=" + key);
        user->prompter.answer(true);
        user->prompter.chooseOnConflict(ConcurrentChoice::SaveAsNew);
        (button(d, "Save") ? button(d, "Save") : button(d, "Ok"))->click();
    });
    ASSERT_EQ(user->prompter.conflicts().size(), 1u);
    EXPECT_TRUE(user->prompter.conflicts()[0].deleted);
    // One row with the typed name shows the record was inserted again with what was typed.
    EXPECT_EQ(scalar("select count(*) from " + e.table + " where " + e.typedColumn + "='Mine'"), "1");
    (void)before;
}

// Each instantiation is named after its window, so a failure points straight to the editor.
INSTANTIATE_TEST_SUITE_P(Editors, EditorConcurrent, testing::ValuesIn(editors()),
                         [](const testing::TestParamInfo<EditorCase>& i) { return i.param.window.toStdString(); });

}  // namespace
}  // namespace peopletest
