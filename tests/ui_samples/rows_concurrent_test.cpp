// The dialogs that edit one existing row (an analysis, a mineral, an isotope row,
// a component, a photo's fields, an element, an isotope of the register, a
// person's contact) when another user changed or deleted the row since the dialog
// showed it: the question says who and what, and each answer does what it says,
// the typed text kept unless the user chose to reload.

#include "measurewindows.h"

#include "controls/dbgrid.h"
#include "controls/numberedit.h"
#include "db/sqltext.h"
#include "reference/chemistry/elemmod.h"
#include "reference/chemistry/isotopm.h"
#include "reference/forms_reference.h"
#include "reference/people/elerhetomod.h"
#include "samples/sections/chemical/addmetod_f.h"
#include "samples/sections/chemical/analysis_editor.h"
#include "samples/sections/chemical/chemical_page.h"
#include "samples/sections/isotopes/isotopadd_f.h"
#include "samples/sections/isotopes/isotope_page.h"
#include "samples/sections/macromicro/componentm.h"
#include "samples/sections/macromicro/components.h"
#include "samples/sections/macromicro/macro_page.h"
#include "samples/sections/photos/addpicture_f.h"

#include <QComboBox>
#include <QLineEdit>

using namespace samplestest;
using core::ConcurrentChoice;

namespace {

// Fixture for dialogs that edit one existing row. It also creates the reference forms, because the
// element, isotope and contact dialogs come from them.
class RowsConcurrent : public MeasureWindows {
protected:
    void SetUp() override
    {
        MeasureWindows::SetUp();
        // The edition is set before any editor opens, so the macroscopic page carries the
        // component panel that the "component" case needs.
        dm->edition_code = core::Edition::Descriptive;  // the component panels too
        // Created after the base setup and destroyed in TearDown before the base teardown, in the
        // reverse order.
        reference::createForms();
    }
    void TearDown() override
    {
        reference::destroyForms();
        MeasureWindows::TearDown();
    }

    using Between = std::function<void()>;
    // One dialog: its row, the other user's change and delete, and how the test types
    // into one of its fields. %1 in the statements is the row's key; in asNew the sample.
    struct Dialog {
        // Used in the trace of each pass to tell the dialogs apart.
        const char* name;
        // Creates the row under the given sample and returns its key. An empty key stops the pass.
        std::function<QString(const QString& sample)> arrange;  // the row's key
        QString change, remove;                                 // the other user's statements
        // Run with the key; reads the field the other user changes, as stored after the save.
        QString stored;                                         // the field as stored
        // Run with the sample, not the key, because a row saved as new has a key of its own. Over
        // no rows it yields an empty value.
        QString asNew;                                          // what a "Save as new" wrote
        // typed is what the user types into the field; other is the value the other user's change
        // writes into it.
        QString typed, other;
        // The default member initializer copies typed. The analysis case sets "E-typed 2" because
        // its asNew query also appends the analysis's element values.
        QString typedAsNew = typed;  // asNew's answer after a "Save as new"
        // Only the photo case sets false, and the answer loop then skips Save as new for it.
        bool canSaveAsNew = true;
        // opens the dialog on the row, types, runs between (the other user's write and
        // the answers), presses "Ok"; returns what the field shows then
        std::function<QString(const QString& sample, const QString& key, const QString& typed, const Between& between)> run;
    };

    // shows a modal dialog of the sample editor, runs f on it, closes it if still open
    template <class W>
    void inDialog(const char* name, std::function<void(W*)> f)
    {
        // Registers the handler for the next window of that name. A dialog that f leaves open is
        // rejected, so the click that showed it returns.
        when<W>(name, [f](W* d) {
            f(d);
            if (d->isVisible()) d->reject();
        });
    }

    // Built anew on each call. Every run opens its own editor or dialog, so no state is shared
    // between cases.
    std::vector<Dialog> dialogs()
    {
        std::vector<Dialog> out;
        out.push_back({"analysis",
                       [this](const QString& s) {
                           // The method's name carries the sample number, so each pass gets a
                           // method row of its own.
                           const QString met = scalar("insert into metodt (metod_name) values ('XRF " + s + "') returning metod_id");
                           const QString a = scalar("insert into alk_met (sample_id, met_id, labor_kod, external_id) values (" + s + "," + met + "," +
                                                    institute("Lab " + s) + ", 'E-1') returning alkmet_id");
                           // One element value of 2 goes with the analysis, so the asNew query
                           // shows "E-typed 2" for a copy that includes its values.
                           scalar("insert into met_elem (alkmet_id, elem_kod, ertek, sample_id) select " + a + ", elem_kod, 2, " + s +
                                  " from elemt where elem_nev='H' returning 1");
                           return a;
                       },
                       "update alk_met set external_id='E-other' where alkmet_id=%1", "delete from alk_met where alkmet_id=%1",
                       "select external_id from alk_met where alkmet_id=%1",
                       "select string_agg(external_id || ' ' || (select string_agg(ertek::text, ',') from met_elem m where m.alkmet_id=a.alkmet_id), ';')"
                       " from alk_met a where sample_id=%1",
                       "E-typed", "E-other", "E-typed 2", true,
                       [this](const QString& s, const QString&, const QString& typed, const Between& between) {
                           QString shown;
                           inEditor(s, [&] {
                               // Node 35 is the chemical page; its edit button opens the analysis
                               // on the current row.
                               ASSERT_TRUE(editor->selectNode(35));
                               // The handler is registered here, and the click below shows the
                               // dialog.
                               inDialog<samples::Taddmetod2>("Taddmetod2", [&](samples::Taddmetod2* d) {
                                   d->analysis()->externalIdBox()->setText(typed);
                                   // The other user's write and the queued answers come after the
                                   // dialog has read the row and the typing has happened, and
                                   // before Ok checks for a conflict.
                                   between();
                                   d->ok();
                                   // The field is read after Ok returns, so it shows either what
                                   // was typed or what a reload brought in.
                                   shown = d->analysis()->externalIdBox()->text();
                               });
                               dynamic_cast<samples::ChemicalSection*>(editor->section("chemical"))->editButton()->click();
                           });
                           return shown;
                       }});
        out.push_back({"mineral",
                       [this](const QString& s) {
                           // The mineral row belongs to a measurement of technique 332, whose node
                           // the editor selects by the measurement's id.
                           const QString m = addMeasurement(s, 332);
                           return scalar("insert into samp_miner (sample_id, jarulek_kod, ertek, meres_id) values (" + s + "," + mineral("Quartz") + ", '+', " +
                                         m + ") returning samp_miner_id");
                       },
                       "update samp_miner set ertek='+++' where samp_miner_id=%1", "delete from samp_miner where samp_miner_id=%1",
                       "select ertek from samp_miner where samp_miner_id=%1", "select string_agg(ertek, ',') from samp_miner where sample_id=%1", "++",
                       "+++", "++", true,
                       [this](const QString& s, const QString& key, const QString& typed, const Between& between) {
                           // The measurement is read from the row itself, so the run needs only
                           // the key to find the node.
                           const QString m = scalar("select meres_id from samp_miner where samp_miner_id=" + key);
                           QString shown;
                           inEditor(s, [&] {
                               ASSERT_TRUE(editor->selectNode(3320, m.toInt()));
                               inDialog<samples::Tmineraladd>("Tmineraladd", [&](samples::Tmineraladd* d) {
                                   // The scale is an editable combo box, so the text is typed as
                                   // edit text.
                                   d->scale()->setEditText(typed);
                                   between();
                                   d->ok();
                                   shown = d->scale()->currentText();
                               });
                               // The grid holds the one mineral row; selecting row 0 makes edit
                               // open on it.
                               technique("mic")->grid()->setCurrentRow(0);
                               technique("mic")->editButton()->click();
                           });
                           return shown;
                       }});
        out.push_back({"isotope row",
                       [this](const QString& s) {
                           const QString m = addMeasurement(s, 341);
                           // The row uses the smallest isotope code. Its sample column is named
                           // sampl_id, as the stored query also uses.
                           return scalar("insert into samp_isotop (sampl_id, is_kod, value, meres_id) select " + s + ", min(is_kod), 0.5, " + m +
                                         " from isotopt returning samp_is_id");
                       },
                       "update samp_isotop set value=2.5 where samp_is_id=%1", "delete from samp_isotop where samp_is_id=%1",
                       "select value from samp_isotop where samp_is_id=%1", "select string_agg(value::text, ',') from samp_isotop where sampl_id=%1", "1.5",
                       "2.5", "1.5", true,
                       [this](const QString& s, const QString& key, const QString& typed, const Between& between) {
                           const QString m = scalar("select meres_id from samp_isotop where samp_is_id=" + key);
                           QString shown;
                           inEditor(s, [&] {
                               ASSERT_TRUE(editor->selectNode(3410, m.toInt()));
                               // The cast is done before the dialog opens, and the page's grid and
                               // edit button open it.
                               auto* page = dynamic_cast<samples::IsotopeSection*>(editor->section("isotopes"));
                               inDialog<samples::Tisotopadd>("Tisotopadd", [&](samples::Tisotopadd* d) {
                                   d->valueEdit()->setText(typed);
                                   between();
                                   d->ok();
                                   shown = d->valueEdit()->text();
                               });
                               page->grid()->setCurrentRow(0);
                               page->editButton()->click();
                           });
                           return shown;
                       }});
        out.push_back({"component",
                       [this](const QString& s) {
                           return scalar("insert into sample_macr_komp (sample_id, component) values (" + s + ", 'Grit') returning macr_komp_id");
                       },
                       "update sample_macr_komp set component='Sand' where macr_komp_id=%1", "delete from sample_macr_komp where macr_komp_id=%1",
                       "select component from sample_macr_komp where macr_komp_id=%1",
                       "select string_agg(component, ',') from sample_macr_komp where sample_id=%1", "Pebble", "Sand", "Pebble", true,
                       [this](const QString& s, const QString&, const QString& typed, const Between& between) {
                           QString shown;
                           inEditor(s, [&] {
                               ASSERT_TRUE(editor->selectNode(7));
                               samples::ComponentPanel* p = dynamic_cast<samples::MacroSection*>(editor->section("macrdesc"))->components();
                               inDialog<samples::Tcomponentm>("Tcomponentm", [&](samples::Tcomponentm* d) {
                                   d->nameEdit()->setText(typed);
                                   between();
                                   d->ok();
                                   shown = d->nameEdit()->text();
                               });
                               p->grid()->setCurrentRow(0);
                               // The component dialog is opened by a direct call on the panel, on
                               // its current row.
                               p->editComponent();
                           });
                           return shown;
                       }});
        // a photo deleted meanwhile is not offered as new: its picture is gone
        out.push_back({"photo",
                       [this](const QString& s) {
                           // A few bytes stand in as the picture. The photo has no measurement,
                           // and the delete cases expect no new row, so typedAsNew is empty.
                           return scalar("insert into kepekt (kep, sample_id, kepnev, csoport) values (decode('ffd8ffd9', 'hex'), " + s +
                                         ", 'Front', 1) returning kep_id");
                       },
                       "update kepekt set kepnev='Back' where kep_id=%1", "delete from kepekt where kep_id=%1", "select kepnev from kepekt where kep_id=%1",
                       "select string_agg(kepnev, ',') from kepekt where sample_id=%1", "Side", "Back", "", false,
                       [](const QString& s, const QString& key, const QString& typed, const Between& between) {
                           samples::Taddpicture d;
                           // Called with the key, the dialog edits that row of the sample.
                           d.setup(key, s, QString(), 0);
                           d.show();
                           d.nameField()->setText(typed);
                           between();
                           d.ok();
                           return d.nameField()->text();
                       }});
        out.push_back({"element",
                       [this](const QString& s) {
                           // The names include the sample number, so each pass's element is unique
                           // and the asNew query can find it by 'Qx' plus the sample.
                           return scalar("insert into elemt (elem_inev, elem_nev, oxidos, rendszam) values ('Qx" + s + "', 'Qx" + s +
                                         "', 'E', 101) returning elem_kod");
                       },
                       "update elemt set rendszam=103 where elem_kod=%1", "delete from elemt where elem_kod=%1",
                       "select rendszam from elemt where elem_kod=%1", "select string_agg(rendszam::text, ',') from elemt where elem_nev='Qx%1'", "102",
                       "103", "102", true,
                       [](const QString&, const QString& key, const QString& typed, const Between& between) {
                           reference::Telemm d;
                           // startEdit loads the row by its key and has to succeed, because
                           // arrange has just created it.
                           EXPECT_TRUE(d.startEdit(key));
                           d.atomicNumberEdit()->setText(typed);
                           between();
                           d.save();
                           return d.atomicNumberEdit()->text();
                       }});
        out.push_back({"isotope",
                       [this](const QString& s) {
                           // the typed symbol's plain name is unique: an earlier case's row goes
                           scalar("delete from isotopt where is_nev='9Qz' returning 1");
                           // The original row's plain name holds the sample number; only a row
                           // saved with the typed symbol gets the plain name '9Qz'.
                           return scalar("insert into isotopt (is_inev, radiogen, is_nev) values ('^9^Qx', false, 'Qx" + s + "') returning is_kod");
                       },
                       "update isotopt set is_inev='^9^Qy' where is_kod=%1", "delete from isotopt where is_kod=%1", "select is_inev from isotopt where is_kod=%1",
                       "select string_agg(is_inev, ',') from isotopt where is_nev='9Qz' and %1 > 0", "^9^Qz", "^9^Qy", "^9^Qz", true,
                       [](const QString&, const QString& key, const QString& typed, const Between& between) {
                           reference::Tisotopm d;
                           EXPECT_TRUE(d.startEdit(key));
                           d.symbolEdit()->setText(typed);
                           between();
                           d.save();
                           return d.symbolEdit()->text();
                       }});
        out.push_back({"contact",
                       [this](const QString& s) {
                           // The person's last name holds the sample number, so the asNew query
                           // finds only this pass's contacts.
                           const QString p = person("P" + s, "Anna");
                           return scalar("insert into elerheto (nev_kod, eler_megnev, eler) values (" + p + ", 'Email(Work)', 'a@x') returning eler_kod");
                       },
                       "update elerheto set eler='o@x' where eler_kod=%1", "delete from elerheto where eler_kod=%1", "select eler from elerheto where eler_kod=%1",
                       "select string_agg(eler, ',') from elerheto join szemelyt using (nev_kod) where lastname='P%1'", "t@x", "o@x", "t@x", true,
                       [this](const QString&, const QString& key, const QString& typed, const Between& between) {
                           reference::Telerhetom d;
                           // The dialog is given the contact's key and its person, read from the
                           // row.
                           d.setContact(key, scalar("select nev_kod from elerheto where eler_kod=" + key));
                           d.show();
                           d.value()->setText(typed);
                           between();
                           d.save();
                           return d.value()->text();
                       }});
        return out;
    }
};

TEST_F(RowsConcurrent, EachAnswerToAChangeOrADeleteByAnotherUser)
{
    // A second session standing for the other user, whose statements run while the dialog is open.
    auto other = connectAs("editor");
    struct Answer {
        ConcurrentChoice choice;
        bool deleted;
    };
    // After a change the user may proceed, reload or keep editing. After a delete the user may
    // save as new or keep editing.
    const std::vector<Answer> answers = {{ConcurrentChoice::Proceed, false},
                                         {ConcurrentChoice::Reload, false},
                                         {ConcurrentChoice::KeepEditing, false},
                                         {ConcurrentChoice::SaveAsNew, true},
                                         {ConcurrentChoice::KeepEditing, true}};
    for (Dialog& d : dialogs()) {
        for (const Answer& a : answers) {
            if (a.choice == ConcurrentChoice::SaveAsNew && !d.canSaveAsNew) continue;
            SCOPED_TRACE(std::string(d.name) + " " + std::to_string(int(a.choice)) + (a.deleted ? " deleted" : ""));
            // A fresh sample on each pass keeps the rows and the asNew query of one pass apart
            // from the others.
            const QString s = addSample("Edited");
            const QString key = d.arrange(s);
            ASSERT_FALSE(key.isEmpty());
            user->prompter.clear();
            // The lambda is the between step: the dialog calls it after typing and before Ok.
            const QString shown = d.run(s, key, d.typed, [&] {
                other->exec((a.deleted ? d.remove : d.change).arg(key));
                // Three yes answers are queued ahead of the conflict choice, enough for the
                // questions a dialog may ask before it saves.
                for (int i = 0; i < 3; ++i) user->prompter.answer(true);  // "Save?" (and an element's name check)
                user->prompter.chooseOnConflict(a.choice);
            });
            // Each save asks the conflict question exactly once, whatever the answer.
            ASSERT_EQ(user->prompter.conflicts().size(), 1u);
            const core::ConcurrentChange& q = user->prompter.conflicts()[0];
            EXPECT_EQ(q.deleted, a.deleted);
            if (a.deleted) {
                // The photo is not offered Save as new, because its picture went with the deleted
                // row.
                EXPECT_EQ(q.canSaveAsNew, d.canSaveAsNew);
                EXPECT_EQ(shown, d.typed) << "what was typed stays";
                // Only a Save as new writes a row. After keeping on editing, the query over no
                // rows gives an empty string. For the analysis, Save as new gives "E-typed 2".
                EXPECT_EQ(scalar(d.asNew.arg(s)), a.choice == ConcurrentChoice::SaveAsNew ? d.typedAsNew : QString());
                continue;
            }
            ASSERT_FALSE(q.changes.empty());
            // The last listed change names the account the second session logged in as.
            EXPECT_EQ(q.changes.back().who, "Kovács Anna");
            EXPECT_FALSE(q.changes.back().fields.empty()) << "which field the other user changed";
            const QString stored = scalar(d.stored.arg(key));
            switch (a.choice) {
            case ConcurrentChoice::Proceed:
                // Proceed overwrites the other user's value with the typed one.
                EXPECT_EQ(stored, d.typed);
                EXPECT_EQ(shown, d.typed);
                break;
            case ConcurrentChoice::Reload:
                // Reload drops the typing: both the row and the field show the other user's value.
                EXPECT_EQ(stored, d.other);
                EXPECT_EQ(shown, d.other) << "read again";
                break;
            default:
                // Keeping on editing saves nothing: the other user's value stays stored while the
                // field keeps what was typed.
                EXPECT_EQ(stored, d.other) << "nothing saved";
                EXPECT_EQ(shown, d.typed) << "what was typed stays";
            }
        }
    }
}

}  // namespace
