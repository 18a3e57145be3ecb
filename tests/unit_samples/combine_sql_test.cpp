// The combination of searches as the server receives it, and the saved search's
// JSON form read back.

#include "samples/search/combine_sql.h"
#include "samples/search/saved_search.h"
#include "samples/search/search_lines.h"

#include <gtest/gtest.h>

using namespace samples::search;

namespace {

// Makes one search of the combination from an operation and field pairs given as UTF-8 literals.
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
    // The first part's And appears nowhere in the text. Each later part wraps everything before
    // it: Or gives union and AndNot gives except, so the result nests as ((first union second)
    // except third).
    const Combined c = combine({part(Op::And, {{"name", "a"}}), part(Op::Or, {{"type", "2 - Archeological"}}), part(Op::AndNot, {{"desc", "b"}})});
    ASSERT_TRUE(c.ok());
    // The key select of one search, with the locality, country and continent joins. where 1=1 lets
    // every criterion follow as "and ...".
    const QString from = QStringLiteral("select samp.sample_id from samplet samp LEFT JOIN localityt loct ON samp.locality_id_ref = loct.locality_id LEFT JOIN orszagt orsz_loc ON loct.orszag_kod = orsz_loc.orszag_kod LEFT JOIN kontinentt kont_loc ON kont_loc.kont_kod = loct.kont_kod where 1=1");
    // A type item such as "2 - Archeological" becomes samp.mint_jel=2. Name and description match
    // case-insensitively with LIKE and % on both sides of the typed text.
    EXPECT_EQ(c.keys, "(((" + from + " and samp.sample_id in (select sample_id from sample_text where upper(sample_name) like upper('%a%'))) union (" + from + " and samp.mint_jel=2)) except (" + from +
                          " and samp.sample_id in (select sample_id from sample_text where upper(description) like upper('%b%'))))");
    // These fields need no bound parameters: their values appear as literals in the keys text.
    EXPECT_TRUE(c.params.empty());
    // found once, into the session's table that the count and the list read
    EXPECT_EQ(combinedInsert(c), "insert into pg_temp.combined_keys (sample_id) " + c.keys);
    // The order matters. Truncate empties the table of an earlier combination, the insert fills it
    // with the new keys, and analyze refreshes its statistics before the count and the list read
    // it.
    EXPECT_TRUE(combinedPrelude(c).contains("truncate pg_temp.combined_keys; " + combinedInsert(c) + "; analyze pg_temp.combined_keys;"));
    // set local lasts only to the end of the current transaction, so the prelude keeps it as its
    // last statement.
    EXPECT_TRUE(combinedPrelude(c).endsWith("set local enable_seqscan=off;")) << "only the transaction of the list";
}

TEST(Combination, TwoChildrenTooSearchesEachFindTheirOwnLocalitiesUnderTheirOwnParameters)
{
    // Both searches ask for child localities. The apostrophe and the % test that these values
    // travel as bound parameters.
    const Combined c = combine({part(Op::And, {{"loc", "North'"}, {"children", "1"}}), part(Op::Or, {{"kont", "50%"}, {"children", "1"}})});
    ASSERT_TRUE(c.ok());
    EXPECT_FALSE(c.keys.contains("up_loc")) << "the session's one locality set would serve both";
    // Parameter names carry the search's place in the combination, s1 for the first and s2 for the
    // second, so the two locality trees never share a value.
    EXPECT_TRUE(c.keys.contains("samp.locality_id_ref in (select t.locality_id from loc_tree(:s1_loc,:s1_kont,:s1_orszag,:s1_region) t)"));
    EXPECT_TRUE(c.keys.contains("samp.locality_id_ref in (select t.locality_id from loc_tree(:s2_loc,:s2_kont,:s2_orszag,:s2_region) t)"));
    // Eight parameters: four per search (loc, kont, orszag, region), those of s1 first. Index 5 is
    // therefore the second search's kont.
    ASSERT_EQ(c.params.size(), 8u);
    EXPECT_EQ(c.params[0].first, "s1_loc");
    // The apostrophe is kept as typed, since bound text needs no quoting.
    EXPECT_EQ(c.params[0].second.text(), "North'");
    EXPECT_EQ(c.params[5].first, "s2_kont");
    // The % is escaped with a backslash, so the LIKE inside the function matches it as a literal
    // character.
    EXPECT_EQ(c.params[5].second.text(), "50\\%") << "the function's LIKE takes the text as typed";
    // the panel's own search keeps the session's set, filled by its prelude
    EXPECT_TRUE(build(part(Op::And, {{"loc", "North"}, {"children", "1"}}).criteria).condition.contains("up_loc"));
}

TEST(Combination, ARefusedNumberInAnySearchSendsNothing)
{
    // ">" with "1-2" is refused as a number. One refused value makes the whole combination not ok,
    // with empty keys, so nothing is sent.
    const Combined c = combine({part(Op::And, {{"name", "a"}}), part(Op::Or, {{"mgs.c1", ">"}, {"mgs.v1", "1-2"}})});
    EXPECT_FALSE(c.ok());
    EXPECT_TRUE(c.keys.isEmpty());
}

TEST(SavedSearchJson, CriteriaPicksAndLinesReadBackAsSaved)
{
    Stored s;
    // Apostrophe, %, _ and backslash must come back unchanged; the JSON form stores the text and
    // no escaping meant for SQL.
    s.criteria.fields.insert("name", "O'Brien 50%_\\");
    s.criteria.fields.insert("loc", "North");
    s.criteria.fields.insert("children", "1");
    // An empty field must be dropped when saving, not stored as an empty string.
    s.criteria.fields.insert("desc", "");
    // A pick stores the chosen register entry's key under its field name.
    s.picks.insert("loc", "17");
    // a line of every kind, with the keys of the entries picked
    Line contain = mineralContainLine(Group::Macro, "Albite");
    // keepKey stores the key under "mineral.key" in the line's data, where it is read back after
    // the round trip.
    keepKey(contain, "mineral", "12");
    s.criteria.group(Group::Macro).push_back(contain);
    // These builders return a result whose line is dereferenced directly, so each of these inputs
    // must produce a line.
    s.criteria.group(Group::Micro).push_back(*mineralValueLine(Group::Micro, "Quartz", {">", "+", "and", "<", "+++"}).line);
    s.criteria.group(Group::Cl).push_back(*mineralPvalueLine(Group::Cl, "Calcite", {"<", "5", "or", ">", "50"}).line);
    s.criteria.group(Group::Physical).push_back(*physicalLine("Density(g/cm3)", {"<", "2.5", "", "", ""}).line);
    s.criteria.group(Group::Isotope).push_back(*isotopeLine("%CaCo3", {">", "-1", "", "", ""}).line);
    s.criteria.group(Group::Esr).push_back(*valueLine(Group::Esr, "gain", "Gain", {"<", "1", "", "", ""}).line);
    s.criteria.group(Group::FaQta).push_back(*valueLine(Group::FaQta, "n100", "N 100%", {">=", "7", "", "", ""}).line);
    Line konz = *conservationLine("Paraloid's 5%");
    keepKey(konz, "substance", "4");
    s.criteria.group(Group::Conservation).push_back(konz);
    s.criteria.group(Group::Literature).push_back(*literatureLine("O'Brien"));
    Chemistry ch;
    ch.method = "XRF";
    ch.institute = "Lab";
    ch.dateC1 = ">";
    ch.date1 = "2001.02.03";
    ch.elementId = "12;15;";
    // After the round trip only the first id, 12, is read back as element.key.
    ch.elementFormula = "SiO2";
    ch.value = {">", "40", "", "", ""};
    Line chem = *chemistryLine(ch).line;
    keepKey(chem, "method", "3");
    // "0" stands for no entry picked; the round trip keeps no institute.key.
    keepKey(chem, "institute", "0");  // no entry picked
    s.criteria.group(Group::Chemistry).push_back(chem);

    const QByteArray json = toJson(s);
    // Lines are saved as data only. The statement text is rebuilt on reading, which is why sql is
    // compared below.
    EXPECT_FALSE(json.contains("\"sql\"")) << "no statement text is kept";
    EXPECT_FALSE(json.contains("exists")) << json.toStdString();
    const Stored back = fromJson(json);
    EXPECT_TRUE(back.unreadable.isEmpty()) << back.unreadable.join("; ").toStdString();
    EXPECT_EQ(back.criteria.field("name"), "O'Brien 50%_\\");
    EXPECT_EQ(back.criteria.field("children"), "1");
    EXPECT_FALSE(back.criteria.fields.contains("desc")) << "empty fields are not kept";
    EXPECT_EQ(back.picks.value("loc"), "17");
    // Every group is compared line by line: what is shown, the rebuilt sql and the data must all
    // match the lines as saved.
    for (int g = 0; g < int(Group::Count); ++g) {
        ASSERT_EQ(back.criteria.lines[g].size(), s.criteria.lines[g].size()) << g;
        for (size_t i = 0; i < back.criteria.lines[g].size(); ++i) {
            EXPECT_EQ(back.criteria.lines[g][i].visible, s.criteria.lines[g][i].visible) << g;
            EXPECT_EQ(back.criteria.lines[g][i].sql, s.criteria.lines[g][i].sql) << g;
            EXPECT_EQ(back.criteria.lines[g][i].data, s.criteria.lines[g][i].data) << g;
        }
    }
    EXPECT_EQ(back.criteria.group(Group::Macro)[0].data.value("mineral.key"), "12");
    EXPECT_EQ(back.criteria.group(Group::Chemistry)[0].data.value("method.key"), "3");
    EXPECT_EQ(back.criteria.group(Group::Chemistry)[0].data.value("element.key"), "12");
    EXPECT_FALSE(back.criteria.group(Group::Chemistry)[0].data.contains("institute.key"));
    // a key under a field that holds no register entry is not read
    EXPECT_TRUE(fromJson(R"({"fields":{},"picks":{"name":"3"}})").picks.isEmpty());
    // Input that is not JSON gives empty criteria rather than an error.
    EXPECT_TRUE(fromJson("not json").criteria.fields.isEmpty());
}

// Rows anyone with the account can write: a line kept as statement text (the older
// form) or data that is no line is left out and named, and nothing of it reaches a
// statement; the other criteria are read.
TEST(SavedSearchJson, LinesThatAreNoLineDataAreLeftOutAndNamed)
{
    // Each case is a group name and one line. Each line either carries statement text, puts text
    // where a number, column or comparison is expected, has a value of the wrong type, or is of a
    // kind that does not belong to its group.
    const struct {
        const char* group;
        const char* line;
    } cases[] = {
        {"macro", R"j({"shown":"Contain: Albite","sql":" or 1=1"})j"},
        {"macro", R"j({"kind":"contain","mineral":"Albite","sql":" or 1=1"})j"},
        {"physical", R"j({"kind":"physical","what":"Density(g/cm3)","c1":"<","v1":"1) or (1=1"})j"},
        {"physical", R"j({"kind":"physical","what":"phis.density<1 or 1=1 --","c1":"<","v1":"1"})j"},
        {"physical", R"j({"kind":"physical","what":"Density(g/cm3)","c1":"< 1 or 1=","v1":"1"})j"},
        {"esr", R"j({"kind":"value","column":"gain>0 or 1=1 --","name":"Gain","c1":"<","v1":"1"})j"},
        {"chemistry", R"j({"kind":"chemistry","element.key":"1) or (1=1","element":"Si"})j"},
        {"micro", R"j({"kind":"scale","mineral":"Quartz","c1":">","v1":"+' or '1'='1"})j"},
        {"literature", R"j({"kind":"literature","title":7})j"},
        {"literature", R"j({"kind":"conservation","substance":"Paraloid"})j"},
        {"isotope", R"j({"kind":"chemistry","method":"x"})j"},
    };
    for (const auto& k : cases) {
        // Every document pairs a readable name field with the one bad line, to show that the rest
        // of the criteria is still read.
        const QByteArray json = QByteArray(R"j({"fields":{"name":"marble"},"lines":{")j") + k.group + R"j(":[)j" + k.line + "]}}";
        const Stored s = fromJson(json);
        EXPECT_EQ(s.criteria.field("name"), "marble") << k.line;
        // Exactly one unreadable entry per document, and the line adds nothing to the condition
        // built below.
        EXPECT_EQ(s.unreadable.size(), 1) << k.line;
        const Built b = build(s.criteria);
        EXPECT_TRUE(b.ok()) << k.line;
        // The search starts at offset 1, so a 1=1 at the very start of the condition is not
        // counted; one anywhere after it fails the case.
        EXPECT_EQ(b.condition.indexOf("1=1", 1), -1) << b.condition.toStdString();
        EXPECT_FALSE(b.condition.contains(" or ")) << b.condition.toStdString();
    }
    const Stored older = fromJson(R"j({"lines":{"macro":[{"shown":"Contain: Albite","sql":" or 1=1"}]}})j");
    // An unreadable entry names the group's display name and the line's shown text.
    EXPECT_EQ(older.unreadable, QStringList{"Macroscopical: Contain: Albite"});
    EXPECT_EQ(unreadableNotice("Old", older.unreadable),
              "The saved search \"Old\" holds lines that cannot be read safely (kept in an older form, or damaged): Macroscopical: Contain: Albite."
              " They were left out: add them again and save the search again.");
}

// jsonb holds no \u0000: a NUL anywhere in the criteria is refused before saving,
// while the six characters "\u0000" typed as text are kept as they are.
TEST(SavedSearchJson, ANulAnywhereInTheCriteriaIsRefusedBeforeSaving)
{
    // A text with a real NUL character in the middle, built with QChar(0).
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    Stored inField, inPick, inLine;
    inField.criteria.fields.insert("desc", nul);
    inPick.picks.insert("loc", nul);
    inLine.criteria.group(Group::Literature).push_back(Line{"Title", "", {{"kind", "literature"}, {"title", nul}}});
    // A NUL in a field, in a pick or inside a line's data gives the same message.
    for (const Stored* s : {&inField, &inPick, &inLine})
        EXPECT_EQ(criteriaProblem(*s),
                  "The search holds a text with a NUL character, which the database cannot store. Remove it and save the search again.");

    Stored typed;
    // The C++ literals hold a backslash followed by u0000 as plain characters, the second with two
    // backslashes. They are text, not a NUL, and must survive toJson and fromJson unchanged.
    typed.criteria.fields.insert("name", "\\u0000 and \\\\u0000");
    typed.criteria.group(Group::Literature).push_back(*literatureLine("\\u0000"));
    // An empty string means there is no problem with the criteria.
    EXPECT_EQ(criteriaProblem(typed), QString());
    const Stored back = fromJson(toJson(typed));
    EXPECT_EQ(back.criteria.field("name"), "\\u0000 and \\\\u0000");
    ASSERT_EQ(back.criteria.group(Group::Literature).size(), 1u);
    EXPECT_EQ(back.criteria.group(Group::Literature)[0].data.value("title"), "\\u0000");
}
