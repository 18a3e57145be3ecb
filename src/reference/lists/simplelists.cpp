/*
 * Holds the descriptions of the simple reference lists. named() sets the shared table, key, name
 * field and load statement. build() adjusts them table by table, and buildQuantityNames() makes
 * the pick-only quantity-name list. Both are built once, on first use, into function statics and
 * returned by reference. Because of that, pointers from findList stay valid for the rest of the
 * program. findList searches the simple lists, then the quantity-name list, and returns null when
 * no class name matches.
 */
#include "reference/lists/simplelists.h"

#include "core/messages.h"
#include "db/sqltext.h"

namespace reference {
namespace {

using C = db::GridColumn;
using P = ParamSource;

// the usual list: "select * from <table> order by upper(<name>)", Tpwait everywhere,
// the name as a trimmed literal, the changed-record check before an UPDATE
RefDesc named(QString table, QString key, QString name, QString label)
{
    // Only table, key, one name field and the load statement are set here; everything else keeps
    // the RefDesc defaults.
    RefDesc d;
    d.table = table;
    d.key = key;
    d.fields = {{name, label, db::indexedTextLimit}};  // the names are unique
    // sortClause sits between "upper(" and ")", so a title click that replaces it still sorts
    // case-blind on the clicked column.
    d.loadHead = QStringLiteral("select * from ") + table + QStringLiteral(" order by upper(");
    d.sortClause = name;
    d.loadTail = QStringLiteral(")");
    return d;
}

std::vector<RefDesc> build()
{
    std::vector<RefDesc> all;

    {  // country
        RefDesc d = named("orszagt", "orszag_kod", "orszag_nev", "Country:");
        d.launcher = "orszagtorzs";
        // An integer slot makes "Ok" hand back the key as a number, with empty becoming "0".
        d.slot = SlotType::Integer;
        d.listClass = "Torszagt";
        d.listCaption = "Country";
        d.columns = {C{"orszag_kod", "Id", 50}, C{"orszag_nev", "Country", 180}};
        // The name column starts 220 wide instead of the 180 given in columns.
        d.createWidths = {50, 220};
        d.editClass = "Torszagmf";
        d.editCaption = "Country(Edit)";
        d.emptyChecks = {{1, msg::countryMissingProp}};
        all.push_back(d);
    }
    {  // city
        RefDesc d = named("varost", "varos_kod", "varos_nev", "City:");
        d.launcher = "varostorzs";
        d.slot = SlotType::Integer;
        d.listClass = "Tvarost";
        d.listCaption = "City";
        // The same statement as named() would build, but upper() is now inside sortClause, so a
        // reloading title click replaces it with the bare column name.
        d.loadHead = "select * from varost order by ";
        d.sortClause = "upper(varos_nev)";
        d.loadTail = "";
        d.columns = {C{"varos_kod", "ID", 45}, C{"varos_nev", "City", 190}};
        d.editClass = "Tvarosm";
        d.editCaption = "City(Edit)";
        d.emptyChecks = {{1, msg::localityMissingProp}};
        all.push_back(d);
    }
    {  // boundary shape: ordered as the server compares, without upper
        RefDesc d = named("boundt", "bound_id", "bound_name", "Boundary shape:");
        d.launcher = "boundtorzs";
        d.listClass = "Tboundt";
        d.listCaption = "Boundary shape";
        // The head and tail drop upper(, so the statement orders by the plain bound_name kept from
        // named().
        d.loadHead = "select * from boundt order by ";
        d.loadTail = "";
        d.columns = {C{"bound_id", "ID", 50}, C{"bound_name", "Boundary shape", 160}};
        // Editing asks jogell for these rights; lists with an empty editRights edit without a
        // check.
        d.editRights = "ABCD";
        d.listWait = Wait::Proc;
        d.editClass = "Tboundm";
        d.editCaption = "Boundary shape(Edit)";
        d.emptyChecks = {{1, msg::boundaryShapeEmpty}};
        all.push_back(d);
    }
    {  // fabric type
        RefDesc d = named("fabtypet", "fabtype_id", "fabtype_name", "Fabric :");
        d.launcher = "fabrictypetorzs";
        d.listClass = "Tfabtypet";
        d.listCaption = "Fabric Type";
        d.columns = {C{"fabtype_id", "Id", 50}, C{"fabtype_name", "Fabric Type", 160}};
        d.editClass = "Tfabtypem";
        d.editCaption = "Fabric Type(Edit)";
        d.emptyChecks = {{1, msg::fabricTypeEmpty}};
        all.push_back(d);
    }
    {  // fabric
        RefDesc d = named("fabrict", "fabric_id", "fabric_name", "Fabric:");
        d.launcher = "fabrictorzs";
        d.listClass = "Tfabrict";
        d.listCaption = "Fabric";
        d.columns = {C{"fabric_id", "Id", 50}, C{"fabric_name", "Fabric", 170}};
        d.editClass = "Tfabricm";
        d.editCaption = "Fabric(Edit)";
        d.emptyChecks = {{1, msg::fabricEmpty}};
        all.push_back(d);
    }
    {  // colour: deleting needs C or D
        RefDesc d = named("colort", "color_id", "color_name", "Color:");
        d.launcher = "colortorzs";
        d.listClass = "Tcolort";
        d.listCaption = "Color";
        d.columns = {C{"color_id", "Id", 50}, C{"color_name", "Color", 160}};
        // Deleting asks jogell for these rights.
        d.deleteRights = "CD";
        // If the list could not be read, "Ok" shows a plain "Error" instead of picking.
        d.okFailure = OkFailure::PlainError;
        d.editClass = "Tcolorm";
        d.editCaption = "Color(Edit)";
        d.emptyChecks = {{1, msg::colourEmpty}};
        all.push_back(d);
    }
    {  // chemical analysis method
        RefDesc d = named("metodt", "metod_id", "metod_name", "Metod:");
        d.launcher = "metodtorzs";
        d.listClass = "Tmetodt";
        d.listCaption = "Metods";
        d.columns = {C{"metod_id", "Id", 50}, C{"metod_name", "Metod", 170}};
        d.editClass = "Tmetodm";
        d.editCaption = "Metod(Edit)";
        d.emptyChecks = {{1, msg::methodEmpty}};
        all.push_back(d);
    }
    {  // mineral: the widths are set once, at creation
        RefDesc d = named("jarulekt", "jarulek_kod", "jarulek_nev", "Mineral:");
        d.launcher = "mineraltorzs";
        d.listClass = "Tjarulekt";
        d.listCaption = "Mineral";
        d.columns = {C{"jarulek_kod", "Id", 50}, C{"jarulek_nev", "Mineral", 130}};
        // The widths are not pushed back after each read, so widths the user resizes stay until
        // the window is rebuilt.
        d.widthsAfterLoad = false;
        d.editClass = "Tjarulekm";
        d.editCaption = "Mineral(Edit)";
        d.emptyChecks = {{1, msg::mineralEmpty}};
        all.push_back(d);
    }
    {  // conservation substance: a fixed order, the key loaded but hidden
        RefDesc d = named("konzt", "konz_id", "konz_nev", "Conservation substance:");
        d.launcher = "konztorzs";
        d.listClass = "Tkonzt";
        d.listCaption = "Conversation";
        // An empty sortClause leaves the order fixed in the head.
        d.loadHead = "select * from konzt order by upper(konz_nev)";
        d.sortClause = "";
        d.loadTail = "";
        // The hidden key column is still loaded, so the pick and the delete can read the key from
        // the current row.
        d.columns = {C{"konz_nev", "Conservation ", 130}, C{"konz_id", "Id", 50, false}};
        d.enterIsOk = false;
        d.closeCaption = "Close";
        d.okFailure = OkFailure::ConnectionWarning;
        d.editClass = "Tkonzm";
        d.editCaption = "Conservation substance";
        // The edit window hides its ID field for this list.
        d.idVisible = false;
        d.emptyChecks = {{1, msg::substanceEmpty}};
        all.push_back(d);
    }
    {  // journal: the name column takes the grid's width
        RefDesc d = named("journalt", "journal_id", "journal_name", "Journal:");
        d.launcher = "journaltorzs";
        d.listClass = "Tjournalt";
        d.listCaption = "Journal";
        d.loadHead = "select * from journalt order by ";
        d.sortClause = "upper(journal_name)";
        d.loadTail = "";
        d.columns = {C{"journal_id", "ID", 50}, C{"journal_name", "Journal", 330}};
        d.editRights = "ABCD";
        d.enterIsOk = false;
        d.listWait = Wait::Proc;
        d.editClass = "Tjournalm";
        d.editCaption = "Journal";
        d.idVisible = false;
        d.emptyChecks = {{1, msg::boundaryShapeEmpty}};
        d.rereadWait = Wait::Proc;
        d.saveWait = Wait::Proc;
        all.push_back(d);
    }
    {  // measurement method: one measurement kind at a time, bound values
        RefDesc d = named("meres_modszer", "met_id", "met_nev", "Methode:");
        d.launcher = "meres_modtorzs";
        d.listClass = "Tmeres_modszer";
        d.listCaption = "Method";
        // Only the rows whose tipus equals the bound argument are listed. titleSort off keeps this
        // clause from ever being replaced.
        d.loadHead = "select * from meres_modszer where tipus=:par order by upper(";
        d.sortClause = "upper(met_nev)";
        d.loadTail = ")";
        d.arg = ListArg::Integer;
        d.columns = {C{"met_id", "Id", 50}, C{"met_nev", "Methode", 180}};
        d.enterIsOk = false;
        d.resetFlag = false;
        d.titleSort = false;
        d.listWait = Wait::Proc;
        d.menuArg = "332";  // microscopical mineralogy
        d.editClass = "Tmeres_modm";
        d.editCaption = "Methode edit";
        // The list's argument is passed to the editor, and the insert binds it as tipus.
        d.copyArgToEdit = true;
        d.emptyChecks = {{1, msg::methodEmpty}};
        d.rereadWait = Wait::Window;
        d.saveWait = Wait::Proc;
        d.values = Values::Bound;
        // The update binds the typed name untrimmed and appends the key after "met_id=". The
        // insert binds the argument as an integer and the name trimmed.
        d.update = {"update meres_modszer set met_nev=:par where met_id=", {P{P::Field, 1, false}}, true};
        d.insert = {"insert into meres_modszer (tipus,met_nev) values (:par,:par2)",
                    {P{P::Arg, 0, false}, P{P::Field, 1, true}},
                    false};
        all.push_back(d);
    }
    {  // RAL colour: the user types the key and may change it
        RefDesc d;
        d.table = "ralt";
        d.key = "ral_id";
        d.fields = {{"color", "Color:"}, {"abl", "ABL:"}, {"part", "PART:"}};
        d.launcher = "raltorzs";
        d.listClass = "Tralt";
        d.listCaption = "Ral";
        d.loadHead = "select * from ralt order by ";
        d.sortClause = "ral_id";
        d.columns = {C{"ral_id", "ID", 45}, C{"color", "Color", 100}, C{"abl", "ABL", 45}, C{"part", "PART", 45}};
        d.enterIsOk = false;
        // A double-click always picks, even when the list was opened for browsing.
        d.doubleClick = DoubleClick::Ok;
        d.relocate = false;
        d.listWait = Wait::Proc;
        d.waitOnAddEdit = false;
        d.menuSetsFlag = false;
        d.editClass = "Tralm";
        d.editCaption = "Ral";
        // The user types the key. emptyChecks tests the colour field (index 1) first, then the ID
        // field (index 0).
        d.idField = IdField::Typed;
        d.emptyChecks = {{1, msg::colourEmpty}, {0, msg::idEmpty}};
        d.reread = false;
        d.rereadWait = Wait::None;
        d.saveWait = Wait::Proc;
        d.values = Values::Bound;
        // The typed key is converted through toInteger for the insert.
        d.insert = {"insert into ralt (ral_id,color,abl,part) values (:par,:par2,:par3,:par4)",
                    {P{P::FieldInt, 0}, P{P::Field, 1}, P{P::Field, 2}, P{P::Field, 3}},
                    false};
        // The row is found by the ID as opened (:par5) while ral_id is set to the typed one
        // (:par). Changing the ID field therefore renames the existing row's key.
        d.update = {"update ralt set ral_id=:par, color=:par2,abl=:par3,part=:par4  where ral_id=:par5",
                    {P{P::Field, 0}, P{P::Field, 1}, P{P::Field, 2}, P{P::Field, 3}, P{P::OpenedId, 0}},
                    false};
        all.push_back(d);
    }
    {  // Munsell colour
        RefDesc d = named("munsellt", "munsell_id", "munsell_kod", "Munsell:");
        d.launcher = "munselltorzs";
        d.listClass = "Tmunsellt";
        d.listCaption = "Munsell";
        d.loadHead = "select * from munsellt order by ";
        d.sortClause = "upper(munsell_kod)";
        d.loadTail = "";
        d.columns = {C{"munsell_id", "ID", 45}, C{"munsell_kod", "Munsell", 100}};
        d.enterIsOk = false;
        d.resetFlag = false;
        d.relocate = false;
        d.listWait = Wait::Proc;
        d.waitOnAddEdit = false;
        d.editClass = "Tmunsellm";
        d.editCaption = "Munsell edit";
        // The edit window shows the key but does not let it be typed.
        d.idField = IdField::ReadOnly;
        d.emptyChecks = {{1, msg::countryMissingProp}};
        d.rereadWait = Wait::Proc;
        d.saveWait = Wait::Proc;
        all.push_back(d);
    }
    return all;
}

RefDesc buildQuantityNames()
{
    RefDesc d;
    d.table = "enevek";
    d.key = "tabnev";
    d.fields = {{"megnev", "Name:"}};
    d.launcher = "enevektorzs";
    // slotField is tabnev, although the only grid column is megnev.
    d.slotField = "tabnev";
    d.listClass = "Tenevek";
    d.listCaption = "Name";
    // The text argument binds unchanged as :par, so only names of that tab are listed.
    d.loadHead = "select * from enevek where tab=:par order by megnev";
    d.arg = ListArg::Text;
    d.columns = {C{"megnev", "Name", 230}};
    d.rowHeight = 27;
    // The formula delegate is installed on the megnev column, with formulaFactor as its factor.
    d.formulaField = "megnev";
    // No "Add", "Edit" or "Delete" buttons are made, and the window's minimum start width is 280.
    d.pickOnly = true;
    d.doubleClick = DoubleClick::Ok;
    d.titleSort = false;
    d.relocate = false;
    // An unreadable list answers "Ok" with the "Hiba" message.
    d.okFailure = OkFailure::Hiba;
    return d;
}

}  // namespace

const std::vector<RefDesc>& simpleLists()
{
    // The vector is built on the first call only; C++ makes that initialisation happen once even
    // across threads.
    static const std::vector<RefDesc> all = build();
    return all;
}

const RefDesc& quantityNames()
{
    static const RefDesc d = buildQuantityNames();
    return d;
}

const RefDesc* findList(const QString& listClass)
{
    // The first description with a matching class name wins; the simple lists are searched before
    // the quantity-name list.
    for (const RefDesc& d : simpleLists())
        if (d.listClass == listClass) return &d;
    if (quantityNames().listClass == listClass) return &quantityNames();
    return nullptr;
}

}  // namespace reference
