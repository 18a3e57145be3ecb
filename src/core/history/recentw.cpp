/*
 * Lists recent change sets with filters for user, kind and start date, shows the rows of the
 * selected set, and undoes or redoes a save or batch edit. Each non-spontaneous show fills the
 * user combo once and then reloads. reload() queries the sets, refills sets_ and reselects the
 * previously current set by its xact, which column 0 keeps in its data. Selecting a set runs
 * showRows(), which enables Undo and Redo from the set's kind and state and lists its rows.
 * restore() plans the change, asks the user, runs it, reports the result and reloads.
 */
#include "core/history/recentw.h"

#include "core/datam.h"
#include "core/history/changes.h"
#include "core/history/changesets.h"
#include "core/history/treefit.h"
#include "core/wait/pwait_procf.h"
#include "db/connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace core {
namespace {

// Each pair is a kind code and its caption. The empty code is "every kind" and becomes the combo's
// first, default entry.
const char* const kindCaptions[][2] = {{"", "(every kind)"}, {"save", "Saves"}, {"batch", "Batch edits"}, {"import", "Imports"}, {"undo", "Undos"}, {"redo", "Redos"}};
// a change set's kind as its line names it (the code stays in the cell's data)
const char* const kindWords[][2] = {{"save", "Save"}, {"batch", "Batch edit"}, {"import", "Import"}, {"undo", "Undo"}, {"redo", "Redo"}};

// A kind missing from kindWords is shown as its raw code.
QString kindWord(const QString& kind)
{
    for (const auto& k : kindWords)
        if (kind == QLatin1String(k[0])) return QString::fromLatin1(k[1]);
    return kind;
}

// Tables here are read-only and select one whole row at a time, which is what currentXact and
// showRows read.
QTableWidget* table(const QStringList& titles, QWidget* parent)
{
    auto* t = new QTableWidget(0, int(titles.size()), parent);
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->setWordWrap(false);  // a cut text ends in an ellipsis on its one line
    return t;
}

// the cells of a row; a long text cut by a narrow column is read whole in its tooltip
void fillRow(QTableWidget* t, int row, const QStringList& cells, const std::vector<int>& cut)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // Only the columns named in cut get a tooltip, and only when the cell is not empty.
        if (std::find(cut.begin(), cut.end(), c) != cut.end() && !cells[c].isEmpty()) item->setToolTip(cells[c]);
        t->setItem(row, c, item);
    }
}

// the tables' names and the batch edit's rule may be cut; when, who, kind, count and state stay whole
const std::vector<int> setsCut{4, 5};
const std::vector<int> rowsCut{2};  // the change

// a save's tables by the names the windows give them
QString tablesText(const QString& kind, const QString& what)
{
    // Only a save carries a comma list of table names. Each name goes through tableCaption and the
    // results are joined with ", ", with empty pieces skipped, so "a,,b" gives two captions. Other
    // kinds show their text as is.
    if (kind != QLatin1String("save")) return what;
    QStringList names;
    for (const QString& t : what.split(QLatin1Char(','), Qt::SkipEmptyParts)) names << tableCaption(t);
    return names.join(QStringLiteral(", "));
}

}  // namespace

Trecent::Trecent(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Trecent"));
    setWindowTitle(QStringLiteral("Recent changes"));
    setSizeGripEnabled(true);

    user_ = new QComboBox(this);
    user_->setAccessibleName(QStringLiteral("User"));
    kind_ = new QComboBox(this);
    kind_->setAccessibleName(QStringLiteral("Kind"));
    // The combo's data is the kind code that reload passes to the filter.
    for (const auto& k : kindCaptions) kind_->addItem(QString::fromLatin1(k[1]), QString::fromLatin1(k[0]));
    fromOn_ = new QCheckBox(QStringLiteral("Since:"), this);
    // The start date is 30 days back and switched on by default, so the first list is the last
    // month's sets.
    from_ = new QDateEdit(QDate::currentDate().addDays(-30), this);
    from_->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    from_->setCalendarPopup(true);
    from_->setAccessibleName(QStringLiteral("Since"));
    fromOn_->setChecked(true);
    auto* filters = new QHBoxLayout;
    auto* userLabel = new QLabel(QStringLiteral("&User:"), this);
    userLabel->setBuddy(user_);
    auto* kindLabel = new QLabel(QStringLiteral("&Kind:"), this);
    kindLabel->setBuddy(kind_);
    filters->addWidget(userLabel);
    filters->addWidget(user_, 1);
    filters->addWidget(kindLabel);
    filters->addWidget(kind_);
    filters->addWidget(fromOn_);
    filters->addWidget(from_);

    sets_ = table({QStringLiteral("When"), QStringLiteral("Who"), QStringLiteral("Kind"), QStringLiteral("Samples"),
                   QStringLiteral("Field or records"), QStringLiteral("Rule"), QStringLiteral("State")},
                  this);
    sets_->setAccessibleName(QStringLiteral("Change sets"));
    setsFit_ = new TreeFit(sets_, setsCut, 4);  // the tables' names take what is left
    rows_ = table({QStringLiteral("Sample"), QStringLiteral("Changed since"), QStringLiteral("Change")}, this);
    rows_->setAccessibleName(QStringLiteral("Rows of the change set"));
    rowsFit_ = new TreeFit(rows_, rowsCut);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(sets_);
    split->addWidget(rows_);
    // The splitter gives the sets three parts of the height and the rows two.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    undo_ = new QPushButton(QStringLiteral("&Undo"), this);
    redo_ = new QPushButton(QStringLiteral("&Redo"), this);
    auto* refresh = new QPushButton(QStringLiteral("Re&fresh"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(undo_);
    buttons->addWidget(redo_);
    buttons->addStretch(1);
    buttons->addWidget(refresh);
    buttons->addWidget(close);

    auto* top = new QVBoxLayout(this);
    top->addLayout(filters);
    top->addWidget(split, 1);
    top->addLayout(buttons);

    // activated fires only on a choice by the user, not on programmatic index changes, so filling
    // the combos does not trigger a reload.
    connect(user_, &QComboBox::activated, this, &Trecent::reload);
    connect(kind_, &QComboBox::activated, this, &Trecent::reload);
    connect(fromOn_, &QCheckBox::toggled, this, &Trecent::reload);
    connect(from_, &QDateEdit::editingFinished, this, &Trecent::reload);
    // A new selection lists the rows of the new set. reload blocks this signal while it refills
    // and calls showRows itself.
    connect(sets_, &QTableWidget::itemSelectionChanged, this, &Trecent::showRows);
    connect(undo_, &QPushButton::clicked, this, &Trecent::undo);
    connect(redo_, &QPushButton::clicked, this, &Trecent::redo);
    connect(refresh, &QPushButton::clicked, this, &Trecent::reload);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 620);
}

void Trecent::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as restoring the window, keeps the list as it is. Every other show
    // reloads it.
    if (e->spontaneous()) return;
    // The users are read once. Data 0 stands for every user. After a failed query only that entry
    // stays, and because the count is no longer 0 the read is not tried again.
    if (user_->count() == 0) {
        user_->addItem(QStringLiteral("(every user)"), 0);
        try {
            const db::Dataset d = dm().conn().open(QStringLiteral(
                "select user_id, coalesce(nullif(teljnev, ''), user_name) as name from users order by 2"));
            for (int r = 0; r < d.rowCount(); ++r) user_->addItem(d.text(r, 1), d.text(r, 0).toInt());
        } catch (const db::DbError& err) {
            dm().showError(err);
        }
    }
    reload();
}

int Trecent::rowOf(const QString& xact) const
{
    // Linear search over the xact stored in each row's first cell.
    for (int r = 0; r < sets_->rowCount(); ++r)
        if (sets_->item(r, 0)->data(Qt::UserRole).toString() == xact) return r;
    return -1;
}

QString Trecent::currentXact() const
{
    const int r = sets_->currentRow();
    // Empty when there is no current row or its first cell is missing. undo, redo and showRows
    // treat empty as nothing selected.
    return r < 0 || !sets_->item(r, 0) ? QString() : sets_->item(r, 0)->data(Qt::UserRole).toString();
}

void Trecent::reload()
{
    // The current set's xact is kept so the same set can be selected again after the rows are
    // rebuilt.
    const QString keep = currentXact();
    ChangeSetFilter f;
    f.userId = user_->currentData().toInt();
    f.kind = kind_->currentData().toString();
    // The date goes into the filter only while the box is checked, and the date edit is enabled
    // only then.
    if (fromOn_->isChecked()) f.from = from_->date();
    from_->setEnabled(fromOn_->isChecked());
    db::Dataset d;
    try {
        // The wait indicator lasts only as long as the query.
        ProcWait wait;
        d = dm().conn().open(changeSetListSql(), changeSetListParams(f));
    } catch (const db::DbError& e) {
        dm().showError(e);
        // On failure the table keeps its previous contents.
        return;
    }
    // The blocker lasts to the end of the function, covering the refill and the reselection.
    // showRows is therefore run once, at the end.
    const QSignalBlocker block(sets_);
    sets_->setRowCount(d.rowCount());
    for (int r = 0; r < d.rowCount(); ++r) {
        const QString kind = d.text(r, QStringLiteral("kind"));
        // The flag is taken as true only when its text equals "true", ignoring case. Any other
        // text counts as not undone.
        const bool undone = d.text(r, QStringLiteral("undone")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        // State reads "undone" or stays empty. showRows reads this cell's text to choose between
        // Undo and Redo.
        const QString state = kind == QLatin1String("import") ? (undone ? QStringLiteral("undone") : QString())
                              : undone                        ? QStringLiteral("undone")
                                                              : QString();
        const QStringList cells{d.text(r, QStringLiteral("changed")), d.text(r, QStringLiteral("who")), kindWord(kind),
                                d.text(r, QStringLiteral("samples")), tablesText(kind, d.text(r, QStringLiteral("what"))),
                                d.text(r, QStringLiteral("rule")), state};
        fillRow(sets_, r, cells, setsCut);
        // The xact goes into column 0's data and the kind code into column 2's data, because
        // column 2 shows kindWord's caption.
        sets_->item(r, 0)->setData(Qt::UserRole, d.text(r, QStringLiteral("xact")));
        sets_->item(r, 2)->setData(Qt::UserRole, kind);
    }
    setsFit_->fit();
    const int row = rowOf(keep);
    // The set that was current is selected again. Otherwise the first row is selected, or none
    // when the list is empty.
    sets_->setCurrentCell(row >= 0 ? row : (sets_->rowCount() > 0 ? 0 : -1), 0);
    showRows();
}

void Trecent::showRows()
{
    // The rows are cleared first, so an import, an empty selection or a failed query leaves the
    // table empty.
    rows_->setRowCount(0);
    const QString xact = currentXact();
    const int r = sets_->currentRow();
    const QString kind = r >= 0 ? sets_->item(r, 2)->data(Qt::UserRole).toString() : QString();
    const bool undone = r >= 0 && sets_->item(r, 6)->text() == QLatin1String("undone");
    // Only saves and batch edits can be restored. Undo is enabled while the set is not undone and
    // Redo while it is, so at most one of the two is on.
    const bool restorable = kind == QLatin1String("save") || kind == QLatin1String("batch");
    undo_->setEnabled(restorable && !undone);
    redo_->setEnabled(restorable && undone);
    // The buttons are set before this return, so an import still disables both.
    if (xact.isEmpty() || kind == QLatin1String("import")) return;
    try {
        const db::Dataset d = dm().conn().open(changeSetRowsSql(), {{QStringLiteral("xact"), xact}});
        ValueNames names;
        const std::vector<ChangeEntry> entries = readChanges(d, names);
        rows_->setRowCount(int(entries.size()));
        for (int i = 0; i < int(entries.size()); ++i) {
            // Trimming drops the joining space when the sample's id or name is empty.
            const QString sample = (d.text(i, QStringLiteral("sample_id")) + QLatin1Char(' ') + d.text(i, QStringLiteral("sample_name"))).trimmed();
            const bool since = d.text(i, QStringLiteral("changed_since")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            QString change = describe(entries[size_t(i)]);
            // Only the text after the first ": " is kept, so "X: Y" shows as "Y".
            change = change.mid(change.indexOf(QStringLiteral(": ")) + 2);
            const QStringList cells{sample, since ? QStringLiteral("changed since") : QString(), change};
            fillRow(rows_, i, cells, rowsCut);
        }
        rowsFit_->fit();
    } catch (const db::DbError& e) {
        dm().showError(e);
    }
}

void Trecent::undo() { restore(true); }

void Trecent::redo() { restore(false); }

void Trecent::restore(bool undo)
{
    Tdm& dm = core::dm();
    const QString xact = currentXact();
    if (xact.isEmpty()) return;
    // Undo and redo share one path and differ only in the Restore value passed on.
    const Restore how = undo ? Restore::Undo : Restore::Redo;
    RestorePlan plan;
    try {
        plan = planRestore(dm.conn(), xact, how);
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // A non-empty refusal is shown through uzenet, and nothing is asked or written.
    if (!plan.refusal.isEmpty()) {
        dm.uzenet(plan.refusal);
        return;
    }
    bool changedToo = false;
    if (!plan.changed.empty()) {
        QStringList shown;
        // At most 10 sample lines are listed, then "...". With 14 changed samples the text says 14
        // and shows 10 lines.
        for (size_t i = 0; i < plan.changed.size() && i < 10; ++i) shown << plan.changed[i];
        if (plan.changed.size() > 10) shown << QStringLiteral("...");
        // The answer to kerdes decides changedToo. No leaves the samples changed since as they
        // are, and the restore still goes on.
        changedToo = dm.kerdes(QStringLiteral("%1 of the samples were changed again since:\n%2\n\nRestore them too? (No leaves them as they are now.)")
                                   .arg(plan.changed.size())
                                   .arg(shown.join(QLatin1Char('\n'))));
    }
    const QString question = undo ? QStringLiteral("Undo the change of %1 samples?") : QStringLiteral("Make the change of %1 samples again?");
    // Declining this second question stops before anything is written.
    if (!dm.kerdes(question.arg(plan.samples))) return;
    RestoreResult result;
    try {
        ProcWait wait;
        result = restoreChangeSet(dm.conn(), xact, how, changedToo);
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    QString text = QStringLiteral("%1 rows written back.").arg(result.restored);
    // Rows that could not be written back are mentioned only when there are any.
    if (result.left > 0)
        text += QStringLiteral(" %1 rows were left as they are: their old value refers to an entry deleted since or is taken by another record.").arg(result.left);
    dm.inform(text);
    // A reload shows the set's new state, and showRows then switches Undo and Redo to match it.
    reload();
}

}  // namespace core
