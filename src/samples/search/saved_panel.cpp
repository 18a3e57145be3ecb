/*
 * Runs the saved-search part of the search side bar. It lists the user's own saved searches and
 * the ones shared with everybody, loads one into the panel on a click or Enter, and saves, renames
 * or deletes them. Below that it keeps combination rows, each an operator and a search, either the
 * panel's current criteria or a saved one. combineRun builds them with combine and hands the
 * result to the list window through showCombination. entries_ holds the rows reload read, and both
 * list_ and every part's box are filled from it, so reload follows each change.
 */
#include "samples/search/saved_panel.h"

#include "controls/formrow.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/wait/pwait_procf.h"
#include "db/error.h"
#include "db/sqltext.h"
#include "samples/list/samplet2_form.h"
#include "samples/list/samplet2_sql.h"
#include "samples/search/search_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <optional>

namespace samples::search {
namespace {

const QString currentSearch = QStringLiteral("Current search");

}  // namespace

void showCombination(Tsamplet2& list, const Combined& c, const std::function<void(qint64)>& counted)
{
    // Only the condition is set: the list reads by key from the step's table, so the search's own
    // joins are cleared too.
    Built b;
    b.condition = combinedCondition;
    list.filter_condition = b.condition;
    list.filter_joins.clear();
    // "Refresh" repeats the step, so it finds the set again, also on a new session
    list.openSearch(searchSql(b, list.list_order), combinedPrelude(c), c.params,
                    [&counted] { counted(core::dm().conn().open(combinedCountSql).text(0, 0).toLongLong()); });
}

SavedSearches::SavedSearches(Panel& panel, QWidget* parent) : QWidget(parent), panel_(panel)
{
    setObjectName(QStringLiteral("savedSearches"));
    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Saved searches"));
    list_->setMinimumHeight(90);
    list_->setMaximumHeight(130);
    // one click loads; Enter on the chosen row does the same
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { load(list_->row(it)); });
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) { load(list_->row(it)); });

    name_ = new QLineEdit(this);
    everybody_ = new QCheckBox(QStringLiteral("For everybody"), this);
    everybody_->setToolTip(QStringLiteral("Saved for every user (right D)"));
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(3);
    nameRow->addWidget(controls::buddyLabel(QStringLiteral("Name:"), name_, this));
    nameRow->addWidget(name_, 1);
    // the side bar is narrow: the buttons stand on a row of their own
    auto* keepRow = new QHBoxLayout;
    keepRow->setSpacing(3);
    // Each pair is a caption and its tooltip; button() finds them later by that caption to connect
    // them.
    for (const auto& [text, hint] : {std::pair{"Save", "Save the criteria under the name"}, std::pair{"Rename", "Give the chosen search the name"},
                                     std::pair{"Delete", "Delete the chosen search"}})
        keepRow->addWidget(makeButton(QLatin1String(text), QLatin1String(hint)));
    connect(button(QStringLiteral("Save")), &QPushButton::clicked, this, &SavedSearches::save);
    connect(button(QStringLiteral("Rename")), &QPushButton::clicked, this, &SavedSearches::rename);
    connect(button(QStringLiteral("Delete")), &QPushButton::clicked, this, &SavedSearches::remove);

    auto* combineLabel = new QLabel(QStringLiteral("Combine:"), this);
    partGrid_ = new QGridLayout;
    partGrid_->setSpacing(3);
    partGrid_->setColumnStretch(1, 1);
    auto* runRow = new QHBoxLayout;
    runRow->setSpacing(3);
    core::GradBtn* more = makeButton(QStringLiteral("+"), QStringLiteral("One more search"));
    core::GradBtn* fewer = makeButton(QStringLiteral("-"), QStringLiteral("One search less"));
    for (core::GradBtn* b : {more, fewer}) b->setFixedWidth(26);
    more->setAccessibleName(QStringLiteral("One more search"));
    fewer->setAccessibleName(QStringLiteral("One search less"));
    core::GradBtn* run = makeButton(QStringLiteral("Combine"), QStringLiteral("Count the samples found, then list them"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("combineCount"));
    count_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    runRow->addWidget(more);
    runRow->addWidget(fewer);
    runRow->addWidget(run);
    runRow->addWidget(count_, 1);
    connect(more, &QPushButton::clicked, this, &SavedSearches::addPart);
    connect(fewer, &QPushButton::clicked, this, &SavedSearches::removePart);
    connect(run, &QPushButton::clicked, this, &SavedSearches::combineRun);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    v->addWidget(list_);
    v->addLayout(nameRow);
    v->addWidget(everybody_);
    v->addLayout(keepRow);
    v->addWidget(combineLabel);
    v->addLayout(partGrid_);
    v->addLayout(runRow);
    // A combination starts with two rows, and removePart never goes below two.
    addPart();
    addPart();
}

core::GradBtn* SavedSearches::makeButton(const QString& text, const QString& hint)
{
    auto* b = new core::GradBtn(text, this);
    b->setAutoDefault(false);
    b->setToolTip(hint);
    buttons_.push_back(b);
    return b;
}

core::GradBtn* SavedSearches::button(const QString& text) const
{
    for (core::GradBtn* b : buttons_)
        if (b->text() == text || b->accessibleName() == text) return b;
    return nullptr;
}

int SavedSearches::rowOf(const QString& name) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return int(i);
    return -1;
}

void SavedSearches::reload()
{
    core::Tdm& dm = core::dm();
    // The chosen search is remembered by id, not by row, because the rows are rebuilt and their
    // order may change.
    const int keep = chosen() ? chosen()->id : -1;
    entries_.clear();
    list_->clear();
    // If the read fails, the error is shown and the list stays empty: entries_ was cleared before
    // the query.
    try {
        const db::Dataset d = dm.conn().open(listSql, {{QStringLiteral("user"), dm.current_user_id}});
        for (int r = 0; r < d.rowCount(); ++r)
            entries_.push_back(Entry{d.text(r, QStringLiteral("search_id")).toInt(), d.text(r, QStringLiteral("search_name")),
                                     d.text(r, QStringLiteral("shared")) == QLatin1String("1"), d.text(r, QStringLiteral("criteria")).toUtf8()});
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    for (const Entry& e : entries_) {
        auto* it = new QListWidgetItem(e.shared ? e.name + QStringLiteral("  (everybody)") : e.name, list_);
        it->setToolTip(e.shared ? QStringLiteral("Saved for every user") : QStringLiteral("Your own search"));
        // Each entry's criteria are parsed here so an unreadable one is marked before anyone loads
        // or combines it.
        if (!fromJson(e.criteria).unreadable.isEmpty()) {
            // kept in an older form: said here, before it is loaded or combined
            it->setText(it->text() + QStringLiteral("  (save again)"));
            it->setToolTip(QStringLiteral("Some lines of this search cannot be read safely: load it, add them again and save it again"));
        }
        if (e.id == keep) list_->setCurrentItem(it);
    }
    // Every combination row is refilled, so a deleted or renamed search does not linger in a box.
    for (const PartRow& p : parts_) fillSearchBox(p.search);
}

void SavedSearches::fillSearchBox(QComboBox* box)
{
    const QVariant keep = box->currentData();
    box->clear();
    // Data -1 marks the panel's current criteria; a saved search's data is its search_id.
    // partCriteria relies on this.
    box->addItem(currentSearch, -1);
    for (const Entry& e : entries_) box->addItem(e.shared ? e.name + QStringLiteral("  (everybody)") : e.name, e.id);
    const int at = box->findData(keep);
    // The earlier choice is found again by id. If that search is gone, the box falls back to
    // "Current search".
    box->setCurrentIndex(at < 0 ? 0 : at);
}

const SavedSearches::Entry* SavedSearches::chosen() const
{
    const int row = list_->currentRow();
    // The pointer points into entries_ and is only good until the next reload clears it.
    return row >= 0 && row < int(entries_.size()) ? &entries_[size_t(row)] : nullptr;
}

bool SavedSearches::load(int row)
{
    if (row < 0 || row >= int(entries_.size())) return false;
    list_->setCurrentRow(row);
    const Entry e = entries_[size_t(row)];
    core::Tdm& dm = core::dm();
    Resolved r;
    try {
        // Resolving may query the server; on an error the panel keeps its old criteria and nothing
        // is loaded.
        r = resolve(dm.conn(), fromJson(e.criteria));
    } catch (const db::DbError& err) {
        dm.showError(err);
        return false;
    }
    panel_.setStored(r.stored);
    name_->setText(e.name);
    everybody_->setChecked(e.shared);
    // The search is still loaded when lines were unreadable or referred to deleted items; both
    // cases are only reported.
    if (!r.stored.unreadable.isEmpty()) dm.uzenet(unreadableNotice(e.name, r.stored.unreadable));
    if (r.anyDeleted()) dm.uzenet(deletedNotice(e.name, r.deleted, r.deletedByKey));
    return true;
}

bool SavedSearches::mayChange(const Entry& e)
{
    // everybody's searches are kept by right D; the list holds no other user's own
    return !e.shared || core::dm().jogell(QStringLiteral("D"));
}

void SavedSearches::save()
{
    core::Tdm& dm = core::dm();
    const QString name = name_->text().trimmed();
    if (const QString problem = nameProblem(name); !problem.isEmpty()) {
        dm.uzenet(problem);
        return;
    }
    // a text the table cannot keep is refused before anything is sent
    const Stored criteria = panel_.stored();
    if (const QString problem = criteriaProblem(criteria); !problem.isEmpty()) {
        dm.uzenet(problem);
        return;
    }
    const bool shared = everybody_->isChecked();
    // A search for everybody needs right D. Without it save stops here, before any query is sent.
    if (shared && !dm.jogell(QStringLiteral("D"))) return;
    // A shared search has a null owner, so sameNameSql looks among the shared names for a shared
    // save and among the user's own for a private one.
    const db::Value owner = shared ? db::Value::null() : db::Value(dm.current_user_id);
    const QString json = QString::fromUtf8(toJson(criteria));
    try {
        const db::Dataset same = dm.conn().open(sameNameSql, {{QStringLiteral("name"), name}, {QStringLiteral("owner"), owner}});
        if (!same.isEmpty()) {
            // An existing name only has its criteria replaced, and only after the user confirms.
            if (!dm.kerdes(QStringLiteral("A saved search named \"%1\" exists. Replace its criteria?").arg(name))) return;
            dm.conn().exec(replaceSql, {{QStringLiteral("id"), same.text(0, 0).toInt()}, {QStringLiteral("criteria"), json}});
        } else {
            dm.conn().exec(insertSql, {{QStringLiteral("name"), name}, {QStringLiteral("owner"), owner}, {QStringLiteral("criteria"), json}, {QStringLiteral("user"), dm.current_user_id}});
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    reload();
    // The new row is chosen again by name (ignoring case) and by shared flag. If several rows
    // match, the last one wins.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name.compare(name, Qt::CaseInsensitive) == 0 && entries_[i].shared == shared) list_->setCurrentRow(int(i));
}

void SavedSearches::rename()
{
    core::Tdm& dm = core::dm();
    const Entry* e = chosen();
    if (!e) {
        dm.uzenet(QStringLiteral("Choose the search to rename in the list."));
        return;
    }
    const QString name = name_->text().trimmed();
    if (const QString problem = nameProblem(name); !problem.isEmpty()) {
        dm.uzenet(problem);
        return;
    }
    if (!mayChange(*e)) return;
    const db::Value owner = e->shared ? db::Value::null() : db::Value(dm.current_user_id);
    try {
        const db::Dataset same = dm.conn().open(sameNameSql, {{QStringLiteral("name"), name}, {QStringLiteral("owner"), owner}});
        // The conflict counts only when the name belongs to another search, so a search can be
        // renamed to its own name, for example to change its case.
        if (!same.isEmpty() && same.text(0, 0).toInt() != e->id) {
            dm.uzenet(QStringLiteral("A saved search named \"%1\" exists.").arg(name));
            return;
        }
        dm.conn().exec(renameSql, {{QStringLiteral("id"), e->id}, {QStringLiteral("name"), name}});
    } catch (const db::DbError& err) {
        dm.showError(err);
        return;
    }
    reload();
}

void SavedSearches::remove()
{
    core::Tdm& dm = core::dm();
    const Entry* e = chosen();
    if (!e) {
        dm.uzenet(QStringLiteral("Choose the search to delete in the list."));
        return;
    }
    if (!mayChange(*e) || !dm.kerdes(msg::confirmDelete)) return;
    try {
        dm.conn().exec(deleteSql, {{QStringLiteral("id"), e->id}});
    } catch (const db::DbError& err) {
        dm.showError(err);
        return;
    }
    // The selection is cleared first so reload has no id to choose again.
    list_->setCurrentRow(-1);
    reload();
}

void SavedSearches::addPart()
{
    PartRow p{new QComboBox(this), new QComboBox(this)};
    // long names are cut, not the side bar widened
    p.search->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    p.search->setMinimumContentsLength(8);
    for (Op op : ops()) p.op->addItem(opCaption(op), int(op));
    // New rows start with "or". The cast to int works because the boxes' items are added in ops()
    // order, which matches the enum order.
    p.op->setCurrentIndex(int(Op::Or));
    // The row index n is both the grid row and, plus one, the number in the accessible names: the
    // third row is "Search 3".
    const int n = int(parts_.size());
    p.op->setAccessibleName(QStringLiteral("Combination %1").arg(n + 1));
    p.search->setAccessibleName(QStringLiteral("Search %1").arg(n + 1));
    p.op->setVisible(n > 0);  // the first search stands alone
    partGrid_->addWidget(p.op, n, 0);
    partGrid_->addWidget(p.search, n, 1);
    fillSearchBox(p.search);
    parts_.push_back(p);
}

void SavedSearches::removePart()
{
    // Deleting the two widgets also takes them out of the grid layout, as Qt does for deleted
    // widgets.
    if (parts_.size() <= 2) return;
    const PartRow p = parts_.back();
    parts_.pop_back();
    delete p.op;
    delete p.search;
}

bool SavedSearches::partCriteria(int part, Criteria& out)
{
    core::Tdm& dm = core::dm();
    const int id = parts_[size_t(part)].search->currentData().toInt();
    // Data -1 means the panel's current criteria, which are taken as they stand, with no
    // resolving.
    if (id < 0) {
        out = panel_.criteria();
        return true;
    }
    for (const Entry& e : entries_) {
        if (e.id != id) continue;
        try {
            const Resolved r = resolve(dm.conn(), fromJson(e.criteria));
            if (!r.stored.unreadable.isEmpty()) {
                // without those lines it would find more than it was saved to find
                dm.uzenet(unreadableNotice(e.name, r.stored.unreadable));
                return false;
            }
            // Lines whose items were deleted are reported, but the rest of the search is still
            // used.
            if (r.anyDeleted()) dm.uzenet(deletedNotice(e.name, r.deleted, r.deletedByKey));
            out = r.stored.criteria;
            return true;
        } catch (const db::DbError& err) {
            dm.showError(err);
            return false;
        }
    }
    // A search id with no matching entry gives false without a notice, so combineRun just stops.
    return false;
}

void SavedSearches::combineRun()
{
    core::Tdm& dm = core::dm();
    std::vector<Part> parts;
    // The parts are read in row order. The first failing part ends the run before anything is
    // sent.
    for (int i = 0; i < partCount(); ++i) {
        Part p;
        p.op = Op(parts_[size_t(i)].op->currentData().toInt());
        if (!partCriteria(i, p.criteria)) return;
        parts.push_back(p);
    }
    const Combined c = combine(parts);
    if (!c.ok()) {
        dm.uzenet(c.message);
        return;
    }
    Tsamplet2& list = panel_.list();
    // The wait indicator sits in an optional so it can be closed before an error message is shown.
    std::optional<core::ProcWait> wait(std::in_place);
    try {
        showCombination(list, c, [this](qint64 n) {
            count_->setText(QStringLiteral("%L1 samples").arg(n));
            // Repainting shows the count at once, while the list has not yet been read.
            count_->repaint();
        });
    } catch (const db::DbError& e) {
        wait.reset();
        dm.showError(e);
    }
    // The search widths are applied even when the combination failed.
    list.applySearchWidths();
}

}  // namespace samples::search
