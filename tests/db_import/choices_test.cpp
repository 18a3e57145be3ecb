// The import window as the user works the names its lists lack, a value for
// every row, analyses in groups and a kept mapping: choices made in the check
// step's list decide the check that runs again, and the import writes them.

#include "core/datam.h"
#include "exchange/import/importundo.h"
#include "exchange/import/importwin.h"
#include "exchange/import/mappingstep.h"
#include "exchange/import/namechoices.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace exchange;

namespace {

// The fixture makes "Twin" ambiguous by inserting it twice. Rows A and C share the locality "Apex
// Basalt / New Fm", which has no entry, and C's Rb is empty.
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
        // Each test starts with the window already at step 1 on lab.csv.
        w = open();
    }

    // An empty file name means the fixture's lab.csv.
    std::unique_ptr<ImportWindow> open(const QString& file = {})
    {
        auto win = std::make_unique<ImportWindow>();
        win->openFile(file.isEmpty() ? path : file);
        win->goToStep(1);
        return win;
    }

    // A failed open is only recorded, and the path is still returned. The QFile is flushed and
    // closed when it goes out of scope, before the path is used.
    QString write(const QString& name, const QByteArray& text)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return p;
    }

    // Returns empty text when no label starts with "Good rows:", so a failed startsWith check
    // prints an empty summary.
    static QString summaryOf(ImportWindow* win)
    {
        for (QLabel* l : win->findChildren<QLabel*>())
            if (l->text().startsWith("Good rows:")) return l->text();
        return {};
    }
    QString summary() const { return summaryOf(w.get()); }

    // Returns null when there is no "Import" button; callers check before they click.
    static QPushButton* importButton(ImportWindow* win)
    {
        for (QPushButton* b : win->findChildren<QPushButton*>())
            if (b->text() == "Import") return b;
        return nullptr;
    }

    // the choice box of a listed name
    static QComboBox* choiceBox(ImportWindow* win, const QString& key)
    {
        // Matches the key stored in column 0 under Qt::UserRole and returns the widget in column
        // 3. The cast assumes that cell holds a QComboBox.
        QTableWidget* g = win->nameChoices()->grid();
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->data(Qt::UserRole).toString() == key) return static_cast<QComboBox*>(g->cellWidget(r, 3));
        return nullptr;
    }

    // The window is destroyed first and the temporary directory after it, since members go in
    // reverse order, so the directory's files are removed only after the window is gone.
    QString path;
    QTemporaryDir dir;
    std::unique_ptr<ImportWindow> w;
};

}  // namespace

TEST_F(ImportChoices, UnknownAndAmbiguousNamesAreListedOnceAndTheChoicesDecideTheNextCheck)
{
    w->goToStep(2);
    // All three rows are faulty because no row's locality resolves to one entry.
    EXPECT_TRUE(summary().startsWith("Good rows: 0    Faulty rows: 3")) << summary().toStdString();
    QTableWidget* names = w->nameChoices()->grid();
    // Two names, though "Apex Basalt / New Fm" appears in two rows; column 2 shows its row count,
    // "2".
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
    // The choice is found with the lower-case key "twin", and its id is the smaller of the two
    // Twin ids.
    EXPECT_EQ(w->nameChoices()->choices().value(choiceKey(Field::Locality, "twin")).id, twin.toInt());
    // Emitting checkAgain reruns the check with the choices made so far.
    emit w->nameChoices()->checkAgain();
    EXPECT_TRUE(summary().startsWith("Good rows: 3    Faulty rows: 0")) << summary().toStdString();
    EXPECT_EQ(names->rowCount(), 2);  // the decided names stay listed with their choices

    // Keeps the last button labelled "Import", if there are several.
    QPushButton* import = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Import") import = b;
    ASSERT_TRUE(import && import->isEnabled());
    import->click();
    // The created locality is named "New Fm", the part after "Apex Basalt / ", and A and C share
    // it.
    EXPECT_EQ(scalar("select string_agg(s.sample_name||' '||l.loc_name,',' order by s.sample_name) from samplet s"
                     " join localityt l on l.locality_id=s.locality_id"),
              "A New Fm,B Twin,C New Fm");
    // Only one entry is created for both rows, and it is tagged with the import's batch.
    EXPECT_EQ(scalar("select count(*) from localityt where loc_name='New Fm' and import_batch is not null"), "1");
}

TEST_F(ImportChoices, AKeptMappingIsOfferedForTheSameHeadersWithItsGroupsAndValues)
{
    MappingStep* m = w->mappingStep();
    // Column 3 is Rb (Name, Locality, SiO2, Rb), so the grid gets a second row for its analysis.
    m->setGroup(3, 2);  // Rb: a second analysis
    ASSERT_FALSE(m->groupsGrid()->isHidden());
    ASSERT_EQ(m->groupsGrid()->rowCount(), 2);
    // Cells 3 and 4 of that row are read back below as the analysis date and the external id.
    static_cast<QLineEdit*>(m->groupsGrid()->cellWidget(1, 3))->setText("2019-05-06");
    static_cast<QLineEdit*>(m->groupsGrid()->cellWidget(1, 4))->setText("ICP run 7");
    m->setConstant(Field::Description, "old project");
    m->saveAs("Lab sheet");

    auto again = open();
    MappingStep* n = again->mappingStep();
    EXPECT_EQ(n->savedBox()->currentText(), "Lab sheet");
    bool offered = false;
    for (QLabel* l : n->findChildren<QLabel*>()) offered |= l->text().contains("kept for a file with these headers");
    EXPECT_TRUE(offered);
    // The kept mapping is only offered: until useSaved, the grid keeps its one default row.
    EXPECT_EQ(n->groupsGrid()->rowCount(), 1);  // not applied until "Use"
    n->useSaved();
    ASSERT_EQ(n->groupsGrid()->rowCount(), 2);
    EXPECT_EQ(static_cast<QLineEdit*>(n->groupsGrid()->cellWidget(1, 3))->text(), "2019-05-06");
    EXPECT_EQ(static_cast<QLineEdit*>(n->groupsGrid()->cellWidget(1, 4))->text(), "ICP run 7");
    const ImportSettings s = n->settings(ImportKind::NewSamples, false);
    // The grid's second row comes back as group 1, the same key as in groupConstants.
    EXPECT_EQ(s.columns[3].group, 1);
    EXPECT_EQ(s.constants.value(Field::Description), "old project");
    EXPECT_EQ(s.groupConstants.value(1).value(Field::AnalysisDate), "2019-05-06");
    EXPECT_EQ(s.groupConstants.value(1).value(Field::ExternalId), "ICP run 7");

    // Answers yes to the confirmation deleteSaved asks for.
    user->prompter.answer(true);
    n->deleteSaved();
    EXPECT_EQ(scalar("select count(*) from import_mapping"), "0");
}

TEST_F(ImportChoices, UseTakesTheKindOfImportAndTheDecimalCommaTheMappingWasKeptWith)
{
    const QString held = scalar("insert into samplet (sample_name,mint_jel,locality_id) select 'Held',1,locality_id"
                                " from localityt where loc_name='Apex Basalt' returning sample_id");
    // A semicolon-separated file whose "51,5" is valid only when read with a decimal comma.
    const QString lab = write("results.csv", "Sample key;SiO2\n" + held.toUtf8() + ";51,5\n");
    auto first = std::make_unique<ImportWindow>();
    first->openFile(lab);
    first->kindBox()->setCurrentIndex(1);  // analyses of samples in the database
    first->decimalCommaBox()->setChecked(true);
    first->goToStep(1);
    first->mappingStep()->saveAs("Lab results");

    // Opened as new samples without a decimal comma, so the two assertions after it show that only
    // useSaved changes them.
    auto again = open(lab);  // new samples, no decimal comma: the window's defaults
    ASSERT_EQ(again->kindBox()->currentIndex(), 0);
    ASSERT_FALSE(again->decimalCommaBox()->isChecked());
    again->mappingStep()->useSaved();
    EXPECT_EQ(again->kindBox()->currentIndex(), 1);
    EXPECT_TRUE(again->decimalCommaBox()->isChecked());
    // For analyses of existing samples, the Type constant cannot be set.
    EXPECT_FALSE(again->constantBox(Field::Type)->isEnabled());
    // checked as analyses of the held sample, "51,5" read with its comma
    again->goToStep(2);
    EXPECT_TRUE(summaryOf(again.get()).startsWith("Good rows: 1    Faulty rows: 0")) << summaryOf(again.get()).toStdString();
    ASSERT_TRUE(importButton(again.get()) && importButton(again.get())->isEnabled());
    importButton(again.get())->click();
    // The value is stored as 51.5 on the held sample, and no new sample is written.
    EXPECT_EQ(scalar("select string_agg(sample_id||' '||ertek,',') from met_elem"), held + " 51.5");
    EXPECT_EQ(scalar("select count(*) from samplet"), "1");
}

TEST_F(ImportChoices, MunsellCodesCanBeCreatedWhileTypesAndRalNumbersSayWhyNot)
{
    const QString anthracite = scalar("select concat_ws(' ',ral_id,color) from ralt where ral_id=7016");
    const QString other = scalar("select mint_jelnev from mint_jel where mint_kod=3");
    // Unknown values for type, Munsell code and RAL number in one row, so that row is faulty.
    auto win = open(write("colours.csv", "Name,Locality,Type,Munsell,RAL\nA,Apex Basalt,Meteorite,10YR 9/9,9999\n"));
    win->goToStep(2);
    EXPECT_TRUE(summaryOf(win.get()).startsWith("Good rows: 0    Faulty rows: 1"));
    const QString type = choiceKey(Field::Type, "Meteorite"), munsell = choiceKey(Field::Munsell, "10YR 9/9"),
                  ral = choiceKey(Field::Ral, "9999");
    for (const QString& key : {type, munsell, ral}) ASSERT_TRUE(choiceBox(win.get(), key)) << key.toStdString();
    // Of the three, only the Munsell code offers "Create it".
    EXPECT_GE(choiceBox(win.get(), munsell)->findText("Create it"), 0);
    EXPECT_EQ(choiceBox(win.get(), type)->findText("Create it"), -1);
    EXPECT_EQ(choiceBox(win.get(), ral)->findText("Create it"), -1);
    // the window says why
    QLabel* note = win->nameChoices()->note();
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains("types are fixed")) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains("RAL entry needs its colour's name")) << note->text().toStdString();
    // The RAL choice box shows the same reason as its tooltip.
    EXPECT_EQ(choiceBox(win.get(), ral)->toolTip(), whyNotCreatable(Field::Ral));

    win->nameChoices()->choose(munsell, NameChoice::Create);
    win->nameChoices()->choose(ral, NameChoice::Pick, anthracite);
    win->nameChoices()->choose(type, NameChoice::Pick, other);
    emit win->nameChoices()->checkAgain();
    EXPECT_TRUE(summaryOf(win.get()).startsWith("Good rows: 1    Faulty rows: 0")) << summaryOf(win.get()).toStdString();
    ASSERT_TRUE(importButton(win.get())->isEnabled());
    importButton(win.get())->click();
    // "3 7016 10YR 9/9 true": the picked type code and RAL id, and a new Munsell code from the
    // same import batch as the sample.
    EXPECT_EQ(scalar("select concat_ws(' ',s.mint_jel,s.ral_id,m.munsell_kod,(m.import_batch=s.import_batch)::text) from samplet s"
                     " join munsellt m using (munsell_id)"),
              "3 7016 10YR 9/9 true");
    // the new code leaves with the undo, as the import's other entries do
    undoImport(dm->conn(), scalar("select batch_id from import_batch").toInt(), {}, dm->current_user_id);
    EXPECT_EQ(scalar("select count(*) from munsellt where munsell_kod='10YR 9/9'"), "0");
    // the list of imports keeps what the batch wrote beside when and by whom it was undone
    ImportsWindow list;
    list.reload();
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->item(0, 7)->text(), "1");
    EXPECT_EQ(list.grid()->item(0, 8)->text(), "0");
    // Column 9 ends with the name of the user who undid the import.
    EXPECT_TRUE(list.grid()->item(0, 9)->text().endsWith(" editor")) << list.grid()->item(0, 9)->text().toStdString();
}
