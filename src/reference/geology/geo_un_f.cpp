/*
 * A tree window of geological units. It reads all units, the top units and the unit-to-age links,
 * builds a searchable tree from them, and shows the selected unit's fields read-only beside it.
 * Selecting a node looks the unit up in the rows already loaded and filters the age list to it, so
 * no query runs per selection. A delete is refused while samples or child units still refer to the
 * unit, and a successful delete rebuilds the tree. The role chooses the object name, title,
 * launcher and window width.
 */
#include "reference/geology/geo_un_f.h"

#include "controls/dbgrid.h"
#include "controls/formrow.h"
#include "controls/searchbar.h"
#include "controls/searchtree.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "reference/geology/geo_un_mod.h"
#include "reference/geology/geosql.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <optional>

namespace reference {
namespace {

// This binds a unit id as the single parameter par, which the sample, child and delete queries
// use.
db::Params unit(int id) { return {{QStringLiteral("par"), db::Value(id)}}; }

}  // namespace

GeoUnitTree::GeoUnitTree(Role role, Tgeo_un_mod* editor, QWidget* parent)
    : TreeWindow(role, role == Role::Maintain ? QStringLiteral("Tgeo_un") : QStringLiteral("Tgeo_un2"),
                 role == Role::Maintain ? QStringLiteral("Geological") : QStringLiteral("Geological Unit"),
                 role == Role::Maintain ? QStringLiteral("geo_untorzs") : QStringLiteral("geo_un2torzs"), editor,
                 QStringLiteral("CD"), parent)
{
    tree()->setFold(controls::SearchFold::Ascii);  // the letters a to z only, as the unit names were always searched
    bar_ = new controls::TreeSearchBar(tree(), this);
    auto* leftBox = new QWidget(this);
    auto* left = new QVBoxLayout(leftBox);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(tree(), 1);
    left->addWidget(bar_);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(leftBox);
    split->addWidget(buildDetails());
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    auto* creator = new QHBoxLayout;
    controls::addCreatorFields(creator, this, detail(QStringLiteral("teljnev")), detail(QStringLiteral("letre_datum")));
    setBody(split, creator);
    resize(role == Role::Maintain ? 960 : 860, 600);

    connect(tree(), &controls::SearchTree::nodeSelected, this, &GeoUnitTree::showDetails);

    QList<QWidget*> order = {tree(), bar_->filter(), bar_->searchButton(), bar_->nextButton(),
                             bar_->previousButton(), bar_->clearButton(), bar_->collapseButton(),
                             bar_->expandButton(), okButton()};
    // The editing buttons are chained into the tab order only when they exist.
    if (addButton()) order << addButton() << editButton() << deleteButton();
    order << cancelButton();
    // Each widget is chained to the next in list order: tree, search bar, OK, the editing buttons,
    // then Cancel.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

QWidget* GeoUnitTree::buildDetails()
{
    auto* panel = new QWidget(this);
    // Each detail field is created on the panel and registered in details_ under its column, which
    // showDetails later fills by column.
    auto field = [this, panel](const QString& column) { return details_.add(column, panel); };
    // the creator's fields stand in the window's bottom row
    for (const QString& c : {QStringLiteral("teljnev"), QStringLiteral("letre_datum")}) details_.add(c, this);

    agesGrid_ = new controls::DBGrid(panel);
    agesGrid_->setObjectName(QStringLiteral("ages"));
    // The grid has one column, the age name; showDetails filters its rows to the shown unit.
    agesGrid_->setQuery(&ages_, {db::GridColumn{QStringLiteral("kor_nev"), QStringLiteral("Met. age"), 300}});
    agesGrid_->horizontalHeader()->hide();
    agesGrid_->setMaximumHeight(110);
    description_ = new QPlainTextEdit(panel);
    description_->setObjectName(QStringLiteral("description"));
    description_->setReadOnly(true);
    description_->setTabChangesFocus(true);

    auto* form = controls::editForm();
    QLineEdit* id = field(QStringLiteral("geo_id"));
    id->setMaximumWidth(90);
    auto row = [&](const QString& label, QWidget* w) { controls::formRow(form, label, w, panel); };
    row(QStringLiteral("ID:"), id);
    row(QStringLiteral("Geological Unit:"), field(QStringLiteral("geo_nev")));
    row(QStringLiteral("Geo. papa:"), field(QStringLiteral("papa")));
    row(QStringLiteral("Age of primary:"), field(QStringLiteral("ageofpr")));
    row(QStringLiteral("Met. age:"), agesGrid_);
    row(QStringLiteral("Met. grade:"), field(QStringLiteral("mgrade_nev")));
    row(QStringLiteral("Description:"), description_);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(8, 0, 0, 0);
    v->addLayout(form, 1);
    return panel;
}

void GeoUnitTree::build()
{
    core::Tdm& dm = core::dm();
    // All four queries are bound to the data module's connection on every build.
    for (db::Query* q : {&all_, &tops_, &ages_, &cmd_}) q->setConnection(&dm.conn());
    {
        // Only the maintaining window shows the wait window. It closes at the end of this block,
        // after the tree is built.
        std::optional<core::ProcWait> wait;
        if (role() == Role::Maintain) wait.emplace();
        try {
            all_.open(geoAllRowsSql());
            tops_.open(geoTopSql());
            ages_.open(geoAgesSql());
        } catch (const db::DbError& e) {
            dm.showError(e);  // the tree shows what could be read
        }
        // The tree rows come from all units, with geo_papa as the parent. The second set, which
        // has no parent column, gives the top level. After a failed query the tree is built from
        // whatever the queries hold.
        tree()->build(controls::SearchTree::rowsOf(all_.data(), QStringLiteral("geo_id"), QStringLiteral("geo_papa"),
                                                   QStringLiteral("geo_nev")),
                      controls::SearchTree::rowsOf(tops_.data(), QStringLiteral("geo_id"), QString(), QStringLiteral("geo_nev")));
    }
    tree()->scrollToTop();
    // The first top node becomes current. showDetails runs in either case, with whatever id the
    // tree reports.
    if (tree()->topLevelItemCount() > 0) tree()->setCurrentItem(tree()->topLevelItem(0));
    showDetails(tree()->currentId());
    // The search text is cleared after each rebuild.
    bar_->filter()->clear();
}

void GeoUnitTree::showDetails(int id)
{
    // Id 0 means no unit, and a unit missing from the rows also gives row -1; every field then
    // shows empty.
    const int row = id ? all_.locate(QStringLiteral("geo_id"), id) : -1;
    auto text = [&](const char* column) { return row >= 0 ? all_.text(row, QLatin1String(column)) : QString(); };
    // The parent's name is looked up in the same rows by geo_papa; a parent not found among them
    // leaves the papa field empty.
    const int papa = row >= 0 ? all_.locate(QStringLiteral("geo_id"), text("geo_papa").toInt()) : -1;
    const QHash<QString, QString> shown = {
        {QStringLiteral("geo_id"), text("geo_id")},
        {QStringLiteral("geo_nev"), text("geo_nev")},
        {QStringLiteral("papa"), papa >= 0 ? all_.text(papa, QStringLiteral("geo_nev")) : QString()},
        {QStringLiteral("ageofpr"), text("ageofpr")},
        {QStringLiteral("mgrade_nev"), text("mgrade_nev")},
        {QStringLiteral("teljnev"), text("teljnev")},
        {QStringLiteral("letre_datum"), text("letre_datum")},
    };
    details_.show([&shown](const QString& column) { return shown.value(column); });
    description_->setPlainText(text("description"));
    // The age grid is filtered to the shown unit, or to geo_id=0 when no row matched. This is done
    // only once the age query is open.
    if (ages_.isActive()) ages_.applyFilter(QStringLiteral("geo_id=%1").arg(row >= 0 ? id : 0));
}

void GeoUnitTree::remove()
{
    core::Tdm& dm = core::dm();
    // Deleting needs an editor (only the maintaining window has one), a current node and the D
    // right.
    if (!editor() || !tree()->currentItem() || !dm.jogell(QStringLiteral("D"))) return;
    const int id = tree()->currentId();
    try {
        // samples first, without asking; children only after the question
        cmd_.open(geoSamplesSql(), unit(id));
        if (!cmd_.isEmpty()) {
            // When the unit is linked, only the message is shown and nothing is deleted.
            dm.uzenet(msg::recordLinked);
            return;
        }
        if (!dm.kerdes(msg::confirmDelete)) return;
        cmd_.open(geoChildSql(), unit(id));
        if (!cmd_.isEmpty()) {
            dm.uzenet(msg::recordLinked);
            return;
        }
        cmd_.exec(geoDeleteSql(), unit(id));
    } catch (const db::DbError& e) {
        dm.showError(e);
        // After an error the tree is left as it was, without a rebuild.
        return;
    }
    // The rebuild re-reads every query, so the deleted unit disappears and the first top node
    // becomes current.
    build();
}

}  // namespace reference
