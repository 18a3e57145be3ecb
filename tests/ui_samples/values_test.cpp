// The pages of numbers a sample has one row of (physical properties, ESR, FA/QTA)
// against a real server: every field to its own column, loaded as the server
// writes it and saved again unchanged, nothing of another sample's row carried
// over, numbers checked before anything is sent, a row made meanwhile by another
// user updated, a failed insert rolled back.

#include "samplewindows.h"

#include "controls/numberedit.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "samples/sections/values/values_page.h"
#include "samples/sections/values/values_sql.h"

using namespace samplestest;

namespace {

// Fixture whose helpers reach each table's page through the editor and compare page fields with
// server rows position by position, in the table's field order, so a value that lands in a
// neighbouring column shows up as a mismatch at one position.
class Values : public SampleWindows {
protected:
    // The dynamic_cast gives null when the section for t.section is not a ValuesSection, and every
    // helper dereferences the result without checking it.
    samples::ValuesSection* page(const samples::ValueTable& t) const
    {
        return dynamic_cast<samples::ValuesSection*>(editor->section(t.section));
    }
    // the row as the server has it, the columns in page order ("<null>" for null; "" without a row)
    QString row(const samples::ValueTable& t, const QString& sample)
    {
        QStringList cols;
        // Each column is cast to text and coalesced before joining, because concat_ws skips nulls
        // and would shift later values left; with the coalesce, a middle null in three fields
        // reads "1|<null>|2".
        for (const samples::ValueField& f : t.fields) cols << "coalesce(" + f.column + "::text, '<null>')";
        return scalar("select concat_ws('|', " + cols.join(", ") + ") from " + t.table + " where sample_id=" + sample);
    }
    // what the page's fields hold, in page order
    QStringList shownValues(const samples::ValueTable& t) const
    {
        QStringList out;
        // Reads the edits' text, not the server, so tests can compare what the page shows against
        // what row() returns.
        for (const samples::ValueField& f : t.fields) out << page(t)->edit(f.column)->text();
        return out;
    }
    void type(const samples::ValueTable& t, const QStringList& values)
    {
        // Values are taken by field position, so the list needs at least as many entries as the
        // table has fields.
        for (size_t i = 0; i < t.fields.size(); ++i) page(t)->edit(t.fields[i].column)->setText(values[int(i)]);
    }
    void save(const samples::ValueTable& t)
    {
        press(page(t)->page(), "Save");
        // Lets the work queued by the press finish before the caller reads the server.
        settle();
    }
    static const std::vector<const samples::ValueTable*>& tables()
    {
        // Built once on first call, in the order physical, ESR, FA; most tests walk the tables in
        // this order.
        static const std::vector<const samples::ValueTable*> t = {&samples::physicalTable(), &samples::esrTable(), &samples::faTable()};
        return t;
    }
};

// a distinct value per field, in forms the server writes back unchanged
QStringList distinct(const samples::ValueTable& t, int round)
{
    // Round 0 gives "1.70923456", "-2.5", "4e-05" (n=3, 3%9+1=4), "4.70923456", …; round 1 adds
    // 100 to n, giving "101.70923456", "-102.5", "5e-05" (103%9+1=5), so every position differs
    // between rounds.
    QStringList v;
    for (size_t i = 0; i < t.fields.size(); ++i) {
        const int n = int(i) + 1 + 100 * round;
        // Only the third field gets the exponent form, so a table with fewer than three fields
        // never exercises it.
        if (i == 2) v << QString("%1e-05").arg(n % 9 + 1);  // the server writes small numbers with an exponent
        else if (i % 4 == 1) v << QString("-%1.5").arg(n);
        else v << QString("%1.70923456").arg(n);
    }
    return v;
}

}  // namespace

// Per table: insert, take the key, update, refresh, then two untouched saves must leave the one
// row digit for digit.
TEST_F(Values, EveryFieldGoesToItsOwnColumnAndAnUntouchedSaveKeepsEveryDigit)
{
    for (const samples::ValueTable* t : tables()) {
        SCOPED_TRACE(t->table.toStdString());
        const QString s = addSample("Values " + t->table);
        inEditor(s, [&] {
            // An ASSERT here leaves only the lambda, so the trace names the table that failed.
            ASSERT_TRUE(editor->selectNode(t->node));
            EXPECT_EQ(editor->currentPageName(), t->page);
            const QStringList first = distinct(*t, 0), second = distinct(*t, 1);
            type(*t, first);
            save(*t);  // the insert
            EXPECT_EQ(row(*t, s), first.join('|'));
            // The key is read from the server so the page's key is checked against the row
            // actually inserted.
            const QString key = scalar("select " + t->keyColumn + " from " + t->table + " where sample_id=" + s);
            EXPECT_EQ(page(*t)->key(), key) << "the new row's key is taken, so the next save updates it";
            type(*t, second);
            save(*t);  // the update
            EXPECT_EQ(row(*t, s), second.join('|'));
            press(page(*t)->page(), "Refresh");
            settle();
            // Refreshed text must equal the typed text exactly, which holds only because
            // distinct() uses forms the server writes back unchanged.
            EXPECT_EQ(shownValues(*t), second);
            save(*t);  // untouched
            // Saving twice without edits must neither change the row nor add a second one.
            save(*t);
            EXPECT_EQ(row(*t, s), second.join('|'));
            EXPECT_EQ(count(t->table + " where sample_id=" + s), 1);
        });
        // Any dialog shown during the edits fails the test and prints the last notice.
        EXPECT_TRUE(user->prompter.shown().empty()) << user->prompter.lastNotice().toStdString();
    }
}

TEST_F(Values, NothingIsWrittenForEmptyFieldsWithoutARowAndAnEmptiedFieldWritesNull)
{
    for (const samples::ValueTable* t : tables()) {
        SCOPED_TRACE(t->table.toStdString());
        const QString s = addSample("Empty " + t->table);
        inEditor(s, [&] {
            editor->selectNode(t->node);
            // With no row and every field empty, the save sends no statement at all, not even the
            // key lookup.
            const QStringList nothing = statementsDuring([&] { save(*t); });
            EXPECT_TRUE(nothing.isEmpty()) << nothing.join("\n").toStdString();
            EXPECT_EQ(count(t->table + " where sample_id=" + s), 0);

            const QString last = t->fields.back().column;
            // "12." is accepted and comes back from the server as "12".
            page(*t)->edit(last)->setText("12.");
            const QStringList insert = pageStatementsDuring([&] { save(*t); });
            // The list holds fields-1 nulls; "12" is appended for the last column, the one that
            // was typed.
            QStringList nulls(int(t->fields.size()) - 1, "<null>");
            EXPECT_EQ(row(*t, s), (nulls << "12").join('|'));
            // a first save asks whether the row exists by now, inserts, and takes the new key
            ASSERT_EQ(insert.size(), 3) << insert.join("\n").toStdString();
            EXPECT_EQ(insert[0], samples::valuesKeySql(*t, s));
            EXPECT_TRUE(insert[1].startsWith(t->insertHead + " (sample_id,")) << insert[1].toStdString();
            // Tables without a sequence reload the row by sample to learn its key; the others ask
            // the sequence's current value.
            EXPECT_EQ(insert[2], t->sequence.isEmpty() ? samples::valuesLoadSql(*t, s) : samples::valuesCurrvalSql(*t));

            page(*t)->edit(last)->clear();
            page(*t)->edit(t->fields.front().column)->setText("-0.5");
            // Once a key is known, the save is a single update, even though one field was emptied
            // and another filled.
            const QStringList update = pageStatementsDuring([&] { save(*t); });
            ASSERT_EQ(update.size(), 1);
            EXPECT_TRUE(update[0].startsWith("update " + t->table + " set sample_id=sample_id ,"));
            // The emptied last field is written as null, not left at 12.
            QStringList expected(int(t->fields.size()), "<null>");
            expected[0] = "-0.5";
            EXPECT_EQ(row(*t, s), expected.join('|'));
        });
        EXPECT_TRUE(user->prompter.shown().empty());
    }
}

TEST_F(Values, ASampleWithoutARowShowsEmptyFieldsAndItsSaveHoldsOnlyWhatWasTyped)
{
    const QString a = addSample("With values");
    const QString b = addSample("Without");
    for (const samples::ValueTable* t : tables()) {
        QStringList cols, vals;
        // The comma operator appends to both lists in each pass, one column and one "7.25" per
        // field.
        for (const samples::ValueField& f : t->fields) cols << f.column, vals << "7.25";
        // "returning 1" gives scalar() a value to read back from the insert.
        scalar("insert into " + t->table + " (sample_id," + cols.join(',') + ") values (" + a + "," + vals.join(',') + ") returning 1");
    }
    std::map<QString, QString> rowOfA;
    // A's rows are recorded before B is edited, so B's save can be shown not to touch them.
    for (const samples::ValueTable* t : tables()) rowOfA[t->table] = row(*t, a);
    inEditor(a, [&] {
        for (const samples::ValueTable* t : tables()) EXPECT_EQ(shownValues(*t).join('|'), rowOfA[t->table]);
    });
    inEditor(b, [&] {
        for (const samples::ValueTable* t : tables()) {
            SCOPED_TRACE(t->table.toStdString());
            // Sample B has no rows: every field and the key must be empty, with nothing carried
            // over from A's page.
            EXPECT_EQ(shownValues(*t), QStringList(int(t->fields.size()), QString()));
            EXPECT_TRUE(page(*t)->key().isEmpty());
            editor->selectNode(t->node);
            // Only the second field is typed; every other column must stay null in the inserted
            // row.
            page(*t)->edit(t->fields[1].column)->setText("3");
            save(*t);
            QStringList expected(int(t->fields.size()), "<null>");
            expected[1] = "3";
            EXPECT_EQ(row(*t, b), expected.join('|'));
            EXPECT_EQ(row(*t, a), rowOfA[t->table]);
        }
    });
    EXPECT_TRUE(user->prompter.shown().empty()) << user->prompter.lastNotice().toStdString();
}

TEST_F(Values, ABadNumberInAnyFieldIsNamedAndNothingIsSent)
{
    const QString s = addSample("Typed");
    struct Case {
        QString typed;
        // An empty stored value marks an input the page must refuse.
        QString stored;  // "" when refused
    };
    // Refused inputs include a lone sign, a lone dot, a comma decimal, a dangling exponent and a
    // statement-like text; accepted ones are normalised by the server, e.g. ".5" to "0.5".
    const std::vector<Case> cases = {
        {"1-2", ""},
        {"5-", ""},
        {"-", ""},
        {".", ""},
        {"1,5", ""},
        {"0 where false; delete from esrt; --", ""},
        {"1e", ""},
        {"-0.5", "-0.5"},
        {"12.", "12"},
        {".5", "0.5"},
        {"1.5e+20", "1.5e+20"},
    };
    for (const samples::ValueTable* t : tables()) {
        SCOPED_TRACE(t->table.toStdString());
        inEditor(s, [&] {
            editor->selectNode(t->node);
            // the field in the middle of the page, with good numbers around it
            const samples::ValueField& f = t->fields[t->fields.size() / 2];
            // Every field gets "1" first, so the only field that can be refused is f.
            for (const samples::ValueField& g : t->fields) page(*t)->edit(g.column)->setText("1");
            for (const Case& c : cases) {
                // Clearing per case keeps exactly this case's notice in the list.
                user->prompter.clear();
                page(*t)->edit(f.column)->setText(c.typed);
                const QStringList sent = statementsDuring([&] { save(*t); });
                if (c.stored.isEmpty()) {
                    EXPECT_TRUE(sent.isEmpty()) << c.typed.toStdString();
                    // The notice is notANumber for the field's name followed by "\r", and nothing
                    // else is shown.
                    EXPECT_EQ(user->prompter.notices(), QStringList({core::notANumber(f.name) + "\r"})) << c.typed.toStdString();
                } else {
                    EXPECT_TRUE(user->prompter.shown().empty()) << c.typed.toStdString();
                    // The first accepted case inserts the row; later ones update it, so each check
                    // reads the latest save.
                    EXPECT_EQ(scalar("select " + f.column + " from " + t->table + " where sample_id=" + s), c.stored);
                }
            }
        });
    }
    // The ESR row made by the accepted saves must still exist after the statement-like text was
    // refused.
    EXPECT_EQ(count("esrt where sample_id=" + s), 1) << "the pasted statement deleted nothing";
}

TEST_F(Values, ARowThatAnotherUserMadeMeanwhileIsAskedAboutAndUpdatedOnRequest)
{
    for (const samples::ValueTable* t : tables()) {
        SCOPED_TRACE(t->table.toStdString());
        const QString s = addSample("Race " + t->table);
        inEditor(s, [&] {
            editor->selectNode(t->node);
            EXPECT_TRUE(page(*t)->key().isEmpty());
            // The other user's row is made after the page has loaded without a row, so the page
            // still holds an empty key.
            const QString theirs = scalar("insert into " + t->table + " (sample_id, " + t->fields[0].column + ") values (" + s + ", 9) returning " + t->keyColumn);
            page(*t)->edit(t->fields[1].column)->setText("4");
            user->prompter.clear();
            // The conflict dialog is answered with Proceed, so the save goes on and updates the
            // existing row.
            user->prompter.chooseOnConflict(core::ConcurrentChoice::Proceed);
            save(*t);
            ASSERT_EQ(user->prompter.conflicts().size(), 1u);
            EXPECT_EQ(user->prompter.conflicts()[0].changes.at(0).table, t->table);
            // The page adopts the other user's key instead of inserting a second row.
            EXPECT_EQ(page(*t)->key(), theirs);
            QStringList expected(int(t->fields.size()), "<null>");
            expected[1] = "4";
            // Their 9 in the first column becomes null, since the page's fields replace the whole
            // row.
            EXPECT_EQ(row(*t, s), expected.join('|')) << "the page's values replace theirs";
            EXPECT_EQ(count(t->table + " where sample_id=" + s), 1);
        });
    }
}

TEST_F(Values, AFailedInsertIsRolledBackAndTheNextSaveWorks)
{
    const QString s = addSample("Refused");
    // Walks the tables in an order different from tables().
    for (const samples::ValueTable* t : {&samples::esrTable(), &samples::faTable(), &samples::physicalTable()}) {
        SCOPED_TRACE(t->table.toStdString());
        const QString column = t->fields[0].column;
        // The check constraint stays in place for the rest of the test; 5000 breaks it, 500
        // passes.
        scalar("alter table " + t->table + " add constraint below_1000 check (" + column + " < 1000)");
        inEditor(s, [&] {
            editor->selectNode(t->node);
            page(*t)->edit(column)->setText("5000");
            page(*t)->edit(t->fields[1].column)->setText("1");
            user->prompter.clear();
            save(*t);
            ASSERT_EQ(user->prompter.notices().size(), 1);
            EXPECT_TRUE(user->prompter.lastNotice().contains("below_1000")) << user->prompter.lastNotice().toStdString();
            // The failed insert must leave the connection outside an aborted transaction, or the
            // next save would fail too.
            EXPECT_FALSE(dm->conn().transactionAborted());
            EXPECT_EQ(count(t->table + " where sample_id=" + s), 0);
            // The key stays empty, so the next save tries the insert again.
            EXPECT_TRUE(page(*t)->key().isEmpty());
            EXPECT_EQ(page(*t)->edit(column)->text(), "5000") << "the page keeps what was typed";
            page(*t)->edit(column)->setText("500");
            user->prompter.clear();
            save(*t);
            EXPECT_TRUE(user->prompter.shown().empty()) << user->prompter.lastNotice().toStdString();
            EXPECT_EQ(scalar("select " + column + " from " + t->table + " where sample_id=" + s), "500");
        });
    }
}

TEST_F(Values, SavingNeedsTheOwnersRightAndRefreshNeedsNone)
{
    const QString s = addSample("Owned");
    scalar("insert into esrt (sample_id, gain) values (" + s + ", 1) returning 1");
    struct Case {
        QString user;
        bool mine;
        bool saves;
    };
    // The viewer and a non-creating editor may not save; the creating editor and admin may.
    const std::vector<Case> cases = {{"viewer", false, false}, {"editor", false, false}, {"editor", true, true}, {"admin", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.user + (c.mine ? " (creator)" : "")).toStdString());
        // letre_user is set to the case's user when the case is the creator, otherwise to admin.
        scalar("update samplet set letre_user=(select user_id from users where user_name='" + QString(c.mine ? c.user : "admin") +
               "') where sample_id=" + s + " returning 1");
        loginAs(c.user);
        user->prompter.clear();
        inEditor(s, [&] {
            for (const samples::ValueTable* t : tables()) {
                editor->selectNode(t->node);
                page(*t)->edit(t->fields[0].column)->setText("2");
                const QStringList sent = statementsDuring([&] { save(*t); });
                EXPECT_EQ(sent.isEmpty(), !c.saves) << t->table.toStdString();
                // "scratch" is never saved; the refresh must discard it whatever the rights.
                page(*t)->edit(t->fields[0].column)->setText("scratch");
                press(page(*t)->page(), "Refresh");
                settle();
                // After refresh: a saved "2"; otherwise ESR shows its seeded gain "1" and the
                // tables without a row show "".
                EXPECT_EQ(page(*t)->edit(t->fields[0].column)->text(), c.saves ? "2" : t == &samples::esrTable() ? "1"
                                                                                                                 : "");
            }
        });
        // A refused save gives one noRight notice per table, three in all.
        EXPECT_EQ(user->prompter.notices(), c.saves ? QStringList() : QStringList(3, msg::noRight));
        // Resets the rows between cases so each case starts from the seeded ESR row alone.
        scalar("delete from phisical_prop where sample_id=" + s + "; delete from faqta where sample_id=" + s + "; update esrt set gain=1 where sample_id=" + s + " returning 1");
    }
}
