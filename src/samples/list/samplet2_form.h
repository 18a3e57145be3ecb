#pragma once
// The sample list Tsamplet2 ("Samples"): one row per sample, sorted on the client
// by a title click, with "Show/Edit", "Add", "Delete", "Export", "Diagrams" and "Refresh", and
// on the left the collapsible "Filter" side bar over the search panel.

#include "db/query.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
class Trecent;
}  // namespace core

namespace samples {

class SearchPanel;
class Tbatchedit;

class Tsamplet2 : public QDialog {
    Q_OBJECT
public:
    explicit Tsamplet2(QWidget* parent = nullptr);
    ~Tsamplet2() override;

    // 1 while opened from the main window: a double-click opens the sample
    int browse_mode = 0;
    // ORDER BY of every fetch; the sample editor sets it after inserting a sample
    QString list_order = QStringLiteral("sample_id desc");
    // the search's WHERE condition and extra joins
    QString filter_condition = QStringLiteral("1=1");
    QString filter_joins;

    // the list fetch: every sample in list_order
    void adatleker();
    // runs a statement of the list's columns (the search) and shows its rows
    void openList(const QString& sql);
    // the search: a statement that may need a step before it in the same
    // transaction (the locality tree of "The children too:"); "Refresh" and the
    // re-read after a delete repeat the step, so they find the same rows, also
    // on a session that was re-established meanwhile; afterPrelude runs once,
    // in the transaction between the step and the list (a combination's count)
    void openSearch(const QString& sql, const QString& preludeSql = {}, const db::Params& preludeParams = {},
                    const std::function<void()>& afterPrelude = {});
    // clears the search criteria
    void szurotorol();

    void showEdit();
    void add();
    void remove();
    void refresh();
    void exportSamples();
    // the geochemical diagrams of the listed samples
    void showDiagrams();
    // "Labels...": the rows chosen in the grid and the whole list
    void labels();
    // "Find": what a scanner typed from a label opens that sample in the editor;
    // false (and a notice, the text kept) when no sample has the code
    bool findCode(const QString& text);
    // the next showing puts the cursor into "Find" (the main window's shortcut)
    void focusFindOnShow() { focusFind_ = true; }
    void importSamples();
    // "Change...": a batch edit of the chosen rows or of the whole result
    void changeSamples();
    // "Recent changes": the change sets with their undo and redo
    void recentChanges();
    // the sample_id of every chosen row, and of every row, in the grid's order
    std::vector<int> selectedIds() const;
    std::vector<int> listedIds() const;
    void titleClick(const QString& field);
    // the side bar: search panel hidden or shown
    void toggleFilter();
    bool filterShown() const;

    // the widths of the width rule, or those a search leaves
    void applyWidths();
    void applySearchWidths();

    controls::DBGrid* grid() const { return grid_; }
    db::Query& list() { return list_; }
    QLineEdit* recordCount() const { return count_; }
    QLineEdit* findBox() const { return find_; }
    // "0" and the sample_id of every chosen row, in the grid's order
    QString selectedIdList() const;
    QWidget* searchHost() const { return searchHost_; }
    QWidget* filterBar() const { return filterBar_; }
    SearchPanel* searchPanel() const { return panel_.get(); }
    core::GradBtn* button(const QString& text) const;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ensurePanel();
    void showCount();
    void setWidths(const std::array<int, 7>& w);
    void reread();
    void runList(const QString& sql);

    controls::DBGrid* grid_;
    db::Query list_;
    db::Query cmd_;
    bool searched_ = false;  // the list shows a search: a re-read runs it as one again
    QString preludeSql_;
    db::Params preludeParams_;
    std::function<void()> afterPrelude_;
    QLineEdit* count_;
    QLineEdit* find_;
    bool focusFind_ = false;
    QWidget* filterBar_;
    QLabel* filterCaption_;
    QLabel* arrowTop_;
    QLabel* arrowBottom_;
    QWidget* searchHost_;
    int grownForFilter_ = 0;  // how much the window grew to hold the open filter panel
    std::unique_ptr<SearchPanel> panel_;
    std::vector<core::GradBtn*> buttons_;
    Tbatchedit* batch_ = nullptr;
    core::Trecent* recent_ = nullptr;
};

}  // namespace samples
