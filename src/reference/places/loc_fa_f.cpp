/*
 * Shows every locality as a searchable tree beside a read-only panel with the selected locality's
 * details, in one of two roles. Maintain adds the map button, the add, edit and delete buttons,
 * and a context menu that drive the locality editor; Upward only picks. Each showing by the
 * program reconnects the queries, reloads continents and rebuilds the tree from three reads.
 * Selecting a node refills the panel from the rows already loaded. "Ok" writes the chosen key to
 * the launcher's slot. After the editor closes, the tree is rebuilt only if the editor emitted
 * saved.
 */
#include "reference/places/loc_fa_f.h"

#include "controls/formrow.h"
#include "controls/searchbar.h"
#include "controls/searchtree.h"
#include "core/datam.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "reference/places/localitymod.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <optional>

namespace reference {
namespace {
// This is a function-local static, so both trees and the two free functions share one
// registration, created on first use.
LocalityMap& mapViewer()
{
    static LocalityMap m;
    return m;
}
}  // namespace

void setLocalityMap(LocalityMap show) { mapViewer() = std::move(show); }
// An empty std::function converts to false, so unregistering disables the Map button at the next
// showing.
bool hasLocalityMap() { return bool(mapViewer()); }

const QString& localityTreeSql()
{
    // l2 is the upward locality's name from the self-join; for a top locality the upward is null,
    // and so is l2.
    static const QString s = QStringLiteral(
        "select localityt.locality_id,localityt.upward,l2.loc_name as l2,localityt.loc_name,localityt.region,"
        "localityt.orszag_kod,orszag_nev,kont_name,localityt.description,localityt.cen_lat,localityt.cen_lon,"
        "localityt.min_lat,localityt.min_lon,localityt.max_lat,localityt.max_lon,localityt.date_added,"
        "localityt.geodat,localityt.letre_user,localityt.letre_dat,users.user_name,users.teljnev from (localityt "
        "left join orszagt on localityt.orszag_kod=orszagt.orszag_kod) left join kontinentt on "
        "kontinentt.kont_kod=localityt.kont_kod left join users on users.user_id=localityt.letre_user left join "
        "localityt l2 on l2.locality_id=localityt.upward order by localityt.upward,localityt.loc_name");
    return s;
}

QString deleteLocalityQuestion(const QString& name)
{
    // For the name Lake, the result is the confirmDelete text followed by ("Lake"): a blank, a
    // parenthesis and the quoted name.
    return msg::confirmDelete + QStringLiteral(" (\"") + name + QStringLiteral("\")");
}

LocalityTree::LocalityTree(Role role, Tlocalitym* editor, QWidget* parent)
    : QDialog(parent), role_(role), editor_(role == Role::Maintain ? editor : nullptr)
{
    setObjectName(role == Role::Maintain ? QStringLiteral("Tloc_fa") : QStringLiteral("Tloc_fa_2"));
    setWindowTitle(QStringLiteral("Locality"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    // ---- the tree and its filter line
    tree_ = new controls::SearchTree(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setAccessibleName(QStringLiteral("Locality"));
    tree_->setFold(controls::SearchFold::Unicode);
    controls::SearchBarLook look;
    look.searchText = true;
    look.openRowBelow = true;
    look.collapseHint = QStringLiteral("Open all");  // the program's own hints
    look.expandHint = QStringLiteral("Close all");
    // The filter line belongs to the search bar; it joins the tab order and is cleared on every
    // showing.
    bar_ = new controls::TreeSearchBar(tree_, this, look);
    filter_ = bar_->filter();
    auto* leftBox = new QWidget(this);
    auto* left = new QVBoxLayout(leftBox);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(bar_);
    left->addWidget(tree_, 1);
    connect(tree_, &controls::SearchTree::nodeSelected, this, &LocalityTree::showDetails);
    connect(tree_, &controls::SearchTree::enterPressed, this, &LocalityTree::ok);  // Enter chooses, as "Ok" does

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(leftBox);
    // The details panel is built here, before the bottom row, because that row needs the creator
    // fields buildDetails registers.
    split->addWidget(buildDetails());
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

    // ---- buttons
    auto* bottom = new QHBoxLayout;
    // detail() finds teljnev and letre_dat only because buildDetails, called just above,
    // registered them with this window as parent.
    controls::addCreatorFields(bottom, this, detail(QStringLiteral("teljnev")), detail(QStringLiteral("letre_dat")));
    bottom->addSpacing(12);
    // Buttons are added to the row in the order they are created: Map, Ok, Add, Show/Edit, Delete,
    // Cancel, with the Maintain-only ones left out in the Upward role.
    auto button = [&](const QString& text) {
        auto* b = new core::GradBtn(text, this);
        b->setMinimumWidth(78);
        // None of the buttons becomes the default when focused, so Enter does not fall to
        // whichever button last had focus.
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    if (role_ == Role::Maintain) {
        map_ = button(QStringLiteral("Map"));
        mapMenu_ = new QMenu(this);
        QAction* coords = mapMenu_->addAction(QStringLiteral("Koordinata"));
        QAction* cities = mapMenu_->addAction(QStringLiteral("Város"));
        connect(coords, &QAction::triggered, this, [this] { showMap(MapKind::Coordinates); });
        connect(cities, &QAction::triggered, this, [this] { showMap(MapKind::Geocoded); });
        // A right-click on Map offers both map kinds at the cursor; a plain click always shows the
        // Coordinates kind.
        map_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(map_, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { mapMenu_->popup(map_->mapToGlobal(p)); });
        connect(map_, &QPushButton::clicked, this, [this] { showMap(MapKind::Coordinates); });
    }
    ok_ = button(QStringLiteral("Ok"));
    connect(ok_, &QPushButton::clicked, this, &LocalityTree::ok);
    if (role_ == Role::Maintain) {
        add_ = button(QStringLiteral("Add"));
        edit_ = button(QStringLiteral("Show/Edit"));
        delete_ = button(QStringLiteral("Delete"));
        connect(add_, &QPushButton::clicked, this, &LocalityTree::add);
        // The button forgets the search before editing, while the context menu's Edit keeps it.
        connect(edit_, &QPushButton::clicked, this, [this] { edit(true); });
        connect(delete_, &QPushButton::clicked, this, &LocalityTree::remove);

        context_ = new QMenu(this);
        connect(context_->addAction(QStringLiteral("Add")), &QAction::triggered, this, &LocalityTree::addSibling);
        connect(context_->addAction(QStringLiteral("Add Child")), &QAction::triggered, this,
                &LocalityTree::addChild);
        connect(context_->addAction(QStringLiteral("Edit")), &QAction::triggered, this, [this] { edit(false); });
        connect(context_->addAction(QStringLiteral("Delete")), &QAction::triggered, this, &LocalityTree::remove);
        QAction* mapItem = context_->addAction(QStringLiteral("Map"));
        mapItem->setVisible(false);
        tree_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            // A right-click first makes the node under the cursor current, so the menu acts on
            // that node; on empty space the current node stays.
            if (QTreeWidgetItem* n = tree_->itemAt(p)) tree_->setCurrentItem(n);
            context_->popup(tree_->viewport()->mapToGlobal(p));
        });
        // saved_ is cleared by openEditor before each showing and set only by this signal, so
        // afterEdit can tell a save from a cancel.
        connect(editor_, &Tlocalitym::saved, this, [this] { saved_ = true; });
    } else {
        // the reduced tree only picks: a double-click chooses the node
        connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { ok(); });
    }
    cancel_ = button(QStringLiteral("Cancel"));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    top->addWidget(split, 1);
    top->addSpacing(6);
    top->addLayout(bottom);
    // The Maintain window opens 1000 wide, the Upward one 840, both 600 high.
    resize(role_ == Role::Maintain ? 1000 : 840, 600);

    // map_ and add_ stay null in the Upward role, so the Map, Add, Show/Edit and Delete buttons
    // join the chain only when they were created.
    QList<QWidget*> order = {filter_, searchButton(), clearButton(), nextButton(),
                             previousButton(), collapseButton(), expandButton(), tree_};
    if (map_) order << map_;
    order << ok_;
    if (add_) order << add_ << edit_ << delete_;
    order << cancel_;
    // Each widget is tabbed to from the one before it, so the loop starts at the second element.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

QWidget* LocalityTree::buildDetails()
{
    auto* panel = new QWidget(this);
    // field creates a column's edit through details_ under the panel; detail() later fetches the
    // same edit by that column name.
    auto field = [this, panel](const QString& column) { return details_.add(column, panel); };
    // the creator's fields stand in the window's bottom row
    for (const QString& c : {QStringLiteral("teljnev"), QStringLiteral("letre_dat")}) details_.add(c, this);

    auto* form = controls::editForm();
    QLineEdit* id = field(QStringLiteral("locality_id"));
    id->setMaximumWidth(90);
    controls::formRow(form, QStringLiteral("ID:"), id, panel);
    controls::formRow(form, QStringLiteral("Loc.Name:"), field(QStringLiteral("loc_name")), panel);
    // The Geological Unit row exists only in the Maintain role.
    if (role_ == Role::Maintain) controls::formRow(form, QStringLiteral("Geological Unit:"), field(QStringLiteral("region")), panel);
    controls::formRow(form, QStringLiteral("Country:"), field(QStringLiteral("orszag_nev")), panel);
    // The continent is shown by finding its name among the names loadContinents put into this
    // combo.
    continent_ = new QComboBox(panel);
    continent_->setEnabled(false);
    controls::formRow(form, QStringLiteral("Continent:"), continent_, panel);
    controls::formRow(form, QStringLiteral("Upward nest.:"), field(QStringLiteral("l2")), panel);
    controls::formRow(form, QStringLiteral("Data added:"), field(QStringLiteral("date_added")), panel);

    form->addRow(new core::GradLabel(QStringLiteral(" Georeferencing"), panel));
    // Label i and column i of the two shared arrays describe the same coordinate, so the six rows
    // pair them by index.
    for (int c = 0; c < CoordinateCount; ++c)
        controls::formRow(form, coordinateLabels()[size_t(c)], field(coordinateColumns()[size_t(c)]), panel);
    controls::formRow(form, QStringLiteral("Geodetic datum:"), field(QStringLiteral("geodat")), panel);

    description_ = new QPlainTextEdit(panel);
    description_->setReadOnly(true);
    description_->setTabChangesFocus(true);
    description_->setMaximumHeight(70);
    // Alternative names are filled by showDetails from the alt-name rows filtered to the selected
    // locality.
    altList_ = new QListWidget(panel);
    altList_->setObjectName(QStringLiteral("altNames"));
    controls::programSelection(altList_);
    altList_->setMaximumHeight(80);

    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(8, 0, 0, 0);
    v->addLayout(form);
    v->addWidget(controls::buddyLabel(QStringLiteral(" Description"), description_, panel));
    v->addWidget(description_);
    v->addWidget(controls::buddyLabel(QStringLiteral("Alt.names:"), altList_, panel));
    v->addWidget(altList_, 1);
    return panel;
}

QLineEdit* LocalityTree::detail(const QString& column) const { return details_.field(column); }

QString LocalityTree::launcher() const
{
    return role_ == Role::Maintain ? QStringLiteral("localityfa") : QStringLiteral("localityfa2");
}

void LocalityTree::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

// After a read error the combo keeps what was added so far; either way the index ends at -1 until
// showDetails finds a name.
void LocalityTree::loadContinents()
{
    continent_->clear();
    try {
        // cmd_ also runs remove's delete; each use opens or executes it anew.
        cmd_.open(continentsSql);
        for (int r = 0; r < cmd_.rowCount(); ++r) continent_->addItem(cmd_.text(r, QStringLiteral("kont_name")));
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
    continent_->setCurrentIndex(-1);
}

void LocalityTree::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example when the window is restored. It
    // keeps the tree, filter and selection. Only a show by the program reloads.
    if (e->spontaneous()) return;
    core::Tdm& dm = core::dm();
    // The connection is set on every showing, before any of the queries is opened.
    for (db::Query* q : {&localities_, &altNames_, &tops_, &cmd_}) q->setConnection(&dm.conn());
    // Whether a map viewer is registered is checked again at each showing.
    if (map_) map_->setEnabled(hasLocalityMap());
    loadContinents();
    filter_->clear();
    build();
    // the caller's current locality, if it is in the tree; otherwise the top
    const QString current = dm.slot(launcher()).trimmed();
    // A slot of "42" selects node 42 if it is in the tree; an empty slot, or a node that cannot be
    // selected, scrolls to the top.
    if (current.isEmpty() || !tree_->selectNode(current.toInt())) tree_->scrollToTop();
    tree_->setFocus(Qt::OtherFocusReason);
}

void LocalityTree::build()
{
    // The wait indicator exists only in the Maintain role and only for this call; the optional
    // destroys it on return or on exception.
    std::optional<core::ProcWait> wait;
    if (role_ == Role::Maintain) wait.emplace();
    // The three opens run in sequence, so a failure in one skips the opens after it.
    try {
        localities_.open(localityTreeSql());
        altNames_.open(altNamesSql);
        tops_.open(topLocalitiesSql);
    } catch (const db::DbError& e) {
        // the tree shows what could be read
        core::dm().showError(e);
    }
    // Every locality is passed with locality_id as key, upward as parent and loc_name as text. The
    // top list has no parent column, since topLocalitiesSql selects only rows whose upward is
    // null.
    tree_->build(controls::SearchTree::rowsOf(localities_.data(), QStringLiteral("locality_id"), QStringLiteral("upward"),
                                              QStringLiteral("loc_name")),
                 controls::SearchTree::rowsOf(tops_.data(), QStringLiteral("locality_id"), QString(),
                                              QStringLiteral("loc_name")));
    // After a rebuild, the panel follows whatever node the tree now holds as current.
    showDetails(tree_->currentId());
}

void LocalityTree::showDetails(int id)
{
    // id 0 means no selection: row -1 makes text return an empty string for every column, so the
    // panel empties.
    const int row = id ? localities_.locate(QStringLiteral("locality_id"), id) : -1;
    auto text = [&](const QString& column) { return row >= 0 ? localities_.text(row, column) : QString(); };
    details_.show(text);
    continent_->setCurrentIndex(continent_->findText(text(QStringLiteral("kont_name"))));
    description_->setPlainText(text(QStringLiteral("description")));
    // The hidden upward key is what addSibling gives the new locality as its upward; ownerName_
    // holds the creator's user name.
    upwardId_ = text(QStringLiteral("upward"));
    ownerName_ = text(QStringLiteral("user_name"));
    altList_->clear();
    // The alt-name list is filled only for a found row and only while the alt-name query is
    // active.
    if (row >= 0 && altNames_.isActive()) {
        // For id 42 the filter text is locality_id=42; rowCount and text then go over the rows
        // that match it.
        altNames_.applyFilter(QStringLiteral("locality_id=%1").arg(id));
        for (int r = 0; r < altNames_.rowCount(); ++r) altList_->addItem(altNames_.text(r, QStringLiteral("loc_name")));
    }
}

core::GradBtn* LocalityTree::searchButton() const { return bar_->searchButton(); }
core::GradBtn* LocalityTree::clearButton() const { return bar_->clearButton(); }
core::GradBtn* LocalityTree::nextButton() const { return bar_->nextButton(); }
core::GradBtn* LocalityTree::previousButton() const { return bar_->previousButton(); }
core::GradBtn* LocalityTree::collapseButton() const { return bar_->collapseButton(); }
core::GradBtn* LocalityTree::expandButton() const { return bar_->expandButton(); }

void LocalityTree::ok()
{
    const int id = tree_->currentId();
    // Without a current item nothing is written and the dialog stays open.
    if (!tree_->currentItem()) return;
    // The key goes to this role's slot, localityfa or localityfa2, which showEvent reads back to
    // preselect the node next time.
    core::dm().setSlot(launcher(), QString::number(id));
    accept();
}

void LocalityTree::openEditor(const QString& id)
{
    editor_->setId(id);
    // Only a save made during this showing of the editor counts for afterEdit.
    saved_ = false;
    core::showModal(editor_);
}

// A saved new locality comes back with its key in reselect, for example 57. After the rebuild the
// tree selects node 57 and takes focus. A key of 0 skips reselection.
void LocalityTree::afterEdit(int reselect)
{
    // Without a save, the tree is not rebuilt and the panel is not refreshed.
    if (!saved_) return;
    build();
    if (reselect && tree_->selectNode(reselect)) tree_->setFocus(Qt::OtherFocusReason);
    showDetails(tree_->currentId());
}

void LocalityTree::add()
{
    if (!editor_ || !core::dm().jogell(QStringLiteral("CD"))) return;
    // Clears any upward left over from an earlier add, so the new locality starts at top level.
    editor_->setUpward(QString(), QString());
    openEditor(QString());
    // The editor's ID field is read after it closes: after an insert, ment has written the new key
    // into it.
    afterEdit(editor_->id().toInt());
}

void LocalityTree::addSibling()
{
    if (!editor_ || !core::dm().jogell(QStringLiteral("CD"))) return;
    // With nothing selected, these actions fall back to a plain top-level add.
    if (!tree_->currentItem()) {
        add();
        return;
    }
    // The sibling gets the selected node's hidden upward key and its l2 name. For a top node both
    // are empty, so the new locality is top-level too.
    editor_->setUpward(upwardId_, detail(QStringLiteral("l2"))->text());
    openEditor(QString());
    afterEdit(editor_->id().toInt());
}

void LocalityTree::addChild()
{
    if (!editor_ || !core::dm().jogell(QStringLiteral("CD"))) return;
    if (!tree_->currentItem()) {
        add();
        return;
    }
    // The selected locality becomes the upward, taken from the ID and name edits of the panel.
    editor_->setUpward(detail(QStringLiteral("locality_id"))->text(), detail(QStringLiteral("loc_name"))->text());
    openEditor(QString());
    afterEdit(editor_->id().toInt());
}

void LocalityTree::edit(bool forgetSearch)
{
    if (!editor_ || !tree_->currentItem()) return;
    const int id = tree_->currentId();
    if (forgetSearch) tree_->forgetSearch();
    // The key is read before forgetSearch and passed on, so afterEdit finds this locality again in
    // the rebuilt tree.
    openEditor(QString::number(id));
    afterEdit(id);
}

void LocalityTree::remove()
{
    core::Tdm& dm = core::dm();
    // Nothing happens without an editor, without a current node, or when jogell fails for "D".
    if (!editor_ || !tree_->currentItem() || !dm.jogell(QStringLiteral("D"))) return;
    const int id = tree_->currentId();
    // The question names the locality from the loc_name edit of the panel; declining it leaves
    // everything as it was.
    if (!dm.kerdes(deleteLocalityQuestion(detail(QStringLiteral("loc_name"))->text()))) return;
    try {
        // The key is bound as the parameter :par rather than put into the statement text.
        cmd_.exec(QStringLiteral("delete from localityt where locality_id=:par"), {{QStringLiteral("par"), db::Value(id)}});
    } catch (const db::DbError& e) {
        // a locality that samples or other localities still refer to stays
        dm.showError(e);
        return;
    }
    // Only a successful delete rebuilds; build then refreshes the panel for the new current node.
    build();
}

void LocalityTree::showMap(MapKind kind)
{
    if (!hasLocalityMap()) return;
    // The viewer gets the whole dataset of the last build, not just the selected locality,
    // together with the chosen kind.
    mapViewer()(kind, localities_.data());
}

}  // namespace reference
