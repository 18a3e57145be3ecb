#pragma once
// The measurement types of a sample: the one table that the tree, the node
// filters, "New measure" and the measurement delete all read. A type code is
// meresek.tipus and the code of its type node; a measurement node has the type
// code times ten. Each type names the page that shows it, the photo group and
// the literature link type of its measurements, the tables of its own rows (what
// its delete clears beside persons, photos and links) and the node the tree
// returns to after a delete.
//
// Also here: the measured-material codes (meresek.mit_mer) with their texts.

#include <QString>
#include <QStringList>
#include <vector>

namespace samples {

struct MeresType {
    int tipus;              // meresek.tipus, also the code of the type node
    QString caption;        // caption of the type node
    QString page;           // page of the editor that shows the type
    int photoGroup;         // kepekt.csoport of its photos, 0: none
    int linkType;           // mint_lit.type of its literature links
    int parent;             // tree node the type node hangs under (33 or 34)
    QStringList rowTables;  // its own rows, cleared by its delete in this order
    bool spacedDeletes;     // its own deletes end in " ;" rather than ";" (the statement's own blanks)
    int nodeAfterDelete;    // the node selected once one of its measurements is deleted
};

// in tree order: 331 … 335 under "Mineralogical Composition", 341, 342 under
// "Isotopical Investigation"
const std::vector<MeresType>& meresTypes();
// the type of a type node (331) or of a measurement node (3310); nullptr for others
const MeresType* meresTypeOfNode(int code);
inline bool isTypeNode(int code)
{
    const MeresType* t = meresTypeOfNode(code);
    return t && t->tipus == code;
}
inline bool isMeasurementNode(int code)
{
    const MeresType* t = meresTypeOfNode(code);
    return t && t->tipus * 10 == code;
}

// The delete of one measurement of the type with everything that hangs on it, as
// one transaction; :par is the measurement's key.
QString measurementDeleteSql(const MeresType& type);

// the editor's shared photo list (read by the photo section), which the type and
// measurement nodes filter
inline const QString photosDataset = QStringLiteral("photos");

// The photo-list filter of a type node ("csoport=2") or a measurement node
// ("csoport=2 and meres_id=17"); empty for other nodes and for types without photos.
QString measurementPhotoFilter(int code, int id);

// ---- measured material -----------------------------------------------------------

struct MeasuredMaterial {
    int code;      // meresek.mit_mer
    QString text;  // in the dialog's list; listings show the same, except "Other": the free name
};
// "Bulk", "Matrix", "Temper", "Surface", "Other"
const std::vector<MeasuredMaterial>& measuredMaterials();
inline constexpr int otherMaterial = 5;  // the code whose name is typed (meresek.meres_nev)

// The server-side list of the materials (fields ID and nev), as the dialog reads it.
QString materialListSql();
// The listing text of a row's material, computed by the server as the column
// "name"; alias is the table's alias with its dot ("m.", "s.").
QString materialNameSql(const QString& alias);

}  // namespace samples
