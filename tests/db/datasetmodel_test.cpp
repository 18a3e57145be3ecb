// A query's kept sort and filter, and the grid model over its rows.

#include "db/datasetmodel.h"
#include "db/query.h"
#include "session.h"

using db_test::Session;

namespace {

// Each test starts from the session's fresh item table with three rows whose name order (a, b, c)
// is the reverse of their n order (c=1, b=2, a=3), so that a sort or a filter visibly changes
// which rows come back and in what order.
class QueryRows : public Session {
protected:
    void SetUp() override
    {
        Session::SetUp();
        conn.exec(QStringLiteral("insert into item (name, n) values ('b', 2), ('a', 3), ('c', 1)"));
    }
};

// Reads the name of every row the query exposes at this moment, in its current order, so that
// assertions see the kept sort and filter and not the statement's own order.
QStringList names(const db::Query& q)
{
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) out << q.text(r, QStringLiteral("name"));
    return out;
}

}  // namespace

TEST_F(QueryRows, AFilterThatFailsKeepsTheQueryAsItWas)
{
    db::Query q(&conn);
    q.open(QStringLiteral("select name, n from item order by name"));
    q.setSortField(QStringLiteral("n"));
    q.applyFilter(QStringLiteral("n>=2"));
    // With the sort on n and the filter n>=2, c (n=1) drops out and b (2) comes before a (3).
    ASSERT_EQ(names(q), (QStringList{"b", "a"}));
    int resets = 0;
    // Resets are counted only from here on, so the loop below can show that a refused filter
    // announces nothing.
    QObject::connect(&q, &db::Query::reset, [&] { ++resets; });
    // The bad filters are an unknown field, a comparison with no right side and an unclosed
    // parenthesis. Each must throw from both setFilter and applyFilter.
    for (const char* bad : {"nosuch=1", "n>", "(n=1"}) {
        EXPECT_THROW(q.setFilter(QString::fromLatin1(bad)), db::DbError) << bad;
        EXPECT_THROW(q.applyFilter(QString::fromLatin1(bad)), db::DbError) << bad;
    }
    EXPECT_EQ(resets, 0) << "nothing changed, so nothing was announced";
    EXPECT_EQ(q.filter(), QStringLiteral("n>=2"));
    EXPECT_TRUE(q.filtered());
    // the next opens work and keep the sort and the filter that held
    conn.exec(QStringLiteral("insert into item (name, n) values ('d', 5)"));
    ASSERT_NO_THROW(q.refresh());
    // The new row d (n=5) is placed after b (2) and a (3), which shows that the refresh kept both
    // the filter and the sort by n.
    EXPECT_EQ(names(q), (QStringList{"b", "a", "d"}));
    // A second refresh must succeed too, after the one that brought in d.
    ASSERT_NO_THROW(q.refresh());
}

TEST_F(QueryRows, AKeptFilterThatNoLongerFitsFailsOneOpenNotEveryOne)
{
    db::Query q(&conn);
    q.applyFilter(QStringLiteral("n>=2"));  // no rows yet to check it against
    // The statement has no n column, so the kept filter cannot be applied and this open throws.
    EXPECT_THROW(q.open(QStringLiteral("select name from item")), db::DbError);
    // The failed open drops the filter, so the next open is not refused for the same reason.
    EXPECT_EQ(q.filter(), QString());
    ASSERT_NO_THROW(q.open(QStringLiteral("select name from item order by name")));
    EXPECT_EQ(names(q), (QStringList{"a", "b", "c"}));
}

TEST_F(QueryRows, TheModelIsResetAroundTheChangeNotAfterIt)
{
    db::Query q(&conn);
    q.open(QStringLiteral("select name, n from item order by name"));
    db::DatasetModel model(&q);
    // what a view may still read while the reset begins: the old rows, whole
    std::vector<std::pair<int, QString>> seenAtBegin;
    // The handler reads the model while modelAboutToBeReset runs, taking the row count and the
    // first column of the last row. Both must still describe the rows from before the change.
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] {
        seenAtBegin.emplace_back(model.rowCount(), model.data(model.index(model.rowCount() - 1, 0), Qt::DisplayRole).toString());
    });
    conn.exec(QStringLiteral("insert into item (name, n) values ('d', 0)"));
    q.refresh();
    q.setSortField(QStringLiteral("n"));
    q.applyFilter(QStringLiteral("n>=2"));
    q.close();
    // Traced: the refresh after inserting d (n=0) shows 3 rows ending in c. Sorting by n then
    // shows the 4 refreshed rows in name order, ending in d. The filter then shows them sorted by
    // n (d, c, b, a), ending in a. Closing then shows the 2 filtered rows (b, a), ending in a.
    const std::vector<std::pair<int, QString>> expected = {{3, "c"}, {4, "d"}, {4, "a"}, {2, "a"}};
    EXPECT_EQ(seenAtBegin, expected);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(QueryRows, AModelWithoutAQueryOrWhoseQueryIsGoneIsEmpty)
{
    db::DatasetModel none(nullptr);
    // Without a query the model still reports the columns it was given and their headers. It has
    // no rows, and the data for cell (0, 0) is invalid.
    none.setColumns({{"name", "Name", 80, true}});
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_EQ(none.columnCount(), 1);
    EXPECT_EQ(none.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));
    EXPECT_FALSE(none.data(none.index(0, 0), Qt::DisplayRole).isValid());
    EXPECT_EQ(none.query(), nullptr);

    // The query is created with new, so that deleting it partway through shows how the model
    // reacts when its query is destroyed: one reset, then no rows, no columns and an empty field
    // name.
    auto* q = new db::Query(&conn);
    q->open(QStringLiteral("select name, n from item"));
    db::DatasetModel model(q);
    ASSERT_EQ(model.rowCount(), 3);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    delete q;
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.fieldAt(0), QString());
}

TEST_F(QueryRows, ACalculatedColumnShowsItsTextForTheRowsAsFilteredAndSorted)
{
    db::Query q(&conn);
    q.open(QStringLiteral("select name, n from item order by name"));
    db::DatasetModel model(&q);
    // The first column is not a field of the statement: its function builds "name,n" from each
    // row. The second column shows n.
    model.setColumns({{QStringLiteral("label"), QStringLiteral("Label"), 80, true,
                       [](const db::Row& r) { return r.text(QStringLiteral("name")) + QLatin1Char(',') + r.text(QStringLiteral("n")); }},
                      {QStringLiteral("n"), QStringLiteral("N"), 40}});
    auto shown = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r) out << model.data(model.index(r, 0), Qt::DisplayRole).toString();
        return out;
    };
    EXPECT_EQ(model.columnOf(QStringLiteral("label")), 0);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Label"));
    // In the statement's name order the calculated texts are a,3, b,2, c,1.
    EXPECT_EQ(shown(), (QStringList{"a,3", "b,2", "c,1"}));
    q.setSortField(QStringLiteral("n"));
    q.applyFilter(QStringLiteral("n<3"));
    // After the sort by n and the filter n<3, a (3) drops out and c,1 comes before b,2. This shows
    // that the calculated column follows the query's current rows.
    EXPECT_EQ(shown(), (QStringList{"c,1", "b,2"}));
}
