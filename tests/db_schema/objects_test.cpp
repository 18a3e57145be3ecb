// Server functions, views, sequences, accounts and defaults as the program uses them.

#include "fixture.h"

#include <gtest/gtest.h>
#include <QSet>
#include <vector>

using schema_test::SchemaTest;

namespace {

// Collects the text of one field from every row into a set, so row order is lost and duplicates
// collapse; an empty dataset gives an empty set, which the callers compare against expected sets.
QSet<QString> ids(const db::Dataset& d, const QString& field)
{
    QSet<QString> out;
    for (int r = 0; r < d.rowCount(); ++r) out << d.text(r, field);
    return out;
}

}  // namespace

// For each table, the row is inserted in an open transaction, and the commit and the `currval`
// read go in a second statement. `currval` returns this session's last value of the sequence, so
// it must equal the newest key of the table.
TEST_F(SchemaTest, EveryKeyIsReadBackWithCurrvalAfterABeginInsert)
{
    // The sample that the rows of `alk_met`, `meresek`, the component tables, `esrt` and `faqta`
    // point to; its id is spliced into their insert texts.
    const QString s = arrange("insert into samplet (sample_name, mint_jel) values ('s', 1) returning sample_id");
    // `insert` opens the transaction and inserts, `commit` ends it and reads the key, and `table`
    // and `key` name where the written row's key can be checked.
    struct Case {
        QString insert, commit, table, key;
    };
    const std::vector<Case> cases = {
        {"begin; insert into belepesek (belep,username) values (now(),'x') ", "commit; select currval('gen_id') as be_id;", "belepesek", "be_id"},
        {"begin;insert into localityt (loc_name,kont_kod,letre_user,letre_dat) values ('L',4,1,(select  now()))", "commit; select currval('gen_id') as loc_id;", "localityt", "locality_id"},
        {"begin;insert into artefactt (art_name,labor_id) values ('A',null)", "commit; select currval('gen_id') as art_id;", "artefactt", "art_id"},
        {"begin;insert into samplet (sample_name,mint_jel,letre_user,letre_date) values ('S',2,1,(select  now()));", "commit; select currval('gen_id') as sample_id;", "samplet", "sample_id"},
        {"begin;insert into alk_met (sample_id,met_id,labor_kod,external_id,date) values (" + s + ",1,null,'E-1','2024.03.01')", "commit; select currval('gen_id') as alkmet_id;", "alk_met", "alkmet_id"},
        {"begin;insert into geo_un (geo_nev,geo_papa,letre_user,letre_datum,age_of_pr,met_grade,description) values ('G',null,1,(select  now()),null,null,'')", "commit; select currval('geo_un_geo_id_seq') as geo_id;", "geo_un", "geo_id"},
        {"begin;insert into meresek (meres_nev,labor_kod,datum,id,tipus,met_id,mit_mer)  values ('',null,'2024.03.01'," + s + ",331,null,1)", "commit; select currval('meresek_meres_id_seq') as meres_id;", "meresek", "meres_id"},
        {"begin;insert into sample_macr_komp (sample_id,component) values (" + s + ",'c')", "commit; select currval('samp_komp') as sk;", "sample_macr_komp", "macr_komp_id"},
        {"begin;insert into sample_micr_komp (sample_id,component) values (" + s + ",'c')", "commit; select currval('samp_komp_micr') as sk;", "sample_micr_komp", "micr_komp_id"},
        {"begin;insert into esrt (sample_id,gain) values (" + s + ",-1.25)", "commit; select currval('esr_gen_id') as esr_id;", "esrt", "esr_id"},
        {"begin; insert into faqta (sample_id,n100) values (" + s + ",3)", "commit; select currval('fa_gen_id') as fa_id;", "faqta", "fa_id"},
    };
    // Keys read from `gen_id`, which several tables draw from. Each must be new: if `localityt`
    // and `artefactt` both read 17, the second check fails.
    QSet<QString> shared;
    for (const Case& c : cases) {
        const std::string what = c.table.toStdString();
        // The result is not read; a failing insert shows up below as a missing or unequal key.
        dm->conn().exec(c.insert);
        const db::Dataset k = dm->conn().open(c.commit);
        // Stops this test here, since reading row 0 of an empty result would go past the data.
        ASSERT_EQ(k.rowCount(), 1) << what;
        const QString key = k.text(0, 0);
        // `max` equals the sequence value only while keys grow with each draw. The alias in the
        // commit text (e.g. `loc_id` for `locality_id`) does not matter, because the key is read
        // by column index 0.
        EXPECT_EQ(scalar(QStringLiteral("select max(%1) from %2").arg(c.key, c.table)).toStdString(), key.toStdString()) << what;
        // Only the cases whose read names `gen_id` take part in the uniqueness check; the other
        // sequences belong to one table each.
        if (c.commit.contains("('gen_id')")) {
            EXPECT_FALSE(shared.contains(key)) << "gen_id gave " << key.toStdString() << " twice";
            shared << key;
        }
    }
}

// `upwar_list(name, continent, country, region)` returns the matching localities and everything
// below them through `upward`, and leaves the same ids in `up_loc` for the rest of the
// transaction.
TEST_F(SchemaTest, UpwarListFillsUpLocWithTheMatchesAndEverythingBelowThem)
{
    // An empty `up` writes null, making the locality a root; a given `up` is the id of its parent.
    auto add = [this](const QString& name, const QString& up, const QString& country, const QString& region) {
        return arrange(QStringLiteral("insert into localityt (loc_name, kont_kod, upward, orszag_kod, region) values ('%1', "
                                      "(select kont_kod from kontinentt where kont_name='Europe'), %2, "
                                      "(select orszag_kod from orszagt where orszag_nev='%3'), '%4') returning locality_id")
                           .arg(name, up.isEmpty() ? QStringLiteral("null") : up, country, region));
    };
    // Builds a three-level chain, Bakony → Szentgál → mine, so that a match on a parent can be
    // shown to pull in every descendant.
    const QString bakony = add("Bakony Mountains", "", "Hungary", "Transdanubian Range");
    const QString szentgal = add("Szentgál", bakony, "Hungary", "Transdanubian Range");
    const QString mine = add("Tűzköves-hegy mine", szentgal, "Hungary", "Jurassic radiolarite");
    const QString melos = add("Melos", "", "Greece", "Aegean volcanic arc");
    const QString sitia = add("Sitia", "", "Greece", "Cretan");
    // An alternative name, so that a search for "milos" reaches Melos through `loc_nev` and not
    // through `loc_name`.
    arrange(QStringLiteral("insert into loc_nev (loc_name, locality_id) values ('Milos', %1)").arg(melos));
    // a cycle must not make the function run away
    const QString a = add("Loop A", "", "Greece", "x");
    const QString b = add("Loop B", a, "Greece", "x");
    // After this update A's parent is B and B's parent is A.
    arrange(QStringLiteral("update localityt set upward=%1 where locality_id=%2").arg(b, a));

    struct Case {
        QStringList args;
        QSet<QString> expected;
    };
    // With all four arguments empty, every locality of the test is expected.
    const QSet<QString> all = {bakony, szentgal, mine, melos, sitia, a, b};
    // The terms are partial and case-insensitive ("szentg", "BAKONY", "europe"). A match gives
    // itself and what lies below it, never its parents: "szentg" yields Szentgál and the mine but
    // not Bakony. An unmatched continent yields the empty set.
    const std::vector<Case> cases = {
        {{"", "", "", ""}, all},
        {{"szentg", "", "", ""}, {szentgal, mine}},
        {{"BAKONY", "europe", "hungary", ""}, {bakony, szentgal, mine}},
        {{"", "", "Greece", "aegean"}, {melos}},
        {{"milos", "", "", ""}, {melos}},
        {{"", "Asia", "", ""}, {}},
        {{"loop a", "", "", ""}, {a, b}},
    };
    // The function and the read of `up_loc` share one transaction, because `up_loc` is expected to
    // hold the ids only there.
    for (const Case& c : cases) {
        dm->conn().exec("begin;");
        const db::Dataset f = dm->conn().open("select * from upwar_list(:par,:par2,:par3,:par4) ",
                                              {{"par", c.args[0]}, {"par2", c.args[1]}, {"par3", c.args[2]}, {"par4", c.args[3]}});
        EXPECT_EQ(ids(f, "locality_id"), c.expected) << c.args.join('|').toStdString();
        const db::Dataset u = dm->conn().open("select locality_id from up_loc");
        EXPECT_EQ(ids(u, "locality_id"), c.expected) << c.args.join('|').toStdString();
        // Ends the transaction so that the next case starts with an empty `up_loc`.
        dm->conn().exec("commit;");
    }
    // the search's condition as the list sends it, and another session sees none of it
    const QString s = arrange(QStringLiteral("insert into samplet (sample_name, mint_jel, locality_id) values ('x', 1, %1) returning sample_id").arg(mine));
    // The list's search joins `up_loc` within the transaction that filled it; the sample sits at
    // the mine, two levels below the matched Bakony.
    dm->conn().exec("begin;");
    dm->conn().open("select * from upwar_list(:par,:par2,:par3,:par4) ", {{"par", "bakony"}, {"par2", ""}, {"par3", ""}, {"par4", ""}});
    const QString search = "SELECT samp.sample_id FROM samplet samp where 1=1 and exists (select 1 from up_loc up where up.locality_id=samp.locality_id)";
    // Found through the `exists` on `up_loc` alone, since the search text carries no other
    // condition.
    EXPECT_EQ(dm->conn().open(search).text(0, 0), s);
    // `scalar` is expected to run outside this transaction, where `up_loc` shows no rows.
    EXPECT_EQ(scalar("select count(*) from up_loc"), "0");
    dm->conn().exec("commit;");
    // re-running the statement (the list's Refresh) finds the same
    EXPECT_EQ(dm->conn().open(search).text(0, 0), s);
}

// `jogok` maps each account to its letter of rights. A disabled account gives an empty string,
// while an id without an account gives null, checked last.
TEST_F(SchemaTest, JogokGivesTheRightsLettersOfEachAccount)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"admin", "D"}, {"karbantarto", "D"}, {"editor", "C"}, {"viewer", "A"}, {"vendeg", "A"}, {"letiltott", ""}};
    for (const auto& [name, rights] : cases) {
        const QString id = scalar("select user_id from users where user_name='" + name + "'");
        const db::Dataset j = dm->conn().open("select jogok(" + id + ") as jog");
        EXPECT_EQ(j.text(0, "jog").toStdString(), rights.toStdString()) << name.toStdString();
    }
    EXPECT_TRUE(dm->conn().open("select jogok(-5) as jog").isNull(0, "jog"));
}

// Mirrors the two login statements. An empty password matches only accounts whose password is
// null; any other is compared as the md5 hex digest of the entered text, so name and digest must
// match exactly.
TEST_F(SchemaTest, LoginComparesTheMd5DigestExactly)
{
    auto login = [this](const QString& name, const QString& password) {
        if (password.isEmpty())
            return dm->conn().open("select user_id,user_name,teljnev from users where user_name='" + name + "' and password isnull").rowCount();
        return dm->conn().open("select user_id,user_name,password,teljnev from users where user_name='" + name + "' and password=md5(:par)",
                               {{"par", password}})
            .rowCount();
    };
    EXPECT_EQ(login("admin", "admin"), 1);
    // The digest of "Admin" differs from that of "admin", so the case of the password counts.
    EXPECT_EQ(login("admin", "Admin"), 0);
    // The user name is compared with `=`, so its case counts as well.
    EXPECT_EQ(login("Admin", "admin"), 0);
    // admin has a password, so the branch for empty passwords finds nothing.
    EXPECT_EQ(login("admin", ""), 0);
    EXPECT_EQ(login("vendeg", ""), 1);
    EXPECT_EQ(login("vendeg", "x"), 0);
    EXPECT_EQ(login("editor", "editor"), 1);
    // Passwords are stored as the lower-case hex that `md5()` returns.
    EXPECT_EQ(scalar("select password from users where user_name='viewer'"), scalar("select md5('viewer')"));
    // a digest in upper case never matches
    arrange("update users set password=upper(md5('viewer')) where user_name='viewer'");
    EXPECT_EQ(login("viewer", "viewer"), 0);
    // the password change as the program sends it
    const QString id = scalar("select user_id from users where user_name='editor'");
    // The new password is sent as a parameter and hashed on the server; the check below shows that
    // the non-ASCII text survives and that the old password stops working.
    dm->conn().exec("update users set password=md5(:par) where user_id=" + id, {{"par", "új jelszó"}});
    EXPECT_EQ(login("editor", "új jelszó"), 1);
    EXPECT_EQ(login("editor", "editor"), 0);
}

// Inserts give only the writer and the text; `datum` and `torolt` must come from column defaults.
TEST_F(SchemaTest, NoticeBoardRowsGetTheirTimeAndMarkFromTheServer)
{
    // Taken before the inserts, so the earliest stored time cannot be earlier than it.
    const QString before = scalar("select now()::timestamp(0)");
    dm->conn().exec("insert into uzenofal (iro,uzenet) values (:par,:par2)", {{"par", 1}, {"par2", "Line 1\nLine 2"}});
    dm->conn().exec("insert into uzenofal (iro,uzenet) values (:par,:par2)", {{"par", 1}, {"par2", ""}});
    // Both new rows count only if `torolt` defaults to false and `datum` to about now.
    EXPECT_EQ(scalar("select count(*) from uzenofal where torolt=false and datum>=(select now()::timestamp(0) - interval '1 minute')"), "2");
    EXPECT_LE(before, scalar("select min(datum) from uzenofal"));
    // A null mark and a true mark. `torolt<>'true'` is null for the first and false for the
    // second, so the board query drops both.
    arrange("insert into uzenofal (iro, uzenet, torolt) values (1, 'hidden by null', null), (1, 'deleted', true)");
    const db::Dataset board = dm->conn().open(
        "select *,users.teljnev from uzenofal join users on users.user_id=uzenofal.iro where torolt<>'true' order by datum ");
    // Of the four rows only the two default rows remain, ordered by their time.
    ASSERT_EQ(board.rowCount(), 2);
    EXPECT_EQ(board.text(0, "uzenet"), QStringLiteral("Line 1\nLine 2"));
    // Writer 1 joins to the account whose full name is Administrator.
    EXPECT_EQ(board.text(0, "teljnev"), QStringLiteral("Administrator"));
    // Deletes the second board row, the empty message, by its id; the four rows drop to three.
    dm->conn().exec("delete from uzenofal where uzenet_id=:par", {{"par", board.text(1, "uzenet_id").toInt()}});
    EXPECT_EQ(count("uzenofal"), 3);
}

// Each view must offer every column the windows read. `where false` yields the column names
// without fetching rows.
TEST_F(SchemaTest, ViewsOfferTheColumnsTheWindowsRead)
{
    const std::vector<std::pair<QString, QStringList>> views = {
        {"szemelytorzs", {"nev_kod", "fokozat", "ossznev", "lastname", "firstname", "varos_nev", "munkakor"}},
        {"labortorzs", {"labor_kod", "labor_nev", "orszag_nev", "varos_nev"}},
        {"localitytorzs", {"locality_id", "loc_name", "kont_name", "orszag_nev", "region", "description"}},
        {"arttorzs", {"art_id", "art_name", "labor_nev", "orszag_nev", "varos_nev", "description"}},
        {"minertorzs", {"sample_id", "samp_miner_id", "jarulek_kod", "jarulek_nev", "ertek", "pertek", "meres_id", "meres_datum", "labor_nev"}},
        {"minertorzs_mac", {"sample_id", "samp_miner_id", "jarulek_kod", "jarulek_nev", "ertek", "pertek", "meres_id", "meres_datum", "labor_nev"}},
        {"minertorzs_cl", {"sample_id", "samp_cl_id", "jarulek_kod", "jarulek_nev", "ertek", "pertek"}},
        {"minertorzs_xrd", {"sample_id", "samp_xrd_id", "jarulek_kod", "jarulek_nev", "ertek", "pertek"}},
        {"minertorzs_ir", {"sample_id", "samp_ir_id", "jarulek_kod", "jarulek_nev", "ertek", "pertek"}},
        {"mintlittorzs", {"sample_id", "lit_id", "title", "type", "mnemonic", "meres_id"}},
        {"alk_mettorzs", {"sample_id", "alkmet_id", "metod_name", "labor_nev", "external_id", "date"}},
        {"colfabtorzs", {"sample_id", "color_id", "color_name", "mgs", "bound_id", "bound_name", "fabric_id", "fabric_name", "fabtype_id", "fabtype_name", "ral_id", "color", "abl", "part", "munsell_id", "munsell_kod"}},
        {"up_loc", {"locality_id"}},
    };
    for (const auto& [view, columns] : views) {
        const QStringList have = dm->conn().open("select * from " + view + " where false").columnNames();
        for (const QString& c : columns) EXPECT_TRUE(have.contains(c)) << view.toStdString() << " lacks " << c.toStdString();
    }
    // and they show the names of a real row
    const QString lab = arrange("insert into labort (labor_nev, orszag_kod, varos_kod) values ('Hungarian National Museum', "
                                "(select orszag_kod from orszagt where orszag_nev='Hungary'), (select varos_kod from varost where varos_nev='Budapest')) returning labor_kod");
    // Codes 0 for town and country point at rows of the reference data.
    arrange("insert into szemelyt (fokozat, lastname, firstname, middle, varos_kod, orszag_kod) values ('Dr.', 'Kovács', 'Anna', 'M.', 0, 0)");
    arrange("insert into artefactt (art_name, labor_id, description) values ('Polished axe', " + lab + ", 'greenstone')");
    const QString s = arrange("insert into samplet (sample_name, mint_jel, color_id, ral_id, munsell_id, mgs) values "
                              "('s', 2, (select color_id from colort where color_name='Black'), 7016, (select munsell_id from munsellt where munsell_kod='N3'), 0.5) returning sample_id");
    EXPECT_EQ(dm->conn().open("select * from arttorzs").text(0, "orszag_nev"), QStringLiteral("Hungary"));
    // `labor_kod>0` passes over a row with key 0, so the lab just inserted is read.
    EXPECT_EQ(dm->conn().open("select * from labortorzs where labor_kod>0").text(0, "varos_nev"), QStringLiteral("Budapest"));
    // The full name is built as "lastname, firstname middle": Kovács, Anna M.
    EXPECT_EQ(dm->conn().open("select * from szemelytorzs where nev_kod>0").text(0, "ossznev"), QStringLiteral("Kovács, Anna M."));
    const db::Dataset c = dm->conn().open("select * from colfabtorzs where sample_id=" + s);
    EXPECT_EQ(c.text(0, "color_name"), QStringLiteral("Black"));
    // `color` is the name reached through `ral_id` 7016, while `color_name` comes from `color_id`.
    EXPECT_EQ(c.text(0, "color"), QStringLiteral("Anthracite grey"));
    EXPECT_EQ(c.text(0, "munsell_kod"), QStringLiteral("N3"));
    EXPECT_EQ(c.text(0, "mgs"), QStringLiteral("0.5"));
}

// `szulok` joins a period's ancestors from the root down with " / ". It gives an empty, non-null
// text for null or an unknown id, whereas `addszemelynev` of null gives null.
TEST_F(SchemaTest, NameFunctionsGiveTheDisplayTexts)
{
    const QString nev = arrange("insert into szemelyt (fokozat, lastname, firstname) values ('Prof.', 'Szabó', 'Béla') returning nev_kod");
    const QString lab = arrange("insert into labort (labor_nev, orszag_kod, varos_kod) values ('Lab X', 0, 0) returning labor_kod");
    const db::Dataset d = dm->conn().open(
        "select szulok((select kor_id from korok where kor_nev='Jurassic')) as j, szulok(null) as n, szulok(-1) as u,"
        " addszemelynev(" +
        nev + ") as p, upper(addszemelynev(" + nev + ")) like '%SZAB%' as hit, addszemelynev(null) as pn,"
                                                     " addlabornev(" +
        lab + ") as l, texttochar('long ' || 'text') as t");
    EXPECT_EQ(d.text(0, "j"), QStringLiteral("Phanerozoic / Mesozoic / Jurassic"));
    EXPECT_EQ(d.text(0, "n"), QString());
    EXPECT_FALSE(d.isNull(0, "n"));
    EXPECT_EQ(d.text(0, "u"), QString());
    // Title, then "lastname, firstname": Prof. Szabó, Béla.
    EXPECT_EQ(d.text(0, "p"), QStringLiteral("Prof. Szabó, Béla"));
    // The dataset renders a boolean as "True".
    EXPECT_EQ(d.text(0, "hit"), QStringLiteral("True"));
    EXPECT_TRUE(d.isNull(0, "pn"));
    EXPECT_EQ(d.text(0, "l"), QStringLiteral("Lab X"));
    EXPECT_EQ(d.text(0, "t"), QStringLiteral("long text"));
    // the name lookup of geological times as the data module sends it
    EXPECT_EQ(dm->kornev(scalar("select kor_id from korok where kor_nev='Holocene'")),
              QStringLiteral("Phanerozoic / Cenozoic / Quaternary / Holocene"));
}

// Checks codes and rows of the reference tables that the program looks up by value.
TEST_F(SchemaTest, ReferenceDataHoldsTheCodesAndTheMarkup)
{
    EXPECT_EQ(scalar("select string_agg(mint_kod||' '||mint_jelnev, ', ' order by mint_kod) from mint_jel"),
              QStringLiteral("1 Geological, 2 Archeological, 3 Other"));
    // All 118 atomic numbers are present with `oxidos` 'E'.
    EXPECT_EQ(scalar("select count(*) from elemt where oxidos='E' and rendszam between 1 and 118"), "118");
    // `elem_inev` holds the marked-up form and `elem_nev` the plain one.
    EXPECT_EQ(scalar("select elem_nev from elemt where elem_inev='SiO\u02d82\u02d8'"), "SiO2");
    EXPECT_EQ(scalar("select rendszam from elemt where elem_nev='Fe'"), "26");
    EXPECT_EQ(scalar("select radiogen from isotopt where is_inev='~d~^13^C'"), "False");
    EXPECT_EQ(scalar("select radiogen from isotopt where is_nev='87Sr/86Sr'"), "True");
    // Children of a period come in the order given by `sorrend`, not by name.
    EXPECT_EQ(scalar("select string_agg(kor_nev, ',' order by sorrend) from korok where kor_papa=(select kor_id from korok where kor_nev='Mesozoic')"),
              QStringLiteral("Triassic,Jurassic,Cretaceous"));
    // every esr and fa name picks a column of its table
    EXPECT_EQ(scalar("select count(*) from enevek e where not exists (select 1 from information_schema.columns c "
                     "where c.table_name = case e.tab when 'esr' then 'esrt' else 'faqta' end and c.column_name = e.tabnev)"),
              "0");
    // Fixes the number of names, so that a lost or duplicated row fails even when all columns
    // exist.
    EXPECT_EQ(scalar("select count(*) from enevek"), "42");
    // Each text is "table id column"; only the table and the column are used, and no key may be
    // zero or negative.
    for (const char* t : {"freqt id freq_id", "orientation id ori_id", "porosity id por_id"}) {
        const QStringList p = QString::fromLatin1(t).split(' ');
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2 <= 0").arg(p[0], p[2])), "0") << t;
    }
    // Each measurement type code must have at least one method to choose from.
    for (int kind : {331, 332, 333, 334, 335, 341, 342})
        EXPECT_GT(scalar(QStringLiteral("select count(*) from meres_modszer where tipus=%1").arg(kind)).toInt(), 0) << kind;
}

TEST_F(SchemaTest, EveryForeignKeyColumnIsIndexed)
{
    // a foreign key whose first column leads no index makes every delete of the
    // referenced row scan the whole referencing table. An index of only the rows
    // where that column is given serves the check (col = $1 implies a value); one
    // with any other condition does not.
    const db::Dataset missing = admin().open(
        "select c.conrelid::regclass::text || '.' || a.attname as col from pg_constraint c"
        " join pg_attribute a on a.attrelid = c.conrelid and a.attnum = c.conkey[1]"
        " where c.contype = 'f' and c.connamespace = 'public'::regnamespace"
        " and not exists (select 1 from pg_index i where i.indrelid = c.conrelid and i.indkey[0] = c.conkey[1]"
        " and (i.indpred is null or pg_get_expr(i.indpred, i.indrelid) = format('(%I IS NOT NULL)', a.attname)))");
    QStringList cols;
    // Collects "table.column" of each unindexed key, so that a failure names all of them at once.
    for (int r = 0; r < missing.rowCount(); ++r) cols << missing.text(r, 0);
    EXPECT_TRUE(cols.isEmpty()) << cols.join(", ").toStdString();
}
