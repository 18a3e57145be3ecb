// The sample editor's "History": every change of the sample and its sections,
// newest first, with who, what, and each field's old and new value, keys shown by
// their names; the filters by field and by user.

#include "core/history/concurrentdlg.h"
#include "core/history/historyw.h"
#include "samplewindows.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

using namespace samplestest;

namespace {

// Fixture for the History window tests: it turns the window's tree into plain text lines, opens
// the window the way a user does through the editor, and computes the width a column's text asks
// for, so the tests compare strings and pixel widths instead of walking widgets.
class HistoryWindow : public SampleWindows {
protected:
    // the window's lines as "who|what|field|old|new"
    static QStringList lines(core::HistoryWindow* w)
    {
        // Column 0 is not taken, so a line holds no time and a test need not know when a change
        // was made; an empty old value leaves two bars together, as in "Sample changed|Short
        // description||first".
        QStringList out;
        for (int i = 0; i < w->list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = w->list()->topLevelItem(i);
            out << QStringList{it->text(1), it->text(2), it->text(3), it->text(4), it->text(5)}.join('|');
        }
        return out;
    }
    // opens History from the editor of the sample and runs the handler on it
    void inHistory(const QString& id, std::function<void(core::HistoryWindow*)> handler)
    {
        // The handler is copied into the hook, so the hook stays valid after inHistory returns;
        // the checks run while the window is open, and the reject closes it so the click below can
        // return.
        user->modal.on("Thistory", [handler](QDialog* d) {
            handler(static_cast<core::HistoryWindow*>(d));
            d->reject();
        });
        inEditor(id, [&] { editor->historyButton()->click(); });
    }
    // shown as a user sees it, its columns fitted to the width it opened with
    static void showFitted(QWidget* w)
    {
        w->show();
        // The events are processed three times so the layout and column fitting queued by showing
        // have run before a test reads widths or scroll ranges.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // the width a column needs for its widest text and its title
    static int textWidth(QTreeView* v, int column)
    {
        // The call goes through a QAbstractItemView pointer because QTreeView redeclares
        // sizeHintForColumn as protected; the base class's public declaration still dispatches to
        // the tree's own override.
        const QAbstractItemView* asView = v;
        // The larger of the widest cell and the header title: a column whose values need 40 px but
        // whose title needs 95 px counts as 95.
        return std::max(asView->sizeHintForColumn(column), v->header()->sectionSizeHint(column));
    }
};

// Changes are made through separate connections logged in as two users, so the who column and the
// user filter have different names to tell apart; the change to another sample at the end must not
// appear.
TEST_F(HistoryWindow, ShowsTheWholeSampleNewestFirstWithNamesAndFilters)
{
    const QString s = addSample("Basalt", 3);
    // The new person's key is written into tnev_kod below, so the history has to show that field
    // by the person's name rather than its number.
    const QString person = scalar("insert into szemelyt (lastname, firstname) values ('Kis', 'Éva') returning nev_kod");
    auto anna = connectAs("editor");
    anna->exec(QString("update samplet set short_d = 'first', tnev_kod = %1 where sample_id = %2").arg(person, s));
    auto admin2 = connectAs("admin");
    admin2->exec("insert into phisical_prop (sample_id, density) values (" + s + ", 2.65)");
    const QString meres = admin2->open("insert into meresek (id, tipus) values (" + s + ", 331) returning meres_id").text(0, 0);
    anna->exec(QString("insert into meres_nev values (%1, %2)").arg(meres, person));
    // another sample's change is not shown
    const QString other = addSample("Other", 3);
    anna->exec("update samplet set short_d = 'elsewhere' where sample_id = " + other);

    inHistory(s, [&](core::HistoryWindow* w) {
        const QStringList all = lines(w);
        const QString text = all.join('\n');
        // indexOf gives -1 for a line that is not there; the ASSERT below stops on that before the
        // positions are compared.
        const qsizetype person = all.indexOf("Kovács Anna|Person of a measurement added|Person||Kis, Éva");
        const qsizetype density = all.indexOf("Administrator|Physical properties added|Density(g/cm3)||2.65");
        const qsizetype shortD = all.indexOf("Kovács Anna|Sample changed|Short description||first");
        EXPECT_TRUE(all.contains("Kovács Anna|Sample changed|Stored by||Kis, Éva")) << text.toStdString();
        ASSERT_TRUE(person >= 0 && density >= 0 && shortD >= 0) << text.toStdString();
        // A lower index is a higher row: the meres_nev insert was last, so it must come before the
        // density, which must come before the first update.
        EXPECT_LT(person, density) << "newest first";
        EXPECT_LT(density, shortD) << "newest first";
        EXPECT_FALSE(all.join('\n').contains("elsewhere"));

        w->userFilter()->setCurrentIndex(w->userFilter()->findText("Administrator"));
        for (const QString& l : lines(w)) EXPECT_TRUE(l.startsWith("Administrator|")) << l.toStdString();
        // Back to index 0 before the field filter is set, so the user filter no longer hides the
        // editor user's line expected below.
        w->userFilter()->setCurrentIndex(0);
        // The field filter's items carry the column name as their data, so the entry is looked up
        // by short_d, not by its caption.
        w->fieldFilter()->setCurrentIndex(w->fieldFilter()->findData("short_d"));
        EXPECT_EQ(lines(w), QStringList{"Kovács Anna|Sample changed|Short description||first"});
    });
}

TEST_F(HistoryWindow, AKeyOfAnEntryDeletedSinceShowsTheNameItHad)
{
    const QString s = addSample("Tuff", 3);
    const QString kis = scalar("insert into szemelyt (lastname, firstname) values ('Kis', 'Éva') returning nev_kod");
    const QString nagy = scalar("insert into szemelyt (lastname, firstname) values ('Nagy', 'Ede') returning nev_kod");
    auto anna = connectAs("editor");
    // The keys are set and then cleared, giving one line that adds each name and one that removes
    // it; deleting the person rows afterwards leaves their names only in the history.
    anna->exec(QString("update samplet set tnev_kod = %1, sznev_kod = %2 where sample_id = %3").arg(kis, nagy, s));
    anna->exec(QString("update samplet set tnev_kod = null, sznev_kod = null where sample_id = %1").arg(s));
    anna->exec(QString("delete from szemelyt where nev_kod in (%1, %2)").arg(kis, nagy));
    // Nagy was deleted before the history was kept: only the key is known
    scalar(QString("delete from history where table_name = 'szemelyt' and row_key = '%1' returning 1").arg(nagy));

    inHistory(s, [&](core::HistoryWindow* w) {
        const QStringList all = lines(w);
        const QString text = all.join('\n');
        // A key whose row is gone shows the name the history kept, with "(deleted)" after it, on
        // the line that set it and on the line that cleared it.
        EXPECT_TRUE(all.contains("Kovács Anna|Sample changed|Stored by||Kis, Éva (deleted)")) << text.toStdString();
        EXPECT_TRUE(all.contains("Kovács Anna|Sample changed|Stored by|Kis, Éva (deleted)|")) << text.toStdString();
        // For the person whose history rows were removed above only the number is left, so it
        // shows as "(deleted entry N)" with the key.
        EXPECT_TRUE(all.contains("Kovács Anna|Sample changed|Sampled by||(deleted entry " + nagy + ")")) << text.toStdString();
    });
}

TEST_F(HistoryWindow, OpensASampleWithAThousandChangesInUnderAThirdOfASecond)
{
    const QString s = addSample("Busy", 3);
    auto anna = connectAs("editor");
    // One do block runs the thousand updates in a single statement; each update is its own change,
    // as the count checked below shows.
    anna->exec(QString("do $$ begin for i in 1..1000 loop update samplet set short_d = 'v' || i where sample_id = %1; end loop; end $$")
                   .arg(s));
    // Built directly instead of through the editor, so the timer covers load() alone and not
    // opening the editor or the dialog hooks.
    core::HistoryWindow w("Busy", {{{}, "sample", s}});
    QElapsedTimer t;
    t.start();
    w.load();
    const qint64 ms = t.elapsed();
    EXPECT_GT(w.list()->topLevelItemCount(), 1000);  // the thousand changes and the fields of the sample's insert
    EXPECT_LT(ms, 300);
    RecordProperty("history_load_ms", int(ms));
}

TEST_F(HistoryWindow, IsTitledByTheSampleNameAndListsAnAddedRowsDataNotItsKeys)
{
    const QString s = addSample("Marble", 1);
    auto anna = connectAs("editor");
    const QString m = anna->open("insert into meresek (id, tipus, mit_mer) values (" + s + ", 332, 1) returning meres_id").text(0, 0);
    anna->exec(QString("insert into samp_miner (sample_id, jarulek_kod, ertek, meres_id) values (%1, 1, '++', %2)").arg(s, m));
    const QString alk = anna->open("insert into alk_met (sample_id, met_id) values (" + s + ", 1) returning alkmet_id").text(0, 0);
    anna->exec(QString("insert into met_elem (alkmet_id, elem_kod, sample_id, ertek) values (%1, 14, %2, 51.2)").arg(alk, s));
    // The mineral row is deleted again so the history also has a deleted line, with the mineral as
    // its old value.
    anna->exec("delete from samp_miner where meres_id = " + m);
    // renamed after the editor read it: the title names the sample as it is now
    inEditor(s, [&] {
        // Run on another connection; a title taken from the name the editor loaded would still
        // read "History - Marble".
        anna->exec("update samplet set sample_name = 'Grey marble' where sample_id = " + s);
        user->modal.on("Thistory", [&](QDialog* d) {
            auto* w = static_cast<core::HistoryWindow*>(d);
            EXPECT_EQ(w->windowTitle(), "History - Grey marble");
            const QStringList all = lines(w);
            const QString text = all.join('\n');
            for (const char* line : {"Kovács Anna|Measurement added|Measurement type||Microscopical",
                                     "Kovács Anna|Measurement added|Measured material||Bulk",
                                     "Kovács Anna|Mineral (microscopic) added|Mineral||Actinolite",
                                     "Kovács Anna|Mineral (microscopic) added|Value||++",
                                     "Kovács Anna|Mineral (microscopic) deleted|Mineral|Actinolite|",
                                     "Kovács Anna|Chemical analysis added|Method||XRF (X-ray fluorescence)",
                                     "Kovács Anna|Analysed value added|Element||Si",
                                     "Kovács Anna|Analysed value added|Value||51.2",
                                     "Kovács Anna|Sample changed|Sample name|Marble|Grey marble"})
                EXPECT_TRUE(all.contains(QString::fromUtf8(line))) << line << "\n"
                                                                   << text.toStdString();
            // an added row's fields in the order of the table, which is the windows' order; times as the program shows them
            for (const core::ChangeEntry& e : w->entries()) {
                if (e.what != "Sample added") continue;
                QStringList fields;
                for (const core::FieldChange& f : e.fields) fields << f.caption + "=" + f.newValue;
                // The expected list is exactly the added row's fields in order; any key or further
                // column listed would make it differ.
                EXPECT_EQ(fields, QStringList({"Sample name=Marble", "Sample type=Geological", "Created by=Administrator",
                                               "Created=2024.03.05 10:20:30"}));
            }
            // the row's own key, the sample's, the measurement's and the analysis' are not the user's data
            for (const core::ChangeEntry& e : w->entries())
                for (const core::FieldChange& f : e.fields)
                    EXPECT_FALSE(QStringList({"samp_miner_id", "sample_id", "meres_id", "alkmet_id", "metelem_id", "id"}).contains(f.column))
                        << e.what.toStdString() << ": " << f.column.toStdString();
            d->reject();
        });
        editor->historyButton()->click();
    });
}

TEST_F(HistoryWindow, EveryRecordedColumnHasItsCaptionItsKeysLeftOutAndItsReferencesNamed)
{
    // every table the triggers record and its columns as the history holds them
    // (generated ones are not recorded); a generated key of the table, and the
    // columns that name the sample or the owner record, are keys an added row does
    // not list; a column that refers to another table's entry, directly or through
    // a generated column made of it, is shown by the entry's name
    const db::Dataset d = dm->conn().open(R"(
        with tracked as (
          select c.oid, c.relname, encode(t.tgargs, 'escape') as args
          from pg_trigger t join pg_class c on c.oid = t.tgrelid where t.tgname = 'history_upd_key'),
        refers as (
          select k.conrelid as rel, coalesce(dep.refobjsubid, k.conkey[1]) as attnum
          from pg_constraint k
          left join pg_attribute g on g.attrelid = k.conrelid and g.attnum = k.conkey[1] and g.attgenerated <> ''
          left join pg_attrdef ad on ad.adrelid = g.attrelid and ad.adnum = g.attnum
          left join pg_depend dep on dep.classid = 'pg_attrdef'::regclass and dep.objid = ad.oid
               and dep.refclassid = 'pg_class'::regclass and dep.refobjid = k.conrelid and dep.refobjsubid > 0
          where k.contype = 'f' and cardinality(k.conkey) = 1)
        select r.relname as tbl, a.attname as col,
          (a.attname in (split_part(r.args, '\000', 2), split_part(r.args, '\000', 3))
           or exists(select 1 from pg_index i join pg_attrdef ad on ad.adrelid = i.indrelid and ad.adnum = a.attnum
                     where i.indrelid = r.oid and i.indisprimary and i.indnatts = 1 and i.indkey[0] = a.attnum
                       and pg_get_expr(ad.adbin, ad.adrelid) like 'nextval(%')) as is_key,
          exists(select 1 from refers f where f.rel = r.oid and f.attnum = a.attnum) as refers
        from tracked r join pg_attribute a on a.attrelid = r.oid and a.attnum > 0 and not a.attisdropped and a.attgenerated = ''
        order by 1, 2)");
    // More than 300 columns and, below, more than 50 tables keep the check meaningful: an empty or
    // near-empty result would let every empty list below pass.
    ASSERT_GT(d.rowCount(), 300);
    QStringList tables, uncaptioned, listedKeys, unnamed;
    for (int r = 0; r < d.rowCount(); ++r) {
        const QString table = d.text(r, "tbl"), column = d.text(r, "col");
        // is_key is true for a column named as the trigger's second or third argument, or for a
        // single-column primary key whose default calls nextval; refers is true for the one column
        // of a foreign key or for the column a generated foreign-key column is computed from.
        const bool isKey = d.value(r, "is_key").toBool(), refers = d.value(r, "refers").toBool();
        if (!tables.contains(table)) tables << table;
        if (!core::hasFieldCaption(table, column)) uncaptioned << table + "." + column;
        if (isKey && core::listedWhenAddedOrDeleted(table, column)) listedKeys << table + "." + column;
        // References that are also keys are not checked for value names, as they count among the
        // keys above.
        if (refers && !isKey && !core::hasValueNames(table, column)) unnamed << table + "." + column;
    }
    EXPECT_GT(tables.size(), 50);
    QStringList untitled;
    for (const QString& t : tables)
        if (!core::hasTableCaption(t)) untitled << t;
    EXPECT_EQ(untitled, QStringList()) << "tables the history names by their own names";
    EXPECT_EQ(uncaptioned, QStringList()) << "columns the history shows by their own names";
    EXPECT_EQ(listedKeys, QStringList()) << "keys an added or deleted row lists as fields";
    EXPECT_EQ(unnamed, QStringList()) << "references shown as bare keys";
}

TEST_F(HistoryWindow, OpensAsWideAsItsColumnsNeedWithinTheScreen)
{
    const QString s = addSample("Wide", 1);
    auto anna = connectAs("editor");
    anna->exec("update samplet set short_d = 'short' where sample_id = " + s);
    // Nine tenths of the available width, multiplied first so the integer division keeps
    // precision: 1920 px of free width gives 1728 px.
    const int room = QApplication::primaryScreen()->availableGeometry().width() * 9 / 10;
    {
        // Kept in its own block so the first window is destroyed before the second is built.
        core::HistoryWindow w("Wide", {{{}, "sample", s}});
        w.load();
        showFitted(&w);
        EXPECT_LE(w.width(), room);
        EXPECT_EQ(w.list()->horizontalScrollBar()->maximum(), 0) << "no sideways scroll";
        for (int c = 0; c < w.list()->columnCount(); ++c) EXPECT_GE(w.list()->columnWidth(c), textWidth(w.list(), c)) << c;
    }
    // a value wider than the screen: the window takes the room it has, the value is
    // cut (whole in its tooltip) and the short columns stay whole
    const QString longText = QString("calcite vein ").repeated(60).trimmed();
    anna->exec("update samplet set description = '" + longText + "' where sample_id = " + s);
    core::HistoryWindow w("Wide", {{{}, "sample", s}});
    w.load();
    showFitted(&w);
    // The window fills the room to within two pixels.
    EXPECT_GE(w.width(), room - 2);
    EXPECT_LE(w.width(), room);
    EXPECT_EQ(w.list()->horizontalScrollBar()->maximum(), 0);
    // Columns 0 to 3 still get their full width; column 5, the new value, is the one made
    // narrower.
    for (int c = 0; c < 4; ++c) EXPECT_GE(w.list()->columnWidth(c), textWidth(w.list(), c)) << c;
    const QTreeWidgetItem* top = w.list()->topLevelItem(0);
    EXPECT_EQ(top->text(5), longText);
    EXPECT_LT(w.list()->columnWidth(5), textWidth(w.list(), 5));
    EXPECT_EQ(top->toolTip(5), longText);
}

TEST_F(HistoryWindow, TheQuestionOfAConcurrentChangeOpensAsWideAsItsColumnsNeed)
{
    core::ChangeEntry e;
    e.who = "Kovács Anna";
    e.when = "2024.05.31 14:02:11";
    e.action = "U";
    e.what = "Sample changed";
    const QString theirs = "Grey banded marble, fine to medium grained, with two calcite veins";
    e.fields = {{"short_d", "Short description", "Grey marble", theirs}, {"locality_id", "Locality", "Mátra", "Bükk"}};
    core::ConcurrentChange change;
    change.changes = {e};
    const int room = QApplication::primaryScreen()->availableGeometry().width() * 9 / 10;
    {
        // a change that fits the screen: every column whole, the new value without a sideways scroll
        core::ChangeEntry small = e;
        // A copy of the same entry with only the short locality field, so all its columns fit
        // within room.
        small.fields = {{"locality_id", "Locality", "Mátra", "Bükk"}};
        core::ConcurrentDialog d(core::ConcurrentChange{false, false, {small}});
        showFitted(&d);
        EXPECT_LE(d.width(), room);
        EXPECT_EQ(d.changes()->horizontalScrollBar()->maximum(), 0);
        for (int c = 0; c < d.changes()->columnCount(); ++c) EXPECT_GE(d.changes()->columnWidth(c), textWidth(d.changes(), c)) << c;
    }
    core::ConcurrentDialog d(change);
    showFitted(&d);
    int content = 0;
    // content is what the columns would need side by side; the ASSERT makes sure it exceeds room,
    // or the checks on giving way below would test nothing.
    for (int c = 0; c < d.changes()->columnCount(); ++c) content += textWidth(d.changes(), c);
    ASSERT_GT(content, room) << "wider than the screen: the values give way";
    EXPECT_GE(d.width(), room - 2);
    EXPECT_LE(d.width(), room);
    EXPECT_EQ(d.changes()->horizontalScrollBar()->maximum(), 0);
    for (int c = 0; c < 4; ++c) EXPECT_GE(d.changes()->columnWidth(c), textWidth(d.changes(), c)) << "who, when, what, field whole: " << c;
    const QTreeWidgetItem* first = d.changes()->topLevelItem(0);
    ASSERT_EQ(first->text(5), theirs);
    // The new value's column is narrower than its text and the whole text is kept in the tooltip.
    EXPECT_LT(d.changes()->columnWidth(5), textWidth(d.changes(), 5));
    EXPECT_EQ(first->toolTip(5), theirs);
}

}  // namespace
