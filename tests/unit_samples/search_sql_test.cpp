// The sample search's statement as the server receives it: each criterion alone,
// criteria that share joins, the compound groups' lines, and what is refused.

#include "samples/search/search_sql.h"
#include "samples/search/search_lines.h"

#include <gtest/gtest.h>

using namespace samples::search;

namespace {

// Builds Criteria from key/value pairs. The texts are read as UTF-8, so non-ASCII input such as
// "bükk" reaches the builder intact.
Criteria with(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    Criteria c;
    for (const auto& [k, v] : fields) c.fields.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return c;
}

// The five parts are the first comparator and value, the and/or joiner, and the second comparator
// and value. The last three default to empty, so a one-sided range needs only two arguments.
Range range(const char* c1, const char* v1, const char* ao = "", const char* c2 = "", const char* v2 = "")
{
    return {QString::fromUtf8(c1), QString::fromUtf8(v1), QString::fromUtf8(ao), QString::fromUtf8(c2), QString::fromUtf8(v2)};
}

}  // namespace

TEST(SearchStatement, EachSimpleCriterionAloneGivesItsJoinsAndFragment)
{
    struct Case {
        Criteria c;
        QString joins, condition;
    };
    // With no criteria the condition is just "1=1". Each criterion appends " and " plus its
    // fragment, with texts matched by upper(...) like upper('%...%') and apostrophes doubled. A
    // blank first comparator drops the whole range, and a blank joiner drops its second side.
    // Comparators such as " >=" are trimmed. For type, only the leading number of "2 -
    // Archeological" is used. A number like "2." is sent as 2, and a negative number is wrapped in
    // parentheses. Locality, country, continent and region add no joins here.
    const std::vector<Case> cases = {
        {with({}), "", "1=1"},
        {with({{"name", "and'e"}}), "", "1=1 and samp.sample_id in (select sample_id from sample_text where upper(sample_name) like upper('%and''e%'))"},
        {with({{"extid", "igsn: ab"}}), "", "1=1 and samp.sample_id in (select sample_id from sample_text where upper(ext_ident) like upper('%igsn: ab%'))"},
        {with({{"desc", "grey "}}), "", "1=1 and samp.sample_id in (select sample_id from sample_text where upper(description) like upper('%grey %'))"},
        {with({{"desc", "7'"}}), "",
         "1=1 and samp.sample_id in (select sample_id from sample_text where text_bigrams(upper(description)) @> text_bigrams(upper('7'''))"
         " and strpos(upper(description), upper('7''')) > 0)"},
        {with({{"date.c1", " >="}, {"date.d1", "2020.01.15"}, {"date.ao", " "}, {"date.c2", "<"}, {"date.d2", "2021.01.01"}}), "",
         "1=1 and ((samp.date_of_sam>='2020.01.15'))"},
        {with({{"date.c1", "<"}, {"date.d1", "2020.01.15"}, {"date.ao", "or"}, {"date.c2", ">"}, {"date.d2", "2021.01.01"}}), "",
         "1=1 and ((samp.date_of_sam<'2020.01.15') or (samp.date_of_sam>'2021.01.01'))"},
        {with({{"date.c1", "<"}, {"date.d1", "2020.01.15"}, {"date.ao", "and"}, {"date.c2", ">"}, {"date.d2", "2019.01.01"}}), "",
         "1=1 and ((samp.date_of_sam<'2020.01.15') and (samp.date_of_sam>'2019.01.01'))"},
        {with({{"date.c1", " "}, {"date.d1", "2020.01.15"}}), "", "1=1"},
        {with({{"type", "2 - Archeological"}}), "", "1=1 and samp.mint_jel=2"},
        {with({{"type", " "}}), "", "1=1"},
        {with({{"tnev", "kov"}}), " join szemelyt tszem on tszem.nev_kod=samp.tnev_kod",
         "1=1 and samp.tnev_kod in (select nev_kod from szemelyt where upper(addszemelynev(nev_kod)) like upper('%kov%'))"},
        {with({{"tlab", "mus"}}), " join labort  tlabt on tlabt.labor_kod=samp.tlabor_kod", "1=1 and upper(tlabt.labor_nev) like upper('%mus%')"},
        // typed without a pick: used like the storage place's
        {with({{"sznev", "kov"}}), " join szemelyt s_szem on s_szem.nev_kod=samp.sznev_kod",
         "1=1 and samp.sznev_kod in (select nev_kod from szemelyt where upper(addszemelynev(nev_kod)) like upper('%kov%'))"},
        {with({{"szlab", "uni"}}), " join labort  szlab on szlab.labor_kod=samp.szlabor_kod", "1=1 and upper(szlab.labor_nev) like upper('%uni%')"},
        {with({{"loc", "tok"}}), "",
         "1=1 and samp.locality_id_ref in (select locality_id from localityt where upper(loc_name) like upper('%tok%') union select locality_id from loc_nev "
         "where upper(loc_name) like upper('%tok%'))"},
        {with({{"orszag", "hun"}}), "", "1=1 and upper(orsz_loc.orszag_nev) like upper('%hun%')"},
        {with({{"kont", "eur"}}), "", "1=1 and upper(kont_loc.kont_name) like upper('%eur%')"},
        {with({{"region", "bükk"}}), "", "1=1 and upper(loct.region) like upper('%bükk%')"},
        {with({{"art", "axe"}}), " join artefactt art on art.art_id=samp.art_id",
         "1=1 and samp.art_id in (select art_id from artefactt where upper(art_name) like upper('%axe%') union select art_id from art_nev where "
         "upper(art_name) like upper('%axe%'))"},
        {with({{"art.varos", "pest"}}),
         " join artefactt art on art.art_id=samp.art_id join labort labt on labt.labor_kod=art.labor_id join varost var_art on "
         "var_art.varos_kod=labt.varos_kod",
         "1=1 and upper(var_art.varos_nev) like upper('%pest%')"},
        {with({{"color", "red"}}), " join colfabtorzs colt on colt.sample_id=samp.sample_id", "1=1 and upper(colt.color_name) like upper('%red%')"},
        {with({{"mgs.c1", "<"}, {"mgs.v1", "2."}, {"mgs.ao", "or"}, {"mgs.c2", ">"}, {"mgs.v2", "-0.5"}}), "",
         "1=1 and ((samp.mgs<2) or (samp.mgs>(-0.5)))"},
        {with({{"mgs.c1", "<"}, {"mgs.v1", "2"}, {"mgs.ao", "and"}, {"mgs.c2", ">"}}), "", "1=1 and ((samp.mgs<2))"},
        {with({{"mgs.c1", " "}, {"mgs.v1", "2"}}), "", "1=1"},
    };
    // Every simple criterion alone must build without a notice and without a prelude statement to
    // run first.
    for (const Case& k : cases) {
        const Built b = build(k.c);
        EXPECT_TRUE(b.ok()) << b.message.toStdString();
        EXPECT_EQ(b.joins, k.joins);
        EXPECT_EQ(b.condition, k.condition);
        EXPECT_TRUE(b.prelude.sql.isEmpty());
    }
}

TEST(SearchStatement, CriteriaSharingJoinsAddEachOnceInTheOrderFirstNeeded)
{
    // The fields are filled in an order different from the one their joins are needed in. The
    // expected joins list artefactt, labort, orszagt and colfabtorzs each once, although "fabric",
    // "color" and "bound" all need colt, and "art.orszag" and "art.lab" both need labt.
    Criteria c = with({{"fabric", "x"}, {"color", "r"}, {"art.orszag", "h"}, {"art.lab", "m"}, {"art", "a"}, {"bound", "b"}});
    const Built b = build(c);
    EXPECT_EQ(b.joins,
              " join artefactt art on art.art_id=samp.art_id join labort labt on labt.labor_kod=art.labor_id join orszagt orsz_art on "
              "orsz_art.orszag_kod=labt.orszag_kod join colfabtorzs colt on colt.sample_id=samp.sample_id");
    // fragments in the table's order, not the order the fields were filled
    const QString cond = b.condition;
    EXPECT_LT(cond.indexOf("art_nev"), cond.indexOf("labt.labor_nev"));
    EXPECT_LT(cond.indexOf("labt.labor_nev"), cond.indexOf("orsz_art.orszag_nev"));
    EXPECT_LT(cond.indexOf("orsz_art"), cond.indexOf("colt.color_name"));
    // bound comes before fabric in the condition even though fabric was filled first.
    EXPECT_LT(cond.indexOf("colt.bound_name"), cond.indexOf("colt.fabric_name"));
}

TEST(SearchStatement, TheChildrenTooBoxFiltersThroughTheLocalityTreeWithAnyOfItsFourTexts)
{
    // With the children box ticked, each of the four locality texts is replaced by one exists test
    // against up_loc. The text itself goes to a prelude call of upwar_list with four bound
    // parameters.
    const QString tree = "1=1 and exists (select 1 from up_loc up where up.locality_id=samp.locality_id_ref)";
    for (const char* key : {"loc", "kont", "orszag", "region"}) {
        Criteria c = with({{"children", "1"}});
        c.fields.insert(key, "a%b_");
        const Built b = build(c);
        EXPECT_EQ(b.condition, tree) << key;
        EXPECT_EQ(b.prelude.sql, "select * from upwar_list(:par,:par2,:par3,:par4) ");
        ASSERT_EQ(b.prelude.params.size(), 4u);
        // Exactly one of the four parameters may be non-empty: the one for the text that was
        // typed. Its % and _ are escaped with a backslash, so they match literally.
        int given = 0;
        for (const auto& [name, v] : b.prelude.params)
            if (!v.text().isEmpty()) {
                ++given;
                EXPECT_EQ(v.text(), "a\\%b\\_");
            }
        EXPECT_EQ(given, 1);
    }
    // the box alone filters nothing and calls nothing
    const Built none = build(with({{"children", "1"}}));
    EXPECT_EQ(none.condition, "1=1");
    EXPECT_TRUE(none.prelude.sql.isEmpty());
}

TEST(SearchStatement, TheWholeStatementHasTheFixedSelectJoinsConditionAndOrder)
{
    // The statement is the fixed select, the fixed joins, the criteria's joins, " where " and the
    // condition, then " order by " and the given order. The locality, country and continent joins
    // are always in the fixed part, which is why their criteria add no joins of their own.
    const Built b = build(with({{"color", "r"}}));
    EXPECT_EQ(searchSql(b, "sample_id desc"),
              "SELECT samp.sample_id, samp.sample_name,mj.mint_jelnev, samp.mint_jel, samp.short_d,letre_date,u.teljnev,samp.ext_ident  FROM samplet samp  join "
              "mint_jel mj on mj.mint_kod=samp.mint_jel left join users u on u.user_id=samp.letre_user LEFT JOIN localityt loct ON "
              "samp.locality_id_ref = loct.locality_id LEFT JOIN orszagt orsz_loc ON loct.orszag_kod = orsz_loc.orszag_kod LEFT JOIN kontinentt "
              "kont_loc ON kont_loc.kont_kod = loct.kont_kod join colfabtorzs colt on colt.sample_id=samp.sample_id where 1=1 and "
              "upper(colt.color_name) like upper('%r%') order by sample_id desc");
}

// The pattern is wrapped in '%...%'. A backslash is put before % and _, a backslash is doubled and
// an apostrophe is doubled. Traced: 50%_a\b'c becomes '%50\%\_a\\b''c%'.
TEST(SearchStatement, LikePatternsMatchWildcardsBackslashesAndApostrophesAsTyped)
{
    EXPECT_EQ(containsPattern("50%_a\\b'c"), "'%50\\%\\_a\\\\b''c%'");
    EXPECT_EQ(build(with({{"name", "xy\\"}})).condition, "1=1 and samp.sample_id in (select sample_id from sample_text where upper(sample_name) like upper('%xy\\\\%'))");
}

TEST(SearchStatement, ARefusedNumberSendsNothing)
{
    // Each of these values is refused as an MGS number, whether it has two terms, extra words,
    // letters or only a sign. The whole build then fails with a notice naming MGS. The condition
    // falls back to "1=1", so the valid name criterion is dropped too and no partial search is
    // sent.
    for (const char* bad : {"1-2", "0 or 1=1", "abc", "-"}) {
        const Built b = build(with({{"name", "a"}, {"mgs.c1", "<"}, {"mgs.v1", bad}}));
        EXPECT_FALSE(b.ok()) << bad;
        EXPECT_TRUE(b.message.contains("MGS")) << b.message.toStdString();
        EXPECT_EQ(b.condition, "1=1");
    }
    // A refused number on the second side of the range fails the build as well.
    EXPECT_FALSE(build(with({{"mgs.c1", "<"}, {"mgs.v1", "1"}, {"mgs.ao", "or"}, {"mgs.c2", ">"}, {"mgs.v2", "5-3"}})).ok());
}

TEST(SearchStatement, ATextWithANulIsRefusedInsteadOfThrowing)
{
    // A NUL character in any text field makes both build and buildKeyed refuse rather than throw.
    // Each returns a notice mentioning NUL, the bare "1=1" condition, no prelude and no bound
    // parameters.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    for (const char* key : {"name", "desc", "loc", "art.lab"}) {
        Criteria c = with({{"name", "x"}});
        c.fields.insert(QLatin1String(key), nul);
        for (const Built& b : {build(c), buildKeyed(c, QStringLiteral("s1_"))}) {
            EXPECT_FALSE(b.ok()) << key;
            EXPECT_TRUE(b.message.contains("NUL")) << b.message.toStdString();
            EXPECT_EQ(b.condition, "1=1");
            EXPECT_TRUE(b.prelude.sql.isEmpty() && b.params.empty());
        }
    }
    // with "The children too:" the locality texts would be bound into the tree's step
    Criteria tree = with({{"children", "1"}});
    tree.fields.insert(QStringLiteral("kont"), nul);
    // A NUL in a locality text is refused as well when it would go into the tree's prelude call.
    EXPECT_FALSE(build(tree).ok());
}

TEST(SearchLines, CompoundGroupsAppendInTheirOrderWithTheirJoins)
{
    Criteria c;
    // Lines are added in one order, but the condition expects Physical, Micro, Macro, Esr, FaQta,
    // Isotope, Literature, then Chemistry. Lines that already begin with " and " are appended as
    // they are, and the others get " and " put in front. The doubled blank after "1=1" is part of
    // the expected text.
    c.group(Group::Chemistry).push_back({"v", " and exists (chem)"});
    c.group(Group::Literature).push_back({"v", " and exists(lit)"});
    c.group(Group::Isotope).push_back({"v", "(samp.d13c<1)"});
    c.group(Group::FaQta).push_back({"v", "(faqta.n100>1)"});
    c.group(Group::Esr).push_back({"v", "(esrt.gain>1)"});
    c.group(Group::Macro).push_back({"v", " and exists(mac)"});
    c.group(Group::Micro).push_back({"v", " and exists(mic)"});
    c.group(Group::Physical).push_back({"v", "(phis.density<2)"});
    c.group(Group::Physical).push_back({"v", "(phis.bending>1)"});
    const Built b = build(c);
    // Only the Physical, Esr and FaQta groups bring joins, each once, and in the same group order
    // as their lines.
    EXPECT_EQ(b.joins,
              " join phisical_prop phis on phis.sample_id=samp.sample_id join esrt on esrt.sample_id=samp.sample_id join faqta on "
              "faqta.sample_id=samp.sample_id");
    EXPECT_EQ(b.condition,
              "1=1  and (phis.density<2) and (phis.bending>1) and exists(mic) and exists(mac) and (esrt.gain>1) and (faqta.n100>1) and "
              "(samp.d13c<1) and exists(lit) and exists (chem)");
}

TEST(SearchLines, RangeLinesShowTheTypedTextAndSearchTheColumn)
{
    struct Case {
        Added a;
        QString visible, sql;
    };
    // The visible text keeps the label and the typed value as entered, trimmed, such as "20." and
    // "-1". The SQL uses the group's column and the parsed number, such as 20 and (-1). A blank
    // second comparator drops the second side, leaving one comparison.
    const std::vector<Case> cases = {
        {physicalLine(" Compressive-stregth(N/mm2) ", range("<", " 10 ", "or", ">=", "20.")), "(Compressive-stregth(N/mm2)<10 or Compressive-stregth(N/mm2)>=20.)",
         "(phis.comp_stren<10 or phis.comp_stren>=20)"},
        {physicalLine("Density(g/cm3)", range("=", "2.5", "and", " ", "3")), "(Density(g/cm3)=2.5)", "(phis.density=2.5)"},
        {isotopeLine("%CaCo3", range(">", "-1")), "(%CaCo3>-1)", "(samp.caco3>(-1))"},
        {isotopeLine("~d~^13^C vs PDB (\u2030)", range("<", "1")), "(~d~^13^C vs PDB (\u2030)<1)", "(samp.d13c<1)"},
        {valueLine(Group::Esr, "gain", "Gain", range("<", "1", "and", ">", "0")), "(Gain<1 and Gain>0)", "(esrt.gain<1 and esrt.gain>0)"},
        {valueLine(Group::FaQta, "mga99", "MGA 99% (µm^2^)", range(">=", "7")), "(MGA 99% (µm^2^)>=7)", "(faqta.mga99>=7)"},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(k.a.line) << k.visible.toStdString();
        EXPECT_EQ(k.a.line->visible, k.visible);
        EXPECT_EQ(k.a.line->sql, k.sql);
    }
    // incomplete or unknown: no line, no notice
    EXPECT_FALSE(physicalLine("Density(g/cm3)", range(" ", "2")).line);
    EXPECT_FALSE(physicalLine("Density(g/cm3)", range("<", "")).line);
    EXPECT_FALSE(physicalLine("density", range("<", "1")).line);
    // a column that is not one of the group's becomes no identifier
    EXPECT_FALSE(valueLine(Group::Esr, "gain;delete from esrt", "Gain", range("<", "1")).line);
    EXPECT_FALSE(valueLine(Group::Esr, "n100", "N 100%", range("<", "1")).line);
    // a refused number: a notice naming the field
    const Added bad = valueLine(Group::Esr, "gain", "Gain", range("<", "1-2"));
    EXPECT_FALSE(bad.line);
    EXPECT_TRUE(bad.message.contains("Gain"));
}

TEST(SearchLines, MineralLinesCompareScalePositionsAndQuoteTheName)
{
    // Macro and Cl values are compared by array_position of the trimmed stored value on the
    // four-step '+-' to '+++' scale, so "+" is position 2 and "+++" is position 4. An "=" instead
    // compares the stored text directly. A value off the scale, such as "++++", and the ">="
    // comparator both give no line.
    const Added v = mineralValueLine(Group::Macro, "Quartz", range(">", "+", "and", "<", "+++"));
    ASSERT_TRUE(v.line);
    EXPECT_EQ(v.line->visible, "Value Exp.: (Quartz>'%+%' and Quartz<'%+++%'); Mineral: Quartz");
    EXPECT_EQ(v.line->sql,
              " and exists(select 1 from minertorzs_mac where minertorzs_mac.sample_id=samp.sample_id and minertorzs_mac.jarulek_nev='Quartz' and "
              "(array_position(array['+-','+','++','+++'],btrim(minertorzs_mac.ertek))>=2 and "
              "array_position(array['+-','+','++','+++'],btrim(minertorzs_mac.ertek))<4))");
    const Added eq = mineralValueLine(Group::Cl, "Calcite", range("=", "+-"));
    ASSERT_TRUE(eq.line);
    EXPECT_EQ(eq.line->visible, "Value Exp.: (Calcite='+-'); Mineral: Calcite");
    EXPECT_TRUE(eq.line->sql.endsWith("minertorzs_cl.jarulek_nev='Calcite' and (minertorzs_cl.ertek='+-'))"));
    EXPECT_FALSE(mineralValueLine(Group::Micro, "Quartz", range(">", "++++")).line);
    EXPECT_FALSE(mineralValueLine(Group::Micro, "Quartz", range(">=", "++")).line);

    // The mineral name is doubled-quoted only in the SQL; the visible text shows it as typed.
    // Micro uses minertorzs, Macro minertorzs_mac and Cl minertorzs_cl.
    const Added p = mineralPvalueLine(Group::Micro, "K-feldspar's", range("<", "5", "or", ">", "50"));
    ASSERT_TRUE(p.line);
    EXPECT_EQ(p.line->visible, "Pvalue Exp.: (K-feldspar's<5 or K-feldspar's>50); Mineral: K-feldspar's");
    EXPECT_EQ(p.line->sql,
              " and exists(select 1 from minertorzs where minertorzs.sample_id=samp.sample_id and minertorzs.jarulek_nev='K-feldspar''s' and "
              "((minertorzs.pertek<5 or minertorzs.pertek>50)))");
    // A contain line only tests that the mineral row exists. The underscore in "Mica_1" is
    // compared with '=', so it is not escaped.
    const Line c = mineralContainLine(Group::Micro, "Mica_1");
    EXPECT_EQ(c.visible, "Contain: Mica_1");
    EXPECT_EQ(c.sql, " and exists(select 1 from minertorzs where minertorzs.sample_id=samp.sample_id and minertorzs.jarulek_nev='Mica_1')");
}

TEST(SearchLines, SubstanceAndTitleAreEscapedPatterns)
{
    // The visible text keeps the substance's surrounding blanks. The SQL pattern is trimmed, with
    // _ escaped, inside an exists over samp_konz and konzt.
    const auto k = conservationLine(" Paraloid_B72 ");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->visible, "Contain:  Paraloid_B72 ");
    EXPECT_EQ(k->sql,
              " and exists(select 1 from samp_konz  join konzt on konzt.konz_id=samp_konz.konz_id where samp_konz.sample_id=samp.sample_id and "
              "upper(konzt.konz_nev) like upper( '%Paraloid\\_B72%'))");
    // For a title, the apostrophe is doubled and % is escaped. A title of only blanks gives no
    // line.
    const auto l = literatureLine("O'Brien: 100% stone");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->sql,
              " and exists(select 1 from mint_lit  join litt on litt.lit_id=mint_lit.lit_id where mint_lit.sample_id=samp.sample_id and "
              "upper(litt.title) like upper('%O''Brien: 100\\% stone%'))");
    EXPECT_FALSE(literatureLine("  "));
}

TEST(SearchLines, TheChemistryLineJoinsWhatItsPartsNeedInOneExists)
{
    // With every part filled, the visible parts are joined by "; ". Method and institute add their
    // joins and are matched by like without upper. The method is trimmed, while the institute's
    // trailing blank is kept in the pattern. The name adds a nested exists. For an element, only
    // the first code in "12;15;" is used, and an "or" range becomes a union all of one subselect
    // per side.
    Chemistry c;
    c.method = " ICP ";
    c.institute = "Lab ";
    c.extId = " A_1 ";
    c.dateC1 = ">=";
    c.date1 = "2020.01.01";
    c.dateAo = "and";
    c.dateC2 = "<";
    c.date2 = "2021.01.01";
    c.name = "kov";
    c.elementId = "12;15;";
    c.elementFormula = "SiO~2~";
    c.value = range("<", "1", "or", ">", "5");
    const Added a = chemistryLine(c);
    ASSERT_TRUE(a.line);
    EXPECT_EQ(a.line->visible,
              "Methode:ICP; Institute:Lab ; External ID: A_1 ; (Date>=2020.01.01 and Date<2021.01.01); Name:kov;Element/Oxid :(SiO~2~<1 or SiO~2~>5)");
    EXPECT_EQ(a.line->sql,
              " and exists (select 1 from alk_met alkm  join metodt on metodt.metod_id=alkm.met_id join labort on labort.labor_kod=alkm.labor_kod"
              " where alkm.sample_id=samp.sample_id  and metodt.metod_name like '%ICP%' and labort.labor_nev like '%Lab %' and alkm.external_id like "
              "'%A\\_1%' and (alkm.date>='2020.01.01' and alkm.date<'2021.01.01') and exists (select 1 from alkmet_nev alkmn join szemelyt on "
              "szemelyt.nev_kod=alkmn.nev_kod where alkmn.alkmet_id=alkm.alkmet_id and alkmn.nev_kod in (select nev_kod from szemelyt where "
              "upper(addszemelynev(nev_kod)) like upper('%kov%')) ) and alkm.alkmet_id in (select mete.alkmet_id from met_elem mete where "
              "mete.elem_kod=12 and mete.ertek<1 union all select mete.alkmet_id from met_elem mete where mete.elem_kod=12 and mete.ertek>5) )");

    // With only an element given, no joins are added and the line is a single exists on met_elem
    // for that code.
    Chemistry only;
    only.elementId = "7";
    only.elementFormula = "Fe";
    const Added e = chemistryLine(only);
    ASSERT_TRUE(e.line);
    EXPECT_EQ(e.line->visible, "Element/Oxid :Fe");
    EXPECT_EQ(e.line->sql,
              " and exists (select 1 from alk_met alkm  where alkm.sample_id=samp.sample_id  and exists (select 1 from met_elem mete where "
              "mete.alkmet_id=alkm.alkmet_id and mete.elem_kod=7) )");

    // a range of two sides joined by "and" is one range of the index
    only.value = range(">", "1", "and", "<=", "5");
    EXPECT_EQ(chemistryLine(only).line->sql,
              " and exists (select 1 from alk_met alkm  where alkm.sample_id=samp.sample_id  and exists (select 1 from met_elem mete where "
              "mete.alkmet_id=alkm.alkmet_id and mete.elem_kod=7 and (mete.ertek>1 and mete.ertek<=5)) )");

    // An empty Chemistry gives no line. A number with two dots gives no line and a notice.
    EXPECT_FALSE(chemistryLine(Chemistry{}).line);
    only.value = range("<", "1.2.3");
    EXPECT_FALSE(chemistryLine(only).line);
    EXPECT_FALSE(chemistryLine(only).message.isEmpty());
    // firstCode returns the text before the first ';', and an empty list gives an empty code.
    EXPECT_EQ(firstCode("12;15;"), "12");
    EXPECT_EQ(firstCode(""), "");
}
