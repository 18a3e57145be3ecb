/*
 * Checks checkNumber against a NumberRule, and the NumberFields collection that holds several
 * fields. A typed text either becomes the SQL literal to write or is refused with a message naming
 * its field. check runs a table of texts through one rule. It compares sql only for accepted rows
 * and message only for refused ones.
 */
#include "core/numinput.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QString typed;
    bool ok;
    QString sql;      // when ok
    QString message;  // when refused
};

void check(const core::NumberRule& rule, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const core::CheckedNumber got = core::checkNumber(c.typed, rule);
        EXPECT_EQ(got.ok, c.ok) << c.typed.toStdString();
        if (c.ok) {
            EXPECT_EQ(got.sql, c.sql) << c.typed.toStdString();
        } else {
            EXPECT_EQ(got.message, c.message) << c.typed.toStdString();
        }
    }
}

}  // namespace

// The literal keeps the digits as typed, trailing zeros included. It drops a plus sign and leading
// zeros, writes empty input as null and wraps a negative in brackets; -0 becomes 0. Only ASCII
// digits count. 400 nines are refused as not a number, not as out of range, and a trailing newline
// is trimmed.
TEST(NumberInput, ADecimalInARangeIsWrittenWithEveryDigitTypedOrRefusedWithItsField)
{
    const QString bad = core::notANumber("Value");
    const QString range = core::numberOutOfRange("Value", -100, 100);
    check({"Value", -100, 100}, {
                                    {"", true, "null", ""},
                                    {"   ", true, "null", ""},
                                    {"12.", true, "12", ""},
                                    {".5", true, "0.5", ""},
                                    {"-0.5", true, "(-0.5)", ""},
                                    {" 0.70923456 ", true, "0.70923456", ""},
                                    {"0.100", true, "0.100", ""},
                                    {"+3", true, "3", ""},
                                    {"007", true, "7", ""},
                                    {"-0", true, "0", ""},
                                    {"100", true, "100", ""},
                                    {"-100", true, "(-100)", ""},
                                    {"1-2", false, "", bad},
                                    {"150", false, "", range},
                                    {"-100.0001", false, "", range},
                                    {"1,5", false, "", bad},
                                    {"-", false, "", bad},
                                    {".", false, "", bad},
                                    {"1e3", false, "", bad},
                                    {"1 000", false, "", bad},
                                    {"1; delete from samplet", false, "", bad},
                                    {"0x10", false, "", bad},
                                    {"\u0663", false, "", bad},  // a digit of another script
                                    {QString(400, '9'), false, "", bad},
                                    {"12\n", true, "12", ""},
                                });
    EXPECT_EQ(range, "The number in the field 'Value' must be between -100 and 100!");
}

TEST(NumberInput, WholeNumbersAndRequiredFields)
{
    // The true argument makes the field required, so an empty text is refused. 12.0 is accepted
    // and written as 12. The range is that of a 32-bit int, so 2147483648 is one past its top.
    const core::NumberRule rule = core::NumberRule::whole("Nr.", true);
    check(rule, {
                    {"", false, "", core::numberMissing("Nr.")},
                    {"12", true, "12", ""},
                    {"12.0", true, "12", ""},
                    {"-3", true, "(-3)", ""},
                    {"12.5", false, "", core::notAWholeNumber("Nr.")},
                    {"2147483648", false, "", core::numberOutOfRange("Nr.", -2147483648.0, 2147483647.0)},
                    {"abc", false, "", core::notAWholeNumber("Nr.")},
                });
    // With only min set, the message names the lower bound alone.
    core::NumberRule atLeastZero{"Weight"};
    atLeastZero.min = 0;
    EXPECT_EQ(core::checkNumber("-1", atLeastZero).message, "The number in the field 'Weight' must not be less than 0!");
}

TEST(NumberInput, SeveralFieldsAreCheckedTogetherAndEveryRefusalIsNamedInOrder)
{
    core::NumberFields n;
    // messages lists the refusals in the order the fields were added. message joins them, each
    // followed by a carriage return. Calling sql with a name never added throws std::out_of_range.
    n.add("a", "1.5", {"First"});
    n.add("b", "1-2", {"Second"});
    n.add("c", "", {"Third"});
    n.add("d", "x", {"Fourth"});
    EXPECT_FALSE(n.ok());
    EXPECT_EQ(n.messages(), (QStringList{core::notANumber("Second"), core::notANumber("Fourth")}));
    EXPECT_EQ(n.message(), core::notANumber("Second") + "\r" + core::notANumber("Fourth") + "\r");
    EXPECT_EQ(n.sql("a"), "1.5");
    EXPECT_EQ(n.sql("c"), "null");
    EXPECT_THROW(n.sql("zz"), std::out_of_range);
}

TEST(NumberInput, AFieldFilledFromTheServerAlsoTakesItsExponentForm)
{
    // the server writes small floats as 1e-05: saving such a value again untouched must not be refused
    core::NumberRule loaded{"Value", -100, 100};
    // With exponent set, the literal is normalised. The e is lower-cased, a plus sign and leading
    // zeros of the exponent are dropped, a negative is bracketed and a zero mantissa gives 0. 1e3
    // is a valid number beyond the range, while 1e400 exceeds a double and is refused as not a
    // number.
    loaded.exponent = true;
    const QString bad = core::notANumber("Value");
    check(loaded, {
                      {"1e-05", true, "1e-5", ""},
                      {"-1.5E-07", true, "(-1.5e-7)", ""},
                      {"2.50e+01", true, "2.50e1", ""},
                      {"0e-05", true, "0", ""},
                      {"12.5", true, "12.5", ""},
                      {"1e3", false, "", core::numberOutOfRange("Value", -100, 100)},
                      {"1e400", false, "", bad},
                      {"e5", false, "", bad},
                      {"1e", false, "", bad},
                      {"1e-0-5", false, "", bad},
                      {"1-2", false, "", bad},
                      {"1e5; delete from samplet", false, "", bad},
                  });
    core::NumberRule whole = core::NumberRule::whole("Nr.");
    whole.exponent = true;  // whole numbers never take it
    EXPECT_FALSE(core::checkNumber("1e3", whole).ok);
}
