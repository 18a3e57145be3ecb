/*
 * Builds the modal question shown when another user changed or deleted a record being edited, and
 * returns the user's answer as a ConcurrentChoice. The constructor fills a flat list with one line
 * for each changed field of each change and creates four buttons. Each button stores its choice in
 * choice_ and then closes the dialog. Because choice_ starts as KeepEditing, closing the window
 * without a button also keeps editing. showEvent sizes the window to its columns once. ask() runs
 * the dialog through showModal and reads choice() after it returns.
 */
#include "core/history/concurrentdlg.h"

#include "core/history/historyw.h"
#include "core/history/treefit.h"
#include "core/modal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace core {

ConcurrentDialog::ConcurrentDialog(const ConcurrentChange& change, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConcurrentChange"));
    setWindowTitle(change.deleted ? QStringLiteral("Deleted by another user") : QStringLiteral("Changed by another user"));
    setModal(true);
    headline_ = new QLabel(this);
    headline_->setWordWrap(true);
    QString text = change.deleted ? QStringLiteral("This record was deleted by another user since you opened it.")
                                  : QStringLiteral("This record was changed by another user since you opened it.");
    // The second sentence depends on the case. A deleted record that may be saved as new offers
    // that. A deleted record that may not only says the typed text stays. A changed record
    // explains all three buttons.
    text += change.deleted
                ? (change.canSaveAsNew ? QStringLiteral(" You can save what you typed as a new record, or keep editing.")
                                       : QStringLiteral(" What you typed stays in the window until you close it."))
                : QStringLiteral(" Overwrite saves what you typed over their change; Reload shows their version and drops"
                                 " what you typed; Keep editing saves nothing and keeps what you typed.");
    headline_->setText(text);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("changes"));
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setHeaderLabels({QStringLiteral("Who"), QStringLiteral("When"), QStringLiteral("What"), QStringLiteral("Field"),
                            QStringLiteral("Old value"), QStringLiteral("New value")});
    for (const ChangeEntry& e : change.changes) {
        // A change without field lines, or whose action is not "U", gets a single line with empty
        // field cells. An update gets one line for each field, and each of those lines repeats
        // who, when and what. An update of 3 fields gives 3 lines.
        if (e.fields.empty() || e.action != QLatin1String("U")) {
            list_->addTopLevelItem(changeItem({e.who, e.when, e.what, {}, {}, {}}));
            continue;
        }
        for (const FieldChange& f : e.fields) list_->addTopLevelItem(changeItem({e.who, e.when, e.what, f.caption, f.oldValue, f.newValue}));
    }
    fit_ = new TreeFit(list_, {4, 5});  // the old and the new value
    list_->setMinimumSize(480, 120);

    overwrite_ = new QPushButton(QStringLiteral("Overwrite"), this);
    reload_ = new QPushButton(QStringLiteral("Reload"), this);
    saveNew_ = new QPushButton(QStringLiteral("Save as new"), this);
    keep_ = new QPushButton(QStringLiteral("Keep editing"), this);
    // Overwrite and Reload only mean something while the record exists. Save as new needs both a
    // deleted record and the caller's permission. Keep editing is always shown.
    overwrite_->setVisible(!change.deleted);
    reload_->setVisible(!change.deleted);
    saveNew_->setVisible(change.deleted && change.canSaveAsNew);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::pair<QPushButton*, ConcurrentChoice> choices[] = {{overwrite_, ConcurrentChoice::Proceed},
                                                                 {reload_, ConcurrentChoice::Reload},
                                                                 {saveNew_, ConcurrentChoice::SaveAsNew},
                                                                 {keep_, ConcurrentChoice::KeepEditing}};
    // Each pair ties a button to the choice it records. KeepEditing rejects the dialog and every
    // other choice accepts it, but ask() reads choice_ rather than the dialog result.
    for (const auto& [b, c] : choices) {
        // With auto-default off, a focused button does not take Enter. Enter then goes to keep_,
        // which is the default set below, so the key alone never overwrites.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // The lambda captures a plain copy because a structured binding cannot be captured by a
        // lambda before C++20.
        const ConcurrentChoice chosen = c;
        connect(b, &QPushButton::clicked, this, [this, chosen] {
            choice_ = chosen;
            if (chosen == ConcurrentChoice::KeepEditing) reject();
            else accept();
        });
    }
    keep_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headline_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(760, 320);
}

void ConcurrentDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show made by the program sizes the window. Spontaneous shows come from the
    // window system, for example when the window is restored, and they leave the user's size
    // alone.
    if (!e->spontaneous() && !sized_) {
        sized_ = true;
        fit_->sizeWindow(this);
    }
}

QPushButton* ConcurrentDialog::button(ConcurrentChoice c) const
{
    switch (c) {
    case ConcurrentChoice::Proceed:
        return overwrite_;
    case ConcurrentChoice::Reload:
        return reload_;
    case ConcurrentChoice::SaveAsNew:
        return saveNew_;
    // KeepEditing and any other value map to keep_.
    default:
        return keep_;
    }
}

ConcurrentChoice ConcurrentDialog::ask(const ConcurrentChange& change)
{
    // The dialog has no parent and lives on the stack, so it is destroyed as soon as its choice
    // has been read.
    ConcurrentDialog d(change);
    showModal(&d);
    return d.choice();
}

}  // namespace core
