// The file readers: CSV line ends, separators, quotes and encodings, the rows
// after a compilation's data, and .xlsx sheets, each written to a file here.

#include "exchange/export/charset.h"
#include "exchange/import/csvreader.h"
#include "exchange/import/tablesource.h"
#include "exchange/import/xlsxreader.h"
#include "importfiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace exchange;

namespace {

// Everything one read yields: the error, the detected source info, the header, the data rows with
// their row numbers, and the count of trailing rows.
struct ReadResult {
    QString error;
    SourceInfo info;
    QStringList header;
    QList<QStringList> rows;
    // Parallel to rows, holding each DataRow's number; the header is row 1, so the first data row
    // is usually 2.
    QList<qint64> numbers;
    qint64 trailing = 0;
};

// Opens the source, reads the header, then pulls rows until next returns false; it returns at the
// first failure with whatever was gathered up to then.
ReadResult readAll(const QString& path, const ReadOptions& options = {})
{
    ReadResult r;
    auto src = openTableSource(path, options, &r.info, &r.error);
    if (!src) return r;
    ImportTable t(std::move(src));
    if (!t.readHeader()) {
        // A failed header read with no error text of its own becomes "no header", which the
        // empty-file tests expect.
        r.error = t.error().isEmpty() ? QStringLiteral("no header") : t.error();
        return r;
    }
    r.header = t.header();
    DataRow row;
    while (t.next(row)) {
        r.rows << row.cells;
        r.numbers << row.number;
    }
    // next returning false means either the end or a failure; an empty error here is the normal
    // end.
    r.error = t.error();
    r.trailing = t.trailingRows();
    return r;
}

// Each test gets a fresh temporary directory, removed with the fixture; repeated writes in one
// test overwrite t.csv.
class Reader : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("t.csv"))
    {
        return writeFile(dir_.filePath(name), bytes);
    }
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(Reader, LineEndsSeparatorsAndQuotes)
{
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        for (const char* sep : {",", ";", "\t"}) {
            // The line end is printed as its first byte's code, 10 or 13, because a raw line end
            // would be unreadable in the trace.
            SCOPED_TRACE(testing::Message() << "eol " << int(eol[0]) << " sep '" << sep << "'");
            QByteArray f = QByteArray("name") + sep + "note" + sep + "SiO2" + eol;
            f += QByteArray("A-1") + sep + "\"has " + sep + " and \"\"quotes\"\"\"" + sep + "51.2" + eol;
            // Quoted fields hold a line end of the current kind, and the row ends with an empty
            // third field right before eol.
            f += QByteArray("\"B") + eol + "2\"" + sep + "\"line" + eol + "break\"" + sep + eol;
            f += QByteArray("C") + sep + sep + "3";  // no line end after the last row
            const ReadResult r = readAll(write(f));
            ASSERT_EQ(r.error, QString());
            EXPECT_EQ(r.info.separator, QChar::fromLatin1(sep[0]));
            EXPECT_EQ(r.header, QStringList({"name", "note", "SiO2"}));
            ASSERT_EQ(r.rows.size(), 3);
            EXPECT_EQ(r.rows[0], QStringList({"A-1", QString("has ") + sep + " and \"quotes\"", "51.2"}));
            EXPECT_EQ(r.rows[1], QStringList({QString("B") + eol + "2", QString("line") + eol + "break", ""}));
            EXPECT_EQ(r.rows[2], QStringList({"C", "", "3"}));
            // Numbers count records, not physical lines: the B record spans three lines, yet C is
            // still 4.
            EXPECT_EQ(r.numbers, QList<qint64>({2, 3, 4}));
        }
    }
}

TEST_F(Reader, EncodingsAreRecognisedAndChoosable)
{
    // The letters come from Central European alphabets that both Windows-1250 and ISO-8859-2 can
    // carry, so every case reads back to this text.
    const QString text = QStringLiteral("név;hely\nŠárka Győr;Kraków Žilina\n");
    const QByteArray utf8 = text.toUtf8();
    auto eight = [&](const char* enc) {
        Charset8 c(enc, Charset8::Missing::Question);
        QByteArray out;
        c.append(utf8, out);
        return out;
    };
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    // Every character is below U+10000, so one QChar is one UTF-16 unit; both byte orders are
    // built by hand after their BOM.
    for (QChar ch : text) {
        le.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
        be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    }
    const struct {
        const char* what;
        QByteArray bytes;
        TextEncoding expected;
    } cases[] = {
        {"UTF-8", utf8, TextEncoding::Utf8},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8, TextEncoding::Utf8},
        {"UTF-16 LE", le, TextEncoding::Utf16LE},
        {"UTF-16 BE", be, TextEncoding::Utf16BE},
        {"Windows-1250", eight("CP1250"), TextEncoding::Windows1250},
        {"ISO-8859-2", eight("ISO-8859-2"), TextEncoding::Iso88592},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readAll(write(c.bytes));
        ASSERT_EQ(r.error, QString());
        EXPECT_EQ(r.info.encoding, c.expected);
        // Even the 8-bit cases without a BOM must be recognised with certainty.
        EXPECT_TRUE(r.info.encodingCertain);
        EXPECT_EQ(r.header, QStringList({"név", "hely"}));  // no BOM left in the first name
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows[0], QStringList({"Šárka Győr", "Kraków Žilina"}));
    }
    // the choice overrides the guess: ISO-8859-2 bytes read as Windows-1250 differ
    ReadOptions o;
    o.encoding = TextEncoding::Windows1250;
    const ReadResult wrong = readAll(write(eight("ISO-8859-2")), o);
    EXPECT_EQ(wrong.info.encoding, TextEncoding::Windows1250);
    ASSERT_EQ(wrong.rows.size(), 1);
    // Only inequality is checked, so the test does not depend on which letters the two code tables
    // swap.
    EXPECT_NE(wrong.rows[0][0], QStringLiteral("Šárka Győr"));
}

TEST_F(Reader, PiecesJoinCharactersAndLineEndsCutBetweenThem)
{
    // rows of varying length, so that a CR LF and a two-byte letter fall on every
    // offset of the 1 MB pieces somewhere in the file
    QByteArray f = "a,b\r\n";
    int rows = 0;
    // Grows past 3 MB plus 1000 bytes, so the file spans four pieces; the x run varies from 0 to
    // 16 bytes, moving each row's CR LF and two-byte 'ő' across piece boundaries.
    for (int i = 0; f.size() < 3 * (1 << 20) + 1000; ++i, ++rows)
        f += "ő" + QByteArray(i % 17, 'x') + ",\"q\r\nő\"\r\n";
    const ReadResult r = readAll(write(f));
    ASSERT_EQ(r.error, QString());
    ASSERT_EQ(r.rows.size(), rows);
    for (int i = 0; i < rows; ++i) {
        // ASSERT stops at the first wrong row, and << i names it.
        ASSERT_EQ(r.rows[i][0], "ő" + QString(i % 17, 'x')) << i;
        ASSERT_EQ(r.rows[i][1], QStringLiteral("q\r\nő")) << i;
    }
}

TEST_F(Reader, NotesAfterTheDataAreCountedAndLeftOut)
{
    // Bare CR line ends; after s_GD3 come a blank line and two note rows.
    const QByteArray f = "SAMPLE,SIO2(WT%),CITATION\r"
                         "s_GD2,51.2,[19973]\r"
                         ",,\r"  // an empty row inside the data does not end it
                         "s_GD3,50.1,[19973]\r"
                         "\r"
                         "Abbreviations: n.d. not determined,,\r"
                         "[19973] Author A. (1999) A study of basalts. J. Petrol.,,\r";
    const ReadResult r = readAll(write(f));
    ASSERT_EQ(r.error, QString());
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[1][0], "s_GD3");
    // Only the two note rows count as trailing; the blank line before them does not.
    EXPECT_EQ(r.trailing, 2);
    // a row that looks like a note but has data after it is data
    const ReadResult more = readAll(write("a,b\n1,2\n\nlonely,\n3,4\n"));
    EXPECT_EQ(more.rows.size(), 3);
    EXPECT_EQ(more.trailing, 0);
}

TEST_F(Reader, FilesThatAreNoTableGiveAMessage)
{
    EXPECT_EQ(readAll(write("")).error, "no header");
    EXPECT_EQ(readAll(write("\n\n")).error, "no header");
    // A header with no data rows is not an error.
    const ReadResult header = readAll(write("name,SiO2\n"));
    EXPECT_EQ(header.error, QString());
    EXPECT_TRUE(header.rows.isEmpty());
    // The length is given because the PNG signature holds zero bytes, which would end a C string
    // early.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    EXPECT_TRUE(readAll(write(png)).error.contains("binary"));
    const ReadResult open = readAll(write("a,b\n1,\"never closed\n"));
    // The quote opens in row 2 and runs to the end of the file, so the message names that row.
    EXPECT_TRUE(open.error.contains("Row 2")) << open.error.toStdString();
    EXPECT_TRUE(open.error.contains("not closed")) << open.error.toStdString();
}

TEST_F(Reader, XlsxFirstOrChosenSheet)
{
    const QString path = dir_.filePath("book.xlsx");
    // The first sheet holds only notes. The second has an empty header cell, a number in the date
    // style, an '='-text stored as a plain shared string, an empty row, and text that needs XML
    // escapes.
    writeXlsx(path, {{"Notes", {{"only", "notes"}}},
                     {"Data", {{"name", "SiO2", "date", "", "note"}, {"A-1", "#51.2", "@45000", "", "=HYPERLINK(\"x\")"}, {}, {"B-2", "", "", "", "ő & <b>"}}}});
    const ReadResult first = readAll(path);
    ASSERT_EQ(first.error, QString());
    EXPECT_TRUE(first.info.xlsx);
    EXPECT_EQ(first.info.sheets, QStringList({"Notes", "Data"}));
    // With no sheet chosen, the first in workbook order is read, although its part is sheet2.xml.
    EXPECT_EQ(first.header, QStringList({"only", "notes"}));

    ReadOptions o;
    o.sheet = "Data";
    const ReadResult data = readAll(path, o);
    ASSERT_EQ(data.error, QString());
    EXPECT_EQ(data.header, QStringList({"name", "SiO2", "date", "", "note"}));
    ASSERT_EQ(data.rows.size(), 2);
    // The number in the date style reads as a date text, not as 45000, and the '='-text stays as
    // typed.
    EXPECT_EQ(data.rows[0], QStringList({"A-1", "51.2", "2023-03-15", "", "=HYPERLINK(\"x\")"}));
    EXPECT_EQ(data.rows[1][0], "B-2");
    EXPECT_EQ(data.rows[1].value(4), "ő & <b>");
    // The empty third row is skipped but still counted, so B-2 is row 4.
    EXPECT_EQ(data.numbers, QList<qint64>({2, 4}));

    o.sheet = "Missing";
    EXPECT_TRUE(readAll(path, o).error.contains("Missing"));
    // The column index is 0-based: "AB" is 27, as writeXlsx's column(27) gives "AB".
    EXPECT_EQ(columnOfReference(u"AB12"), 27);
}

// A spreadsheet writes characters XML text cannot carry as _xHHHH_ (and the "_"
// of a typed "_xHHHH_" as _x005F_): shared, inline and formula texts alike read as typed.
TEST_F(Reader, XlsxEscapedCharactersReadAsTyped)
{
    const struct {
        const char* stored;
        QString read;
    } cases[] = {
        {"a_x0009_b", "a\tb"},
        {"one_x000D__x000A_two", "one\r\ntwo"},
        {"_x005F_x0041_", "_x0041_"},
        {"_x005f_x0041_ lower-case digits", "_x0041_ lower-case digits"},
        {"_xD83D__xDE00_", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"a_x0000_b", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        // no escape: too short, not hex, not closed, an upper-case X, a 0x prefix
        {"_x41_ _x12G4_ _x0041 _X0041_ _x0x41_", "_x41_ _x12G4_ _x0041 _X0041_ _x0x41_"},
    };
    QList<QStringList> rows{{"shared", "inline", "formula"}};
    for (const auto& c : cases) {
        const QString s = QString::fromLatin1(c.stored);
        // Each case is stored three ways in one row, as a shared string, an inline string and a
        // formula result, and all three must read the same.
        rows << QStringList{s, "~" + s, "^" + s};
    }
    const QString path = dir_.filePath("escaped.xlsx");
    writeXlsx(path, {{"Data", rows}});
    const ReadResult r = readAll(path);
    ASSERT_EQ(r.error, QString());
    // The first entry of rows is the header, so the data rows match the cases one for one.
    ASSERT_EQ(r.rows.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.rows[qsizetype(i)], QStringList(3, cases[i].read)) << cases[i].stored;
}
