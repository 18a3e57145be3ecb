// Both kinds of import and their undo against a real server: the compilation
// fixture imported with only the method and institute chosen, faulty rows written
// back, nothing left by a faulty or cancelled run, and an undo that lists and keeps
// what was changed since.

#include "core/datam.h"
#include "exchange/import/importlookups.h"
#include "exchange/import/importrun.h"
#include "exchange/import/importundo.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>

using namespace exchange;
using testing_support::DbTest;

namespace {

// Each test starts logged in as "editor" with a three-level locality chain ending in Apex Basalt
// and one institute, Geochem Lab. Their ids are kept as strings in apex and lab so they can be
// spliced into SQL.
class Import : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loginAs("editor");
        // Each insert returns its id, and that id is spliced into the next insert as upward. The
        // three inserts must therefore run in this order, parent before child.
        const QString craton = scalar("insert into localityt (loc_name) values ('Pilbara Craton') returning locality_id");
        const QString belt = scalar("insert into localityt (loc_name,upward) values ('East Pilbara Greenstone Belt'," + craton + ") returning locality_id");
        apex = scalar("insert into localityt (loc_name,upward) values ('Apex Basalt'," + belt + ") returning locality_id");
        lab = scalar("insert into labort (labor_nev) values ('Geochem Lab') returning labor_kod");
    }

    // Writes the bytes unchanged under one fixed name in the temporary folder, so a second call in
    // the same test overwrites the first file. The path is returned even when the open failed; the
    // failure is only recorded.
    QString writeCsv(const QByteArray& text)
    {
        const QString path = dir.filePath("file.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    // Builds a job the way a user would start one. The header is read through openTableSource and
    // ImportTable, and autoSettings maps the columns from it against the current lookups'
    // elements. Tests then override single columns or constants. A failed open or header read is
    // recorded, but a job is still returned.
    ImportJob job(const QString& path, ImportKind kind)
    {
        ImportJob j;
        j.path = path;
        j.userId = dm->current_user_id;
        SourceInfo info;
        QString error;
        auto src = openTableSource(path, {}, &info, &error);
        EXPECT_TRUE(src) << error.toStdString();
        ImportTable t(std::move(src));
        EXPECT_TRUE(t.readHeader());
        j.settings = autoSettings(kind, t.header(), loadLookups(dm->conn(), kind).elements);
        return j;
    }

    // Lookups are reloaded on every call, so entries added by admin() or by an earlier run are
    // seen. A progress callback that returns false cancels the run.
    ImportResult run(const ImportJob& j, std::function<bool(double)> progress = {})
    {
        return runImport(dm->conn(), loadLookups(dm->conn(), j.settings.kind), j, progress);
    }

    QTemporaryDir dir;
    QString apex, lab;
};

}  // namespace

// The compilation fixture needs nothing from the user but the method and institute constants;
// every other column is mapped by autoSettings.
TEST_F(Import, TheCompilationImportsWithOnlyItsMethodAndInstituteChosen)
{
    ImportJob j = job(testing_support::sourcePath(QStringLiteral("tests/db_import/compilation.csv")), ImportKind::NewSamples);
    j.settings.constants.insert(Field::Method, "XRF (X-ray fluorescence)");
    j.settings.constants.insert(Field::Institute, "Geochem Lab");
    // the copy in a folder of our own, so that nothing is written beside the source
    QFile::copy(j.path, dir.filePath("compilation.csv"));
    j.path = dir.filePath("compilation.csv");
    const ImportResult r = run(j);
    EXPECT_EQ(r.faulty, 0);
    EXPECT_EQ(r.samples, 3);
    EXPECT_EQ(r.analyses, 3);
    // Three rows times eighteen value columns gives 54 cells.
    EXPECT_EQ(r.values, 3 * 18 - 2);  // n.d. and <5 store no value
    // The first name keeps its literal double quotes and its comma as stored.
    EXPECT_EQ(scalar("select string_agg(sample_name,'|' order by sample_name) from samplet"),
              "\"KOM-1, spinifex\"|s_GD2|s_GD3");
    // All three samples are placed under Apex Basalt with mint_jel=1. The entering user is taken
    // from the job's userId, and an entry date is set.
    EXPECT_EQ(scalar("select count(*) from samplet where locality_id=" + apex + " and mint_jel=1 and letre_user=" + QString::number(dm->current_user_id) + " and letre_date is not null"),
              "3");
    // The method and institute constants are resolved to ids: each analysis points at the XRF
    // method and at the lab created in SetUp.
    EXPECT_EQ(scalar("select count(*) from alk_met a join metodt m on m.metod_id=a.met_id where m.metod_name like 'XRF%'"
                     " and a.labor_kod=" +
                     lab),
              "3");
    // ppb converted to ppm, wt% kept
    EXPECT_EQ(scalar("select ertek from met_elem m join elemt e using (elem_kod) join samplet s using (sample_id)"
                     " where e.elem_nev='Ni' and s.sample_name='s_GD2'"),
              "145");
    EXPECT_EQ(scalar("select ertek from met_elem m join elemt e using (elem_kod) join samplet s using (sample_id)"
                     " where e.elem_nev='SiO2' and s.sample_name='s_GD2'"),
              "51.2");
    // One import_batch row per run. It holds the file's base name rather than the folder path, the
    // counts, and a 64-character checksum.
    EXPECT_EQ(scalar("select file_name||' '||samples||' '||analyses||' '||length(checksum) from import_batch"), "compilation.csv 3 3 64");
}

TEST_F(Import, FaultyRowsStopAPlainImportAndGoBackAsAFileWithTheValidRowsImported)
{
    // Row 2 carries quotes, a percent sign and formula-like text. Row 3 has an unknown locality
    // and an unparsable "1-2". Row 4 has "n.d." and a 40000-character quoted note.
    const QByteArray file = "Name,Locality,SiO2,Note\n"
                            "Ok 'one' %,Apex Basalt,50.1,=HYPERLINK(\"http://x\")\n"
                            "Bad,Nowhere,1-2,\n"
                            "Ok two,Apex Basalt,n.d.,\"" +
                            QByteArray(40000, 'x') + "\"\n";
    ImportJob j = job(writeCsv(file), ImportKind::NewSamples);
    // The fourth column, Note, is set to Description by hand before running.
    j.settings.columns[3].field = Field::Description;
    // Without validOnly the faulty row makes runImport throw. The header is row 1, so "Bad" is
    // reported as Row 3.
    try {
        run(j);
        ADD_FAILURE() << "a faulty row must stop the plain import";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString(e.what()).contains("Row 3")) << e.what();
    }
    // The throw must leave neither the good rows nor a batch. The connection must not stay in an
    // aborted transaction either, or the second run below could not use it.
    EXPECT_EQ(scalar("select count(*) from samplet"), "0");
    EXPECT_EQ(scalar("select count(*) from import_batch"), "0");
    EXPECT_FALSE(dm->conn().transactionAborted());

    // With validOnly the two good rows import, and the faulty one is counted and written to
    // faultyFile.
    j.validOnly = true;
    const ImportResult r = run(j);
    EXPECT_EQ(r.samples, 2);
    EXPECT_EQ(r.faulty, 1);
    // The quotes, the % and the formula text are stored exactly as they were in the file.
    EXPECT_EQ(scalar("select description from samplet where sample_name='Ok ''one'' %'"), "=HYPERLINK(\"http://x\")");
    EXPECT_EQ(scalar("select length(description) from samplet where sample_name='Ok two'"), "40000");
    QFile back(r.faultyFile);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly)) << r.faultyFile.toStdString();
    const QString text = QString::fromUtf8(back.readAll());
    // The written-back file begins with a UTF-8 byte order mark and the original header plus a
    // Messages column. Lines end in CRLF, and the faulty row's own cells, including the empty
    // Note, come first.
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF"
                                "Name,Locality,SiO2,Note,Messages\r\nBad,Nowhere,1-2,,"))
        << text.toStdString();
    // the messages cell is quoted, its quotes doubled
    EXPECT_TRUE(text.contains("Locality: Locality \"\"Nowhere\"\" is not in the list.")) << text.toStdString();
    // Only the "SiO2: " prefix of that message is checked.
    EXPECT_TRUE(text.contains("SiO2: ")) << text.toStdString();
}

TEST_F(Import, ACancelledRunLeavesNothing)
{
    QByteArray file = "Name,Locality,SiO2\n";
    // 2500 rows give the run enough work to report progress more than once.
    for (int i = 0; i < 2500; ++i) file += "S" + QByteArray::number(i) + ",Apex Basalt,50\n";
    const ImportJob j = job(writeCsv(file), ImportKind::NewSamples);
    int calls = 0;
    // The callback returns true on its first call and false on its second, so the run cancels at
    // its second progress report.
    const ImportResult r = run(j, [&](double) { return ++calls < 2; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(scalar("select count(*) from samplet"), "0");
    EXPECT_EQ(scalar("select count(*) from import_batch"), "0");
    // No analysis rows survive either, so the whole run is taken back, not just the samples.
    EXPECT_EQ(scalar("select count(*) from alk_met"), "0");
    // and the same file imports afterwards
    EXPECT_EQ(run(j).samples, 2500);
}

// The Analyses kind adds analyses to existing samples, found by their id in the "Sample key"
// column.
TEST_F(Import, AnalysesGoToTheMatchedSamplesAndTheUndoKeepsWhatWasChangedSince)
{
    // Samples A and B are made by admin(), so they are not part of any batch.
    admin().exec("insert into samplet (sample_name,mint_jel,locality_id,letre_user) values ('A',1," + apex + ",1),('B',1," + apex + ",1)");
    const QString a = scalar("select sample_id from samplet where sample_name='A'");
    const QString b = scalar("select sample_id from samplet where sample_name='B'");
    // Two value columns per row for two samples gives one analysis per sample and four stored
    // values.
    ImportJob j = job(writeCsv("Sample key,Rb (ppm),SiO2\n" + a.toUtf8() + ",12,50\n" + b.toUtf8() + ",13,51\n"),
                      ImportKind::Analyses);
    const ImportResult r = run(j);
    EXPECT_EQ(r.analyses, 2);
    EXPECT_EQ(scalar("select count(*) from met_elem"), "4");
    // Right after an import, nothing counts as changed.
    EXPECT_TRUE(changedSinceImport(dm->conn(), r.batchId).isEmpty());
    // B's analysis edited since: listed, and kept when the user keeps B
    admin().exec("update met_elem set ertek=14 where sample_id=" + b + " and ertek=13");
    const QList<ChangedSince> changed = changedSinceImport(dm->conn(), r.batchId);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(QString::number(changed[0].sampleId), b);
    EXPECT_EQ(changed[0].what, "analysis values edited");
    // B's id is passed as a sample to keep. A's analysis is removed and B's stays; both samples
    // stay, and the batch is marked with undone_at.
    undoImport(dm->conn(), r.batchId, {b.toInt()}, dm->current_user_id);
    EXPECT_EQ(scalar("select count(*) from alk_met where sample_id=" + a), "0");
    EXPECT_EQ(scalar("select count(*) from alk_met where sample_id=" + b), "1");
    EXPECT_EQ(scalar("select count(*) from samplet"), "2");  // the samples were there before
    EXPECT_NE(scalar("select undone_at from import_batch"), "");
}

TEST_F(Import, TheUndoOfNewSamplesListsEditsAndLaterRowsAndDeletesTheRest)
{
    const ImportJob j = job(writeCsv("Name,Locality,SiO2\nA,Apex Basalt,50\nB,Apex Basalt,51\nC,Apex Basalt,52\n"),
                            ImportKind::NewSamples);
    const ImportResult r = run(j);
    ASSERT_EQ(r.samples, 3);
    // the history holds the import as its batch's row, in the import's transaction
    EXPECT_EQ(scalar("select string_agg(h.table_name||' '||h.action,',' order by h.hist_id) from history h"
                     " join import_batch b on b.xact_id=h.xact_id"),
              "import_batch I,import_batch U");
    EXPECT_EQ(scalar("select count(*) from history where table_name in ('samplet','alk_met','met_elem')"), "0");
    auto id = [&](const char* n) { return scalar(QString("select sample_id from samplet where sample_name='%1'").arg(n)); };
    const QString a = id("A"), b = id("B"), c = id("C");
    // Three kinds of later change: A's sample row edited, an analysis added to B, and C's value
    // set to -5.
    admin().exec("update samplet set short_d='edited later' where sample_id=" + a);
    admin().exec("insert into alk_met (sample_id) values (" + b + ")");
    // a value that today's checks would refuse does not stop the undo
    admin().exec("update met_elem set ertek=-5 where sample_id=" + c);
    const QList<ChangedSince> changed = changedSinceImport(dm->conn(), r.batchId);
    // One entry per changed sample, in the order A, B, C, each with its own kind of change.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[0].what, "edited");
    EXPECT_EQ(changed[1].what, "1 analyses added");
    EXPECT_EQ(changed[2].what, "analysis values edited");
    // Only A is kept. B and C go with their analyses, including the one added to B since and C's
    // refused value; A keeps its imported analysis.
    undoImport(dm->conn(), r.batchId, {a.toInt()}, dm->current_user_id);
    EXPECT_EQ(scalar("select string_agg(sample_name,',') from samplet"), "A");
    EXPECT_EQ(scalar("select count(*) from alk_met"), "1");  // A's own analysis stays with it
    // the batch's rows go unrecorded as they came; B's analysis added since is
    // recorded as deleted, and the batch's row as undone
    EXPECT_EQ(scalar("select string_agg(table_name||' '||action,',' order by hist_id) from history"
                     " where action='D' or table_name='import_batch'"),
              "import_batch I,import_batch U,alk_met D,import_batch U");
}

TEST_F(Import, PeopleColoursAndTheIdentifierAreStoredWithTheSample)
{
    // Two people who can be named in the file, first name first or last name first.
    admin().exec("insert into szemelyt (firstname,lastname) values ('Anna','Kovacs'),('Peter','Nagy')");
    // Held already carries the identifier that row B will try to use.
    admin().exec("insert into samplet (sample_name,mint_jel,locality_id,ext_ident) values ('Held',1," + apex + ",'IEUHM0001')");
    // Row A names Anna Kovacs first-name first and Nagy Peter last-name first. Its RAL cell
    // carries a "RAL " prefix and its identifier an "igsn:" prefix. Row B's identifier differs
    // from Held's only in case and a space, yet still counts as taken.
    const QByteArray file = "Name,Locality,Sampler,Sampler's institute,Storage place person,Storage place institute,"
                            "Colour,Munsell,RAL,IGSN\n"
                            "A,Apex Basalt,Anna Kovacs,Geochem Lab,Nagy Peter,Geochem Lab,White,N2,RAL 7016,igsn:IEUHM0002\n"
                            "B,Apex Basalt,,,,,,,,ieuhm 0001\n";
    ImportJob j = job(writeCsv(file), ImportKind::NewSamples);
    j.validOnly = true;
    const ImportResult r = run(j);
    EXPECT_EQ(r.samples, 1);
    EXPECT_EQ(r.faulty, 1);  // B's identifier is held by another sample
    // The stored row is compared with one built from szemelyt. Both name orders resolve to the
    // right person, "RAL 7016" is stored as 7016, and the identifier is stored without its prefix.
    EXPECT_EQ(scalar("select concat_ws('|',addszemelynev(sznev_kod),addlabornev(szlabor_kod),addszemelynev(tnev_kod),"
                     "addlabornev(tlabor_kod),c.color_name,m.munsell_kod,ral_id,ext_ident) from samplet s"
                     " join colort c using (color_id) join munsellt m using (munsell_id) where sample_name='A'"),
              scalar("select concat_ws('|',addszemelynev(nev_kod),'Geochem Lab',"
                     "(select addszemelynev(nev_kod) from szemelyt where lastname='Nagy'),'Geochem Lab','White','N2',"
                     "7016,'IEUHM0002') from szemelyt where lastname='Kovacs'"));
}

TEST_F(Import, AddToMethodLetsTheMethodCoverTheElementsTheCheckFound)
{
    // Every element link of the XRF method is deleted first, so each element value in the file is
    // uncovered.
    const QString xrf = scalar("select metod_id from metodt where metod_name like 'XRF%'");
    admin().exec("delete from met_elem_megfelel where met_id=" + xrf);
    ImportJob j = job(writeCsv("Name,Locality,SiO2,Rb,Sr\nA,Apex Basalt,50,12,300\n"), ImportKind::NewSamples);
    j.settings.constants.insert(Field::Method, scalar("select metod_name from metodt where metod_id=" + xrf));
    // A fresh check of row 2 against freshly loaded lookups. It returns, per method id, the
    // element ids that method does not cover.
    auto uncovered = [&] {
        ImportLookups l = loadLookups(dm->conn(), ImportKind::NewSamples);
        ImportCheck check(l, j.settings, {"Name", "Locality", "SiO2", "Rb", "Sr"});
        check.check(2, {"A", "Apex Basalt", "50", "12", "300"});
        return check.summary().uncovered;
    };
    const QHash<int, QSet<int>> found = uncovered();
    ASSERT_EQ(found.size(), 1);
    // SiO2, Rb and Sr, all under the one method.
    EXPECT_EQ(found.value(xrf.toInt()).size(), 3);
    addElementsToMethods(dm->conn(), found);
    EXPECT_TRUE(uncovered().isEmpty());
    addElementsToMethods(dm->conn(), found);  // those there by now stay as they are
    // After two additions each element appears once.
    EXPECT_EQ(scalar("select string_agg(e.elem_nev,',' order by e.elem_nev) from met_elem_megfelel m join elemt e"
                     " using (elem_kod) where m.met_id=" +
                     xrf),
              "Rb,SiO2,Sr");
}
