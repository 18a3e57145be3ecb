/*
 * Shows, as a table, the names a check reports as missing from a list or held there more than
 * once, and keeps the user's decision for each in choices_, keyed the same way as the names map.
 * list() rebuilds every row from the latest issues plus the earlier names that have a choice, and
 * puts each saved choice back into the row's two combo boxes. A user's change to either box goes
 * through rowChanged(), which fills the entry box the first time it is needed (through
 * pickableEntries()) and updates choices_. choose() sets a row from code along the same path, and
 * the button only emits checkAgain().
 */
#include "exchange/import/namechoices.h"

#include "core/datam.h"
#include "db/dataset.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace exchange {
namespace {

// Column indexes of the grid, in the order of the header labels set in the constructor, so the two
// must be reordered together.
enum Col { ListCol,
           NameCol,
           RowsCol,
           ChoiceCol,
           EntryCol };

// a statement of id and caption n for each list a name can be chosen from
QString entriesSql(Field f)
{
    // Each statement yields id, n (the caption the entry box shows) and k (the bare name an
    // imported name is compared with). The case is picked by listOf(f), and a list with no case
    // gives an empty string, which pickableEntries() takes as nothing to pick.
    switch (listOf(f)) {
    case Field::Locality:
        // The caption adds the parent locality in parentheses, and coalesce drops it when there is
        // none, while k keeps the locality's own name: a locality A under B shows "A (B)" but
        // matches "A".
        return QStringLiteral("select l.locality_id as id,l.loc_name||coalesce(' ('||p.loc_name||')','') as n,l.loc_name as k"
                              " from localityt l left join localityt p on p.locality_id=l.upward");
    case Field::GeoUnit: return QStringLiteral("select geo_id as id,geo_nev as n,geo_nev as k from geo_un");
    case Field::Artefact: return QStringLiteral("select art_id as id,art_name as n,art_name as k from artefactt");
    case Field::Method: return QStringLiteral("select metod_id as id,metod_name as n,metod_name as k from metodt");
    case Field::Institute: return QStringLiteral("select labor_kod as id,labor_nev as n,labor_nev as k from labort where labor_kod>0");
    case Field::Sampler:
        return QStringLiteral("select nev_kod as id,addszemelynev(nev_kod) as n,addszemelynev(nev_kod) as k from szemelyt where nev_kod>0");
    case Field::Colour: return QStringLiteral("select color_id as id,color_name as n,color_name as k from colort");
    case Field::Munsell: return QStringLiteral("select munsell_id as id,munsell_kod as n,munsell_kod as k from munsellt");
    case Field::Ral:
        // Here a name is matched against the id as text, while the caption shows the id and the
        // colour, with concat_ws skipping a null colour.
        return QStringLiteral("select ral_id as id,concat_ws(' ',ral_id,color) as n,ral_id::text as k from ralt");
    case Field::Type: return QStringLiteral("select mint_kod as id,mint_jelnev as n,mint_jelnev as k from mint_jel");
    default: return {};
    }
}

}  // namespace

QList<std::pair<int, QString>> pickableEntries(db::Connection& c, const NameIssue& issue)
{
    QList<std::pair<int, QString>> out;
    const QString base = entriesSql(issue.field);
    if (base.isEmpty()) return out;
    // a name of several entries: those; a path: the entries of its last level
    const QString last = issue.name.section(u'/', -1).trimmed();
    // With found > 0 the list holds the name several times, so only those entries are offered,
    // matched trimmed and case-insensitively. With found == 0 the whole list is offered, sorted by
    // caption ignoring case, with ties broken by id.
    const db::Dataset d = issue.found > 0
                              ? c.open(QStringLiteral("select id,n from (%1) e where lower(btrim(k))=lower(:k) order by 2,1").arg(base),
                                       {{QStringLiteral("k"), last}})
                              : c.open(QStringLiteral("select id,n from (%1) e order by upper(n),1").arg(base));
    for (int r = 0; r < d.rowCount(); ++r) out.append({d.row(r).toInt(QStringLiteral("id")), d.row(r).text(QStringLiteral("n"))});
    return out;
}

NameChoices::NameChoices(QWidget* parent)
    : QWidget(parent)
{
    // The grid and its labels become children of this widget through the layout, which owns them
    // from then on.
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels({tr("List"), tr("Name"), tr("Rows"), tr("Choice"), tr("Entry")});
    // Cells are read-only; every decision is made in the combo boxes placed in the Choice and
    // Entry columns.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setSectionResizeMode(NameCol, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(EntryCol, QHeaderView::Stretch);
    grid_->setColumnWidth(ChoiceCol, 170);
    // a wrapped name takes the lines it needs again when its column changes width
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, grid_, [this] { grid_->resizeRowsToContents(); });
    again_ = new QPushButton(tr("Check again"));
    // Keeps the button from becoming a dialog's default, so Enter in an enclosing dialog does not
    // start a check.
    again_->setAutoDefault(false);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(tr("Names the lists do not hold, or hold more than once:")), 1);
    head->addWidget(again_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(grid_, 1);
    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("notCreatable"));
    note_->setWordWrap(true);
    note_->setVisible(false);
    layout->addWidget(note_);
    connect(again_, &QPushButton::clicked, this, &NameChoices::checkAgain);
    // Hidden until list() is given at least one name.
    setVisible(false);
}

void NameChoices::clear()
{
    // After this, list() no longer carries any earlier name over, because the carry-over needs
    // both names_ and choices_.
    names_.clear();
    choices_.clear();
    grid_->setRowCount(0);
    setVisible(false);
}

void NameChoices::list(const QMap<QString, NameIssue>& names)
{
    // a name chosen for before stays, with its choice, even when the check now
    // passes its rows
    QMap<QString, NameIssue> all = names;
    // The new issues win for their keys, and an earlier name is kept only when it has a choice:
    // earlier names {a, b} with only a chosen, plus new {c}, give rows a and c.
    for (auto n = names_.cbegin(); n != names_.cend(); ++n)
        if (!all.contains(n.key()) && choices_.contains(n.key())) all.insert(n.key(), n.value());
    names_ = all;
    // Rows are rebuilt from scratch, which also drops the old cell widgets. The row index r
    // captured by each connection below stays valid because the rows never change between two
    // calls.
    grid_->setRowCount(0);
    QStringList reasons;  // why a listed name cannot be created
    for (auto n = names_.cbegin(); n != names_.cend(); ++n) {
        const int r = grid_->rowCount();
        grid_->insertRow(r);
        auto* list = new QTableWidgetItem(fieldCaption(n->field));
        // The key is stored on the List item; rowChanged() and choose() find the name through it.
        list->setData(Qt::UserRole, n.key());
        grid_->setItem(r, ListCol, list);
        QString name = n->name;
        // A name held n times shows "(n entries)"; otherwise, when the check found part of a path,
        // it shows how deep it got.
        if (n->found > 1) name += QLatin1Char(' ') + tr("(%1 entries)").arg(n->found);
        else if (!n->deepest.isEmpty()) name += QLatin1Char(' ') + tr("(found down to \"%1\")").arg(n->deepest);
        grid_->setItem(r, NameCol, new QTableWidgetItem(name));
        grid_->setItem(r, RowsCol, new QTableWidgetItem(QString::number(n->rows)));
        auto* choice = new QComboBox;
        // The undecided entry carries -1, which rowChanged() treats as no choice.
        choice->addItem(tr("(to decide)"), -1);
        choice->addItem(tr("Pick an entry"), int(NameChoice::Pick));
        // Creating is offered only for a name the list does not hold at all, and only where the
        // field allows it.
        if (creatable(n->field) && n->found == 0) choice->addItem(tr("Create it"), int(NameChoice::Create));
        choice->addItem(tr("Leave the rows out"), int(NameChoice::LeaveOut));
        // A reason is shown only for a missing name, and each distinct reason goes into the note
        // once.
        const QString why = n->found == 0 ? whyNotCreatable(n->field) : QString();
        if (!why.isEmpty()) {
            choice->setToolTip(why);
            if (!reasons.contains(why)) reasons << why;
        }
        auto* entry = new QComboBox;
        entry->setEnabled(false);
        // A saved choice is put back into the boxes. Setting the index from code does not emit
        // activated, so rowChanged() does not run here.
        const auto chosen = choices_.constFind(n.key());
        if (chosen != choices_.constEnd()) {
            choice->setCurrentIndex(choice->findData(int(chosen->kind)));
            if (chosen->kind == NameChoice::Pick) {
                // The entries are loaded only for a saved pick; otherwise the entry box stays
                // empty until rowChanged() fills it.
                fillEntries(entry, *n);
                entry->setCurrentIndex(entry->findData(chosen->id));
                entry->setEnabled(true);
            }
        }
        grid_->setCellWidget(r, ChoiceCol, choice);
        grid_->setCellWidget(r, EntryCol, entry);
        // activated fires only on a user's action, which is why choose() calls rowChanged()
        // itself.
        connect(choice, &QComboBox::activated, this, [this, r] { rowChanged(r); });
        connect(entry, &QComboBox::activated, this, [this, r] { rowChanged(r); });
    }
    // a long name (a locality's path and how far it was found) wraps: its row as
    // high as its lines, not cut after the first
    grid_->resizeRowsToContents();
    // One line per reason; the note is hidden when there are none.
    note_->setText(reasons.join(QLatin1Char('\n')));
    note_->setVisible(!reasons.isEmpty());
    setVisible(!names_.isEmpty());
}

void NameChoices::fillEntries(QComboBox* box, const NameIssue& issue)
{
    // A box that already holds items is left as it is, so the entries are queried once per box.
    // After a database error the box stays empty, so the next call tries again.
    if (box->count()) return;
    QList<std::pair<int, QString>> entries;
    try {
        entries = pickableEntries(core::dm().conn(), issue);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        return;
    }
    // A leading blank item with id 0 means nothing is picked yet; rowChanged() takes id 0 as an
    // incomplete pick.
    box->addItem(QString(), 0);
    for (const auto& [id, caption] : entries) box->addItem(caption, id);
    // a long list is searched by typing
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
}

void NameChoices::rowChanged(int row)
{
    // The name is found by the key stored on the row's List item, not by the row's position in
    // names_.
    const QString key = grid_->item(row, ListCol)->data(Qt::UserRole).toString();
    auto* choice = static_cast<QComboBox*>(grid_->cellWidget(row, ChoiceCol));
    auto* entry = static_cast<QComboBox*>(grid_->cellWidget(row, EntryCol));
    const int kind = choice->currentData().toInt();
    // The entry box is enabled only while the choice is a pick.
    entry->setEnabled(kind == int(NameChoice::Pick));
    if (kind == int(NameChoice::Pick)) fillEntries(entry, names_.value(key));
    // choices_ holds only complete decisions: undecided, or a pick with the blank entry, removes
    // the key.
    if (kind < 0 || (kind == int(NameChoice::Pick) && entry->currentData().toInt() == 0)) {
        choices_.remove(key);
        return;
    }
    // Only a pick carries an id; Create and LeaveOut store 0, for example {LeaveOut, 0}.
    choices_.insert(key, NameChoice{NameChoice::Kind(kind), kind == int(NameChoice::Pick) ? entry->currentData().toInt() : 0});
}

void NameChoices::choose(const QString& key, NameChoice::Kind kind, const QString& entry)
{
    for (int r = 0; r < grid_->rowCount(); ++r) {
        // Rows are searched by their stored key; an unknown key changes nothing.
        if (grid_->item(r, ListCol)->data(Qt::UserRole).toString() != key) continue;
        auto* choice = static_cast<QComboBox*>(grid_->cellWidget(r, ChoiceCol));
        choice->setCurrentIndex(choice->findData(int(kind)));
        // This first call fills the entry box, which findText() needs before it can find the
        // caption.
        rowChanged(r);
        if (kind == NameChoice::Pick) {
            auto* box = static_cast<QComboBox*>(grid_->cellWidget(r, EntryCol));
            // The text must match a caption exactly. If it matches none, the index becomes -1, the
            // current data reads as 0, and the second rowChanged() removes the choice.
            box->setCurrentIndex(box->findText(entry));
            rowChanged(r);
        }
        return;
    }
}

}  // namespace exchange
