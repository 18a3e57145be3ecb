// The combination of searches as the server receives it, and the saved search's
// JSON form read back.

#include "samples/search/combine_sql.h"
#include "samples/search/saved_search.h"

#include <gtest/gtest.h>

using namespace samples::search;

namespace {

Part part(Op op, std::initializer_list<std::pair<const char*, const char*>> fields)
{
    Part p;
    p.op = op;
    for (const auto& [k, v] : fields) p.criteria.fields.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return p;
}

}  // namespace

TEST(Combination, EachSearchIsAKeySubSelectJoinedLeftToRight)
{
    const Combined c = combine({part(Op::And, {{"name", "a"}}), part(Op::Or, {{"type", "2 - Archeological"}}), part(Op::AndNot, {{"desc", "b"}})});
    ASSERT_TRUE(c.ok());
    const QString from = QStringLiteral("select samp.sample_id from samplet samp LEFT JOIN localityt loct ON samp.locality_id = loct.locality_id LEFT JOIN orszagt orsz_loc ON loct.orszag_kod = orsz_loc.orszag_kod LEFT JOIN kontinentt kont_loc ON kont_loc.kont_kod = loct.kont_kod where 1=1");
    EXPECT_EQ(c.keys, "(((" + from + " and upper(samp.sample_name) like '%A%') union (" + from + " and samp.mint_jel=2)) except (" + from +
                          " and upper(samp.description) like '%B%'))");
    EXPECT_TRUE(c.params.empty());
    // found once, into the session's table that the count and the list read
    EXPECT_EQ(combinedInsert(c), "insert into pg_temp.combined_keys (sample_id) " + c.keys);
    EXPECT_TRUE(combinedPrelude(c).contains("truncate pg_temp.combined_keys; " + combinedInsert(c) + "; analyze pg_temp.combined_keys;"));
    EXPECT_TRUE(combinedPrelude(c).endsWith("set local enable_seqscan=off;")) << "only the transaction of the list";
}

TEST(Combination, TwoChildrenTooSearchesEachFindTheirOwnLocalitiesUnderTheirOwnParameters)
{
    const Combined c = combine({part(Op::And, {{"loc", "North'"}, {"children", "1"}}), part(Op::Or, {{"kont", "50%"}, {"children", "1"}})});
    ASSERT_TRUE(c.ok());
    EXPECT_FALSE(c.keys.contains("up_loc")) << "the session's one locality set would serve both";
    EXPECT_TRUE(c.keys.contains("samp.locality_id in (select t.locality_id from loc_tree(:s1_loc,:s1_kont,:s1_orszag,:s1_region) t)"));
    EXPECT_TRUE(c.keys.contains("samp.locality_id in (select t.locality_id from loc_tree(:s2_loc,:s2_kont,:s2_orszag,:s2_region) t)"));
    ASSERT_EQ(c.params.size(), 8u);
    EXPECT_EQ(c.params[0].first, "s1_loc");
    EXPECT_EQ(c.params[0].second.text(), "North'");
    EXPECT_EQ(c.params[5].first, "s2_kont");
    EXPECT_EQ(c.params[5].second.text(), "50\\%") << "the function's LIKE takes the text as typed";
    // the panel's own search keeps the session's set, filled by its prelude
    EXPECT_TRUE(build(part(Op::And, {{"loc", "North"}, {"children", "1"}}).criteria).condition.contains("up_loc"));
}

TEST(Combination, ARefusedNumberInAnySearchSendsNothing)
{
    const Combined c = combine({part(Op::And, {{"name", "a"}}), part(Op::Or, {{"mgs.c1", ">"}, {"mgs.v1", "1-2"}})});
    EXPECT_FALSE(c.ok());
    EXPECT_TRUE(c.keys.isEmpty());
}

TEST(SavedSearchJson, CriteriaPicksAndLinesReadBackAsSaved)
{
    Stored s;
    s.criteria.fields.insert("name", "O'Brien 50%_\\");
    s.criteria.fields.insert("loc", "North");
    s.criteria.fields.insert("children", "1");
    s.criteria.fields.insert("desc", "");
    s.criteria.group(Group::Macro).push_back(Line{"Contain: Albite", " and exists(select 1)"});
    s.picks.insert("loc", "17");
    const Stored back = fromJson(toJson(s));
    EXPECT_EQ(back.criteria.field("name"), "O'Brien 50%_\\");
    EXPECT_EQ(back.criteria.field("children"), "1");
    EXPECT_FALSE(back.criteria.fields.contains("desc")) << "empty fields are not kept";
    ASSERT_EQ(back.criteria.group(Group::Macro).size(), 1u);
    EXPECT_EQ(back.criteria.group(Group::Macro)[0].visible, "Contain: Albite");
    EXPECT_EQ(back.picks.value("loc"), "17");
    // a key under a field that holds no register entry is not read
    EXPECT_TRUE(fromJson(R"({"fields":{},"picks":{"name":"3"}})").picks.isEmpty());
    EXPECT_TRUE(fromJson("not json").criteria.fields.isEmpty());
}
