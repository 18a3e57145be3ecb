/*
 * Shows one kind of a sample's components (macroscopic or microscopic) as a one-column list beside
 * the current row's details, and edits them through one shared Tcomponentm dialog. load opens the
 * editor's dataset named "components_" plus the kind, for the current sample. The details refresh
 * whenever the current row changes or the list model resets. New and Edit prepare the dialog and
 * pass it to runDialog, which reloads the list and reselects the saved or edited component. Delete
 * runs its statement and then reloads.
 */
#include "samples/sections/macromicro/components.h"

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/macromicro/componentm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace samples {

ComponentPanel::ComponentPanel(Tsamplem2& editor, const ComponentKind& kind, const QStringList& buttons, QWidget* parent)
    : QWidget(parent), editor_(editor), kind_(kind)
{
    // For example, kind "macr" gives the name "macrComponents".
    setObjectName(kind.kind + QStringLiteral("Components"));
    list_ = editor.dataset(QStringLiteral("components_") + kind.kind);
    grid_ = new controls::DBGrid(this);
    grid_->setObjectName(QStringLiteral("componentGrid"));
    grid_->setAccessibleName(QStringLiteral("Components"));
    grid_->setQuery(list_, {{QStringLiteral("component"), QStringLiteral("Components"), 100}});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setFixedWidth(150);
    grid_->setMinimumHeight(100);
    // the component list's own selection colour
    QPalette pal = grid_->palette();
    // Active and inactive share the colour, so the current row stays marked after the list loses
    // focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) pal.setColor(group, QPalette::Highlight, QColor(254, 236, 214));
    grid_->setPalette(pal);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDetails(); });
    // A reset from load or clear can change the rows without any current-row signal, so the
    // details are refreshed here as well.
    connect(grid_->dataModel(), &QAbstractItemModel::modelReset, this, [this] { showDetails(); });

    popup_ = new QMenu(this);
    connect(popup_->addAction(QStringLiteral("New")), &QAction::triggered, this, [this] { newComponent(); });
    connect(popup_->addAction(QStringLiteral("Edit")), &QAction::triggered, this, [this] { editComponent(); });
    connect(popup_->addAction(QStringLiteral("Delete")), &QAction::triggered, this, [this] { deleteComponent(); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A right-click on a row makes that row current first, so Edit and Delete act on the row
        // clicked; a click on empty space leaves the current row as it was.
        const QModelIndex i = grid_->indexAt(pos);
        if (i.isValid()) grid_->setCurrentRow(i.row());
        popup_->popup(grid_->viewport()->mapToGlobal(pos));
    });
    connect(grid_, &controls::DBGrid::rowDoubleClicked, this, [this] { editComponent(); });

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const struct {
        const char* column;
        const char* label;
    } details[] = {{"color_name", "Colour:"}, {"munsell_kod", "Munsell:"}, {"size", "Size(mm):"}, {"freq_name", "Frequency:"}, {"description", "Description:"}};
    for (const auto& d : details) {
        QLineEdit* e = details_.add(QString::fromLatin1(d.column), this);
        // These fields take click focus only, so Tab skips them.
        e->setFocusPolicy(Qt::ClickFocus);
        auto* l = new QLabel(QString::fromLatin1(d.label), this);
        l->setBuddy(e);
        // Kind "macr" gives names such as "Macroscopic component Colour:"; every other kind gets
        // the "Microscopic component" prefix.
        e->setAccessibleName(kind.kind == QLatin1String("macr") ? QStringLiteral("Macroscopic component ") + l->text()
                                                                : QStringLiteral("Microscopic component ") + l->text());
        form->addRow(l, e);
    }

    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(grid_);
    h->addLayout(form, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(h, 1);

    if (!buttons.isEmpty()) {
        buttonRow_ = new QWidget(this);
        auto* row = new QHBoxLayout(buttonRow_);
        row->setContentsMargins(0, 0, 0, 0);
        const std::function<void()> act[3] = {[this] { newComponent(); }, [this] { editComponent(); }, [this] { deleteComponent(); }};
        // Captions map in order to New, Edit and Delete, and any beyond three are ignored. With
        // fewer captions, the later actions are reachable only through the pop-up menu.
        for (int i = 0; i < buttons.size() && i < 3; ++i) {
            auto* b = new core::GradBtn(buttons[i], buttonRow_);
            b->setAutoDefault(false);
            b->setMinimumWidth(110);
            connect(b, &QPushButton::clicked, this, act[i]);
            row->addWidget(b);
            buttons_ << b;
        }
        row->addStretch(1);
    }
    dialog_ = new Tcomponentm(editor, &editor);
    showDetails();
}

void ComponentPanel::load()
{
    editor_.dataset(QStringLiteral("components_") + kind_.kind)
        ->open(kind_.listSql, {{QStringLiteral("par"), db::sqlKey(editor_.sampleId()).toInt()}});
}

void ComponentPanel::clear()
{
    list_->close();
    showDetails();
}

void ComponentPanel::showDetails()
{
    details_.show([this](const QString& column) { return grid_->currentText(column); });
}

void ComponentPanel::newComponent()
{
    if (!editor_.ownerTest()) return;
    Tcomponentm::Component c;
    // The proposed name comes from the row count: with 3 components loaded, the dialog proposes
    // "Component4".
    c.name = QStringLiteral("Component") + QString::number(list_->rowCount() + 1);
    // "0" is the id of the "none" entry that the frequency statement puts first.
    c.frequencyId = QStringLiteral("0");
    try {
        dialog_->prepare(kind_, c);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        return;
    }
    // The key is empty here, so after Cancel no row is reselected.
    runDialog({});
}

void ComponentPanel::editComponent()
{
    // An empty key means there is no current row, so the method returns before the right is
    // checked.
    const QString key = grid_->currentText(kind_.key);
    if (key.isEmpty()) return;
    if (!editor_.ownerTest()) return;
    auto text = [this](const char* column) { return grid_->currentText(QString::fromLatin1(column)); };
    // These are the grid's values; prepare replaces them with the stored row when that row still
    // exists.
    const Tcomponentm::Component c{key, text("component"), text("color_id"), text("color_name"), text("munsell_id"),
                                   text("munsell_kod"), text("size"), text("freq_id"), text("description")};
    try {
        dialog_->prepare(kind_, c);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        return;
    }
    runDialog(key);
}

void ComponentPanel::runDialog(const QString& key)
{
    // The list is reread after Cancel as well as after Ok.
    const bool saved = core::showModal(dialog_) == QDialog::Accepted;
    try {
        load();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        return;
    }
    // the component just saved stays the current one
    const QString current = saved ? dialog_->key() : key;
    // After a save the dialog's key is used, which is the new key for an insert; locate searches
    // the key column by the key's integer value.
    if (!current.isEmpty()) grid_->setCurrentRow(list_->locate(kind_.key, current.toInt()));
}

void ComponentPanel::deleteComponent()
{
    core::Tdm& dm = core::dm();
    const QString key = grid_->currentText(kind_.key);
    if (key.isEmpty()) return;
    // Deletion goes ahead only when dm.jogell("D") allows it; there is no confirmation question.
    if (!dm.jogell(QStringLiteral("D"))) return;
    try {
        core::ProcWait wait;
        dm.conn().exec(componentDeleteSql(kind_), {{QStringLiteral("par"), db::sqlKey(key).toInt()}});
        // The list is reloaded only after a successful delete; a failed delete shows its error and
        // leaves the list as it was.
        load();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

}  // namespace samples
