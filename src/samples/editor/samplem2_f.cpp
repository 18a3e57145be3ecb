/*
 * Builds the sample editor dialog: a section tree on the left, a stack of pages from the
 * registered sections on the right, and the close, diagrams, labels and history buttons below.
 * Showing an existing sample reads the tree's nodes and the sample's row; every section fills its
 * pages from that row and then loads its own data, all against one version snapshot. Selecting a
 * node runs the routes of every section, first all page switches and dataset filters, then all
 * actions. Named datasets are made on demand, kept for the dialog's life and reread together.
 */
#include "samples/editor/samplem2_f.h"

#include "samples/list/samplet2_hooks.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/look/style.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_hooks.h"
#include "samples/editor/samplem2_sql.h"
#include "samples/editor/samplem2_tree.h"
#include "samples/list/samplet2_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace samples {
namespace {

// Each item keeps its node code and the key of its measurement or analysis. Section and type nodes
// carry id 0.
constexpr int CodeRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;

// image 1: a section (a closed book); image 2: a measurement or analysis (a
// small flask), image 3 the same flask filled while selected
QIcon nodeIcon(int image)
{
    // The icons are painted at run time into 16-pixel pixmaps, not loaded from files.
    auto draw = [](bool section, bool filled) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (section) {
            p.setPen(QColor(150, 90, 40));
            p.setBrush(QColor(247, 190, 130));
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
            p.drawLine(QPointF(5.5, 3), QPointF(5.5, 13));
        } else {
            QPainterPath flask;
            flask.moveTo(6, 2);
            flask.lineTo(10, 2);
            flask.lineTo(10, 6);
            flask.lineTo(14, 14);
            flask.lineTo(2, 14);
            flask.lineTo(6, 6);
            flask.closeSubpath();
            p.setPen(QColor(60, 90, 140));
            p.setBrush(filled ? QColor(90, 140, 210) : QColor(230, 238, 250));
            p.drawPath(flask);
        }
        return pm;
    };
    QIcon icon;
    // Only image 1 is the book; any other number gets the flask, with a filled variant that QIcon
    // shows in Selected mode.
    if (image == 1) {
        icon.addPixmap(draw(true, false));
    } else {
        icon.addPixmap(draw(false, false), QIcon::Normal);
        icon.addPixmap(draw(false, true), QIcon::Selected);
    }
    return icon;
}

// The tree of sections. Unlike a plain item view it does not make its first node
// current when it gets the focus: a node is selected only by the user or by the
// program, and every selection runs the node dispatch.
class SectionTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        // Calls the scroll area's handler directly, passing over the item view's own, so gaining
        // focus changes no current item. The repaint redraws the focus state.
        QAbstractScrollArea::focusInEvent(e);
        viewport()->update();
    }
};

}  // namespace

Tsamplem2::Tsamplem2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tsamplem2"));
    setWindowTitle(QStringLiteral("Samples(Edit)  "));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    // Sets the sort orders before any section is made, so the sections start from the defaults.
    resetOrders();

    tree_ = new SectionTree(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setAccessibleName(QStringLiteral("Sections"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setMinimumWidth(200);
    // long captions scroll sideways instead of being cut
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette treePal = tree_->palette();
    // The highlight is the same in active and inactive groups, so the selected node stays visible
    // while a page has the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        treePal.setColor(group, QPalette::Highlight, style::selectedRow);
        treePal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    tree_->setPalette(treePal);
    // Every change of the current item goes through TreeView1Change, which ignores it while
    // treeReady_ is false.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    connect(tree_, &QWidget::customContextMenuRequested, this, &Tsamplem2::showPopup);

    popup_ = new QMenu(this);
    newMeasure_ = popup_->addAction(QStringLiteral("New measure"));
    editMeasure_ = popup_->addAction(QStringLiteral("Edit measure"));
    connect(newMeasure_, &QAction::triggered, this, [this] {
        // The menu actions are optional hooks: an unset one does nothing here, and
        // updatePopupItems disables it.
        if (const auto& f = measureMenuActions().newMeasure) f(*this);
    });
    connect(editMeasure_, &QAction::triggered, this, [this] {
        if (const auto& f = measureMenuActions().editMeasure) f(*this);
    });

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("treeSplitter"));
    split_->addWidget(tree_);
    split_->addWidget(pages_);
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    split_->setSizes({270, 770});
    // Neither pane can be dragged down to nothing; fitTreeWidth may widen the tree beyond the
    // initial 270 later.
    split_->setChildrenCollapsible(false);
    // a handle one can see and grab: the tree can be made as wide as one needs
    split_->setHandleWidth(7);
    split_->setStyleSheet(QStringLiteral(
        "QSplitter#treeSplitter::handle { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 rgb(255,236,214), stop:1 rgb(247,190,130)); border: 1px solid rgb(196,132,72);"
        " margin: 40px 1px; border-radius: 2px; }"));

    close_ = new core::GradBtn(QStringLiteral("Close"), this);
    close_->setAutoDefault(false);
    close_->setMinimumWidth(80);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Makes a label with a read-only edit as its buddy, adds both to the row and returns the edit.
    auto readOnly = [this](const QString& label, int width, QHBoxLayout* into) {
        auto* l = new QLabel(label, this);
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setFixedWidth(width);
        e->setAccessibleName(label);
        l->setBuddy(e);
        into->addWidget(l);
        into->addWidget(e);
        return e;
    };
    // the geochemical diagrams of this sample (there is none to draw for a new one)
    diagrams_ = new core::GradBtn(QStringLiteral("Diagrams"), this);
    diagrams_->setAutoDefault(false);
    diagrams_->setMinimumWidth(80);
    connect(diagrams_, &QPushButton::clicked, this, [this] {
        const auto& open = diagramWindow();
        // The diagram window receives the sample's key as an integer list of one.
        if (open && !isNewSample()) open({sampleId_.trimmed().toInt()});
    });
    // the labels of this sample; a new sample has none until it is saved
    labels_ = new core::GradBtn(QStringLiteral("Labels..."), this);
    labels_->setAutoDefault(false);
    labels_->setMinimumWidth(80);
    connect(labels_, &QPushButton::clicked, this, [this] {
        if (const auto& open = labelWindow(); open && !isNewSample())
            open(QStringLiteral("0,") + sampleId(), QStringLiteral("0,") + sampleId());
    });
    connect(this, &Tsamplem2::sampleIdChanged, labels_,
            [this](const QString& id) { labels_->setEnabled(!id.isEmpty() && bool(labelWindow())); });
    history_ = new core::GradBtn(QStringLiteral("History"), this);
    history_->setObjectName(QStringLiteral("history"));
    history_->setAutoDefault(false);
    history_->setMinimumWidth(80);
    connect(history_, &QPushButton::clicked, this, [this] {
        // the whole sample: identification and every section
        if (!isNewSample()) core::HistoryWindow::show(historyTitle(), {{{}, QStringLiteral("sample"), sampleId_}}, this);
    });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(close_);
    bottom->addWidget(diagrams_);
    bottom->addWidget(labels_);
    bottom->addWidget(history_);
    bottom->addStretch(1);
    createdBy_ = readOnly(QStringLiteral("Create a record:"), 200, bottom);
    bottom->addSpacing(12);
    createdDate_ = readOnly(QStringLiteral("Date:"), 150, bottom);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(6);
    top->addWidget(split_, 1);
    top->addLayout(bottom);

    // Sections are made in registration order, and their pages are added to the stack in the order
    // each section gives them. Their routes are copied once here, and TreeView1Change runs them in
    // this same order.
    for (SectionEntry& e : registeredSections()) {
        Loaded l;
        l.entry = e;
        l.section = e.make(*this);
        for (QWidget* p : l.section->pages()) pages_->addWidget(p);
        l.routes = l.section->routes();
        sections_.push_back(std::move(l));
    }
    resize(1040, 720);
}

Tsamplem2::~Tsamplem2() = default;

void Tsamplem2::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

// ---- the sample ------------------------------------------------------------------

void Tsamplem2::setSampleId(const QString& id)
{
    sampleId_ = id;
    // Diagrams need both a registered window and a saved sample.
    diagrams_->setEnabled(bool(diagramWindow()) && !isNewSample());
    history_->setEnabled(!isNewSample());  // a new sample has none until it is saved
    emit sampleIdChanged(id);
}

QString Tsamplem2::historyTitle() const
{
    // the name as it is stored now: a save of the identification may have changed it
    try {
        // An empty stored name falls through to the fallback title, for example "sample 42".
        const db::Dataset d = core::dm().conn().open(QStringLiteral("select sample_name from samplet where sample_id=") + db::sqlKey(sampleId_));
        if (!d.isEmpty() && !d.text(0, 0).isEmpty()) return d.text(0, 0);
    } catch (const db::DbError&) {
        // the title is no reason to keep the history closed: the key names the sample too
    }
    return QStringLiteral("sample ") + sampleId_;
}

void Tsamplem2::setSampleCaption(const QString& sampleName)
{
    setWindowTitle(QStringLiteral("Samples(Edit)  ") + sampleName);
    setAccessibleName(windowTitle());
}

void Tsamplem2::setCreated(const QString& fullName, const QString& date)
{
    createdBy_->setText(fullName);
    createdDate_->setText(date);
    // The cursor goes to the start, so a long name shows its beginning.
    createdBy_->setCursorPosition(0);
}

bool Tsamplem2::ownerTest(QChar mode)
{
    core::Tdm& dm = core::dm();
    // A new sample has no creator, so only the rights CD are checked. An existing one is checked
    // against the creator's user name that adatleker read.
    if (isNewSample()) return dm.jogell(QStringLiteral("CD"), mode);
    return dm.jogellnev(QStringLiteral("CD"), creatorUserName_, mode);
}

void Tsamplem2::resetOrders()
{
    micOrder = QStringLiteral("jarulek_nev");
    macOrder = QStringLiteral("jarulek_nev");
    chemOrder = QStringLiteral("metod_name");
}

db::Query* Tsamplem2::dataset(const QString& name)
{
    // operator[] inserts an empty pointer for an unknown name, which is filled here. Later calls
    // with the name return the same Query.
    auto& q = datasets_[name];
    if (!q) {
        q = std::make_unique<db::Query>();
        q->setObjectName(name);
    }
    // The connection is set again on every call, so the query always uses the data module's
    // current connection.
    q->setConnection(&core::dm().conn());
    return q.get();
}

void Tsamplem2::rereadDatasets()
{
    for (auto& [name, q] : datasets_)
        if (q->isActive()) q->refresh();
}

// ---- pages -------------------------------------------------------------------------

QWidget* Tsamplem2::page(const QString& name) const
{
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->widget(i)->objectName() == name) return pages_->widget(i);
    return nullptr;
}

void Tsamplem2::showPage(const QString& name)
{
    if (QWidget* p = page(name)) pages_->setCurrentWidget(p);
}

QString Tsamplem2::currentPageName() const
{
    return pages_->currentWidget() ? pages_->currentWidget()->objectName() : QString();
}

Section* Tsamplem2::section(const QString& name) const
{
    for (const Loaded& l : sections_)
        if (l.entry.name == name) return l.section.get();
    return nullptr;
}

// ---- tree ----------------------------------------------------------------------------

QTreeWidgetItem* Tsamplem2::addNode(QTreeWidgetItem* parent, int code, int id, const QString& caption, int image)
{
    // A null parent makes a top-level node.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, caption);
    item->setData(0, CodeRole, code);
    item->setData(0, IdRole, id);
    item->setIcon(0, nodeIcon(image));
    return item;
}

void Tsamplem2::menu()
{
    core::Tdm& dm = core::dm();
    // Both node queries run before the tree is cleared, so if either throws, the old tree stays as
    // it was.
    const db::Dataset measurements = dm.conn().open(measurementNodesSql(sampleId_));
    const db::Dataset analyses = dm.conn().open(analysisNodesSql(sampleId_));
    // While treeReady_ is false, the item changes caused by clearing and filling run no node
    // dispatch.
    treeReady_ = false;
    tree_->clear();
    addNodes(measurements, analyses);
    tree_->expandAll();
    showPage(QStringLiteral("identification"));
    treeReady_ = true;
    fitTreeWidth();
}

void Tsamplem2::fitTreeWidth()
{
    // the longest caption whole, up to about half of the window; beyond that the
    // tree scrolls sideways and the handle widens it further
    const QAbstractItemView* view = tree_;
    // A content width of 180 with a frame of 1 needs 188, plus the scrollbar's width when a
    // vertical range exists. With 1040 in total that gives min(188, 520) = 188. The tree is only
    // ever widened, so at 270 nothing changes.
    int need = view->sizeHintForColumn(0) + 2 * tree_->frameWidth() + 6;
    if (tree_->verticalScrollBar()->isVisible() || tree_->verticalScrollBar()->maximum() > 0)
        need += tree_->verticalScrollBar()->sizeHint().width();
    const QList<int> sizes = split_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // The total is zero before the splitter has been laid out.
    if (total <= 0) return;
    const int want = std::min(need, total / 2);
    if (sizes.value(0) < want) split_->setSizes({want, total - want});
}

void Tsamplem2::addNodes(const db::Dataset& measurements, const db::Dataset& analyses)
{
    std::map<int, QTreeWidgetItem*> byCode;
    for (const TreeNodeDef& n : treeNodes(core::dm().edition_code)) {
        // treeNodes must list each parent before its children, or byCode.at throws
        // std::out_of_range.
        QTreeWidgetItem* item = addNode(n.parent ? byCode.at(n.parent) : nullptr, n.code, 0, n.caption, 1);
        byCode[n.code] = item;
        if (const MeresType* t = meresTypeOfNode(n.code); t && t->tipus == n.code) {
            // A filtered copy per type node: its measurements get code tipus*10, their meres_id as
            // id, and captions numbered from 1 within the type.
            db::Dataset ofType = measurements;
            ofType.setFilter(QStringLiteral("tipus=") + QString::number(t->tipus));
            ofType.setFiltered(true);
            for (int r = 0; r < ofType.rowCount(); ++r)
                addNode(item, t->tipus * 10, ofType.row(r).toInt(QStringLiteral("meres_id")),
                        measurementNodeCaption(r + 1, ofType.text(r, QStringLiteral("name"))), 2);
        }
        // Node 35 gets one child per analysis, with code 350 and the alkmet_id as key.
        if (n.code == 35)
            for (int r = 0; r < analyses.rowCount(); ++r)
                addNode(item, 350, analyses.row(r).toInt(QStringLiteral("alkmet_id")),
                        analyses.text(r, QStringLiteral("metod_name")), 2);
    }
}

void Tsamplem2::clearTree()
{
    treeReady_ = false;
    tree_->clear();
}

TreeNode Tsamplem2::currentNode() const
{
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return {};
    return {item->data(0, CodeRole).toInt(), item->data(0, IdRole).toInt()};
}

bool Tsamplem2::selectNode(int code, int id)
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, CodeRole).toInt() == code && (*it)->data(0, IdRole).toInt() == id) {
            tree_->setCurrentItem(*it);
            return true;
        }
    return false;
}

void Tsamplem2::TreeView1Change()
{
    // Nothing runs while the tree is being rebuilt or when no item is current.
    if (!treeReady_ || !tree_->currentItem()) return;
    const TreeNode node = currentNode();
    // what a node fills into a page is loaded, not typed
    std::vector<WatchedPage*> clean;
    for (WatchedPage& w : watched_)
        if (!w.watch.isDirty()) clean.push_back(&w);
    // Pages that were clean before the dispatch are marked clean again when this goes out of
    // scope, even after an error; already edited pages stay dirty.
    struct Reclean {
        std::vector<WatchedPage*>& pages;
        ~Reclean()
        {
            for (WatchedPage* w : pages) w->watch.markClean();
        }
    } reclean{clean};
    try {
        // Two passes: every section's page switch and filter comes before any action, so an action
        // sees every dataset already filtered for this node.
        for (const Loaded& l : sections_)
            for (const NodeRoute& r : l.routes) {
                if (!r.matches || !r.matches(node.code)) continue;
                if (!r.page.isEmpty()) showPage(r.page);
                if (!r.dataset.isEmpty() && r.filter) dataset(r.dataset)->applyFilter(r.filter(node));
            }
        for (const Loaded& l : sections_)
            for (const NodeRoute& r : l.routes)
                if (r.matches && r.matches(node.code) && r.action) r.action(node);
    } catch (const db::DbError& e) {
        // The error is shown, not passed on.
        core::dm().showError(e);
    }
}

void Tsamplem2::updatePopupItems()
{
    const int code = currentNode().code;
    const MeasureMenuActions& a = measureMenuActions();
    const bool typeNode = tree_->currentItem() && isTypeNode(code);
    const bool measurementNode = tree_->currentItem() && isMeasurementNode(code);
    // Type node 333 enables only New measure; measurement node 3330 enables both.
    newMeasure_->setEnabled(bool(a.newMeasure) && (typeNode || measurementNode));
    editMeasure_->setEnabled(bool(a.editMeasure) && measurementNode);
}

void Tsamplem2::showPopup(const QPoint& pos)
{
    // A right click on an item makes it current first, which runs the node dispatch; a click on
    // empty space keeps the current node.
    if (QTreeWidgetItem* item = tree_->itemAt(pos)) tree_->setCurrentItem(item);
    updatePopupItems();
    popup_->popup(tree_->viewport()->mapToGlobal(pos));
}

// ---- loading ------------------------------------------------------------------------

bool Tsamplem2::adatleker()
{
    core::Tdm& dm = core::dm();
    try {
        // one version for every page: the snapshot before anything of the sample is read
        loadVersion_ = isNewSample() ? QString() : core::RecordGuard::current(dm.conn());
        for (WatchedPage& w : watched_) w.guard.setSnapshot(loadVersion_);
        for (Loaded& l : sections_) l.section->beforeLoad();
        const db::Dataset row = dm.conn().open(sampleRowSql(sampleId_));
        const bool has = !row.isEmpty();
        if (has) setSampleCaption(row.text(0, QStringLiteral("sample_name")));
        creatorUserName_ = has ? row.text(0, QStringLiteral("user_name")) : QString();
        setCreated(has ? row.text(0, QStringLiteral("teljnev")) : QString(),
                   has ? row.text(0, QStringLiteral("letre_date")) : QString());
        // Every section gets the row, even an empty one for a missing sample, before any section
        // loads its own data.
        for (Loaded& l : sections_) l.section->fillFromSample(row);
        for (Loaded& l : sections_) {
            // Descriptive-only sections skip their load outside the Descriptive edition.
            if (l.entry.descriptiveOnly && dm.edition_code != core::Edition::Descriptive) continue;
            l.section->load();
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
        // On both paths the pages are marked clean, so loaded values count as unchanged.
        markPagesClean();
        return false;
    }
    markPagesClean();
    return true;
}

void Tsamplem2::becomeExisting(const QString& newId)
{
    // Used once a new sample has its key: the tree is rebuilt and the pages reloaded. A failed
    // tree read is shown but does not stop the reload.
    setSampleId(newId);
    try {
        menu();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
    adatleker();
    // The sample list, if open, is set to list the newest keys first.
    if (auto* list = core::Forms::get<Tsamplet2>(QStringLiteral("Tsamplet2")))
        list->list_order = QStringLiteral("sample_id desc");
}

void Tsamplem2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events from the window system do not reload; only a show by the program does.
    if (e->spontaneous()) return;
    startShowing();
}

void Tsamplem2::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Only after the tree is built, since the width comes from its captions.
    if (treeReady_) fitTreeWidth();
}

void Tsamplem2::startShowing()
{
    resetOrders();
    // The wait indicator lasts for the rest of this function.
    core::ProcWait wait;
    if (!isNewSample()) {
        try {
            menu();
        } catch (const db::DbError& e) {
            core::dm().showError(e);
        }
        adatleker();
        return;
    }
    // A new sample gets no tree nodes and treeReady_ stays false, so no node dispatch runs.
    clearTree();
    // a new sample has no name yet: no caption of the sample shown before
    setSampleCaption(QStringLiteral("New sample"));
    creatorUserName_.clear();
    setCreated({}, {});
    for (Loaded& l : sections_) l.section->clearForNewSample();
    showPage(QStringLiteral("identification"));
    markPagesClean();
}

}  // namespace samples
