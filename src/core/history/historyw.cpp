/*
 * Shows the change history of one record and its dependent rows in a filtered list, plus helpers
 * that build the list's lines and the History button of edit windows. load() reads the history
 * rows of parts_ into entries_. fillFilters() then rebuilds the field and user combos from those
 * entries, and applyFilters() rebuilds the tree from entries_ and the two combo selections. The
 * combos call applyFilters() again whenever their index changes. historyButton() opens the window
 * through the static show(), which loads the data before the modal run so the first show can fit
 * the columns to real content.
 */
#include "core/history/historyw.h"

#include "core/history/treefit.h"

#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/look/gradbtn.h"
#include "core/look/style.h"
#include "core/modal.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

namespace core {

// The constructor only builds widgets. Nothing is read until load() runs, either from show() or
// from the Refresh button.
HistoryWindow::HistoryWindow(const QString& title, std::vector<RecordPart> parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts))
{
    setObjectName(QStringLiteral("Thistory"));
    setWindowTitle(QStringLiteral("History - ") + title);
    setSizeGripEnabled(true);
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("field"));
    user_ = new QComboBox(this);
    user_->setObjectName(QStringLiteral("user"));
    count_ = new QLabel(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("changes"));
    list_->setRootIsDecorated(false);
    // no alternating rows: applyFilters shades every other change, all its lines alike
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({QStringLiteral("When"), QStringLiteral("Who"), QStringLiteral("What"), QStringLiteral("Field"),
                            QStringLiteral("Old value"), QStringLiteral("New value")});
    fit_ = new TreeFit(list_, {4, 5});  // the old and the new value

    auto* fieldLabel = new QLabel(QStringLiteral("&Field:"), this);
    fieldLabel->setBuddy(field_);
    auto* userLabel = new QLabel(QStringLiteral("&User:"), this);
    userLabel->setBuddy(user_);
    auto* filters = new QHBoxLayout;
    filters->addWidget(fieldLabel);
    filters->addWidget(field_, 1);
    filters->addSpacing(12);
    filters->addWidget(userLabel);
    filters->addWidget(user_, 1);
    filters->addSpacing(12);
    filters->addWidget(count_);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
    connect(refresh, &QPushButton::clicked, this, &HistoryWindow::load);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(list_, 1);
    layout->addLayout(buttonRow({refresh, close}));
    // fillFilters blocks these signals while it refills the combos, so a load ends with exactly
    // one applyFilters call, the explicit one.
    connect(field_, &QComboBox::currentIndexChanged, this, &HistoryWindow::applyFilters);
    connect(user_, &QComboBox::currentIndexChanged, this, &HistoryWindow::applyFilters);
    setTabOrder(field_, user_);
    setTabOrder(user_, list_);
    resize(900, 520);
}

void HistoryWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // opened as wide as its columns need, once: later the user's size stays
    if (!e->spontaneous() && !sized_) {
        sized_ = true;
        fit_->sizeWindow(this);
    }
}

void HistoryWindow::load()
{
    // Clearing first means a failed query leaves an empty list. The filters and the tree are still
    // rebuilt, so no stale lines stay shown.
    entries_.clear();
    try {
        const db::Dataset rows = dm().conn().open(historyRowsSql(parts_));
        ValueNames names;
        entries_ = readChanges(rows, names);
    } catch (const db::DbError& e) {
        dm().showError(e);
    }
    fillFilters();
    applyFilters();
}

void HistoryWindow::fillFilters()
{
    // The std::set values come out sorted and without duplicates, so the combos list fields in
    // caption order and users in name order.
    std::set<std::pair<QString, QString>> fields;  // caption, column
    std::set<QString> users;
    for (const ChangeEntry& e : entries_) {
        users.insert(e.who);
        for (const FieldChange& f : e.fields) fields.insert({f.caption, f.column});
    }
    // The selected column and user are kept by their data so a reload can reselect them. If a
    // value no longer appears, findData gives -1 and std::max turns that into 0, the "(every …)"
    // entry.
    const QString keepField = field_->currentData().toString(), keepUser = user_->currentData().toString();
    const QSignalBlocker a(field_), b(user_);
    field_->clear();
    // Empty data means no filter, and applyFilters tests for exactly that.
    field_->addItem(QStringLiteral("(every field)"), QString());
    for (const auto& [caption, column] : fields)
        if (field_->findData(column) < 0) field_->addItem(caption, column);
    user_->clear();
    user_->addItem(QStringLiteral("(every user)"), QString());
    for (const QString& u : users) user_->addItem(u, u);
    field_->setCurrentIndex(std::max(0, field_->findData(keepField)));
    user_->setCurrentIndex(std::max(0, user_->findData(keepUser)));
}

void HistoryWindow::applyFilters()
{
    const QString column = field_->currentData().toString(), who = user_->currentData().toString();
    // Repainting is held off while the list is cleared and refilled, and fit() runs before it is
    // turned back on.
    list_->setUpdatesEnabled(false);
    list_->clear();
    QList<QTreeWidgetItem*> items;
    int shown = 0;
    for (const ChangeEntry& e : entries_) {
        if (!who.isEmpty() && e.who != who) continue;
        // first marks where this change's lines begin, so the skip test and the shading below
        // touch only them.
        const qsizetype first = items.size();
        for (const FieldChange& f : e.fields) {
            if (!column.isEmpty() && f.column != column) continue;
            items << changeItem({e.when, e.who, e.what, f.caption, f.oldValue, f.newValue});
        }
        // A change without fields (for example a deletion) has no field to match. It is shown only
        // when no field filter is set.
        if (column.isEmpty() && e.fields.empty()) items << new QTreeWidgetItem({e.when, e.who, e.what, {}, {}, {}});
        // A change left with no line after filtering is neither counted nor shaded.
        if (items.size() == first) continue;
        // the lines of one change share a shade, every other change a warmer one,
        // so that a change of several fields reads as one
        if (shown % 2 == 1)
            for (qsizetype i = first; i < items.size(); ++i)
                for (int c = 0; c < list_->columnCount(); ++c) items[i]->setBackground(c, style::changeShade);
        // shown counts only visible changes, so the shading alternates over what is on screen, not
        // over entries_.
        ++shown;
    }
    list_->addTopLevelItems(items);
    fit_->fit();
    list_->setUpdatesEnabled(true);
    // Two visible changes, one with 3 field lines, give shown 2 and 4 items, which reads "2
    // changes (4 lines)".
    count_->setText(changeCount(shown, int(items.size())));
}

QString changeCount(int changes, int lines)
{
    // The line count is added only when it differs from the change count: (1,1) gives "1 change",
    // (10,25) gives "10 changes (25 lines)".
    QString text = changes == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(changes);
    if (lines != changes) text += lines == 1 ? QStringLiteral(" (1 line)") : QStringLiteral(" (%1 lines)").arg(lines);
    return text;
}

QTreeWidgetItem* changeItem(const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(cells);
    // a value cut by a narrow column is read whole in its tooltip
    for (int c = 0; c < cells.size(); ++c)
        if (cells[c].size() > 30 || cells[c].contains(QLatin1Char('\n'))) item->setToolTip(c, cells[c]);
    return item;
}

std::vector<RecordPart> recordParts(const QString& table, const QString& key, const QStringList& dependents)
{
    // A blank key, such as a record not saved yet, yields no parts. The History button treats that
    // as nothing to show.
    if (key.trimmed().isEmpty()) return {};
    // The record's own row is matched by row_key and each dependent table by owner_id, all with
    // the same trimmed key.
    std::vector<RecordPart> out{{table, QStringLiteral("row_key"), key.trimmed()}};
    for (const QString& d : dependents) out.push_back({d, QStringLiteral("owner_id"), key.trimmed()});
    return out;
}

namespace {

// enables the button each time its window is shown: a window opened to add a new
// record has no history to show
class HistoryEnabler : public QObject {
public:
    // Parented to the button, the filter is deleted with it.
    HistoryEnabler(QPushButton* button, std::function<std::vector<RecordPart>()> parts)
        : QObject(button), button_(button), parts_(std::move(parts))
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Returning false lets the Show event continue. Only the button's state is changed, on
        // each show.
        if (e->type() == QEvent::Show) button_->setEnabled(!parts_().empty());
        return false;
    }

private:
    QPushButton* button_;
    std::function<std::vector<RecordPart>()> parts_;
};

}  // namespace

GradBtn* historyButton(QWidget* window, std::function<QString()> title, std::function<std::vector<RecordPart>()> parts)
{
    auto* b = new GradBtn(QStringLiteral("History"), window);
    b->setObjectName(QStringLiteral("history"));
    b->setAutoDefault(false);
    // an edit window is opened for one record; a page shows one record after another
    // and keeps the button as it is
    if (qobject_cast<QDialog*>(window)) window->installEventFilter(new HistoryEnabler(b, parts));
    // parts() is called again at click time, so the button sees the record as it is then. With
    // window as the context, the connection ends when the window is destroyed.
    QObject::connect(b, &QPushButton::clicked, window, [window, title = std::move(title), parts = std::move(parts)] {
        std::vector<RecordPart> p = parts();
        if (!p.empty()) HistoryWindow::show(title(), std::move(p), window);
    });
    return b;
}

void HistoryWindow::show(const QString& title, std::vector<RecordPart> parts, QWidget* parent)
{
    // The window lives on the stack for the length of the modal run. load() comes first, so the
    // first showEvent can size the window to the loaded columns.
    HistoryWindow w(title, std::move(parts), parent);
    w.load();
    showModal(&w);
}

}  // namespace core
