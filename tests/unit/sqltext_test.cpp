/*
 * Checks how db::bindParams turns named :parameters into SQL text. Each value becomes a literal of
 * its type, written only where the server would read a parameter, never inside strings, quoted
 * names, comments or dollar quotes, and kept apart from a neighbouring word or literal. Bytes
 * values can instead become numbered placeholders whose bytes are gathered in a side vector. The
 * file also covers leadingKeyword, the refusal of unbound names and of NUL text, and
 * isPlainInteger. Each table-driven test runs its rows through one loop and reports the row's name
 * on failure.
 */
#include "db/sqltext.h"
#include "db/error.h"

#include <gtest/gtest.h>

using db::bindParams;
using db::Value;

// One table row: name is printed when the row fails, params maps names to values, and expected is
// the whole text bindParams must return.
struct BindCase {
    const char* name;
    QString sql;
    db::Params params;
    QString expected;
};

// Negative numbers are wrapped in parentheses, so 1-:p with -5 gives 1-(-5); written bare it would
// be 1--5, where -- starts a comment. Apostrophes are doubled, backslashes are left as they are,
// and bytes become a hex bytea literal.
TEST(BindParams, WritesEachParameterAsALiteralOfItsType)
{
    // Names match in any letter case, so :PAR2 takes par2. A :: cast after a parameter is kept, a
    // :p inside quotes, comments or a $x$ quote stays text, and with no params the text comes back
    // unchanged.
    const std::vector<BindCase> cases = {
        {"text", "select * from users where user_name=:par", {{"par", "anna"}}, "select * from users where user_name='anna'"},
        {"apostrophe doubled", "insert into t (n) values (:n)", {{"n", "O'Brien"}}, "insert into t (n) values ('O''Brien')"},
        {"injection stays inside the literal", "select 1 where a=:p", {{"p", "x' or '1'='1"}}, "select 1 where a='x'' or ''1''=''1'"},
        {"backslash is plain", "select :p", {{"p", "a\\b"}}, "select 'a\\b'"},
        {"integer", "delete from t where id=:par", {{"par", 42}}, "delete from t where id=42"},
        {"negative integer parenthesised", "select 1-:p", {{"p", -5}}, "select 1-(-5)"},
        {"real with a full stop", "select :p", {{"p", 12.5}}, "select 12.5"},
        {"negative real", "select :p", {{"p", -0.25}}, "select (-0.25)"},
        {"null", "update t set a=:p", {{"p", Value::null()}}, "update t set a=null"},
        {"boolean", "select :p", {{"p", true}}, "select true"},
        {"bytes as bytea", "select :p", {{"p", Value::bytes(QByteArray("\x00\xff", 2))}}, "select '\\x00ff'::bytea"},
        {"names ignore case", "select :PAR2, :par", {{"par", 1}, {"par2", 2}}, "select 2, 1"},
        {"casts are not parameters", "select x::text, :p::int", {{"p", 3}}, "select x::text, 3::int"},
        {"colons inside literals stay", "select ':p', \"a:p\", :p", {{"p", 1}}, "select ':p', \"a:p\", 1"},
        {"comments stay", "select 1 -- :p\n, :p /* :p */", {{"p", 7}}, "select 1 -- :p\n, 7 /* :p */"},
        {"dollar quotes stay", "select $x$ :p $x$, :p", {{"p", 7}}, "select $x$ :p $x$, 7"},
        {"several statements", "begin; insert into b (u) values (now(),:par2) ", {{"par2", " anna "}}, "begin; insert into b (u) values (now(),' anna ') "},
        {"no parameters: untouched", "select 'a:b'", {}, "select 'a:b'"},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so every failing row is reported in a single run.
    for (const auto& c : cases)
        EXPECT_EQ(bindParams(c.sql, c.params).toStdString(), c.expected.toStdString()) << c.name;
}

// The first rows pair a form the server reads as quoted or commented with a :p inside it, which
// must stay unbound, and a :p outside it, which is bound. The later rows check that a bound
// literal is set apart by a blank from a word such as E, X or U&, from a number or from a string.
// The server then cannot read the two as one escape string, bit string or longer literal.
TEST(BindParams, LeavesAloneWhatTheServerReadsAsQuotedOrCommented)
{
    // a parameter bound inside any of these would let its value end the quote and run as SQL
    const std::vector<BindCase> cases = {
        {"dollar tag holding a digit", "select $x1$ :p $x1$, :p", {{"p", 7}}, "select $x1$ :p $x1$, 7"},
        {"dollar tag of underscore and digit", "select $_9$ :p $_9$, :p", {{"p", 7}}, "select $_9$ :p $_9$, 7"},
        {"a positional reference is no tag", "select $1, :p", {{"p", 7}}, "select $1, 7"},
        {"like'...' is a plain string", "select 1 where 'a' like'\\', ':p'", {{"p", 7}}, "select 1 where 'a' like'\\', ':p'"},
        {"name'...' is a plain string", "select name'a\\', ':p'", {{"p", 7}}, "select name'a\\', ':p'"},
        {"date'...' is a plain string", "select date'\\', ':p'", {{"p", 7}}, "select date'\\', ':p'"},
        {"a lone E makes an escape string", "select E'\\'', :p", {{"p", 7}}, "select E'\\'', 7"},
        {"a $ inside a name opens no dollar quote", "select x$$$, :p, '$$'", {{"p", 7}}, "select x$$$, 7, '$$'"},
        {"a dollar quote right after another", "select $$$$$$ :p $$, :p", {{"p", 7}}, "select $$$$$$ :p $$, 7"},
        {"a dollar quote right after a parameter", "select :p$$ :p $$, :p", {{"p", 7}}, "select 7 $$ :p $$, 7"},
        {"E after a lone $ still makes one, as a word cannot start with $", "select 0($E'\\' \\' , :p', :p)", {{"p", 7}}, "select 0($E'\\' \\' , :p', 7)"},
        {"so does a lone e after a blank", "select e'\\' :p', :p", {{"p", 7}}, "select e'\\' :p', 7"},
        {"a comment ends at a carriage return", "select 1 -- c\r, :p", {{"p", 7}}, "select 1 -- c\r, 7"},
        {"a string after such a comment", "select 1 -- c\r, ' \n:p '", {{"p", 7}}, "select 1 -- c\r, ' \n:p '"},
        // a literal written straight after a word would join it
        {"E before a parameter makes no escape string", "select E:p", {{"p", "\\'; drop table t; --"}}, "select E '\\''; drop table t; --'"},
        {"X before a parameter makes no bit string", "select X:p", {{"p", "1f"}}, "select X '1f'"},
        {"U& before a parameter makes no Unicode escapes", "select U&:p", {{"p", "\\0041"}}, "select U& '\\0041'"},
        {"a word and a literal stay two tokens", "select 1:p, a:q", {{"p", 5}, {"q", true}}, "select 1 5, a true"},
        {"a literal after a string stays a literal of its own", "select 'a':p", {{"p", "' or 1=1"}}, "select 'a' ''' or 1=1'"},
        {"so does one before a string or a word", "select :p'a', :q$1", {{"p", "x"}, {"q", 2}}, "select 'x' 'a', 2 $1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bindParams(c.sql, c.params).toStdString(), c.expected.toStdString()) << c.name;
}

TEST(LeadingKeyword, IsTheFirstWordAfterBlanksAndComments)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"rollback;", "rollback"},
        {"  ROLLBACK", "rollback"},
        {"commit; select currval('gen_id')", "commit"},
        {"-- why\r\nEnd;", "end"},
        {"/* a /* nested */ one */ abort", "abort"},
        {";; begin", "begin"},
        {"commit_log", ""},
        {"\"commit\"", ""},
        {"", ""},
    };
    for (const auto& [sql, word] : cases) EXPECT_EQ(db::leadingKeyword(sql), word) << sql.toStdString();
}

TEST(BindParams, RefusesAParameterWithoutValueBeforeSending)
{
    // A name missing from params must throw db::DbError from bindParams itself, and the message
    // must name it with its colon. If bindParams returns normally, FAIL marks the test failed.
    try {
        bindParams(QStringLiteral("select :missing"), {{"other", 1}});
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(":missing")));
    }
}

TEST(BindParams, RefusesTextHoldingANulCharacter)
{
    // db::quote refuses text holding a NUL character rather than returning a literal.
    EXPECT_THROW(db::quote(QString(QChar(0))), db::DbError);
}

// Only an optional minus followed by decimal digits passes, up to 2147483647, the largest 32-bit
// signed integer. Blanks, a lone minus, exponents, hex, fractions, digits of another script and
// 2147483648 all fail.
TEST(IsPlainInteger, AcceptsOnlyDecimalKeys)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {"0", true},
        {"123", true},
        {"-7", true},
        {"2147483647", true},
        {"", false},
        {" 1", false},
        {"1 ", false},
        {"1;drop table x", false},
        {"1.5", false},
        {"0x10", false},
        {"2147483648", false},
        {"-", false},
        {"١٢", false},
        {"1e3", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(db::isPlainInteger(text), ok) << text.toStdString();
}

// The overload that takes a vector turns each bytes parameter into $n, numbered by first use, and
// appends that parameter's bytes once per name. Text and numbers stay literals.
TEST(BindParams, BytesBecomePlaceholdersWhoseBytesTravelBeside)
{
    const QByteArray pic("\x00\xff'\\", 4), exe("\x7f"
                                                "ELF",
                                                4);
    // Filled beforehand so the test shows that bindParams discards what the vector already held.
    std::vector<QByteArray> binary{QByteArray("left over")};
    // :pic is used twice and :EXE matches exe whatever its case, so only two placeholders and two
    // binary entries result.
    const QString text = bindParams("insert into t (a,b,c,d) values (:pic, :name, :EXE, :pic)",
                                    {{"pic", Value::bytes(pic)}, {"name", "O'Brien"}, {"exe", Value::bytes(exe)}}, binary);
    // texts stay literals; each bytes name is one placeholder, however often it is used
    EXPECT_EQ(text.toStdString(), "insert into t (a,b,c,d) values ($1, 'O''Brien', $2, $1)");
    ASSERT_EQ(binary.size(), 2u);
    EXPECT_EQ(binary[0], pic);
    EXPECT_EQ(binary[1], exe);
    // without bytes nothing travels beside the text
    EXPECT_EQ(bindParams("select :n", {{"n", 1}}, binary).toStdString(), "select 1");
    EXPECT_TRUE(binary.empty());
}
