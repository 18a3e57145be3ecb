// The sample search against the server: the panel filled as a user fills it,
// "Filter Start", and the rows the list shows.

#include "samplewindows.h"

#include "controls/idfield.h"
#include "core/messages.h"
#include "db/sqltext.h"
#include "samples/list/samplet2_sql.h"
#include "samples/search/search_panel.h"
#include "samples/search/search_widgets.h"

#include <libpq-fe.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

using namespace samplestest;
using samples::search::Group;
using samples::search::Panel;

namespace {

// Each helper works on the list's search panel; id and exec go through scalar and the admin()
// session.
class Search : public SampleWindows {
protected:
    Panel* panel() const { return dynamic_cast<Panel*>(list->searchPanel()); }

    // the listed sample names, sorted
    QStringList names() const
    {
        QStringList n = shown(QStringLiteral("sample_name"));
        // Sorted by code point, so expectations are written in that order: "+" < "++" < "+++" <
        // "+-", since '+' sorts before '-'.
        n.sort();
        return n;
    }
    QStringList filter()
    {
        // keresoClick runs the search as "Filter Start" does; names reads the grid afterwards.
        panel()->keresoClick();
        return names();
    }
    QString id(const QString& sql) { return scalar(sql); }
    void exec(const QString& sql) { admin().exec(sql); }
};

}  // namespace

TEST_F(Search, MineralScaleComparesPositionsOnTheScale)
{
    // The doubled apostrophe is SQL's escape, so the mineral is stored as "Quartz's".
    const QString quartz = id("insert into jarulekt (jarulek_nev) values ('Quartz''s') returning jarulek_kod");
    // Each sample is named after the scale value it holds for quartz, so found names read as scale
    // values.
    for (const char* v : {"+++", "++", "+", "+-", "x"}) {
        const QString s = addSample(QString::fromLatin1(v));
        // db::quote wraps the value as one literal.
        exec(QStringLiteral("insert into samp_miner_mac (sample_id, jarulek_kod, ertek) values (%1, %2, %3)").arg(s, quartz, db::quote(QString::fromLatin1(v))));
    }
    inList([&] {
        panel()->idField("mac.mineral")->set(quartz, "Quartz's");
        struct Case {
            const char* cmp;
            const char* scale;
            QStringList found;
        };
        // The expectations show the order "+-" < "+" < "++" < "+++", with "x" found by no
        // comparison. ">" includes the equal position ("> ++" finds "++" and "+++"), "<" does not
        // ("< +" finds only "+-"), and "=" finds only that position.
        const std::vector<Case> cases = {
            {">", "+++", {"+++"}},
            {">", "++", {"++", "+++"}},
            {">", "+", {"+", "++", "+++"}},
            {">", "+-", {"+", "++", "+++", "+-"}},
            {"<", "+++", {"+", "++", "+-"}},
            {"<", "++", {"+", "+-"}},
            {"<", "+", {"+-"}},
            {"<", "+-", {}},
            {"=", "+", {"+"}},
            {"=", "+-", {"+-"}},
        };
        for (const Case& k : cases) {
            // Lines are cleared on each pass, so exactly one line, checked next, decides the rows.
            panel()->lines(Group::Macro)->clear();
            panel()->range("mac.value")->setValues(k.cmp, k.scale);
            panel()->addLine("mac.value");
            ASSERT_EQ(panel()->lines(Group::Macro)->lines().size(), 1u);
            EXPECT_EQ(filter(), k.found) << k.cmp << k.scale;
        }
        // "> +" and "< +++" together
        panel()->lines(Group::Macro)->clear();
        // "> +" gives {+, ++, +++} and "< +++" gives {+-, +, ++}; joined with "and" they leave {+,
        // ++}.
        panel()->range("mac.value")->setValues(">", "+", "and", "<", "+++");
        panel()->addLine("mac.value");
        EXPECT_EQ(filter(), QStringList({"+", "++"}));
        // The caption keeps the %-wrapped form, although the rows found follow scale positions.
        EXPECT_EQ(panel()->lines(Group::Macro)->list()->item(0)->text(), "Value Exp.: (Quartz's>'%+%' and Quartz's<'%+++%'); Mineral: Quartz's");
    });
}

TEST_F(Search, TypedWildcardsBackslashesAndApostrophesMatchThemselves)
{
    // Each name has a twin with the special character replaced or removed, so a wildcard reading
    // of the typed text would list both.
    for (const char* n : {"50% off", "50x off", "a_b", "axb", "back\\slash", "backslash", "O'Brien", "OBrien"}) addSample(QString::fromLatin1(n));
    const QString konz = id("insert into konzt (konz_nev) values ('Paraloid_B72') returning konz_id");
    id("insert into konzt (konz_nev) values ('ParaloidXB72') returning konz_id");
    const QString treated = addSample("treated");
    exec(QStringLiteral("insert into samp_konz (sample_id, konz_id) values (%1, %2)").arg(treated, konz));
    const QString other = addSample("other treated");
    // The second sample gets the entry whose name has X where the first has _, picked by name.
    exec(QStringLiteral("insert into samp_konz (sample_id, konz_id) select %1, konz_id from konzt where konz_nev='ParaloidXB72'").arg(other));
    inList([&] {
        struct Case {
            const char* typed;
            QStringList found;
        };
        // "\\" is one backslash in C++. "o'b" finding "O'Brien" shows that case is ignored while
        // the apostrophe still has to match.
        for (const Case& k : std::vector<Case>{{"50%", {"50% off"}}, {"_", {"a_b"}}, {"\\", {"back\\slash"}}, {"'", {"O'Brien"}}, {"o'b", {"O'Brien"}}}) {
            panel()->text("name")->setText(QString::fromLatin1(k.typed));
            EXPECT_EQ(filter(), k.found) << k.typed;
            // No notice means the statement ran without a server error.
            EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.lastNotice().toStdString();
        }
        panel()->szurotorol();
        panel()->idField("konz")->set(konz, "Paraloid_B72");
        panel()->addLine("konz");
        // The line searches by the entry's key, so the lookalike "ParaloidXB72" is not found.
        EXPECT_EQ(filter(), QStringList({"treated"}));
    });
}

TEST_F(Search, TwoTypedCharactersFindTheNamesAndDescriptionsThatHoldThem)
{
    // two characters make no trigram: the index of character pairs finds them, and
    // the pattern decides as for any text
    for (const char* n : {"xAB y", "a_b", "axb", "50% off", "50x off", "🪨 rock", "rock"}) addSample(QString::fromUtf8(n));
    // "77" is in "batch 77 of 1977" but not in "batch 7"; "h " is in both descriptions.
    exec("update samplet set description = 'batch 77 of 1977' where sample_name = 'rock'");
    exec("update samplet set description = 'batch 7' where sample_name = 'axb'");
    inList([&] {
        // "ab" finds only "xAB y", ignoring case. "_b" and "% " match their characters literally.
        // "🪨 " is one code point outside the BMP plus a blank, so two characters but three UTF-16
        // units in a QString.
        const struct {
            const char* field;
            const char* typed;
            QStringList found;
        } cases[] = {
            {"name", "ab", {"xAB y"}},
            {"name", "_b", {"a_b"}},
            {"name", "% ", {"50% off"}},
            {"name", "🪨 ", {"🪨 rock"}},
            {"name", "zz", {}},
            {"desc", "77", {"rock"}},
            {"desc", "h ", {"axb", "rock"}},
        };
        for (const auto& k : cases) {
            // The panel is cleared between cases, because the cases use different fields.
            panel()->szurotorol();
            panel()->text(k.field)->setText(QString::fromUtf8(k.typed));
            QStringList found = filter();
            found.sort();
            EXPECT_EQ(found, k.found) << k.typed;
            EXPECT_TRUE(user->prompter.notices().isEmpty()) << user->prompter.lastNotice().toStdString();
        }
    });
}

// Letters whose upper case is not one letter for every set of rules: ICU turns ß
// into SS and ﬁ into FI, a libc C.UTF-8 database keeps them. A typed text is
// upper-cased by the server as the column is, so it finds itself under either.
class SearchUnderCaseRules : public Search, public ::testing::WithParamInterface<testing_support::TextRules> {
protected:
    // textRules is set before Search::SetUp, so the parameter is in place when the base fixture
    // sets up.
    void SetUp() override
    {
        textRules = GetParam();
        Search::SetUp();
    }
};

TEST_P(SearchUnderCaseRules, ATypedTextFindsTheNameThatHoldsIt)
{
    const struct {
        const char* held;
        const char* typed;
    } cases[] = {
        {"Straße", "ß"},
        {"ﬁnom", "ﬁ"},
        {"ŉ apostrophe", "ŉ"},
        {"Yaşlı", "şlı"},
        {"İzmir", "İz"},
        {"σοφός", "φός"},
        {"Őrség", "őRS"},
        // two characters go through the index of character pairs, and upper-cased
        // they may be three ("aß" is "ASS" by ICU's rules)
        {"Straße", "aß"},
        {"ﬁnom", "ﬁn"},
    };
    QStringList held;
    for (const auto& k : cases) held << QString::fromUtf8(k.held);
    // "Straße" and "ﬁnom" appear in two cases each but are added once, so every typed text should
    // find exactly one sample.
    held.removeDuplicates();
    for (const QString& name : held) addSample(name);
    inList([&] {
        for (const auto& k : cases) {
            // setText replaces the previous case's text, so only one criterion is active at a
            // time.
            panel()->text("name")->setText(QString::fromUtf8(k.typed));
            // For example, "őRS" typed in mixed case finds "Őrség".
            EXPECT_EQ(filter(), QStringList{QString::fromUtf8(k.held)}) << k.typed;
        }
        // the person's name goes the same way
        panel()->szurotorol();
        const QString person = id("insert into szemelyt (lastname) values ('Weiß') returning nev_kod");
        // Only "Straße" gets a sampler, "Weiß", so the sampler field's "ß" can match that one
        // sample only.
        exec(QStringLiteral("update samplet set sznev_kod = %1 where sample_name = 'Straße'").arg(person));
        panel()->text("sznev")->setText("ß");
        EXPECT_EQ(filter(), QStringList{"Straße"});
    });
}

// The lambda names the instances Users and System after the parameter.
INSTANTIATE_TEST_SUITE_P(Rules, SearchUnderCaseRules, ::testing::Values(testing_support::TextRules::Users, testing_support::TextRules::System),
                         [](const auto& i) { return std::string(i.param == testing_support::TextRules::Users ? "Users" : "System"); });

// The sample matches in four joined tables at once; the record count of 1 shows it is not listed
// once per matching row.
TEST_F(Search, EachSampleIsListedOnceWhenColourPhysicalEsrAndFaMatch)
{
    const QString red = id("insert into colort (color_name) values ('Red test') returning color_id");
    const QString s = addSample("all four", 1, "color_id", red);
    addSample("none");
    exec(QStringLiteral("insert into phisical_prop (sample_id, density) values (%1, 2.5)").arg(s));
    exec(QStringLiteral("insert into esrt (sample_id, gain) values (%1, 3)").arg(s));
    exec(QStringLiteral("insert into faqta (sample_id, n100) values (%1, 4)").arg(s));
    inList([&] {
        panel()->idField("color")->set(red, "Red test");
        panel()->physicalChoice()->setCurrentText("Density(g/cm3)");
        panel()->range("phis")->setValues(">", "2");
        panel()->addLine("phis");
        panel()->setQuantity(Group::Esr, "gain");
        panel()->range("esr")->setValues("=", "3");
        panel()->addLine("esr");
        panel()->setQuantity(Group::FaQta, "n100");
        panel()->range("fa")->setValues("<", "5");
        panel()->addLine("fa");
        // The ESR line's caption shows the quantity's name and the comparison.
        EXPECT_EQ(panel()->lines(Group::Esr)->list()->item(0)->text(), "(Gain=3)");
        EXPECT_EQ(filter(), QStringList({"all four"}));
        EXPECT_EQ(list->recordCount()->text(), "1");
    });
}

TEST_F(Search, TheChildrenTooFindsNestedLocalitiesAndRefreshRepeatsItAfterAReconnect)
{
    const QString hu = id("select orszag_kod from orszagt order by orszag_kod limit 1");
    const QString huName = id("select orszag_nev from orszagt order by orszag_kod limit 1");
    // The % is part of the name; "Bukk 1000" would match too if it were a wildcard.
    const QString top = id("insert into localityt (loc_name, orszag_kod) values ('Bukk 100%', " + hu + ") returning locality_id");
    const QString mid = id("insert into localityt (loc_name, upward) values ('Cave', " + top + ") returning locality_id");
    const QString low = id("insert into localityt (loc_name, upward) values ('Hall', " + mid + ") returning locality_id");
    const QString else1 = id("insert into localityt (loc_name) values ('Bukk 1000') returning locality_id");
    addSample("at top", 1, "locality_id", top);
    addSample("at mid", 1, "locality_id", mid);
    const QString lowSample = addSample("at low", 1, "locality_id", low);
    addSample("elsewhere", 1, "locality_id", else1);
    inList([&] {
        panel()->text("loc")->setText("Bukk 100%");
        EXPECT_EQ(filter(), QStringList({"at top"})) << "without the box: the locality itself, % as typed";
        panel()->childrenBox()->setChecked(true);
        // Top, Cave under it and Hall under Cave: the box adds the whole chain.
        const QStringList tree{"at low", "at mid", "at top"};
        EXPECT_EQ(filter(), tree);
        press(list, "Refresh");
        EXPECT_EQ(names(), tree);

        // the session is lost and re-established: Refresh builds the tree again
        const QString pid = dm->conn().open("select pg_backend_pid()").text(0, 0);
        exec("select pg_terminate_backend(" + pid + ")");
        EXPECT_THROW(dm->conn().open("select 1"), db::DbError);
        press(list, "Refresh");
        EXPECT_EQ(names(), tree);
        // A new backend pid shows Refresh reconnected before repeating the search.
        EXPECT_NE(dm->conn().open("select pg_backend_pid()").text(0, 0), pid);

        // the re-read after a delete keeps the search
        list->grid()->setCurrentRow(list->list().locate("sample_id", lowSample.toInt()));
        user->prompter.answer(true);
        press(list, "Delete");
        EXPECT_EQ(names(), QStringList({"at mid", "at top"}));

        // a country alone, with the box: that country's localities and their children
        panel()->text("loc")->clear();
        // The first four characters of the country's name; only "Bukk 100%" has that country. With
        // the box, its child Cave is added, and Hall was deleted above.
        panel()->text("orszag")->setText(huName.left(4));
        EXPECT_EQ(filter(), QStringList({"at mid", "at top"}));
        panel()->childrenBox()->setChecked(false);
        EXPECT_EQ(filter(), QStringList({"at top"}));
    });
}

TEST_F(Search, SamplerAndStorageNamesTypedWithoutAPickFilter)
{
    const QString p = id("insert into szemelyt (lastname, firstname) values ('Kovács', 'Anna') returning nev_kod");
    const QString q = id("insert into szemelyt (lastname, firstname) values ('Nagy', 'Béla') returning nev_kod");
    addSample("by anna", 1, "sznev_kod, tnev_kod", p + "," + q);
    addSample("by bela", 1, "sznev_kod, tnev_kod", q + "," + p);
    addSample("nobody");
    inList([&] {
        // Lower case "kovács" finds "Kovács". The sampler of "by anna" is p, and the storage
        // person of "by bela" is p.
        panel()->text("sznev")->setText("kovács");
        EXPECT_EQ(filter(), QStringList({"by anna"}));
        panel()->szurotorol();
        panel()->text("tnev")->setText("kovács");
        EXPECT_EQ(filter(), QStringList({"by bela"}));
        panel()->szurotorol();
        panel()->text("desc")->setText("x");
        // No description holds "x", so nothing is listed.
        EXPECT_EQ(filter(), QStringList());
    });
}

TEST_F(Search, TheChemistryLineMatchesMethodDateNameAndAnOrRangeInOneAnalysis)
{
    const QString method = id("insert into metodt (metod_name) values ('ICP-MS x') returning metod_id");
    const QString other = id("insert into metodt (metod_name) values ('XRF x') returning metod_id");
    const QString elem = id("insert into elemt (elem_inev, oxidos, elem_nev) values ('Zz~2~', 'O', 'Zz2') returning elem_kod");
    const QString person = id("insert into szemelyt (lastname, firstname) values ('Szabó', 'Éva') returning nev_kod");
    // One sample per call with one analysis: its method, date, a single element value and,
    // optionally, the analyst.
    auto analysis = [&](const QString& name, const QString& met, const QString& date, double value, bool analyst) {
        const QString s = addSample(name);
        const QString a = id(QStringLiteral("insert into alk_met (sample_id, met_id, date) values (%1, %2, '%3') returning alkmet_id").arg(s, met, date));
        exec(QStringLiteral("insert into met_elem (alkmet_id, elem_kod, sample_id, ertek) values (%1, %2, %3, %4)").arg(a, elem, s).arg(value));
        if (analyst) exec(QStringLiteral("insert into alkmet_nev (alkmet_id, nev_kod) values (%1, %2)").arg(a, person));
    };
    // "low" (0.5 < 1) and "high" (7 > 5) pass every part of the line. "middle" fails the range,
    // "other method" the method, "too late" the date, and "no analyst" the name.
    analysis("low", method, "2020-05-01", 0.5, true);
    analysis("middle", method, "2020-05-01", 3, true);
    analysis("high", method, "2020-06-01", 7, true);
    analysis("other method", other, "2020-05-01", 0.5, true);
    analysis("too late", method, "2022-05-01", 0.5, true);
    analysis("no analyst", method, "2020-05-01", 0.5, false);
    inList([&] {
        panel()->idField("chem.method")->set(method, "ICP-MS x");
        panel()->choice("chem.date.c1")->setCurrentText(">=");
        panel()->date("chem.date.d1")->setDate(QDate(2020, 1, 1));
        panel()->choice("chem.date.ao")->setCurrentText("and");
        panel()->choice("chem.date.c2")->setCurrentText("<");
        panel()->date("chem.date.d2")->setDate(QDate(2021, 1, 1));
        panel()->idField("chem.name")->set(person, "Szabó, Éva");
        panel()->setElement(elem + ";1;");
        panel()->range("chem")->setValues("<", "1", "or", ">", "5");
        panel()->addLine("chem");
        ASSERT_EQ(panel()->lines(Group::Chemistry)->lines().size(), 1u);
        // The caption joins the method, date pair, analyst and element range in one line.
        EXPECT_EQ(panel()->lines(Group::Chemistry)->list()->item(0)->text(),
                  "Methode:ICP-MS x; (Date>=2020.01.01 and Date<2021.01.01); Name:Szabó, Éva;Element/Oxid :(Zz~2~<1 or Zz~2~>5)");
        EXPECT_EQ(filter(), QStringList({"high", "low"}));
    });
}

TEST_F(Search, AFailedSearchIsRolledBackShownAndLeavesTheSessionUsable)
{
    const QString loc = id("insert into localityt (loc_name) values ('Somewhere') returning locality_id");
    addSample("a", 1, "locality_id", loc);
    addSample("b");
    inList([&] {
        // The description criterion now names a column that does not exist, so the server rejects
        // the statement.
        exec("alter table sample_text rename column description to description_gone");
        panel()->text("loc")->setText("Somewhere");
        panel()->childrenBox()->setChecked(true);
        panel()->text("desc")->setText("x");
        const QStringList before = user->prompter.notices();
        panel()->keresoClick();
        // Exactly one new notice, naming the column.
        ASSERT_EQ(user->prompter.notices().size(), before.size() + 1);
        EXPECT_TRUE(user->prompter.lastNotice().contains("description")) << user->prompter.lastNotice().toStdString();
        // Idle status: the failed search's transaction was rolled back, and the session takes
        // statements again.
        EXPECT_EQ(PQtransactionStatus(dm->conn().handle()), PQTRANS_IDLE);
        EXPECT_EQ(list->recordCount()->text(), "0");
        exec("alter table sample_text rename column description_gone to description");
        panel()->text("desc")->clear();
        // The same session then runs the search again and finds "a" under "Somewhere".
        EXPECT_EQ(filter(), QStringList({"a"}));

        // a number refused before anything is sent
        const long long sent = dm->conn().statementsSent();
        panel()->range("mgs")->setValues("<", "1-2");
        panel()->keresoClick();
        // "1-2" is refused in the program: the count of sent statements is unchanged.
        EXPECT_EQ(dm->conn().statementsSent(), sent);
        EXPECT_TRUE(user->prompter.lastNotice().contains("MGS")) << user->prompter.lastNotice().toStdString();
    });
}

TEST_F(Search, RewrittenNameCriteriaFindWhatTheOriginalFormsFind)
{
    // people, localities and artefacts with names and alternative names that the
    // patterns below hit in different ways
    const QString a = id("insert into szemelyt (fokozat, lastname, firstname) values ('Dr.', 'Kiss', 'Ágnes') returning nev_kod");
    const QString b = id("insert into szemelyt (lastname, middle) values ('Kissné', 'K.') returning nev_kod");
    const QString c = id("insert into szemelyt (firstname) values ('Ágota') returning nev_kod");
    const QString l1 = id("insert into localityt (loc_name) values ('Tokaj hill') returning locality_id");
    const QString l2 = id("insert into localityt (loc_name) values ('Mád') returning locality_id");
    exec("insert into loc_nev (loc_name, locality_id) values ('Tokaji-hegy', " + l2 + ")");
    const QString l3 = id("insert into localityt (loc_name) values ('Szob') returning locality_id");
    const QString t1 = id("insert into artefactt (art_name) values ('Axe blade') returning art_id");
    const QString t2 = id("insert into artefactt (art_name) values ('Sickle') returning art_id");
    exec("insert into art_nev (art_name, art_id) values ('Blade of a sickle', " + t2 + ")");
    // The pairs are (storage, sampler): s0 has a and b, s1 b and c, s2 c and a, s3 a and a.
    const std::vector<std::pair<QString, QString>> people = {{a, b}, {b, c}, {c, a}, {a, a}};
    // Sample s3 has locality 0 and no artefact column, so the LEFT JOIN and the missing art_id are
    // covered.
    const QStringList locs = {l1, l2, l3, "0"}, arts = {t1, t2, t1, ""};
    for (int i = 0; i < 4; ++i) {
        const QString s = addSample(QStringLiteral("s%1").arg(i), i == 3 ? 1 : 2, "tnev_kod, sznev_kod, locality_id" + QString(arts[i].isEmpty() ? "" : ", art_id"),
                                    people[i].first + "," + people[i].second + "," + locs[i] + (arts[i].isEmpty() ? "" : "," + arts[i]));
        const QString an = id("insert into alk_met (sample_id) values (" + s + ") returning alkmet_id");
        // The analyst of each sample's analysis is the pair's second person.
        exec(QStringLiteral("insert into alkmet_nev (alkmet_id, nev_kod) values (%1, %2)").arg(an, people[i].second));
    }
    const QString from =
        "select samp.sample_id from samplet samp LEFT JOIN localityt loct ON samp.locality_id = loct.locality_id join mint_jel mj on "
        "mj.mint_kod=samp.mint_jel";
    // Ordered by id, so the two lists compare regardless of plan.
    auto ids = [&](const QString& sql) {
        QStringList out;
        const db::Dataset d = admin().open(sql + " order by 1");
        for (int r = 0; r < d.rowCount(); ++r) out << d.text(r, 0);
        return out;
    };
    for (const QString& typed : {QString("KISS"), QString("ÁG"), QString(", K"), QString("TOKAJ"), QString("BLADE"), QString("SICK"), QString("ZZZ")}) {
        // containsPattern turns the typed text into the pattern literal the original conditions
        // use; "ZZZ" matches nothing in either form.
        const QString s = samples::search::containsPattern(typed);
        struct Pair {
            QString original, key;
            QString joins;
        };
        // Each original condition comes with the criteria key for the same field and the joins it
        // needs, while build supplies its own joins.
        const std::vector<Pair> pairs = {
            {" and upper(addszemelynev(samp.tnev_kod)) like " + s, "tnev", " join szemelyt tszem on tszem.nev_kod=samp.tnev_kod"},
            {" and upper(addszemelynev(samp.sznev_kod)) like " + s, "sznev", " join szemelyt s_szem on s_szem.nev_kod=samp.sznev_kod"},
            {" and ((upper(loct.loc_name) like " + s + ") or exists (select 1 from loc_nev where upper(loc_name) like " + s +
                 " and locality_id=samp.locality_id))",
             "loc", ""},
            {" and ((upper(art.art_name) like " + s + ") or exists(select 1 from art_nev an where an.art_id=samp.art_id and upper(an.art_name) like " + s +
                 " ))",
             "art", " join artefactt art on art.art_id=samp.art_id"},
        };
        for (const Pair& p : pairs) {
            samples::search::Criteria c;
            c.fields.insert(p.key, typed);
            // The built condition replaces "1=1" plus the original, and the same ids must come
            // back.
            const samples::search::Built built = samples::search::build(c);
            EXPECT_EQ(ids(from + p.joins + " where 1=1" + p.original), ids(from + built.joins + " where " + built.condition))
                << p.key.toStdString() << " " << typed.toStdString();
        }
        // the chemistry analyst
        samples::search::Chemistry chem;
        chem.name = typed;
        // chemistryLine gives an optional line; the analyst name alone has to produce one.
        const auto line = samples::search::chemistryLine(chem).line;
        ASSERT_TRUE(line);
        const QString original = " and exists (select 1 from alk_met alkm  where alkm.sample_id=samp.sample_id  and exists (select 1 from alkmet_nev alkmn join "
                                 "szemelyt on szemelyt.nev_kod=alkmn.nev_kod where alkmn.alkmet_id=alkm.alkmet_id and upper(addszemelynev(alkmn.nev_kod)) like " +
                                 s + " ) )";
        EXPECT_EQ(ids(from + " where 1=1" + original), ids(from + " where 1=1" + line->sql)) << typed.toStdString();
    }
    // the fixture does tell the patterns apart
    EXPECT_EQ(ids(from + " where upper(addszemelynev(samp.tnev_kod)) like '%KISS%'").size(), 3);
}

TEST_F(Search, ASearchIsPlannedUnderItsOwnSettingsAndOnlyItIs)
{
    addSample("granite one");
    addSample("basalt");
    inList([&] {
        QStringList sent;
        // The trace records every statement the program's session sends, in order.
        dm->conn().setTrace([&sent](const QString& sql) { sent << sql; });
        panel()->text("name")->setText("granite");
        EXPECT_EQ(filter(), QStringList({"granite one"}));
        press(list, "Refresh");
        EXPECT_EQ(names(), QStringList({"granite one"}));
        // Filter Start and Refresh alike: begin, the settings, the statement, commit
        std::vector<int> begins;
        for (int i = 0; i < sent.size(); ++i)
            if (sent[i] == "begin;") begins.push_back(i);
        // One transaction each for Filter Start and Refresh.
        ASSERT_EQ(begins.size(), 2u) << sent.join('\n').toStdString();
        for (int begin : begins) {
            // The planner settings come right after begin, then the search statement with its
            // pattern, then commit.
            EXPECT_EQ(sent.value(begin + 1), samples::searchPlannerSettings);
            EXPECT_TRUE(sent.value(begin + 2).contains("like upper('%granite%')")) << sent.value(begin + 2).toStdString();
            EXPECT_EQ(sent.value(begin + 3), "commit;");
        }
        dm->conn().setTrace({});
        // "set local" ends with the search's transaction: every other statement
        // of the session is planned as before
        EXPECT_EQ(dm->conn().open("show random_page_cost").text(0, 0), scalar("show random_page_cost"));
        // 8 is PostgreSQL's default for join_collapse_limit.
        EXPECT_EQ(dm->conn().open("show join_collapse_limit").text(0, 0), "8");
        EXPECT_EQ(PQtransactionStatus(dm->conn().handle()), PQTRANS_IDLE);

        // the whole list again: no search, no transaction of its own
        sent.clear();
        dm->conn().setTrace([&sent](const QString& sql) { sent << sql; });
        // adatleker lists every sample; neither it nor the following Refresh sends the search
        // settings.
        list->adatleker();
        press(list, "Refresh");
        dm->conn().setTrace({});
        EXPECT_FALSE(sent.contains(samples::searchPlannerSettings)) << sent.join('\n').toStdString();
    });
}

TEST_F(Search, AFoldingGroupsCaptionStandsAtTheLeftOfItsHeader)
{
    inList([&] {
        // The panel is shown, and settle lets its layout run before sizes are read.
        list->toggleFilter();
        settle();
        const auto groups = list->searchPanel()->widget()->findChildren<samples::search::FoldGroup*>();
        ASSERT_EQ(groups.size(), 17);
        for (samples::search::FoldGroup* g : groups) {
            QPushButton* h = g->header();
            ASSERT_GT(h->width(), 150) << h->text().toStdString();
            const QImage face = h->grab().toImage();
            // the first column with a dark (text) pixel
            int first = -1;
            // Columns are scanned left to right, skipping 2 pixels at the top and bottom; the
            // first pixel darker than gray 90 marks where the caption starts.
            for (int x = 0; x < face.width() && first < 0; ++x)
                for (int y = 2; y < face.height() - 2 && first < 0; ++y)
                    if (qGray(face.pixel(x, y)) < 90) first = x;
            const int textWidth = h->fontMetrics().horizontalAdvance(h->text());
            EXPECT_GE(first, 0) << h->text().toStdString();
            // The 16-pixel margin is scaled by the image's device pixel ratio.
            EXPECT_LT(first, 16 * face.devicePixelRatio()) << h->text().toStdString() << ": the caption starts at " << first;
            // A centred caption would end at width/2 + textWidth/2; for width 300 and textWidth
            // 100 the caption must start before 100, where a centred one would start.
            EXPECT_LT(first + textWidth, face.width() / 2 + textWidth / 2) << "not centred";
        }
    });
}
