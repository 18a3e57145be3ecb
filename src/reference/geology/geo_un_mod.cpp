/*
 * The editor dialog of one geological unit. It holds the name, parent unit, protolith age,
 * metamorphic grade, description, the read-only creator fields, and a grid of metamorphic ages
 * kept in a separate link table. betolt fills the fields for an existing unit or clears them for a
 * new one, then reopens the age grid. ment validates the input and asks, then either updates
 * through the base's guarded save or inserts and reads the new key back. The age buttons write the
 * link table at once, apart from Save, and need the unit to be saved first.
 */
#include "reference/geology/geo_un_mod.h"

#include "controls/dbgrid.h"
#include "controls/formrow.h"
#include "controls/pickfield.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/unsaved.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "reference/geology/geosql.h"
#include "reference/shared/ownerrights.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace reference {

// The base receives the parent field's launcher, a lookup of a unit name by key through geonev,
// and the parents query.
Tgeo_un_mod::Tgeo_un_mod(QWidget* parent)
    : TreeEditDialog(QStringLiteral("Tgeo_un_mod"), QStringLiteral("Geological Unit"),
                     {QStringLiteral("geo_un2torzs"), [](const QString& key) { return core::dm().geonev(key); },
                      geoParentsSql()},
                     parent)
{
    guardTable(QStringLiteral("geo_un"), QStringLiteral("geo_id"));
    idEdit()->setObjectName(QStringLiteral("geo_id"));
    nameEdit()->setObjectName(QStringLiteral("geo_nev"));
    parentField()->setObjectName(QStringLiteral("geo_papa"));
    age_ = new controls::PickField(QStringLiteral("the age of the protolith"), this);
    age_->setObjectName(QStringLiteral("age_of_pr"));
    grade_ = new controls::PickField(QStringLiteral("the metamorphic grade"), this);
    grade_->setObjectName(QStringLiteral("met_grade"));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setTabChangesFocus(true);
    createdBy_ = new QLineEdit(this);
    createdBy_->setObjectName(QStringLiteral("teljnev"));
    created_ = new QLineEdit(this);
    created_->setObjectName(QStringLiteral("letre_datum"));
    // The creator fields are read-only and take focus only on a click, so Tab passes over them.
    for (QLineEdit* e : {createdBy_, created_}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    // The date field is as wide as a full date-and-time text in the current font, plus 16 pixels.
    created_->setFixedWidth(created_->fontMetrics().horizontalAdvance(QStringLiteral("8888.88.88 88:88:88")) + 16);

    agesGrid_ = new controls::DBGrid(this);
    agesGrid_->setObjectName(QStringLiteral("ages"));
    agesGrid_->setQuery(&ages_, {db::GridColumn{QStringLiteral("kor_nev"), QStringLiteral("Metamorphic age"), 200}});
    agesGrid_->horizontalHeader()->hide();
    agesGrid_->setMinimumHeight(90);
    addAge_ = new core::GradBtn(QStringLiteral("Add"), this);
    deleteAge_ = new core::GradBtn(QStringLiteral("Del"), this);
    auto* ageButtons = new QVBoxLayout;
    for (core::GradBtn* b : {addAge_, deleteAge_}) {
        // With auto-default off, Enter in the dialog does not press the age buttons.
        b->setAutoDefault(false);
        b->setMinimumWidth(60);
        ageButtons->addWidget(b);
    }
    ageButtons->addStretch(1);
    auto* agesRow = new QHBoxLayout;
    agesRow->addWidget(agesGrid_, 1);
    agesRow->addLayout(ageButtons);

    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("ID:"), idEdit(), this);
    controls::formRow(form, QStringLiteral("Geological Unit:"), nameEdit(), this);
    controls::formRow(form, QStringLiteral("Geo. papa:"), parentField(), this);
    controls::formRow(form, QStringLiteral("Age of primary:"), age_, this);
    form->addRow(controls::buddyLabel(QStringLiteral("Metamorphic age:"), agesGrid_, this), agesRow);
    controls::formRow(form, QStringLiteral("Metamorphic grade:"), grade_, this);
    controls::formRow(form, QStringLiteral("Description:"), description_, this);
    auto* creator = new QHBoxLayout;
    creator->addWidget(createdBy_, 1);
    creator->addWidget(controls::buddyLabel(QStringLiteral("Date:"), created_, this));
    creator->addWidget(created_);
    form->addRow(controls::buddyLabel(QStringLiteral("Created by:"), createdBy_, this), creator);

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Save"), core::EnterKey::PressesNone);
    save_ = closing.ok;
    cancel_ = closing.cancel;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 14, 14, 12);
    top->addLayout(form, 1);
    top->addSpacing(8);
    // The history button uses the current name as its title, and the unit's geo_un row together
    // with its geoun_kor links as the record parts.
    top->addLayout(core::buttonRow({save_, cancel_, core::historyButton(
                                                        this, [this] { return nameEdit()->text(); }, [this] { return core::recordParts(QStringLiteral("geo_un"), id(), {QStringLiteral("geoun_kor")}); })}));
    resize(560, 520);

    // Save saves and closes; the non-closing save is reached only through addAge.
    connect(save_, &QPushButton::clicked, this, [this] { ment(true); });
    connect(age_, &controls::PickField::pickClicked, this, &Tgeo_un_mod::pickAge);
    // Clearing empties both the id and the shown name of the field.
    connect(age_, &controls::PickField::clearClicked, this, [this] { age_->set(QString(), QString()); });
    connect(grade_, &controls::PickField::pickClicked, this, &Tgeo_un_mod::pickGrade);
    connect(grade_, &controls::PickField::clearClicked, this, [this] { grade_->set(QString(), QString()); });
    connect(addAge_, &QPushButton::clicked, this, &Tgeo_un_mod::addAge);
    connect(deleteAge_, &QPushButton::clicked, this, &Tgeo_un_mod::deleteAge);

    QWidget* order[] = {nameEdit(), parentField()->pickButton(), parentField()->clearButton(), age_->pickButton(),
                        age_->clearButton(), agesGrid_, addAge_, deleteAge_, grade_->pickButton(),
                        grade_->clearButton(), description_, save_, cancel_};
    // The tab order runs from the name to Cancel and leaves out the id and creator fields.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void Tgeo_un_mod::betolt()
{
    core::Tdm& dm = core::dm();
    for (db::Query* q : {&load_, &ages_, &cmd_}) q->setConnection(&dm.conn());
    // The wait window covers the whole load, the age grid included.
    core::ProcWait wait;
    try {
        if (existing()) {
            load_.open(geoLoadSql(id()));
            // An empty result, meaning the unit was not found, leaves every field empty instead of
            // failing.
            auto text = [this](const char* f) { return load_.isEmpty() ? QString() : load_.text(0, QLatin1String(f)); };
            nameEdit()->setText(text("geo_nev"));
            creatorName_ = text("user_name");
            created_->setText(text("letre_datum"));
            createdBy_->setText(text("teljnev"));
            parentField()->set(text("geo_papa"), text("geo2"));
            age_->set(text("age_of_pr"), text("ageofpr"));
            grade_->set(text("met_grade"), text("mgrade_nev"));
            description_->setPlainText(text("description"));
            // The name stays editable only when jogellnev grants CD for this creator with the 'N'
            // flag.
            nameEdit()->setReadOnly(!dm.jogellnev(QStringLiteral("CD"), creatorName_, QLatin1Char('N')));
        } else {
            // the parent stays as the tree set it
            nameEdit()->clear();
            creatorName_.clear();
            created_->clear();
            createdBy_->clear();
            age_->set(QString(), QString());
            grade_->set(QString(), QString());
            description_->clear();
            nameEdit()->setReadOnly(false);
        }
        openAges();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void Tgeo_un_mod::openAges()
{
    const int unit = existing() ? id().trimmed().toInt() : -12;  // none: an empty grid
    ages_.open(geoAgesGridSql(), {{QStringLiteral("par"), db::Value(unit)}});
}

GeoRecord Tgeo_un_mod::record() const
{
    GeoRecord r;
    r.id = id();
    r.name = nameEdit()->text();
    r.description = description_->toPlainText();
    r.parent = parentField()->id();
    r.age = age_->id();
    r.grade = grade_->id();
    return r;
}

bool Tgeo_un_mod::ment(bool close)
{
    core::Tdm& dm = core::dm();
    cmd_.setConnection(&dm.conn());
    // The owner check comes first, before any message about the input.
    if (!ownerMayChange(id(), creatorName_)) return false;
    if (nameEdit()->text().isEmpty()) {
        dm.uzenet(msg::geologicalUnitEmpty);
        return false;
    }
    if (!nameFits()) return false;
    // The confirmation is asked only after every check on the input has passed.
    if (!dm.kerdes(msg::confirmSave)) return false;
    const GeoRecord r = record();
    // asNew starts true for a new unit. The guarded save's callback also sets it when the row has
    // gone, so that the typed record is then inserted.
    bool asNew = !existing();
    try {
        if (!asNew) {
            const core::SaveOutcome outcome = guardedSave({{geoUpdateSql(r), {}}}, [&] { asNew = true; });
            // Reloaded or NotSaved end the save with the dialog still open; any other outcome goes
            // on to markSaved.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return false;
        }
        core::ProcWait wait;
        if (asNew) {
            // a new unit, or one another user deleted meanwhile: what was typed is inserted
            try {
                cmd_.exec(geoInsertSql(r, dm.current_user_id));
                // The new unit's key is read back right after the insert, through geoKeySql.
                cmd_.open(geoKeySql());
            } catch (const db::DbError&) {
                // A failed insert or key read tries a rollback. An error from the rollback itself
                // is swallowed, and the first error is rethrown to the outer handler.
                try {
                    cmd_.exec(QStringLiteral("rollback;"));
                } catch (const db::DbError&) {
                    // the session rolled back already
                }
                throw;
            }
            // The new key from the first row of the key query goes into the id field.
            idEdit()->setText(cmd_.text(0, QStringLiteral("geo_id")));
            rememberVersion();
        }
    } catch (const db::DbError& e) {
        dm.showError(e);  // the window stays open with the input
        return false;
    }
    markSaved();
    if (close)
        accept();
    else {
        betolt();  // the new unit with its creator, ready for its ages
        core::markClean(this);
    }
    return true;
}

void Tgeo_un_mod::pickAge()
{
    core::Tdm& dm = core::dm();
    const QString chosen = dm.kor(age_->id());
    // A blank answer leaves the field unchanged; otherwise the shown name is looked up from the
    // chosen key.
    if (!chosen.trimmed().isEmpty()) age_->set(chosen, dm.kornev(chosen));
}

void Tgeo_un_mod::pickGrade()
{
    core::Tdm& dm = core::dm();
    const QString chosen = dm.mgradetorzs(grade_->id());
    if (!chosen.trimmed().isEmpty()) grade_->set(chosen, dm.mgradenev(chosen));
}

void Tgeo_un_mod::addAge()
{
    core::Tdm& dm = core::dm();
    if (!existing()) {
        // A new unit is saved first, without closing, when the user agrees; no age is picked in
        // this call.
        if (dm.kerdes(msg::saveBeforeMetamorphicAge)) ment(false);
        return;
    }
    // Adding ages needs the CD right for this unit's creator.
    if (!dm.jogellnev(QStringLiteral("CD"), creatorName_)) return;
    const QString chosen = dm.kor(QString());
    // Only a plain integer answer is inserted, so a blank or any other text adds nothing.
    if (!db::isPlainInteger(chosen.trimmed())) return;
    try {
        core::ProcWait wait;
        // par is the unit and par2 the age. The grid is reopened so that the new link shows.
        cmd_.exec(geoAgeInsertSql(), {{QStringLiteral("par"), db::Value(id().trimmed().toInt())},
                                      {QStringLiteral("par2"), db::Value(chosen.trimmed().toInt())}});
        openAges();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void Tgeo_un_mod::deleteAge()
{
    core::Tdm& dm = core::dm();
    const QString unit = agesGrid_->currentText(QStringLiteral("geo_id"));
    const QString age = agesGrid_->currentText(QStringLiteral("kor_id"));
    // The unit and the age come from the current grid row, not from the dialog's id; with no
    // current row nothing happens.
    if (unit.isEmpty() || age.isEmpty()) return;
    if (!dm.jogell(QStringLiteral("D"))) return;
    const QString name = agesGrid_->currentText(QStringLiteral("kor_nev"));
    // The question names the age, as confirmDelete followed by the age name in quotes and
    // parentheses.
    if (!dm.kerdes(msg::confirmDelete + QStringLiteral(" (\"") + name + QStringLiteral("\")"))) return;
    try {
        cmd_.exec(geoAgeDeleteSql(), {{QStringLiteral("par"), db::Value(unit.toInt())},
                                      {QStringLiteral("par2"), db::Value(age.toInt())}});
        // The grid is reopened only after a successful delete; on error it keeps its rows.
        openAges();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

}  // namespace reference
