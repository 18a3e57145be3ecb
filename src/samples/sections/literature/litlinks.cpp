/*
 * Builds the SQL of the literature link lists, maps tree nodes to link types and list filters, and
 * implements the link panel. plainLinkType and meresTypes() give each node its link type, and
 * litLinkFilter turns the selected node into a filter text on the shared list. The panel's buttons
 * call whatever actions litLinkActions() holds at click time. linkTypeNow and measurementId read
 * the editor's current tree node unless a page has set its own sources, so updateButtons runs
 * again on each tree change and each show.
 */
#include "samples/sections/literature/litlinks.h"

#include "controls/dbgrid.h"
#include "core/look/gradbtn.h"
#include "db/sqltext.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/editor/samplem2_hooks.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace samples {

QString litLinksSql(const QString& sampleId)
{
    return QStringLiteral("select sample_id,lit_id,title,type,mnemonic,meres_id from mintlittorzs where sample_id=") + db::sqlKey(sampleId);
}

QString litGroupedSql(const QString& sampleId)
{
    // One row per publication, with the largest of its types, so any section link makes the
    // grouped row's type nonzero.
    return QStringLiteral("select sample_id,lit_id,title,max(type) as type,mnemonic from mintlittorzs where sample_id=") + db::sqlKey(sampleId) + QStringLiteral(" group by sample_id,lit_id,title,mnemonic");
}

namespace {
// link types of the sections without measurements, by node code
int plainLinkType(int code)
{
    switch (code) {
    case 2: return 1;
    case 31: return 2;
    case 32: return 3;
    case 36: return 9;
    case 37: return 10;
    default: return -1;
    }
}
}  // namespace

// A node filters the link list if it has a plain link type, is the isotope group 34, or is a node
// of a measurement type.
bool filtersLitLinks(int code) { return plainLinkType(code) >= 0 || code == 34 || meresTypeOfNode(code); }

bool linkCarriesMeasurement(int linkType)
{
    // This is a linear search over meresTypes(); a type that no measurement type uses gives false.
    for (const MeresType& t : meresTypes())
        if (t.linkType == linkType) return true;
    return false;
}

QString litLinkFilter(const TreeNode& node)
{
    const QString type = QStringLiteral("type=");
    if (const int t = plainLinkType(node.code); t >= 0) return type + QString::number(t);
    // The isotope group shows the links of both isotope types.
    if (node.code == 34) return QStringLiteral("type=11 or type=12");
    if (const MeresType* m = meresTypeOfNode(node.code)) {
        // A type node itself (its code equal to tipus) shows all links of the type, while a
        // measurement node also narrows to its id, so link type 4 and node id 57 give "type=4 and
        // meres_id=57".
        if (m->tipus == node.code) return type + QString::number(m->linkType);
        return type + QString::number(m->linkType) + QStringLiteral(" and meres_id=") + QString::number(node.id);
    }
    // An empty text means the node does not filter the list.
    return {};
}

// ---- the panel ------------------------------------------------------------------

LitLinkPanel::LitLinkPanel(Tsamplem2& editor, int linkType, const QString& caption, QWidget* parent,
                           const QString& dataset, int width)
    : QWidget(parent), editor_(editor), linkType_(linkType), dataset_(dataset)
{
    // The object name carries the type, for example "litlinks11" for link type 11.
    setObjectName(QStringLiteral("litlinks%1").arg(linkType));
    grid_ = new controls::DBGrid(this);
    grid_->setObjectName(QStringLiteral("litGrid"));
    grid_->setAccessibleName(caption);
    grid_->setQuery(editor.dataset(dataset), {{QStringLiteral("mnemonic"), caption, width}});
    grid_->setMinimumHeight(90);

    auto button = [this](const QString& text) {
        auto* b = new core::GradBtn(text, this);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        return b;
    };
    add_ = button(QStringLiteral("Add"));
    showEdit_ = button(QStringLiteral("Show/Edit"));
    del_ = button(QStringLiteral("Del"));
    connect(add_, &QPushButton::clicked, this, [this] {
        // The actions are looked up at click time, so actions registered after the panel was built
        // still work; a missing action makes the click do nothing.
        if (const auto& f = litLinkActions().add) f(*this);
    });
    connect(showEdit_, &QPushButton::clicked, this, [this] {
        if (const auto& f = litLinkActions().showEdit) f(*this);
    });
    connect(del_, &QPushButton::clicked, this, [this] {
        if (const auto& f = litLinkActions().del) f(*this);
    });
    // "Add" follows the measurement chosen in the tree
    connect(editor.tree(), &QTreeWidget::currentItemChanged, this, &LitLinkPanel::updateButtons);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(showEdit_);
    buttons->addWidget(del_);
    buttons->addStretch(1);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(grid_, 1);
    h->addLayout(buttons);
    updateButtons();
}

QString LitLinkPanel::currentLitId() const { return grid_->currentText(QStringLiteral("lit_id")); }
QString LitLinkPanel::currentType() const { return grid_->currentText(QStringLiteral("type")); }

QString LitLinkPanel::currentMeresId() const
{
    const db::Query* q = grid_->query();
    // The grouped list has no meres_id column, so it gives "" there.
    if (!q || !q->data().hasColumn(QStringLiteral("meres_id"))) return {};
    return grid_->currentText(QStringLiteral("meres_id"));
}

int LitLinkPanel::linkTypeNow() const
{
    // A source set by the page takes precedence over the tree.
    if (typeSource_) return typeSource_();
    // on a page of measurements the selected type or measurement node decides
    // (the isotope page shows two types)
    if (linkCarriesMeasurement(linkType_))
        if (const MeresType* m = meresTypeOfNode(editor_.currentNode().code)) return m->linkType;
    return linkType_;
}

int LitLinkPanel::measurementId() const
{
    if (measurementSource_) return measurementSource_();
    const TreeNode n = editor_.currentNode();
    // An id is given only when the current type carries a measurement and the current node is a
    // measurement node; otherwise the result is 0.
    return linkCarriesMeasurement(linkTypeNow()) && isMeasurementNode(n.code) ? n.id : 0;
}

void LitLinkPanel::updateButtons()
{
    const LitLinkActions& a = litLinkActions();
    // "Add" needs a registered action and, for a type that carries a measurement, a selected
    // measurement with an id above 0.
    add_->setEnabled(bool(a.add) && (!linkCarriesMeasurement(linkTypeNow()) || measurementId() > 0));
    showEdit_->setEnabled(bool(a.showEdit));
    del_->setEnabled(bool(a.del));
}

void LitLinkPanel::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Refreshing on show also picks up actions registered after the constructor ran.
    updateButtons();
}

}  // namespace samples
