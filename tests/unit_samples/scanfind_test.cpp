// What a hand scanner's text is looked up as: the text itself, then read back
// through the Hungarian and the German keyboard layouts.

#include "samples/list/scanfind.h"

#include <gtest/gtest.h>

using samples::KeyboardLayout;

// Each case gives the text the scanner produced and the layout it was typed through, and expects
// the text that was meant. Under the Hungarian layout ö reads back as 0, É as ':', '-' as '/', and
// Z and Y swap. Under the German layout Ö reads back as ':' and ß as '-'. Text that is already
// right, such as "S120", is returned unchanged.
TEST(ScanFind, TextsTypedThroughAnotherLayoutAreReadBack)
{
    struct Case {
        QString received;
        KeyboardLayout layout;
        QString meant;
    };
    for (const Case& c : std::vector<Case>{
             {"S12ö", KeyboardLayout::Hungarian, "S120"},
             {"IGSNÉIEUHMööö1", KeyboardLayout::Hungarian, "IGSN:IEUHM0001"},
             {"1ö.58ö52-XZY", KeyboardLayout::Hungarian, "10.58052/XYZ"},
             {"Inv. zy", KeyboardLayout::Hungarian, "Inv. yz"},
             {"IGSNÖIEUHM0001", KeyboardLayout::German, "IGSN:IEUHM0001"},
             {"10.58052-XZY", KeyboardLayout::German, "10.58052/XYZ"},
             {"Invß12", KeyboardLayout::German, "Inv-12"},
             {"S120", KeyboardLayout::German, "S120"},
         }) {
        EXPECT_EQ(samples::throughLayout(c.received, c.layout), c.meant) << c.received.toStdString();
    }
}

// Candidates are taken after trimming. The received text comes first, then its readings through
// the two layouts ("ö" becomes 0 in one reading and ';' in the other). A reading equal to an
// earlier candidate is left out, so "S120" appears once, and a blank scan gives no candidates.
TEST(ScanFind, CandidatesComeAsReceivedFirstAndEachOnce)
{
    EXPECT_EQ(samples::scanCandidates("  XZYöö12 "), QStringList({"XZYöö12", "XYZ0012", "XYZ;;12"}));
    EXPECT_EQ(samples::scanCandidates("S120"), QStringList({"S120"}));
    EXPECT_EQ(samples::scanCandidates(" "), QStringList());
}

// A key written as "s 17" becomes a lookup by sample_id. Any other text is compared through
// ext_ident_key with limit 1; an "IGSN:" prefix is dropped first, and apostrophes are doubled. A
// key too large for the column and a 61-character text both give an empty statement, meaning no
// lookup is made.
TEST(ScanFind, TheLookupTakesTheKeyOrTheStoredFormOfTheIdentifier)
{
    EXPECT_EQ(samples::scanLookupSql("s 17"), "select sample_id,sample_name from samplet where sample_id=17");
    EXPECT_EQ(samples::scanLookupSql("IGSN: ieuhm0001"),
              "select sample_id,sample_name from samplet where ext_ident_key(ext_ident)=ext_ident_key('ieuhm0001') limit 1");
    EXPECT_EQ(samples::scanLookupSql("O'Brien 7"),
              "select sample_id,sample_name from samplet where ext_ident_key(ext_ident)=ext_ident_key('O''Brien 7') limit 1");
    EXPECT_EQ(samples::scanLookupSql("S99999999999"), "") << "no key of that size";
    EXPECT_EQ(samples::scanLookupSql(QString(61, 'x')), "") << "no identifier of that length";
}
