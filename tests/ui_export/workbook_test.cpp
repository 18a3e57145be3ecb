// The .xlsx workbook: its sheets in the layout for people (read back by the
// import's reader), number, date and text cells as the package holds them, what a
// cell cannot hold, a full sheet going on in a second one, and a stopped or failed
// export that leaves the old file.

#include "exchange/export/exportxlsx.h"
#include "exchange/import/xlsxreader.h"
#include "exporttest.h"

#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <clocale>
#include <cstdio>

using exchange::Group;
using exchange::Groups;
using exporttest::ExportTest;

namespace {

// every row of a sheet as the import reads it
std::vector<QStringList> sheetRows(const QString& path, const QString& sheet)
{
    // Reads the named sheet one row at a time until next returns false. The number that next fills
    // in is ignored. The reader's error must be empty afterwards, but the rows read so far are
    // returned either way.
    exchange::XlsxReader r(path, sheet);
    std::vector<QStringList> rows;
    QStringList cells;
    qint64 number = 0;
    while (r.next(cells, number)) rows.push_back(cells);
    EXPECT_TRUE(r.error().isEmpty()) << r.error().toStdString();
    return rows;
}

// The reader is built with an empty sheet name and is used only for its list of sheet names.
QStringList sheetNames(const QString& path) { return exchange::XlsxReader(path, {}).sheets(); }

// the XML of the n-th sheet (from 1) as the package holds it
QByteArray sheetXml(const QString& path, int n)
{
    // Reads the package with QuaZip, not with the import's reader, so the checks see the raw XML.
    // A failure to open the zip or to find the sheet gives an empty array, and the contains checks
    // that follow then fail instead of crashing.
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet%1.xml").arg(n))) return {};
    QuaZipFile f(&zip);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// the <c> element of a cell ("I2") in a sheet's XML
QByteArray cellXml(const QByteArray& xml, const QByteArray& ref)
{
    // The search includes the closing quote, so "I2" does not match "I20". The slice ends after
    // "</c>", which is four characters long. A missing cell gives "<no cell>", so an equality
    // check prints a readable mismatch.
    const qsizetype at = xml.indexOf("<c r=\"" + ref + '"');
    return at < 0 ? QByteArray("<no cell>") : xml.mid(at, xml.indexOf("</c>", at) + 4 - at);
}

// the row of a sheet whose first cell is the key
QStringList rowOf(const std::vector<QStringList>& rows, const QString& key)
{
    // Returns the first match. value(0) gives an empty string for an empty row, and when nothing
    // matches the empty list makes every later value(n) an empty string.
    for (const QStringList& r : rows)
        if (r.value(0) == key) return r;
    return {};
}

}  // namespace

TEST_F(ExportTest, TheWorkbookHasASheetPerPartForPeopleToRead)
{
    loadFixture();
    const QByteArray bytes = exportAs(
        4, fixtureIds, [this] { w->selectAll(true); }, QStringLiteral("out.xlsx"));
    // "PK" is the signature that opens a zip archive.
    ASSERT_TRUE(bytes.startsWith("PK")) << "a zip package";
    const QString file = path("out.xlsx");
    // Exactly seven sheets, in this order.
    EXPECT_EQ(sheetNames(file), QStringList({"Samples", "Chemistry", "Mineralogic Investigation-Mic.",
                                             "Mineralogic Investigation-Mac.", "Mineralogic Investigation-CL.",
                                             "Conservation & Restauration", "Literature"}));
    // The preview counts the rows of each sheet and, for Chemistry, the element and oxide columns.
    EXPECT_TRUE(w->text()->toPlainText().startsWith("Samples: 3 rows\nChemistry: 3 rows, 2 element and oxide columns\n"))
        << w->text()->toPlainText().toStdString();

    const auto samples = sheetRows(file, "Samples");
    // One header row plus the three fixture samples.
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[0].mid(0, 10), QStringList({"Sample key", "Name", "Type", "Other type", "Short description", "Description",
                                                  "Date of sampling", "Locality", "Artefact", "Geological unit"}));
    const QStringList first = rowOf(samples, "9001");
    EXPECT_EQ(first.mid(0, 9), QStringList({"9001", "Úrkút-1", "Geological", "", "wet; weathered", "", "2021-06-30",
                                            "Úrkút, Csárda-hegy", "Polished axe"}));
    // a text with a line break and a control character is one cell of text
    EXPECT_TRUE(rowOf(samples, "9002").value(4).contains("second; ő ű € δ")) << rowOf(samples, "9002").value(4).toStdString();

    const auto chemistry = sheetRows(file, "Chemistry");
    ASSERT_EQ(chemistry.size(), 4u);
    EXPECT_EQ(chemistry[0], QStringList({"Key of the sample", "Name", "Locality", "Artefact", "Method", "Institute",
                                         "Date of analysis", "External ID", "SiO2 (test) [wt%]", "Al2O3 (test) [wt%]"}));
    EXPECT_EQ(chemistry[1], QStringList({"9001", "Úrkút-1", "Úrkút, Csárda-hegy", "Polished axe", "XRF (test)",
                                         "Institute of Geology", "2022-02-01", "A-1", "51.2", "14.75"}));
    // Compared as a double, so the check does not depend on how the small value is spelled. An
    // empty cell 9 is a value this row does not have.
    EXPECT_EQ(chemistry[2].value(8).toDouble(), 1e-05);
    EXPECT_EQ(chemistry[2].value(9), "");
    // Quotes, an ampersand and an angle bracket come back unchanged after the XML escaping.
    EXPECT_EQ(chemistry[3].mid(0, 2), QStringList({"9002", "Bakony \"Lóczy\" & <2>"}));
    EXPECT_EQ(chemistry[3].value(9), "3");

    // numbers and dates are number cells (a date's by its format), texts are text
    // cells, and every sheet keeps its header in view
    const QByteArray chem = sheetXml(file, 2);
    // A number cell has no type attribute and holds the value as written.
    EXPECT_EQ(cellXml(chem, "I2"), "<c r=\"I2\"><v>51.2</v></c>");
    // A date is stored as its day serial counted from 1899-12-30, so 2022-02-01 gives 44593.
    EXPECT_TRUE(cellXml(chem, "G2").contains("<v>44593</v>")) << cellXml(chem, "G2").toStdString();  // 2022-02-01
    EXPECT_TRUE(cellXml(chem, "E2").contains("t=\"inlineStr\"")) << cellXml(chem, "E2").toStdString();
    // Each of the seven sheets holds a pane frozen below row 1.
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(sheetXml(file, n).contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"))
            << "sheet " << n;

    const auto literature = sheetRows(file, "Literature");
    EXPECT_EQ(literature[0].mid(0, 3), QStringList({"Sample key", "Name", "article_mnemonic"}));
    EXPECT_GE(literature.size(), 3u);
    // Starts at 1 to skip the header. Sample 9003 must not appear at all, not even as an empty
    // row.
    for (size_t r = 1; r < literature.size(); ++r) EXPECT_NE(literature[r].value(0), "9003") << "a sample without rows has none";
}

TEST_F(ExportTest, TheWorkbookKeepsTextsAsTextsAndNumbersExactlyAndCountsWhatACellCannotHold)
{
    loadFixture();
    // Sample 9003 gets a name with an emoji, which takes a surrogate pair, a short description
    // that looks like a formula, and a 40000-character description.
    admin().exec("update samplet set sample_name = 'Plain 😀 ő', short_d = '=HYPERLINK(\"http://x\",\"y\")',"
                 " description = repeat('ő', 40000) where sample_id = 9003");
    // control characters, and a typed text that looks like the workbook's escape of one
    admin().exec("update samplet set sample_name = E'tab\\there\\r\\nbell\\x07 _x0041_ _x005F_x0042_' where sample_id = 9002");
    admin().exec("insert into alk_met (alkmet_id, sample_id, met_id) values (9814, 9003, 9801)");
    // In float8, 0.1 + 0.2 is 0.30000000000000004, which has 17 significant digits.
    // 123456.789012345 has 15.
    admin().exec("insert into met_elem (alkmet_id, elem_kod, sample_id, ertek)"
                 " values (9814, 9901, 9003, 0.1::float8 + 0.2::float8), (9814, 9902, 9003, 123456.789012345)");
    // Counted beforehand, so the check below sees exactly one new notice.
    const qsizetype notices = user->prompter.notices().size();
    exportAs(
        4, fixtureIds, [this] { setBoxes(Groups().set(Group::Methods).set(Group::Elements)); }, QStringLiteral("t.xlsx"));
    const QString file = path("t.xlsx");

    ASSERT_EQ(user->prompter.notices().size(), notices + 1);
    // A single notice reports both counts: one text cut and one number written as text.
    EXPECT_EQ(user->prompter.notices().last(),
              "1 text(s) longer than a cell holds (32767 characters) were cut to that length.\n"
              "1 number(s) have more digits than a workbook's number keeps; they are written as text with every digit.");

    const QStringList plain = rowOf(sheetRows(file, "Samples"), "9003");
    EXPECT_EQ(plain.value(1), "Plain 😀 ő");
    EXPECT_EQ(plain.value(4), "=HYPERLINK(\"http://x\",\"y\")");
    // The 40000 characters come back cut to 32767.
    EXPECT_EQ(plain.value(5), QString(32767, u'ő'));
    // The tab, CR LF, the bell character and the literal _x0041_-style texts all come back
    // unchanged.
    EXPECT_EQ(rowOf(sheetRows(file, "Samples"), "9002").value(1), "tab\there\r\nbell\x07 _x0041_ _x005F_x0042_");
    const QByteArray samplesXml = sheetXml(file, 1);
    // The formula-like short description is not stored as a formula.
    EXPECT_FALSE(samplesXml.contains("<f>")) << "no cell is a formula";
    // E4 is the short description of 9003, the third data row, stored as an inline string.
    EXPECT_TRUE(cellXml(samplesXml, "E4").contains("t=\"inlineStr\"")) << cellXml(samplesXml, "E4").toStdString();

    const QStringList values = rowOf(sheetRows(file, "Chemistry"), "9003");
    EXPECT_EQ(values.value(8), "0.30000000000000004");  // every digit, as text
    // I5 is 9003's SiO2 cell, on the fourth data row of Chemistry. It is an inline string, not a
    // number cell.
    EXPECT_TRUE(cellXml(sheetXml(file, 2), "I5").contains("t=\"inlineStr\"")) << cellXml(sheetXml(file, 2), "I5").toStdString();
    EXPECT_EQ(values.value(9), "123456.789012345");  // 15 digits: a number cell gives it back
    EXPECT_EQ(cellXml(sheetXml(file, 2), "J5"), "<c r=\"J5\"><v>123456.789012345</v></c>");
}

TEST_F(ExportTest, AFullSheetGoesOnInASecondSheetWithTheSameHeader)
{
    loadFixture();
    exchange::ExportJob job;
    job.form = exchange::Form::Xlsx;
    job.groups = Groups().set(Group::Methods).set(Group::Elements);
    job.ids = fixtureIds;
    job.path = path("split.xlsx");
    // With three data rows, each sheet takes two and a second sheet takes the third under a copy
    // of the header.
    job.sheetRows = 3;  // the header and two rows
    const exchange::ExportOutcome out = exchange::runExport(dm->conn(), job);
    ASSERT_EQ(out.status, exchange::ExportOutcome::Status::Written);
    EXPECT_EQ(out.preview, "Samples: 3 rows in 2 sheets\nChemistry: 3 rows in 2 sheets, 2 element and oxide columns\n");
    EXPECT_EQ(sheetNames(job.path), QStringList({"Samples", "Samples (2)", "Chemistry", "Chemistry (2)"}));
    for (const QString& sheet : {QStringLiteral("Samples"), QStringLiteral("Chemistry")}) {
        const auto one = sheetRows(job.path, sheet), two = sheetRows(job.path, sheet + " (2)");
        ASSERT_EQ(one.size(), 3u) << sheet.toStdString();
        ASSERT_EQ(two.size(), 2u) << sheet.toStdString();
        EXPECT_EQ(one[0], two[0]);
        // Chemistry's first three rows are two analyses of 9001 followed by one of 9002.
        const QStringList keys = sheet == "Samples" ? QStringList({"9001", "9002", "9003"}) : QStringList({"9001", "9001", "9002"});
        EXPECT_EQ(QStringList({one[1].value(0), one[2].value(0), two[1].value(0)}), keys) << sheet.toStdString();
    }
    // Workbook sheet names are limited to 31 characters. "Mineralogic Investigation-M" has 27 and
    // " (2)" adds 4, which makes 31.
    EXPECT_EQ(exchange::workbookSheetName("Mineralogic Investigation-Mic.", 2), "Mineralogic Investigation-M (2)");
    // The slash and colon, which a sheet name cannot hold, become dashes, and sheet number 1 adds
    // no suffix.
    EXPECT_EQ(exchange::workbookSheetName("a/b:c", 1), "a-b-c");
}

TEST_F(ExportTest, AStoppedOrFailedWorkbookLeavesTheOldFileAndNothingElse)
{
    loadFixture();
    const QString file = path("old.xlsx");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    exchange::ExportJob job;
    job.form = exchange::Form::Xlsx;
    job.groups = Groups::all();
    job.ids = fixtureIds;
    job.path = file;
    // The progress callback returns false at its first call, which stops the export.
    const exchange::ExportOutcome stopped = exchange::runExport(dm->conn(), job, [](const QString&) { return false; });
    EXPECT_EQ(stopped.status, exchange::ExportOutcome::Status::Cancelled);

    // Renaming samp_cl makes one of the export's statements fail.
    admin().exec("alter table samp_cl rename to samp_cl_gone");
    const exchange::ExportOutcome failed = exchange::runExport(dm->conn(), job);
    EXPECT_EQ(failed.status, exchange::ExportOutcome::Status::StatementFailed);
    // The failure does not leave the connection inside an aborted transaction.
    EXPECT_FALSE(dm->conn().transactionAborted());

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old contents");
    // Hidden files are listed too, so no temporary or partial file may remain beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"old.xlsx"}));
}

TEST_F(ExportTest, NumbersStayNumbersUnderALocaleThatWritesDecimalCommas)
{
    // a German locale of our own, built into a private folder
    QTemporaryDir locales;
    // Builds de_DE into a temporary folder and points LOCPATH at it. The test is skipped where
    // localedef is missing or fails.
    QProcess def;
    def.start("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
    if (!def.waitForFinished(60000) || def.exitCode() != 0) GTEST_SKIP() << "localedef cannot build de_DE here";
    const QByteArray oldPath = qgetenv("LOCPATH");
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    // Copied into a std::string because the pointer setlocale returns can be overwritten by the
    // next setlocale call.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 51.2);
    // Confirms that the locale is really in effect before the export is checked under it.
    EXPECT_STREQ(printed, "51,2") << "the locale writes decimal commas";

    loadFixture();
    exportAs(
        4, fixtureIds, [this] { setBoxes(Groups().set(Group::Methods).set(Group::Elements)); }, QStringLiteral("de.xlsx"));
    // The locale and LOCPATH are restored right after the export, before the cells are checked.
    std::setlocale(LC_NUMERIC, old.c_str());
    if (oldPath.isNull()) qunsetenv("LOCPATH");
    else qputenv("LOCPATH", oldPath);

    const QByteArray chem = sheetXml(path("de.xlsx"), 2);
    // Both cells keep a decimal point even though the process locale writes commas.
    EXPECT_EQ(cellXml(chem, "I2"), "<c r=\"I2\"><v>51.2</v></c>");
    EXPECT_EQ(cellXml(chem, "J2"), "<c r=\"J2\"><v>14.75</v></c>");
}
