/*
 * Builds and runs the list window of one reference table from its RefDesc. build() lays out the
 * grid, the buttons and an optional memo box, and every showing the application asks for re-reads
 * the table through load(). list_ feeds the grid, and cmd_ runs deletes. "Ok" writes the chosen
 * field into the data module's slot for the launcher. "Add", "Edit" and "Delete" go to either a
 * RefEdit or a RecordEditor, then refresh the grid. version_ is the snapshot taken at each read,
 * and edit() passes it to the RefEdit so it can notice another user's change.
 */
#include "reference/lists/reflist.h"

#include "controls/dbgrid.h"
#include "controls/formrow.h"
#include "controls/keplet_delegate.h"
#include "core/datam.h"
#include "core/history/recordguard.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/msgbox.h"
#include "reference/lists/refedit.h"
#include "reference/lists/refsql.h"
#include "reference/lists/waitfor.h"
#include "reference/shared/recordeditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

namespace reference {

RefList::RefList(const RefDesc& desc, RefEdit* editor, QWidget* parent) : QDialog(parent), d_(desc), editor_(editor)
{
    build();
}

RefList::RefList(const RefDesc& desc, RecordEditor* editor, QWidget* parent)
    : QDialog(parent), d_(desc), recordEditor_(editor)
{
    build();
}

void RefList::build()
{
    setObjectName(d_.listClass);
    setWindowTitle(d_.listCaption);
    setAccessibleName(d_.listCaption);
    setSizeGripEnabled(true);

    grid_ = new controls::DBGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setAccessibleName(d_.listCaption);
    std::vector<db::GridColumn> columns = d_.columns;
    // Only the first min(columns, createWidths) widths are replaced, and the copy is what the grid
    // gets. d_.columns keeps its widths for applyLoadWidths and applyShares. Country example:
    // columns 50,180 with createWidths 50,220 start the grid at 50,220.
    for (size_t i = 0; i < columns.size() && i < d_.createWidths.size(); ++i) columns[i].width = d_.createWidths[i];
    grid_->setWidthsOnLoad(d_.widthsAfterLoad);
    grid_->setQuery(&list_, columns);
    if (d_.rowHeight > 0) grid_->verticalHeader()->setDefaultSectionSize(d_.rowHeight);
    if (!d_.titleSort) grid_->horizontalHeader()->setSectionsClickable(false);
    if (!d_.formulaField.isEmpty())
        controls::KepletDelegate::install(grid_, d_.formulaField, false, d_.formulaFactor);

    connect(grid_, &controls::DBGrid::titleClicked, this, &RefList::onTitleClick);
    // Enter in the grid picks only where enterIsOk is set; otherwise the grid just keeps the Enter
    // key.
    connect(grid_, &controls::DBGrid::enterPressed, this, [this] {
        if (d_.enterIsOk) ok();
    });
    connect(grid_, &controls::DBGrid::rowDoubleClicked, this, [this](int) { onDoubleClick(); });

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text) {
        auto* b = new core::GradBtn(text, this);
        b->setMinimumWidth(76);
        b->setAutoDefault(true);  // Enter presses the focused button; the grid keeps its own Enter
        buttons->addWidget(b);
        return b;
    };
    ok_ = button(QStringLiteral("Ok"));
    connect(ok_, &QPushButton::clicked, this, &RefList::ok);
    // A pick-only list gets only "Ok" and the close button; add_, edit_ and delete_ stay null, so
    // their accessors return nullptr.
    if (!d_.pickOnly) {
        add_ = button(QStringLiteral("Add"));
        edit_ = button(d_.editButtonText);
        delete_ = button(QStringLiteral("Delete"));
        connect(add_, &QPushButton::clicked, this, &RefList::add);
        connect(edit_, &QPushButton::clicked, this, &RefList::edit);
        connect(delete_, &QPushButton::clicked, this, &RefList::remove);
    }
    buttons->addStretch(1);
    close_ = button(d_.closeCaption);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    top->setSpacing(8);
    body_ = new QHBoxLayout;
    body_->setSpacing(10);
    body_->addWidget(grid_, 1);
    top->addLayout(body_, 1);
    if (!d_.memoField.isEmpty()) {
        memo_ = new QPlainTextEdit(this);
        memo_->setObjectName(QStringLiteral("memo"));
        memo_->setReadOnly(true);
        memo_->setTabChangesFocus(true);
        memo_->setMaximumHeight(90);
        top->addWidget(controls::buddyLabel(d_.memoLabel, memo_, this));
        top->addWidget(memo_);
        // the box follows the cursor, also after every load
        connect(grid_->dataModel(), &QAbstractItemModel::modelReset, this, &RefList::showMemo);
        connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &RefList::showMemo);
    }
    top->addLayout(buttons);

    // The start width is 40 plus the visible columns after the creation widths, plus 20, but at
    // least 280 (pick-only) or 440. Country: 40+50+220+20 = 330, so the window opens 440 wide.
    int gridWidth = 40;
    for (const auto& c : columns)
        if (c.visible) gridWidth += c.width;
    resize(std::max(gridWidth + 20, d_.pickOnly ? 280 : 440), 440);
    grid_->setFocus();
}

void RefList::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Events the system sends, such as a restore from minimised, do not reload; each opening by
    // the application re-reads the table.
    if (e->spontaneous()) return;
    grid_->setFocus(Qt::OtherFocusReason);
    load();
}

void RefList::done(int r)
{
    // With resetFlag set, every close drops the list back to pick mode (flag 0), so a browsing
    // caller must set the flag again before each showing.
    if (d_.resetFlag) browse_ = 0;
    QDialog::done(r);
}

void RefList::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    applyShares();
}

void RefList::applyShares()
{
    // Columns before s.from keep their description widths. Each share column gets share × (grid
    // width − margin), rounded, while the grid is at least minWidth wide; below that it gets its
    // fixed narrow width. narrow needs one entry per share, or at() throws. Example: share 0.5,
    // margin 60, grid 460 gives 200.
    const ColumnShares& s = d_.columnShares;
    if (s.shares.empty()) return;
    const int w = grid_->width();
    for (int i = 0; i < s.from && size_t(i) < d_.columns.size(); ++i) grid_->setColumnWidth(i, d_.columns[size_t(i)].width);
    for (size_t k = 0; k < s.shares.size(); ++k) {
        const int width = w >= s.minWidth ? int(std::lround(s.shares[k] * (w - s.margin))) : s.narrow.at(k);
        grid_->setColumnWidth(s.from + int(k), width);
    }
}

void RefList::showMemo()
{
    // Runs on every model reset and cursor move, so the box always shows the current row's memo
    // field.
    if (memo_) memo_->setPlainText(grid_->currentText(d_.memoField));
}

void RefList::onTitleClick(const QString& field)
{
    if (!d_.titleSort || field.isEmpty()) return;
    // Without titleReloads the grid sorts its loaded rows itself; otherwise the clicked field
    // replaces sortClause and the server sorts. For named() lists the head and tail still wrap it,
    // giving "order by upper(<field>)".
    if (!d_.titleReloads) {
        grid_->sortByField(field);
        return;
    }
    // the field is one of the grid's own columns, never typed text
    d_.sortClause = field;
    load();
}

void RefList::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

void RefList::applyLoadWidths()
{
    // Runs after every read, so the description widths win over any resizing the user did since
    // the last read.
    if (d_.widthsAfterLoad) {
        for (const auto& c : d_.columns) grid_->dataModel()->setWidth(c.field, c.width);
        grid_->applyWidths();
    }
}

// Default statement; a subclass with its own filter overrides it.
Statement RefList::listStatement() const { return loadStatement(d_, arg_); }

void RefList::addSidePanel(QWidget* panel) { body_->addWidget(panel); }

void RefList::load()
{
    core::Tdm& dm = core::dm();
    // The connection is taken from the data module at each load rather than once at construction.
    list_.setConnection(&dm.conn());
    cmd_.setConnection(&dm.conn());
    const Statement s = listStatement();
    try {
        // The wait indicator of the description's kind is held for the whole try block.
        WaitFor wait(d_.listWait);
        version_ = core::RecordGuard::current(dm.conn());
        list_.open(s.sql, s.params);
        applyLoadWidths();
    } catch (const db::DbError& e) {
        // the grid stays empty; "Add" and "Cancel" still work
        dm.showError(e);
    }
}

void RefList::refresh(bool withWait)
{
    try {
        // Re-runs the query already open without building a new statement; with withWait false no
        // indicator is shown.
        WaitFor wait(withWait ? d_.listWait : Wait::None);
        version_ = core::RecordGuard::current(core::dm().conn());
        list_.refresh();
        applyLoadWidths();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

QString RefList::currentKey() const { return grid_->currentText(d_.key); }

void RefList::ok()
{
    // When the list could not be read, okFailure picks the message and nothing is handed back.
    // OkFailure::None falls through and hands back the grid's text anyway.
    if (!list_.isActive()) {
        // the list could not be read: there is no key to hand back
        switch (d_.okFailure) {
        case OkFailure::PlainError: core::showMessage(QStringLiteral("Error")); return;
        case OkFailure::Hiba: core::showMessage(QStringLiteral("Hiba")); return;
        case OkFailure::ConnectionWarning: core::warningBox(msg::connectionBroken); return;
        case OkFailure::None: break;
        }
    }
    QString value = grid_->currentText(d_.pickField());
    // Integer slots get the number's canonical text; an empty or non-numeric value becomes "0".
    if (d_.slot == SlotType::Integer) value = QString::number(value.toInt());
    core::dm().setSlot(d_.launcher, value);
    accept();
}

void RefList::add()
{
    // With no editor of either kind, or without addRights, nothing happens.
    if (!hasEditor() || !core::dm().jogell(d_.addRights)) return;
    if (recordEditor_) {
        recordEditor_->setRecordId(QString());
        core::showModal(recordEditor_->dialog());
        refresh(d_.waitOnAddEdit);
        return;
    }
    editor_->clearFields();
    // An empty version marks the record as new for the editor's change check.
    editor_->setVersion({});
    editor_->prepareId();
    if (d_.copyArgToEdit) editor_->setArg(arg_);
    core::showModal(editor_);
    // the cursor is left where the refresh puts it
    refresh(d_.waitOnAddEdit);
}

void RefList::edit()
{
    // An empty editRights skips the rights check entirely, unlike add() and remove(), which always
    // ask jogell.
    if (!hasEditor() || (!d_.editRights.isEmpty() && !core::dm().jogell(d_.editRights))) return;
    const int row = grid_->currentRow();
    if (row < 0) return;  // nothing to edit in an empty list
    if (recordEditor_) {
        const QString key = currentKey();
        recordEditor_->setRecordId(key);
        core::showModal(recordEditor_->dialog());
        refresh(d_.waitOnAddEdit);
        relocateTo(key.toInt());
        return;
    }
    editor_->prepareId();
    const QString key = currentKey();
    QStringList values;
    // The editor gets the values from the loaded row, column by column as the description's fields
    // name them; they are not read again from the server.
    for (const EditField& f : d_.fields) values << list_.text(row, f.column);
    editor_->setRecord(key, values);
    editor_->setVersion(version_);
    if (d_.copyArgToEdit) editor_->setArg(arg_);
    // The key is kept before the modal window because the refresh afterwards may move the cursor.
    const int remembered = key.toInt();
    core::showModal(editor_);
    refresh(d_.waitOnAddEdit);
    relocateTo(remembered);
}

void RefList::relocateTo(int key)
{
    if (!d_.relocate || !list_.isActive()) return;
    // A negative position means the key is no longer listed, for example when it was deleted
    // meanwhile; the cursor then stays where the refresh left it.
    const int at = list_.locate(d_.key, key);
    if (at >= 0) grid_->setCurrentRow(at);
}

void RefList::remove()
{
    core::Tdm& dm = core::dm();
    // The checks run in order: an editor and deleteRights, a current row, then the user's
    // confirmation. Only then is the row deleted by its key through cmd_.
    if (!hasEditor() || !dm.jogell(d_.deleteRights)) return;
    if (grid_->currentRow() < 0) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        WaitFor wait(d_.listWait);
        cmd_.exec(deleteSql(d_, currentKey()));
        list_.refresh();
        applyLoadWidths();
    } catch (const db::DbError& e) {
        // a row that other tables refer to stays; the server's refusal says why
        dm.showError(e);
    }
}

void RefList::onDoubleClick()
{
    // Editing on double-click happens only for ByFlag lists opened for browsing (flag 1) that are
    // not pick-only; everything else picks.
    if (d_.doubleClick == DoubleClick::ByFlag && browse_ == 1 && !d_.pickOnly)
        edit();
    else
        ok();
}

}  // namespace reference
