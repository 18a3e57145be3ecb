/*
 * Builds the SQL text of every export statement from fixed fragments, choosing columns and joins
 * by the selected groups and putting the id list into the text. The table form gets one joined
 * statement, so each multi-row group multiplies a sample's lines. The XML form gets a sample
 * statement of one-row groups, plus one child statement per multi-row kind, each ordered by sample
 * key so that all can be read in step. The workbook form gets separate statements for samples,
 * analyses, elements, values and group rows. groupCaption, childElement and childrenOf supply
 * names and order to the callers.
 */
#include "exchange/export/exportsql.h"

#include <QRegularExpression>

namespace exchange {
namespace {

// Column labels are what other programs read from these files: the aliases, their
// letter case and their spelling stay exactly as they are.
const char* const sampleColumns =
    " select  samplet.sample_id ,samplet.sample_name as Sample_name, mint_jel.mint_jelnev as Sample_type, samplet.short_d as "
    "Sample_short_description,samplet.date_of_sam as Sample_date_of_sample, localityt.loc_name as Locality_name";
// Added only with ExternalId. Like every fragment after the first, it starts with a comma, so any
// chosen subset joins up correctly.
const char* const externalIdColumn = " ,samplet.ext_ident as Sample_external_id";
// These columns read localityt, orszagt and kontinentt, all of which baseJoins already joins, so
// this group needs no join of its own.
const char* const localityColumns =
    " ,kontinentt.kont_name as Locality_continent_name,orszagt.orszag_nev as Localityt_Country,localityt.region as "
    "Localityt_Geological_unit,localityt.date_added as Locality_date_added,"
    " localityt.cen_lat as Locality_Centroid_latitude,localityt.cen_lon as Locality_Centroid_longitude ,localityt.min_lat as "
    "Locality_Minimum_latitude,localityt.min_lon as Localityt_Minimum_longitude,"
    " localityt.max_lat as Locality_Maximum_latitude,localityt.max_lon as Locality_Maximum_longitude,localityt.geodat as "
    "Locality_Geodetic_dat";
// Artefact_name is always in the column list, whatever boxes are chosen; baseJoins always joins
// artefactt.
const char* const artefactName = " ,artefactt.art_name as Artefact_name";
// The remaining artefact columns, added only with the Artefact group.
const char* const artefactColumns =
    " ,addlabornev(artefactt.labor_id) as Artefact_Institute,artefactt.width as Artefact_width,artefactt.length as "
    "Artefact_length,"
    " artefactt.depth as Artefact_depth,artefactt.tip_mat as Artefact_Typical_material,artefactt.tip_age as Artefact_age,"
    " artefactt.dateadd as Artefact_add_date,artefactt.weight as Artefact_weight";
// Storage and SampledBy pass their code columns through the server functions addszemelynev and
// addlabornev; the file shows the aliases as labels.
const char* const storageColumns =
    " ,addszemelynev(samplet.tnev_kod) AS Sample_storage_place_name,addlabornev(samplet.tlabor_kod) AS "
    "Sample_storage_place_institute";
const char* const sampledByColumns =
    " ,addszemelynev(samplet.sznev_kod) AS Sampled_by_name,addlabornev(samplet.szlabor_kod) as Sampled_by_institute";
// Plain samplet columns, so the group needs no join.
const char* const isotopeColumns =
    " ,samplet.d13c as Sample_d13c,samplet.d18o as Sample_d18o, samplet.sr87 as Sample_sr87,samplet.caco3 as Sample_caco3";
// These columns have no aliases, so their labels are whatever names the server gives them.
const char* const colorColumns = " ,colort.color_name,boundt.bound_name,fabrict.fabric_name,fabtypet.fabtype_name,samplet.mgs";
// Unaliased in the table and XML forms; the workbook form relabels them through labelled().
const char* const esrColumns =
    " ,esrt.gain,esrt.h,esrt.dolom,esrt.spli,esrt.tot6,"
    " esrt.integr,esrt.spread,"
    " esrt.w,esrt.stdinten,esrt.stdinteg,esrt.stdw,esrt.stdspli,"
    " esrt.stdsprea,esrt.intens,esrt.integr2,esrt.spli2,esrt.w2,"
    " esrt.spread2,esrt.odour,esrt.colour2,esrt.stdcol";
const char* const faqtaColumns =
    " ,faqta.n100,faqta.mgs100,faqta.mga100,faqta.n99,faqta.mgs99,"
    " faqta.mga99,faqta.mmgs100,faqta.mmga100,faqta.mmgs99,faqta.mmga99,"
    " faqta.smgs100,faqta.smga100,faqta.smgs99,faqta.smga99,faqta.mga1mga9,"
    " faqta.mgs1mgs9,faqta.aga,faqta.roa,faqta.dbox,faqta.sdbox,faqta.coefbox";
// Each mineral group joins jarulekt under its own alias (jarulekt, jtmac, jtcl), so all three can
// stand in one statement.
const char* const micColumns =
    " ,jarulekt.jarulek_nev as Mineral_mic,samp_miner.ertek as Value_mic, samp_miner.pertek as Exact_Value_mic";
const char* const macColumns =
    " ,jtmac.jarulek_nev as Mineral_mac,samp_miner_mac.ertek as Value_mac,samp_miner_mac.pertek as Exact_Value_mac";
const char* const clColumns = " ,jtcl.jarulek_nev as Mineral_CL,samp_cl.ertek as Value_CL,samp_cl.pertek as Exact_Value_CL";
// Neither column has an alias; the labels are the server's.
const char* const methodColumns = " ,addlabornev(alk_met.labor_kod),metodt.metod_name";
const char* const elementColumns = " ,elemt.elem_nev,met_elem.ertek";
// Used in the table form and in the XML and workbook sample statements, always together with
// physicalJoin.
const char* const physicalColumns =
    " ,pprop.density as Density,pprop.comp_stren as Compressice_strength,pprop.bending as "
    "Bending_tension_strength,pprop.abrasion as Abrasion_resistance,pprop.water_abs as Water_absorption,pprop.modofel as "
    "Modulus_of_elasticity";
// samp_konz can hold several rows per sample, and each becomes a line in the table form.
const char* const conservationColumns = " ,konzt.konz_nev as Conservation_Substance";
// Four families of labels come from four derived tables: jj gives the Article_ columns, mo the
// Book_ columns, bc the Book_chapter_ columns and ot the Other_lit_ columns.
const char* const literatureColumns =
    " ,jj.mnemonic as Article_Mnemonic , texttochar(jj.authors) as Article_authors,texttochar(jj.editors) as "
    "Article_editors, jj.title as Article_title,jj.journal_name as Article_journal, jj.year as Article_Year,jj.volume as "
    "Article_Volume"
    " ,jj.band as Article_Issue,jj.page as Article_Page, texttochar(jj.keywords)  as Article_keywords, "
    "texttochar(jj.abstract) as Article_abstract,jj.doi as Article_DOI,jj.url as Article_URL"
    " ,mo.mnemonic as Book_mnemonic,texttochar(mo.authors) as Book_authors, texttochar(mo.editors) as Book_editors, "
    " mo.title as Book_title,mo.publisher as Book_publisher, mo.placeofp as Book_place_of_publ, mo.year_k as Book_year, "
    "texttochar(mo.keywords) as Book_keywords, mo.abstract as Book_abstract,mo.doi as Book_DOI,mo.url as Book_URL"
    " ,bc.mnemonic as Book_chapter_mnemonic,texttochar(bc.authors) as Book_chapter_authors , texttochar(bc.title) as "
    "Book_chapter_title ,"
    " texttochar(bc.title2) as Book_chapter_in_book,bc.page as Book_chapter_in_book_page, texttochar(bc.keywords) as "
    "Book_chapter_keywords, texttochar(bc.abstract) as Book_chapter_abstract, bc.doi as Book_chapter_DOI, bc.url as "
    "Book_chapter_URL"
    " ,ot.mnemonic as Other_Lit_mnemonic,texttochar(ot.authors) as Other_lit_authors , texttochar(ot.editors) as "
    "Other_lit_editors, texttochar(ot.title) as Other_lit_title ,"
    " texttochar(ot.web) as Other_lit_text, texttochar(ot.keywords) as Other_lit_keywords, texttochar(ot.abstract) as "
    "Other_lit_abstract, ot.doi as Other_lit_DOI, ot.url as Other_lit_URL";

// Every statement built with oneRowJoins starts its FROM with these left joins. A sample with no
// locality, country, continent, type or artefact still gives a row.
const char* const baseJoins =
    " FROM samplet"
    " LEFT JOIN localityt ON samplet.locality_id = localityt.locality_id"
    " LEFT JOIN orszagt ON localityt.orszag_kod = orszagt.orszag_kod"
    " LEFT JOIN kontinentt ON kontinentt.kont_kod = localityt.kont_kod"
    " LEFT JOIN mint_jel ON mint_jel.mint_kod = samplet.mint_jel"
    " LEFT JOIN artefactt ON artefactt.art_id = samplet.art_id";
const char* const colorJoins =
    " LEFT JOIN colort ON samplet.color_id = colort.color_id"
    " LEFT JOIN boundt ON samplet.bound_id = boundt.bound_id"
    " LEFT JOIN fabrict ON samplet.fabric_id = fabrict.fabric_id"
    " LEFT JOIN fabtypet ON samplet.fabtype_id = fabtypet.fabtype_id";
const char* const esrJoin = " LEFT JOIN esrt ON esrt.sample_id = samplet.sample_id";
const char* const faqtaJoin = " LEFT JOIN faqta ON faqta.sample_id = samplet.sample_id";
// alk_met can hold several analyses per sample, and in the table form each one makes another line
// for that sample.
const char* const methodJoins =
    " LEFT JOIN alk_met ON alk_met.sample_id = samplet.sample_id"
    " LEFT JOIN metodt ON metodt.metod_id = alk_met.met_id";
// Joins on alk_met.alkmet_id, so it must follow methodJoins. tableStatement adds it only when
// Methods is chosen as well.
const char* const elementJoins =
    " LEFT JOIN met_elem ON met_elem.alkmet_id = alk_met.alkmet_id"
    " LEFT JOIN elemt ON elemt.elem_kod = met_elem.elem_kod";
// The three mineral joins each start from samplet, so when chosen together they cross: 2, 3 and 4
// rows give 24 lines for one sample.
const char* const micJoins =
    " LEFT JOIN samp_miner ON samp_miner.sample_id = samplet.sample_id"
    " LEFT JOIN jarulekt ON jarulekt.jarulek_kod = samp_miner.jarulek_kod";
const char* const macJoins =
    " LEFT JOIN samp_miner_mac ON samp_miner_mac.sample_id = samplet.sample_id"
    " LEFT JOIN jarulekt jtmac ON jtmac.jarulek_kod = samp_miner_mac.jarulek_kod";
const char* const clJoins =
    " LEFT JOIN samp_cl ON samp_cl.sample_id = samplet.sample_id"
    " LEFT JOIN jarulekt jtcl ON jtcl.jarulek_kod = samp_cl.jarulek_kod";
const char* const physicalJoin = " LEFT JOIN phisical_prop pprop ON pprop.sample_id = samplet.sample_id";
const char* const conservationJoins =
    " LEFT JOIN samp_konz ON samp_konz.sample_id = samplet.sample_id"
    " LEFT JOIN konzt ON konzt.konz_id = samp_konz.konz_id";
// An article without a journal and a chapter without a book are exported too:
// their journal and book are left joins.
const char* const literatureJoins =
    "  left join  (select ml.sample_id,l.lit_id,jt.journal_name, l.year,l.volume,l.band,l.page , l.mnemonic, l.keywords, "
    "l.abstract,l.editors,l.authors,l.doi,l.url, l.title from mint_lit ml "
    "     join litt l on l.lit_id=ml.lit_id and l.fajta=2 "
    "     left join journalt jt on jt.journal_id=l.jb_id "
    "     group by jt.journal_name,ml.sample_id,l.lit_id, l.year,l.volume,l.band,l.page , l.mnemonic, l.keywords, "
    "l.abstract,l.editors,l.authors, l.title,l.doi,l.url) jj on jj.sample_id=samplet.sample_id"
    "  left join (select ml.sample_id, l.lit_id, l.mnemonic, l.editors, l.authors, l.title, l.cim_k,l.publisher, "
    "l.placeofp,l.year_k, l.keywords,l.abstract,l.doi,l.url "
    "    from mint_lit ml "
    "     join litt l on l.lit_id=ml.lit_id and l.fajta=1 "
    "            group by ml.sample_id, l.lit_id, l.mnemonic, l.editors, l.authors, l.title, l.cim_k,l.publisher, "
    "l.placeofp,l.year_k, l.keywords,l.abstract,l.doi,l.url) mo on mo.sample_id=samplet.sample_id"
    "  left join ( select ml.sample_id,l.lit_id, l2.title as title2,l.page,l.mnemonic, l.keywords, "
    "l.abstract,l.editors,l.authors, l.title, l.doi,l.url"
    "   from mint_lit ml"
    "     join litt l on l.lit_id=ml.lit_id and l.fajta=4"
    "     left join litt l2 on l2.lit_id=l.jb_id"
    "     group by ml.sample_id,l.lit_id, l2.title,l.page,l.mnemonic, l.keywords, l.abstract,l.editors,l.authors, "
    "l.title, l.doi,l.url ) bc on bc.sample_id=samplet.sample_id"
    "  left join (select ml.sample_id,l.lit_id,l.mnemonic, l.keywords, l.abstract,l.editors,l.authors, l.title, "
    "l.doi,l.url,l.web"
    "   from mint_lit ml"
    "     join litt l on l.lit_id=ml.lit_id and l.fajta=3"
    "    group by  ml.sample_id,l.lit_id,l.mnemonic, l.keywords, l.abstract,l.editors,l.authors, l.title, "
    "l.doi,l.url,l.web ) ot on ot.sample_id=samplet.sample_id";

// ids goes into the text as it stands and closes the IN list: "0,17,12,5" gives " where
// samplet.sample_id in (0,17,12,5)".
QString where(const QString& ids) { return QStringLiteral(" where samplet.sample_id in (") + ids + QLatin1Char(')'); }

// pieces 1 to 10 of the joined statement: what both forms share at the start
QString leadingColumns(const Groups& g)
{
    // Sample columns first, then the optional groups in a fixed order, with the artefact name
    // always present. Labels appear in the file in this order.
    QString s = QLatin1String(sampleColumns);
    if (g.has(Group::ExternalId)) s += QLatin1String(externalIdColumn);
    if (g.has(Group::Locality)) s += QLatin1String(localityColumns);
    s += QLatin1String(artefactName);
    if (g.has(Group::Artefact)) s += QLatin1String(artefactColumns);
    if (g.has(Group::Storage)) s += QLatin1String(storageColumns);
    if (g.has(Group::SampledBy)) s += QLatin1String(sampledByColumns);
    if (g.has(Group::Isotopes)) s += QLatin1String(isotopeColumns);
    if (g.has(Group::ColorFabric)) s += QLatin1String(colorColumns);
    if (g.has(Group::Esr)) s += QLatin1String(esrColumns);
    if (g.has(Group::FaQta)) s += QLatin1String(faqtaColumns);
    return s;
}

// the joins of the groups with at most one row per sample
QString oneRowJoins(const Groups& g)
{
    // Only ColorFabric, Esr and FaQta need joins beyond baseJoins. Locality, Artefact, Storage,
    // SampledBy, Isotopes and ExternalId read tables that are already joined.
    QString s = QLatin1String(baseJoins);
    if (g.has(Group::ColorFabric)) s += QLatin1String(colorJoins);
    if (g.has(Group::Esr)) s += QLatin1String(esrJoin);
    if (g.has(Group::FaQta)) s += QLatin1String(faqtaJoin);
    return s;
}

// "table.column" as "<group> column"
QString labelled(const char* columns, const QString& group)
{
    // Example: "esrt.gain,esrt.h" with group "ESR" becomes esrt.gain as "ESR gain",esrt.h as "ESR
    // h". Each table.column match gets its own alias.
    static const QRegularExpression column(QStringLiteral("(\\w+)\\.(\\w+)"));
    QString s = QLatin1String(columns);
    return s.replace(column, QStringLiteral("\\1.\\2 as \"") + group + QStringLiteral(" \\2\""));
}

}  // namespace

QString groupCaption(Group g)
{
    // Indexed by int(g), so the entries must follow the order of the Group enumerators; the
    // spelling is what the window shows.
    static const char* const captions[groupCount] = {
        "ESR",
        "FA and QTA",
        "Mineralogic Investigation-Mic.",
        "Mineralogic Investigation-Mac.",
        "Mineralogic Investigation-CL.",
        "Methods",
        "Elements",
        "Color and Fabric",
        "Isotopical Investination",
        "Samples storage places",
        "Sampled by",
        "Locality",
        "Artefact",
        "Physical Properties",
        "Conservation & Restauration",
        "Literature",
        "External ID",
    };
    return QString::fromLatin1(captions[int(g)]);
}

Groups Groups::all()
{
    Groups g;
    g.on_.fill(true);
    return g;
}

std::optional<QString> checkedIdList(const QString& ids)
{
    // Only digits separated by single commas pass. "0,17,12,5" passes, while "", "1,,2", "1," and
    // "1, 2" give nullopt. A list that passes is returned unchanged.
    static const QRegularExpression form(QStringLiteral("^\\d+(,\\d+)*$"));
    if (!form.match(ids).hasMatch()) return std::nullopt;
    return ids;
}

QString tableStatement(const Groups& g, const QString& ids)
{
    // Every chosen group lands in this one statement. Each multi-row group multiplies the sample's
    // lines: 3 MineralsMic rows and 2 analyses give 6 lines for one sample.
    QString s = leadingColumns(g);
    if (g.has(Group::MineralsMic)) s += QLatin1String(micColumns);
    if (g.has(Group::MineralsMac)) s += QLatin1String(macColumns);
    if (g.has(Group::MineralsCl)) s += QLatin1String(clColumns);
    if (g.has(Group::Methods)) s += QLatin1String(methodColumns);
    // the values hang on the analyses: without "Methods" there is no alk_met to join to
    const bool elements = g.has(Group::Elements) && g.has(Group::Methods);
    if (elements) s += QLatin1String(elementColumns);
    if (g.has(Group::Physical)) s += QLatin1String(physicalColumns);
    if (g.has(Group::Conservation)) s += QLatin1String(conservationColumns);
    if (g.has(Group::Literature)) s += QLatin1String(literatureColumns);
    // The one-row joins come first, and the multi-row joins follow in an order of their own; this
    // does not change the column order set above.
    s += oneRowJoins(g);
    if (g.has(Group::Methods)) s += QLatin1String(methodJoins);
    if (elements) s += QLatin1String(elementJoins);
    if (g.has(Group::MineralsMic)) s += QLatin1String(micJoins);
    if (g.has(Group::MineralsMac)) s += QLatin1String(macJoins);
    if (g.has(Group::MineralsCl)) s += QLatin1String(clJoins);
    if (g.has(Group::Physical)) s += QLatin1String(physicalJoin);
    if (g.has(Group::Conservation)) s += QLatin1String(conservationJoins);
    if (g.has(Group::Literature)) s += QLatin1String(literatureJoins);
    // No order by, so lines come in whatever order the server returns them.
    return s + where(ids);
}

QString xmlSampleStatement(const Groups& g, const QString& ids)
{
    // Only the one-row groups and Physical go into the sample row; the multi-row groups come as
    // child statements from childStatement.
    QString s = leadingColumns(g);
    if (g.has(Group::Physical)) s += QLatin1String(physicalColumns);
    s += oneRowJoins(g);
    if (g.has(Group::Physical)) s += QLatin1String(physicalJoin);
    // ordered by the key: the child statements are too, and the file is the same each time
    return s + where(ids) + QStringLiteral(" order by samplet.sample_id");
}

QString childStatement(Child c, const QString& ids)
{
    // The caller's ids plus the closing bracket of each statement's IN list.
    const QString list = ids + QLatin1Char(')');
    // Every statement orders by sample_id first, which Run::xml needs in order to walk all cursors
    // forward in step.
    switch (c) {
    case Child::Methods:
        // left joins: an analysis whose method or institute (or its country or city) is
        // missing is exported with those attributes empty
        return QStringLiteral(
                   "select am.sample_id,am.alkmet_id,am.met_id,am.labor_kod,m.metod_name,am.date,am.external_id,"
                   "l.labor_nev,o.orszag_nev,v.varos_nev,l.iranyitosz,l.utca_hazsz from alk_met am left join metodt m on "
                   "m.metod_id=am.met_id left join labort l on l.labor_kod=am.labor_kod left join orszagt o on "
                   "o.orszag_kod=l.orszag_kod left join varost v on v.varos_kod=l.varos_kod where am.sample_id in (") +
               list + QStringLiteral(" order by am.sample_id,am.alkmet_id,am.date");
    // Inner joins, so a value whose analysis or element row is missing is left out. Ordered by
    // (sample, analysis), matching the second key of the methods statement.
    case Child::Elements:
        return QStringLiteral(
                   "select am.sample_id,am.alkmet_id,et.elem_nev as element ,ertek as value from met_elem me join alk_met "
                   "am on am.alkmet_id=me.alkmet_id join elemt et on et.elem_kod=me.elem_kod where am.sample_id in (") +
               list + QStringLiteral(" order by am.sample_id,am.alkmet_id");
    // Mineral rows are ordered only by sample, so the rows of one sample come in the server's
    // order.
    case Child::MineralsMac:
        return QStringLiteral(
                   "select sm.sample_id,jtmac.jarulek_nev,sm.ertek,sm.pertek  from samp_miner_mac sm  LEFT JOIN jarulekt "
                   "jtmac ON jtmac.jarulek_kod = sm.jarulek_kod where sm.sample_id in (") +
               list + QStringLiteral(" order by sm.sample_id");
    case Child::MineralsMic:
        return QStringLiteral(
                   " select smin.sample_id,jmin.jarulek_nev,smin.ertek,smin.pertek  from samp_miner smin  LEFT JOIN "
                   "jarulekt jmin ON jmin.jarulek_kod = smin.jarulek_kod where smin.sample_id in (") +
               list + QStringLiteral(" order by smin.sample_id");
    case Child::MineralsCl:
        return QStringLiteral(
                   " select sc.sample_id,jtcl.jarulek_nev,sc.ertek,sc.pertek  from samp_cl sc  LEFT JOIN jarulekt jtcl ON "
                   "jtcl.jarulek_kod = sc.jarulek_kod where sc.sample_id in (") +
               list + QStringLiteral(" order by sc.sample_id");
    case Child::Conservation:
        return QStringLiteral(
                   "select sk.sample_id,konzt.konz_nev from samp_konz sk  LEFT JOIN konzt ON konzt.konz_id = sk.konz_id "
                   "where sk.sample_id in (") +
               list + QStringLiteral(" order by sk.sample_id");
    }
    // Reached only for a value outside the enumerators, and gives an empty statement.
    return {};
}

QString workbookSampleStatement(const Groups& g, const QString& ids)
{
    // The workbook form labels its own columns in quotes instead of reusing sampleColumns, and
    // adds other type, description and geological unit.
    QString s = QStringLiteral(
        "select samplet.sample_id as \"Sample key\", samplet.sample_name as \"Name\", mint_jel.mint_jelnev as \"Type\","
        " samplet.other_type as \"Other type\", samplet.short_d as \"Short description\","
        " samplet.description as \"Description\", samplet.date_of_sam as \"Date of sampling\","
        " localityt.loc_name as \"Locality\", artefactt.art_name as \"Artefact\", geo_un.geo_nev as \"Geological unit\"");
    if (g.has(Group::ExternalId)) s += QStringLiteral(", samplet.ext_ident as \"External identifier\"");
    if (g.has(Group::Locality)) s += QLatin1String(localityColumns);
    if (g.has(Group::Artefact)) s += QLatin1String(artefactColumns);
    // Storage and sampler columns get readable quoted headers here instead of the labels in
    // storageColumns and sampledByColumns.
    if (g.has(Group::Storage))
        s += QStringLiteral(", addszemelynev(samplet.tnev_kod) as \"Storage place person\","
                            " addlabornev(samplet.tlabor_kod) as \"Storage place institute\"");
    if (g.has(Group::SampledBy))
        s += QStringLiteral(", addszemelynev(samplet.sznev_kod) as \"Sampler\","
                            " addlabornev(samplet.szlabor_kod) as \"Sampler's institute\"");
    if (g.has(Group::Isotopes)) s += QLatin1String(isotopeColumns);
    if (g.has(Group::ColorFabric))
        s += QStringLiteral(", colort.color_name as \"Colour\", boundt.bound_name, fabrict.fabric_name,"
                            " fabtypet.fabtype_name, samplet.mgs");
    // the measured values under their group's name: a bare "h" or "w" would be read
    // back as an element
    if (g.has(Group::Esr)) s += labelled(esrColumns, QStringLiteral("ESR"));
    // The slash in "FA/QTA" sits inside the quoted alias, so it is simply part of the header.
    if (g.has(Group::FaQta)) s += labelled(faqtaColumns, QStringLiteral("FA/QTA"));
    if (g.has(Group::Physical)) s += QLatin1String(physicalColumns);
    // geo_un is joined only in this statement, for its "Geological unit" column.
    s += oneRowJoins(g) + QStringLiteral(" LEFT JOIN geo_un ON geo_un.geo_id = samplet.geo_id");
    if (g.has(Group::Physical)) s += QLatin1String(physicalJoin);
    // Ordered by sample key, the same leading order as the analysis and value statements.
    return s + where(ids) + QStringLiteral(" order by samplet.sample_id");
}

// Rows go back to their samples by name with locality or artefact, which hold in
// another database too; the key is there for the reader, under a header the
// import does not take for a key.
QString workbookAnalysisStatement(const QString& ids)
{
    // The inner join on samplet drops an analysis whose sample row is missing. The trailing,
    // unaliased alkmet_id is the same key that workbookValueStatement returns beside each value,
    // and both statements order by (sample, alkmet_id).
    return QStringLiteral(
               "select am.sample_id as \"Key of the sample\", s.sample_name as \"Name\", l.loc_name as \"Locality\","
               " a.art_name as \"Artefact\", m.metod_name as \"Method\", lb.labor_nev as \"Institute\","
               " am.date as \"Date of analysis\", am.external_id as \"External ID\", am.alkmet_id"
               " from alk_met am join samplet s on s.sample_id = am.sample_id"
               " left join localityt l on l.locality_id = s.locality_id_ref left join artefactt a on a.art_id = s.art_id"
               " left join metodt m on m.metod_id = am.met_id left join labort lb on lb.labor_kod = am.labor_kod"
               " where am.sample_id in (") +
           ids + QStringLiteral(") order by am.sample_id, am.alkmet_id");
}

QString workbookElementStatement(const QString& ids)
{
    // Only elements with at least one non-null value among the chosen samples. Rows with oxidos =
    // 'O' sort first (desc puts true before false), then come rendszam and elem_kod.
    return QStringLiteral(
               "select e.elem_kod, e.elem_nev, e.oxidos = 'O' as oxide from elemt e where e.elem_kod in"
               " (select me.elem_kod from met_elem me join alk_met am on am.alkmet_id = me.alkmet_id"
               " where me.ertek is not null and am.sample_id in (") +
           ids + QStringLiteral(")) order by e.oxidos = 'O' desc, e.rendszam, e.elem_kod");
}

QString workbookValueStatement(const QString& ids)
{
    // Null values are left out. Ordered by (sample, alkmet_id) like the analysis statement, with
    // no order among the values of one analysis.
    return QStringLiteral(
               "select am.sample_id, am.alkmet_id, me.elem_kod, me.ertek from met_elem me"
               " join alk_met am on am.alkmet_id = me.alkmet_id where me.ertek is not null and am.sample_id in (") +
           ids + QStringLiteral(") order by am.sample_id, am.alkmet_id");
}

std::vector<Group> workbookSheetGroups(const Groups& g)
{
    // Keeps the chosen groups among these five, always in this order, whatever order the flags are
    // in.
    std::vector<Group> out;
    for (Group k : {Group::MineralsMic, Group::MineralsMac, Group::MineralsCl, Group::Conservation, Group::Literature})
        if (g.has(k)) out.push_back(k);
    return out;
}

QString workbookGroupStatement(Group g, const QString& ids)
{
    // Only the key and the name lead each row. These statements join from samplet alone, without
    // baseJoins, since each group's joins reach back to samplet.
    QString s = QStringLiteral("select samplet.sample_id as \"Sample key\", samplet.sample_name as \"Name\"");
    QString joins, present;
    switch (g) {
    case Group::MineralsMic:
        s += QLatin1String(micColumns);
        joins = QLatin1String(micJoins);
        present = QStringLiteral("samp_miner.sample_id is not null");
        break;
    case Group::MineralsMac:
        s += QLatin1String(macColumns);
        joins = QLatin1String(macJoins);
        present = QStringLiteral("samp_miner_mac.sample_id is not null");
        break;
    case Group::MineralsCl:
        s += QLatin1String(clColumns);
        joins = QLatin1String(clJoins);
        present = QStringLiteral("samp_cl.sample_id is not null");
        break;
    case Group::Conservation:
        s += QLatin1String(conservationColumns);
        joins = QLatin1String(conservationJoins);
        present = QStringLiteral("samp_konz.sample_id is not null");
        break;
    case Group::Literature:
        s += QLatin1String(literatureColumns);
        joins = QLatin1String(literatureJoins);
        // A sample is kept when any of the four literature subqueries found a row for it.
        present = QStringLiteral("coalesce(jj.lit_id, mo.lit_id, bc.lit_id, ot.lit_id) is not null");
        break;
    // Any other group has no statement of this kind and gets an empty string.
    default: return {};
    }
    // present drops samples with no row in the group. A sample with no samp_cl row gives no CL
    // line here, where a plain left join would give one with empty values.
    return s + QStringLiteral(" FROM samplet") + joins + where(ids) + QStringLiteral(" and ") + present +
           QStringLiteral(" order by samplet.sample_id");
}

QString childElement(Child c)
{
    // The tag names the XML form uses for each kind of child row.
    switch (c) {
    case Child::Methods: return QStringLiteral("METHODE");
    case Child::Elements: return QStringLiteral("ELEMENT");
    case Child::MineralsMac: return QStringLiteral("MACROSCOPICAL_INV");
    case Child::MineralsMic: return QStringLiteral("MICROSCOPICAL_INV");
    case Child::MineralsCl: return QStringLiteral("CL_INV");
    case Child::Conservation: return QStringLiteral("CONSERVATION");
    }
    return {};
}

std::vector<Child> childrenOf(const Groups& g)
{
    // Elements come only with Methods, because their rows hang on analyses. This order, Methods,
    // Elements, MineralsMac, MineralsMic, MineralsCl, Conservation, is the order of the child
    // elements inside each SAMPLE.
    std::vector<Child> out;
    if (g.has(Group::Methods)) {
        out.push_back(Child::Methods);
        if (g.has(Group::Elements)) out.push_back(Child::Elements);
    }
    if (g.has(Group::MineralsMac)) out.push_back(Child::MineralsMac);
    if (g.has(Group::MineralsMic)) out.push_back(Child::MineralsMic);
    if (g.has(Group::MineralsCl)) out.push_back(Child::MineralsCl);
    if (g.has(Group::Conservation)) out.push_back(Child::Conservation);
    return out;
}

}  // namespace exchange
