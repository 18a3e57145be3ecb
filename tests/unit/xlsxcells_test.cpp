/*
 * Tests two export helpers. workbookNumber decides whether server text can become a spreadsheet
 * number cell without losing its value: decimal text is exact only when a double reproduces every
 * digit, while float text is taken as the double itself. workbookSheetName turns any text into a
 * sheet name a workbook accepts.
 */
#include "exchange/export/xlsxcells.h"

#include <gtest/gtest.h>

TEST(WorkbookNumber, ANumberCellOnlyWhereItHoldsTheServersNumber)
{
    struct Case {
        QByteArray text;
        bool decimal;
        bool exact;
        double value;
    };
    const QByteArray tiny = "0." + QByteArray(319, '0') + "1";  // 1e-320 as numeric writes it
    const std::vector<Case> cases = {
        {"1234567890.12345", true, true, 1234567890.12345},
        {"-0.000120", true, true, -0.00012},
        {"0", true, true, 0},
        {"1234567890123456", true, false, 0},                 // 16 digits
        {tiny, true, false, 0},                               // below the doubles' full precision
        {"0." + QByteArray(308, '0') + "1", true, false, 0},  // 1e-309
        {"0." + QByteArray(300, '0') + "5", true, true, 5e-301},
        {"0.1", false, true, 0.1},
        {"5e-324", false, true, 5e-324},  // a float8 is the double itself
        {"abc", true, false, 0},
        {"NaN", false, false, 0},
    };
    for (const Case& c : cases) {
        const exchange::WorkbookNumber n = exchange::workbookNumber(c.text, c.decimal);
        EXPECT_EQ(n.exact, c.exact) << c.text.left(40).toStdString();
        // Only exact rows are compared by value; the other rows yield no number cell.
        if (c.exact) {
            EXPECT_EQ(n.value, c.value) << c.text.left(40).toStdString();
        }
    }
}

// Forbidden characters become hyphens, as does an apostrophe at either end of the final name.
// Names are cut to 31 characters without splitting a surrogate pair. A part above 1 adds " (n)"
// within that limit: 26 b's + " (2)" is 30, and adding the emoji's two units would make 32, so the
// name is cut before it.
TEST(WorkbookSheetName, IsANameAWorkbookTakesCutAtAWholeCharacter)
{
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    const std::vector<std::tuple<QString, int, QString>> cases = {
        {"Samples", 1, "Samples"},
        {"a/b:c[1]*?\\", 1, "a-b-c-1----"},
        {QString(30, 'a') + emoji, 1, QString(30, 'a')},  // the pair would end past 31
        {QString(26, 'b') + emoji + "c", 2, QString(26, 'b') + " (2)"},
        {QString(29, 'c') + emoji, 1, QString(29, 'c') + emoji},  // exactly 31 stays whole
        {"'quoted'", 1, "-quoted-"},
        {"'quoted'", 3, "-quoted' (3)"},
    };
    for (const auto& [base, part, name] : cases) EXPECT_EQ(exchange::workbookSheetName(base, part), name) << base.toStdString();
}
