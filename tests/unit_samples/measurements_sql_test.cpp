// The measurement types and the mineralogical techniques as one table each, and the
// statement texts built from them, as the server receives them.

#include "samples/editor/meres_types.h"
#include "samples/sections/measurements/meres_sql.h"
#include "samples/sections/minerals/mineral_sql.h"

#include "db/error.h"
#include "db/sqltext.h"

#include <gtest/gtest.h>

using namespace samples;

TEST(MeasurementTypes, EveryTypeHasItsNodesGroupsLinksAndOwnDelete)
{
    struct Case {
        int tipus;
        QString page;
        int photoGroup, linkType, afterDelete;
        QString deleteSql;
    };
    // Every delete first removes the persons, photos and literature links of the measurement, then
    // the type's own rows. The tail removes the meresek row and commits last, after every row that
    // refers to it by meres_id.
    const QString head = "begin ; delete from meres_nev where meres_id=:par;  delete from kepekt where meres_id=:par;  delete from mint_lit where meres_id=:par;";
    const QString tail = " delete from meresek where meres_id=:par ; commit";
    // The two isotope types share one page and one delete. Neither has a photo group, and after a
    // delete both return to node 34.
    const std::vector<Case> cases = {
        {331, "mineral_mac", 2, 4, 331, head + " delete from samp_miner_mac where meres_id=:par;" + tail},
        {332, "mineral_min", 3, 5, 332, head + " delete from samp_miner where meres_id=:par;" + tail},
        {333, "xrd", 5, 6, 333, head + " delete from samp_xrd where meres_id=:par ;" + tail},
        {334, "ir", 6, 7, 334, head + " delete from samp_ir where meres_id=:par ;" + tail},
        {335, "CL", 4, 8, 335, head + " delete from samp_cl where meres_id=:par ; delete from meres_sampl_cl where meres_id=:par ;" + tail},
        {341, "isotopical", 0, 11, 34, head + " delete from samp_isotop where meres_id=:par;" + tail},
        {342, "isotopical", 0, 12, 34, head + " delete from samp_isotop where meres_id=:par;" + tail},
    };
    // The order of meresTypes must match the order of the cases, since they are compared by index.
    ASSERT_EQ(meresTypes().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const MeresType& t = meresTypes()[i];
        EXPECT_EQ(t.tipus, c.tipus);
        EXPECT_EQ(t.page, c.page) << c.tipus;
        EXPECT_EQ(t.photoGroup, c.photoGroup) << c.tipus;
        EXPECT_EQ(t.linkType, c.linkType) << c.tipus;
        EXPECT_EQ(t.nodeAfterDelete, c.afterDelete) << c.tipus;
        EXPECT_EQ(measurementDeleteSql(t), c.deleteSql) << c.tipus;
        // The type node and ten times it, the measurement node, lead to the same entry; for
        // example 331 and 3310.
        EXPECT_EQ(meresTypeOfNode(c.tipus), &t);
        EXPECT_EQ(meresTypeOfNode(c.tipus * 10), &t);
        EXPECT_TRUE(isTypeNode(c.tipus) && !isMeasurementNode(c.tipus));
        EXPECT_TRUE(isMeasurementNode(c.tipus * 10) && !isTypeNode(c.tipus * 10));
        // With photo group 0 there is no filter. Otherwise csoport=N, and a measurement node also
        // adds its id: 3320 with 17 gives "csoport=3 and meres_id=17".
        const QString group = c.photoGroup ? "csoport=" + QString::number(c.photoGroup) : QString();
        EXPECT_EQ(measurementPhotoFilter(c.tipus, 0), group);
        EXPECT_EQ(measurementPhotoFilter(c.tipus * 10, 17), group.isEmpty() ? group : group + " and meres_id=17");
    }
    // None of these is a type or ten times a type: 3311 is not a multiple of ten, 33100 is a
    // hundred times 331, and 34 is only a node to return to.
    for (int other : {0, 3, 33, 34, 35, 350, 3311, 33100})
        EXPECT_EQ(meresTypeOfNode(other), nullptr) << other;
}

TEST(MeasurementTypes, MaterialTextsComeFromOneTable)
{
    EXPECT_EQ(materialListSql(),
              "select 1 as ID, varchar(50) 'Bulk' as nev  union select 2 as ID, 'Matrix' as nev union select 3 as ID, 'Temper' as nev"
              " union select 4 as ID, 'Surface' as nev union select 5 as ID, 'Other' as nev");
    // The prefix is applied only to meres_nev in the branch for 5, where the measurement's own
    // typed name is shown.
    EXPECT_EQ(materialNameSql("m."),
              "case when mit_mer=1 then 'Bulk'  when mit_mer=2 then 'Matrix'  when mit_mer=3 then 'Temper'  when mit_mer=4 then 'Surface' "
              " when mit_mer=5 then m.meres_nev else ' ' end as name");
}

TEST(MeasurementStatements, FixedTextsKeepTheirBlanks)
{
    struct Case {
        QString built, expected;
    };
    // Fixed texts keep their doubled and trailing blanks exactly. A trimmed id such as " 17 " is
    // put in as 17, and an empty id in meresPersonsSql becomes meres_id=-1.
    const std::vector<Case> cases = {
        {measurementListingSql(" 17 "),
         "select * ,m.meres_id,  case when mit_mer=1 then 'Bulk'  when mit_mer=2 then 'Matrix'  when mit_mer=3 then 'Temper'  when mit_mer=4 then 'Surface' "
         " when mit_mer=5 then m.meres_nev else ' ' end as name   from meresek m  left join labort l on l.labor_kod=m.labor_kod  left join meres_modszer mm"
         " on mm.met_id=m.met_id  where m.id=17"},
        {measurementPersonsSql("17"),
         "select lastname,firstname,mn.nev_kod,mn.meres_id  from meres_nev mn  join meresek m on m.meres_id=mn.meres_id join szemelyt sz on"
         " sz.nev_kod=mn.nev_kod  where id=17  order by upper(lastname),upper(firstname) "},
        {meresReadSql(), "select * from meresek m  left join labort l on l.labor_kod=m.labor_kod  left join meres_modszer mm on mm.met_id=m.met_id  where m.meres_id=:par"},
        {meresPersonsSql(""),
         "select lastname,firstname,meres_nev.nev_kod  from meres_nev,szemelyt where meres_nev.nev_kod=szemelyt.nev_kod and  meres_id=-1 order by upper(lastname),upper(firstname) "},
        {meresPersonsSql(" 9 "),
         "select lastname,firstname,meres_nev.nev_kod  from meres_nev,szemelyt where meres_nev.nev_kod=szemelyt.nev_kod and meres_id=9 order by upper(lastname),upper(firstname) "},
        {meresInsertSql(), "begin;insert into meresek (meres_nev,labor_kod,datum,id,tipus,met_id,mit_mer)  values (:par,:par2,:par3,:par4,:par5,:par6,:par7)"},
        {meresCurrvalSql(), "commit; select currval('meresek_meres_id_seq') as meres_id;"},
        {meresUpdateSql(), "update meresek set meres_nev=:par, labor_kod=:par2,datum=:par3,id=:par4,tipus=:par5,met_id=:par7,mit_mer=:par8  where meres_id=:par6"},
        {meresPersonAddSql("9", "4"), "insert into meres_nev (meres_id,nev_kod) values (9,4)"},
        {meresPersonDelSql("9", "4"), "delete from meres_nev where meres_id=9 and nev_kod=4"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
    // An empty person code throws db::DbError instead of sending a delete with an empty value.
    EXPECT_THROW(meresPersonDelSql("9", ""), db::DbError) << "no person chosen: nothing may be sent";
}

TEST(MeasurementStatements, TheDialogsValuesGoToTheirParameters)
{
    MeresValues v;
    v.sampleId = "17";
    v.tipus = 332;
    v.material = 2;
    v.freeName = "typed before";
    v.laborKod = "";
    v.methodId = "5";
    v.hasDate = true;
    // The date is written as '2024.03.05'.
    v.date = QDate(2024, 3, 5);
    auto bound = [](const QString& sql, const db::Params& p) { return db::bindParams(sql, p); };
    // not "Other": the free name is written as an empty text; no institute is null
    EXPECT_EQ(bound(meresInsertSql(), meresInsertParams(v)),
              "begin;insert into meresek (meres_nev,labor_kod,datum,id,tipus,met_id,mit_mer)  values ('',null,'2024.03.05',17,332,5,2)");
    // With the "Other" material (mit_mer 5) the typed free name is written; with any other
    // material it is written as an empty text.
    v.material = otherMaterial;
    v.freeName = "Rim's edge";
    v.hasDate = false;
    v.methodId = "";
    v.laborKod = "3";
    // The update numbers its parameters apart from the column order: :par6 is the where clause,
    // :par7 met_id and :par8 mit_mer. So "40" must land after where.
    EXPECT_EQ(bound(meresUpdateSql(), meresUpdateParams(v, "40")),
              "update meresek set meres_nev='Rim''s edge', labor_kod=3,datum=null,id=17,tipus=332,met_id=null,mit_mer=5  where meres_id=40");
    v.material = 0;
    // Material 0 is written as null; the null before it is the empty method.
    EXPECT_TRUE(bound(meresInsertSql(), meresInsertParams(v)).endsWith(",null,null)")) << "no material chosen is null";
    v.laborKod = "3 or 1=1";
    // A laboratory code that is not a plain number throws while the parameters are built, before
    // any statement exists.
    EXPECT_THROW(meresInsertParams(v), db::DbError);
}

TEST(MineralStatements, EveryTechniqueReadsAndWritesItsOwnTableAndColumn)
{
    struct Case {
        QString key;
        int tipus;
        QString rows, descLoad, descReread, descSave, row, insert, update, del;
    };
    // The xrd, ir and cl rows come from this join, ordered by jt.jarulek_nev whatever order column
    // is passed. mac and mic read minertorzs_mac and minertorzs with the column given.
    const QString joined = "select sc.*,jarulek_nev,m.datum as meres_datum,l.labor_nev from %1 sc join meresek m on m.meres_id=sc.meres_id "
                           " join jarulekt jt on jt.jarulek_kod=sc.jarulek_kod left join labort l on l.labor_kod=m.labor_kod  where sc.sample_id=7 order by jt.jarulek_nev";
    // descSave numbers differ by technique. mac, mic and cl bind the sample id as :par and the
    // text as :par2, while xrd and ir put the sample id into the text and bind the text as :par.
    const std::vector<Case> cases = {
        {"mac", 331, "select * from minertorzs_mac  where sample_id=7 order by jarulek_nev", "select mac_desc from samplet where sample_id=7",
         "select mac_desc from samplet where sample_id=:par", "update samplet set mac_desc=:par2 where sample_id=:par",
         "select jarulek_kod,jarulek_nev,ertek,pertek,meres_id  from minertorzs_mac where samp_miner_id=3",
         "insert into samp_miner_mac (sample_id,jarulek_kod,ertek,pertek,meres_id) values (7,12,'it''s',(-0.5),:par2)",
         "update samp_miner_mac set jarulek_kod=12,ertek='it''s',pertek=(-0.5) where samp_miner_id=3 and sample_id=7",
         "delete from samp_miner_mac where samp_miner_id=3"},
        {"mic", 332, "select * from minertorzs  where sample_id=7 order by jarulek_nev", "select mic_desc from samplet where sample_id=7",
         "select mic_desc from samplet where sample_id=:par", "update samplet set mic_desc=:par2 where sample_id=:par",
         "select jarulek_kod,jarulek_nev,ertek,pertek,meres_id  from minertorzs where samp_miner_id=3",
         "insert into samp_miner (sample_id,jarulek_kod,ertek,pertek,meres_id) values (7,12,'it''s',(-0.5),:par2)",
         "update samp_miner set jarulek_kod=12,ertek='it''s',pertek=(-0.5) where samp_miner_id=3 and sample_id=7", "delete from samp_miner where samp_miner_id=3"},
        {"xrd", 333, joined.arg("samp_xrd"), "select xrd_desc from samplet where sample_id=7", "select xrd_desc from samplet where sample_id=:par",
         "update samplet set xrd_desc=:par where sample_id=7", "select jarulek_kod,jarulek_nev,ertek,pertek,meres_id  from minertorzs_xrd where samp_xrd_id=3",
         "insert into samp_xrd (sample_id,jarulek_kod,ertek,pertek,meres_id) values (7,12,'it''s',(-0.5),:par2)",
         "update samp_xrd set jarulek_kod=12,ertek='it''s',pertek=(-0.5) where samp_xrd_id=3 and sample_id=7", "delete from samp_xrd where samp_xrd_id=3"},
        {"ir", 334, joined.arg("samp_ir"), "select ir_desc from samplet where sample_id=7", "select ir_desc from samplet where sample_id=:par",
         "update samplet set ir_desc=:par where sample_id=7", "select jarulek_kod,jarulek_nev,ertek,pertek,meres_id  from minertorzs_ir where samp_ir_id=3",
         "insert into samp_ir (sample_id,jarulek_kod,ertek,pertek,meres_id) values (7,12,'it''s',(-0.5),:par2)",
         "update samp_ir set jarulek_kod=12,ertek='it''s',pertek=(-0.5) where samp_ir_id=3 and sample_id=7", "delete from samp_ir where samp_ir_id=3"},
        {"cl", 335, joined.arg("samp_cl"), "select cl_desc from samplet where sample_id=7", "select cl_desc from samplet where sample_id=:par",
         "update samplet set cl_desc=:par2 where sample_id=:par", "select jarulek_kod,jarulek_nev,ertek,pertek,meres_id  from minertorzs_cl where samp_cl_id=3",
         "insert into samp_cl (sample_id,jarulek_kod,ertek,pertek,meres_id) values (7,12,'it''s',(-0.5),:par2)",
         "update samp_cl set jarulek_kod=12,ertek='it''s',pertek=(-0.5) where samp_cl_id=3 and sample_id=7", "delete from samp_cl where samp_cl_id=3"},
    };
    ASSERT_EQ(techniques().size(), cases.size());
    for (const Case& c : cases) {
        const Technique* t = techniqueByKey(c.key);
        ASSERT_NE(t, nullptr) << c.key.toStdString();
        EXPECT_EQ(techniqueByTipus(c.tipus), t);
        EXPECT_EQ(mineralRowsSql(*t, "7", "jarulek_nev"), c.rows);
        EXPECT_EQ(descLoadSql(*t, "7"), c.descLoad);
        EXPECT_EQ(descRereadSql(*t), c.descReread);
        EXPECT_EQ(descSaveSql(*t, "7"), c.descSave);
        EXPECT_EQ(mineralRowSql(*t, "3"), c.row);
        // In the insert only meres_id stays a placeholder, :par2. The value is quoted with its
        // apostrophe doubled, and pertek goes in as it is given.
        EXPECT_EQ(mineralInsertSql(*t, "7", "12", "it's", "(-0.5)"), c.insert);
        EXPECT_EQ(mineralUpdateSql(*t, "7", "3", "12", "it's", "(-0.5)"), c.update);
        EXPECT_EQ(mineralDeleteSql(*t, "3"), c.del);
        // the description text always travels bound
        const QString bound = db::bindParams(c.descSave, descSaveParams(*t, "7", "a'b"));
        EXPECT_TRUE(bound == "update samplet set " + t->descColumn + "='a''b' where sample_id=7") << bound.toStdString();
    }
    // A component code that is not a plain number throws db::DbError.
    EXPECT_THROW(mineralUpdateSql(*techniqueByKey("mic"), "7", "3", "12 or 1=1", "+", "1"), db::DbError);
}
