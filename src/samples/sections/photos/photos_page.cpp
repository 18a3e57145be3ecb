/*
 * Builds the "Photos" page and fills its tree from the editor's photo dataset: photoMenu puts each
 * row under its category's group node, and showCurrent shows the selected row's texts and fetches
 * its picture through pictures_ only while this page is the editor's current page. Add, Show/Edit
 * and Del open the modal dialog or run the delete, then reread the list and rebuild the tree on a
 * chosen photo. Registering the section also installs the maker of the technique pages' photo
 * panel.
 */
#include "samples/sections/photos/photos_page.h"

#include "controls/formrow.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "db/query.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/minerals/technique_page.h"
#include "samples/sections/photos/addpicture_f.h"
#include "samples/sections/photos/nagykep_f.h"
#include "samples/sections/photos/photo_panel.h"
#include "samples/sections/photos/photo_sql.h"
#include "samples/sections/photos/photo_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace samples {

namespace {
// CodeRole holds the category code on a group node and code*11 on a photo node; IdRole holds
// kep_id on a photo node and 0 on a group node, and currentKepId and selectPhoto read 0 as
// "group".
constexpr int CodeRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;
const QString kepIdField = QStringLiteral("kep_id");
}  // namespace

PhotoSection::PhotoSection(Tsamplem2& editor) : Section(editor)
{
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("photos"));
    page_->setAccessibleName(QStringLiteral("Photos"));
    auto* title = new core::GradLabel(QStringLiteral(" Photos"), page_);

    tree_ = new QTreeWidget(page_);
    tree_->setObjectName(QStringLiteral("photoTree"));
    tree_->setAccessibleName(QStringLiteral("Photos"));
    tree_->setHeaderHidden(true);
    tree_->setMinimumWidth(180);
    controls::programSelection(tree_);
    // Every change of the current node shows it; photoMenu blocks this signal while it rebuilds
    // the tree.
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, page_, [this] { showCurrent(); });

    auto button = [this](const QString& text) {
        auto* b = new core::GradBtn(text, page_);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        return b;
    };
    add_ = button(QStringLiteral("Add"));
    showEdit_ = button(QStringLiteral("Show/Edit"));
    del_ = button(QStringLiteral("Del"));
    refresh_ = button(QStringLiteral("Refresh"));
    QObject::connect(add_, &QPushButton::clicked, page_, [this] { addPhoto(); });
    QObject::connect(showEdit_, &QPushButton::clicked, page_, [this] { showEditPhoto(); });
    QObject::connect(del_, &QPushButton::clicked, page_, [this] { deletePhoto(); });
    // Refresh only rebuilds the tree from the list already read, keeping the current photo; the
    // list is not read again from the server.
    QObject::connect(refresh_, &QPushButton::clicked, page_, [this] { photoMenu(currentKepId()); });
    // On a group node fullScreen does nothing, because currentKepId is empty there.
    QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, page_, [this] { fullScreen(); });

    // the bar between the tree and the large view shows the photo full screen
    bar_ = new core::GradBtn(QStringLiteral("»"), page_);
    bar_->setObjectName(QStringLiteral("fullScreenBar"));
    bar_->setAccessibleName(QStringLiteral("Full screen"));
    bar_->setToolTip(bar_->accessibleName());
    bar_->setAutoDefault(false);
    bar_->setFixedWidth(18);
    bar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QObject::connect(bar_, &QPushButton::clicked, page_, [this] { fullScreen(); });

    view_ = new PhotoView(page_);
    text_ = new QPlainTextEdit(page_);
    text_->setObjectName(QStringLiteral("photoText"));
    text_->setAccessibleName(QStringLiteral("Description"));
    text_->setReadOnly(true);
    text_->setMaximumHeight(90);

    auto* buttons = new QGridLayout;
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(showEdit_, 0, 1);
    buttons->addWidget(del_, 1, 0);
    buttons->addWidget(refresh_, 1, 1);
    auto* left = new QWidget(page_);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(tree_, 1);
    lv->addLayout(buttons);
    auto* right = new QWidget(page_);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(view_, 1);
    rv->addWidget(text_);
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    h->addWidget(left, 2);
    h->addWidget(bar_);
    h->addWidget(right, 5);
    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(title);
    v->addLayout(h, 1);
    QWidget::setTabOrder(tree_, add_);
    QWidget::setTabOrder(add_, showEdit_);
    QWidget::setTabOrder(showEdit_, del_);
    QWidget::setTabOrder(del_, refresh_);
    QWidget::setTabOrder(refresh_, bar_);
    QWidget::setTabOrder(bar_, text_);
}

db::Query* PhotoSection::photos() const { return editor().dataset(photosDataset); }

void PhotoSection::load()
{
    pictures_.clear();
    // The kept pictures belong to the previous sample, so they are dropped before the new sample's
    // list is opened.
    photos()->open(photoListSql(editor().sampleId()));
    photoMenu();
}

void PhotoSection::clearForNewSample()
{
    pictures_.clear();
    photos()->close();
    tree_->clear();
    view_->clear();
    text_->clear();
}

std::vector<NodeRoute> PhotoSection::routes()
{
    // every photo of the sample; the tree is built again from the list, which
    // another page may have read again meanwhile (a measurement's delete)
    return {NodeRoute::showPage({5}, page_->objectName()),
            NodeRoute::filterDataset(NodeRoute::codes({5}), photosDataset, [](const TreeNode&) { return QString(); }),
            NodeRoute::run(NodeRoute::codes({5}), [this](const TreeNode&) { photoMenu(currentKepId()); })};
}

void PhotoSection::photoMenu(const QString& keepKepId)
{
    db::Query* list = photos();
    // Filtering is switched off so the tree is built from every row of the list, whatever filter
    // was set on it before.
    list->setFiltered(false);
    // With the tree's signals blocked, clearing and selecting call no showCurrent; it runs once at
    // the end on the final selection.
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    QTreeWidgetItem* keep = nullptr;
    QTreeWidgetItem* first = nullptr;
    for (const PhotoCategory& c : photoCategories()) {
        auto* group = new QTreeWidgetItem(tree_, {c.group});
        group->setData(0, CodeRole, c.code);
        group->setData(0, IdRole, 0);
        // A list that is not open gives six empty groups.
        for (int r = 0; list->isActive() && r < list->rowCount(); ++r) {
            if (list->text(r, QStringLiteral("csoport")).toInt() != c.code) continue;
            auto* item = new QTreeWidgetItem(group, {list->text(r, QStringLiteral("kepnev"))});
            // A photo node's code is the category code times 11, e.g. 33 for category 3.
            item->setData(0, CodeRole, c.code * 11);
            item->setData(0, IdRole, list->row(r).toInt(kepIdField));
            if (!first) first = item;
            if (!keepKepId.isEmpty() && list->text(r, kepIdField) == keepKepId) keep = item;
        }
    }
    tree_->expandAll();
    tree_->scrollToTop();
    // Falls back to the first photo in category order; with no photo at all nothing is selected
    // and showCurrent empties the view.
    QTreeWidgetItem* chosen = keep ? keep : first;
    if (chosen) tree_->setCurrentItem(chosen);
    showCurrent();
}

QString PhotoSection::currentKepId() const
{
    const QTreeWidgetItem* item = tree_->currentItem();
    // No current node, or a group node, gives "".
    if (!item || item->data(0, IdRole).toInt() == 0) return {};
    return QString::number(item->data(0, IdRole).toInt());
}

bool PhotoSection::selectPhoto(const QString& kepId)
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, IdRole).toInt() != 0 && QString::number((*it)->data(0, IdRole).toInt()) == kepId) {
            tree_->setCurrentItem(*it);
            return true;
        }
    return false;
}

void PhotoSection::showCurrent()
{
    // Pictures are read when the page is shown (its node's route builds the tree
    // again), so that opening a sample moves no picture bytes.
    if (editor().currentPageName() != page_->objectName()) {
        view_->clear();
        text_->clear();
        return;
    }
    const QString id = currentKepId();
    // -1 when no photo is selected or the list is not open, otherwise the row of that kep_id in
    // the list (or -1 if it is gone).
    const int row = id.isEmpty() || !photos()->isActive() ? -1 : photos()->locate(kepIdField, id.toInt());
    if (row < 0) {
        // a group node keeps what was shown; no photo at all empties the view
        if (id.isEmpty() && tree_->currentItem()) return;
        view_->clear();
        text_->clear();
        return;
    }
    text_->setPlainText(photos()->text(row, QStringLiteral("szoveg")));
    QImage picture;
    // A database failure is shown and the picture stays null, so the texts still show but the
    // picture is hidden.
    try {
        picture = pictures_.picture(id);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
    view_->setPicture(picture, photos()->text(row, QStringLiteral("kepnev")));
}

void PhotoSection::reread(const QString& keepKepId)
{
    try {
        // A failed refresh is shown and the tree is still rebuilt from what the list holds.
        photos()->refresh();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
    photoMenu(keepKepId);
}

void PhotoSection::addPhoto()
{
    // The owner check comes before the dialog is fetched, so a refusal opens nothing.
    if (!editor().ownerTest()) return;
    auto* dialog = core::Forms::get<Taddpicture>(QStringLiteral("Taddpicture"));
    if (!dialog) return;
    dialog->setup(QString(), editor().sampleId(), QString(), 0);
    core::showModal(dialog);
    // No key is kept, so after adding, the tree selects its first photo.
    reread(QString());
}

void PhotoSection::showEditPhoto()
{
    const QString id = currentKepId();
    if (id.isEmpty()) return;
    if (!editor().ownerTest()) return;
    auto* dialog = core::Forms::get<Taddpicture>(QStringLiteral("Taddpicture"));
    if (!dialog) return;
    // Passes the picture already shown for this photo.
    dialog->setup(id, editor().sampleId(), QString(), 0, view_->picture());
    core::showModal(dialog);
    // the same photo again, wherever its (perhaps new) name puts it
    reread(id);
}

void PhotoSection::deletePhoto()
{
    core::Tdm& dm = core::dm();
    const QString id = currentKepId();
    // Returns at once on a group node or when the photo is no longer in the list, before any
    // rights check or question.
    if (id.isEmpty() || photos()->locate(kepIdField, id.toInt()) < 0) return;
    // The rights check comes before the confirmation, so the user is not asked about a delete that
    // would be refused.
    if (!dm.jogell(QStringLiteral("D"))) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        // The wait indicator lives only for the delete statement.
        core::ProcWait wait;
        dm.conn().exec(photoDeleteSql(id));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // Runs whether or not the delete succeeded, and selects the first photo.
    reread(QString());
}

void PhotoSection::fullScreen()
{
    const QString id = currentKepId();
    if (id.isEmpty()) return;
    auto* view = core::Forms::get<Tnagykep>(QStringLiteral("Tnagykep"));
    const int row = photos()->locate(kepIdField, id.toInt());
    if (!view || row < 0) return;
    // The full-screen view gets the list, the row and this section's picture cache, so a picture
    // it shows is fetched through pictures_.
    view->setup(photos(), row, &pictures_);
    core::showModal(view);
}

// nullptr when no section is named "photos" or it is not a PhotoSection.
PhotoSection* photoSection(Tsamplem2& editor) { return dynamic_cast<PhotoSection*>(editor.section(QStringLiteral("photos"))); }

void registerPhotoSection()
{
    registerSection({QStringLiteral("photos"), stage::Photos, false,
                     [](Tsamplem2& e) { return std::make_unique<PhotoSection>(e); }});
    // Technique pages make their photo panel through this maker, with the measurement panel and
    // the category they pass.
    setPhotoPanelMaker([](MeasurementPanel& panel, int photoGroup, QWidget* parent) -> QWidget* {
        return new PhotoPanel(panel, photoGroup, parent);
    });
}

}  // namespace samples
