#include "reference/lists/refedit.h"

#include "controls/formrow.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "db/sqltext.h"
#include "reference/lists/refsql.h"
#include "reference/lists/waitfor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

RefEdit::RefEdit(const RefDesc& desc, QWidget* parent) : QDialog(parent), d_(desc)
{
    setObjectName(d_.editClass);
    setWindowTitle(d_.editCaption);
    setAccessibleName(d_.editCaption);
    setSizeGripEnabled(true);

    auto* form = controls::editForm();
    id_ = new QLineEdit(this);
    id_->setObjectName(QStringLiteral("id"));
    idLabel_ = controls::formRow(form, QStringLiteral("ID:"), id_, this);
    if (d_.idField == IdField::ReadOnly) id_->setReadOnly(true);
    if (d_.idField != IdField::Typed) id_->setMaximumWidth(90);
    for (const EditField& f : d_.fields) {
        auto* e = new QLineEdit(this);
        e->setObjectName(f.column);
        e->setMinimumWidth(240);
        controls::formRow(form, f.label, e, this);
        values_.push_back(e);
    }
    if (!d_.idVisible) {
        idLabel_->hide();
        id_->hide();
        form->setRowVisible(id_, false);
    }

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesOk);
    ok_ = closing.ok;
    cancel_ = closing.cancel;
    connect(ok_, &QPushButton::clicked, this, &RefEdit::save);
    history_ = new QPushButton(QStringLiteral("History"), this);
    history_->setObjectName(QStringLiteral("history"));
    history_->setAutoDefault(false);
    connect(history_, &QPushButton::clicked, this, [this] {
        const QString key = keyAsOpened();
        if (!key.isEmpty())
            core::HistoryWindow::show(values_.front()->text(), {{d_.table, QStringLiteral("row_key"), key}}, this);
    });

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 14, 14, 12);
    top->addLayout(form);
    top->addStretch(1);
    top->addSpacing(8);
    top->addLayout(core::buttonRow({ok_, cancel_, history_}));

    // tab order: the ID (where one types it), the values, then the buttons
    QWidget* prev = id_;
    for (QLineEdit* e : values_) {
        setTabOrder(prev, e);
        prev = e;
    }
    setTabOrder(prev, ok_);
    setTabOrder(ok_, cancel_);
    setTabOrder(cancel_, history_);
}

void RefEdit::clearFields()
{
    id_->clear();
    for (QLineEdit* e : values_) e->clear();
}

void RefEdit::setRecord(const QString& id, const QStringList& values)
{
    id_->setText(id);
    for (size_t i = 0; i < values_.size(); ++i) values_[i]->setText(values.value(int(i)));
}

void RefEdit::prepareId()
{
    if (d_.idField == IdField::Disabled) id_->setEnabled(false);
}

void RefEdit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    nameAsOpened_ = values_.front()->text().trimmed();
    idAsOpened_ = id_->text();
    history_->setEnabled(isExisting());
    // a new record with a typed key starts at the key, every other at the name
    QLineEdit* first = (d_.idField == IdField::Typed && id_->text().isEmpty()) ? id_ : values_.front();
    first->setFocus(Qt::OtherFocusReason);
}

void RefEdit::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

QString RefEdit::fieldText(int i) const
{
    return i == 0 ? id_->text() : values_.at(size_t(i - 1))->text();
}

QStringList RefEdit::fieldTexts() const
{
    QStringList out{id_->text()};
    for (QLineEdit* e : values_) out << e->text();
    return out;
}

bool RefEdit::isExisting() const
{
    // a typed key cannot tell new from existing: the key the window opened with does
    return d_.idField == IdField::Typed ? !idAsOpened_.isEmpty() : !id_->text().isEmpty();
}

void RefEdit::save()
{
    core::Tdm& dm = core::dm();
    cmd_.setConnection(&dm.conn());

    // compulsory fields, as typed (blanks count as content); every message is shown
    bool missing = false;
    for (const EmptyCheck& c : d_.emptyChecks) {
        if (fieldText(c.field).isEmpty()) {
            dm.uzenet(c.message);
            missing = true;
        }
    }
    if (missing) return;
    // a name longer than its column's index can hold is refused here, not by the server
    for (size_t i = 0; i < d_.fields.size(); ++i) {
        const int limit = d_.fields[i].maxLength;
        if (limit > 0 && fieldText(int(i) + 1).size() > limit) {
            dm.uzenet(msg::textTooLong(d_.fields[i].label, limit));
            return;
        }
    }

    const bool existing = isExisting();
    const bool guarded = existing && !version_.isEmpty();
    bool asNew = !existing;
    // Another user's change is asked about first, with who changed what; the name
    // check below is then only for a record whose version is not known.
    if (guarded) {
        const Guarded first = runGuard(true);
        if (first == Guarded::Stop) return;
        asNew = first == Guarded::AsNew;
    } else if (existing && d_.reread) {
        QString stored;
        try {
            WaitFor wait(d_.rereadWait);
            cmd_.open(rereadSql(d_, id_->text()));
            stored = cmd_.isEmpty() ? QString() : cmd_.text(0, d_.nameColumn());
        } catch (const db::DbError& e) {
            // not one of the expected refusals: the general error report, the window stays
            core::showMessage(e.message());
            return;
        }
        if (stored != nameAsOpened_) {
            if (!dm.kerdes(changedQuestion(nameAsOpened_, stored))) {
                // show what is stored now; a further "Ok" compares against it
                nameAsOpened_ = stored;
                values_.front()->setText(stored);
                return;
            }
        }
    }

    if (!dm.kerdes(msg::confirmSave)) return;

    EditValues v{fieldTexts(), idAsOpened_, arg_};
    if (guarded && !asNew) {
        // a change made while the question above was open is asked about too
        setGuardRecord();
        core::SaveSteps steps;
        steps.build = [&] { return std::vector<db::Statement>{updateStatement(d_, v)}; };
        steps.reload = [this] { reloadRecord(); };
        steps.saveAsNew = [&] { asNew = true; };
        core::SaveOutcome outcome;
        try {
            WaitFor wait(d_.saveWait);
            outcome = guard_.save(dm.conn(), steps);
            version_ = guard_.snapshot();
        } catch (const db::DbError& e) {
            dm.showError(e);
            return;
        }
        if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
    }
    try {
        WaitFor wait(d_.saveWait);
        if (asNew || !guarded) {
            const Statement s = asNew ? insertStatement(d_, v) : updateStatement(d_, v);
            cmd_.exec(s.sql, s.params);
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    accept();
}

void RefEdit::setGuardRecord()
{
    const QString key = keyAsOpened();
    guard_.setRecord({d_.table, d_.key, key, {{d_.table, QStringLiteral("row_key"), key}}});
    guard_.setSnapshot(version_);
}

RefEdit::Guarded RefEdit::runGuard(bool lookOnly)
{
    core::Tdm& dm = core::dm();
    setGuardRecord();
    core::ConcurrentChoice choice;
    try {
        choice = guard_.beginSave(dm.conn(), true);
        version_ = guard_.snapshot();
        // a look before the confirmation: the row is not kept locked while the user answers
        if (choice == core::ConcurrentChoice::Proceed && lookOnly) dm.conn().exec(QStringLiteral("rollback"));
    } catch (const db::DbError& e) {
        // as the name check's failure: the general error report, the window stays
        core::showMessage(e.message());
        return Guarded::Stop;
    }
    switch (choice) {
    case core::ConcurrentChoice::Proceed:
        return lookOnly ? Guarded::Clear : Guarded::Locked;
    case core::ConcurrentChoice::Reload:
        reloadRecord();
        return Guarded::Stop;
    case core::ConcurrentChoice::SaveAsNew:
        return Guarded::AsNew;
    case core::ConcurrentChoice::KeepEditing:
        break;
    }
    return Guarded::Stop;
}

QString RefEdit::keyAsOpened() const { return d_.idField == IdField::Typed ? idAsOpened_ : id_->text(); }

void RefEdit::reloadRecord()
{
    core::Tdm& dm = core::dm();
    try {
        const QString key = keyAsOpened();
        version_ = core::RecordGuard::current(dm.conn());
        const db::Dataset row = dm.conn().open(QStringLiteral("select * from %1 where %2=%3").arg(d_.table, d_.key, db::sqlKey(key)));
        if (row.isEmpty()) return;
        for (size_t i = 0; i < values_.size(); ++i) {
            const QString column = d_.fields[i].column;
            if (row.columnIndex(column) >= 0) values_[i]->setText(row.text(0, column));
        }
        nameAsOpened_ = values_.front()->text().trimmed();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

}  // namespace reference
