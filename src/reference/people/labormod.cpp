/*
 * Edits one labort institution and the illetekes rows that link people to it as contact persons.
 * Query builders at the top supply the load, the person list, the validation and the writes. A
 * non-spontaneous show calls load, which resets the form, registers an existing institution with
 * the guard, and reads its row and person list; owner_ from that read governs mayChange and the
 * lock. save goes through guard_.save; adding or deleting a contact person writes at once and
 * reloads only the person list, sorted by personSort_.
 */
#include "reference/people/labormod.h"

#include "controls/dbgrid.h"
#include "controls/formrow.h"
#include "controls/pickfield.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/unsaved.h"
#include "core/wait/pwait_procf.h"
#include "core/wait/pwaitform.h"
#include "db/sqltext.h"
#include "reference/people/szemelymod.h"
#include "reference/shared/countrycity.h"
#include "reference/shared/ownerrights.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace reference {

using db::quote;

namespace {

// the "Name" column of the contact persons: last name, a comma and the first name
class PersonNameDelegate : public QStyledItemDelegate {
public:
    // The query belongs to the dialog; the delegate only reads it.
    PersonNameDelegate(db::Query* q, QObject* parent) : QStyledItemDelegate(parent), q_(q) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Rows beyond the query keep the default text. Example: lastname "A" and firstname "B"
        // show as "A,B".
        if (index.row() < q_->rowCount())
            option->text = q_->text(index.row(), QStringLiteral("lastname")) + QLatin1Char(',') +
                           q_->text(index.row(), QStringLiteral("firstname"));
    }

private:
    db::Query* q_;
};

}  // namespace

// A country or city of "0" is the form's "none", as load and the clear buttons set it; an empty id
// does not count as missing here. Example: a blank name and city "0" give two messages, each
// followed by '\r'.
QString institutionMissing(const InstitutionFields& f)
{
    QString out;
    auto need = [&out](bool failed, const QString& message) {
        if (failed) out += message + QLatin1Char('\r');
    };
    need(f.name.isEmpty(), msg::laboratoryNameMissing);
    need(f.countryId == QLatin1String("0"), msg::countryMissingProp);
    need(f.zip.isEmpty(), msg::zipMissing);
    need(f.cityId == QLatin1String("0"), msg::localityMissingProp);
    need(f.street.isEmpty(), msg::streetMissing);
    return out;
}

QString institutionLoadSql(const QString& id)
{
    return QStringLiteral(
               "select labor_nev,labort.orszag_kod,orszag_nev,users.user_name,users.teljnev,labort.varos_kod,"
               "varos_nev,iranyitosz,utca_hazsz,letre_user,letre_dat from labort "
               "left join orszagt on labort.orszag_kod=orszagt.orszag_kod "
               "left join varost on labort.varos_kod=varost.varos_kod "
               "left join users on users.user_id=labort.letre_user where labor_kod=") +
           db::sqlKey(id);
}

// Only "munkakor" is taken as given; anything else sorts by lastname. Example: "munkakor" gives
// "order by upper(munkakor),upper(firstname)".
QString institutionPersonsSql(const QString& id, const QString& personSort)
{
    // the sort is one of the grid's own field names, never typed text
    const QString sort = personSort == QLatin1String("munkakor") ? personSort : QStringLiteral("lastname");
    return QStringLiteral("select illetek_kod,illetekes.nev_kod,lastname,firstname,munkakor from illetekes "
                          "left join szemelyt on illetekes.nev_kod=szemelyt.nev_kod  where illetekes.labor_kod=") +
           db::sqlKey(id) + QStringLiteral(" order by upper(") + sort + QStringLiteral("),upper(firstname)");
}

// The texts are written as typed, while the INSERT below trims them.
QString institutionUpdateSql(const InstitutionFields& f)
{
    return QStringLiteral("update labort set labor_nev=") + quote(f.name) +
           QStringLiteral(",orszag_kod=") + db::keyOrNull(f.countryId) +
           QStringLiteral(",varos_kod=") + db::keyOrNull(f.cityId) +
           QStringLiteral(",iranyitosz=") + quote(f.zip) +
           QStringLiteral(",utca_hazsz=") + quote(f.street) +
           QStringLiteral(" where labor_kod=") + db::sqlKey(f.id);
}

// The creator is the given user id and the creation time the server's now(); the new key is not
// returned.
QString institutionInsertSql(const InstitutionFields& f, int userId)
{
    return QStringLiteral("insert into labort (labor_nev,orszag_kod,varos_kod,iranyitosz,utca_hazsz,letre_user,"
                          "letre_dat) values (") +
           quote(f.name.trimmed()) + QLatin1Char(',') + db::keyOrNull(f.countryId) + QLatin1Char(',') +
           db::keyOrNull(f.cityId) + QLatin1Char(',') + quote(f.zip.trimmed()) + QLatin1Char(',') +
           quote(f.street.trimmed()) + QLatin1Char(',') + QString::number(userId) +
           QStringLiteral(",(select  now()))");
}

QString contactPersonInsertSql(const QString& institutionId, const QString& personId)
{
    return QStringLiteral("insert into illetekes (labor_kod,nev_kod) values  (") + db::sqlKey(institutionId) +
           QLatin1Char(',') + db::sqlKey(personId) + QStringLiteral(");");
}

Tlaborm::Tlaborm(Tszemelym* personEditor, QWidget* parent) : QDialog(parent), personEditor_(personEditor)
{
    setObjectName(QStringLiteral("Tlaborm"));
    setWindowTitle(QStringLiteral("Institution"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    // Holds the institution's key: setId fills it before showing, and an empty value means a new
    // institution.
    id_ = new QLineEdit(this);
    id_->setEnabled(false);
    id_->setMaximumWidth(90);
    name_ = new QLineEdit(this);
    country_ = new controls::PickField(QStringLiteral("Country"), this);
    zip_ = new QLineEdit(this);
    zip_->setMaximumWidth(140);
    city_ = new controls::PickField(QStringLiteral("City"), this);
    street_ = new QLineEdit(this);
    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("ID :"), id_, this);
    controls::formRow(form, QStringLiteral("Institution:"), name_, this);
    controls::formRow(form, QStringLiteral("Country :"), country_, this);
    country_->nameEdit()->setAccessibleName(QStringLiteral("Country :"));
    controls::formRow(form, QStringLiteral("Zip Code :"), zip_, this);
    controls::formRow(form, QStringLiteral("City :"), city_, this);
    city_->nameEdit()->setAccessibleName(QStringLiteral("City :"));
    controls::formRow(form, QStringLiteral("Street, Number :"), street_, this);
    // Picks are refused unless mayChange allows them; the clear buttons below are not checked.
    connect(country_, &controls::PickField::pickClicked, this, [this] {
        if (mayChange()) pickCountry(country_);
    });
    connect(city_, &controls::PickField::pickClicked, this, [this] {
        if (mayChange()) pickCity(city_);
    });
    connect(country_, &controls::PickField::clearClicked, this, [this] { clearToZero(country_); });
    connect(city_, &controls::PickField::clearClicked, this, [this] { clearToZero(city_); });

    auto* heading = new core::GradLabel(QStringLiteral(" Contact person"), this);
    persons_ = new controls::DBGrid(this);
    persons_->setObjectName(QStringLiteral("persons"));
    persons_->setAccessibleName(QStringLiteral("Contact person"));
    persons_->setQuery(&personList_, {{QStringLiteral("illetek_kod"), QString(), 40, false},
                                      {QStringLiteral("nev_kod"), QString(), 40, false},
                                      {QStringLiteral("lastname"), QStringLiteral("Name"), 140},
                                      {QStringLiteral("firstname"), QString(), 40, false},
                                      {QStringLiteral("munkakor"), QStringLiteral("Scope of Activities :"), 160}});
    persons_->setItemDelegateForColumn(0, new PersonNameDelegate(&personList_, persons_));
    // both titles bold; the last column takes the rest of the grid's width
    persons_->horizontalHeader()->setStyleSheet(persons_->horizontalHeader()->styleSheet() +
                                                QStringLiteral(" QHeaderView::section { font-weight: bold; }"));
    // Clicking a column title may change the sort; sortPersons ignores any other column.
    connect(persons_, &controls::DBGrid::titleClicked, this, &Tlaborm::sortPersons);
    connect(persons_, &controls::DBGrid::rowDoubleClicked, this, [this](int) { showPerson(); });

    addPerson_ = new core::GradBtn(QStringLiteral("Add"), this);
    showPerson_ = new core::GradBtn(QStringLiteral("Show/Edit"), this);
    delPerson_ = new core::GradBtn(QStringLiteral("Del"), this);
    auto* personButtons = new QVBoxLayout;
    for (core::GradBtn* b : {addPerson_, showPerson_, delPerson_}) {
        b->setMinimumWidth(90);
        // Without auto-default, Enter in the dialog does not press these buttons.
        b->setAutoDefault(false);
        personButtons->addWidget(b);
    }
    personButtons->addStretch(1);
    connect(addPerson_, &QPushButton::clicked, this, &Tlaborm::addPerson);
    connect(showPerson_, &QPushButton::clicked, this, &Tlaborm::showPerson);
    connect(delPerson_, &QPushButton::clicked, this, &Tlaborm::deletePerson);
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(persons_, 1);
    personRow->addLayout(personButtons);

    // Enter presses no button, so Save only runs when clicked.
    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Save"), core::EnterKey::PressesNone);
    save_ = closing.ok;
    cancel_ = closing.cancel;
    connect(save_, &QPushButton::clicked, this, &Tlaborm::save);
    const controls::CreatorBar bottom = controls::creatorBar(
        this, {save_, cancel_, core::historyButton(
                                   this, [this] { return name_->text(); }, [this] { return core::recordParts(QStringLiteral("labort"), isExisting() ? id() : QString(), {QStringLiteral("illetekes")}); })});
    createdBy_ = bottom.by;
    createdAt_ = bottom.at;

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(12, 12, 12, 10);
    top->addLayout(form);
    top->addSpacing(8);
    top->addWidget(heading);
    top->addLayout(personRow, 1);
    top->addSpacing(6);
    top->addLayout(bottom.row);
    resize(660, 520);

    QWidget* order[] = {name_, country_->pickButton(), country_->clearButton(), zip_, city_->pickButton(),
                        city_->clearButton(), street_, persons_, addPerson_, showPerson_, delPerson_, save_, cancel_};
    // Chains each widget to the next in the array, from name_ to cancel_.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void Tlaborm::setId(const QString& id) { id_->setText(id); }
QString Tlaborm::id() const { return id_->text(); }

void Tlaborm::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

void Tlaborm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) load();
}

// Uses the key and the owner_ read by the last load.
bool Tlaborm::mayChange(QChar mode) { return ownerMayChange(id(), owner_, mode); }

void Tlaborm::load()
{
    core::Tdm& dm = core::dm();
    record_.setConnection(&dm.conn());
    personList_.setConnection(&dm.conn());
    cmd_.setConnection(&dm.conn());
    for (QLineEdit* e : {name_, zip_, street_, createdBy_, createdAt_}) e->clear();
    // "0" is the none value that institutionMissing rejects.
    country_->set(QStringLiteral("0"), QString());
    city_->set(QStringLiteral("0"), QString());
    owner_.clear();
    bool locked = false;
    if (isExisting()) {
        try {
            core::ProcWait wait;
            guard_.setRecord({QStringLiteral("labort"), QStringLiteral("labor_kod"), id().trimmed(), {{QStringLiteral("labort"), QStringLiteral("row_key"), id().trimmed()}}});
            guard_.loaded(dm.conn());
            record_.open(institutionLoadSql(id()));
            // An institution deleted meanwhile leaves the fields empty and owner_ blank; the
            // person list is still read.
            if (!record_.isEmpty()) {
                const db::Row r = record_.row(0);
                name_->setText(r.text(QStringLiteral("labor_nev")));
                country_->set(r.text(QStringLiteral("orszag_kod")), r.text(QStringLiteral("orszag_nev")));
                city_->set(r.text(QStringLiteral("varos_kod")), r.text(QStringLiteral("varos_nev")));
                zip_->setText(r.text(QStringLiteral("iranyitosz")));
                street_->setText(r.text(QStringLiteral("utca_hazsz")));
                owner_ = r.text(QStringLiteral("user_name"));
                createdAt_->setText(r.text(QStringLiteral("letre_dat")));
                createdBy_->setText(r.text(QStringLiteral("teljnev")));
            }
            loadPersons();
        } catch (const db::DbError& err) {
            dm.showError(err);
        }
        // The lock is computed even after a failed read, then with whatever owner_ holds.
        locked = !dm.jogellnev(QStringLiteral("CD"), owner_, QLatin1Char('N'));
    } else {
        // A new institution has no guard and no contact persons, so the list is closed.
        guard_.forget();
        personList_.close();
    }
    // The lock covers only the three typed fields; the pick fields are guarded by mayChange
    // instead.
    for (QLineEdit* e : {name_, zip_, street_}) e->setReadOnly(locked);
    name_->setFocus(Qt::OtherFocusReason);
}

void Tlaborm::loadPersons()
{
    personList_.open(institutionPersonsSql(id(), personSort_));
}

// Only the two visible data columns sort; personSort_ is then used by every later loadPersons.
void Tlaborm::sortPersons(const QString& field)
{
    if (field != QLatin1String("lastname") && field != QLatin1String("munkakor")) return;
    personSort_ = field;
    // the whole showing again: the institution is read back as stored
    load();
}

// The brace order must follow InstitutionFields' members: id, name, country, zip, city, street.
InstitutionFields Tlaborm::fields() const
{
    return {id(), name_->text(), country_->id(), zip_->text(), city_->id(), street_->text()};
}

void Tlaborm::save()
{
    core::Tdm& dm = core::dm();
    if (!mayChange()) return;
    const InstitutionFields f = fields();
    QString missing;
    {
        core::WaitWindow wait;
        missing = institutionMissing(f);
    }
    if (!missing.isEmpty()) {
        dm.uzenet(missing);
        return;
    }
    if (!dm.kerdes(msg::confirmSave)) return;
    bool existing = isExisting();
    core::SaveSteps steps;
    // f and existing are captured by reference and read when guard_.save asks for the statements.
    steps.build = [&] { return std::vector<db::Statement>{{existing ? institutionUpdateSql(f) : institutionInsertSql(f, dm.current_user_id), {}}}; };
    steps.reload = [this] { load(); };
    bool asNew = false;
    steps.saveAsNew = [&] { asNew = true; };
    try {
        const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
        // Reloaded and NotSaved keep the dialog open with nothing more written.
        if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
        if (asNew) {
            // the institution is gone: what was typed becomes a new one, and the window closes as for one
            cmd_.exec(institutionInsertSql(f, dm.current_user_id));
            existing = false;
        }
    } catch (const db::DbError& err) {
        dm.showError(err);
        return;
    }
    // An existing institution stays open and is marked clean; a new one closes, since the INSERT's
    // key is not read back into id_.
    if (existing) {
        core::markClean(this);
        dm.uzenet(msg::recordSaved);  // stays open, so contact persons can follow
    } else {
        accept();
    }
}

// Contact persons need a stored institution: for a new one the user may save, which closes the
// dialog on success, and no person is picked.
void Tlaborm::addPerson()
{
    core::Tdm& dm = core::dm();
    if (!mayChange()) return;
    if (!isExisting()) {
        if (dm.kerdes(msg::saveBeforeInstitutionPerson)) save();
        return;
    }
    const QString none = QStringLiteral("00");
    const QString chosen = dm.szemelytorzs(none);
    // "00" is the start key handed to the picker; getting it back, or an empty key, adds nothing.
    if (chosen == none || chosen.trimmed().isEmpty()) return;  // cancelled, or nothing to choose from
    try {
        core::ProcWait wait;
        // Only the link row is written; the list is read again to show it.
        cmd_.exec(contactPersonInsertSql(id(), chosen));
        loadPersons();
    } catch (const db::DbError& err) {
        dm.showError(err);
    }
}

void Tlaborm::showPerson()
{
    const int row = persons_->currentRow();
    // Nothing happens without a selected row or a person editor.
    if (row < 0 || !personEditor_) return;
    personEditor_->setId(personList_.text(row, QStringLiteral("nev_kod")));
    core::showModal(personEditor_);
}

// Needs the "D" right rather than mayChange, and removes only the illetekes link by its
// illetek_kod, not the person.
void Tlaborm::deletePerson()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("D"))) return;
    const int row = persons_->currentRow();
    if (row < 0) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        core::ProcWait wait;
        cmd_.exec(QStringLiteral("delete from illetekes where illetek_kod=") +
                  db::sqlKey(personList_.text(row, QStringLiteral("illetek_kod"))));
        loadPersons();
    } catch (const db::DbError& err) {
        dm.showError(err);
    }
}

}  // namespace reference
