// The sample editor's "History": every change of the sample and its sections,
// newest first, with who, what, and each field's old and new value, keys shown by
// their names; the filters by field and by user.

#include "core/history/historyw.h"
#include "samplewindows.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTreeWidget>

using namespace samplestest;

namespace {

class HistoryWindow : public SampleWindows {
protected:
    // the window's lines as "who|what|field|old|new"
    static QStringList lines(core::HistoryWindow* w)
    {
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
        user->modal.on("Thistory", [handler](QDialog* d) {
            handler(static_cast<core::HistoryWindow*>(d));
            d->reject();
        });
        inEditor(id, [&] { editor->historyButton()->click(); });
    }
};

TEST_F(HistoryWindow, ShowsTheWholeSampleNewestFirstWithNamesAndFilters)
{
    const QString s = addSample("Basalt", 3);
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
        const qsizetype person = all.indexOf("Kovács Anna|Person of a measurement added|Person||Kis, Éva");
        const qsizetype density = all.indexOf("Administrator|Physical properties added|density||2.65");
        const qsizetype shortD = all.indexOf("Kovács Anna|Sample changed|Short description||first");
        EXPECT_TRUE(all.contains("Kovács Anna|Sample changed|Stored by||Kis, Éva")) << text.toStdString();
        ASSERT_TRUE(person >= 0 && density >= 0 && shortD >= 0) << text.toStdString();
        EXPECT_LT(person, density) << "newest first";
        EXPECT_LT(density, shortD) << "newest first";
        EXPECT_FALSE(all.join('\n').contains("elsewhere"));

        w->userFilter()->setCurrentIndex(w->userFilter()->findText("Administrator"));
        for (const QString& l : lines(w)) EXPECT_TRUE(l.startsWith("Administrator|")) << l.toStdString();
        w->userFilter()->setCurrentIndex(0);
        w->fieldFilter()->setCurrentIndex(w->fieldFilter()->findData("short_d"));
        EXPECT_EQ(lines(w), QStringList{"Kovács Anna|Sample changed|Short description||first"});
    });
}

TEST_F(HistoryWindow, OpensASampleWithAThousandChangesInUnderAThirdOfASecond)
{
    const QString s = addSample("Busy", 3);
    auto anna = connectAs("editor");
    anna->exec(QString("do $$ begin for i in 1..1000 loop update samplet set short_d = 'v' || i where sample_id = %1; end loop; end $$")
                   .arg(s));
    core::HistoryWindow w("Busy", {{{}, "sample", s}});
    QElapsedTimer t;
    t.start();
    w.load();
    const qint64 ms = t.elapsed();
    EXPECT_GT(w.list()->topLevelItemCount(), 1000);  // the thousand changes and the fields of the sample's insert
    EXPECT_LT(ms, 300);
    RecordProperty("history_load_ms", int(ms));
}

}  // namespace
