// The header matcher and the check of rows, against lists built here.

#include "core/numinput.h"
#include "exchange/import/importcheck.h"
#include "exchange/import/tablesource.h"
#include "importfiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace exchange;

namespace {

// Element codes the header cases expect as elemKod: SiO2 is 1, Rb 2 and FeOt 3, so "FEOT(WT%)"
// must find 3 and "Xx(PPM)", whose element is not listed, finds nothing.
const QList<Element> elements = {{1, "SiO2", true}, {2, "Rb", false}, {3, "FeOt", true}, {4, "Al2O3", true}};
// Isotope codes 90 to 93; the cases below expect "d13C" and "δ13C" to find 91 and "eNd" to find
// 92, so the names written with "~d~" and "~e~" are matched in those spellings.
const QList<IsotopeKind> isotopes = {{90, "87Sr/86Sr", true}, {91, "~d~13C", false}, {92, "~e~Nd", true}, {93, "143Nd/144Nd", true}};

// The lookups every check starts from; a test that needs more entries takes a copy and adds to it,
// so each test sees these as written here.
ImportLookups lookups()
{
    ImportLookups l;
    l.elements = elements;
    l.isotopes = isotopes;
    // Localities form a tree through localityParent, with 0 for the top: Craton 10, Greenstone
    // Belt 11 under 10, Formation 12 under 11, and a second Formation 13 at the top. "Formation"
    // alone therefore fits twice, while the path "Craton / Greenstone Belt / Formation" picks 12.
    l.localities.add("Craton", 10);
    l.localities.add("Greenstone Belt", 11);
    l.localities.add("Formation", 12);
    l.localities.add("Formation", 13);  // a second one under another parent
    l.localityParent = {{10, 0}, {11, 10}, {12, 11}, {13, 0}};
    // Two names that differ only in case; the row naming "Twice" is expected to fit "2 times", so
    // the lookup ignores case, and a Create choice for it is not taken.
    l.localities.add("Twice", 20);
    l.localities.add("twice", 21);
    // The only artefact; a row of type Archeological with no artefact given gets a fault naming
    // "Artefact".
    l.artefacts.add("Axe 1", 30);
    l.types.add("Geological", 1);
    l.types.add("Archeological", 2);
    l.types.add("Other", 3);
    // XRF, key 40, covers element 1 alone, so an XRF analysis that also holds Rb (2) is listed in
    // summary().uncovered as {40, {2}}.
    l.methods.add("XRF", 40);
    l.methodElements[40] = {1};
    // Samples already stored, keyed by name and locality through placeKey: "Old" at locality 12 is
    // sample 500 and "Two" there is two samples. An analysis row naming "Two" is therefore
    // ambiguous, and a new sample "Old" at that place duplicates key 500.
    l.samplesByPlace[placeKey("Old", 12, 0)] = {500};
    l.samplesByPlace[placeKey("Two", 12, 0)] = {501, 502};
    // The keys a "Sample key" column may name; "501" is found, "999" is not.
    l.sampleKeys = {500, 501, 502};
    return l;
}

// Writes each fault as "column:message" so tests can filter on the column prefix; a fault tied to
// no single column carries -1.
QStringList faultsOf(const CheckedRow& r)
{
    QStringList out;
    for (const CellFault& f : r.faults) out << QString::number(f.column) + ":" + f.message;
    return out;
}

}  // namespace

// The factor converts a column to the element's stored unit: 1 for SiO2 in wt%, 0.0001 for SiO2 in
// ppm, 1 for Rb in ppm, 0.001 for ppb and 10000 for %. Case, brackets, parentheses, an underscore
// or blanks around the unit do not matter.
TEST(HeaderMatch, PlainHeadersAreMatchedWithTheirUnits)
{
    const struct {
        const char* header;
        Field field;
        int elem;
        double factor;
    } cases[] = {
        {"SiO2", Field::Chemical, 1, 1},
        {"SIO2(WT%)", Field::Chemical, 1, 1},
        {"sio2 [wt%]", Field::Chemical, 1, 1},
        {"SiO2 ppm", Field::Chemical, 1, 0.0001},
        {"Rb [ppm]", Field::Chemical, 2, 1},
        {"RB(PPM)", Field::Chemical, 2, 1},
        {"Rb_ppb", Field::Chemical, 2, 0.001},
        {"Rb (%)", Field::Chemical, 2, 10000},
        {"Rb (mg/kg)", Field::Chemical, 2, 1},
        {"Rb [µg/g]", Field::Chemical, 2, 1},
        {"FEOT(WT%)", Field::Chemical, 3, 1},
        {"Rb (furlongs)", Field::None, 0, 1},
        {"Xx(PPM)", Field::None, 0, 1},
        {"Sample Name", Field::Name, 0, 1},
        {"SAMPLE_NAME", Field::Name, 0, 1},
        {"locality", Field::Locality, 0, 1},
        {" Method ", Field::Method, 0, 1},
        {"External ID", Field::ExternalId, 0, 1},
        {"IGSN", Field::SampleIdent, 0, 1},
        {"Collected by", Field::Sampler, 0, 1},
        {"Storage institute", Field::StorageInstitute, 0, 1},
        {"COLOR", Field::Colour, 0, 1},
        {"Munsell code", Field::Munsell, 0, 1},
        {"RAL", Field::Ral, 0, 1},
        {"", Field::None, 0, 1},
    };
    // A unit the matcher does not know ("furlongs") leaves the column unmatched rather than
    // chemical with factor 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const ColumnTarget t = matchHeader(QString::fromUtf8(c.header), elements);
        EXPECT_EQ(t.field, c.field);
        EXPECT_EQ(t.elemKod, c.elem);
        // The factor is compared only for chemical columns.
        if (c.field == Field::Chemical) {
            EXPECT_DOUBLE_EQ(t.factor, c.factor);
        }
    }
    // withoutReference drops a trailing bracketed number and the blank before it; text without one
    // comes back unchanged.
    EXPECT_EQ(conversionText(matchHeader("Rb_ppb", elements)), "ppb -> ppm x 0.001");
    EXPECT_EQ(withoutReference("s_GD2 [19973]"), "s_GD2");
    EXPECT_EQ(withoutReference("plain"), "plain");
}

// A decimal comma is read only when the comma flag is set; a range like "1-2" is bad either way;
// "n.d.", "<0.01", "-" and an empty cell each get their own state. A negative number or a formula
// is bad; blanks around a number are trimmed; an exponent is read.
TEST(Check, NumberCells)
{
    const struct {
        const char* text;
        bool comma;
        NumberCell::State state;
        double value;
    } cases[] = {
        {"51.2", false, NumberCell::Value, 51.2},
        {"1,5", false, NumberCell::Bad, 0},
        {"1,5", true, NumberCell::Value, 1.5},
        {"1-2", false, NumberCell::Bad, 0},
        {"1-2", true, NumberCell::Bad, 0},
        {"n.d.", false, NumberCell::NotDetermined, 0},
        {"<0.01", false, NumberCell::BelowDetection, 0},
        {"-", false, NumberCell::Missing, 0},
        {"", false, NumberCell::Missing, 0},
        {"-3", false, NumberCell::Bad, 0},
        {"=1+1", false, NumberCell::Bad, 0},
        {"2e-3", false, NumberCell::Value, 0.002},
        {".", false, NumberCell::Bad, 0},
        {"1.2.3", false, NumberCell::Bad, 0},
        {" 7.5 ", false, NumberCell::Value, 7.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberCell n = readNumberCell(c.text, c.comma, "SiO2");
        EXPECT_EQ(n.state, c.state);
        if (c.state == NumberCell::Value) {
            EXPECT_DOUBLE_EQ(n.value, c.value);
        }
        // A bad cell's message must name the element handed in as the third argument, so the user
        // can find the column.
        if (c.state == NumberCell::Bad) {
            EXPECT_TRUE(n.message.contains("SiO2")) << n.message.toStdString();
        }
    }
    // the quick reading of plain decimals gives the shared rule's value to the last bit
    for (const char* plain : {"0", "12.", ".5", "0.1", "00012.50", "51.20", "0.30000000000000004", "987654321.123456789",
                              "123456789012345678901234567890"}) {
        // The cases take in a trailing dot, a leading dot, leading zeros, seventeen significant
        // digits and more digits than a double holds.
        SCOPED_TRACE(plain);
        // With min 0 the shared rule takes every listed text, all non-negative, just as
        // readNumberCell refuses "-3".
        core::NumberRule rule;
        rule.min = 0;
        const core::CheckedNumber shared = core::checkNumber(plain, rule);
        ASSERT_TRUE(shared.ok);
        const NumberCell n = readNumberCell(plain, false, "SiO2");
        ASSERT_EQ(n.state, NumberCell::Value);
        // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: the two readings must give the same bits, not
        // merely nearby values.
        EXPECT_EQ(n.value, shared.value);
    }
    // Year first with dashes or dots and day first with dots give one date; an impossible day
    // gives an invalid date, and a month in words is not read.
    EXPECT_EQ(readDate("2021-03-04"), QDate(2021, 3, 4));
    EXPECT_EQ(readDate("2021.03.04"), QDate(2021, 3, 4));
    EXPECT_EQ(readDate("04.03.2021"), QDate(2021, 3, 4));
    EXPECT_FALSE(readDate("2021-02-30").isValid());
    EXPECT_FALSE(readDate("March 2021").isValid());
}

// Both "SiO2 (wt%)" and "Si O2 (ppm)" are matched to element 1, the blank inside the name
// notwithstanding; their values are compared after conversion.
TEST(Check, EveryFaultOfARowIsListedWithItsColumn)
{
    const ImportLookups l = lookups();
    const QStringList header = {"Name", "Type", "Locality", "Date of sampling", "SiO2 (wt%)", "Si O2 (ppm)", "Rb"};
    ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements);
    // ImportCheck is built only from settings without problems, which every check test asserts
    // first.
    ASSERT_EQ(settingsProblems(header, s), QStringList());
    ImportCheck check(l, s, header);

    // The name keeps its apostrophe, percent sign and accent; the path resolves to locality 12;
    // "n.d." for Rb leaves element 2 out of the analysis and counts once in notDetermined.
    const CheckedRow good = check.check(2, {"A'1 % é", "Geological", "Craton / Greenstone Belt / Formation", "2021.03.04",
                                            "51.20", "512000", "n.d."});
    EXPECT_EQ(faultsOf(good), QStringList());
    EXPECT_EQ(good.locality, 12);
    EXPECT_EQ(good.type, 1);
    EXPECT_EQ(good.name, "A'1 % é");
    ASSERT_EQ(good.analyses.size(), 1u);
    // 512000 ppm times 0.0001 is 51.2 wt%, equal to the other column, so one value is kept under
    // element 1.
    EXPECT_EQ(good.analyses[0].values.value(1), 51.2);
    EXPECT_FALSE(good.analyses[0].values.contains(2));

    // Six faults: empty name (0), unknown type (1), unknown locality (2), a 30th of February (3),
    // "1,5" with the comma flag off (4) and the range "1-2" for Rb (6). Column 5's 1 ppm brings no
    // fault with column 4 unreadable.
    const CheckedRow bad = check.check(3, {"", "Rock", "Nowhere", "30.02.2021", "1,5", "1", "1-2"});
    const QStringList f = faultsOf(bad);
    EXPECT_EQ(f.size(), 6) << f.join("\n").toStdString();
    EXPECT_TRUE(f.filter("0:").size() == 1);  // the name
    EXPECT_TRUE(f.filter("1:Type \"Rock\"").size() == 1);
    EXPECT_TRUE(f.filter("2:Locality \"Nowhere\"").size() == 1);
    EXPECT_TRUE(f.filter("3:\"30.02.2021\" is not a date").size() == 1);
    EXPECT_TRUE(f.filter("4:").size() == 1);
    EXPECT_TRUE(f.filter("6:").size() == 1);

    // two columns of one element must agree within their rounding
    EXPECT_EQ(faultsOf(check.check(4, {"B", "Geological", "Craton", "", "51.2", "512049", ""})), QStringList());
    // The earlier row's 512049 ppm is 51.2049 wt%, which rounds to the written 51.2; 513000 ppm is
    // 51.3, outside it, so this row gets one fault.
    EXPECT_EQ(faultsOf(check.check(5, {"C", "Geological", "Craton", "", "51.2", "513000", ""})).size(), 1);

    // a duplicate of the database, of an earlier row, a path that fits twice, a row too short
    EXPECT_TRUE(faultsOf(check.check(6, {"Old", "Geological", "Craton / Greenstone Belt / Formation", "", "", "", ""}))
                    .join("")
                    .contains("already in the database (key 500)"));
    // The name of row 2 in other case and its path without blanks around the slashes: ImportCheck
    // remembers earlier rows across calls, so the order in which rows are checked decides which
    // one is named the duplicate.
    EXPECT_TRUE(faultsOf(check.check(7, {"a'1 % É", "Geological", "Craton/Greenstone Belt/Formation", "", "", "", ""}))
                    .join("")
                    .contains("Row 2 of the file"));
    // "Twice" fits both locality 20 and 21.
    EXPECT_TRUE(faultsOf(check.check(8, {"D", "Geological", "Twice", "", "", "", ""})).join("").contains("2 times"));
    // A short row is one fault that gives both counts; its cells are not checked further.
    EXPECT_TRUE(faultsOf(check.check(9, {"E", "Geological"})).join("").contains("The row has 2 cells, the header 7."));
    EXPECT_TRUE(faultsOf(check.check(10, {"F", "Archeological", "", "", "", "", ""})).join("").contains("Artefact"));

    // Good rows are 2 and 4; faulty are 3 and 5 to 10, seven in all. unknown maps a field's
    // caption to each unknown name and the number of rows that gave it.
    const CheckSummary& sum = check.summary();
    EXPECT_EQ(sum.good, 2);
    EXPECT_EQ(sum.faulty, 7);
    EXPECT_EQ(sum.notDetermined, 1);
    EXPECT_EQ(sum.unknown.value("Locality").value("Nowhere"), 1);
    EXPECT_EQ(sum.unknown.value("Type").value("Rock"), 1);
}

TEST(Check, ARowWithANulIsOneFaultNamingItsCells)
{
    const ImportLookups l = lookups();
    const QStringList header = {"Name", "Type", "Locality", "Description"};
    ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements);
    ImportCheck check(l, s, header);
    // Three characters: "a", a NUL and "b".
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const struct {
        QStringList cells;
        QString fault;  // the one fault: its column and message
    } cases[] = {
        {{"A", "Geological", "Craton", nul}, "3:A NUL character, which the database cannot store, in \"Description\"."},
        // in a name the lists do not hold: refused before it is looked up
        {{"B", "Geological", nul, ""}, "2:A NUL character, which the database cannot store, in \"Locality\"."},
        // several cells: the row is marked, every cell named
        {{nul, "Rock", "Craton", nul}, "-1:A NUL character, which the database cannot store, in \"Name\", \"Description\"."},
    };
    // Each row gives exactly one fault: a NUL cell is refused before the lists are searched, so in
    // the third case the unknown type "Rock" is not reported, and the fault has column -1 because
    // it names two cells.
    for (const auto& c : cases) EXPECT_EQ(faultsOf(check.check(2, c.cells)), QStringList{c.fault});
    // All three rows are faulty, yet no name reached names or unknown, since none was looked up.
    EXPECT_EQ(check.summary().faulty, 3);
    EXPECT_EQ(check.summary().good, 0);
    EXPECT_TRUE(check.summary().names.isEmpty());
    EXPECT_TRUE(check.summary().unknown.isEmpty());
}

// A NUL that a workbook's cell carries as _x0000_ reaches the check as a NUL and is
// refused there like one read from a text file.
TEST(Check, ANulEscapedInAWorkbookCellIsRefusedLikeAnyOther)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nul.xlsx");
    // writeXlsx writes one sheet, "Data", whose first row is the header.
    writeXlsx(path, {{"Data", {{"Name", "Type", "Locality", "Description"}, {"A", "Geological", "Craton", "~a_x0000_b"}}}});
    QString error;
    SourceInfo info;
    // The source is read as a workbook and handed to ImportTable; readHeader must succeed before
    // next yields rows, and error holds the reason if it does not.
    ImportTable table(openTableSource(path, {}, &info, &error));
    ASSERT_TRUE(table.readHeader()) << error.toStdString();
    DataRow row;
    ASSERT_TRUE(table.next(row));
    const ImportLookups l = lookups();
    const QStringList header = table.header();
    ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements);
    ImportCheck check(l, s, header);
    // row.number, the row's place in the file, becomes the number the check reports.
    EXPECT_EQ(faultsOf(check.check(row.number, row.cells)), QStringList{"3:A NUL character, which the database cannot store, in \"Description\"."});
    EXPECT_EQ(check.summary().faulty, 1);
}

TEST(Check, PeopleColoursAndTheIdentifierAreLookedUp)
{
    // One person is entered under three spellings, all key 60, so any of them is found.
    ImportLookups l = lookups();
    l.persons.add("Dr. Kovacs Anna", 60);
    l.persons.add("Anna Kovacs", 60);
    l.persons.add("Kovacs Anna", 60);
    l.persons.add("Nagy Peter", 61);
    l.institutes.add("Museum", 70);
    l.colours.add("dark grey", 80);
    l.munsells.add("5YR 4/1", 81);
    l.ralNumbers = {7016};
    l.identHolders.insert("IEUHM0001", "Held");
    const QStringList header = {"Name", "Locality", "Sampler", "Sampler's institute", "Storage place person",
                                "Storage institute", "Colour", "Munsell", "RAL", "IGSN"};
    const ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements);
    ASSERT_EQ(settingsProblems(header, s), QStringList());
    ImportCheck check(l, s, header);

    // Matching ignores case for people and colours; the "RAL " prefix is dropped to leave the
    // number 7016, and the "igsn:" prefix is dropped from the identifier.
    const CheckedRow good = check.check(2, {"A", "Craton", "anna kovacs", "Museum", "Nagy Peter", "Museum", "Dark Grey",
                                            "5YR 4/1", "RAL 7016", "igsn:IEUHM0002"});
    EXPECT_EQ(faultsOf(good), QStringList());
    // Both institute columns find 70 through the one institute list.
    EXPECT_EQ(QList<int>({good.sampler, good.samplerInstitute, good.storagePerson, good.storageInstitute, good.colour,
                          good.munsell, good.ral}),
              QList<int>({60, 70, 61, 70, 80, 81, 7016}));
    EXPECT_EQ(good.ident, "IEUHM0002");

    // an identifier held in the database, one repeated in the file (case and blanks free), unknown entries
    const QStringList held = faultsOf(check.check(3, {"B", "Craton", "", "", "", "", "", "", "", "ieuhm 0001"}));
    EXPECT_EQ(held.size(), 1);
    EXPECT_TRUE(held.join("").contains("Held")) << held.join("\n").toStdString();
    // The identifier first seen in row 2 is reported as a repeat of that row.
    EXPECT_TRUE(faultsOf(check.check(4, {"C", "Craton", "", "", "", "", "", "", "", "ieuhm0002"})).join("").contains("Row 2 of the file"));
    EXPECT_EQ(faultsOf(check.check(5, {"D", "Craton", "", "", "", "", "", "", "", "S123"})).size(), 1);
    // Four faults: Sampler "Nobody" (2), Colour "Mauve" (6), Munsell "9Z" (7) and RAL "1234" (8).
    const QStringList unknown = faultsOf(check.check(6, {"E", "Craton", "Nobody", "", "", "", "Mauve", "9Z", "1234", ""}));
    EXPECT_EQ(unknown.size(), 4) << unknown.join("\n").toStdString();
    EXPECT_TRUE(unknown.filter("2:Sampler \"Nobody\"").size() == 1) << unknown.join("\n").toStdString();
    EXPECT_TRUE(unknown.filter("8:RAL number \"1234\"").size() == 1);
    EXPECT_EQ(check.summary().unknown.value("Colour").value("Mauve"), 1);
}

TEST(Check, AnalysesAreMatchedToOneSample)
{
    const ImportLookups l = lookups();
    const QStringList header = {"Sample", "Locality", "Method", "Rb (ppm)", "SiO2"};
    ImportSettings s = autoSettings(ImportKind::Analyses, header, elements);
    ASSERT_EQ(settingsProblems(header, s), QStringList());
    ImportCheck check(l, s, header);
    // With "Formation" alone the locality fits twice, so no sample can be found.
    const CheckedRow one = check.check(2, {"Old", "Formation", "XRF", "12", "50"});
    // "Formation" alone names two localities: the path picks the one
    EXPECT_TRUE(faultsOf(one).join("").contains("2 times"));
    // The path picks locality 12, where "Old" is sample 500, and XRF gives method 40.
    const CheckedRow path = check.check(3, {"Old", "Craton / Greenstone Belt / Formation", "XRF", "12", "50"});
    EXPECT_EQ(faultsOf(path), QStringList());
    EXPECT_EQ(path.sampleId, 500);
    EXPECT_EQ(path.analyses.at(0).method, 40);
    // The Rb column (element 2) is measured with XRF, which covers only element 1.
    EXPECT_EQ(check.summary().uncovered, (QHash<int, QSet<int>>{{40, {2}}}));  // XRF does not cover Rb
    // "Two" at locality 12 fits samples 501 and 502; "None" fits no sample.
    EXPECT_TRUE(faultsOf(check.check(4, {"Two", "Craton / Greenstone Belt / Formation", "", "1", ""})).join("").contains("matches 2 samples"));
    EXPECT_TRUE(faultsOf(check.check(5, {"None", "Craton / Greenstone Belt / Formation", "", "1", ""})).join("").contains("matches no sample"));

    // A "Sample key" column finds the sample through sampleKeys alone, with no name or locality.
    const QStringList byKey = {"Sample key", "Rb"};
    ImportSettings k = autoSettings(ImportKind::Analyses, byKey, elements);
    ImportCheck keys(l, k, byKey);
    EXPECT_EQ(keys.check(2, {"501", "3"}).sampleId, 501);
    EXPECT_TRUE(faultsOf(keys.check(3, {"999", "3"})).join("").contains("No sample has the key \"999\""));
}

TEST(Check, SettingsThatCannotBeCheckedAreNamed)
{
    // The message numbers columns from 1; a header used twice is one problem, not one per column.
    const QStringList twice = {"Name", "SiO2", "SiO2"};
    const QStringList p = settingsProblems(twice, autoSettings(ImportKind::NewSamples, twice, elements));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0], "The header \"SiO2\" is used twice (columns 2 and 3).");
    const QStringList noName = {"Locality"};
    EXPECT_EQ(settingsProblems(noName, autoSettings(ImportKind::NewSamples, noName, elements)),
              QStringList({"No column gives the sample's name."}));
}

// A bare "+-" is matched as an error with isotope code 0; autoSettings ties it to the column
// before it.
TEST(HeaderMatch, IsotopeColumnsAndTheirErrors)
{
    const struct {
        const char* header;
        Field field;
        int isotope;
    } cases[] = {
        {"87Sr/86Sr", Field::Isotope, 90},
        {"SR87_SR86", Field::Isotope, 90},
        {"87sr / 86sr", Field::Isotope, 90},
        {"d13C", Field::Isotope, 91},
        {"δ13C", Field::Isotope, 91},
        {"eNd", Field::Isotope, 92},
        {"143Nd/144Nd", Field::Isotope, 93},
        {"87Sr/86Sr 2SE", Field::IsotopeError, 90},
        {"SR87_SR86_err", Field::IsotopeError, 90},
        {"86Sr/88Sr", Field::None, 0},
        {"+-", Field::IsotopeError, 0},  // tied to the column before it by autoSettings
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const ColumnTarget t = matchHeader(QString::fromUtf8(c.header), elements, isotopes);
        EXPECT_EQ(t.field, c.field);
        EXPECT_EQ(t.elemKod, c.isotope);
    }
    // "+-" follows "Sr (ppm)", an element, so it becomes no column at all; "2SE" follows 87Sr/86Sr
    // and becomes that ratio's error, code 90.
    const QStringList header = {"Name", "Sr (ppm)", "+-", "87Sr/86Sr", "2SE", "d13C"};
    const ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements, isotopes);
    EXPECT_EQ(s.columns[2].field, Field::None);  // after an element: not an isotope's error
    EXPECT_EQ(s.columns[4].field, Field::IsotopeError);
    EXPECT_EQ(s.columns[4].elemKod, 90);
    EXPECT_EQ(settingsProblems(header, s), QStringList());
}

TEST(Check, IsotopeValuesWithTheirErrors)
{
    const ImportLookups l = lookups();
    const QStringList header = {"Name", "Locality", "87Sr/86Sr", "2SE", "d13C"};
    const ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements, isotopes);
    ImportCheck check(l, s, header);
    // A delta value may go below zero, while a ratio may not, as the next row shows.
    const CheckedRow good = check.check(2, {"A", "Craton", "0.70912", "0.00001", "-2.5"});
    EXPECT_EQ(faultsOf(good), QStringList());
    EXPECT_EQ(good.isotopes.value(90).value, 0.70912);
    EXPECT_EQ(good.isotopes.value(90).pm, 0.00001);
    EXPECT_EQ(good.isotopes.value(91).value, -2.5);  // a delta value goes below zero
    EXPECT_FALSE(good.isotopes.value(91).pm);
    // The row still has one analysis entry, empty, because no chemical column exists.
    EXPECT_TRUE(good.analyses.at(0).empty());  // no chemical column: no analysis

    // Two faults: -0.7 for a ratio and "x" for d13C.
    const QStringList bad = faultsOf(check.check(3, {"B", "Craton", "-0.7", "", "x"}));
    EXPECT_EQ(bad.size(), 2) << bad.join("\n").toStdString();  // a ratio below zero, a text
    // An error given for a value that is "n.d.": one fault on the 2SE column (3), and the n.d.
    // counts in notDetermined.
    const QStringList lone = faultsOf(check.check(4, {"C", "Craton", "n.d.", "0.0001", ""}));
    ASSERT_EQ(lone.size(), 1);
    EXPECT_TRUE(lone[0].startsWith("3:")) << lone[0].toStdString();
    EXPECT_EQ(check.summary().notDetermined, 1);
}

TEST(Check, EachGroupOfChemicalColumnsIsOneAnalysis)
{
    ImportLookups l = lookups();
    l.methods.add("ICP-MS", 41);
    l.institutes.add("Lab A", 70);
    const QStringList header = {"Name", "Locality", "SiO2", "Method", "Rb", "Lab"};
    ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements);
    // Rb and the method column go to group 1, so the row gives two analyses: SiO2 with the
    // constant XRF and Rb with the typed method.
    s.columns[4].group = 1;
    s.columns[3].group = 1;                                 // the method column belongs to the trace elements
    s.groupConstants[0].insert(Field::Method, "XRF");       // the major elements' method, chosen once
    s.constants.insert(Field::AnalysisDate, "2020-01-02");  // a date for every analysis
    ASSERT_EQ(settingsProblems(header, s), QStringList());
    // Groups 0 and 1 are in use, in that order; analyses follow this order.
    ASSERT_EQ(analysisGroups(s), QList<int>({0, 1}));
    ImportCheck check(l, s, header);
    const CheckedRow r = check.check(2, {"A", "Craton", "50", "ICP-MS", "12", "Lab A"});
    EXPECT_EQ(faultsOf(r), QStringList());
    ASSERT_EQ(r.analyses.size(), 2u);
    EXPECT_EQ(r.analyses[0].method, 40);
    EXPECT_EQ(r.analyses[0].values.keys(), QList<int>({1}));
    EXPECT_EQ(r.analyses[1].method, 41);
    EXPECT_EQ(r.analyses[1].values.keys(), QList<int>({2}));
    // the institute column has no group of its own given: it is the first group's
    EXPECT_EQ(r.analyses[0].institute, 70);
    EXPECT_EQ(r.analyses[1].institute, 0);
    // The date constant, given outside any group, reaches every analysis.
    EXPECT_EQ(r.analyses[1].date, QDate(2020, 1, 2));
    // each group's method is asked about its own elements
    EXPECT_EQ(check.summary().uncovered, (QHash<int, QSet<int>>{{41, {2}}}));
    // one field twice in a group is refused, in two groups it is not
    s.columns[3].group = 0;
    // Moving the method column to group 0 and making column 5 a method as well puts two method
    // fields in one group: one problem.
    s.columns[5].field = Field::Method;
    EXPECT_EQ(settingsProblems(header, s).size(), 1);
}

TEST(Check, NamesTheListsLackAreListedOnceAndDecidedByTheUsersChoice)
{
    ImportLookups l = lookups();
    l.institutes.add("Museum", 70);
    const QStringList header = {"Name", "Locality", "Sampler's institute", "Storage institute", "Colour", "Lat", "Lon"};
    ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements);
    {
        ImportCheck check(l, s, header);
        // Four names are unknown after three rows: "New Lab", the new path, "Formation" (found
        // twice) and "Mauve"; "Museum" is known.
        check.check(2, {"A", "Craton / Greenstone Belt / New Fm / Lower", "New Lab", "New Lab", "Mauve", "", ""});
        check.check(3, {"B", "Craton / Greenstone Belt / New Fm / Lower", "New Lab", "Museum", "Mauve", "", ""});
        check.check(4, {"C", "Formation", "", "", "", "", ""});
        const QMap<QString, NameIssue>& names = check.summary().names;
        ASSERT_EQ(names.size(), 4) << names.keys().join(",").toStdString();
        // The key is asked with the field SamplerInstitute and in lower case, yet the issue
        // reports Institute, so both institute columns share one entry and count two rows.
        const NameIssue lab = names.value(choiceKey(Field::SamplerInstitute, "new lab"));
        EXPECT_EQ(lab.field, Field::Institute);  // the two institute fields share their list
        EXPECT_EQ(lab.rows, 2);
        const NameIssue path = names.value(choiceKey(Field::Locality, "Craton / Greenstone Belt / New Fm / Lower"));
        // No locality has the full path; Greenstone Belt is the deepest level that matched.
        EXPECT_EQ(path.found, 0);
        EXPECT_EQ(path.deepest, "Greenstone Belt");
        EXPECT_EQ(names.value(choiceKey(Field::Locality, "Formation")).found, 2);
        EXPECT_EQ(names.value(choiceKey(Field::Colour, "Mauve")).rows, 2);
    }
    // Create makes new entries, LeaveOut drops the name, Pick takes the given key; a Create for a
    // name already listed twice is not taken.
    s.choices.insert(choiceKey(Field::Institute, "New Lab"), {NameChoice::Create, 0});
    s.choices.insert(choiceKey(Field::Colour, "mauve"), {NameChoice::LeaveOut, 0});
    s.choices.insert(choiceKey(Field::Locality, "Formation"), {NameChoice::Pick, 13});
    s.choices.insert(choiceKey(Field::Locality, "Craton / Greenstone Belt / New Fm / Lower"), {NameChoice::Create, 0});
    s.choices.insert(choiceKey(Field::Locality, "Twice"), {NameChoice::Create, 0});  // in the list twice: not created
    ImportCheck check(l, s, header);
    const CheckedRow a = check.check(2, {"A", "Craton / Greenstone Belt / New Fm / Lower", "New Lab", "New Lab", "", "47.5", "19"});
    EXPECT_EQ(faultsOf(a), QStringList());
    // Entries to be created get negative keys; both institute columns share one new key, different
    // from the locality's.
    EXPECT_LT(a.locality, 0);
    EXPECT_LT(a.samplerInstitute, 0);
    EXPECT_EQ(a.samplerInstitute, a.storageInstitute);  // one new entry for both
    EXPECT_NE(a.locality, a.samplerInstitute);
    const CheckedRow b = check.check(3, {"B", "Craton / Greenstone Belt / New Fm / Lower", "", "", "", "46.5", "21"});
    // The second row reuses the first row's new locality key, since ImportCheck remembers what it
    // will create.
    EXPECT_EQ(b.locality, a.locality);
    EXPECT_EQ(faultsOf(b), QStringList());
    EXPECT_EQ(check.check(4, {"C", "Formation", "", "", "", "", ""}).locality, 13);
    // A left-out name is still reported among the row's faults.
    EXPECT_TRUE(faultsOf(check.check(5, {"D", "Craton", "", "", "Mauve", "", ""})).join("").contains("left out"));
    EXPECT_TRUE(faultsOf(check.check(6, {"E", "Twice", "", "", "", "", ""})).join("").contains("2 times"));
    // Latitude 95 is out of range; that row's point is not added to the new locality.
    EXPECT_TRUE(faultsOf(check.check(7, {"F", "Craton / Greenstone Belt / New Fm / Lower", "", "", "", "95", ""}))
                    .join("")
                    .contains("Latitude"));

    // the new levels go under the deepest match, the rows' points give centre and bounds
    const NewLocality n = check.summary().newLocalities.value(choiceKey(Field::Locality, "Craton / Greenstone Belt / New Fm / Lower"));
    // New levels go under Greenstone Belt (11). Only rows A and B give points: the latitudes 47.5
    // and 46.5 sum to 94, and 94 / 2 = 47; the least latitude is 46.5 and the greatest longitude
    // 21.
    EXPECT_EQ(n.parent, 11);
    EXPECT_EQ(n.levels, QStringList({"New Fm", "Lower"}));
    EXPECT_EQ(n.points, 2);
    EXPECT_EQ(n.sumLat / n.points, 47);
    EXPECT_EQ(*n.minLat, 46.5);
    EXPECT_EQ(*n.maxLon, 21);
}

TEST(Check, AValueForEveryRowIsCheckedLikeATypedOne)
{
    ImportLookups l = lookups();
    l.persons.add("Anna Kovacs", 60);
    const QStringList header = {"Name", "Locality"};
    ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements);
    // A constant is looked up, read and stored like a typed cell: the sampler name finds 60, the
    // date text is parsed and the description is kept as written.
    s.constants.insert(Field::Sampler, "Anna Kovacs");
    s.constants.insert(Field::SampleDate, "2021.03.04");
    s.constants.insert(Field::Description, "from the old project");
    ImportCheck check(l, s, header);
    const CheckedRow r = check.check(2, {"A", "Craton"});
    EXPECT_EQ(faultsOf(r), QStringList());
    EXPECT_EQ(r.sampler, 60);
    EXPECT_EQ(r.sampleDate, QDate(2021, 3, 4));
    EXPECT_EQ(r.description, "from the old project");
    s.constants.insert(Field::SampleDate, "2021-02-30");
    s.constants.insert(Field::Sampler, "Nobody");
    ImportCheck bad(l, s, header);
    const QStringList f = faultsOf(bad.check(2, {"A", "Craton"}));
    // An impossible date and an unknown sampler, each a fault with column -1.
    EXPECT_EQ(f.size(), 2) << f.join("\n").toStdString();
    EXPECT_EQ(f.filter("-1:").size(), 2);  // no column: the row as a whole
}

TEST(Check, ANameTheListLacksCanBeCreatedOnlyWhereTheListTakesNewEntries)
{
    // the lists an import may add to, and why the others refuse
    const std::vector<std::pair<Field, bool>> lists = {{Field::Locality, true}, {Field::Colour, true}, {Field::Munsell, true}, {Field::StorageInstitute, true}, {Field::Type, false}, {Field::Ral, false}};
    // whyNotCreatable gives text exactly for the lists that refuse new entries.
    for (const auto& [field, takes] : lists) {
        SCOPED_TRACE(fieldCaption(field).toStdString());
        EXPECT_EQ(creatable(field), takes);
        EXPECT_EQ(whyNotCreatable(field).isEmpty(), takes);
    }

    ImportLookups l = lookups();
    l.munsells.add("5YR 4/1", 81);
    l.ralNumbers = {7016};
    const QStringList header = {"Name", "Locality", "Type", "Munsell", "RAL"};
    ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements);
    const QStringList row = {"A", "Craton", "Meteorite", "10YR 9/9", "RAL 9999"};
    {
        ImportCheck check(l, s, header);
        // Three faults: Type "Meteorite", Munsell "10YR 9/9" and RAL 9999.
        EXPECT_EQ(faultsOf(check.check(2, row)).size(), 3);
        // an unknown RAL number is listed for a choice like any other name
        const QMap<QString, NameIssue>& names = check.summary().names;
        EXPECT_EQ(names.size(), 3);
        // An unknown RAL number keeps its "RAL " prefix in the choice key.
        EXPECT_EQ(names.value(choiceKey(Field::Ral, "RAL 9999")).field, Field::Ral);
        EXPECT_EQ(names.value(choiceKey(Field::Munsell, "10YR 9/9")).rows, 1);
    }
    s.choices.insert(choiceKey(Field::Munsell, "10YR 9/9"), {NameChoice::Create, 0});
    s.choices.insert(choiceKey(Field::Ral, "RAL 9999"), {NameChoice::Pick, 7016});
    // Type is not creatable, so a Create choice for it is ignored.
    s.choices.insert(choiceKey(Field::Type, "Meteorite"), {NameChoice::Create, 0});  // not taken: the row stays faulty
    {
        ImportCheck check(l, s, header);
        const CheckedRow r = check.check(2, row);
        EXPECT_EQ(faultsOf(r).size(), 1);
        EXPECT_TRUE(faultsOf(r).join("").contains("Type \"Meteorite\" is not in the list")) << faultsOf(r).join("\n").toStdString();
        // The created Munsell gets a negative key and its choice key is listed in creates; the RAL
        // pick gives 7016.
        EXPECT_LT(r.munsell, 0);
        EXPECT_EQ(r.ral, 7016);
        EXPECT_EQ(r.creates, QStringList({choiceKey(Field::Munsell, "10YR 9/9")}));
    }
    s.choices.insert(choiceKey(Field::Type, "Meteorite"), {NameChoice::Pick, 3});
    // A Pick choice works even where Create does not: the type becomes key 3 and the row has no
    // faults.
    ImportCheck check(l, s, header);
    const CheckedRow r = check.check(2, row);
    EXPECT_EQ(faultsOf(r), QStringList());
    EXPECT_EQ(r.type, 3);
}

TEST(Check, IsotopesTakeTheirOwnInstituteAndDateAndEachAnalysisItsOwnExternalId)
{
    ImportLookups l = lookups();
    l.institutes.add("Lab A", 70);
    l.institutes.add("Lab B", 71);
    const QStringList header = {"Name", "Locality", "SiO2", "Rb", "Lab", "87Sr/86Sr", "Isotope lab"};
    ImportSettings s = autoSettings(ImportKind::NewSamples, header, elements, isotopes);
    // autoSettings reads "Isotope lab" as the isotopes' own institute, not a second analysis
    // institute.
    ASSERT_EQ(s.columns[6].field, Field::IsotopeInstitute);
    s.columns[3].group = 1;
    // Each group's constant external id goes to that group's analysis only.
    s.groupConstants[0].insert(Field::ExternalId, "XRF-7");
    s.groupConstants[1].insert(Field::ExternalId, "ICP-3");
    s.constants.insert(Field::IsotopeDate, "2018-07-08");
    ASSERT_EQ(settingsProblems(header, s), QStringList());
    ImportCheck check(l, s, header);
    const CheckedRow r = check.check(2, {"A", "Craton", "50", "12", "Lab A", "0.7091", "Lab B"});
    EXPECT_EQ(faultsOf(r), QStringList());
    ASSERT_EQ(r.analyses.size(), 2u);
    EXPECT_EQ(r.analyses[0].externalId, "XRF-7");
    EXPECT_EQ(r.analyses[1].externalId, "ICP-3");
    EXPECT_EQ(r.analyses[0].institute, 70);
    // not the first analysis's institute and date: the isotopes' own
    EXPECT_EQ(r.isotopeInstitute, 71);
    EXPECT_EQ(r.isotopeDate, QDate(2018, 7, 8));
    // Only the isotope institute is unknown; the empty SiO2, Rb and Lab cells give no fault.
    const QStringList unknown = faultsOf(check.check(3, {"B", "Craton", "", "", "", "0.7092", "Lab C"}));
    EXPECT_EQ(unknown, QStringList({"6:Institute of the isotopes \"Lab C\" is not in the list."}));

    s.constants.insert(Field::IsotopeDate, "2018-13-01");
    ImportCheck bad(l, s, header);
    // Month 13 in the isotope date constant gives one fault.
    EXPECT_EQ(faultsOf(bad.check(2, {"A", "Craton", "", "", "", "0.7091", ""})).size(), 1);
    // their institute or date given by a column with no isotope column is refused
    s.columns[5] = ColumnTarget();
    // With the isotope column cleared, the isotope institute column and date constant have nothing
    // to belong to: one problem.
    EXPECT_EQ(settingsProblems(header, s).size(), 1);
}
