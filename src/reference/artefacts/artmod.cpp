/*
 * Builds and runs the artefact editor dialog: the record's fields on the left, the description and
 * a grid of alternative names on the right, and Ok, Cancel and history buttons below. Each showing
 * the program makes calls betolt. When the ID field holds a key, betolt loads that record through
 * load_ and locks the fields if jogellnev refuses the CD right for its creator. When the ID field
 * is empty, betolt clears the form for a new artefact. ment validates with artProblems, asks for
 * confirmation, then updates through guard_ or inserts with cmd_ and writes the new key into the
 * ID field. Alternative names need a saved artefact, since they are keyed by its ID.
 */
#include "reference/artefacts/artmod.h"

#include "controls/csakszamedit.h"
#include "controls/dbgrid.h"
#include "controls/formrow.h"
#include "controls/pickfield.h"
#include "core/datam.h"
#include "core/dates.h"
#include "core/dialogbuttons.h"
#include "core/forms.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/msgbox.h"
#include "core/unsaved.h"
#include "core/wait/pwait_procf.h"
#include "reference/artefacts/alt_art.h"
#include "reference/artefacts/artsql.h"
#include "reference/shared/ownerrights.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {
namespace {

// the small buttons beside a field
core::GradBtn* smallButton(const QString& glyph, const QString& hint, QWidget* parent)
{
    auto* b = new core::GradBtn(glyph, parent);
    b->setFixedSize(26, 24);
    // Without auto-default, a focused small button does not become the dialog's default button, so
    // Enter does not press it.
    b->setAutoDefault(false);
    b->setToolTip(hint);
    return b;
}

QLineEdit* readOnlyEdit(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    // Click-only focus keeps Tab from stopping on the field, and the tinted base colour marks it
    // as not editable.
    e->setFocusPolicy(Qt::ClickFocus);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, QColor(246, 238, 228));
    e->setPalette(pal);
    return e;
}

}  // namespace

Tartm::Tartm(Talt_art* altDialog, QWidget* parent) : QDialog(parent), altDialog_(altDialog)
{
    setObjectName(QStringLiteral("Tartm"));
    setWindowTitle(QStringLiteral("Artefact"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    // Only setRecordId and a successful insert in ment fill the ID field. Whether it is empty
    // decides between a new artefact and a saved one everywhere in the dialog.
    id_ = readOnlyEdit(this);
    id_->setObjectName(QStringLiteral("id"));
    id_->setMaximumWidth(90);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("art_name"));
    labor_ = new controls::PickField(QStringLiteral("the institution"), this);
    labor_->setObjectName(QStringLiteral("labor_id"));
    showLabor_ = smallButton(QStringLiteral(">"), QStringLiteral("Show the institution"), this);
    auto* laborRow = new QHBoxLayout;
    laborRow->setSpacing(3);
    laborRow->addWidget(labor_, 1);
    laborRow->addWidget(showLabor_);

    auto numberField = [this](const char* column) {
        auto* e = new controls::CsakszamEdit(this);
        e->setObjectName(QLatin1String(column));
        e->setMaximumWidth(110);
        return e;
    };
    width_ = numberField("width");
    length_ = numberField("length");
    depth_ = numberField("depth");
    weight_ = numberField("weight");
    material_ = new QLineEdit(this);
    material_->setObjectName(QStringLiteral("tip_mat"));
    age_ = new QLineEdit(this);
    age_->setObjectName(QStringLiteral("tip_age"));
    dateAdded_ = new QDateEdit(this);
    dateAdded_->setObjectName(QStringLiteral("dateadd"));
    core::setupDateEdit(dateAdded_);
    // an artefact stored without a date shows an empty picker and keeps no date
    dateAdded_->setMinimumDate(QDate(1752, 9, 14));
    dateAdded_->setSpecialValueText(QStringLiteral(" "));
    // The width fits a date shaped like 8888.88.88, plus room for the picker's button.
    dateAdded_->setMinimumWidth(dateAdded_->fontMetrics().horizontalAdvance(QStringLiteral("8888.88.88")) + 48);
    dateAdded_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setTabChangesFocus(true);
    createdBy_ = new QLabel(this);
    createdBy_->setObjectName(QStringLiteral("teljnev"));
    created_ = new QLabel(this);
    created_->setObjectName(QStringLiteral("letre_dat"));

    auto* form = controls::editForm();
    form->addRow(controls::buddyLabel(QStringLiteral("ID:"), id_, this), id_);
    form->addRow(controls::buddyLabel(QStringLiteral("Art name:"), name_, this), name_);
    form->addRow(controls::buddyLabel(QStringLiteral("Institution:"), labor_->nameEdit(), this), laborRow);
    // two dimensions a row, the first under the form's labels, the second beside it
    auto dimensionRow = [&](QLineEdit* first, const QString& secondLabel, QLineEdit* second) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(first);
        row->addSpacing(12);
        row->addWidget(controls::buddyLabel(secondLabel, second, this));
        row->addWidget(second);
        row->addStretch(1);
        return row;
    };
    form->addRow(controls::buddyLabel(QStringLiteral("Width:"), width_, this), dimensionRow(width_, QStringLiteral("Length:"), length_));
    form->addRow(controls::buddyLabel(QStringLiteral("Depth:"), depth_, this), dimensionRow(depth_, QStringLiteral("Weight:"), weight_));
    form->addRow(controls::buddyLabel(QStringLiteral("Typical material:"), material_, this), material_);
    form->addRow(controls::buddyLabel(QStringLiteral("Probably Age:"), age_, this), age_);
    form->addRow(controls::buddyLabel(QStringLiteral("Date added:"), dateAdded_, this), dateAdded_);
    form->addRow(controls::buddyLabel(QStringLiteral("Created by:"), createdBy_, this), createdBy_);
    form->addRow(controls::buddyLabel(QStringLiteral("Date:"), created_, this), created_);

    // right: the description and the alternative names
    altGrid_ = new controls::DBGrid(this);
    altGrid_->setObjectName(QStringLiteral("altnames"));
    // The grid shows altNames_. openAltNames refills it after each add or delete, and betolt
    // closes it for a new artefact.
    altGrid_->setQuery(&altNames_, {db::GridColumn{QStringLiteral("art_name"), QStringLiteral("Art name"), 200}});
    altGrid_->horizontalHeader()->hide();
    addAlt_ = smallButton(QStringLiteral("+"), QStringLiteral("Add an alternative name"), this);
    deleteAlt_ = smallButton(QStringLiteral("-"), QStringLiteral("Delete the alternative name"), this);
    auto* altHead = new QHBoxLayout;
    altHead->setSpacing(3);
    altHead->addWidget(controls::buddyLabel(QStringLiteral("Alt.names:"), altGrid_, this));
    altHead->addStretch(1);
    altHead->addWidget(addAlt_);
    altHead->addWidget(deleteAlt_);
    auto* right = new QVBoxLayout;
    right->addWidget(controls::buddyLabel(QStringLiteral("Description:"), description_, this));
    right->addWidget(description_, 3);
    right->addLayout(altHead);
    right->addWidget(altGrid_, 2);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->addLayout(form, 3);
    columns->addLayout(right, 2);

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesNone);
    ok_ = closing.ok;
    cancel_ = closing.cancel;

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 14, 14, 12);
    top->addLayout(columns, 1);
    top->addSpacing(8);
    // The history button's lambdas read the name and ID only when it is pressed, so it follows
    // whichever record is loaded at that moment.
    top->addLayout(core::buttonRow({ok_, cancel_, core::historyButton(
                                                      this, [this] { return name_->text(); }, [this] { return core::recordParts(QStringLiteral("artefactt"), id_->text(), {QStringLiteral("art_nev")}); })}));
    resize(760, 460);

    // Ok only calls ment(true), which accepts the dialog only after a successful save. Any refusal
    // or error leaves the dialog open.
    connect(ok_, &QPushButton::clicked, this, [this] { ment(true); });
    connect(labor_, &controls::PickField::pickClicked, this, &Tartm::pickInstitution);
    connect(labor_, &controls::PickField::clearClicked, this, &Tartm::clearInstitution);
    connect(showLabor_, &QPushButton::clicked, this, &Tartm::showInstitution);
    connect(addAlt_, &QPushButton::clicked, this, &Tartm::addAltName);
    connect(deleteAlt_, &QPushButton::clicked, this, &Tartm::deleteAltName);

    QWidget* order[] = {name_, labor_->pickButton(), labor_->clearButton(), showLabor_, width_, length_, depth_, weight_, material_,
                        age_, dateAdded_, description_, addAlt_, deleteAlt_, altGrid_, ok_, cancel_};
    // Each widget is chained to the next, so the array order is the Tab order: 17 widgets give 16
    // calls. The read-only ID field is left out.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void Tartm::setRecordId(const QString& id) { id_->setText(id); }

// An ID made only of spaces counts as a new artefact; betolt trims the key the same way.
bool Tartm::existing() const { return !id_->text().trimmed().isEmpty(); }

void Tartm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them means only a show by the program reloads, so typed edits survive.
    if (e->spontaneous()) return;
    betolt();
    name_->setFocus(Qt::OtherFocusReason);
}

void Tartm::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

void Tartm::setLocked(bool locked)
{
    // The institution picker and the alternative-name buttons are not locked here; their handlers
    // check rights themselves when clicked.
    for (QLineEdit* e : {name_, static_cast<QLineEdit*>(width_), static_cast<QLineEdit*>(length_),
                         static_cast<QLineEdit*>(depth_), static_cast<QLineEdit*>(weight_), material_, age_})
        e->setReadOnly(locked);
    description_->setReadOnly(locked);
    dateAdded_->setEnabled(!locked);
}

void Tartm::betolt()
{
    core::Tdm& dm = core::dm();
    // The connections are set on every load, so all three queries use the data module's current
    // connection.
    load_.setConnection(&dm.conn());
    altNames_.setConnection(&dm.conn());
    cmd_.setConnection(&dm.conn());
    core::ProcWait wait;
    try {
        if (existing()) {
            const QString key = id_->text().trimmed();
            // guard_ is given the table, key column and key of the shown artefact and then told it
            // was loaded; ment's update later goes through it.
            guard_.setRecord({QStringLiteral("artefactt"), QStringLiteral("art_id"), key, {{QStringLiteral("artefactt"), QStringLiteral("row_key"), key}}});
            guard_.loaded(dm.conn());
            load_.open(artLoadSql(id_->text()));
            // Every field reads row 0. A key with no matching row fills the form with empty texts
            // instead of failing.
            auto text = [this](const char* field) { return load_.isEmpty() ? QString() : load_.text(0, QLatin1String(field)); };
            name_->setText(text("art_name"));
            labor_->set(text("labor_id"), text("labor_nev"));
            width_->setText(text("width"));
            length_->setText(text("length"));
            depth_->setText(text("depth"));
            weight_->setText(text("weight"));
            material_->setText(text("tip_mat"));
            age_->setText(text("tip_age"));
            const QDate added = core::parseDate(text("dateadd"));
            // A missing or unparsable date is shown as the minimum date. The special value text
            // displays that date blank, and record turns it back into no date.
            dateAdded_->setDate(added.isValid() ? added : dateAdded_->minimumDate());
            description_->setPlainText(text("description"));
            creatorName_ = text("user_name");
            createdBy_->setText(text("teljnev"));
            created_->setText(text("letre_dat"));
            openAltNames();
            // Editing is locked whenever jogellnev refuses the CD right for this record's creator.
            setLocked(!dm.jogellnev(QStringLiteral("CD"), creatorName_, QLatin1Char('N')));
        } else {
            // New artefact: the guard forgets the previous record, every field is cleared, and the
            // date added defaults to today.
            guard_.forget();
            labor_->set(QString(), QString());
            for (QLineEdit* e : {name_, static_cast<QLineEdit*>(width_), static_cast<QLineEdit*>(length_),
                                 static_cast<QLineEdit*>(depth_), static_cast<QLineEdit*>(weight_), material_, age_})
                e->clear();
            creatorName_.clear();
            description_->clear();
            createdBy_->clear();
            created_->clear();
            dateAdded_->setDate(QDate::currentDate());
            altNames_.close();
            setLocked(false);
        }
    } catch (const db::DbError& e) {
        // On a database error the message is shown and the form keeps whatever was filled before
        // the failure.
        dm.showError(e);
    }
}

void Tartm::openAltNames()
{
    // The key is bound as an integer. QString::toInt gives 0 for text that is not a number.
    altNames_.open(altNamesSql(), {{QStringLiteral("par"), db::Value(id_->text().trimmed().toInt())}});
}

ArtRecord Tartm::record() const
{
    ArtRecord r;
    r.id = id_->text();
    r.name = name_->text();
    r.laborId = labor_->id();
    r.width = width_->text();
    r.length = length_->text();
    r.depth = depth_->text();
    r.weight = weight_->text();
    r.material = material_->text();
    r.age = age_->text();
    r.description = description_->toPlainText();
    // A date equal to the minimum is the blank state, so dateAdded stays invalid and the
    // statements write null.
    if (dateAdded_->date() != dateAdded_->minimumDate()) r.dateAdded = dateAdded_->date();
    return r;
}

bool Tartm::ment(bool close)
{
    core::Tdm& dm = core::dm();
    // The insert path runs through cmd_, so its connection is set here even if betolt has not run
    // yet.
    cmd_.setConnection(&dm.conn());
    if (!ownerMayChange(id_->text(), creatorName_)) return false;

    const ArtRecord r = record();
    const QStringList problems = artProblems(r);
    if (!problems.isEmpty()) {
        QString text;
        // Each problem ends with a carriage return, so each shows on its own line. For example, an
        // empty name and an empty institution give two lines.
        for (const QString& p : problems) text += p + QLatin1Char('\r');
        dm.uzenet(text);
        return false;
    }
    if (!dm.kerdes(msg::confirmSave)) return false;

    // asNew can still change during the guarded update, through saveAsNew below.
    bool asNew = !existing();
    if (!asNew) {
        core::SaveSteps steps;
        // build supplies the single UPDATE. artUpdateSql throws DbError for a dimension that is
        // not a number, and the catch below reports it.
        steps.build = [&] { return std::vector<db::Statement>{{artUpdateSql(r), {}}}; };
        steps.reload = [this] { betolt(); };
        // If the guard calls saveAsNew, asNew turns true and the insert branch runs after the
        // guarded save returns.
        steps.saveAsNew = [&] { asNew = true; };
        try {
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // Reloaded and NotSaved both end here with false, so the dialog stays open. The reload
            // step given to the guard is betolt.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return false;
        } catch (const db::DbError& e) {
            // the window stays open with everything the user typed
            dm.showError(e);
            return false;
        }
    }
    if (asNew) {
        // a new artefact, or one another user deleted meanwhile
        try {
            core::ProcWait wait;
            // The insert text begins a transaction, and artKeySql commits it and reads currval in
            // the same session. The key read is therefore the one this session drew.
            cmd_.exec(artInsertSql(r, dm.current_user_id));
            cmd_.open(artKeySql());
            id_->setText(cmd_.text(0, QStringLiteral("art_id")));
        } catch (const db::DbError& e) {
            try {
                // The rollback ends the transaction the insert text began if it is still open; a
                // failure of the rollback itself is ignored.
                cmd_.exec(QStringLiteral("rollback"));
            } catch (const db::DbError&) {
                // the session rolled back already
            }
            dm.showError(e);
            return false;
        }
    }
    if (close) {
        accept();
    } else {
        betolt();  // the saved record, with its creator and its alternative names
        // After the reload, the form is marked clean, so the saved values do not count as unsaved
        // changes.
        core::markClean(this);
    }
    return true;
}

void Tartm::pickInstitution()
{
    core::Tdm& dm = core::dm();
    // For a saved artefact, picking needs the CD right over its creator; a new artefact may always
    // pick.
    if (existing() && !dm.jogellnev(QStringLiteral("CD"), creatorName_)) return;
    // The ID always takes the picker's answer, while the name is looked up only for a non-empty
    // answer.
    const QString chosen = dm.labortorzs(labor_->id());
    labor_->setId(chosen);
    if (!chosen.isEmpty()) labor_->setName(dm.labornev(chosen));
}

void Tartm::clearInstitution()
{
    // Clearing needs the D right, with no check on the creator.
    if (!core::dm().jogell(QStringLiteral("D"))) return;
    labor_->set(QString(), QString());
}

void Tartm::showInstitution()
{
    // The institution editor is found by its form name Tlaborm. Nothing happens if no such form
    // exists or it is not a RecordEditor.
    auto* editor = dynamic_cast<RecordEditor*>(core::Forms::find(QStringLiteral("Tlaborm")));
    if (!editor) return;
    const QString id = labor_->id().trimmed();
    // with no institution chosen the editor opens for a new one
    editor->setRecordId(id == QLatin1String("0") ? QString() : id);
    core::showModal(editor->dialog());
    // the institution may have been renamed there
    if (!id.isEmpty()) labor_->setName(core::dm().labornev(id));
}

void Tartm::addAltName()
{
    core::Tdm& dm = core::dm();
    if (!existing()) {
        // For a new artefact, the add is not carried out. If the user agrees, ment(false) saves
        // and reloads without closing, and + must then be pressed again.
        if (dm.kerdes(msg::saveBeforeArtefactName)) ment(false);
        return;
    }
    if (!dm.jogellnev(QStringLiteral("CD"), creatorName_)) return;
    // The dialog gets the trimmed key, the same form that openAltNames binds.
    altDialog_->setArtefact(id_->text().trimmed());
    core::showModal(altDialog_);
    try {
        // The grid is reread once the modal dialog closes, whether or not a name was added.
        openAltNames();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void Tartm::deleteAltName()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("D"))) return;
    // With no current row in the grid there is nothing to delete, so no question is asked.
    if (altGrid_->currentRow() < 0) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        // The key comes from the current row's artnev_id column and is bound as an integer.
        cmd_.exec(altDeleteSql(), {{QStringLiteral("par"), db::Value(altGrid_->currentText(QStringLiteral("artnev_id")).toInt())}});
        openAltNames();
    } catch (const db::DbError& e) {
        core::showMessage(e.message());  // the general error report
    }
}

}  // namespace reference
