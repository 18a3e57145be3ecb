// The round trip through .xlsx: the "Samples" and "Chemistry" sheets of an exported
// workbook, imported with the automatic mapping into another database that has
// the same reference lists and no samples, give the same samples, analyses and
// values, every value to the last digit.

#include "core/datam.h"
#include "exchange/export/exportrun.h"
#include "exchange/import/importlookups.h"
#include "exchange/import/importrun.h"
#include "support/testdb.h"

#include <QTemporaryDir>

using namespace exchange;
using testing_support::DbTest;
using testing_support::TestDatabase;

namespace {

// what both databases share: the reference entries the samples name
void arrangeReferences(db::Connection& c)
{
    // These reference rows are inserted the same way into both databases, so the import can find
    // 'Apex Basalt', 'Geochem Lab', the axe and the person by name even where the two databases
    // give them different ids. The doubled quote is SQL's escaped apostrophe, so the artefact name
    // holds a quoted non-ASCII letter.
    c.exec("insert into localityt (loc_name) values ('Apex Basalt')");
    c.exec("insert into labort (labor_nev) values ('Geochem Lab')");
    c.exec("insert into artefactt (art_name) values ('Polished axe ''Ő''')");
    c.exec("insert into szemelyt (lastname, firstname) values ('Kovács', 'Ödön')");
}

// Returns the first column of the first row as text, or a null QString when the query yields no
// rows.
QString one(db::Connection& c, const QString& sql)
{
    const db::Dataset d = c.open(sql);
    return d.isEmpty() ? QString() : d.text(0, 0);
}

// every sample and every analysis with its values, in one text to compare
QString contents(db::Connection& c)
{
    // Builds two sorted, newline-joined lists, samples then analyses, split by "--". Rows are
    // keyed by names and never by sample_id, so the two databases may number their rows
    // differently and still compare equal. The order by makes the result independent of insertion
    // order. Each value is rendered with ertek::text, so a float that lost digits on the way would
    // show up as a difference.
    return one(c, "select string_agg(x, E'\\n' order by x) from (select concat_ws('|', s.sample_name, m.mint_jelnev,"
                  " s.other_type, s.short_d, s.description, s.date_of_sam, l.loc_name, a.art_name, s.ext_ident,"
                  " addszemelynev(s.sznev_kod), addlabornev(s.szlabor_kod)) as x from samplet s"
                  " join mint_jel m on m.mint_kod = s.mint_jel left join localityt l on l.locality_id = s.locality_id_ref"
                  " left join artefactt a on a.art_id = s.art_id) q") +
           "\n--\n" +
           one(c, "select string_agg(x, E'\\n' order by x) from (select concat_ws('|', s.sample_name, mt.metod_name,"
                  " lb.labor_nev, am.date, am.external_id, (select string_agg(e.elem_nev || '=' || v.ertek::text, ','"
                  " order by e.elem_nev) from met_elem v join elemt e using (elem_kod) where v.alkmet_id = am.alkmet_id))"
                  " as x from alk_met am join samplet s using (sample_id) left join metodt mt on mt.metod_id = am.met_id"
                  " left join labort lb on lb.labor_kod = am.labor_kod) q");
}

// Seeds the fixture database with four samples, three analyses and six values, chosen to hold text
// and numbers that are hard to carry through a spreadsheet.
class RoundTrip : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loginAs("editor");
        arrangeReferences(admin());
        // These lookups depend on rows that already exist. XRF is never inserted here, so it must
        // come from the database the fixture sets up. Each id comes back as text and is spliced
        // directly into the SQL below.
        const QString xrf = scalar("select metod_id from metodt where metod_name like 'XRF%'");
        const QString lab = scalar("select labor_kod from labort where labor_nev = 'Geochem Lab'");
        const QString apex = scalar("select locality_id from localityt where loc_name = 'Apex Basalt'");
        const QString axe = scalar("select art_id from artefactt where art_name like 'Polished axe%'");
        const QString person = scalar("select nev_kod from szemelyt where lastname = 'Kovács'");
        // Sample 501 carries a comma and double quotes in its name, a formula-like text starting
        // with '=' and a newline in its description. Sample 502 has an apostrophe, a percent sign
        // and nulls, so empty cells must import back as null.
        admin().exec("insert into samplet (sample_id, sample_name, mint_jel, short_d, description, date_of_sam, locality_id,"
                     " ext_ident, sznev_kod, szlabor_kod) values"
                     " (501, 'KOM-1, spinifex \"x\"', 1, '=HYPERLINK(\"http://x\")', 'first line' || chr(10) || 'second',"
                     "  '2021-06-30', " +
                     apex + ", 'IGSN-RT-1', " + person + ", " + lab + ")," + " (502, 'O''Neil 100%', 1, null, null, null, " + apex +
                     ", null, null, null)");
        // Sample 503 links an artefact instead of a locality and 504 has only other_type. The
        // mint_jel values 1, 2 and 3 must exist in both databases, because contents joins mint_jel
        // with an inner join.
        admin().exec("insert into samplet (sample_id, sample_name, mint_jel, other_type, art_id) values"
                     " (503, 'Axe ő', 2, null, " +
                     axe + "), (504, 'Other one', 3, 'a pebble', null)");
        // Sample 501 gets two analyses. Analysis 602 has no date and 603 has no external id, so
        // nulls in analysis fields are covered as well.
        admin().exec("insert into alk_met (alkmet_id, sample_id, met_id, labor_kod, external_id, date) values"
                     " (601, 501, " +
                     xrf + ", " + lab + ", 'A-1', '2022-02-01'), (602, 501, " + xrf + ", " + lab + ", 'A-2', null)," +
                     " (603, 503, " + xrf + ", " + lab + ", null, '2023-01-01')");
        // 0.1 + 0.2 is computed in float8, which yields 0.30000000000000004 and needs 17
        // significant digits. 1e-05 and the 15-digit 123456.789012345 test small and long values.
        admin().exec("insert into met_elem (alkmet_id, elem_kod, sample_id, ertek)"
                     " select a, (select elem_kod from elemt where elem_nev = e), s, v from (values"
                     " (601, 'SiO2', 501, 51.2::float8), (601, 'Al2O3', 501, 14.75), (601, 'Rb', 501, 0.1::float8 + 0.2::float8),"
                     " (601, 'Ni', 501, 1e-05), (602, 'SiO2', 501, 50), (603, 'Rb', 503, 123456.789012345)) t(a, e, s, v)");
    }

    // Holds the exported workbook and is removed together with the fixture.
    QTemporaryDir dir;
};

// Opens one sheet and reads its header. It builds the automatic mapping from the header and the
// element lookups and asserts the mapping has no problems. Each row then passes through
// ImportCheck, and every fault becomes a test failure. Finally runImport is given the job with its
// path and options rather than the table already read here.
ImportResult importSheet(db::Connection& c, int userId, const QString& path, const QString& sheet, ImportKind kind)
{
    ImportJob job;
    job.path = path;
    job.options.sheet = sheet;
    job.userId = userId;
    SourceInfo info;
    QString error;
    auto source = openTableSource(path, job.options, &info, &error);
    if (!source) {
        // The default ImportResult returned here has counts that make the caller's expectations
        // fail as well.
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    ImportTable table(std::move(source));
    EXPECT_TRUE(table.readHeader());
    const ImportLookups lookups = loadLookups(c, kind);
    job.settings = autoSettings(kind, table.header(), lookups.elements);
    EXPECT_TRUE(settingsProblems(table.header(), job.settings).isEmpty())
        << settingsProblems(table.header(), job.settings).join('|').toStdString();
    // the check sees what the import will: every fault it finds is named
    ImportCheck check(lookups, job.settings, table.header());
    DataRow row;
    while (table.next(row))
        for (const CellFault& f : check.check(row.number, row.cells).faults)
            ADD_FAILURE() << sheet.toStdString() << " row " << row.number << " " << table.header().value(f.column).toStdString() << ": "
                          << f.message.toStdString();
    return runImport(c, lookups, job, {});
}

}  // namespace

// Exports the four samples to .xlsx, imports the Samples sheet and then the Chemistry sheet into a
// fresh database, and compares both databases' contents as text.
TEST_F(RoundTrip, TheSamplesAndChemistrySheetsImportBackAsTheSameSamplesAnalysesAndValues)
{
    ExportJob job;
    job.form = Form::Xlsx;
    // Selects the groups that cover every field contents compares: methods, elements, external id,
    // sampled-by, locality and artefact.
    job.groups = Groups().set(Group::Methods).set(Group::Elements).set(Group::ExternalId).set(Group::SampledBy).set(Group::Locality).set(Group::Artefact).set(Group::Esr);
    job.ids = "0,501,502,503,504";
    job.path = dir.filePath("collection.xlsx");
    const ExportOutcome out = runExport(dm->conn(), job);
    ASSERT_EQ(out.status, ExportOutcome::Status::Written);
    // Of the six values, only 0.1 + 0.2 is expected to be written as text instead of a number.
    EXPECT_EQ(out.textNumbers, 1) << "0.1 + 0.2 needs 17 digits";

    // A second, empty database that receives only the shared reference entries.
    TestDatabase other;
    const auto otherAdmin = other.connectAdmin();
    arrangeReferences(*otherAdmin);
    db::Connection c;
    ASSERT_EQ(c.connect(other.program()).toStdString(), "Ok");
    // set_config with false sets saxora.user_id for the whole session, not just one transaction.
    // The user id is read in the other database because its ids can differ.
    c.setSessionSetup("select set_config('saxora.user_id', (select user_id from users where user_name = 'editor')::text, false)");
    const int editor = one(*otherAdmin, "select user_id from users where user_name = 'editor'").toInt();

    // Samples are imported before Chemistry, because the analyses have to find their samples by
    // name.
    const ImportResult samples = importSheet(c, editor, job.path, "Samples", ImportKind::NewSamples);
    EXPECT_EQ(samples.faulty, 0);
    EXPECT_EQ(samples.samples, 4);
    EXPECT_EQ(samples.analyses, 0) << "the Samples sheet holds no values";
    const ImportResult analyses = importSheet(c, editor, job.path, "Chemistry", ImportKind::Analyses);
    EXPECT_EQ(analyses.faulty, 0);
    EXPECT_EQ(analyses.analyses, 3);
    // Three analyses and six values, the same counts as the fixture inserted.
    EXPECT_EQ(analyses.values, 6);

    const QString before = contents(admin());
    // These two checks make sure the compared text really holds the exact float and the
    // formula-like text, so the comparison below cannot pass on two empty results.
    EXPECT_TRUE(before.contains("Rb=0.30000000000000004")) << before.toStdString();
    EXPECT_TRUE(before.contains("=HYPERLINK")) << before.toStdString();
    EXPECT_EQ(contents(*otherAdmin).toStdString(), before.toStdString());
}
