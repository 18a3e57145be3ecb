#pragma once
// The sample editor Tsamplem2: a tree of sections on the left, a stack of pages
// (no tabs; the tree chooses the page) on the right, and a bottom bar with
// "Close", the sample's creator ("Create a record:") and creation time ("Date:").
//
// The shell owns the sample id, the creator, the tree with its node codes, the
// shared datasets of the sections, the whole-sample load and the node dispatch;
// the sections (section.h) bring the pages and their loads, saves and filters.

#include "core/history/recordguard.h"
#include "core/unsaved.h"
#include "db/query.h"
#include "reference/lists/refdesc.h"
#include "samples/editor/section.h"

#include <QDialog>
#include <QHash>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QMenu;
class QAction;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace core {
class GradBtn;
}

namespace samples {

using reference::Wait;

// the "Save" and "Refresh" of a page
struct PageActions {
    std::function<void()> save;  // the save routine; a failure throws db::DbError
    // The save's statements, built from what the page shows (before save, or instead
    // of it): a text they cannot carry is refused before anything is sent. No value:
    // the page refused (and said why).
    std::function<std::optional<std::vector<db::Statement>>()> build;
    // The page's record, guarded against changes of other users since the page
    // showed it (the question, see core::RecordGuard); empty: not guarded.
    std::function<core::GuardedRecord()> record;
    std::function<void()> refresh;  // the load routine; a failure throws db::DbError
    Wait saveWait = Wait::Window;
    Wait refreshWait = Wait::Window;
    // after the page's own load, re-read the per-section literature links
    bool rereadLinks = true;
    // the right to save; empty: the owner right of the sample (jogellnev "CD")
    std::function<bool()> saveRight;
};

class Tsamplem2 : public QDialog {
    Q_OBJECT
public:
    explicit Tsamplem2(QWidget* parent = nullptr);
    ~Tsamplem2() override;

    // ---- the sample -----------------------------------------------------------
    // the sample list writes it before showing; empty: a new sample
    QString sampleId() const { return sampleId_; }
    void setSampleId(const QString& id);
    bool isNewSample() const { return sampleId_.trimmed().isEmpty(); }
    // the version of the sample the last whole-sample load read (see core::RecordGuard)
    const QString& loadVersion() const { return loadVersion_; }
    // the transactions of this editor's own saves: no change of another user to its pages
    const std::shared_ptr<QStringList>& ownSaves() const { return ownSaves_; }
    // A page's record for PageActions::record: the sample row (its changes in these of
    // its columns) and the sample's rows of these tables.
    core::GuardedRecord sampleRecord(const QStringList& sampleColumns, const QStringList& tables = {}) const;
    // "Samples(Edit)  " + the sample's name
    void setSampleCaption(const QString& sampleName);
    // the History window's title: the sample's name
    QString historyTitle() const;
    QString creatorUserName() const { return creatorUserName_; }
    void setCreatorUserName(const QString& name) { creatorUserName_ = name; }
    // the bottom bar
    void setCreated(const QString& fullName, const QString& date);
    QLineEdit* createdByField() const { return createdBy_; }
    QLineEdit* createdDateField() const { return createdDate_; }

    // May the user change this sample? Existing sample: jogellnev "CD" with the
    // creator's user name; new sample: jogell "CD".
    bool ownerTest(QChar mode = QLatin1Char('I'));

    // the ORDER BY columns of the microscopical and macroscopical mineral lists and
    // of the chemical method list
    QString micOrder, macOrder, chemOrder;
    void resetOrders();

    // ---- datasets shared by the sections -----------------------------------------
    // by name ("litlinks", "litgrouped", "photos", "measurements", ...), made on
    // first use on the data module's connection; loaded by their sections
    db::Query* dataset(const QString& name);
    // reads every loaded dataset again, keeping its filter (after a change that
    // removed rows of several sections at once); throws db::DbError
    void rereadDatasets();

    // ---- pages ------------------------------------------------------------------
    QWidget* page(const QString& name) const;
    void showPage(const QString& name);
    QString currentPageName() const;
    Section* section(const QString& name) const;
    // a bar with "Save" and "Refresh" (as far as the actions have them) for a page;
    // a page with a "Save" is watched for changes not saved (below)
    QWidget* saveRefreshBar(QWidget* page, PageActions actions);
    void runSave(const PageActions& a);
    void runRefresh(const PageActions& a);

    // ---- changes not saved ------------------------------------------------------
    // Every page with a "Save" is watched (core/unsaved.h): it is clean after the
    // whole-sample load, after its "Refresh", after a "Save" that reached the
    // database and after a node selection filled it. Closing the editor ("Close",
    // Escape, the title bar) with changes on a page shows the page and asks whether
    // to save them; "Save" runs the page's save, and the editor closes only when
    // every page with changes was saved or its changes discarded.
    bool pageHasChanges(const QString& name) const;
    // after a section loaded a page by itself: what it shows now is saved
    void markPageClean(QWidget* page);
    void markPagesClean();
    // asks for each page with changes; false when the user keeps editing
    bool mayClose();
    void reject() override;

    // ---- tree ---------------------------------------------------------------------
    // builds the tree for the current sample id (menu); throws db::DbError
    void menu();
    void clearTree();
    bool treeReady() const { return treeReady_; }
    QTreeWidget* tree() const { return tree_; }
    TreeNode currentNode() const;
    // selects the first node with this code and id; false when there is none
    bool selectNode(int code, int id = 0);
    // the node dispatch for the selected node
    void TreeView1Change();
    // the pop-up menu of the tree with its items enabled for the selected node
    QMenu* popupMenu() const { return popup_; }
    QAction* newMeasureAction() const { return newMeasure_; }
    QAction* editMeasureAction() const { return editMeasure_; }
    void updatePopupItems();

    // ---- loading ------------------------------------------------------------------
    // loads every section of the current sample; the first failure is shown and
    // ends the load; false then
    bool adatleker();
    // a new sample that was just inserted: tree, whole sample, list order
    void becomeExisting(const QString& newId);

    core::GradBtn* closeButton() const { return close_; }
    core::GradBtn* diagramsButton() const { return diagrams_; }
    core::GradBtn* labelsButton() const { return labels_; }
    core::GradBtn* historyButton() const { return history_; }

signals:
    void sampleIdChanged(const QString& id);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void startShowing();
    void addNodes(const db::Dataset& measurements, const db::Dataset& analyses);
    // widens the tree's side of the splitter to its longest caption
    void fitTreeWidth();
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, int code, int id, const QString& caption, int image);
    void showPopup(const QPoint& pos);
    QString pageCaption(const QString& page) const;

    struct WatchedPage {
        QWidget* page;
        std::shared_ptr<PageActions> actions;
        core::ChangeWatch watch;
        core::RecordGuard guard;
    };
    std::vector<WatchedPage> watched_;
    WatchedPage* watchedPage(const PageActions& a);

    QString sampleId_;
    QString loadVersion_;
    std::shared_ptr<QStringList> ownSaves_ = std::make_shared<QStringList>();
    QString creatorUserName_;
    bool treeReady_ = false;

    QTreeWidget* tree_;
    QSplitter* split_;
    QStackedWidget* pages_;
    QLineEdit* createdBy_;
    QLineEdit* createdDate_;
    core::GradBtn* close_;
    core::GradBtn* diagrams_;
    core::GradBtn* labels_;
    core::GradBtn* history_;
    QMenu* popup_;
    QAction* newMeasure_;
    QAction* editMeasure_;

    std::map<QString, std::unique_ptr<db::Query>> datasets_;
    struct Loaded {
        SectionEntry entry;
        std::unique_ptr<Section> section;
        std::vector<NodeRoute> routes;
    };
    std::vector<Loaded> sections_;
};

}  // namespace samples
