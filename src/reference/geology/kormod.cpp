/*
 * Edits one geological time unit: its name, its parent time unit and its order among its siblings.
 * The constructor builds the form and a parent picker that uses kor2, looks names up through
 * kornev and checks parents with korParentsSql. It also registers korok/kor_id as the guarded
 * table. prepare clears the name and order, betolt reloads an existing unit from korok, and ment
 * checks the fields, asks for confirmation and then either runs a guarded update or inserts a new
 * row.
 */
#include "reference/geology/kormod.h"

#include "controls/csakszamedit.h"
#include "controls/formrow.h"
#include "controls/pickfield.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "core/wait/pwaitform.h"
#include "db/sqltext.h"
#include "reference/geology/geosql.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace reference {

Tkorm::Tkorm(QWidget* parent)
    : TreeEditDialog(QStringLiteral("Tkorm"), QStringLiteral("Geologic Time"),
                     {QStringLiteral("kor2"), [](const QString& key) { return core::dm().kornev(key); }, korParentsSql()},
                     parent)
{
    // Registers the table and key that guardedSave uses in ment to notice another user's change
    // before the update.
    guardTable(QStringLiteral("korok"), QStringLiteral("kor_id"));
    idEdit()->setObjectName(QStringLiteral("kor_id"));
    nameEdit()->setObjectName(QStringLiteral("kor_nev"));
    parentField()->setObjectName(QStringLiteral("kor_papa"));
    order_ = new controls::CsakszamEdit(this);
    order_->setObjectName(QStringLiteral("sorrend"));
    order_->setMaximumWidth(90);

    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("ID:"), idEdit(), this);
    controls::formRow(form, QStringLiteral("Geologic Time:"), nameEdit(), this);
    controls::formRow(form, QStringLiteral("Parent:"), parentField(), this);
    controls::formRow(form, QStringLiteral("Order:"), order_, this);

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Save"), core::EnterKey::PressesNone);
    save_ = closing.ok;
    cancel_ = closing.cancel;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 14, 14, 12);
    top->addLayout(form);
    top->addStretch(1);
    top->addSpacing(8);
    top->addLayout(core::buttonRow({save_, cancel_, core::historyButton(
                                                        this, [this] { return nameEdit()->text(); }, [this] { return core::recordParts(QStringLiteral("korok"), id()); })}));

    connect(save_, &QPushButton::clicked, this, &Tkorm::ment);

    QWidget* order[] = {nameEdit(), parentField()->pickButton(), parentField()->clearButton(), order_, save_, cancel_};
    // Links each widget to the next one, from the name through the picker buttons to Cancel.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void Tkorm::prepare(const QString& id, const QString& parentKey, const QString& parentName)
{
    TreeEditDialog::prepare(id, parentKey, parentName);
    nameEdit()->clear();
    order_->clear();
}

void Tkorm::betolt()
{
    core::Tdm& dm = core::dm();
    cmd_.setConnection(&dm.conn());
    if (!existing()) return;  // the fields keep what the tree put there
    try {
        // The key is trimmed and converted to an integer before it is bound, so a key that is not
        // a number binds as 0.
        cmd_.open(korLoadSql(), {{QStringLiteral("par"), db::Value(id().trimmed().toInt())}});
        // With no row found, the fields keep what the tree put into them.
        if (cmd_.isEmpty()) return;
        nameEdit()->setText(cmd_.text(0, QStringLiteral("kor_nev")));
        order_->setText(cmd_.text(0, QStringLiteral("sorrend")));
        parentField()->set(cmd_.text(0, QStringLiteral("kor_papa")), cmd_.text(0, QStringLiteral("pnev")));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

bool Tkorm::ment()
{
    core::Tdm& dm = core::dm();
    cmd_.setConnection(&dm.conn());
    // Only a fully empty name is refused; blanks alone pass this check.
    if (nameEdit()->text().isEmpty()) {
        dm.uzenet(msg::ageEmpty);
        return false;
    }
    // nameFits runs after the empty check and reports its own refusal.
    if (!nameFits()) return false;
    // the order goes into the statement as a bare whole number
    if (!db::isPlainInteger(order_->text().trimmed())) {
        dm.uzenet(core::notANumber(QStringLiteral("Order")));
        return false;
    }
    if (!dm.kerdes(msg::confirmSave)) return false;
    // The record holds the texts as typed; korUpdateSql trims the name, while korInsertSql stores
    // it as typed.
    const KorRecord r{id(), nameEdit()->text(), order_->text(), parentField()->id()};
    try {
        if (existing()) {
            bool asNew = false;
            // The callback only sets a flag, and the insert runs below after guardedSave has
            // returned.
            const core::SaveOutcome outcome = guardedSave({{korUpdateSql(r), {}}}, [&] { asNew = true; });
            // Reloaded and NotSaved both return false and keep the window open, so the user sees
            // the reloaded values or can edit further.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return false;
            // the time is gone: what was typed becomes a new one
            if (asNew) cmd_.exec(korInsertSql(r));
        } else {
            // Only a new unit's insert runs under the wait window; the guarded path shows none
            // here.
            core::WaitWindow wait;
            cmd_.exec(korInsertSql(r));
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
        return false;
    }
    // markSaved runs before accept, and only once the statements have succeeded; any error returns
    // false before reaching it.
    markSaved();
    accept();
    return true;
}

}  // namespace reference
