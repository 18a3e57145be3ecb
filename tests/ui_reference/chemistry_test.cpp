// The element and isotope registers and the method-element table against a real
// server: the element picker's answers for none, one and several rows and the one
// parser that reads them, the method and kind filters and their reset on close,
// the element and oxide saves with their atomic number rule, the overwrite
// question that must not strip the markup, and the isotope list's boxes.

#include "refwindows.h"

#include "core/messages.h"
#include "core/numinput.h"
#include "core/openers.h"
#include "reference/chemistry/chemsql.h"
#include "reference/chemistry/elemmod.h"
#include "reference/chemistry/elemtorzs.h"
#include "reference/chemistry/forms_chemistry.h"
#include "reference/chemistry/isotopm.h"
#include "reference/chemistry/isotoptorzs.h"
#include "reference/chemistry/metelem_mt.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace reftest;
using reference::Telemm;
using reference::Telemt;
namespace chem = reference::chem;

namespace {

// One-character string that stored symbols wrap around subscript digits, e.g. "SiO" + breve + "2"
// + breve. `plainName` removes it.
const QString breve = QString(QChar(0x02D8));

// Fixture for the element, isotope and method-element windows, driven through the data module's
// openers.
class Chemistry : public RefWindows {
protected:
    // Code of the element whose plain name is `plain`. The name goes into the literal as it
    // stands, so only test constants are passed.
    QString element(const QString& plain) { return scalar("select elem_kod from elemt where elem_nev='" + plain + "'"); }
    // the rows with these codes selected, and nothing else
    static void choose(Telemt* w, const QStringList& codes)
    {
        // The selection is cleared first, so afterwards exactly the given rows are selected; an
        // empty list leaves none.
        w->grid()->clearSelection();
        for (const QString& c : codes) {
            // Rows are found by integer elem_kod. A code that isn't listed fails with the code in
            // the message.
            const int r = w->list().locate(QStringLiteral("elem_kod"), c.toInt());
            ASSERT_GE(r, 0) << c.toStdString();
            w->grid()->selectionModel()->select(w->grid()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // a pick through the launcher with these rows chosen; what the window listed
    QString pick(const QStringList& codes, const QString& method = {}, QStringList* listed = nullptr)
    {
        // Registers what the next shown picker does, then opens it through `elemtorzs`. "x" stands
        // for the caller's current value, which comes back unchanged on cancel. `listed`, when
        // given, receives the names shown before anything is chosen.
        when<Telemt>("Telemt", [&](Telemt* w) {
            if (listed)
                for (int r = 0; r < w->list().rowCount(); ++r) *listed << w->list().text(r, "elem_nev");
            choose(w, codes);
            w->ok();
        });
        return dm->elemtorzs("x", method);
    }
    Telemm* elemEditor() { return window<Telemm>("Telemm"); }
};

}  // namespace

TEST(ChemistryRules, PlainNamesPickerAnswersAndTheElementListStatement)
{
    // Blanks at both ends and the breve and caret marks are dropped. The tilde notation is kept as
    // it stands.
    EXPECT_EQ(chem::plainName(" SiO" + breve + "2" + breve + " "), "SiO2");
    EXPECT_EQ(chem::plainName("^87^Sr/^86^Sr"), "87Sr/86Sr");
    EXPECT_EQ(chem::plainName("~d~^13^C"), "~d~13C") << "tildes stay";

    // An empty or non-numeric answer gives no codes. Blanks around codes and a trailing ';' are
    // ignored, e.g. " 12 ; 13" gives {"12", "13"} and "12;" gives {"12"}.
    const std::vector<std::pair<QString, QStringList>> answers = {
        {"", {}}, {"x", {}}, {"12", {"12"}}, {"12;", {"12"}}, {"12;13;", {"12", "13"}}, {" 12 ; 13", {"12", "13"}}, {"12;13;14;", {"12", "13", "14"}}};
    for (const auto& [answer, codes] : answers) EXPECT_EQ(chem::parseCodes(answer), codes) << answer.toStdString();

    // Every load statement ends with this ordering; the join appears only when a method limits the
    // list.
    const QString tail = " order by elemt.oxidos,(elemt.rendszam)";
    const QString join = " join met_elem_megfelel em on em.elem_kod=elemt.elem_kod and em.met_id=7";
    struct Case {
        QString method;
        bool all;
        QString kind;
        QString sql;
    };
    // A method adds the join unless "All" is set; kind "O" or "E" adds a where clause. The last
    // kind carries a quote and statement text, and the expected statement is the unfiltered one,
    // so such a kind is dropped rather than inlined.
    const std::vector<Case> cases = {
        {"", false, "", " select * from elemt" + tail},
        {"7", false, "", " select * from elemt" + join + tail},
        {"7", true, "", " select * from elemt" + tail},
        {"7", false, "O", " select * from elemt" + join + " where elemt.oxidos='O'" + tail},
        {"", false, "E", " select * from elemt where elemt.oxidos='E'" + tail},
        {"", false, "'; drop table elemt; --", " select * from elemt" + tail},
    };
    for (const Case& c : cases) EXPECT_EQ(chem::elemLoadSql(c.method, c.all, c.kind), c.sql);
}

TEST_F(Chemistry, ThePickerHandsBackNoneOneOrSeveralAndTheMethodTableAddsEveryOne)
{
    const QString h = element("H"), he = element("He"), li = element("Li");
    // No rows give "". One row gives its bare code. Several give each code followed by ';', e.g.
    // "1;2;3;". That is the form `parseCodes` reads back.
    EXPECT_EQ(pick({}), "");
    EXPECT_EQ(pick({h}), h) << "one row: its code without ';'";
    EXPECT_EQ(pick({h, he, li}), h + ";" + he + ";" + li + ";");
    // A rejected picker hands back the value it was called with.
    when<Telemt>("Telemt", [](Telemt* w) { w->reject(); });
    EXPECT_EQ(dm->elemtorzs("x", {}), "x") << "Cancel leaves the caller's value";

    const QString method = seed("insert into metodt (metod_name) values (%1) returning metod_id", "ICP-MS (test)");
    const QString pairs = "met_elem_megfelel where met_id=" + method;
    // Every question during the additions is answered yes.
    user->prompter.alwaysAnswer(true);
    when<reference::Tmet_elem_mt>("Tmet_elem_mt", [&](reference::Tmet_elem_mt* w) {
        // The seeded method's row is made current, so `add()` pairs the picked elements with that
        // method.
        const int r = w->methodGrid()->query()->locate("metod_id", method.toInt());
        ASSERT_GE(r, 0);
        w->methodGrid()->setCurrentRow(r);
        struct Step {
            QStringList chosen;
            int pairs;
            QStringList notices;
        };
        // Pair counts are cumulative. H, added in the second step, is reported once with
        // recordExists in the third, while He and Li are still added, giving 3.
        const std::vector<Step> steps = {
            {{}, 0, {}},
            {{h}, 1, {}},
            {{h, he, li}, 3, {msg::recordExists}},  // the pair that exists is reported, the others are added
        };
        for (const Step& s : steps) {
            user->prompter.clear();
            when<Telemt>("Telemt", [&](Telemt* picker) {
                // A picker opened from the method table starts with no kind filter.
                EXPECT_TRUE(picker->kind().isEmpty());
                choose(picker, s.chosen);
                picker->ok();
            });
            w->add();
            EXPECT_EQ(scalar("select count(*) from " + pairs).toInt(), s.pairs);
            EXPECT_EQ(user->prompter.notices(), s.notices);
        }
        // Removing row 1 (He) leaves H and Li, and the grid is re-read.
        EXPECT_EQ(shown(w->elementGrid(), "elem_inev"), (QStringList{"H", "He", "Li"}));
        w->elementGrid()->setCurrentRow(1);
        w->remove();
        EXPECT_EQ(shown(w->elementGrid(), "elem_inev"), (QStringList{"H", "Li"}));
    });
    // Opening the method table from the menu shows it, which runs the handler registered above.
    ASSERT_TRUE(core::openWindow("Tmet_elem_mt"));
}

TEST_F(Chemistry, TheMethodAndKindFiltersHoldForOnePickOnly)
{
    const QString method = seed("insert into metodt (metod_name) values (%1) returning metod_id", "XRF (test)");
    for (const char* e : {"H", "SiO2", "TiO2"})
        admin().exec("insert into met_elem_megfelel (met_id, elem_kod) values (" + method + ", " + element(e) + ")");
    // The shared register window; a kind set on it applies to its next showing.
    Telemt* w = reference::elementWindow();
    ASSERT_NE(w, nullptr);

    QStringList listed;
    w->setKind("O");
    // With kind "O" and the method, only that method's oxides are listed: SiO2 and TiO2, not H.
    pick({}, method, &listed);
    EXPECT_EQ(listed.size(), 2) << "the method's oxides only";
    EXPECT_TRUE(listed.contains("SiO2") && listed.contains("TiO2"));

    w->setKind("O");
    when<Telemt>("Telemt", [&](Telemt* t) {
        // The "All" box appears only when a method is given. Checking it drops the method filter
        // but keeps the kind, so every oxide is listed.
        EXPECT_TRUE(t->allCheck()->isVisible());
        t->allCheck()->setChecked(true);
        EXPECT_EQ(t->list().rowCount(), scalar("select count(*) from elemt where oxidos='O'").toInt()) << "\"All\": every oxide";
        t->reject();
    });
    dm->elemtorzs("x", method);

    // closing forgot the method, "All" and the kind: the register lists everything
    when<Telemt>("Telemt", [&](Telemt* t) {
        EXPECT_FALSE(t->allCheck()->isVisible());
        EXPECT_FALSE(t->allCheck()->isChecked());
        // Opened from the menu, the window browses (flag 1) and shows every element.
        EXPECT_EQ(t->browse(), 1);
        EXPECT_EQ(t->list().rowCount(), scalar("select count(*) from elemt").toInt());
        t->reject();
    });
    ASSERT_TRUE(core::openWindow("Telemt"));
    // After closing, the browse flag is back to 0 and the kind is empty.
    EXPECT_EQ(w->browse(), 0);
    EXPECT_TRUE(w->kind().isEmpty());
}

TEST_F(Chemistry, AnElementNeedsAWholeAtomicNumberAndAnOxideHasNone)
{
    // Each case is a new record: a missing, fractional or non-whole atomic number and an empty
    // symbol are refused with their notices. An oxide has a read-only number and stores null. An
    // element stores kind 'E' with its number.
    Telemm* e = elemEditor();
    const QString written = "elemt where elem_nev in ('Xq2O3', 'Xq')";
    struct Case {
        bool oxide;
        QString symbol;
        QString number;
        QString notice;  // empty: saved
        QString stored;  // elem_inev|elem_nev|oxidos|rendszam of what was saved
    };
    const std::vector<Case> cases = {
        {false, "Xq", "", msg::atomicNumberEmpty, ""},
        {false, "Xq", "12.5", core::notAWholeNumber("Atomic number"), ""},
        {false, "Xq", "1-2", core::notAWholeNumber("Atomic number"), ""},
        {false, "", "7", msg::elementEmpty, ""},
        {true, " Xq" + breve + "2" + breve + "O" + breve + "3" + breve + " ", "", "", "Xq" + breve + "2" + breve + "O" + breve + "3" + breve + "|Xq2O3|O|null"},
        {false, "Xq", "130", "", "Xq|Xq|E|130"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol.toStdString() + " " + c.number.toStdString());
        // Both possible rows are removed first, so each case's check sees only what it wrote.
        admin().exec("delete from " + written);
        user->prompter.clear();
        e->startNew();
        e->oxideCheck()->setChecked(c.oxide);
        EXPECT_EQ(e->atomicNumberEdit()->isReadOnly(), c.oxide);
        if (!c.oxide) e->atomicNumberEdit()->setText(c.number);
        e->symbolEdit()->setText(c.symbol);
        // Reset so that `result()` tells whether this save accepted the dialog.
        e->setResult(0);
        // A yes is queued only where the save should go through; a refused save asks nothing, so
        // no answer is left over for the next case.
        if (c.notice.isEmpty()) user->prompter.answer(true);
        e->save();
        if (c.notice.isEmpty()) {
            EXPECT_EQ(e->result(), QDialog::Accepted);
            // For the oxide: the symbol trimmed with its marks kept, the plain name "Xq2O3", kind
            // 'O' and rendszam null.
            EXPECT_EQ(scalar("select concat_ws('|', elem_inev, elem_nev, oxidos, coalesce(rendszam::text, 'null')) from " + written), c.stored);
        } else {
            EXPECT_EQ(user->prompter.notices(), QStringList{c.notice});
            EXPECT_EQ(e->result(), 0) << "the window stays open";
            EXPECT_EQ(scalar("select count(*) from " + written), "0");
        }
    }
}

TEST_F(Chemistry, DecliningTheOverwriteKeepsTheStoredMarkup)
{
    const QString sub2 = "Qq" + breve + "2" + breve + "O";
    const QString sub3 = "Qq" + breve + "3" + breve + "O";
    // An oxide stored with breve marks around its digits, and its plain name.
    const QString key = scalar("insert into elemt (elem_inev, oxidos, elem_nev) values ('" + sub2 + "', 'O', 'Qq2O') returning elem_kod");
    Telemm* e = elemEditor();
    ASSERT_TRUE(e->startEdit(key));
    EXPECT_TRUE(e->oxideCheck()->isChecked());
    EXPECT_EQ(e->nameAsOpened(), "Qq2O");
    // another user renames it meanwhile
    admin().exec("update elemt set elem_inev='" + sub3 + "', elem_nev='Qq3O' where elem_kod=" + key);
    e->symbolEdit()->setText("Qq" + breve + "4" + breve + "O");
    // Declining the overwrite reloads the stored symbol with its markup (sub3) and the stored
    // plain name. Nothing is written.
    user->prompter.answer(false);
    e->save();
    EXPECT_EQ(e->symbolEdit()->text(), sub3) << "the stored symbol with its markup, not its plain copy";
    EXPECT_EQ(e->nameAsOpened(), "Qq3O");
    EXPECT_EQ(scalar("select elem_inev from elemt where elem_kod=" + key), sub3);

    // The reloaded name is now the one "as opened", so only the save confirmation is asked, and
    // the markup is stored again unchanged.
    user->prompter.answer(true);  // "Are you sure to save the record?"
    e->save();
    EXPECT_EQ(scalar("select elem_inev || '|' || elem_nev from elemt where elem_kod=" + key), sub3 + "|Qq3O") << "the markup survives a later save";
    // Every queued answer was used, so no question was skipped.
    EXPECT_EQ(user->prompter.pendingAnswers(), 0);
}

TEST_F(Chemistry, TheIsotopeListFollowsItsBoxesAndSavesThePlainCopy)
{
    // The shared isotope register; `setKinds` on it filters its next showing.
    reference::TIsotops* w = reference::isotopeWindow();
    ASSERT_NE(w, nullptr);
    struct Case {
        bool stable, radiogenic;
        QString count;
    };
    // Both boxes list every isotope, stable alone the non-radiogenic ones, radiogenic alone the
    // radiogenic ones, and neither lists none.
    const std::vector<Case> cases = {{true, true, "select count(*) from isotopt"},
                                     {true, false, "select count(*) from isotopt where not radiogen"},
                                     {false, true, "select count(*) from isotopt where radiogen"},
                                     {false, false, "select 0"}};
    for (const Case& c : cases) {
        w->setKinds(c.stable, c.radiogenic);
        when<reference::TIsotops>("TIsotops", [&](reference::TIsotops* t) {
            EXPECT_EQ(t->list().rowCount(), scalar(c.count).toInt()) << c.stable << c.radiogenic;
            t->reject();
        });
        dm->isotoptorzs("");
    }

    auto* m = window<reference::Tisotopm>("Tisotopm");
    // A new isotope starts as radiogenic. Choosing stable stores radiogen false. The symbol is
    // trimmed into is_inev with its marks, and is_nev gets the copy without carets.
    m->startNew();
    EXPECT_TRUE(m->radiogenicButton()->isChecked());
    m->stableButton()->setChecked(true);
    m->symbolEdit()->setText(" ~d~^44^Ca ");
    user->prompter.answer(true);
    m->save();
    EXPECT_EQ(scalar("select is_inev || '|' || is_nev || '|' || radiogen from isotopt where is_nev like '%44Ca'"), "~d~^44^Ca|~d~44Ca|false");
}
