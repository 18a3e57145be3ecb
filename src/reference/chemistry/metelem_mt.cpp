/*
 * A dialog that links analytical methods to the elements they measure. The left grid holds the
 * methods, and each change of its current row reloads the right grid with that method's elements.
 * A show asked for by the program opens the method list, which then loads the elements. Add
 * inserts one pair for each code the element picker returns. Del removes the current pair after a
 * rights check and a confirmation. Both reload the element list afterwards. Each load sets the
 * data module's connection on both lists.
 */
#include "reference/chemistry/metelem_mt.h"

#include "controls/dbgrid.h"
#include "controls/keplet_delegate.h"
#include "core/datam.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/wait/pwaitform.h"
#include "reference/chemistry/chemsql.h"
#include "reference/chemistry/elemtorzs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

Tmet_elem_mt::Tmet_elem_mt(Telemt* elements, QWidget* parent) : QDialog(parent), picker_(elements)
{
    setObjectName(QStringLiteral("Tmet_elem_mt"));
    setWindowTitle(QStringLiteral("Metods-Elements"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    methods_ = new controls::DBGrid(this);
    methods_->setObjectName(QStringLiteral("methodGrid"));
    methods_->setAccessibleName(QStringLiteral("Metod"));
    // The Id column carries metod_id, which currentMethod reads from the current row.
    methods_->setQuery(&methodList_, {{QStringLiteral("metod_name"), QStringLiteral("Metod"), 195},
                                      {QStringLiteral("metod_id"), QStringLiteral("Id"), 40, false}});
    methods_->horizontalHeader()->setStretchLastSection(true);
    elements_ = new controls::DBGrid(this);
    elements_->setObjectName(QStringLiteral("elementGrid"));
    elements_->setAccessibleName(QStringLiteral("Element"));
    elements_->setQuery(&elementList_, {{QStringLiteral("elem_inev"), QStringLiteral("Element"), 110},
                                        {QStringLiteral("elem_kod"), QStringLiteral("Id"), 40, false}});
    elements_->horizontalHeader()->setStretchLastSection(true);
    controls::KepletDelegate::install(elements_, QStringLiteral("elem_inev"), false, 0.75);
    // The lambda ignores the row indexes it is given and reads the current method again through
    // currentMethod, so any move of the method cursor re-queries the elements.
    connect(methods_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { loadElements(); });

    add_ = new core::GradBtn(QStringLiteral("Add"), this);
    del_ = new core::GradBtn(QStringLiteral("Del"), this);
    auto* cancel = new core::GradBtn(QStringLiteral("Cancel"), this);
    connect(add_, &QPushButton::clicked, this, &Tmet_elem_mt::add);
    connect(del_, &QPushButton::clicked, this, &Tmet_elem_mt::remove);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(elements_, 1);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add_);
    rowButtons->addWidget(del_);
    rowButtons->addStretch(1);
    right->addLayout(rowButtons);
    auto* grids = new QHBoxLayout;
    grids->addWidget(methods_, 3);
    grids->addLayout(right, 2);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->addLayout(grids, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cancel);
    v->addLayout(bottom);
    resize(480, 480);
}

Tmet_elem_mt::~Tmet_elem_mt()
{
    // the lists go before the grids: no change of the current method may reach them
    methods_->selectionModel()->disconnect(this);
}

void Tmet_elem_mt::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Tmet_elem_mt::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show, one coming from the window system such as un-minimising, keeps the rows
    // as they were; only a show asked for by the program re-reads the lists.
    if (!e->spontaneous()) loadMethods();
}

// This is empty when the method grid has no current row, and every caller treats empty as "no
// method".
QString Tmet_elem_mt::currentMethod() const { return methods_->currentText(QStringLiteral("metod_id")); }

void Tmet_elem_mt::loadMethods()
{
    core::Tdm& dm = core::dm();
    // The connection is bound on every load, before the first open, so both lists always use the
    // data module's current connection.
    methodList_.setConnection(&dm.conn());
    elementList_.setConnection(&dm.conn());
    try {
        // The wait window lives for the try block only, so it is gone before a caught error is
        // shown.
        core::WaitWindow wait;
        methodList_.open(chem::methodsSql());
        // This loads the elements of whatever method row is current after the open; with no
        // methods it closes the element list.
        loadElements();
    } catch (const db::DbError& e) {
        // A failed open leaves the method grid empty instead of showing stale rows.
        methodList_.close();
        dm.showError(e);
    }
}

void Tmet_elem_mt::loadElements()
{
    const QString method = currentMethod();
    // With no method, the element grid is emptied rather than queried; toInt on an empty string
    // would have bound 0.
    if (method.isEmpty()) {
        elementList_.close();
        return;
    }
    try {
        elementList_.open(chem::methodElementsSql(), {{QStringLiteral("par"), method.toInt()}});
    } catch (const db::DbError& e) {
        elementList_.close();
        core::dm().showError(e);
    }
}

void Tmet_elem_mt::add()
{
    core::Tdm& dm = core::dm();
    const QString method = currentMethod();
    // Without a current method or the CD right, the picker is not shown at all.
    if (method.isEmpty() || !dm.jogell(QStringLiteral("CD"))) return;
    // The picker's kind is reset to empty before every pick.
    picker_->setKind(QString());
    // The answer is one string of codes, which parseCodes splits; an empty answer inserts nothing.
    const QString answer = dm.elemtorzs(QStringLiteral("x"), QString());
    for (const QString& code : chem::parseCodes(answer)) {
        try {
            dm.conn().exec(chem::methodElementInsertSql(), {{QStringLiteral("par1"), method.toInt()}, {QStringLiteral("par2"), code.toInt()}});
        } catch (const db::DbError& e) {
            // a pair that exists already is reported; the other codes are still added
            dm.showError(e);
        }
    }
    // The list is reloaded even when some inserts failed, so the grid shows what was actually
    // stored.
    loadElements();
}

void Tmet_elem_mt::remove()
{
    core::Tdm& dm = core::dm();
    const QString method = currentMethod();
    const QString element = elements_->currentText(QStringLiteral("elem_kod"));
    // Both a current method and a current element row are needed.
    if (method.isEmpty() || element.isEmpty()) return;
    // The D right is checked before the question, so a user without it is never asked.
    if (!dm.jogell(QStringLiteral("D")) || !dm.kerdes(msg::confirmDelete)) return;
    try {
        dm.conn().exec(chem::methodElementDeleteSql(), {{QStringLiteral("par1"), method.toInt()}, {QStringLiteral("par2"), element.toInt()}});
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // The list is also reloaded after a failed delete.
    loadElements();
}

}  // namespace reference
