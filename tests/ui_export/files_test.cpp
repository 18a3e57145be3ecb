// What the export writes: the fixture's golden files in every form (the XML read
// back by a real XML parser), the header each choice of boxes gives, the empty
// sample list, and values that the formats must escape, replace or encode.

#include "db/sqltext.h"
#include "exporttest.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <QRegularExpression>

using exchange::Group;
using exchange::Groups;
using exporttest::ExportTest;

namespace {

// the attributes and children of a parsed element, in UTF-8
QString attr(xmlNode* n, const char* name)
{
    // xmlGetProp returns a new copy that must be released with xmlFree. A missing attribute gives
    // "<absent>", so it differs from an empty value.
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    const QString s = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QStringLiteral("<absent>");
    xmlFree(v);
    return s;
}

// Collects only the direct children of parent with that element name, in document order; text and
// comment nodes are skipped.
std::vector<xmlNode*> elements(xmlNode* parent, const char* name)
{
    std::vector<xmlNode*> out;
    for (xmlNode* c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, reinterpret_cast<const xmlChar*>(name)) == 0) out.push_back(c);
    return out;
}

// Holds one parsed document for a test and frees it when destroyed.
struct Document {
    // XML_PARSE_NONET keeps the parser off the network; a malformed file leaves doc null.
    explicit Document(const QByteArray& b) : doc(xmlReadMemory(b.constData(), int(b.size()), "export.xml", nullptr, XML_PARSE_NONET)) {}
    ~Document() { xmlFreeDoc(doc); }
    // Null when parsing failed, which the tests check as "well-formed".
    xmlNode* root() const { return doc ? xmlDocGetRootElement(doc) : nullptr; }
    xmlDoc* doc;
};

// a value of the table forms: the cell of column col on the row of the sample
QByteArray tableCell(const QByteArray& file, const QString& id, int col)
{
    // Requiring "id;" at the start keeps 9001 from matching a row of 90010. value() returns an
    // empty cell when col is past the row's end.
    for (const QByteArray& line : file.split('\n'))
        if (line.startsWith(id.toLatin1() + ';')) return line.split(';').value(col);
    return "<no row>";
}

// an attribute of the XML form as the file holds it (escaped, encoded)
QByteArray attributeInFile(const QByteArray& file, const QString& id, const QByteArray& name)
{
    // Finds the sample's own element, then the first matching attribute after it.
    const qsizetype at = file.indexOf("<SAMPLE sample_id=\"" + id.toLatin1() + '"');
    if (at < 0) return "<no sample>";
    const qsizetype start = file.indexOf(' ' + name + "=\"", at);
    if (start < 0) return "<no attribute>";
    // Skips the space, the name, '=' and the opening quote. For "sample_short_description" (24
    // characters) the value starts at start + 27.
    const qsizetype from = start + name.size() + 3;
    // Returned raw up to the next double quote, so entities and encoded bytes stay as the file
    // holds them.
    return file.mid(from, file.indexOf('"', from) - from);
}

// Every table export starts with these six columns; with no box checked, only artefact_name
// follows them.
const char* const alwaysLabels = "sample_id;sample_name;sample_type;sample_short_description;sample_date_of_sample;locality_name;";

// every label in the order of the statement, as the other programs read them
const char* const allLabels =
    "sample_id;sample_name;sample_type;sample_short_description;sample_date_of_sample;locality_name;"
    "locality_continent_name;localityt_country;localityt_geological_unit;locality_date_added;"
    "locality_centroid_latitude;locality_centroid_longitude;locality_minimum_latitude;localityt_minimum_longitude;"
    "locality_maximum_latitude;locality_maximum_longitude;locality_geodetic_dat;"
    "artefact_name;"
    "artefact_institute;artefact_width;artefact_length;artefact_depth;artefact_typical_material;artefact_age;"
    "artefact_add_date;artefact_weight;"
    "sample_storage_place_name;sample_storage_place_institute;"
    "sampled_by_name;sampled_by_institute;"
    "sample_d13c;sample_d18o;sample_sr87;sample_caco3;"
    "color_name;bound_name;fabric_name;fabtype_name;mgs;"
    "gain;h;dolom;spli;tot6;integr;spread;w;stdinten;stdinteg;stdw;stdspli;stdsprea;intens;integr2;spli2;w2;spread2;"
    "odour;colour2;stdcol;"
    "n100;mgs100;mga100;n99;mgs99;mga99;mmgs100;mmga100;mmgs99;mmga99;smgs100;smga100;smgs99;smga99;mga1mga9;mgs1mgs9;"
    "aga;roa;dbox;sdbox;coefbox;"
    "mineral_mic;value_mic;exact_value_mic;"
    "mineral_mac;value_mac;exact_value_mac;"
    "mineral_cl;value_cl;exact_value_cl;"
    "addlabornev;metod_name;"
    "elem_nev;ertek;"
    "density;compressice_strength;bending_tension_strength;abrasion_resistance;water_absorption;modulus_of_elasticity;"
    "conservation_substance;"
    "article_mnemonic;article_authors;article_editors;article_title;article_journal;article_year;article_volume;"
    "article_issue;article_page;article_keywords;article_abstract;article_doi;article_url;book_mnemonic;book_authors;"
    "book_editors;book_title;book_publisher;book_place_of_publ;book_year;book_keywords;book_abstract;book_doi;book_url;"
    "book_chapter_mnemonic;book_chapter_authors;book_chapter_title;book_chapter_in_book;book_chapter_in_book_page;"
    "book_chapter_keywords;book_chapter_abstract;book_chapter_doi;book_chapter_url;other_lit_mnemonic;other_lit_authors;"
    "other_lit_editors;other_lit_title;other_lit_text;other_lit_keywords;other_lit_abstract;other_lit_doi;other_lit_url;";

}  // namespace

TEST_F(ExportTest, TheFixtureIsWrittenByteExactInEveryForm)
{
    loadFixture();
    // every group of data in the layout the files had before the external identifier
    const auto all = [this] {
        w->selectAll(true);
        w->box(Group::ExternalId)->setChecked(false);
    };
    // The same ticks are exported in each form: type 1 CSV, 2 text, 3 XML.
    const QByteArray csv = exportAs(1, fixtureIds, all, QStringLiteral("all.csv"));
    expectGolden(QStringLiteral("all.csv"), csv);
    EXPECT_EQ(exportAs(2, fixtureIds, all, QStringLiteral("all.txt")), csv) << "the text type writes the same bytes";
    const QByteArray xml = exportAs(3, fixtureIds, all, QStringLiteral("all.xml"));
    expectGolden(QStringLiteral("all.xml"), xml);

    // one record per line: no line break but the CR LF at each line's end
    EXPECT_EQ(csv.count('\n'), csv.count("\r\n"));
    EXPECT_EQ(csv.count('\r'), csv.count("\r\n"));
    EXPECT_TRUE(csv.startsWith(allLabels)) << "the full header";
    EXPECT_TRUE(csv.contains("\xDArk\xFAt-1;")) << "Windows-1250 bytes";
    EXPECT_TRUE(csv.contains(";wet, weathered;"));
    EXPECT_TRUE(csv.contains(";2021.06.30;")) << "dates in the program's form";
    // an article without journal and a chapter without book are there
    EXPECT_EQ(tableCell(csv, "9002", int(QByteArray(allLabels).split(';').indexOf("article_mnemonic"))), "Lone 2001");
    EXPECT_EQ(tableCell(csv, "9002", int(QByteArray(allLabels).split(';').indexOf("book_chapter_mnemonic"))), "Lone 2002");
    EXPECT_FALSE(xml.contains("article_")) << "no literature in the XML";

    Document doc(xml);
    ASSERT_NE(doc.root(), nullptr) << "well-formed";
    EXPECT_STREQ(reinterpret_cast<const char*>(doc.root()->name), "ROOT");
    // The 0 in fixtureIds matches no sample, so three SAMPLE elements remain.
    const auto samples = elements(doc.root(), "SAMPLE");
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(attr(samples[0], "sample_name"), QStringLiteral("Úrkút-1"));
    EXPECT_EQ(attr(samples[1], "sample_name"), QStringLiteral("Bakony \"Lóczy\" & <2>"));
    // trimmed, the bell dropped, € and δ back from their references; a reader turns the line break into a blank
    EXPECT_EQ(attr(samples[1], "sample_short_description"), QStringLiteral("first line second; ő ű € δ end"));
    const auto methods = elements(samples[0], "METHODE");
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_EQ(elements(methods[0], "ELEMENT").size(), 2u);
    EXPECT_EQ(elements(methods[1], "ELEMENT").size(), 1u);
    // A very small measured value is written in exponent form.
    EXPECT_EQ(attr(elements(methods[1], "ELEMENT")[0], "value"), QStringLiteral("1e-05"));
    // the institute without country or city keeps its analysis
    EXPECT_EQ(attr(methods[1], "labor_nev"), QStringLiteral("Field laboratory"));
    EXPECT_EQ(attr(methods[1], "orszag_nev"), QString());
    // the analysis without method and institute too
    ASSERT_EQ(elements(samples[1], "METHODE").size(), 1u);
    EXPECT_EQ(attr(elements(samples[1], "METHODE")[0], "metod_name"), QString());
    EXPECT_EQ(elements(elements(samples[1], "METHODE")[0], "ELEMENT").size(), 1u);
    for (const char* child : {"MACROSCOPICAL_INV", "MICROSCOPICAL_INV", "CL_INV", "CONSERVATION"})
        EXPECT_EQ(elements(samples[0], child).size(), 1u) << child;
    // The third fixture sample has no analyses, investigations or conservation.
    EXPECT_EQ(xmlChildElementCount(samples[2]), 0u) << "the bare sample has no children";
}

TEST_F(ExportTest, TheBoxesGiveTheHeaderAndTheEmptyListGivesNoRows)
{
    struct Case {
        const char* name;
        std::function<void(exchange::Texcelm*)> tick;
        QByteArray header;
    };
    // The columns that are always present plus artefact_name: the header when no box is checked.
    const QByteArray base = QByteArray(alwaysLabels) + "artefact_name;";
    const std::vector<Case> cases = {
        {"no box", [](exchange::Texcelm*) {}, base},
        {"select all", [](exchange::Texcelm* w) { w->selectAll(true); },
         QByteArray(allLabels).replace("locality_name;locality_continent", "locality_name;sample_external_id;locality_continent")},
        {"external id", [](exchange::Texcelm* w) { w->box(Group::ExternalId)->setChecked(true); },
         QByteArray(alwaysLabels) + "sample_external_id;artefact_name;"},
        // "Elements" brings "Methods" with it
        {"elements", [](exchange::Texcelm* w) { w->box(Group::Elements)->setChecked(true); },
         base + "addlabornev;metod_name;elem_nev;ertek;"},
        {"methods", [](exchange::Texcelm* w) { w->box(Group::Methods)->setChecked(true); }, base + "addlabornev;metod_name;"},
        {"locality and color",
         [](exchange::Texcelm* w) {
             w->box(Group::Locality)->setChecked(true);
             w->box(Group::ColorFabric)->setChecked(true);
         },
         QByteArray(alwaysLabels) + "locality_continent_name;localityt_country;localityt_geological_unit;locality_date_added;"
                                    "locality_centroid_latitude;locality_centroid_longitude;locality_minimum_latitude;"
                                    "localityt_minimum_longitude;locality_maximum_latitude;locality_maximum_longitude;locality_geodetic_dat;"
                                    "artefact_name;color_name;bound_name;fabric_name;fabtype_name;mgs;"},
        {"physical and conservation",
         [](exchange::Texcelm* w) {
             w->box(Group::Physical)->setChecked(true);
             w->box(Group::Conservation)->setChecked(true);
         },
         base + "density;compressice_strength;bending_tension_strength;abrasion_resistance;water_absorption;"
                "modulus_of_elasticity;conservation_substance;"},
    };
    loadFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with all boxes unchecked, so one case's ticks do not carry into the
        // next.
        const auto tick = [&] {
            w->selectAll(false);
            c.tick(w);
        };
        // With only "0" the table form writes just the header and its CR LF.
        EXPECT_EQ(exportAs(1, QStringLiteral("0"), tick).toStdString(), (c.header + "\r\n").toStdString());
        // the same columns head the rows of the samples
        const QByteArray rows = exportAs(1, fixtureIds, tick);
        EXPECT_TRUE(rows.startsWith(c.header + "\r\n"));
        // The header plus the three fixture samples give at least four line ends.
        EXPECT_GE(rows.count("\r\n"), 4);
        // the XML of no sample: declaration, root and the root's end
        EXPECT_EQ(exportAs(3, QStringLiteral("0"), tick).toStdString(),
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<ROOT>\r\n </ROOT>\r\n");
    }
}

TEST_F(ExportTest, TheExternalIdIsWrittenOnlyWhenItsBoxIsChecked)
{
    loadFixture();
    // Only sample 9001 gets an external identifier.
    admin().exec(QStringLiteral("update samplet set ext_ident='IEUHM0001' where sample_id=9001"));
    const auto with = [this] {
        w->selectAll(false);
        w->box(Group::ExternalId)->setChecked(true);
    };
    const QByteArray csv = exportAs(1, fixtureIds, with);
    // The six always-present columns are 0 to 5, so sample_external_id is column 6.
    const int col = int((QByteArray(alwaysLabels) + "sample_external_id;").split(';').indexOf("sample_external_id"));
    EXPECT_EQ(tableCell(csv, "9001", col), "IEUHM0001");
    // 9003 has no identifier stored, so its cell is empty.
    EXPECT_EQ(tableCell(csv, "9003", col), "");
    Document doc(exportAs(3, fixtureIds, with));
    ASSERT_NE(doc.root(), nullptr);
    const auto samples = elements(doc.root(), "SAMPLE");
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(attr(samples[0], "sample_external_id"), QStringLiteral("IEUHM0001"));

    // unchecked, the stored identifier changes nothing: the files are today's
    const QByteArray without = exportAs(1, fixtureIds, [this] { w->selectAll(false); });
    // Unchecking the box must keep the stored identifier out of the file.
    EXPECT_FALSE(without.contains("IEUHM0001"));
    EXPECT_TRUE(without.startsWith(QByteArray(alwaysLabels) + "artefact_name;\r\n"));
}

TEST_F(ExportTest, HostileValuesAreReplacedEscapedAndEncodedInBothForms)
{
    // For each value the cases give the table cell and the XML attribute as stored bytes. The
    // table form turns semicolons into commas and line breaks into blanks, keeps controls and
    // padding, and writes '?' for a character it cannot encode. The XML form escapes &, < and ",
    // trims, drops control characters and writes characters its encoding lacks as numeric
    // references.
    struct Case {
        QString value;
        QByteArray table;  // the cell, Windows-1250
        QByteArray xml;    // the attribute as the file holds it, ISO-8859-2
    };
    const std::vector<Case> cases = {
        {"wet; weathered", "wet, weathered", "wet; weathered"},
        {"one\r\ntwo\nthree\rfour", "one two three four", "one\r\ntwo\nthree\rfour"},
        {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
        {"R&D <b>", "R&D <b>", "R&amp;D &lt;b>"},
        {QStringLiteral("bell\u0007ring\u001b"), "bell\x07ring\x1b", "bellring"},
        {"  padded\t ", "  padded\t ", "padded"},
        {QStringLiteral("ő ű Ő Ű"), "\xF5 \xFB \xD5 \xDB", "\xF5 \xFB \xD5 \xDB"},
        {QStringLiteral("5 €"), "5 \x80", "5 &#8364;"},
        {QStringLiteral("δ18O"), "?18O", "&#948;18O"},
        {QStringLiteral("a\u0001b"), "a\x01"
                                     "b",
         "ab"},
    };
    // "0" matches no sample, so the sample of case i is ids[i + 1].
    QStringList ids{QStringLiteral("0")};
    for (const Case& c : cases)
        ids << scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, short_d) values ('x', 1, %1) returning sample_id")
                          .arg(db::quote(c.value)));
    const QByteArray table = exportAs(1, ids.join(','));
    const QByteArray xml = exportAs(3, ids.join(','));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].value.toStdString());
        // Column 3 is sample_short_description in the header without boxes.
        EXPECT_EQ(tableCell(table, ids[qsizetype(i) + 1], 3).toStdString(), cases[i].table.toStdString());
        EXPECT_EQ(attributeInFile(xml, ids[qsizetype(i) + 1], "sample_short_description").toStdString(), cases[i].xml.toStdString());
    }
    // The header plus one line for each of the 10 cases gives 11 CR LF.
    EXPECT_EQ(table.count("\r\n"), qsizetype(cases.size()) + 1) << "one line per sample";
    Document doc(xml);
    EXPECT_NE(doc.root(), nullptr) << "well-formed";
    // the one character Windows-1250 lacks is counted for the user
    EXPECT_TRUE(user->prompter.notices().join('\n').contains("1 character(s) could not be written"))
        << user->prompter.notices().join('\n').toStdString();
}
