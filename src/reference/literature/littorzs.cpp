/*
 * Describes the two literature lists as RefDesc values that share one base from common(): the
 * register with its editor and the book-only picker. Each description is built once, on first use,
 * as a function static. LitList chooses one by its Kind, adds a LitFilterPanel beside the grid,
 * and reloads whenever the panel asks to start or clear the filter. The list SQL always comes from
 * the panel's current filter through litListStatement.
 */
#include "reference/literature/littorzs.h"

#include "reference/literature/litfilter.h"
#include "reference/shared/recordeditor.h"

#include <QShowEvent>

namespace reference {
namespace {

RefDesc common()
{
    using C = db::GridColumn;
    RefDesc d;
    d.table = "litt";
    d.key = "lit_id";
    d.fields = {{"title", "Title:"}};
    d.columns = {C{"ed", "Authors/Editors", 220}, C{"title", "Title", 220}, C{"mnemonic", "Mnemonic", 220}};
    // each column a third of the grid less 15 pixels, at every size
    d.widthsAfterLoad = false;
    d.columnShares = {0, 45, 0, {1.0 / 3, 1.0 / 3, 1.0 / 3}, {}};
    d.listWait = Wait::Window;
    return d;
}

RefDesc buildRegister()
{
    RefDesc d = common();
    d.launcher = "littorzs";
    d.listClass = "Tlitt";
    d.listCaption = "Literature";
    d.editRights = "";  // the editor checks the creator's rights itself
    d.editButtonText = "Show/Edit";
    d.editClass = "Tlitm";
    d.editCaption = "Literature(Edit)";
    return d;
}

RefDesc buildBooks()
{
    RefDesc d = common();
    d.launcher = "littorzs2";
    d.listClass = "Tbookt";
    d.listCaption = "Monography/Book";
    d.pickOnly = true;
    d.doubleClick = DoubleClick::Ok;
    return d;
}

QStringList panelOrder(LitList::Kind kind)
{
    QStringList o = {"Author/Editor:", "Title:", "Year:", "Monography:", "Journal:", "Volume:", "Issue:", "Keywords:", "Abstract:"};
    // Swapping positions 2 and 3 shows "Monography:" before "Year:" in the book list.
    if (kind == LitList::Kind::Books) o.swapItemsAt(2, 3);
    return o;
}

}  // namespace

const RefDesc& litList()
{
    static const RefDesc d = buildRegister();
    return d;
}

const RefDesc& bookList()
{
    static const RefDesc d = buildBooks();
    return d;
}

LitList::LitList(Kind kind, RecordEditor* editor, QWidget* parent)
    : RefList(kind == Kind::Register ? litList() : bookList(), editor, parent), kind_(kind)
{
    filter_ = new LitFilterPanel(panelOrder(kind), this);
    addSidePanel(filter_);
    connect(filter_, &LitFilterPanel::startRequested, this, &LitList::filterStart);
    connect(filter_, &LitFilterPanel::offRequested, this, &LitList::filterOff);
    // The register opens wider than the book list.
    resize(kind == Kind::Register ? 980 : 900, 560);
}

Statement LitList::listStatement() const { return litListStatement(filter_->filter()); }

void LitList::filterStart() { load(); }

void LitList::filterOff()
{
    filter_->clearTexts();
    // the book list keeps the type boxes as the editor set them: a chapter's book
    // stays a book
    if (kind_ == Kind::Register) filter_->tickAll();
    load();
}

void LitList::showEvent(QShowEvent* e)
{
    // Only a show started by the program resets the panel; a spontaneous one, such as restoring
    // the window, keeps what was typed. The book list keeps its type boxes here too.
    if (!e->spontaneous()) {
        filter_->clearTexts();
        if (kind_ == Kind::Register) filter_->tickAll();
    }
    RefList::showEvent(e);
}

}  // namespace reference
