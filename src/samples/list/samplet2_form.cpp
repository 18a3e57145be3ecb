/*
 * Builds the sample list dialog: a grid of samples, a search panel that folds out on the left, a
 * find box for scanned labels, and buttons that open the editor, delete, batch-change, export,
 * print labels and import. A show from the program resets the order and filter and reloads every
 * sample, newest first. A search from the panel goes through openSearch, after which each reread
 * repeats it inside one transaction with planner settings and a prelude statement; adatleker drops
 * the search again. Column widths follow the grid's width on every resize. Tool buttons are found
 * again by caption and are enabled only when their window hook is set.
 */
#include "samples/list/samplet2_form.h"

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/history/recentw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "samples/batch/batch_dialog.h"
#include "samples/editor/samplem2_f.h"
#include "samples/list/samplet2_hooks.h"
#include "samples/list/samplet2_sql.h"
#include "samples/list/scanfind.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

namespace samples {
namespace {

const QString listCaption = QStringLiteral("Samples");

// The order matters: setWidths pairs these seven columns by index with the seven widths of
// listWidths or searchWidths.
std::vector<db::GridColumn> listColumns()
{
    return {{QStringLiteral("sample_id"), QStringLiteral("ID"), 50},
            {QStringLiteral("sample_name"), QStringLiteral("Sample name"), 180},
            {QStringLiteral("ext_ident"), QStringLiteral("IGSN/Inv."), 100},
            {QStringLiteral("mint_jelnev"), QStringLiteral("Type"), 120},
            {QStringLiteral("short_d"), QStringLiteral("Short Desc."), 180},
            {QStringLiteral("letre_date"), QStringLiteral("Created on"), 110},
            {QStringLiteral("teljnev"), QStringLiteral("Created by"), 100}};
}

// the arrows of the side bar: pointing right while the panel is hidden (it opens
// to the right), left while it is shown
QPixmap arrow(bool right)
{
    // Each arrow is a triangle in a 12 by 12 pixmap, with its apex at x=10 when pointing right and
    // at x=2 when pointing left.
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 90, 40));
    QPolygonF tri;
    if (right)
        tri << QPointF(3, 1.5) << QPointF(10, 6) << QPointF(3, 10.5);
    else
        tri << QPointF(9, 1.5) << QPointF(2, 6) << QPointF(9, 10.5);
    p.drawPolygon(tri);
    return pm;
}

}  // namespace

Tsamplet2::Tsamplet2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tsamplet2"));
    setWindowTitle(listCaption);
    setAccessibleName(listCaption);
    setSizeGripEnabled(true);

    // the side bar: "Filter" written downwards between two arrows
    filterBar_ = new QWidget(this);
    filterBar_->setObjectName(QStringLiteral("filterBar"));
    filterBar_->setAccessibleName(QStringLiteral("Filter"));
    // The bar can stay this narrow because the caption stacks one letter per line.
    filterBar_->setFixedWidth(22);
    // StrongFocus lets the bar take the Space and Enter keys that eventFilter turns into a toggle.
    filterBar_->setFocusPolicy(Qt::StrongFocus);
    filterBar_->setCursor(Qt::PointingHandCursor);
    filterBar_->setAutoFillBackground(true);
    QPalette barPal = filterBar_->palette();
    barPal.setColor(QPalette::Window, QColor(252, 191, 131));
    filterBar_->setPalette(barPal);
    filterBar_->setToolTip(QStringLiteral("Filter"));
    arrowTop_ = new QLabel(filterBar_);
    arrowBottom_ = new QLabel(filterBar_);
    filterCaption_ = new QLabel(QStringLiteral("F\ni\nl\nt\ne\nr"), filterBar_);
    filterCaption_->setAlignment(Qt::AlignCenter);
    QFont bold = filterCaption_->font();
    bold.setBold(true);
    filterCaption_->setFont(bold);
    auto* barLayout = new QVBoxLayout(filterBar_);
    barLayout->setContentsMargins(0, 6, 0, 6);
    barLayout->addWidget(arrowTop_, 0, Qt::AlignHCenter);
    barLayout->addStretch(1);
    barLayout->addWidget(filterCaption_, 0, Qt::AlignHCenter);
    barLayout->addStretch(1);
    barLayout->addWidget(arrowBottom_, 0, Qt::AlignHCenter);
    // All four objects get the filter, so a click anywhere on the bar, caption and arrows
    // included, toggles the panel.
    for (QObject* o : {static_cast<QObject*>(filterBar_), static_cast<QObject*>(filterCaption_),
                       static_cast<QObject*>(arrowTop_), static_cast<QObject*>(arrowBottom_)})
        o->installEventFilter(this);

    searchHost_ = new QWidget(this);
    searchHost_->setObjectName(QStringLiteral("searchHost"));
    // The host is hidden at first. When toggleFilter shows it, the window widens if the 340-pixel
    // minimum does not fit beside the grid.
    searchHost_->setMinimumWidth(340);
    searchHost_->setMaximumWidth(420);
    auto* hostLayout = new QVBoxLayout(searchHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    searchHost_->hide();

    grid_ = new controls::DBGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setAccessibleName(listCaption);
    // list_ is the query whose data the grid shows; openList reopens it for every load.
    grid_->setQuery(&list_, listColumns());
    // the fixed column widths hold a six-digit id and a creation time in a compact font
    QFont compact = grid_->font();
    // The font is one point smaller but never below 7 points, so 9 becomes 8 and 7.5 stays at 7.
    compact.setPointSizeF(std::max(7.0, compact.pointSizeF() - 1));
    grid_->setFont(compact);
    // The grid is watched only for Resize, so the column widths follow its size.
    grid_->installEventFilter(this);
    connect(grid_, &controls::DBGrid::titleClicked, this, &Tsamplet2::titleClick);
    connect(grid_, &controls::DBGrid::enterPressed, this, &Tsamplet2::showEdit);
    // Enter always opens the editor, but a double-click does so only while browse_mode is 1.
    connect(grid_, &controls::DBGrid::rowDoubleClicked, this, [this](int) {
        if (browse_mode == 1) showEdit();
    });

    auto* countLabel = new QLabel(QStringLiteral("Recordcount:"), this);
    count_ = new QLineEdit(this);
    count_->setObjectName(QStringLiteral("recordCount"));
    count_->setReadOnly(true);
    count_->setFixedWidth(80);
    count_->setAlignment(Qt::AlignRight);
    count_->setAccessibleName(countLabel->text());
    countLabel->setBuddy(count_);

    // a hand scanner types the label's code and Enter here
    auto* findLabel = new QLabel(QStringLiteral("Find:"), this);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("findBox"));
    find_->setAccessibleName(findLabel->text());
    find_->setPlaceholderText(QStringLiteral("scan a label"));
    find_->setClearButtonEnabled(true);
    find_->setMinimumWidth(140);
    findLabel->setBuddy(find_);
    connect(find_, &QLineEdit::returnPressed, this, [this] { findCode(find_->text()); });
    // Several rows can be selected, and selectedIdList passes all of them on to labels and the
    // batch change.
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* findRow = new QHBoxLayout;
    findRow->addStretch(1);
    findRow->addWidget(findLabel);
    findRow->addWidget(find_);

    // Two rows of buttons: the list's own actions beside the count, the tools that
    // work on its samples below. In one row the captions would need more width than
    // the window has, and a squeezed button cuts its caption.
    auto* bar = new QHBoxLayout;
    bar->addWidget(countLabel);
    bar->addWidget(count_);
    bar->addStretch(1);
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    // Every button is kept in buttons_ so button(text) can find it by caption later. Captions act
    // as keys, and a lookup returns the first button with that caption.
    auto button = [&](QHBoxLayout* row, const QString& text, void (Tsamplet2::*slot)()) {
        auto* b = new core::GradBtn(text, this);
        b->setAutoDefault(false);
        // never narrower than its caption (a minimum below its size hint lets the layout cut it)
        b->setMinimumWidth(std::max(84, b->sizeHint().width()));
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        buttons_.push_back(b);
        return b;
    };
    // Close goes through reject, and therefore through the overridden done, which resets
    // browse_mode.
    button(bar, QStringLiteral("Close"), &QDialog::reject);
    button(bar, QStringLiteral("Delete"), &Tsamplet2::remove);
    button(bar, QStringLiteral("Show/Edit"), &Tsamplet2::showEdit);
    button(bar, QStringLiteral("Add"), &Tsamplet2::add);
    button(bar, QStringLiteral("Refresh"), &Tsamplet2::refresh);
    button(tools, QStringLiteral("Export"), &Tsamplet2::exportSamples);
    button(tools, QStringLiteral("Diagrams"), &Tsamplet2::showDiagrams);
    button(tools, QStringLiteral("Labels..."), &Tsamplet2::labels);
    button(tools, QStringLiteral("Import"), &Tsamplet2::importSamples);
    button(tools, QStringLiteral("Change..."), &Tsamplet2::changeSamples);
    button(tools, QStringLiteral("Recent changes"), &Tsamplet2::recentChanges);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addLayout(findRow);
    right->addWidget(grid_, 1);
    right->addLayout(bar);
    right->addLayout(tools);

    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 8, 8);
    top->setSpacing(6);
    top->addWidget(filterBar_);
    top->addWidget(searchHost_);
    top->addLayout(right, 1);

    // Both arrows start pointing right because the panel starts hidden.
    arrowTop_->setPixmap(arrow(true));
    arrowBottom_->setPixmap(arrow(true));
    resize(980, 600);
    grid_->setFocus();
}

Tsamplet2::~Tsamplet2() = default;

core::GradBtn* Tsamplet2::button(const QString& text) const
{
    // This is a linear search by caption that returns nullptr when none matches. showEvent uses
    // the result directly, so the four tool captions it asks for must stay as created.
    for (core::GradBtn* b : buttons_)
        if (b->text() == text) return b;
    return nullptr;
}

void Tsamplet2::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

bool Tsamplet2::eventFilter(QObject* o, QEvent* e)
{
    // For the grid, only resizes are acted on, and the event is never consumed.
    if (o == grid_) {
        if (e->type() == QEvent::Resize) applyWidths();
        return false;
    }
    // Every other watched object belongs to the side bar, so a mouse release on any of them
    // toggles the panel and is consumed.
    if (e->type() == QEvent::MouseButtonRelease) {
        toggleFilter();
        return true;
    }
    // Only the bar itself takes focus, so keys are checked on it alone.
    if (o == filterBar_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggleFilter();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tsamplet2::ensurePanel()
{
    // The panel is created once, lazily, and only when a factory is registered. Without one the
    // list works with no panel, and toggling shows an empty host.
    if (panel_ || !searchPanelFactory()) return;
    panel_ = searchPanelFactory()(*this);
    // The factory may return null, in which case nothing is added.
    if (panel_) searchHost_->layout()->addWidget(panel_->widget());
}

void Tsamplet2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as the window system restoring a minimised window, keeps the
    // current list. Only a show from the program resets and reloads.
    if (e->spontaneous()) return;
    button(QStringLiteral("Export"))->setEnabled(bool(exportWindow()));
    button(QStringLiteral("Diagrams"))->setEnabled(bool(diagramWindow()));
    button(QStringLiteral("Labels..."))->setEnabled(bool(labelWindow()));
    button(QStringLiteral("Import"))->setEnabled(bool(importWindow()));
    {
        // The wait lasts for this block, covering the panel reset and the load, and ends before
        // the widths and focus are set.
        core::ProcWait wait;
        ensurePanel();
        if (panel_) {
            panel_->collapseAll();
            // The panel's criteria, the order and the condition are cleared together, so every
            // programmatic show starts from all samples, newest first.
            panel_->szurotorol();
        }
        list_order = QStringLiteral("sample_id desc");
        filter_condition = QStringLiteral("1=1");
        filter_joins.clear();
        try {
            adatleker();
        } catch (const db::DbError& err) {
            core::dm().showError(err);
        }
    }
    applyWidths();
    // The flag is used once, so the next show focuses the grid again.
    if (focusFind_) {
        focusFind_ = false;
        find_->setFocus(Qt::ShortcutFocusReason);
        find_->selectAll();
    } else {
        grid_->setFocus(Qt::OtherFocusReason);
    }
}

void Tsamplet2::done(int r)
{
    // Because every close resets browse_mode, double-click opening lasts only for the show that an
    // opener asked for.
    browse_mode = 0;
    QDialog::done(r);
}

void Tsamplet2::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    applyWidths();
}

void Tsamplet2::setWidths(const std::array<int, 7>& w)
{
    const auto cols = listColumns();
    // Widths are set per field name, by index into the seven-entry array, and then applied all at
    // once.
    for (size_t i = 0; i < cols.size(); ++i) grid_->dataModel()->setWidth(cols[i].field, w[i]);
    grid_->applyWidths();
}

// listWidths derives the seven widths from the grid's current width.
void Tsamplet2::applyWidths() { setWidths(listWidths(grid_->width())); }

void Tsamplet2::applySearchWidths() { setWidths(searchWidths); }

void Tsamplet2::showCount() { count_->setText(QString::number(list_.rowCount())); }

void Tsamplet2::openList(const QString& sql)
{
    // a fetch comes back in the server's order: a title sort does not survive it
    grid_->dataModel()->setBoldField({});
    list_.setSortField({});
    list_.setConnection(&core::dm().conn());
    try {
        list_.open(sql);
    } catch (...) {
        showCount();
        throw;
    }
    showCount();
}

void Tsamplet2::openSearch(const QString& sql, const QString& preludeSql, const db::Params& preludeParams,
                           const std::function<void()>& afterPrelude)
{
    // From here on, every reread repeats the search's steps until adatleker resets searched_.
    searched_ = true;
    preludeSql_ = preludeSql;
    preludeParams_ = preludeParams;
    afterPrelude_ = afterPrelude;
    runList(sql);
}

// Without a search the SQL is opened directly. With one, all steps run in a single transaction:
// the planner settings, the prelude with its parameters, the callback, the list query, then
// commit. Any DbError rolls the transaction back and is rethrown.
void Tsamplet2::runList(const QString& sql)
{
    if (!searched_) {
        openList(sql);
        return;
    }
    cmd_.setConnection(&core::dm().conn());
    try {
        cmd_.exec(QStringLiteral("begin;"));
        cmd_.exec(searchPlannerSettings);
        if (!preludeSql_.isEmpty()) cmd_.exec(preludeSql_, preludeParams_);
        // std::exchange empties afterPrelude_ before the call, so the callback runs on the first
        // run only, and later rereads skip it even if it threw.
        if (afterPrelude_) std::exchange(afterPrelude_, {})();
        openList(sql);
        cmd_.exec(QStringLiteral("commit;"));
    } catch (const db::DbError&) {
        try {
            cmd_.exec(QStringLiteral("rollback;"));
        } catch (const db::DbError&) {
            // the session rolled back by itself or is gone; the failure is what counts
        }
        // The caller gets the first failure, not the rollback's.
        throw;
    }
}

void Tsamplet2::adatleker()
{
    // The search state is dropped so rereads open plain SQL again. The query is built from
    // list_order alone.
    searched_ = false;
    preludeSql_.clear();
    preludeParams_.clear();
    openList(sampleListSql(list_order));
    applyWidths();
}

// This reruns the SQL last opened, inside the search's transaction while a search is active.
void Tsamplet2::reread() { runList(list_.sql()); }

void Tsamplet2::szurotorol()
{
    ensurePanel();
    if (panel_) panel_->szurotorol();
}

void Tsamplet2::titleClick(const QString& field)
{
    // A title click that carries no field name does nothing.
    if (!field.isEmpty()) grid_->sortByField(field);
}

void Tsamplet2::refresh()
{
    try {
        core::ProcWait wait;
        // The wait is declared inside the try, so it is destroyed before the error message
        // appears.
        reread();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void Tsamplet2::showEdit()
{
    // The editor is looked up by name on each call; without it nothing opens.
    auto* editor = core::Forms::get<Tsamplem2>(QStringLiteral("Tsamplem2"));
    if (!editor) return;
    try {
        // The id and caption come from the current row. A DbError raised while setting up or
        // showing the editor is reported here.
        editor->setSampleId(grid_->currentText(QStringLiteral("sample_id")));
        editor->setSampleCaption(grid_->currentText(QStringLiteral("sample_name")));
        core::showModal(editor);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void Tsamplet2::add()
{
    core::Tdm& dm = core::dm();
    // Adding requires the CD right; without it the call returns silently.
    if (!dm.jogell(QStringLiteral("CD"))) return;
    auto* editor = core::Forms::get<Tsamplem2>(QStringLiteral("Tsamplem2"));
    if (!editor) return;
    try {
        editor->setSampleId(QString());
        core::showModal(editor);
        // the search is dropped: every sample, the newest first
        adatleker();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void Tsamplet2::remove()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("D"))) return;
    // An empty list returns before the confirmation question is asked.
    if (list_.isEmpty()) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    const QString id = grid_->currentText(QStringLiteral("sample_id"));
    // The wait is optional so it can be ended before an error box appears, instead of at scope
    // end.
    std::optional<core::ProcWait> wait(std::in_place);
    try {
        cmd_.setConnection(&dm.conn());
        cmd_.exec(sampleDeleteSql(id));
    } catch (const db::DbError& e) {
        try {
            // The rollback's own failure is ignored, so the delete's error is the one shown.
            cmd_.exec(sampleDeleteRollback);
        } catch (const db::DbError&) {
            // nothing was left open to roll back
        }
        wait.reset();
        dm.showError(e);
        return;
    }
    try {
        // The delete has already succeeded at this point. A failed reread is reported on its own
        // and does not undo the delete.
        reread();
    } catch (const db::DbError& e) {
        wait.reset();
        dm.showError(e);
    }
}

void Tsamplet2::exportSamples()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("BCD"))) return;
    const auto& open = exportWindow();
    if (!open) return;
    // the rows in the order the grid shows them, the current row untouched
    open(sampleIdList(list_.data()));
}

void Tsamplet2::showDiagrams()
{
    const auto& open = diagramWindow();
    if (!open) return;
    // the samples the grid lists, in its order
    open(listedIds());
}

void Tsamplet2::importSamples()
{
    core::Tdm& dm = core::dm();
    // an import creates records of its own: the right to add one's own
    if (!dm.jogellnev(QStringLiteral("CD"), dm.current_user_name)) return;
    const auto& open = importWindow();
    if (!open) return;
    open();
    // The list is refreshed after the import window returns, so any new samples appear.
    refresh();
}

std::vector<int> Tsamplet2::selectedIds() const
{
    std::vector<int> ids;
    // selectedIdList always starts with "0", and mid(1) drops it. For example "0,12,40" gives {12,
    // 40}, and no selection gives an empty vector.
    for (const QString& id : selectedIdList().split(QLatin1Char(',')).mid(1)) ids.push_back(id.toInt());
    return ids;
}

std::vector<int> Tsamplet2::listedIds() const
{
    const db::Dataset& rows = list_.data();
    const int col = rows.columnIndex(QStringLiteral("sample_id"));
    std::vector<int> ids;
    ids.reserve(size_t(rows.rowCount()));
    // With no sample_id column the loop does not run and the vector stays empty.
    for (int r = 0; col >= 0 && r < rows.rowCount(); ++r) ids.push_back(rows.text(r, col).toInt());
    return ids;
}

void Tsamplet2::changeSamples()
{
    if (!core::dm().jogell(QStringLiteral("CD"))) return;
    // The batch dialog is created once, as a child of the list, and reused on later calls.
    if (!batch_) batch_ = new Tbatchedit(this);
    batch_->setSamples(selectedIds(), listedIds());
    core::showModal(batch_);
    // The list is reread only when the batch dialog reports that it applied at least one change.
    if (batch_->applied() > 0) refresh();
}

void Tsamplet2::recentChanges()
{
    if (!recent_) recent_ = new core::Trecent(this);
    core::showModal(recent_);
    refresh();
}

void Tsamplet2::toggleFilter()
{
    // The new state is read from the host's visibility before ensurePanel can add anything to it.
    const bool show = searchHost_->isHidden();
    ensurePanel();
    const int widthBefore = width();
    searchHost_->setVisible(show);
    arrowTop_->setPixmap(arrow(!show));
    arrowBottom_->setPixmap(arrow(!show));
    // Activating the layout now lets width() reflect what the shown or hidden panel needs before
    // it is measured.
    if (layout()) layout()->activate();
    // the window grows when the open panel needs more room than the grid can give;
    // closed, the panel gives that width back instead of leaving it to the grid
    if (show) {
        // For example, if the window was 980 wide before and 1100 after, 120 is remembered.
        // Closing the panel later shrinks the window back to 980, unless the minimum size hint is
        // larger.
        grownForFilter_ = std::max(0, width() - widthBefore);
    } else if (grownForFilter_ > 0) {
        resize(std::max(minimumSizeHint().width(), width() - grownForFilter_), height());
        grownForFilter_ = 0;
        if (layout()) layout()->activate();
    }
    applyWidths();
}

bool Tsamplet2::filterShown() const { return !searchHost_->isHidden(); }

// ---- labels and scanning -------------------------------------------------------

QString Tsamplet2::selectedIdList() const
{
    // The leading 0 means entries can always be appended after a comma. Rows are sorted so the ids
    // follow the grid's order, not the order of selection.
    QString out = QStringLiteral("0");
    QList<int> rows;
    for (const QModelIndex& i : grid_->selectionModel()->selectedRows()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    const db::Dataset& d = list_.data();
    const int col = d.columnIndex(QStringLiteral("sample_id"));
    if (col < 0) return out;
    for (int r : rows)
        if (r < d.rowCount()) out += QLatin1Char(',') + d.text(r, col);
    return out;
}

void Tsamplet2::labels()
{
    const auto& open = labelWindow();
    if (!open) return;
    // The label window gets both the selected ids and every listed id.
    open(selectedIdList(), sampleIdList(list_.data()));
}

bool Tsamplet2::findCode(const QString& text)
{
    core::Tdm& dm = core::dm();
    // scanCandidates gives the readings of the scanned text, which are tried in turn; the first
    // that finds a sample wins.
    const QStringList candidates = scanCandidates(text);
    if (candidates.isEmpty()) return false;
    QString id, name;
    try {
        for (const QString& c : candidates) {
            const QString sql = scanLookupSql(c);
            // A candidate with no lookup SQL is skipped without querying.
            if (sql.isEmpty()) continue;
            const db::Dataset d = dm.conn().open(sql);
            if (d.isEmpty()) continue;
            id = d.text(0, QStringLiteral("sample_id"));
            name = d.text(0, QStringLiteral("sample_name"));
            break;
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
        return false;
    }
    if (id.isEmpty()) {
        // the text stays for another try, chosen so the next scan replaces it
        dm.uzenet(unknownCodeMessage(text));
        find_->setFocus();
        find_->selectAll();
        return false;
    }
    // The box is cleared on success so the next scan starts empty.
    find_->clear();
    auto* editor = core::Forms::get<Tsamplem2>(QStringLiteral("Tsamplem2"));
    if (!editor) return false;
    try {
        editor->setSampleId(id);
        editor->setSampleCaption(name);
        core::showModal(editor);
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // Focus returns to the find box once the modal editor closes, ready for the next scan.
    find_->setFocus();
    return true;
}

}  // namespace samples
