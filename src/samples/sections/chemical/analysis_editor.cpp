/*
 * Edits one chemical analysis of a sample: method, institute, external id, date, its persons, and
 * its element and oxide values. load fills the widgets from the header, persons and values
 * queries, or sets defaults when there is no key. save checks method, institute and every value
 * before sending anything, then updates through the change guard or inserts a new analysis in one
 * transaction. Persons and new values are written at once through the guard and only once the
 * analysis has a key, while deleted values are only marked in the grid until save. Permission goes
 * through the sample editor's owner test when there is one.
 */
#include "samples/sections/chemical/analysis_editor.h"

#include "controls/dbgrid.h"
#include "controls/formrow.h"
#include "controls/idfield.h"
#include "core/datam.h"
#include "core/dates.h"
#include "core/history/historyw.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "core/wait/pwait_procf.h"
#include "reference/chemistry/chemsql.h"
#include "reference/chemistry/elemtorzs.h"
#include "reference/chemistry/forms_chemistry.h"
#include "samples/editor/samplem2_f.h"
#include "samples/editor/show_editor.h"
#include "samples/sections/chemical/chem_sql.h"
#include "samples/sections/chemical/valuegrid.h"
#include "samples/sections/measurements/meres_sql.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

namespace samples {

namespace {

// An id of "" or "0", after trimming, counts as no choice; "0" is what the clear buttons and a new
// analysis's institute hold.
bool noCode(const QString& code)
{
    const QString t = code.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

}  // namespace

AnalysisEditor::AnalysisEditor(Role role, QWidget* parent) : QWidget(parent), role_(role)
{
    personList_.setConnection(&core::dm().conn());
    using F = controls::IdField;
    method_ = new F(QStringLiteral("Methode:"), F::Pick | F::Clear, this);
    method_->setObjectName(QStringLiteral("method"));
    institute_ = new F(QStringLiteral("Institute:"), F::Pick | F::Show | F::Clear, this);
    institute_->setObjectName(QStringLiteral("institute"));
    connect(method_, &F::pickClicked, this, &AnalysisEditor::pickMethod);
    connect(method_, &F::clearClicked, this, [this] {
        // Clearing needs the "D" right and stores "0" with no name, which save then reports as a
        // missing method.
        if (core::dm().jogell(QStringLiteral("D"))) method_->set(QStringLiteral("0"), {});
    });
    connect(institute_, &F::pickClicked, this, &AnalysisEditor::pickInstitute);
    connect(institute_, &F::showClicked, this, [this] {
        const QString code = institute_->id().trimmed();
        // In the dialog role "0" also opens nothing; in the page role only an empty code is
        // skipped.
        if (code.isEmpty() || (role_ == Role::Dialog && code == QLatin1String("0"))) return;
        try {
            showRecordEditor(QStringLiteral("Tlaborm"), code);
        } catch (const db::DbError& e) {
            core::dm().showError(e);
        }
    });
    connect(institute_, &F::clearClicked, this, [this] {
        if (core::dm().jogell(QStringLiteral("D"))) institute_->set(QStringLiteral("0"), {});
    });
    external_ = new QLineEdit(this);
    external_->setObjectName(QStringLiteral("external_id"));
    date_ = new QDateEdit(this);
    core::setupDateEdit(date_);
    date_->setObjectName(QStringLiteral("date"));

    persons_ = new controls::DBGrid(this);
    persons_->setObjectName(QStringLiteral("persons"));
    persons_->setQuery(&personList_, {{QStringLiteral("ossznev"), QStringLiteral("Name"), 160, true, personListName}});
    persons_->horizontalHeader()->setStretchLastSection(true);
    persons_->setMinimumHeight(70);
    connect(persons_, &controls::DBGrid::rowDoubleClicked, this, [this](int) { showPerson(); });
    auto button = [this](const QString& text) {
        auto* b = new core::GradBtn(text, this);
        b->setAutoDefault(false);
        b->setMinimumWidth(70);
        return b;
    };
    addPerson_ = button(QStringLiteral("Add"));
    showPerson_ = button(QStringLiteral("Show"));
    delPerson_ = button(QStringLiteral("Del"));
    connect(addPerson_, &QPushButton::clicked, this, &AnalysisEditor::addPerson);
    connect(showPerson_, &QPushButton::clicked, this, &AnalysisEditor::showPerson);
    connect(delPerson_, &QPushButton::clicked, this, &AnalysisEditor::deletePerson);
    auto* personButtons = new QVBoxLayout;
    for (core::GradBtn* b : {addPerson_, showPerson_, delPerson_}) personButtons->addWidget(b);
    personButtons->addStretch(1);
    auto* personsBox = new QWidget(this);
    auto* ph = new QHBoxLayout(personsBox);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(persons_, 1);
    ph->addLayout(personButtons);

    // The page role gets wider symbol columns and passes keyFilter true; the dialog gets neither.
    const int symbolWidth = role_ == Role::Page ? 110 : 70;
    const bool keyFilter = role_ == Role::Page;
    elements_ = new ValueGrid(QStringLiteral(" Element"), QStringLiteral("E"), symbolWidth, keyFilter, this);
    oxides_ = new ValueGrid(QStringLiteral(" Oxid"), QStringLiteral("O"), symbolWidth, keyFilter, this);
    for (ValueGrid* g : {elements_, oxides_}) {
        // Each grid's buttons pass that grid itself, so adding sets the picker to that grid's kind
        // and deleting marks that grid's current row.
        connect(g->addButton(), &QPushButton::clicked, this, [this, g] { addValues(g); });
        connect(g->delButton(), &QPushButton::clicked, this, [this, g] { deleteValue(g); });
    }

    auto* form = controls::editForm();
    form->addRow(method_->label(), method_);
    form->addRow(institute_->label(), institute_);
    controls::formRow(form, QStringLiteral("External ID:"), external_, this);
    controls::formRow(form, QStringLiteral("Date:"), date_, this);
    controls::formRow(form, QStringLiteral("Name:"), personsBox, this);
    auto* grids = new QHBoxLayout;
    grids->addWidget(elements_, 1);
    grids->addWidget(oxides_, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(form);
    v->addLayout(grids, 1);
}

void AnalysisEditor::setup(Tsamplem2* editor, const QString& alkmetId)
{
    editor_ = editor;
    alkmetId_ = alkmetId.trimmed();
    // The guard drops the previous analysis here; it watches again only when watch runs from load
    // or insertAnalysis.
    guard_.forget();
    // the editor's own saves are no change of another user to the analysis
    if (editor_) guard_.shareOwnSaves(editor_->ownSaves());
}

QString AnalysisEditor::sampleId() const { return editor_ ? editor_->sampleId().trimmed() : QString(); }

std::vector<core::RecordPart> AnalysisEditor::historyParts() const
{
    return core::recordParts(QStringLiteral("alk_met"), alkmetId_, {QStringLiteral("alkmet_nev"), QStringLiteral("met_elem")});
}

QString AnalysisEditor::historyTitle() const { return QStringLiteral("Analysis: ") + method_->name(); }

void AnalysisEditor::watch()
{
    // The guard is set to this analysis's row and history parts, then marked loaded on the current
    // connection; both load and insertAnalysis call this once the key is known.
    guard_.setRecord({QStringLiteral("alk_met"), QStringLiteral("alkmet_id"), alkmetId_, historyParts()});
    guard_.loaded(core::dm().conn());
}

bool AnalysisEditor::mayChange()
{
    // an analysis belongs to its sample: changing it is changing the sample
    if (editor_) return editor_->ownerTest();
    // Without a sample editor the "CD" right decides.
    return core::dm().jogell(QStringLiteral("CD"));
}

void AnalysisEditor::load()
{
    core::Tdm& dm = core::dm();
    personList_.setConnection(&dm.conn());
    elements_->clear();
    oxides_->clear();
    // No key means a new analysis: no method, institute "0", an empty external id, today's date
    // and the person query run for the empty key; no values are read.
    if (alkmetId_.isEmpty()) {
        guard_.forget();
        method_->set(QString(), QString());
        institute_->set(QStringLiteral("0"), QString());
        external_->clear();
        date_->setDate(QDate::currentDate());
        readPersons();
        return;
    }
    watch();
    const db::Dataset h = dm.conn().open(analysisHeaderSql(alkmetId_));
    const bool has = !h.isEmpty();
    // A key whose header row is gone gives empty fields and, below, today's date instead of an
    // error.
    auto text = [&](const char* field) { return has ? h.text(0, QLatin1String(field)) : QString(); };
    method_->set(text("met_id"), text("metod_name"));
    institute_->set(text("labor_kod"), text("labor_nev"));
    external_->setText(text("external_id"));
    const QDate d = has ? h.value(0, QStringLiteral("date")).toDate() : QDate();
    date_->setDate(d.isValid() ? d : QDate::currentDate());
    readPersons();
    readValues();
}

void AnalysisEditor::readPersons() { personList_.open(analysisPersonsSql(alkmetId_)); }

void AnalysisEditor::readValues()
{
    elements_->clear();
    oxides_->clear();
    if (alkmetId_.isEmpty()) return;
    const db::Dataset v = core::dm().conn().open(analysisValuesSql(alkmetId_));
    for (int r = 0; r < v.rowCount(); ++r) {
        // only "E" is an element; any other kind, or none, is shown with the oxides
        ValueGrid* g = v.text(r, QStringLiteral("oxidos")) == QLatin1String("E") ? elements_ : oxides_;
        g->append(v.text(r, QStringLiteral("elem_kod")), v.text(r, QStringLiteral("elem_inev")), v.text(r, QStringLiteral("ertek")));
    }
}

QStringList AnalysisEditor::missingFields() const
{
    QStringList m;
    if (noCode(method_->id())) m << msg::methodEmpty;
    if (noCode(institute_->id())) m << msg::laboratoryNameMissing;
    return m;
}

bool AnalysisEditor::save()
{
    core::Tdm& dm = core::dm();
    if (!mayChange()) return false;
    QStringList problems = missingFields();
    // every value is checked before anything is sent: one bad cell saves nothing
    QStringList rows;
    std::vector<std::pair<QString, QString>> typed;  // code, checked number
    core::NumberFields numbers;
    for (ValueGrid* g : {elements_, oxides_}) {
        for (const ValueGrid::Cell& c : g->cells()) {
            if (c.deleted) {
                // A deleted cell becomes a delete statement even for a new analysis, keyed "0"
                // there; rows are only sent on the update path, so those statements go nowhere.
                rows << valueDeleteSql(alkmetId_.isEmpty() ? QStringLiteral("0") : alkmetId_, c.code);
                continue;
            }
            core::NumberRule rule{reference::chem::plainName(c.symbol)};
            rule.exponent = true;  // a stored value comes back in the server's form
            const core::CheckedNumber n = numbers.add(c.code, c.value, rule);
            // A refused number is skipped here; its message, collected by numbers, stops the save
            // below, so no partial set of values is sent.
            if (!n.ok) continue;
            typed.emplace_back(c.code, n.sql);
            // For a new analysis only typed is kept; insertAnalysis adds each value once the key
            // exists.
            if (!alkmetId_.isEmpty()) rows << valueUpdateSql(alkmetId_, c.code, n.sql);
        }
    }
    problems << numbers.messages();
    if (!problems.isEmpty()) {
        // One problem per line, each ended by a carriage return, the last one too.
        dm.uzenet(problems.join(QLatin1Char('\r')) + QLatin1Char('\r'));
        return false;
    }
    // The header is built only after confirmation, from the widgets as they stand then.
    if (!dm.kerdes(msg::confirmSave)) return false;
    const AnalysisHeader h{sampleId(), method_->id(), institute_->id(), external_->text(), date_->date()};
    try {
        core::ProcWait wait;
        bool asNew = alkmetId_.isEmpty();
        if (!asNew) {
            core::SaveSteps steps;
            steps.build = [&] {
                std::vector<db::Statement> out{{analysisUpdateSql(alkmetId_, h), {}}};
                for (const QString& r : rows) out.push_back({r, {}});
                return out;
            };
            // A reload rereads every widget through load, so what was typed is replaced by the
            // stored state.
            steps.reload = [this] { load(); };
            // another user deleted the analysis: its header and values as typed make a new one
            steps.saveAsNew = [&] { asNew = true; };
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // Reloaded or NotSaved end the save with no insert; after saveAsNew, asNew is set and
            // the typed header and values are inserted as a new analysis.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return false;
        }
        if (asNew) insertAnalysis(typed);
    } catch (const db::DbError& e) {
        dm.showError(e);
        return false;
    }
    return true;
}

void AnalysisEditor::insertAnalysis(const std::vector<std::pair<QString, QString>>& values)
{
    db::Connection& c = core::dm().conn();
    const AnalysisHeader h{sampleId(), method_->id(), institute_->id(), external_->text(), date_->date()};
    QString key;
    try {
        c.exec(analysisInsertSql(h));
        // The new key is read back by a separate query on the same connection, before the commit.
        key = c.open(analysisKeySql()).text(0, QStringLiteral("alkmet_id"));
        QStringList rows;
        // Each value takes two statements, an insert of the code and an update with its checked
        // number, all sent as one batch joined with ';'.
        for (const auto& [code, number] : values) rows << valueInsertSql(key, code, sampleId()) << valueUpdateSql(key, code, number);
        if (!rows.isEmpty()) c.exec(rows.join(QLatin1Char(';')));
        // Header and values are committed together; any failure rolls all of them back and the
        // first error is thrown on to save.
        c.exec(QStringLiteral("commit"));
    } catch (const db::DbError&) {
        try {
            c.exec(QStringLiteral("rollback"));
        } catch (const db::DbError&) {
            // the failure above is the one to tell
        }
        throw;
    }
    // Key, watch and rereads come only after the commit, so a failed insert leaves the editor
    // still new.
    alkmetId_ = key;
    watch();
    readPersons();
    readValues();
}

void AnalysisEditor::addValues(ValueGrid* grid)
{
    core::Tdm& dm = core::dm();
    if (alkmetId_.isEmpty()) {
        // Values need the analysis key, so without one the user may save first; the picker does
        // not open even after that save, and Add must be pressed again.
        if (dm.kerdes(msg::saveBeforeMethodElement)) save();
        return;
    }
    if (!mayChange()) return;
    if (reference::Telemt* picker = reference::elementWindow()) picker->setKind(grid->kind());
    const QString answer = dm.elemtorzs(QStringLiteral("x"), method_->id());
    // An answer equal to the "x" passed in means nothing was picked.
    if (answer == QLatin1String("x")) return;
    for (const QString& code : reference::chem::parseCodes(answer)) {
        try {
            // Each code is written at once, not kept for save, and one failed insert does not stop
            // the rest.
            guard_.writeNow(dm.conn(), valueInsertSql(alkmetId_, code, sampleId()));
        } catch (const db::DbError& e) {
            // a value the analysis has already is reported; the others are still added
            dm.showError(e);
        }
    }
    try {
        // The grids are reread even after failures, so they show what the database now holds.
        readValues();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void AnalysisEditor::deleteValue(ValueGrid* grid)
{
    if (!core::dm().jogell(QStringLiteral("D"))) return;
    // Only a mark: the value stays stored until save sends its delete, together with the checks of
    // every other value.
    grid->markCurrentDeleted();
}

void AnalysisEditor::pickMethod()
{
    core::Tdm& dm = core::dm();
    if (!mayChange()) return;
    const QString id = dm.metodtorzs(method_->id()).trimmed();
    // A pick giving "" or "0" leaves the current method unchanged.
    if (noCode(id)) return;
    method_->set(id, dm.metodnev(id));
}

void AnalysisEditor::pickInstitute()
{
    core::Tdm& dm = core::dm();
    if (!mayChange()) return;
    const QString id = dm.labortorzs(institute_->id()).trimmed();
    if (noCode(id)) return;
    institute_->set(id, dm.labornev(id));
}

void AnalysisEditor::addPerson()
{
    core::Tdm& dm = core::dm();
    if (alkmetId_.isEmpty()) {
        // In the dialog a new analysis needs method and institute before it may be saved; the page
        // role goes straight to the question.
        if (role_ == Role::Dialog) {
            const QStringList missing = missingFields();
            if (!missing.isEmpty()) {
                dm.uzenet(missing.join(QLatin1Char('\r')) + QLatin1Char('\r'));
                return;
            }
        }
        // As in addValues, the person picker does not open after this save.
        if (dm.kerdes(msg::saveBeforeMethodName)) save();
        return;
    }
    if (!mayChange()) return;
    const QString person = dm.szemelytorzs(QStringLiteral("0")).trimmed();
    if (noCode(person)) return;
    try {
        guard_.writeNow(dm.conn(), analysisPersonAddSql(alkmetId_, person));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // The list is reread even when the insert failed, so it shows the stored persons.
    try {
        readPersons();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void AnalysisEditor::showPerson()
{
    if (alkmetId_.isEmpty() || persons_->currentRow() < 0) return;
    try {
        showRecordEditor(QStringLiteral("Tszemelym"), persons_->currentText(QStringLiteral("nev_kod")));
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void AnalysisEditor::deletePerson()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("D"))) return;
    // The right is asked before the selection is looked at, so a user without "D" is refused even
    // with no row chosen.
    if (alkmetId_.isEmpty() || persons_->currentRow() < 0) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        guard_.writeNow(dm.conn(), analysisPersonDeleteSql(alkmetId_, persons_->currentText(QStringLiteral("nev_kod"))));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    try {
        readPersons();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

}  // namespace samples
