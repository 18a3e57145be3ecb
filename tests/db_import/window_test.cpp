// The import window's check step as the user works it: the elements the chosen
// method does not cover are named, "Add to method" adds them and checks again,
// "Leave those columns out" unmaps them instead.

#include "core/datam.h"
#include "exchange/import/importwin.h"
#include "support/windowtest.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace exchange;

namespace {

class ImportWin : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        loginAs("editor");
        admin().exec("insert into localityt (loc_name) values ('Apex Basalt')");
        xrf = scalar("select metod_id from metodt where metod_name like 'XRF%'");
        admin().exec("delete from met_elem_megfelel where met_id=" + xrf);
        admin().exec("insert into met_elem_megfelel (met_id,elem_kod) select " + xrf +
                     ",elem_kod from elemt where elem_nev='SiO2'");
        const QString path = dir.filePath("lab.csv");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Name,Locality,SiO2,Rb\nA,Apex Basalt,50,12\nB,Apex Basalt,51,13\n");
        f.close();
        w = std::make_unique<ImportWindow>();
        w->openFile(path);
        w->goToStep(1);
        w->constantBox(Field::Method)->setCurrentText(scalar("select metod_name from metodt where metod_id=" + xrf));
        w->goToStep(2);
    }

    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    QString summary() const { return summaryLabel() ? summaryLabel()->text() : QString(); }
    QLabel* summaryLabel() const
    {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().startsWith("Good rows:")) return l;
        return nullptr;
    }

    QTemporaryDir dir;
    QString xrf;
    std::unique_ptr<ImportWindow> w;
};

}  // namespace

TEST_F(ImportWin, AddToMethodAddsTheUncoveredElementsAndChecksAgain)
{
    ASSERT_TRUE(summaryLabel());
    EXPECT_TRUE(summary().contains("Elements the method does not cover: Rb")) << summary().toStdString();
    QPushButton* add = button("Add to method");
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->isHidden());
    add->click();
    EXPECT_EQ(scalar("select string_agg(e.elem_nev,',' order by e.elem_nev) from met_elem_megfelel m join elemt e"
                     " using (elem_kod) where m.met_id=" +
                     xrf),
              "Rb,SiO2");
    EXPECT_FALSE(summary().contains("does not cover")) << summary().toStdString();
    EXPECT_TRUE(add->isHidden());
}

TEST_F(ImportWin, LeavingTheColumnsOutUnmapsThemAndWritesNothingToTheMethod)
{
    QPushButton* leave = button("Leave those columns out");
    ASSERT_TRUE(leave);
    leave->click();
    EXPECT_FALSE(summary().contains("does not cover")) << summary().toStdString();
    const auto* rb = static_cast<QComboBox*>(w->mappingGrid()->cellWidget(3, 2));
    EXPECT_EQ(rb->currentData().toInt(), int(Field::None));
    EXPECT_EQ(scalar("select count(*) from met_elem_megfelel where met_id=" + xrf), "1");
}

// An 8-bit text table holds no NUL byte: a file that does is refused as it opens,
// once, and no later step runs on it (each "Next" repeats only that a readable
// file is missing); nothing is written.
TEST_F(ImportWin, AFileWithANulByteIsRefusedOnceAndNoStepRunsOnIt)
{
    const QString path = dir.filePath("nul.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("Name,Locality\nA\0B,Apex Basalt\n", 30));
    f.close();
    user->prompter.clear();
    ImportWindow v;
    v.openFile(path);
    EXPECT_EQ(user->prompter.notices(), QStringList{"The file is not a text table: it holds binary data."});
    for (int step : {1, 2}) {
        user->prompter.clear();
        v.goToStep(step);
        EXPECT_EQ(user->prompter.notices(), QStringList{"Choose a file with a header row first."}) << step;
    }
    EXPECT_EQ(v.checkGrid()->rowCount(), 0);
    EXPECT_EQ(scalar("select count(*) from samplet"), "0");
}
