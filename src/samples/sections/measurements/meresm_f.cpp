/*
 * Dialog for one measurement of a sample. The constructor builds the form once, and setup stores
 * the editor, type, key and save callback before each showing. Each non-spontaneous show runs
 * prepare, which reloads the material list and either clears the form for a new measurement or
 * reads the row and its persons and hands the row to guard_. Save checks the right and the fields,
 * asks for confirmation, then updates through guard_ or inserts and reads back the new key. The
 * person buttons write meres_nev at once and reread both the dialog's grid and the editor's
 * persons listing.
 */
#include "samples/sections/measurements/meresm_f.h"

#include "controls/dbgrid.h"
#include "controls/formrow.h"
#include "controls/idfield.h"
#include "core/datam.h"
#include "core/dates.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/editor/show_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <iterator>

namespace samples {

Tmeresm::Tmeresm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tmeresm"));
    setWindowTitle(QStringLiteral("Measurement"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    // The queries get the connection here and again in prepare, so each showing uses the
    // connection core::dm() holds then.
    materials_.setConnection(&core::dm().conn());
    personList_.setConnection(&core::dm().conn());

    id_ = new QLineEdit(this);
    id_->setReadOnly(true);
    id_->setFocusPolicy(Qt::ClickFocus);
    id_->setMaximumWidth(110);
    material_ = new QComboBox(this);
    material_->setMinimumWidth(140);
    freeName_ = new QLineEdit(this);
    freeName_->setAccessibleName(QStringLiteral("Measured material: other"));
    auto* materialRow = new QWidget(this);
    auto* mh = new QHBoxLayout(materialRow);
    mh->setContentsMargins(0, 0, 0, 0);
    mh->addWidget(material_);
    mh->addWidget(freeName_, 1);
    // The free name is editable only while "Other" is chosen; prepare sets the same state itself,
    // because it fills the combo with signals blocked.
    connect(material_, &QComboBox::currentIndexChanged, this, [this] { freeName_->setEnabled(chosenMaterial() == otherMaterial); });

    using F = controls::IdField;
    institute_ = new F(QStringLiteral("Institute:"), F::Pick | F::Show | F::Clear, this);
    method_ = new F(QStringLiteral("Method:"), F::Pick | F::Clear, this);
    connect(institute_, &F::pickClicked, this, &Tmeresm::pickInstitute);
    connect(institute_, &F::showClicked, this, [this] {
        const QString code = institute_->id().trimmed();
        // Both "" and "0" mean no institute, so Show does nothing then.
        if (code.isEmpty() || code == QLatin1String("0")) return;
        try {
            showRecordEditor(QStringLiteral("Tlaborm"), code);
        } catch (const db::DbError& e) {
            core::dm().showError(e);
        }
    });
    connect(institute_, &F::clearClicked, this, [this] {
        if (core::dm().jogell(QStringLiteral("D"))) institute_->clear();
    });
    connect(method_, &F::pickClicked, this, &Tmeresm::pickMethod);
    connect(method_, &F::clearClicked, this, [this] {
        if (core::dm().jogell(QStringLiteral("D"))) method_->clear();
    });

    dateCheck_ = new QCheckBox(this);
    dateCheck_->setAccessibleName(QStringLiteral("Date: given"));
    // The date starts as given; the toggle keeps the date edit enabled only while it is checked.
    dateCheck_->setChecked(true);
    date_ = new QDateEdit(this);
    core::setupDateEdit(date_);
    connect(dateCheck_, &QCheckBox::toggled, date_, &QWidget::setEnabled);
    auto* dateRow = new QWidget(this);
    auto* dh = new QHBoxLayout(dateRow);
    dh->setContentsMargins(0, 0, 0, 0);
    dh->addWidget(dateCheck_);
    dh->addWidget(date_);
    dh->addStretch(1);

    persons_ = new controls::DBGrid(this);
    persons_->setObjectName(QStringLiteral("persons"));
    // The grid's one column is computed per row by personListName, not read from a field.
    persons_->setQuery(&personList_, {{QStringLiteral("ossznev"), QStringLiteral("Name"), 220, true, personListName}});
    persons_->setMinimumHeight(110);
    auto button = [this](const QString& text) {
        auto* b = new core::GradBtn(text, this);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        return b;
    };
    addPerson_ = button(QStringLiteral("Add"));
    showPerson_ = button(QStringLiteral("Show"));
    delPerson_ = button(QStringLiteral("Del"));
    connect(addPerson_, &QPushButton::clicked, this, &Tmeresm::addPerson);
    connect(showPerson_, &QPushButton::clicked, this, &Tmeresm::showPerson);
    connect(delPerson_, &QPushButton::clicked, this, &Tmeresm::deletePerson);
    connect(persons_, &controls::DBGrid::rowDoubleClicked, this, [this](int) { showPerson(); });
    auto* personButtons = new QVBoxLayout;
    for (core::GradBtn* b : {addPerson_, showPerson_, delPerson_}) personButtons->addWidget(b);
    personButtons->addStretch(1);
    auto* personsBox = new QWidget(this);
    auto* ph = new QHBoxLayout(personsBox);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(persons_, 1);
    ph->addLayout(personButtons);

    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("ID:"), id_, this);
    controls::formRow(form, QStringLiteral("Measured material:"), materialRow, this);
    material_->setAccessibleName(QStringLiteral("Measured material:"));
    form->addRow(institute_->label(), institute_);
    controls::formRow(form, QStringLiteral("Date:"), dateRow, this);
    date_->setAccessibleName(QStringLiteral("Date:"));
    form->addRow(method_->label(), method_);
    controls::formRow(form, QStringLiteral("Name:"), personsBox, this);
    persons_->setAccessibleName(QStringLiteral("Name:"));

    save_ = button(QStringLiteral("Save"));
    close_ = button(QStringLiteral("Close"));
    save_->setMinimumWidth(90);
    close_->setMinimumWidth(90);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    // Close only accepts the dialog; nothing unsaved is written.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(save_);
    bottom->addWidget(close_);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 10);
    v->addLayout(form, 1);
    v->addSpacing(6);
    v->addLayout(bottom);

    // The read-only ID box is left out. The 15 widgets are chained in pairs, so the loop makes 14
    // setTabOrder calls.
    QWidget* order[] = {material_, freeName_, institute_->pickButton(), institute_->showButton(), institute_->clearButton(),
                        dateCheck_, date_, method_->pickButton(), method_->clearButton(), persons_, addPerson_,
                        showPerson_, delPerson_, save_, close_};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    resize(560, 420);
}

void Tmeresm::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Tmeresm::setup(Tsamplem2* editor, const QString& type, const QString& meresId, std::function<void()> onSaved)
{
    editor_ = editor;
    type_ = type;
    id_->setText(meresId.trimmed());
    onSaved_ = std::move(onSaved);
}

QString Tmeresm::meresId() const { return id_->text().trimmed(); }

int Tmeresm::chosenMaterial() const { return material_->currentIndex() < 0 ? 0 : material_->currentData().toInt(); }

void Tmeresm::chooseMaterial(int code) { material_->setCurrentIndex(material_->findData(code)); }

void Tmeresm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore, and would otherwise reread
    // the form and drop the user's edits.
    if (!e->spontaneous()) prepare();
}

void Tmeresm::prepare()
{
    core::Tdm& dm = core::dm();
    materials_.setConnection(&dm.conn());
    personList_.setConnection(&dm.conn());
    try {
        // the material list from the server, kept on the choice it last showed
        const int before = chosenMaterial();
        materials_.open(materialListSql());
        materials_.setSortField(QStringLiteral("ID"));
        {
            // Signals stay blocked while the combo is cleared and refilled; the free name's state
            // is set once at the end of prepare.
            const QSignalBlocker block(material_);
            material_->clear();
            for (int r = 0; r < materials_.rowCount(); ++r)
                material_->addItem(materials_.text(r, QStringLiteral("nev")), materials_.row(r).toInt(QStringLiteral("ID")));
            material_->setCurrentIndex(material_->findData(before));
        }
        material_->setEnabled(true);
        const bool existing = !meresId().isEmpty();
        // an existing measurement of a sample the user may not change is only shown
        const bool writable = !existing || !editor_ || editor_->ownerTest(QLatin1Char('N'));
        material_->setEnabled(writable);
        freeName_->setReadOnly(!writable);
        dateCheck_->setEnabled(writable);
        if (!existing) {
            // The dialog is reused, so guard_ drops any earlier measurement before a new one.
            guard_.forget();
            freeName_->clear();
            institute_->clear();
            method_->clear();
            date_->setDate(QDate::currentDate());
            readPersons();
        } else {
            // the measurement's own row: its persons are saved at once by their buttons
            guard_.setRecord({QStringLiteral("meresek"), QStringLiteral("meres_id"), meresId().trimmed(), {{QStringLiteral("meresek"), QStringLiteral("row_key"), meresId().trimmed()}}});
            // guard_ is told the row as it is now, so its later save works against this read.
            guard_.loaded(dm.conn());
            // The key is bound as an integer, matching meresReadSql's :par.
            const db::Dataset m = dm.conn().open(meresReadSql(), {{QStringLiteral("par"), db::Value(db::sqlKey(meresId()).toInt())}});
            readPersons();
            // A missing row leaves every text empty, the material code 0 and the date unchecked.
            const bool has = !m.isEmpty();
            auto text = [&](const char* field) { return has ? m.text(0, QLatin1String(field)) : QString(); };
            const int code = has ? m.row(0).toInt(QStringLiteral("mit_mer")) : 0;
            freeName_->setText(code == otherMaterial ? text("meres_nev") : QString());
            chooseMaterial(code);
            institute_->set(text("labor_kod"), text("labor_nev"));
            const bool dated = has && !m.isNull(0, QStringLiteral("datum"));
            dateCheck_->setChecked(dated);
            // When there is no date, the date edit keeps its earlier date but is unchecked and
            // disabled.
            if (dated) date_->setDate(m.value(0, QStringLiteral("datum")).toDate());
            method_->set(text("met_id"), text("met_nev"));
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // These two lines run even after a read error, so the enabled states always match the checkbox
    // and the combo.
    freeName_->setEnabled(chosenMaterial() == otherMaterial);
    date_->setEnabled(dateCheck_->isChecked() && dateCheck_->isEnabled());
}

void Tmeresm::readPersons() { personList_.open(meresPersonsSql(meresId())); }

void Tmeresm::rereadListing(const QString& name)
{
    // Listings the editor has not loaded stay unloaded; only an active dataset is refreshed.
    if (!editor_) return;
    db::Query* q = editor_->dataset(name);
    if (q->isActive()) q->refresh();
}

bool Tmeresm::mayChange()
{
    // With an editor the sample owner's test decides; without one only jogell("CD") does.
    if (editor_) return editor_->ownerTest();
    return core::dm().jogell(QStringLiteral("CD"));
}

MeresValues Tmeresm::values() const
{
    MeresValues v;
    v.sampleId = editor_ ? editor_->sampleId() : QString();
    // A type text that is not a number gives tipus 0.
    v.tipus = type_.toInt();
    v.material = chosenMaterial();
    v.freeName = freeName_->text();
    v.laborKod = institute_->id();
    v.methodId = method_->id();
    v.hasDate = dateCheck_->isChecked();
    v.date = date_->date();
    return v;
}

bool Tmeresm::save()
{
    core::Tdm& dm = core::dm();
    // a measurement belongs to its sample: changing it is changing the sample
    if (!mayChange()) return false;
    const MeresValues v = values();
    if (v.material == otherMaterial && v.freeName.trimmed().isEmpty()) {
        dm.uzenet(msg::measurementEmpty);
        return false;
    }
    if (!dm.kerdes(msg::confirmSave)) return false;
    bool asNew = meresId().isEmpty();
    bool saved = false;
    try {
        if (!asNew) {
            core::SaveSteps steps;
            steps.build = [&] { return std::vector<db::Statement>{{meresUpdateSql(), meresUpdateParams(v, meresId())}}; };
            steps.reload = [this] { prepare(); };
            // guard_ may ask for a new row instead; asNew then becomes true and the insert branch
            // below runs in the same call.
            steps.saveAsNew = [&] { asNew = true; };
            // Only the Saved outcome counts; any other outcome leaves saved false, and onSaved_ is
            // not called.
            saved = guard_.save(dm.conn(), steps) == core::SaveOutcome::Saved;
        }
        if (asNew) {
            core::ProcWait wait;
            try {
                // The insert and the currval read must run in this order on this connection. The
                // begin in the insert is committed by the second statement, which then reads the
                // key.
                dm.conn().exec(meresInsertSql(), meresInsertParams(v));
                const db::Dataset key = dm.conn().open(meresCurrvalSql());
                // With no key row, saved stays false and the ID box stays empty, so the next Save
                // inserts again.
                if (!key.isEmpty()) {
                    id_->setText(key.text(0, QStringLiteral("meres_id")));
                    saved = true;
                }
            } catch (const db::DbError&) {
                try {
                    // The rollback closes the transaction the insert opened; the original error is
                    // rethrown so the outer catch shows it.
                    dm.conn().exec(QStringLiteral("rollback;"));
                } catch (const db::DbError&) {
                    // the failure above is the one to tell
                }
                throw;
            }
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    if (!saved) return false;  // nothing changed, so the listing stays as it is
    // The caller is told before the editor's listing is read again.
    if (onSaved_) onSaved_();
    try {
        rereadListing(measurementsDataset);
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    return true;
}

void Tmeresm::pickInstitute()
{
    core::Tdm& dm = core::dm();
    if (!mayChange()) return;
    const QString id = dm.labortorzs(institute_->id());
    institute_->set(id, dm.labornev(id));
}

void Tmeresm::pickMethod()
{
    core::Tdm& dm = core::dm();
    if (!mayChange()) return;
    // The method picker gets the measurement's type code along with the current method.
    const QString id = dm.meres_modtorzs(method_->id(), type_.toInt());
    method_->set(id, dm.meres_modnev(id));
}

void Tmeresm::addPerson()
{
    core::Tdm& dm = core::dm();
    if (meresId().isEmpty()) {
        if (!dm.kerdes(msg::saveBeforeMeasurementName)) return;
        // A new measurement is saved first; the grid is then reread for the new key, and the user
        // presses Add again to choose a person.
        if (save()) {
            try {
                readPersons();
            } catch (const db::DbError& e) {
                dm.showError(e);
            }
        }
        return;
    }
    if (!mayChange()) return;
    const QString person = dm.szemelytorzs(QStringLiteral("0")).trimmed();
    // An empty result or "0" means no person was chosen.
    if (person.isEmpty() || person == QLatin1String("0")) return;
    changePersons(meresPersonAddSql(meresId(), person));
}

void Tmeresm::showPerson()
{
    if (meresId().isEmpty() || persons_->currentRow() < 0) return;
    try {
        showRecordEditor(QStringLiteral("Tszemelym"), persons_->currentText(QStringLiteral("nev_kod")));
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void Tmeresm::deletePerson()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("D"))) return;
    // no measurement or no person chosen: nothing to delete
    if (meresId().isEmpty() || persons_->currentRow() < 0) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    // The person is taken from the grid's current row by nev_kod.
    changePersons(meresPersonDelSql(meresId(), persons_->currentText(QStringLiteral("nev_kod"))));
}

void Tmeresm::changePersons(const QString& sql)
{
    core::Tdm& dm = core::dm();
    try {
        dm.conn().exec(sql);
        // If the statement fails, the dialog's grid is not reread.
        readPersons();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // the editor's persons listing follows, whatever happened
    try {
        rereadListing(measurePersonsDataset);
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

}  // namespace samples
