/*
 * Implements a tree edit dialog and a tree window that either picks a node or maintains the tree.
 * TreeWindow rebuilds the tree at each showing made by code. In the pick role, Ok, Enter or a
 * double click writes the current node's key into the launcher's slot and accepts. In the maintain
 * role, Add, Add Child and Edit go through openEditor, which prepares the editor with a key and
 * parent, shows it modally, and rebuilds and reselects after a save. TreeEditDialog stops the
 * parent pick from moving a saved record under itself or a descendant, and saves through a version
 * guard remembered at its showing.
 */
#include "reference/shared/treewindow.h"

#include "controls/pickfield.h"
#include "controls/searchtree.h"
#include "core/datam.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/look/style.h"
#include "core/messages.h"
#include "core/modal.h"
#include "db/query.h"
#include "db/sqltext.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

// ---- the edit window ------------------------------------------------------------

TreeEditDialog::TreeEditDialog(const QString& className, const QString& caption, ParentPick parent, QWidget* w)
    : QDialog(w), parent_(std::move(parent)), parents_(new db::Query(nullptr, this))
{
    setObjectName(className);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setSizeGripEnabled(true);
    idEdit_ = new QLineEdit(this);
    idEdit_->setObjectName(QStringLiteral("id"));
    // The key is shown but cannot be edited. existing() and id() read it, so it decides whether
    // the record is new or saved.
    idEdit_->setEnabled(false);
    idEdit_->setMaximumWidth(90);
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("name"));
    nameEdit_->setMinimumWidth(260);
    parentField_ = new controls::PickField(QStringLiteral("the parent"), this);
    parentField_->setObjectName(QStringLiteral("parent"));
    connect(parentField_, &controls::PickField::pickClicked, this, &TreeEditDialog::pickParent);
    // the clear button makes the record a top-level one
    connect(parentField_, &controls::PickField::clearClicked, this, [this] { parentField_->set(QString(), QString()); });
}

bool TreeEditDialog::nameFits()
{
    // Names up to db::indexedTextLimit characters are accepted; longer ones show the notice and
    // return false.
    if (nameEdit_->text().size() <= db::indexedTextLimit) return true;
    core::dm().uzenet(msg::textTooLong(QStringLiteral("Name"), db::indexedTextLimit));
    return false;
}

void TreeEditDialog::prepare(const QString& id, const QString& parentKey, const QString& parentName)
{
    idEdit_->setText(id);
    parentField_->set(parentKey, parentName);
    // The saved flag is cleared here so the tree window rebuilds only when this showing saves.
    saved_ = false;
}

QString TreeEditDialog::id() const { return idEdit_->text(); }

bool TreeEditDialog::existing() const { return !idEdit_->text().trimmed().isEmpty(); }

db::Query& TreeEditDialog::parentsQuery()
{
    // The connection is set on every use, so the query follows the data module's current
    // connection.
    parents_->setConnection(&core::dm().conn());
    return *parents_;
}

void TreeEditDialog::pickParent()
{
    core::Tdm& dm = core::dm();
    const QString chosen = dm.pick(parent_.launcher, parentField_->id()).trimmed();
    // An empty choice leaves the parent as it was.
    if (chosen.isEmpty()) return;
    // Only a saved record with a numeric chosen key is checked for a loop; a new record has no
    // descendants yet.
    if (existing() && db::isPlainInteger(chosen)) {
        // under itself or under one of its descendants the record would leave its tree
        db::Query& q = parentsQuery();
        QHash<int, int> parents;
        try {
            q.open(parent_.parentsSql);
        } catch (const db::DbError& e) {
            dm.showError(e);
            return;
        }
        // Maps column 0's key to column 1's key, building the map that isSelfOrDescendant walks
        // for the chosen key and the record's own key.
        for (int r = 0; r < q.rowCount(); ++r) parents.insert(q.data().text(r, 0).toInt(), q.data().text(r, 1).toInt());
        if (controls::SearchTree::isSelfOrDescendant(parents, chosen.toInt(), id().trimmed().toInt())) {
            dm.uzenet(msg::ownChild);
            return;  // the parent stays as it was
        }
    }
    parentField_->set(chosen, parentName(chosen));
}

void TreeEditDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    try {
        // A failed version read is reported, but the record is still loaded so the window opens.
        rememberVersion();
    } catch (const db::DbError& err) {
        core::dm().showError(err);
    }
    betolt();
    nameEdit_->setFocus(Qt::OtherFocusReason);
}

void TreeEditDialog::rememberVersion()
{
    guard_.forget();
    // New records and editors without a guard table keep no version; the forget() call above has
    // already dropped any previous record's version.
    if (!existing() || guardTable_.isEmpty()) return;
    const QString key = id().trimmed();
    guard_.setRecord({guardTable_, guardKey_, key, {{guardTable_, QStringLiteral("row_key"), key}}});
    guard_.loaded(core::dm().conn());
}

core::SaveOutcome TreeEditDialog::guardedSave(const std::vector<db::Statement>& statements, std::function<void()> saveAsNew)
{
    core::SaveSteps steps;
    // The statements are captured by reference, and steps lives only within this call.
    steps.build = [&statements] { return statements; };
    // After a save, the guard rereads the version and the form reloads the record.
    steps.reload = [this] {
        guard_.loaded(core::dm().conn());
        betolt();
    };
    steps.saveAsNew = std::move(saveAsNew);
    return guard_.save(core::dm().conn(), steps);
}

void TreeEditDialog::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

// ---- the tree window ------------------------------------------------------------

TreeWindow::TreeWindow(Role role, const QString& className, const QString& caption, const QString& launcher,
                       TreeEditDialog* editor, const QString& addRights, QWidget* parent)
    : QDialog(parent), role_(role), launcher_(launcher), editor_(role == Role::Maintain ? editor : nullptr),
      addRights_(addRights)
{
    setObjectName(className);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setSizeGripEnabled(true);

    tree_ = new controls::SearchTree(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setAccessibleName(caption);
    QPalette pal = tree_->palette();
    // Setting the same highlight in both groups keeps the selected row visible when the tree loses
    // focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, style::selectedRow);
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    tree_->setPalette(pal);

    buttons_ = new QHBoxLayout;
    ok_ = button(QStringLiteral("Ok"));
    connect(ok_, &QPushButton::clicked, this, &TreeWindow::ok);
    // editor_ is null outside the maintain role, so a pick window gets no edit buttons or menu and
    // chooses a node on a double click instead.
    if (editor_) {
        add_ = button(QStringLiteral("Add"));
        edit_ = button(QStringLiteral("Show/Edit"));
        delete_ = button(QStringLiteral("Delete"));
        connect(add_, &QPushButton::clicked, this, &TreeWindow::add);
        connect(edit_, &QPushButton::clicked, this, &TreeWindow::edit);
        connect(delete_, &QPushButton::clicked, this, &TreeWindow::remove);

        context_ = new QMenu(this);
        connect(context_->addAction(QStringLiteral("Add")), &QAction::triggered, this, &TreeWindow::addSibling);
        connect(context_->addAction(QStringLiteral("Add Child")), &QAction::triggered, this, &TreeWindow::addChild);
        connect(context_->addAction(QStringLiteral("Edit")), &QAction::triggered, this, &TreeWindow::edit);
        connect(context_->addAction(QStringLiteral("Delete")), &QAction::triggered, this, &TreeWindow::remove);
        tree_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            // A right click on a node makes it current first, so the menu's actions apply to the
            // clicked node; on empty space the current node stays.
            if (QTreeWidgetItem* n = tree_->itemAt(p)) tree_->setCurrentItem(n);
            context_->popup(tree_->viewport()->mapToGlobal(p));
        });
    } else {
        // A double click chooses the node instead of expanding it.
        tree_->setExpandsOnDoubleClick(false);
        connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { ok(); });
    }
    buttons_->addStretch(1);
    cancel_ = button(QStringLiteral("Cancel"));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on a node chooses it, as "Ok" does
    connect(tree_, &controls::SearchTree::enterPressed, this, &TreeWindow::ok);
}

core::GradBtn* TreeWindow::button(const QString& text)
{
    auto* b = new core::GradBtn(text, this);
    b->setMinimumWidth(78);
    // No button becomes the default on focus, so Enter reaches the tree's enterPressed handling.
    b->setAutoDefault(false);
    buttons_->addWidget(b);
    return b;
}

void TreeWindow::setBody(QWidget* body, QHBoxLayout* extra)
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    top->addWidget(body, 1);
    top->addSpacing(6);
    // An extra row puts the buttons on its right after a 12-pixel gap; without one, the buttons
    // have the row to themselves.
    if (extra) {
        extra->addSpacing(12);
        extra->addLayout(buttons_);
        top->addLayout(extra);
    } else {
        top->addLayout(buttons_);
    }
}

void TreeWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    // The tree is rebuilt at every showing, so changes made since the last one appear.
    build();
    if (role_ == Role::Pick) {
        // the caller's current record, if it is in the tree
        const QString current = core::dm().slot(launcher_).trimmed();
        // Only a plain integer slot value selects a node; an empty or non-numeric value leaves the
        // tree's own selection.
        if (db::isPlainInteger(current)) tree_->selectNode(current.toInt());
    }
    tree_->setFocus(Qt::OtherFocusReason);
}

void TreeWindow::trigger(const QString& item)
{
    // In the pick role there is no context menu, so the call does nothing; otherwise every action
    // whose text matches is run.
    if (!context_) return;
    for (QAction* a : context_->actions())
        if (a->text() == item) a->trigger();
}

void TreeWindow::ok()
{
    // With no current node, Ok does nothing and the window stays open.
    if (!tree_->currentItem()) return;
    core::dm().setSlot(launcher_, QString::number(tree_->currentId()));
    accept();
}

void TreeWindow::openEditor(const QString& id, int parent)
{
    // A parent of 0 means top level: the parent key and name are both empty.
    const QString parentKey = parent ? QString::number(parent) : QString();
    editor_->prepare(id, parentKey, parent ? editor_->parentName(parentKey) : QString());
    core::showModal(editor_);
    if (!editor_->saved()) return;
    build();
    // A key that reads as 0, such as an empty one, selects nothing.
    const int reselect = editor_->id().trimmed().toInt();
    if (reselect) tree_->selectNode(reselect);
    tree_->setFocus(Qt::OtherFocusReason);
}

void TreeWindow::add()
{
    // An empty addRights_ lets everyone add; otherwise the data module checks the right first.
    if (!editor_ || (!addRights_.isEmpty() && !core::dm().jogell(addRights_))) return;
    openEditor(QString(), 0);
}

void TreeWindow::addSibling()
{
    // A sibling shares the current node's parent, so the editor opens under that parent.
    if (editor_) openEditor(QString(), controls::SearchTree::parentId(tree_->currentItem()));
}

void TreeWindow::addChild()
{
    if (editor_) openEditor(QString(), tree_->currentId());
}

void TreeWindow::edit()
{
    // Edit passes 0 as the parent, so prepare receives an empty parent key and name.
    if (editor_ && tree_->currentItem()) openEditor(QString::number(tree_->currentId()), 0);
}

void TreeWindow::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

}  // namespace reference
