/*
 * Fills a QTreeWidget from TreeRow lists and keeps each row's key, parent key and search mark in
 * item data roles. build groups row indexes by parent key, makes the top nodes and attaches
 * children recursively, skipping any key already placed. It also saves a key-to-parent map that
 * the ancestry checks use afterwards. search sets marks over nodes() in tree order, and walk steps
 * through that same order to find marked nodes. The building_ flag silences nodeSelected while the
 * tree is rebuilt.
 */
#include "controls/searchtree.h"

#include "controls/formrow.h"
#include "db/dataset.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace controls {
namespace {
// Three consecutive user roles on column 0 of every node; makeNode sets all three, and nodeId,
// parentId and marked read them back.
constexpr int IdRole = Qt::UserRole;
constexpr int ParentRole = Qt::UserRole + 1;
constexpr int MarkRole = Qt::UserRole + 2;

// Preorder: the node first, then each child's subtree. This is the tree order used by search, walk
// and findNode.
void collect(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& out)
{
    out << node;
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), out);
}
}  // namespace

SearchTree::SearchTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    programSelection(this);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
        // While building_ is set, current-item changes are not reported; a null current item is
        // reported as 0.
        if (!building_) emit nodeSelected(now ? nodeId(now) : 0);
    });
}

std::vector<TreeRow> SearchTree::rowsOf(const db::Dataset& data, const QString& idField,
                                        const QString& parentField, const QString& captionField)
{
    std::vector<TreeRow> rows;
    rows.reserve(size_t(data.rowCount()));
    const int id = data.columnIndex(idField);
    // An empty parentField makes a flat list: every row gets parent 0.
    const int parent = parentField.isEmpty() ? -1 : data.columnIndex(parentField);
    const int caption = data.columnIndex(captionField);
    for (int r = 0; r < data.rowCount(); ++r) {
        TreeRow row;
        row.id = data.text(r, id).toInt();
        // A null parent gives 0, and so does any text that toInt cannot read.
        row.parent = parent < 0 || data.isNull(r, parent) ? 0 : data.text(r, parent).toInt();
        row.caption = data.text(r, caption);
        rows.push_back(std::move(row));
    }
    return rows;
}

QTreeWidgetItem* SearchTree::makeNode(const TreeRow& row)
{
    auto* node = new QTreeWidgetItem(QStringList{row.caption});
    node->setData(0, IdRole, row.id);
    node->setData(0, ParentRole, row.parent);
    node->setData(0, MarkRole, false);
    return node;
}

void SearchTree::addChildren(QTreeWidgetItem* node, const QHash<int, std::vector<int>>& children,
                             const std::vector<TreeRow>& rows, QSet<int>& placed)
{
    // children is keyed by parent key; a node with no entry is a leaf.
    const auto it = children.constFind(nodeId(node));
    if (it == children.constEnd()) return;
    for (int index : *it) {
        const TreeRow& row = rows[size_t(index)];
        // a row placed already (inconsistent data) would make the walk endless
        if (placed.contains(row.id)) continue;
        // Marking before the recursive call is what ends a cycle: when the walk reaches this key
        // again, the check above skips it.
        placed.insert(row.id);
        QTreeWidgetItem* child = makeNode(row);
        node->addChild(child);
        addChildren(child, children, rows, placed);
    }
}

void SearchTree::build(const std::vector<TreeRow>& rows, const std::vector<TreeRow>& tops)
{
    building_ = true;
    // Painting is held off until the rebuild is finished; building_ keeps nodeSelected quiet over
    // the same span.
    setUpdatesEnabled(false);
    clear();
    matched_ = false;
    // Taken from all rows, including those that will not be placed, so isSelfOrDescendant still
    // sees their parents.
    parents_ = parentsOf(rows);

    // the children of each key, in the order of the rows
    QHash<int, std::vector<int>> children;
    // Rows with parent 0 are not grouped. Indexes are kept in row order: rows A(1,0), B(2,1),
    // C(3,1) give children[1] = {1, 2}.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].parent != 0) children[rows[i].parent].push_back(int(i));

    QSet<int> placed;
    QList<QTreeWidgetItem*> topNodes;
    for (const TreeRow& top : tops) {
        // A key listed twice among the tops gives one node. The set is shared with addChildren, so
        // a top key cannot appear again as a child.
        if (placed.contains(top.id)) continue;
        placed.insert(top.id);
        TreeRow shown = top;
        // The copy's parent is forced to 0, so parentId of a top node always reads 0.
        shown.parent = 0;
        topNodes << makeNode(shown);
    }
    addTopLevelItems(topNodes);
    // Children are attached only after every top key is in placed.
    for (QTreeWidgetItem* node : topNodes) addChildren(node, children, rows, placed);

    expandAll();
    setUpdatesEnabled(true);
    building_ = false;
}

void SearchTree::keyPressEvent(QKeyEvent* e)
{
    // Return and Enter are handled here and never reach QTreeWidget; they only emit enterPressed.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

// Each reader accepts nullptr and gives 0 or false.
int SearchTree::nodeId(const QTreeWidgetItem* node) { return node ? node->data(0, IdRole).toInt() : 0; }
int SearchTree::parentId(const QTreeWidgetItem* node) { return node ? node->data(0, ParentRole).toInt() : 0; }
bool SearchTree::marked(const QTreeWidgetItem* node) { return node && node->data(0, MarkRole).toBool(); }

QList<QTreeWidgetItem*> SearchTree::nodes() const
{
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < topLevelItemCount(); ++i) collect(topLevelItem(i), out);
    return out;
}

QTreeWidgetItem* SearchTree::findNode(int id) const
{
    // A linear scan over a fresh list of all nodes on each call; when keys repeat, the first in
    // tree order wins.
    for (QTreeWidgetItem* n : nodes())
        if (nodeId(n) == id) return n;
    return nullptr;
}

bool SearchTree::selectNode(int id)
{
    QTreeWidgetItem* n = findNode(id);
    if (!n) return false;
    setCurrentItem(n);
    scrollToItem(n);
    return true;
}

int SearchTree::currentId() const { return nodeId(currentItem()); }

QString SearchTree::folded(const QString& text) const
{
    // Unicode mode uses QString::toUpper. Ascii mode shifts only a to z, leaving accented letters
    // as they are, so "café" becomes "CAFé".
    if (fold_ == SearchFold::Unicode) return text.toUpper();
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

bool SearchTree::matches(const QString& caption, const QString& filter) const
{
    // An empty filter never matches, so search("") unmarks every node.
    return !filter.isEmpty() && folded(caption).contains(folded(filter));
}

void SearchTree::setMark(QTreeWidgetItem* node, bool on)
{
    node->setData(0, MarkRole, on);
    // The bold font is derived from the tree's own font, so marked rows keep its family and size.
    QFont f = font();
    f.setBold(on);
    node->setFont(0, f);
}

bool SearchTree::search(const QString& filter)
{
    matched_ = false;
    for (QTreeWidgetItem* n : nodes()) {
        const bool hit = matches(n->text(0), filter);
        setMark(n, hit);
        // Every node is set on each search, so marks from an earlier search never linger.
        matched_ = matched_ || hit;
    }
    // a filter that matches nothing leaves the selection where it was: the first
    // node would be a row the user did not ask for
    if (!filter.isEmpty() && !matched_) return false;
    setFocus(Qt::OtherFocusReason);
    // nextMatch looks after the current node, so the first node itself is checked last. With three
    // nodes and only node 0 marked, it checks 1, 2, then 0.
    if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
    nextMatch();
    return matched_;
}

void SearchTree::walk(int step)
{
    // Does nothing until a search has marked something.
    if (!matched_) return;
    const QList<QTreeWidgetItem*> all = nodes();
    const int n = int(all.size());
    if (n == 0) return;
    int at = all.indexOf(currentItem());
    if (at < 0) at = step > 0 ? -1 : n;  // no current node: start at the first (last)
    // once around: the nodes after the current one, then from the other end back to it
    for (int k = 1; k <= n; ++k) {
        // The double modulo keeps the index non-negative, because % of a negative number is
        // negative in C++. With n=5, at=1 and step=-1, k=1..5 gives i=0, 4, 3, 2, 1.
        const int i = ((at + step * k) % n + n) % n;
        if (marked(all[i])) {
            setCurrentItem(all[i]);
            scrollToItem(all[i]);
            return;
        }
    }
}

void SearchTree::nextMatch() { walk(1); }
void SearchTree::previousMatch() { walk(-1); }

QHash<int, int> SearchTree::parentsOf(const std::vector<TreeRow>& rows)
{
    QHash<int, int> parents;
    parents.reserve(int(rows.size()));
    // For a duplicate key, insert replaces the value, so the last row's parent is kept.
    for (const TreeRow& r : rows) parents.insert(r.id, r.parent);
    return parents;
}

bool SearchTree::isSelfOrDescendant(const QHash<int, int>& parents, int candidate, int node)
{
    QSet<int> seen;
    // Walks up from the candidate; a key missing from the map counts as parent 0 and ends the
    // walk, so node 0 is never found. With {3→2, 2→1, 1→0}, (3,1) visits 3, 2, 1 and gives true;
    // (1,3) gives false.
    for (int at = candidate; at != 0; at = parents.value(at, 0)) {
        if (at == node) return true;
        if (seen.contains(at)) return false;  // a cycle that does not pass the node
        seen.insert(at);
    }
    return false;
}

bool SearchTree::isSelfOrDescendant(int candidate, int node) const
{
    return isSelfOrDescendant(parents_, candidate, node);
}

QIcon treeGlyph(TreeGlyph glyph)
{
    // Every picture is drawn on a 16x16 transparent pixmap with one brown pen that has round caps
    // and joins.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(90, 52, 20);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case TreeGlyph::Search:
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
        break;
    case TreeGlyph::Next:
    case TreeGlyph::Previous: {
        QPainterPath arrow;
        const bool down = glyph == TreeGlyph::Next;
        // Next points down and previous points up: the tip is at y 13 or 3, the base at y 5 or 11,
        // and the triangle is filled.
        const double tip = down ? 13 : 3, base = down ? 5 : 11;
        arrow.moveTo(3, base);
        arrow.lineTo(8, tip);
        arrow.lineTo(13, base);
        arrow.closeSubpath();
        p.setBrush(ink);
        p.drawPath(arrow);
        break;
    }
    case TreeGlyph::Clear:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TreeGlyph::CollapseAll:
    case TreeGlyph::ExpandAll:
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        // Both share a box with a horizontal stroke; expand-all adds the vertical one, making a
        // plus against collapse-all's minus.
        if (glyph == TreeGlyph::ExpandAll) p.drawLine(QPointF(8, 5), QPointF(8, 11));
        break;
    }
    return QIcon(pm);
}

}  // namespace controls
