/*
 * Maps database tables and columns to the captions users see when changes are shown. A field
 * lookup tries, in order: captions registered at run time by addFieldCaptions, the built-in entry
 * for that exact table and column, the same column's entry for any table, and finally the raw
 * column name. The built-in entries also mark key columns, which are left out when a whole row is
 * added or deleted. Table captions come from a second list, searched in order, and fall back to
 * the table name.
 */
#include "core/history/captions.h"

#include <QHash>

namespace core {
namespace {

// Yes is the default in Caption, so most entries leave it out.
enum class Listed { Yes,
                    No };

// One built-in entry. fieldCaption decodes the caption as UTF-8, which matters for captions such
// as "±", "δ13C vs PDB (‰)" and "δ18O vs PDB (‰)".
struct Caption {
    // An empty table puts the entry under the key ".column", which find uses when no exact table
    // entry exists.
    const char* table;  // "" any table
    const char* column;
    const char* caption;
    Listed listed = Listed::Yes;  // No: a key an added or deleted row does not list
};

// Written as the fourth field of each key entry; the entries that leave it out take Listed::Yes.
constexpr Listed key = Listed::No;

// The fields by the captions of the windows that edit them (their labels without the
// colon, spelled out where the label is an abbreviation). A column of a table with
// no row of its own takes the row of any table ("" table).
const Caption captions[] = {
    // the keys of the records rows belong to: the window shows the record already
    {"", "sample_id", "Sample", key},
    {"", "sampl_id", "Sample", key},
    {"", "meres_id", "Measurement", key},
    {"", "alkmet_id", "Analysis", key},
    {"", "import_batch", "Import", key},

    // fields that mean the same wherever they stand
    {"", "sample_name", "Sample name"},
    {"", "mint_jel", "Sample type"},
    {"", "other_type", "Other type"},
    {"", "short_d", "Short description"},
    {"", "description", "Description"},
    {"", "date_of_sam", "Date of sampling"},
    {"", "locality_id", "Locality"},
    {"", "geo_id", "Geological unit"},
    {"", "art_id", "Artefact"},
    {"", "tnev_kod", "Stored by"},
    {"", "tlabor_kod", "Storing institute"},
    {"", "sznev_kod", "Sampled by"},
    {"", "szlabor_kod", "Sampling institute"},
    {"", "color_id", "Colour"},        // as the components' pages name it
    {"samplet", "color_id", "Color"},  // as the sample's own page names it
    {"", "ral_id", "RAL"},
    {"", "munsell_id", "Munsell"},
    {"", "bound_id", "Boundary shape"},
    {"", "fabric_id", "Fabric"},
    {"", "fabtype_id", "Fabric type"},
    {"", "letre_user", "Created by"},
    {"", "letre_date", "Created"},
    {"", "letre_dat", "Created"},
    {"", "letre_datum", "Created"},
    {"", "nev_kod", "Person"},
    {"", "labor_kod", "Institute"},
    {"", "labor_id", "Institution"},
    {"", "jarulek_kod", "Mineral"},
    {"", "is_kod", "Isotope"},
    {"", "elem_kod", "Element"},
    {"", "konz_id", "Conservation substance"},
    {"", "lit_id", "Publication"},
    {"", "kor_id", "Geological time"},
    {"", "met_id", "Method"},
    {"", "orszag_kod", "Country"},
    {"", "varos_kod", "City"},
    {"", "iranyitosz", "Zip code"},
    {"", "utca_hazsz", "Street, number"},
    {"", "ertek", "Value"},
    {"", "pertek", "Percent"},
    {"", "value", "Value"},
    {"", "pm", "±"},
    {"", "component", "Component"},
    {"", "size", "Size (mm)"},
    {"", "freq_id", "Frequency"},

    // the sample: identification, colour, isotope values and the sections' descriptions
    {"samplet", "sample_id", "Sample ID", key},
    {"samplet", "ext_ident", "IGSN/Inv."},
    {"samplet", "mgs", "MGS in mm"},
    {"samplet", "d13c", "δ13C vs PDB (‰)"},
    {"samplet", "d18o", "δ18O vs PDB (‰)"},
    {"samplet", "caco3", "%CaCo3"},
    {"samplet", "calc_dol", "Calcite/dolomite"},
    {"samplet", "sr87", "87Sr/86Sr"},
    {"samplet", "sr87_pm", "87Sr/86Sr ±"},
    {"samplet", "konz_desc", "Conservation description"},
    {"samplet", "mac_desc", "Macroscopical description"},
    {"samplet", "mic_desc", "Microscopical description"},
    {"samplet", "cl_desc", "Cathodoluminescence description"},
    {"samplet", "xrd_desc", "X-ray diffraction description"},
    {"samplet", "ir_desc", "Infrared description"},

    // measurements and analyses
    {"meresek", "meres_id", "Measurement", key},
    {"meresek", "id", "Sample", key},
    {"meresek", "tipus", "Measurement type"},
    {"meresek", "datum", "Date"},
    {"meresek", "mit_mer", "Measured material"},
    {"meresek", "meres_nev", "Names"},
    {"meres_sampl_cl", "msc_id", "ID", key},
    {"meres_sampl_cl", "megjegyzes", "Comment"},
    {"alk_met", "external_id", "External ID"},
    {"alk_met", "date", "Date"},
    {"met_elem", "metelem_id", "ID", key},
    {"samp_miner", "samp_miner_id", "ID", key},
    {"samp_miner_mac", "samp_miner_id", "ID", key},
    {"samp_cl", "samp_cl_id", "ID", key},
    {"samp_xrd", "samp_xrd_id", "ID", key},
    {"samp_ir", "samp_ir_id", "ID", key},
    {"samp_isotop", "samp_is_id", "ID", key},
    {"phisical_prop", "phis_id", "ID", key},
    {"esrt", "esr_id", "ID", key},
    {"faqta", "fa_id", "ID", key},
    {"mint_lit", "mintl_id", "ID", key},
    {"mint_lit", "type", "Section"},
    {"kepekt", "kep_id", "ID", key},
    {"kepekt", "kep", "Picture"},
    {"kepekt", "kepnev", "Name"},
    {"kepekt", "szoveg", "Description"},
    {"kepekt", "csoport", "Category"},

    // macroscopic and microscopic descriptions
    {"macroscop_desc", "surface", "Surface"},
    {"macroscop_desc", "bulk", "Bulk"},
    {"macroscop_desc", "color_id", "Matrix colour"},
    {"macroscop_desc", "munsell_id", "Matrix Munsell"},
    {"macroscop_desc", "ori_id", "Orientation"},
    {"macroscop_desc", "por_id", "Porosity"},
    {"microscop_desc", "homogen", "Matrix"},
    {"microscop_desc", "matrix_com", "Matrix comments"},
    {"microscop_desc", "npcom", "Non plastic comments"},
    {"microscop_desc", "surface_desc", "Surface"},
    {"microscop_desc", "bulk_desc", "Bulk"},
    {"sample_macr_komp", "macr_komp_id", "ID", key},
    {"sample_micr_komp", "micr_komp_id", "ID", key},

    // people and institutions
    {"szemelyt", "nev_kod", "ID", key},
    {"szemelyt", "nem", "Gender"},
    {"szemelyt", "fokozat", "Title"},
    {"szemelyt", "firstname", "First name"},
    {"szemelyt", "lastname", "Last name"},
    {"szemelyt", "middle", "Middle initials"},
    {"szemelyt", "osszefogl", "Description"},
    {"szemelyt", "munkakor", "Scope of activities"},
    {"elerheto", "eler_kod", "ID", key},
    {"elerheto", "nev_kod", "Person", key},
    {"elerheto", "eler_megnev", "Availability type"},
    {"elerheto", "eler", "Availability"},
    {"labort", "labor_kod", "ID", key},
    {"labort", "labor_nev", "Institution"},
    {"illetekes", "illetek_kod", "ID", key},
    {"illetekes", "labor_kod", "Institution", key},

    // places
    {"orszagt", "orszag_kod", "ID", key},
    {"orszagt", "orszag_nev", "Country"},
    {"varost", "varos_kod", "ID", key},
    {"varost", "varos_nev", "City"},
    {"localityt", "locality_id", "ID", key},
    {"localityt", "loc_name", "Locality name"},
    {"localityt", "region", "Geological unit"},
    {"localityt", "kont_kod", "Continent"},
    {"localityt", "date_added", "Date added"},
    {"localityt", "cen_lat", "Centroid latitude"},
    {"localityt", "cen_lon", "Centroid longitude"},
    {"localityt", "min_lat", "Minimum latitude"},
    {"localityt", "min_lon", "Minimum longitude"},
    {"localityt", "max_lat", "Maximum latitude"},
    {"localityt", "max_lon", "Maximum longitude"},
    {"localityt", "upward", "Upward nest."},
    {"localityt", "geodat", "Geodetic datum"},
    {"loc_nev", "locnev_id", "ID", key},
    {"loc_nev", "loc_name", "Alternative name"},
    {"loc_nev", "locality_id", "Locality", key},

    // artefacts
    {"artefactt", "art_id", "ID", key},
    {"artefactt", "art_name", "Art name"},
    {"artefactt", "width", "Width"},
    {"artefactt", "length", "Length"},
    {"artefactt", "depth", "Depth"},
    {"artefactt", "weight", "Weight"},
    {"artefactt", "tip_mat", "Typical material"},
    {"artefactt", "tip_age", "Probable age"},
    {"artefactt", "dateadd", "Date added"},
    {"art_nev", "artnev_id", "ID", key},
    {"art_nev", "art_name", "Alternative name"},
    {"art_nev", "art_id", "Artefact", key},

    // literature
    {"journalt", "journal_id", "ID", key},
    {"journalt", "journal_name", "Journal"},
    {"litt", "lit_id", "ID", key},
    {"litt", "fajta", "Kind"},
    {"litt", "title", "Title"},
    {"litt", "authors", "Author(s)"},
    {"litt", "editors", "Editor(s)"},
    {"litt", "mnemonic", "Literature mnemonic"},
    {"litt", "keywords", "Keywords"},
    {"litt", "abstract", "Abstract"},
    {"litt", "journal", "Journal name"},
    {"litt", "jb_id", "Journal or book"},
    {"litt", "volume", "Volume"},
    {"litt", "band", "Issue"},
    {"litt", "page", "Page(s)"},
    {"litt", "year", "Year"},
    {"litt", "cim_k", "Monography"},
    {"litt", "publisher", "Publisher"},
    {"litt", "placeofp", "Place of the publishing"},
    {"litt", "year_k", "Year of the book"},
    {"litt", "web", "Other"},
    {"litt", "doi", "DOI"},
    {"litt", "url", "URL"},

    // geology
    {"korok", "kor_id", "ID", key},
    {"korok", "kor_nev", "Geologic time"},
    {"korok", "kor_papa", "Parent"},
    {"korok", "sorrend", "Order"},
    {"mgrade", "mgrade_id", "ID", key},
    {"mgrade", "mgrade_nev", "Metamorphic grade"},
    {"geo_un", "geo_id", "ID", key},
    {"geo_un", "geo_nev", "Geological unit"},
    {"geo_un", "geo_papa", "Geo. papa"},
    {"geo_un", "age_of_pr", "Age of primary"},
    {"geo_un", "met_grade", "Metamorphic grade"},
    {"geoun_kor", "geo_id", "Geological unit", key},
    {"geoun_kor", "kor_id", "Metamorphic age"},

    // chemistry and methods
    {"elemt", "elem_kod", "ID", key},
    {"elemt", "elem_inev", "Element"},
    {"elemt", "elem_nev", "Element name"},
    {"elemt", "oxidos", "Oxide"},
    {"elemt", "rendszam", "Atomic number"},
    {"isotopt", "is_kod", "ID", key},
    {"isotopt", "is_inev", "Isotop"},
    {"isotopt", "is_nev", "Isotope name"},
    {"isotopt", "radiogen", "Radiogene"},
    {"metodt", "metod_id", "ID", key},
    {"metodt", "metod_name", "Metod"},
    {"met_elem_megfelel", "met_id", "Method", key},
    {"meres_modszer", "met_id", "ID", key},
    {"meres_modszer", "tipus", "Measurement type"},
    {"meres_modszer", "met_nev", "Methode"},
    {"jarulekt", "jarulek_kod", "ID", key},
    {"jarulekt", "jarulek_nev", "Mineral"},

    // the simple lists
    {"colort", "color_id", "ID", key},
    {"colort", "color_name", "Color"},
    {"boundt", "bound_id", "ID", key},
    {"boundt", "bound_name", "Boundary shape"},
    {"fabrict", "fabric_id", "ID", key},
    {"fabrict", "fabric_name", "Fabric"},
    {"fabtypet", "fabtype_id", "ID", key},
    {"fabtypet", "fabtype_name", "Fabric type"},
    {"konzt", "konz_id", "ID", key},
    {"konzt", "konz_nev", "Conservation substance"},
    {"munsellt", "munsell_id", "ID", key},
    {"munsellt", "munsell_kod", "Munsell"},
    {"ralt", "ral_id", "ID"},  // typed by the user
    {"ralt", "color", "Color"},
    {"ralt", "abl", "ABL"},
    {"ralt", "part", "PART"},

    // users, the notice board, imports
    {"users", "user_id", "ID", key},
    {"users", "user_name", "User name"},
    {"users", "password", "Password"},
    {"users", "teljnev", "Full name"},
    {"users", "jog", "Rights"},
    {"uzenofal", "uzenet_id", "ID", key},
    {"uzenofal", "iro", "Written by"},
    {"uzenofal", "uzenet", "Message"},
    {"uzenofal", "datum", "Date"},
    {"uzenofal", "torolt", "Deleted"},
    {"import_batch", "batch_id", "Batch", key},
    {"import_batch", "kind", "Kind"},
    {"import_batch", "user_id", "User"},
    {"import_batch", "imported_at", "Imported"},
    {"import_batch", "xact_id", "Transaction"},
    {"import_batch", "file_name", "File"},
    {"import_batch", "checksum", "Checksum"},
    {"import_batch", "mapping", "Mapping"},
    {"import_batch", "rows_good", "Good rows"},
    {"import_batch", "rows_faulty", "Faulty rows"},
    {"import_batch", "samples", "Samples"},
    {"import_batch", "analyses", "Analyses"},
    {"import_batch", "undone_at", "Undone"},
    {"import_batch", "undone_by", "Undone by"},
};

// A whole table's caption, as returned by tableCaption.
struct TableName {
    const char* table;
    const char* caption;
};

// Matched by exact name in list order; a table not listed here is shown under its own name. Some
// captions repeat: both loc_nev and art_nev read "Alternative name", and both samp_konz and konzt
// read "Conservation substance".
const TableName tables[] = {
    {"samplet", "Sample"},
    {"meresek", "Measurement"},
    {"meres_nev", "Person of a measurement"},
    {"meres_sampl_cl", "Cathodoluminescence comment"},
    {"alk_met", "Chemical analysis"},
    {"alkmet_nev", "Person of an analysis"},
    {"met_elem", "Analysed value"},
    {"samp_miner", "Mineral (microscopic)"},
    {"samp_miner_mac", "Mineral (macroscopic)"},
    {"samp_cl", "Mineral (cathodoluminescence)"},
    {"samp_xrd", "Mineral (XRD)"},
    {"samp_ir", "Mineral (IR)"},
    {"samp_isotop", "Isotope value"},
    {"phisical_prop", "Physical properties"},
    {"esrt", "ESR"},
    {"faqta", "FA/QTA"},
    {"samp_konz", "Conservation substance"},
    {"mint_lit", "Literature link"},
    {"kepekt", "Picture"},
    {"macroscop_desc", "Macroscopic description"},
    {"microscop_desc", "Microscopic description"},
    {"sample_macr_komp", "Macroscopic component"},
    {"sample_micr_komp", "Microscopic component"},
    {"orszagt", "Country"},
    {"varost", "City"},
    {"szemelyt", "Person"},
    {"elerheto", "Contact"},
    {"labort", "Institute"},
    {"illetekes", "Contact person"},
    {"localityt", "Locality"},
    {"loc_nev", "Alternative name"},
    {"artefactt", "Artefact"},
    {"art_nev", "Alternative name"},
    {"journalt", "Journal"},
    {"litt", "Publication"},
    {"korok", "Geological time"},
    {"mgrade", "Metamorphic grade"},
    {"geo_un", "Geological unit"},
    {"geoun_kor", "Metamorphic age"},
    {"elemt", "Element"},
    {"isotopt", "Isotope"},
    {"metodt", "Analysis method"},
    {"met_elem_megfelel", "Element of a method"},
    {"meres_modszer", "Measurement method"},
    {"jarulekt", "Mineral"},
    {"colort", "Color"},
    {"boundt", "Boundary shape"},
    {"fabrict", "Fabric"},
    {"fabtypet", "Fabric type"},
    {"konzt", "Conservation substance"},
    {"munsellt", "Munsell colour"},
    {"ralt", "RAL colour"},
    {"users", "User"},
    {"uzenofal", "Message"},
    {"import_batch", "Import"},
};

// the captions rooms add from their own field tables, by "table.column"
QHash<QString, QString>& added()
{
    // Created on first use and kept for the program's life. QHash::insert replaces the value of an
    // existing key, so registering the same table and column again keeps only the latest caption.
    static QHash<QString, QString> h;
    return h;
}

// For example, ("samplet", "color_id") gives "samplet.color_id", and an empty table gives
// ".color_id", the key for any table.
QString addedKey(const QString& table, const QString& column) { return table + QLatin1Char('.') + column; }

// Returns null when neither the exact key nor the any-table key exists. For example, ("samplet",
// "color_id") finds "Color", while ("macroscop_desc", "color_id") finds "Matrix colour".
// ("sample_macr_komp", "color_id") has no exact entry, so it falls back to ".color_id" and gives
// "Colour".
const Caption* find(const QString& table, const QString& column)
{
    // by "table.column", and ".column" for the rows of any table; read once per field
    // of every change shown, so by hash rather than through the table
    static const QHash<QString, const Caption*> index = [] {
        QHash<QString, const Caption*> h;
        // The entries point into the static array, which lives as long as the index does. If a key
        // repeated, insert would keep the later entry.
        for (const Caption& c : captions) h.insert(addedKey(QString::fromLatin1(c.table), QString::fromLatin1(c.column)), &c);
        return h;
    }();
    const Caption* c = index.value(addedKey(table, column));
    // The exact table entry is tried first, so a table-specific caption overrides the one shared
    // by every table.
    return c ? c : index.value(addedKey(QString(), column));
}

}  // namespace

// Captions registered at run time win over built-in ones for the same table and column. When
// neither source has an entry, the column name itself is returned; an unknown column "foo" shows
// as "foo".
QString fieldCaption(const QString& table, const QString& column)
{
    // A registered caption matches only its exact table and never serves as an any-table fallback.
    const auto a = added().constFind(addedKey(table, column));
    if (a != added().constEnd()) return *a;
    const Caption* c = find(table, column);
    return c ? QString::fromUtf8(c->caption) : column;
}

// Consults the same sources as fieldCaption, so it is true exactly when fieldCaption finds an
// entry rather than falling back to the column name.
bool hasFieldCaption(const QString& table, const QString& column)
{
    return added().contains(addedKey(table, column)) || find(table, column) != nullptr;
}

// Only a built-in entry marked as a key leaves a column out. A registered caption, or a column
// with no entry at all, is listed. For example, ("meresek", "meres_id") is a key and is not
// listed, ("meresek", "datum") is listed, and ("samp_konz", "konz_id") falls back to ".konz_id",
// which is listed.
bool listedWhenAddedOrDeleted(const QString& table, const QString& column)
{
    if (added().contains(addedKey(table, column))) return true;
    const Caption* c = find(table, column);
    return !c || c->listed == Listed::Yes;
}

// Scans the table list in order. An unknown table returns its own name unchanged.
QString tableCaption(const QString& table)
{
    for (const TableName& t : tables)
        if (table == QLatin1String(t.table)) return QString::fromUtf8(t.caption);
    return table;
}

// True when the list has an entry for the table, judged by the caption differing from the name; no
// listed caption equals its table name.
bool hasTableCaption(const QString& table) { return tableCaption(table) != table; }

// Each pair is (column, caption) and is stored under "table.column". Calling again for the same
// column replaces its caption. Captions registered here override the built-in ones, and their
// columns are always listed when a row is added or deleted.
void addFieldCaptions(const QString& table, const std::vector<std::pair<QString, QString>>& captions)
{
    for (const auto& [column, caption] : captions) added().insert(addedKey(table, column), caption);
}

}  // namespace core
