/*
 * Shows the element register in a grid, for picking one or several codes or for maintaining the
 * register through a shared Telemm editor. showEvent loads the list for the current method id,
 * "All" box and kind. Ok writes the selected codes into the slot "elemtorzs" and closes, and done
 * then resets every filter for the next caller. Add, Edit and Delete each check a permission
 * first, then run the editor modally or the delete statement, and reload the list afterwards.
 */
#include "reference/chemistry/elemtorzs.h"

#include "controls/dbgrid.h"
#include "controls/keplet_delegate.h"
#include "core/datam.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwaitform.h"
#include "reference/chemistry/chemsql.h"
#include "reference/chemistry/elemmod.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>
#include <set>

namespace reference {

Telemt::Telemt(Telemm* editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Telemt"));
    setWindowTitle(QStringLiteral("Elements"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    list_.setObjectName(QStringLiteral("elemlist"));

    grid_ = new controls::DBGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setAccessibleName(windowTitle());
    grid_->setQuery(&list_, {{QStringLiteral("elem_inev"), QStringLiteral("Element"), 80},
                             {QStringLiteral("elem_kod"), QStringLiteral("Id"), 40, false},
                             {QStringLiteral("rendszam"), QStringLiteral("Atomic number"), 100}});
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row height follows the screen's logical DPI from 20 px at 96 dpi; at 144 dpi, 20 × 144 / 96
    // = 30 px. Without a screen, 96 is assumed.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    grid_->verticalHeader()->setDefaultSectionSize(int(std::lround(20 * dpi / 96.0)));
    controls::KepletDelegate::install(grid_, QString(), false, 0.75);
    connect(grid_, &controls::DBGrid::titleClicked, this, [this](const QString& field) {
        // A click on a title with no field behind it does nothing.
        if (!field.isEmpty()) grid_->sortByField(field);
    });
    connect(grid_, &controls::DBGrid::enterPressed, this, &Telemt::ok);
    // The main-window opener sets browse_ to 1, and then a double-click opens the editor. In any
    // other state it picks, like Ok.
    connect(grid_, &controls::DBGrid::rowDoubleClicked, this, [this](int) {
        if (browse_ == 1)
            edit();
        else
            ok();
    });

    all_ = new QCheckBox(QStringLiteral("All"), this);
    all_->setObjectName(QStringLiteral("CheckBox1"));
    all_->hide();
    // Toggles reload only while the window is visible, so setMethodId's reset before showing runs
    // no query; showEvent loads anyway.
    connect(all_, &QCheckBox::toggled, this, [this] {
        if (isVisible()) load();
    });

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text) {
        auto* b = new core::GradBtn(text, this);
        b->setMinimumWidth(70);
        buttons->addWidget(b);
        return b;
    };
    ok_ = button(QStringLiteral("Ok"));
    add_ = button(QStringLiteral("Add"));
    edit_ = button(QStringLiteral("Edit"));
    delete_ = button(QStringLiteral("Delete"));
    buttons->addStretch(1);
    auto* cancel = button(QStringLiteral("Cancel"));
    connect(ok_, &QPushButton::clicked, this, &Telemt::ok);
    connect(add_, &QPushButton::clicked, this, &Telemt::add);
    connect(edit_, &QPushButton::clicked, this, &Telemt::edit);
    connect(delete_, &QPushButton::clicked, this, &Telemt::remove);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->addWidget(grid_, 1);
    v->addWidget(all_);
    v->addLayout(buttons);
    resize(440, 460);
}

void Telemt::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Telemt::setMethodId(const QString& id)
{
    methodId_ = id.trimmed();
    all_->setChecked(false);
}

void Telemt::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    // "All" is offered only when a method id narrows the list.
    all_->setVisible(!methodId_.isEmpty());
    grid_->setFocus(Qt::OtherFocusReason);
    load();
}

// The window is still visible here, so without the signal blocker the untick would start a reload
// on the way out.
void Telemt::done(int r)
{
    methodId_.clear();
    kind_.clear();
    browse_ = 0;
    {
        const QSignalBlocker quiet(all_);
        all_->setChecked(false);
    }
    all_->hide();
    QDialog::done(r);
}

void Telemt::load()
{
    core::Tdm& dm = core::dm();
    list_.setConnection(&dm.conn());
    try {
        core::WaitWindow wait;
        list_.open(chem::elemLoadSql(methodId_, all_->isChecked(), kind_));
        grid_->applyWidths();
    } catch (const db::DbError& e) {
        list_.close();
        dm.showError(e);
    }
}

QStringList Telemt::selectedCodes() const
{
    // selectedIndexes gives one index per selected cell. The ordered set collapses them to rows in
    // ascending order: cells in rows 3 and 1 across three columns give rows {1, 3}, one code each.
    std::set<int> rows;
    for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes()) rows.insert(i.row());
    QStringList codes;
    for (int r : rows) codes << list_.text(r, QStringLiteral("elem_kod"));
    return codes;
}

void Telemt::ok()
{
    const QStringList codes = selectedCodes();
    QString answer;
    // A single code is handed back bare; several are each ended by ';', so 12 and 13 give
    // "12;13;", and none gives "".
    if (codes.size() == 1)
        answer = codes.front();
    else
        for (const QString& c : codes) answer += c + QLatin1Char(';');
    core::dm().setSlot(QStringLiteral("elemtorzs"), answer);
    accept();
}

void Telemt::add()
{
    if (!core::dm().jogell(QStringLiteral("CD"))) return;
    editor_->startNew();
    core::showModal(editor_);
    // The list is reloaded whether the editor saved or was cancelled.
    load();
}

void Telemt::edit()
{
    if (!core::dm().jogell(QStringLiteral("CD"))) return;
    const QString key = grid_->currentText(QStringLiteral("elem_kod"));
    // Without a current row, or when the element cannot be read, the editor is not shown.
    if (key.isEmpty() || !editor_->startEdit(key)) return;
    core::showModal(editor_);
    load();
    // After the reload the edited element becomes current again. locate compares it as an int, and
    // when the row is gone the current row stays where the reload left it.
    const int at = list_.locate(QStringLiteral("elem_kod"), key.toInt());
    if (at >= 0) grid_->setCurrentRow(at);
}

void Telemt::remove()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("D"))) return;
    const QString key = grid_->currentText(QStringLiteral("elem_kod"));
    if (key.isEmpty() || !dm.kerdes(msg::confirmDelete)) return;
    try {
        core::WaitWindow wait;
        dm.conn().exec(chem::elemDeleteSql(key));
    } catch (const db::DbError& e) {
        // an element that analyses or methods use stays; the server's refusal says why
        dm.showError(e);
    }
    // The list is reloaded even after a refused delete.
    load();
}

}  // namespace reference
