/*
 * Edits one elerheto row, a contact type and value for a person. The caller sets both keys with
 * setContact; each non-spontaneous show clears the fields and, for an existing contact, registers
 * it with the guard and reads it. save checks both fields, asks for confirmation, then writes a
 * guarded UPDATE or an INSERT and closes the dialog on success. The SQL helpers splice quoted
 * texts and keys into the statement text.
 */
#include "reference/people/elerhetomod.h"

#include "controls/formrow.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/wait/pwaitform.h"
#include "db/sqltext.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

using db::quote;

// Each missing field adds its message followed by '\r'; an empty result means both were given.
// Both empty gives two messages. Texts are not trimmed, so a lone space counts as given.
QString contactMissing(const QString& type, const QString& value)
{
    QString out;
    if (type.isEmpty()) out += msg::availabilityTypeMissing + QLatin1Char('\r');
    if (value.isEmpty()) out += msg::availabilityMissing + QLatin1Char('\r');
    return out;
}

QString contactUpdateSql(const QString& contactId, const QString& type, const QString& value)
{
    return QStringLiteral("update elerheto set eler_megnev=") + quote(type) + QStringLiteral(",eler=") +
           quote(value) + QStringLiteral(" where eler_kod=") + db::sqlKey(contactId);
}

QString contactInsertSql(const QString& personId, const QString& type, const QString& value)
{
    return QStringLiteral("insert into elerheto (nev_kod,eler_megnev,eler) values (") + db::sqlKey(personId) +
           QLatin1Char(',') + quote(type) + QLatin1Char(',') + quote(value) + QLatin1Char(')');
}

Telerhetom::Telerhetom(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Telerhetom"));
    setWindowTitle(QStringLiteral("Availability(Edit)"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    type_ = new QComboBox(this);
    type_->setEditable(true);
    // Typed types are not added to the list but stay as the edit text, which save reads through
    // currentText.
    type_->setInsertPolicy(QComboBox::NoInsert);
    type_->addItems({QStringLiteral("Phone(Home)"), QStringLiteral("Phone(Work)"), QStringLiteral("Mobil(Work)"),
                     QStringLiteral("Email(Home)"), QStringLiteral("Email(Work)")});
    value_ = new QLineEdit(this);
    value_->setMinimumWidth(240);
    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("Availability Type :"), type_, this);
    controls::formRow(form, QStringLiteral("Availability :"), value_, this);

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesOk);
    ok_ = closing.ok;
    cancel_ = closing.cancel;
    connect(ok_, &QPushButton::clicked, this, &Telerhetom::save);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 14, 14, 12);
    top->addLayout(form);
    top->addStretch(1);
    // Both lambdas read the current field and contactId_ when the button is used, not when the
    // dialog is built.
    auto* history = core::historyButton(
        this, [this] { return QStringLiteral("Availability: ") + value_->text(); },
        [this] { return core::recordParts(QStringLiteral("elerheto"), contactId_); });
    top->addLayout(core::buttonRow({ok_, cancel_, history}));
    resize(400, 150);
}

// Only stores the keys; they take effect on the next show.
void Telerhetom::setContact(const QString& contactId, const QString& personId)
{
    contactId_ = contactId;
    personId_ = personId;
}

void Telerhetom::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

void Telerhetom::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    core::Tdm& dm = core::dm();
    cmd_.setConnection(&dm.conn());
    type_->setEditText(QString());
    value_->clear();
    // The guard from a previous contact is dropped first; readContact re-arms it only for an
    // existing contact.
    guard_.forget();
    if (!contactId_.trimmed().isEmpty()) {
        try {
            core::WaitWindow wait;
            readContact();
        } catch (const db::DbError& err) {
            dm.showError(err);
        }
    }
    type_->setFocus(Qt::OtherFocusReason);
}

void Telerhetom::readContact()
{
    const QString key = contactId_.trimmed();
    // The guard is marked as loaded before the select, so a later save compares against this
    // reading.
    guard_.setRecord({QStringLiteral("elerheto"), QStringLiteral("eler_kod"), key, core::recordParts(QStringLiteral("elerheto"), key)});
    guard_.loaded(core::dm().conn());
    cmd_.open(QStringLiteral("select eler_megnev,eler from elerheto where eler_kod=") + db::sqlKey(key));
    // A contact deleted meanwhile leaves the fields blank.
    if (!cmd_.isEmpty()) {
        type_->setEditText(cmd_.text(0, QStringLiteral("eler_megnev")));
        value_->setText(cmd_.text(0, QStringLiteral("eler")));
    }
}

void Telerhetom::save()
{
    core::Tdm& dm = core::dm();
    const QString type = type_->currentText();
    const QString value = value_->text();
    const QString missing = contactMissing(type, value);
    if (!missing.isEmpty()) {
        dm.uzenet(missing);
        return;
    }
    if (!dm.kerdes(msg::confirmSave)) return;
    try {
        bool asNew = contactId_.trimmed().isEmpty();
        if (!asNew) {
            core::SaveSteps steps;
            // The UPDATE is built from contactId_ and the values read above, when guard_.save asks
            // for it.
            steps.build = [&] { return std::vector<db::Statement>{{contactUpdateSql(contactId_, type, value), {}}}; };
            steps.reload = [this] { readContact(); };
            steps.saveAsNew = [&] { asNew = true; };
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // Reloaded and NotSaved keep the dialog open; if the guard called saveAsNew, asNew is
            // now true and the INSERT below stores the contact again.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
        }
        // The new contact belongs to personId_ as set by setContact.
        if (asNew) cmd_.exec(contactInsertSql(personId_, type, value));
    } catch (const db::DbError& err) {
        dm.showError(err);
        return;
    }
    accept();
}

}  // namespace reference
