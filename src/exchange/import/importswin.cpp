/*
 * A dialog listing every import batch, newest first, from which the selected batch can be undone.
 * reload fills the grid from importListSql and stores two hidden values on each row's first cell:
 * the importing user's name and whether the batch was already undone. undoSelected reads those
 * values to refuse a second undo and to check permission. It then asks changedSinceImport which
 * samples were touched since, lets the user keep or delete them, and calls undoImport. After any
 * attempt it calls reload, so the grid shows the batch's undo time and user.
 */
#include "core/datam.h"
#include "db/dataset.h"
#include "exchange/import/importundo.h"
#include "exchange/import/importwin.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace exchange {

ImportsWindow::ImportsWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Imports"));
    grid_ = new QTableWidget(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnCount(10);
    grid_->setHorizontalHeaderLabels({tr("Batch"), tr("Imported"), tr("User"), tr("File"), tr("Kind"), tr("Good rows"),
                                      tr("Faulty rows"), tr("Samples"), tr("Analyses"), tr("Undone")});
    // Column 3 holds the file name; it takes the width left over by the other columns.
    grid_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    undo_ = new QPushButton(tr("Undo"));
    auto* close = new QPushButton(tr("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(undo_);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(grid_, 1);
    top->addLayout(buttons);
    connect(undo_, &QPushButton::clicked, this, &ImportsWindow::undoSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 420);
}

void ImportsWindow::reload()
{
    core::Tdm& dm = core::dm();
    db::Dataset d;
    try {
        d = dm.conn().open(importListSql());
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // The ten names in cols line up with the ten header labels, so column c of the grid shows
    // field cols[c]; "undone" is the joined time and user text, while the raw undone_at decides
    // the flag.
    grid_->setRowCount(d.rowCount());
    // an undone batch keeps its counts: what it wrote, and when and by whom it was taken back
    const char* cols[] = {"batch_id", "imported_at", "user_name", "file_name", "kind", "rows_good", "rows_faulty", "samples", "analyses", "undone"};
    for (int r = 0; r < d.rowCount(); ++r) {
        for (int c = 0; c < 10; ++c) grid_->setItem(r, c, new QTableWidgetItem(d.row(r).text(QLatin1String(cols[c]))));
        const QString undone = d.row(r).text(QStringLiteral("undone_at"));
        grid_->item(r, 0)->setData(Qt::UserRole, d.row(r).text(QStringLiteral("user_name")));
        grid_->item(r, 0)->setData(Qt::UserRole + 1, !undone.isEmpty());
    }
    grid_->resizeColumnsToContents();
    // The list is ordered by batch id descending, so row 0 is the newest batch and an immediate
    // Undo acts on it.
    if (d.rowCount()) grid_->selectRow(0);
}

void ImportsWindow::undoSelected()
{
    core::Tdm& dm = core::dm();
    // currentRow is -1 when the grid is empty or nothing is selected.
    const int r = grid_->currentRow();
    if (r < 0) return;
    if (grid_->item(r, 0)->data(Qt::UserRole + 1).toBool()) {
        dm.uzenet(tr("This import was undone already."));
        return;
    }
    // everything, or the importing user's own batch
    if (!dm.jogellnev(QStringLiteral("CD"), grid_->item(r, 0)->data(Qt::UserRole).toString())) return;
    // Column 0 holds batch_id as text, so toInt gives the id that undoImport needs.
    const int batch = grid_->item(r, 0)->text().toInt();
    try {
        const QList<ChangedSince> changed = changedSinceImport(dm.conn(), batch);
        QSet<int> keep;
        if (!changed.isEmpty()) {
            QStringList lines;
            // Only the first 20 changed samples are listed; with 27, the text holds 20 lines and
            // then "... and 7 more".
            for (const ChangedSince& c : changed.mid(0, 20)) lines << QStringLiteral("%1 %2: %3").arg(c.sampleId).arg(c.name, c.what);
            if (changed.size() > 20) lines << tr("... and %1 more").arg(changed.size() - 20);
            const bool deleteToo = dm.kerdes(tr("%1 samples of this import were changed since:\n%2\n\nDelete them too? (No keeps them.)")
                                                 .arg(changed.size())
                                                 .arg(lines.join(QLatin1Char('\n'))),
                                             core::Answer::No);
            // The default answer is No, and No puts every changed sample id into keep, so
            // undoImport leaves those samples and their rows in place; Yes leaves keep empty and
            // every row of the batch goes.
            if (!deleteToo)
                for (const ChangedSince& c : changed) keep.insert(c.sampleId);
        } else if (!dm.kerdes(tr("Undo import %1 (%2)?").arg(batch).arg(grid_->item(r, 3)->text()))) {
            // Declining the plain confirmation returns before reload, so the grid stays as it was.
            return;
        }
        undoImport(dm.conn(), batch, keep, dm.current_user_id);
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // reload runs after a success and after a DbError alike, so the grid always reflects what is
    // stored now.
    reload();
}

}  // namespace exchange
