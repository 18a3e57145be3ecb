// The external identifier of a sample as typed: the IGSN forms stored bare, the
// inventory numbers as typed without blanks around them, and what is refused.

#include "core/extident.h"

#include <gtest/gtest.h>

namespace {

const QString refusedS = QStringLiteral("An external ID of the form \"S\" and digits is kept for the labels of samples without one!");
const QString notIgsn = QStringLiteral("An IGSN holds letters and digits only!");
const QString tooLong = QStringLiteral("The external ID may be at most 60 characters long!");
const QString unprintable = QStringLiteral("The external ID may hold printable characters only!");

}  // namespace

TEST(ExternalId, TypedTextIsStoredOrRefused)
{
    struct Case {
        QString typed, stored, message;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"   ", "", ""},
        {"IEUHM0001", "IEUHM0001", ""},
        {"  IEUHM0001 ", "IEUHM0001", ""},
        {"IGSN:IEUHM0001", "IEUHM0001", ""},
        {"igsn: ieuhm0001", "ieuhm0001", ""},
        {"IGSN : AU1243", "AU1243", ""},
        {"10.58052/IEUHM0001", "IEUHM0001", ""},
        {"doi:10.58052/IEUHM0001", "IEUHM0001", ""},
        {"https://doi.org/10.58052/IEUHM0001", "IEUHM0001", ""},
        {"IGSN:IEU-HM/01", "", notIgsn},
        {"IGSN:", "", notIgsn},
        {"10.58052/", "", notIgsn},
        {"10.58052/ab cd", "", notIgsn},
        {"IGSN:ÁB12", "", notIgsn},
        // anything else is an inventory number, kept as typed
        {"Inv. 1987/12-a", "Inv. 1987/12-a", ""},
        {"Múzeum 12 ő", "Múzeum 12 ő", ""},
        {"O'Brien 7", "O'Brien 7", ""},
        {QString(60, 'x'), QString(60, 'x'), ""},
        {QString(61, 'x'), "", tooLong},
        {"IGSN:" + QString(61, 'A'), "", tooLong},
        {"Inv\t12", "", unprintable},
        {"Inv\n12", "", unprintable},
        {QStringLiteral("Inv") + QChar(7) + "12", "", unprintable},
        {QStringLiteral("Inv") + QChar(0x202E) + "12", "", unprintable},  // a direction override hides itself
        {QStringLiteral("Inv") + QChar(0xD83D) + "12", "", unprintable},  // half of a character
        // characters beyond the first plane count once, and the joiner of an emoji stays
        {QStringLiteral("🪨 👩‍🔬 石"), QStringLiteral("🪨 👩‍🔬 石"), ""},
        {QString(30, QChar(0x00E9)) + QStringLiteral("🪨").repeated(30), QString(30, QChar(0x00E9)) + QStringLiteral("🪨").repeated(30), ""},
        {QStringLiteral("🪨").repeated(61), "", tooLong},
        // what a label's code holds for a sample without an identifier
        {"S123", "", refusedS},
        {"s 12 3", "", refusedS},
        {"IGSN:S123", "", refusedS},
        {"10.58052/s9", "", refusedS},
        {"S", "S", ""},
        {"S12a", "S12a", ""},
        {"SX12", "SX12", ""},
    };
    for (const Case& c : cases) {
        const core::ExternalId id = core::checkExternalId(c.typed);
        EXPECT_EQ(id.stored, c.stored) << c.typed.toStdString();
        EXPECT_EQ(id.message, c.message) << c.typed.toStdString();
        EXPECT_EQ(id.ok(), c.message.isEmpty());
        EXPECT_EQ(id.empty(), c.message.isEmpty() && c.stored.isEmpty());
    }
}

TEST(ExternalId, KeysIgnoreCaseAndBlanksAndCodesFallBackToTheSampleKey)
{
    EXPECT_EQ(core::identifierKey("Inv. 12 a"), "INV.12A");
    EXPECT_EQ(core::identifierKey("ieuhm0001"), core::identifierKey("IEUHM 0001"));
    EXPECT_NE(core::identifierKey("Inv.12"), core::identifierKey("Inv12"));
    EXPECT_EQ(core::labelCode("IEUHM0001", "17"), "IEUHM0001");
    EXPECT_EQ(core::labelCode("", " 17 "), "S17");
}

TEST(ExternalId, TheHolderLookupQuotesTheTextAndSkipsTheSampleItself)
{
    EXPECT_EQ(core::externalIdHolderSql("O'Brien", "17"),
              "select sample_id,sample_name from samplet where ext_ident_key(ext_ident)=ext_ident_key('O''Brien') and sample_id<>17");
    EXPECT_EQ(core::externalIdHolderSql("A1", ""),
              "select sample_id,sample_name from samplet where ext_ident_key(ext_ident)=ext_ident_key('A1')");
}
