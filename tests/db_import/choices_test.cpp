// The import window as the user works the names its lists lack, a value for
// every row, analyses in groups and a kept mapping: choices made in the check
// step's list decide the check that runs again, and the import writes them.

#include "core/datam.h"
#include "exchange/import/importwin.h"
#include "exchange/import/mappingstep.h"
#include "exchange/import/namechoices.h"
#include "support/windowtest.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace exchange;

namespace {

class ImportChoices : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        loginAs("editor");
        admin().exec("insert into localityt (loc_name) values ('Apex Basalt'),('Twin'),('Twin')");
        path = dir.filePath("lab.csv");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Name,Locality,SiO2,Rb\nA,Apex Basalt / New Fm,50,12\nB,Twin,51,13\nC,Apex Basalt / New Fm,52,\n");
        f.close();
        w = open();
    }

    std::unique_ptr<ImportWindow> open()
    {
        auto win = std::make_unique<ImportWindow>();
        win->openFile(path);
        win->goToStep(1);
        return win;
    }

    QString summary() const
    {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().startsWith("Good rows:")) return l->text();
        return {};
    }

    QString path;
    QTemporaryDir dir;
    std::unique_ptr<ImportWindow> w;
};

}  // namespace

TEST_F(ImportChoices, UnknownAndAmbiguousNamesAreListedOnceAndTheChoicesDecideTheNextCheck)
{
    w->goToStep(2);
    EXPECT_TRUE(summary().startsWith("Good rows: 0    Faulty rows: 3")) << summary().toStdString();
    QTableWidget* names = w->nameChoices()->grid();
    ASSERT_EQ(names->rowCount(), 2);
    EXPECT_EQ(names->item(0, 1)->text(), "Apex Basalt / New Fm (found down to \"Apex Basalt\")");
    EXPECT_EQ(names->item(0, 2)->text(), "2");
    EXPECT_EQ(names->item(1, 1)->text(), "Twin (2 entries)");
    // an ambiguous name offers no new entry, only its own entries to pick from
    auto* twinChoice = static_cast<QComboBox*>(names->cellWidget(1, 3));
    EXPECT_EQ(twinChoice->findText("Create it"), -1);

    w->nameChoices()->choose(choiceKey(Field::Locality, "Apex Basalt / New Fm"), NameChoice::Create);
    const QString twin = scalar("select min(locality_id) from localityt where loc_name='Twin'");
    w->nameChoices()->choose(choiceKey(Field::Locality, "Twin"), NameChoice::Pick, "Twin");
    EXPECT_EQ(w->nameChoices()->choices().value(choiceKey(Field::Locality, "twin")).id, twin.toInt());
    emit w->nameChoices()->checkAgain();
    EXPECT_TRUE(summary().startsWith("Good rows: 3    Faulty rows: 0")) << summary().toStdString();
    EXPECT_EQ(names->rowCount(), 2);  // the decided names stay listed with their choices

    QPushButton* import = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Import") import = b;
    ASSERT_TRUE(import && import->isEnabled());
    import->click();
    EXPECT_EQ(scalar("select string_agg(s.sample_name||' '||l.loc_name,',' order by s.sample_name) from samplet s"
                     " join localityt l on l.locality_id=s.locality_id"),
              "A New Fm,B Twin,C New Fm");
    EXPECT_EQ(scalar("select count(*) from localityt where loc_name='New Fm' and import_batch is not null"), "1");
}

TEST_F(ImportChoices, AKeptMappingIsOfferedForTheSameHeadersWithItsGroupsAndValues)
{
    MappingStep* m = w->mappingStep();
    m->setGroup(3, 2);  // Rb: a second analysis
    ASSERT_FALSE(m->groupsGrid()->isHidden());
    ASSERT_EQ(m->groupsGrid()->rowCount(), 2);
    static_cast<QLineEdit*>(m->groupsGrid()->cellWidget(1, 3))->setText("2019-05-06");
    m->setConstant(Field::Description, "old project");
    m->saveAs("Lab sheet");

    auto again = open();
    MappingStep* n = again->mappingStep();
    EXPECT_EQ(n->savedBox()->currentText(), "Lab sheet");
    bool offered = false;
    for (QLabel* l : n->findChildren<QLabel*>()) offered |= l->text().contains("kept for a file with these headers");
    EXPECT_TRUE(offered);
    EXPECT_EQ(n->groupsGrid()->rowCount(), 1);  // not applied until "Use"
    n->useSaved();
    ASSERT_EQ(n->groupsGrid()->rowCount(), 2);
    EXPECT_EQ(static_cast<QLineEdit*>(n->groupsGrid()->cellWidget(1, 3))->text(), "2019-05-06");
    const ImportSettings s = n->settings(ImportKind::NewSamples, false);
    EXPECT_EQ(s.columns[3].group, 1);
    EXPECT_EQ(s.constants.value(Field::Description), "old project");
    EXPECT_EQ(s.groupConstants.value(1).value(Field::AnalysisDate), "2019-05-06");

    user->prompter.answer(true);
    n->deleteSaved();
    EXPECT_EQ(scalar("select count(*) from import_mapping"), "0");
}
