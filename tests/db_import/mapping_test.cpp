// What the mapping adds to an import, against a real server: isotope columns
// stored as the isotope page stores them, several analyses per row, names the
// lists lack created in the import's transaction (and taken back by its undo
// unless used by then), and mappings kept under a name.

#include "core/datam.h"
#include "exchange/import/importlookups.h"
#include "exchange/import/importrun.h"
#include "exchange/import/importundo.h"
#include "exchange/import/savedmapping.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>

using namespace exchange;
using testing_support::DbTest;

namespace {

// Each test starts logged in as "editor" with the chain Pilbara Craton, East Pilbara Greenstone
// Belt, Apex Basalt. Only the first two ids are kept; Apex Basalt is found by name.
class ImportMapping : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loginAs("editor");
        craton = scalar("insert into localityt (loc_name) values ('Pilbara Craton') returning locality_id");
        belt = scalar("insert into localityt (loc_name,upward) values ('East Pilbara Greenstone Belt'," + craton + ") returning locality_id");
        scalar("insert into localityt (loc_name,upward) values ('Apex Basalt'," + belt + ") returning locality_id");
    }

    // The header comes from the text's first line split on every comma, with no quote handling, so
    // headers here must not hold quoted commas. Isotopes are passed to autoSettings so that
    // isotope columns are mapped too.
    ImportJob job(const QByteArray& text, ImportKind kind)
    {
        const QString path = dir.filePath("file.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        ImportJob j;
        j.path = path;
        j.userId = dm->current_user_id;
        j.validOnly = false;
        const ImportLookups l = loadLookups(dm->conn(), kind);
        j.settings = autoSettings(kind, QString::fromUtf8(text.left(text.indexOf('\n'))).split(','), l.elements, l.isotopes);
        return j;
    }

    ImportResult run(const ImportJob& j) { return runImport(dm->conn(), loadLookups(dm->conn(), j.settings.kind), j, {}); }

    QTemporaryDir dir;
    QString craton, belt;
};

}  // namespace

// The test sets up a Held sample under the craton and two labs. It then imports one row of two
// isotopes and one element for that sample.
TEST_F(ImportMapping, IsotopesGoUnderAMeasurementOfTheirKindAndLeaveWithTheUndo)
{
    admin().exec("insert into samplet (sample_name,mint_jel,locality_id) values ('Held',1," + craton + ")");
    admin().exec("insert into labort (labor_nev) values ('Chem Lab'),('Iso Lab')");
    const QString held = scalar("select sample_id from samplet");
    // The "+-" column follows SR87_SR86 and is its error. d13C has no error column.
    ImportJob j = job("Sample key,SR87_SR86,+-,d13C,Rb,Lab,Isotope lab\n" + held.toUtf8() + ",0.70912,0.00002,-3.25,12,Chem Lab,Iso Lab\n",
                      ImportKind::Analyses);
    // Two separate dates: one for the analysis, one for the isotopes.
    j.settings.constants.insert(Field::AnalysisDate, "2020-01-02");
    j.settings.constants.insert(Field::IsotopeDate, "2018-07-08");
    // An empty list from settingsProblems means the mapping passes before anything is written.
    ASSERT_EQ(settingsProblems(QString("Sample key,SR87_SR86,+-,d13C,Rb,Lab,Isotope lab").split(','), j.settings), QStringList());
    const ImportResult r = run(j);
    // One measurement per isotope kind, and one isotope row each.
    EXPECT_EQ(r.measurements, 2);
    EXPECT_EQ(r.isotopes, 2);
    // the measurements take the isotopes' own institute and date, not the analysis's
    EXPECT_EQ(scalar("select string_agg(distinct l.labor_nev||' '||m.datum,',') from meresek m join labort l using (labor_kod)"),
              "Iso Lab 2018-07-08");
    // The Rb analysis keeps the Lab column and the analysis date.
    EXPECT_EQ(scalar("select l.labor_nev||' '||a.date from alk_met a join labort l using (labor_kod)"), "Chem Lab 2020-01-02");
    // as the isotope page reads them: the row under a measurement of its kind, on the sample
    EXPECT_EQ(scalar("select string_agg(m.tipus||' '||i.is_nev||' '||s.value||' '||coalesce(s.pm::text,'-'),'|' order by m.tipus)"
                     " from samp_isotop s join meresek m using (meres_id) join isotopt i using (is_kod)"
                     " where s.sampl_id=m.id and m.id=" +
                     held),
              "341 ~d~13C -3.25 -|342 87Sr/86Sr 0.70912 2e-05");
    // The measurement and isotope rows add no history of their own.
    EXPECT_EQ(scalar("select count(*) from history where table_name in ('meresek','samp_isotop')"), "0");
    // an isotope row edited since is a change of the import's analyses
    admin().exec("update samp_isotop set pm=0.00003 where pm is not null");
    const QList<ChangedSince> changed = changedSinceImport(dm->conn(), r.batchId);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0].what, "analysis values edited");
    // With nothing kept, the measurements and isotope rows go. Held stays because it was there
    // before.
    undoImport(dm->conn(), r.batchId, {}, dm->current_user_id);
    EXPECT_EQ(scalar("select count(*) from meresek"), "0");
    EXPECT_EQ(scalar("select count(*) from samp_isotop"), "0");
    EXPECT_EQ(scalar("select count(*) from samplet"), "1");
}

TEST_F(ImportMapping, EachGroupOfColumnsIsAnAnalysisWithItsOwnMethod)
{
    admin().exec("insert into labort (labor_nev) values ('Lab A'),('Lab B')");
    // SiO2, Al2O3 and Lab stay in group 0. Row B leaves Al2O3 and Sr blank.
    ImportJob j = job("Name,Locality,SiO2,Al2O3,Rb,Sr,Lab,Lab of trace\n"
                      "A,Apex Basalt,50,14,12,300,Lab A,Lab B\n"
                      "B,Apex Basalt,51,,13,,Lab A,Lab B\n",
                      ImportKind::NewSamples);
    // Rb and Sr join group 1, and "Lab of trace" becomes group 1's institute.
    j.settings.columns[4].group = j.settings.columns[5].group = 1;
    j.settings.columns[7].field = Field::Institute;
    j.settings.columns[7].group = 1;
    j.settings.groupConstants[0].insert(Field::Method, scalar("select metod_name from metodt where metod_name like 'XRF%'"));
    j.settings.groupConstants[1].insert(Field::Method, "ICP-MS");
    j.settings.groupConstants[1].insert(Field::AnalysisDate, "2019-05-06");
    j.settings.groupConstants[1].insert(Field::ExternalId, "ICP run 7");
    ASSERT_EQ(settingsProblems(QString("Name,Locality,SiO2,Al2O3,Rb,Sr,Lab,Lab of trace").split(','), j.settings), QStringList());
    const ImportResult r = run(j);
    EXPECT_EQ(r.samples, 2);
    // Two samples times two groups gives four analyses. B's blank cells still leave each of its
    // groups one value, SiO2 and Rb.
    EXPECT_EQ(r.analyses, 4);
    EXPECT_EQ(scalar("select string_agg(s.sample_name||' '||left(m.metod_name,3)||' '||l.labor_nev||' '||coalesce(a.date::text,'-')||' '||"
                     "(select string_agg(e.elem_nev,',' order by e.elem_nev) from met_elem v join elemt e using (elem_kod)"
                     " where v.alkmet_id=a.alkmet_id),'|' order by s.sample_name,m.metod_name)"
                     " from alk_met a join samplet s using (sample_id) join metodt m on m.metod_id=a.met_id"
                     " join labort l on l.labor_kod=a.labor_kod"),
              "A ICP Lab B 2019-05-06 Rb,Sr|A XRF Lab A - Al2O3,SiO2|B ICP Lab B 2019-05-06 Rb|B XRF Lab A - SiO2");
    // a group's own external ID goes to its analyses only
    EXPECT_EQ(scalar("select string_agg(distinct left(m.metod_name,3)||' '||coalesce(a.external_id,'-'),'|')"
                     " from alk_met a join metodt m on m.metod_id=a.met_id"),
              "ICP ICP run 7|XRF -");
}

TEST_F(ImportMapping, EveryCreatedLevelTakesTheCentreAndBoundsOfTheRowsBelowIt)
{
    // Rows A and B give points under Fm A, and C gives only bounds under Fm B. D gives a point
    // directly on New Belt. Pilbara Craton already exists.
    ImportJob j = job("Name,Locality,Lat,Lon,Min lat,Max lat,Min lon,Max lon\n"
                      "A,Pilbara Craton / New Belt / Fm A,-21.0,119.0,,,,\n"
                      "B,Pilbara Craton / New Belt / Fm A,-21.2,119.2,,,,\n"
                      "C,Pilbara Craton / New Belt / Fm B,,,-22.0,-21.6,118.0,118.4\n"
                      "D,Pilbara Craton / New Belt,-21.5,119.5,,,,\n",
                      ImportKind::NewSamples);
    // Each new path must be chosen for creation, including New Belt alone, which row D names.
    for (const char* path : {"Pilbara Craton / New Belt / Fm A", "Pilbara Craton / New Belt / Fm B", "Pilbara Craton / New Belt"})
        j.settings.choices.insert(choiceKey(Field::Locality, path), {NameChoice::Create, 0});
    const ImportResult r = run(j);
    EXPECT_EQ(r.samples, 4);
    // Fm A, Fm B and New Belt.
    EXPECT_EQ(r.created, 3);  // New Belt once, for all three paths
    // New Belt: the centre of the three points, the extent of every row below it
    EXPECT_EQ(scalar("select string_agg(concat_ws(' ',l.loc_name,p.loc_name,round(l.cen_lat::numeric,3),round(l.cen_lon::numeric,3),"
                     "l.min_lat,l.max_lat,l.min_lon,l.max_lon),'|' order by l.loc_name) from localityt l"
                     " join localityt p on p.locality_id=l.upward where l.import_batch is not null"),
              "Fm A New Belt -21.100 119.100 -21.2 -21 119 119.2|"
              "Fm B New Belt -21.800 118.200 -22 -21.6 118 118.4|"
              "New Belt Pilbara Craton -21.233 119.233 -22 -21 118 119.5");
}

TEST_F(ImportMapping, ChosenNewEntriesAreCreatedWithTheBatchAndTheUndoKeepsThoseUsedSince)
{
    // A and B write the same Lower path with and without spaces around "/". Only the spaced form
    // is given a choice, yet B lands on Lower too.
    ImportJob j = job("Name,Locality,Lat,Lon,Sampler,Storage institute,Colour\n"
                      "A,Pilbara Craton / East Pilbara Greenstone Belt / Dresser Fm / Lower,-21.2,119.4,Anna Kovacs,Far Lab,\n"
                      "B,Pilbara Craton/East Pilbara Greenstone Belt/Dresser Fm/Lower,-21.4,119.8,Anna Kovacs,Far Lab,\n"
                      "C,Pilbara Craton / East Pilbara Greenstone Belt / Dresser Fm / Upper,-21.0,119.0,,,Mauve\n",
                      ImportKind::NewSamples);
    const QString lower = "Pilbara Craton / East Pilbara Greenstone Belt / Dresser Fm / Lower";
    j.settings.choices.insert(choiceKey(Field::Locality, lower), {NameChoice::Create, 0});
    j.settings.choices.insert(choiceKey(Field::Locality, "Pilbara Craton / East Pilbara Greenstone Belt / Dresser Fm / Upper"),
                              {NameChoice::Create, 0});
    j.settings.choices.insert(choiceKey(Field::Sampler, "Anna Kovacs"), {NameChoice::Create, 0});
    j.settings.choices.insert(choiceKey(Field::StorageInstitute, "Far Lab"), {NameChoice::Create, 0});
    // Mauve is left out, which makes row C faulty.
    j.settings.choices.insert(choiceKey(Field::Colour, "Mauve"), {NameChoice::LeaveOut, 0});
    j.validOnly = true;
    const ImportResult r = run(j);
    EXPECT_EQ(r.samples, 2);
    EXPECT_EQ(r.faulty, 1);   // C names the colour left out
    // Upper was chosen for creation but is not created, because the only row that needed it
    // failed.
    EXPECT_EQ(r.created, 4);  // Dresser Fm once, Lower, the person, the institute; Upper only C needed
    // the missing levels under the deepest match; the rows' points: the centre and the extent
    EXPECT_EQ(scalar("select string_agg(l.loc_name||' '||coalesce(p.loc_name,'-'),'|' order by l.locality_id) from localityt l"
                     " left join localityt p on p.locality_id=l.upward where l.import_batch is not null"),
              "Dresser Fm East Pilbara Greenstone Belt|Lower Dresser Fm");
    // The centre is ((-21.2-21.4)/2, (119.4+119.8)/2) = (-21.3, 119.6), and the extent runs
    // between the two rows' points.
    EXPECT_EQ(scalar("select concat_ws(' ',round(cen_lat::numeric,2),round(cen_lon::numeric,2),min_lat,max_lat,min_lon,max_lon)"
                     " from localityt where loc_name='Lower'"),
              "-21.30 119.60 -21.4 -21.2 119.4 119.8");
    EXPECT_EQ(scalar("select concat_ws('|',l.loc_name,p.firstname||' '||p.lastname,b.labor_nev) from samplet s"
                     " join localityt l on l.locality_id=s.locality_id join szemelyt p on p.nev_kod=s.sznev_kod"
                     " join labort b on b.labor_kod=s.tlabor_kod where s.sample_name='B'"),
              "Lower|Anna Kovacs|Far Lab");
    // the entries stay out of the history one by one, as the import's rows do
    EXPECT_EQ(scalar("select count(*) from history h join import_batch b on b.xact_id=h.xact_id"
                     " where h.table_name in ('localityt','szemelyt','labort')"),
              "0");

    // used by another sample since: that entry stays, the rest leaves with the undo
    admin().exec("insert into samplet (sample_name,mint_jel,locality_id,tlabor_kod) select 'Later',1," + craton +
                 ",labor_kod from labort where labor_nev='Far Lab'");
    // With nothing kept, A and B go, along with the created localities and the person. Far Lab
    // stays because Later uses it, and the transaction must not be left aborted.
    undoImport(dm->conn(), r.batchId, {}, dm->current_user_id);
    EXPECT_EQ(scalar("select string_agg(sample_name,',') from samplet"), "Later");
    EXPECT_EQ(scalar("select count(*) from localityt where import_batch is not null"), "0");
    EXPECT_EQ(scalar("select count(*) from szemelyt where import_batch is not null"), "0");
    EXPECT_EQ(scalar("select labor_nev from labort where import_batch is not null"), "Far Lab");
    EXPECT_FALSE(dm->conn().transactionAborted());
}

TEST_F(ImportMapping, AMappingIsKeptUnderANameAndOfferedForTheSameHeaders)
{
    // Headers that autoSettings must map despite their spelling and units.
    ImportJob j = job("Sample name,Site,SIO2(WT%),Rb_ppb,87Sr/86Sr,2SE\nA,Apex Basalt,50,12,0.7,0.001\n", ImportKind::NewSamples);
    const QStringList header = QString("Sample name,Site,SIO2(WT%),Rb_ppb,87Sr/86Sr,2SE").split(',');
    // Column 3, Rb_ppb, moves to group 2, which gets its own method constant below.
    j.settings.columns[3].group = 2;
    j.settings.constants.insert(Field::SampleDate, "2021-03-04");
    j.settings.groupConstants[2].insert(Field::Method, "ICP-MS");
    // The quote and the % in the name show that names are stored as given.
    saveMapping(dm->conn(), "Compilation 'A' %", header, j.settings);
    saveMapping(dm->conn(), "Other", {"x"}, j.settings);
    // Both saved mappings are listed. Only the one saved with these headers fits.
    const QList<SavedMapping> kept = savedMappings(dm->conn(), header);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].name, "Compilation 'A' %");
    EXPECT_TRUE(kept[0].fits);
    EXPECT_FALSE(kept[1].fits);
    // The settings are rebuilt from the stored JSON for six columns, then compared field by field
    // and with all constants.
    const ImportSettings back = mappingFromJson(loadMapping(dm->conn(), kept[0].name), int(header.size()),
                                                loadLookups(dm->conn(), ImportKind::NewSamples));
    ASSERT_EQ(back.columns.size(), j.settings.columns.size());
    for (size_t c = 0; c < back.columns.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(back.columns[c].field, j.settings.columns[c].field);
        EXPECT_EQ(back.columns[c].elemKod, j.settings.columns[c].elemKod);
        EXPECT_EQ(back.columns[c].factor, j.settings.columns[c].factor);
        EXPECT_EQ(back.columns[c].group, j.settings.columns[c].group);
    }
    EXPECT_EQ(back.constants, j.settings.constants);
    EXPECT_EQ(back.groupConstants, j.settings.groupConstants);
    // kept again under the same name: replaced
    j.settings.constants.remove(Field::SampleDate);
    // Saving again under a name already used replaces that entry, so there are still two.
    saveMapping(dm->conn(), "Compilation 'A' %", header, j.settings);
    EXPECT_EQ(scalar("select count(*) from import_mapping"), "2");
    deleteMapping(dm->conn(), "Other");
    // Deleting by name removes only "Other".
    EXPECT_EQ(scalar("select string_agg(name,',') from import_mapping"), "Compilation 'A' %");
}
