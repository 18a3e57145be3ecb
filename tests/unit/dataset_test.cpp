/*
 * Exercises a Dataset built in memory by fromRows. The tests cover filter expressions switched on
 * and off with setFilter and setFiltered, stable sorting with sortBy, locate and field access by
 * name, and that a failed sort or filter keeps the earlier state. samples gives six rows with
 * nulls in two columns, and column reads one field of every visible row as text. Each check
 * therefore compares the visible rows in their visible order.
 */
#include "db/dataset.h"
#include "db/error.h"

#include <gtest/gtest.h>

using db::Dataset;

namespace {

// The fifth row has a null meres_id and the sixth a null mnemonic. Read through text, the null
// mnemonic is an empty string, which is how the expected lists show it.
Dataset samples()
{
    // the shape of the editor's shared lists: a type code, a measurement id, a name
    return Dataset::fromRows({"type", "meres_id", "mnemonic"},
                             {
                                 {1, 0, "Smith 1990"},
                                 {11, 17, "alpha"},
                                 {12, 17, "Beta"},
                                 {11, 18, "gamma"},
                                 {2, QVariant(), "O'Neil"},
                                 {12, 18, QVariant()},
                             });
}

QStringList column(const Dataset& d, const QString& field)
{
    QStringList out;
    for (int r = 0; r < d.rowCount(); ++r) out << d.text(r, field);
    return out;
}

}  // namespace

// Field names and the words and, or and not match in any case. A null is found only through =null,
// and a doubled quote inside a text literal stands for one quote. For example, meres_id<>17 keeps
// the rows holding 0, 18 and 18 but leaves out the null row.
TEST(DatasetFilter, ShowsOnlyTheRowsTheExpressionAccepts)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"type=1", {"Smith 1990"}},
        {"type=11 or type=12", {"alpha", "Beta", "gamma", ""}},
        {"type=11 and meres_id=17", {"alpha"}},
        {"TYPE = 12 AND meres_id = 18", {""}},
        {"(type=11 or type=12) and not meres_id=17", {"gamma", ""}},
        {"meres_id<>17", {"Smith 1990", "gamma", ""}},  // a null cell matches no comparison
        {"meres_id=null", {"O'Neil"}},
        {"mnemonic='O''Neil'", {"O'Neil"}},
        {"type>=11 and type<12", {"alpha", "gamma"}},
    };
    for (const auto& [expr, names] : cases) {
        // A fresh copy for each row so that no earlier filter stays in place.
        Dataset d = samples();
        d.setFilter(expr);
        d.setFiltered(true);
        EXPECT_EQ(column(d, "mnemonic"), names) << expr.toStdString();
        d.setFiltered(false);
        EXPECT_EQ(d.rowCount(), 6) << "switching the filter off shows every row again";
    }
}

// An unknown field, a missing operand, an unclosed bracket or an unknown operator makes setFilter
// itself throw, before filtering is switched on. 100000 brackets or 100000 nots are refused. 150
// brackets around a not still parse, and only the type=1 row is dropped, leaving 5 of 6.
TEST(DatasetFilter, RefusesBadExpressionsAndMissingFields)
{
    Dataset d = samples();
    for (const char* bad : {"nosuch=1", "type=", "type=1 and", "(type=1", "type ~ 1"})
        EXPECT_THROW(d.setFilter(QString::fromLatin1(bad)), db::DbError) << bad;
    // nesting deep enough to overflow the stack is refused with a message
    const QString deep = QString("(").repeated(100000) + "type=1" + QString(")").repeated(100000);
    EXPECT_THROW(d.setFilter(deep), db::DbError);
    EXPECT_THROW(d.setFilter(QString("not ").repeated(100000) + "type=1"), db::DbError);
    d.setFilter(QString("(").repeated(150) + "not type=1" + QString(")").repeated(150));
    d.setFiltered(true);
    EXPECT_EQ(d.rowCount(), 5) << "a nesting that ordinary expressions reach still works";
}

// Rows with equal keys keep their server order, so the two type-11 rows stay alpha then gamma.
// Sorting works on the filtered rows, and sortBy with an empty name brings back the order fromRows
// gave.
TEST(DatasetSort, IsStableAscendingWithNullsFirstAndKeepsTheFilter)
{
    Dataset d = samples();
    d.sortBy("type");
    EXPECT_EQ(column(d, "mnemonic"), (QStringList{"Smith 1990", "O'Neil", "alpha", "gamma", "Beta", ""}));
    d.setFilter("type=11 or type=12");
    d.setFiltered(true);
    d.sortBy("mnemonic");  // text: letter case does not decide, the null first
    EXPECT_EQ(column(d, "mnemonic"), (QStringList{"", "alpha", "Beta", "gamma"}));
    d.sortBy("");
    EXPECT_EQ(column(d, "mnemonic"), (QStringList{"alpha", "Beta", "gamma", ""})) << "server order restored";
}

// locate returns the index among the visible rows in their current order, or -1. It compares text
// case-sensitively, unlike the sort. After sorting by mnemonic, the first row with meres_id 18 is
// the null-named one, which now comes first.
TEST(DatasetLocate, FindsTheFirstVisibleRowByValue)
{
    Dataset d = samples();
    EXPECT_EQ(d.locate("meres_id", 18), 3);
    EXPECT_EQ(d.locate("meres_id", "17"), 1) << "a key given as text compares as a number";
    EXPECT_EQ(d.locate("mnemonic", "Beta"), 2);
    EXPECT_EQ(d.locate("mnemonic", "beta"), -1);
    d.sortBy("mnemonic");
    EXPECT_EQ(d.text(d.locate("meres_id", 18), "mnemonic"), QString());
    EXPECT_THROW(d.locate("nosuch", 1), db::DbError);
}

// Field names are looked up in any case, and toInt on a row returns its second argument when the
// cell is null.
TEST(DatasetFields, ReadByNameWithoutRegardToCase)
{
    const Dataset d = samples();
    EXPECT_EQ(d.columnIndex("MNEMONIC"), 2);
    EXPECT_TRUE(d.isNull(4, "meres_id"));
    EXPECT_EQ(d.row(3).toInt("Meres_Id"), 18);
    EXPECT_EQ(d.row(4).toInt("meres_id", -1), -1);
    EXPECT_THROW(d.text(0, "nosuch"), db::DbError);
}

// After each throwing call, the sort field, the filter text and the visible rows are all compared
// with what they were before.
TEST(DatasetState, AFailedSortOrFilterChangesNothing)
{
    Dataset d = samples();
    d.sortBy("mnemonic");
    d.setFilter("type=11 or type=12");
    d.setFiltered(true);
    const QStringList before = column(d, "mnemonic");
    EXPECT_THROW(d.sortBy("nosuch"), db::DbError);
    EXPECT_EQ(d.sortField(), QStringLiteral("mnemonic"));
    EXPECT_EQ(column(d, "mnemonic"), before) << "the order stays";
    for (const char* bad : {"nosuch=1", "type=", "(type=1"}) {
        EXPECT_THROW(d.setFilter(QString::fromLatin1(bad)), db::DbError) << bad;
        EXPECT_EQ(d.filter(), QStringLiteral("type=11 or type=12")) << bad;
        EXPECT_EQ(column(d, "mnemonic"), before) << bad;
    }
}

TEST(DatasetNumbers, IntegerKeysCompareExactlyBeyondTheRangeOfADouble)
{
    // 2^53 and its neighbours: as doubles, ...992 and ...993 are the same number
    const Dataset keys = Dataset::fromRows({"id", "name"}, {
                                                               {qint64(9007199254740993LL), "odd"},
                                                               {qint64(9007199254740992LL), "even"},
                                                               {qint64(-9007199254740993LL), "negative"},
                                                               {qint64(9223372036854775807LL), "largest"},
                                                           });
    // Around 2^53 neighbouring integers collapse into one double. Equality, ordering and locate
    // must therefore compare whole keys as integers, with a fraction such as .5 deciding only the
    // order. A key equal to 992.0 still matches even.
    const std::vector<std::pair<QString, QStringList>> filters = {
        {"id=9007199254740992", {"even"}},
        {"id=9007199254740993", {"odd"}},
        {"id>9007199254740992", {"odd", "largest"}},
        {"id<9007199254740992.5", {"even", "negative"}},
        {"id>=9007199254740992.5", {"odd", "largest"}},
        {"id<-9007199254740992", {"negative"}},
        {"id=9223372036854775807", {"largest"}},
        {"id=9007199254740992.0", {"even"}},
    };
    for (const auto& [expr, names] : filters) {
        Dataset d = keys;
        d.setFilter(expr);
        d.setFiltered(true);
        EXPECT_EQ(column(d, "name"), names) << expr.toStdString();
    }
    // locate takes the key as qint64 or as text, a negative one included; a fractional text equals
    // no integer key.
    EXPECT_EQ(keys.locate("id", qint64(9007199254740992LL)), 1);
    EXPECT_EQ(keys.locate("id", "9007199254740993"), 0);
    EXPECT_EQ(keys.locate("id", "-9007199254740993"), 2);
    EXPECT_EQ(keys.locate("id", "9007199254740992.5"), -1);
    Dataset sorted = keys;
    sorted.sortBy("id");
    EXPECT_EQ(column(sorted, "name"), (QStringList{"negative", "even", "odd", "largest"}));
}
