// Version order and the stored audience of a publication: the rules that decide
// who is offered which version.

#include "core/version.h"
#include "admin/update/updatesql.h"

#include <gtest/gtest.h>

TEST(Versions, CompareNumericallyPartByPart)
{
    struct Case {
        const char* a;
        const char* b;
        int order;  // sign of compareVersions(a, b)
    };
    const std::vector<Case> cases = {
        {"1.7.1.10", "1.7.1.2", 1},  // text order would say older
        {"1.7.2", "1.7.1.2", 1},
        {"1.8", "1.7.99.99", 1},
        {"2", "1.7.1.2", 1},
        {"1.7.1.2", "1.7.1.2", 0},
        {"1.7.1.1", "1.7.1.2", -1},
        {"1.8", "1.8.0", 0},  // a missing part is 0
        {"1.8.0.1", "1.8", 1},
        {"1.7.01.2", "1.7.1.2", 0},                                       // leading zeros do not count
        {" 1.7.1.3 ", "1.7.1.2", 1},                                      // blanks around are ignored
        {"1.7.1.99999999999999999999", "1.7.1.99999999999999999998", 1},  // longer than any integer
        {"1.7.1.2b", "1.7.1.2", 1},                                       // the number first, then what follows
        {"1.7.1.10b", "1.7.1.9", 1},
        {"1.7.1.beta", "1.7.1.alpha", 1},  // no digits: as text
        {"1.8.", "1.8", 0},                // an empty part is 0
    };
    for (const Case& c : cases) {
        const int got = core::compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " vs " << c.b;
        const int back = core::compareVersions(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " vs " << c.a << " (the other way round)";
    }
    EXPECT_TRUE(core::isNewerVersion("1.7.1.10", "1.7.1.2"));
    EXPECT_FALSE(core::isNewerVersion("1.7.1.2", "1.7.1.2"));
}

TEST(Versions, AnAllTokenInAnyLetterCaseIsStoredAsTheRuleMatchesIt)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {";all;", ";All;"},
        {";ALL;", ";All;"},
        {";aLl;", ";All;"},
        {";All;", ";All;"},
        {";anna;all;bob;", ";anna;All;bob;"},
        {";allan;", ";allan;"},  // a name that begins with it stays
        {"all;", "all;"},        // not between semicolons: not a token
        {";all", ";all"},
        {";anna;bob;", ";anna;bob;"},
        {"", ""},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(admin::updatesql::storedAudience(QString::fromUtf8(typed)).toStdString(), stored) << typed;
}
