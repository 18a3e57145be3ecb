// The statements of the colour, physical, ESR, FA/QTA, conservation and
// description pages, as the server receives them. The column orders are the
// program's fixed ones; each value must still go to its own column.

#include "samples/sections/colour/colour_sql.h"
#include "samples/sections/conservation/konz_sql.h"
#include "samples/sections/macromicro/macromicro_sql.h"
#include "samples/sections/values/values_sql.h"

#include "db/error.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

using namespace samples;

namespace {

// every column of the table with a value that names it ("v_gain"), as a statement would never write it
ValueTexts naming(const ValueTable& t)
{
    ValueTexts v;
    // Each column maps to "v_" plus its own name, so a value that lands in the wrong column shows
    // up in the built text as a mismatched pair such as "h=v_gain".
    for (const ValueField& f : t.fields) v.insert(f.column, "v_" + f.column);
    return v;
}

// Repeats the format once per comma-separated column and replaces every "%c" with it. For example,
// pieces(" ,%c=v_%c", "gain,h") gives " ,gain=v_gain ,h=v_h". QString::replace changes its string
// in place, so the format is copied on each pass to keep the original template for the next
// column.
QString pieces(const QString& format, const QString& columns)
{
    QString out;
    for (const QString& c : columns.split(',')) out += QString(format).replace("%c", c);
    return out;
}

const QString esrOrder = "gain,h,dolom,tot6,spli,integr,spread,w,stdinten,stdinteg,stdw,stdspli,stdsprea,intens,integr2,spli2,w2,spread2,odour,colour2,stdcol";
// The two FA orders differ only in where mga1mga9 and mgs1mgs9 stand. A statement that used one
// order for both insert and update would fail one of the two comparisons.
const QString faUpdateOrder = "n100,mgs100,mga100,n99,mgs99,mga99,mmgs100,mmga100,mmgs99,mmga99,smgs100,smga100,smgs99,smga99,mga1mga9,mgs1mgs9,aga,roa,dbox,sdbox,coefbox";
const QString faInsertOrder = "n100,mgs100,mga100,n99,mgs99,mga99,mmgs100,mmga100,mmgs99,mmga99,smgs100,smga100,smgs99,smga99,mgs1mgs9,mga1mga9,aga,roa,dbox,sdbox,coefbox";
const QString physicalOrder = "density,comp_stren,bending,abrasion,water_abs,modofel";

}  // namespace

// Each case pairs a table with its insert and update column orders and the exact fixed texts of
// its other statements. The physical table has no sequence, so it gets no currval text and its
// insert opens without "begin;".
TEST(ValueStatements, InsertAndUpdateListTheColumnsInTheirFixedOrdersEachWithItsOwnValue)
{
    struct Case {
        const ValueTable& table;
        QString insertOrder, updateOrder, insertHead, load, key, currval;
    };
    const std::vector<Case> cases = {
        {esrTable(), esrOrder, esrOrder, "begin;insert into esrt", "select * from esrt where sample_id=17",
         "select esr_id from esrt where sample_id=17", "commit; select currval('esr_gen_id') as esr_id;"},
        {faTable(), faInsertOrder, faUpdateOrder, "begin; insert into faqta", "select * from faqta where sample_id=17",
         "select fa_id from faqta where sample_id=17", "commit; select currval('fa_gen_id') as fa_id;"},
        {physicalTable(), physicalOrder, physicalOrder, "insert into phisical_prop", "select * from phisical_prop where sample_id=17",
         "select phis_id from phisical_prop where sample_id=17", ""},
    };
    for (const Case& c : cases) {
        const ValueTable& t = c.table;
        SCOPED_TRACE(t.table.toStdString());
        // One comma-separated entry per field: the order string names every field, so a missing or
        // extra field fails here before the statement text is compared.
        EXPECT_EQ(t.fields.size(), size_t(c.insertOrder.count(',') + 1));
        // The key " 5 " carries blanks but the expected text reads "=5", so the key is trimmed.
        // Update statements start with "sample_id=sample_id" so that every real column can follow
        // with the same " ,col=value" piece.
        EXPECT_EQ(valuesUpdateSql(t, naming(t), " 5 "),
                  "update " + t.table + " set sample_id=sample_id" + pieces(" ,%c=v_%c", c.updateOrder) + " where " + t.keyColumn + "=5");
        // Insert values follow the same column order as the column list, with the sample id first,
        // e.g. "(sample_id,gain,…) values (17,v_gain,…)".
        EXPECT_EQ(valuesInsertSql(t, naming(t), "17"),
                  c.insertHead + " (sample_id," + c.insertOrder + ") values (17" + pieces(",v_%c", c.insertOrder) + ")");
        EXPECT_EQ(valuesLoadSql(t, "17"), c.load);
        EXPECT_EQ(valuesKeySql(t, "17"), c.key);
        // Only tables whose insert opens a transaction have a currval statement, and that
        // statement commits it before reading the new key.
        if (!c.currval.isEmpty()) {
            EXPECT_EQ(valuesCurrvalSql(t), c.currval);
        }
        // A table has a sequence exactly when its case expects a currval statement.
        EXPECT_TRUE(t.sequence.isEmpty() == c.currval.isEmpty());
        // an empty field writes null
        ValueTexts empty;
        // The text "null" is written bare, without quotes, so each column is set to SQL null.
        for (const ValueField& f : t.fields) empty.insert(f.column, "null");
        EXPECT_EQ(valuesUpdateSql(t, empty, "5"), "update " + t.table + " set sample_id=sample_id" + pieces(" ,%c=null", c.updateOrder) + " where " + t.keyColumn + "=5");
        // A key that is not a plain number is refused with DbError rather than pasted into the
        // where clause. An empty sample id is refused the same way for inserts.
        EXPECT_THROW(valuesUpdateSql(t, naming(t), "5 or true"), db::DbError);
        EXPECT_THROW(valuesInsertSql(t, naming(t), ""), db::DbError);
    }
}

TEST(ValueStatements, ThePagesShowEveryFieldOnceWithItsCaption)
{
    // Within one table, no two fields may share the same group, column and row on the page, and
    // every field needs both a label and a name.
    for (const ValueTable* t : {&esrTable(), &faTable(), &physicalTable()}) {
        std::set<std::tuple<int, int, int>> places;
        for (const ValueField& f : t->fields) {
            // The set's insert reports false for a place already taken, which names the
            // overlapping column in the failure message.
            EXPECT_TRUE(places.insert({f.group, f.col, f.row}).second) << f.column.toStdString() << " shares its place";
            EXPECT_FALSE(f.label.isEmpty());
            EXPECT_FALSE(f.name.isEmpty());
        }
    }
    // Captions are compared character for character, including the unusual punctuation and unit
    // signs they carry.
    EXPECT_EQ(esrTable().field("stdsprea")->label, "STDSPREA:");
    EXPECT_EQ(physicalTable().field("abrasion")->label, "Abrasion resistance(cm^3^/50cm ) :");
    EXPECT_EQ(faTable().field("mga99")->name, "MGA 99% (µm²)");
    EXPECT_EQ(faTable().field("mgs1mgs9")->name, "MGS 100% vs. MGS 99%");
}

TEST(SectionStatements, FixedTextsKeepTheirBlanks)
{
    struct Case {
        QString built, expected;
    };
    // Expected texts keep every doubled, leading and trailing blank the statements contain, so any
    // change to spacing fails the comparison.
    const std::vector<Case> cases = {
        {colourLoadSql("17"), "select * from colfabtorzs where sample_id=17"},
        {colourSaveSql({{"color_id", "1"}, {"bound_id", "2"}, {"fabric_id", "3"}, {"fabtype_id", "4"}, {"ral_id", "7016"}, {"munsell_id", "6"}}, "(-0.5)", " 17"),
         "update samplet set color_id=1 ,mgs=(-0.5) ,bound_id=2 ,fabric_id=3 ,fabtype_id=4 ,ral_id=7016 ,munsell_id=6 where sample_id=17"},
        {colourSaveSql({{"color_id", ""}}, "null", "17"),
         "update samplet set color_id=null ,mgs=null ,bound_id=null ,fabric_id=null ,fabtype_id=null ,ral_id=null ,munsell_id=null where sample_id=17"},
        {konzDescLoadSql("17"), "select konz_desc from samplet where sample_id=17"},
        {konzDescSaveSql("17"), "update samplet set konz_desc=:par where sample_id=17"},
        {konzSubstancesSql("17"), "select *,konz_nev from samp_konz sk join konzt k on k.konz_id=sk.konz_id where sk.sample_id=17 order by k.konz_nev"},
        {konzAddSql(), "insert into samp_konz (sample_id,konz_id) values (:par,:par2)"},
        {konzDeleteSql("17", "3"), "delete from samp_konz where sample_id=17 and konz_id=3"},
        {orientationListSql(), "select ori_id,ori_name from orientation union select 0, '' order by 1 "},
        {porosityListSql(), "select por_id,por_name from porosity union select 0, '' order by 1"},
        {frequencyListSql(), "select freq_id,freq_name from freqt union select 0, '' order by 1 "},
        {macroLoadSql(),
         "select ma.sample_id,ma.munsell_id,ma.ori_id,ma.color_id,ma.por_id,ma.surface,ma.bulk, mu.munsell_kod,c.color_name, o.ori_name, p.por_name  from"
         " macroscop_desc ma  left join munsellt mu on mu.munsell_id=ma.munsell_id  left join colort c on c.color_id=ma.color_id  left join orientation o"
         " on o.ori_id=ma.ori_id  left join porosity p on p.por_id=ma.por_id  where ma.sample_id=:par"},
        {macroInsertSql(), "insert into macroscop_desc (sample_id,surface,bulk,color_id,munsell_id,ori_id,por_id) values (:par,:par2,:par3,:col,:mun,:ori,:por) ;"},
        {macroUpdateSql(), "update macroscop_desc set surface=:sur, bulk=:bul, color_id=:col, munsell_id=:mun, ori_id=:ori, por_id=:por  where sample_id=:par"},
        {microLoadSql(), "select * from microscop_desc where sample_id=:par"},
        {microInsertSql(), "insert into microscop_desc (sample_id,homogen,matrix_com,npcom,surface_desc,bulk_desc) values (:sam,:hom,:mat,:np,:sur,:bul) ;"},
        {microUpdateSql(), "update microscop_desc set homogen=:hom, matrix_com=:mat, npcom=:np, surface_desc=:sur, bulk_desc=:bul where sample_id=:sam"},
        {macrComponents().listSql,
         "select macr_komp_id,component,sm.color_id, sm.munsell_id,size,sm.freq_id,description, c.color_name, m.munsell_kod,f.freq_name  from sample_macr_komp"
         " sm   left join colort c on c.color_id=sm.color_id  left join munsellt m on m.munsell_id=sm.munsell_id  left join freqt f on f.freq_id=sm.freq_id "
         " where sm.sample_id=:par"},
        {micrComponents().listSql,
         "select micr_komp_id,component,sm.color_id, sm.munsell_id,size,sm.freq_id,description, c.color_name, m.munsell_kod,f.freq_name  from sample_micr_komp"
         " sm  left join colort c on c.color_id=sm.color_id  left join munsellt m on m.munsell_id=sm.munsell_id  left join freqt f on f.freq_id=sm.freq_id "
         " where sm.sample_id=:par"},
        {componentUpdateSql(macrComponents()),
         "update sample_macr_komp set component=:com,color_id=:col, munsell_id=:mun, size=:siz, freq_id=:fre, description=:des where macr_komp_id=:par "},
        {componentUpdateSql(micrComponents()),
         "update sample_micr_komp set component=:com,color_id=:col, munsell_id=:mun, size=:siz, freq_id=:fre, description=:des where micr_komp_id=:par "},
        {componentInsertSql(macrComponents()),
         "begin;insert into sample_macr_komp (sample_id,component,color_id,munsell_id,size,freq_id,description) values (:sam,:com,:col,:mun,:siz, :freq,:des)"},
        {componentInsertSql(micrComponents()),
         "begin;insert into sample_micr_komp (sample_id,component,color_id,munsell_id,size,freq_id,description) values (:sam,:com,:col,:mun,:siz, :freq,:des)"},
        {componentKeySql(macrComponents()), "commit; select currval('samp_komp') as sk;"},
        {componentKeySql(micrComponents()), "commit; select currval('samp_komp_micr') as sk;"},
        {componentDeleteSql(macrComponents()), "delete from sample_macr_komp where macr_komp_id=:par"},
        {componentDeleteSql(micrComponents()), "delete from sample_micr_komp where micr_komp_id=:par"},
    };
    // Each built text must match its fixed text exactly.
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
    // A list value that is not a plain id throws DbError, just as the sample and substance ids of
    // a delete do.
    EXPECT_THROW(colourSaveSql({{"color_id", "1 or true"}}, "null", "17"), db::DbError);
    EXPECT_THROW(konzDeleteSql("17", "3; delete from samp_konz"), db::DbError);
}

// These helpers turn page inputs into bound values: an empty text means null, not an empty string.
TEST(SectionStatements, EmptyTextsAndTheNoneEntryOfAListAreNull)
{
    EXPECT_TRUE(textOrNull("").isNull());
    // A lone blank is not empty and is kept as it stands.
    EXPECT_EQ(textOrNull(" ").text(), " ");
    EXPECT_TRUE(idOrNull("").isNull());
    // "0" is the id of the empty entry that the list queries add with "union select 0, ''", so
    // choosing it stores null.
    EXPECT_TRUE(idOrNull("0").isNull());
    // Surrounding blanks are trimmed before the id is read as an integer, so " 12 " gives 12.
    EXPECT_EQ(idOrNull(" 12 ").integer(), 12);
    // Anything that is not a whole number after trimming is rejected with DbError.
    EXPECT_THROW(idOrNull("1 or true"), db::DbError);
}
