/*
 * Edits one person: free functions check a PersonFields for missing values and build its SQL as
 * text, and Tszemelym wraps them in a two-tab dialog for personal data and contact entries. Each
 * non-spontaneous show reloads by the hidden ID. It clears and fills the fields, loads the
 * contacts, then locks the fields unless a rights check for the record's owner passes. Save checks
 * owner rights, lists missing fields, asks for confirmation and lets the record guard run the
 * update or insert, reload, or a save-as-new insert. Contact entries are added and edited through
 * the Telerhetom dialog or deleted directly, and the grid is reloaded after each action.
 */
#include "reference/people/szemelymod.h"

#include "controls/dbgrid.h"
#include "controls/formrow.h"
#include "controls/pickfield.h"
#include "controls/shapetabs.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "core/wait/pwaitform.h"
#include "db/sqltext.h"
#include "reference/people/elerhetomod.h"
#include "reference/shared/countrycity.h"
#include "reference/shared/ownerrights.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

using db::quote;

// Adds one message per missing value, each ending in '\r', so an empty result means all required
// values are present. Country and city count as missing only when their id is "0"; an empty id
// passes. Example: an empty gender and an empty zip give genderEmpty, '\r', zipMissing, '\r'.
QString personMissing(const PersonFields& f)
{
    QString out;
    auto need = [&out](bool failed, const QString& message) {
        if (failed) out += message + QLatin1Char('\r');
    };
    need(f.gender.isEmpty(), msg::genderEmpty);
    need(f.firstName.isEmpty(), msg::firstNameMissing);
    need(f.lastName.isEmpty(), msg::lastNameEmpty);
    need(f.countryId == QLatin1String("0"), msg::countryMissingProp);
    need(f.zip.isEmpty(), msg::zipMissing);
    need(f.cityId == QLatin1String("0"), msg::localityMissingProp);
    need(f.street.isEmpty(), msg::streetMissing);
    need(f.scope.isEmpty(), msg::positionEmpty);
    return out;
}

// The left joins bring in the country and city names shown beside the stored keys, and the
// creator's names. Being left joins, they still return a person whose keys are null.
QString personLoadSql(const QString& id)
{
    return QStringLiteral(
               "select *,orszag_nev,varos_nev,users.user_name,users.teljnev from szemelyt "
               "left join varost on varost.varos_kod=szemelyt.varos_kod "
               "left join orszagt on orszagt.orszag_kod=szemelyt.orszag_kod "
               "left join users on users.user_id=szemelyt.letre_user where nev_kod=") +
           db::sqlKey(id);
}

// eler_kod is the column editContact and deleteContact read back from the grid's current row.
QString personContactsSql(const QString& id)
{
    return QStringLiteral("select eler_kod,eler_megnev,eler from elerheto where elerheto.nev_kod=") + db::sqlKey(id);
}

// Text goes through quote, both keys through keyOrNull and the id through sqlKey. The creator
// columns are not set, so an update keeps the stored creator and creation time.
QString personUpdateSql(const PersonFields& f)
{
    return QStringLiteral("update szemelyt set nem=") + quote(f.gender) +
           QStringLiteral(",fokozat=") + quote(f.title) +
           QStringLiteral(",firstname=") + quote(f.firstName) +
           QStringLiteral(",lastname=") + quote(f.lastName) +
           QStringLiteral(",middle=") + quote(f.middle) +
           QStringLiteral(",orszag_kod=") + db::keyOrNull(f.countryId) +
           QStringLiteral(",iranyitosz=") + quote(f.zip) +
           QStringLiteral(",varos_kod=") + db::keyOrNull(f.cityId) +
           QStringLiteral(",utca_hazsz=") + quote(f.street) +
           QStringLiteral(",osszefogl=") + quote(f.description) +
           QStringLiteral(",munkakor=") + quote(f.scope) +
           QStringLiteral(" where nev_kod=") + db::sqlKey(f.id);
}

// Values follow the column list's order; the creator is the given user id and the creation time
// comes from the database's now().
QString personInsertSql(const PersonFields& f, int userId)
{
    return QStringLiteral("insert into szemelyt (nem,fokozat,firstname,lastname,middle,orszag_kod,iranyitosz,"
                          "varos_kod,utca_hazsz,osszefogl,munkakor,letre_user,letre_dat)values (") +
           quote(f.gender) + QLatin1Char(',') + quote(f.title) + QLatin1Char(',') + quote(f.firstName) +
           QLatin1Char(',') + quote(f.lastName) + QLatin1Char(',') + quote(f.middle) +
           QLatin1Char(',') + db::keyOrNull(f.countryId) + QLatin1Char(',') + quote(f.zip) +
           QLatin1Char(',') + db::keyOrNull(f.cityId) + QLatin1Char(',') + quote(f.street) +
           QLatin1Char(',') + quote(f.description) + QLatin1Char(',') + quote(f.scope) +
           QLatin1Char(',') + QString::number(userId) + QStringLiteral(",(select  now()))");
}

Tszemelym::Tszemelym(Telerhetom* contactDialog, QWidget* parent) : QDialog(parent), contactDialog_(contactDialog)
{
    setObjectName(QStringLiteral("Tszemelym"));
    setWindowTitle(QStringLiteral("People(Edit)"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    id_ = new QLineEdit(this);
    id_->setObjectName(QStringLiteral("ID"));
    // The ID edit is never shown. It only holds the key that setId writes and that id(),
    // isExisting() and the SQL builders read.
    id_->hide();

    tabs_ = new controls::ShapeTabs(this);
    tabs_->addTab(QStringLiteral("Personal Data"), buildPersonalPage());
    tabs_->addTab(QStringLiteral("Availability"), buildContactsPage());
    // The contacts reload each time the Availability tab becomes current, not only at load.
    connect(tabs_, &controls::ShapeTabs::currentChanged, this, [this](int index) {
        if (index == 1) loadContacts();
    });

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesNone);
    ok_ = closing.ok;
    cancel_ = closing.cancel;
    // Ok runs save(), which reaches accept() only after a save or save-as-new that succeeds.
    connect(ok_, &QPushButton::clicked, this, &Tszemelym::save);

    // The history view is titled last name then first name. For an existing person it asks for the
    // szemelyt record along with its elerheto rows; a new person passes an empty id.
    const controls::CreatorBar bottom = controls::creatorBar(
        this, {ok_, cancel_, core::historyButton(
                                 this, [this] { return last_->text() + QLatin1Char(' ') + first_->text(); }, [this] { return core::recordParts(QStringLiteral("szemelyt"), isExisting() ? id() : QString(), {QStringLiteral("elerheto")}); })});
    createdBy_ = bottom.by;
    createdAt_ = bottom.at;

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(12, 10, 12, 10);
    top->addWidget(tabs_, 1);
    top->addSpacing(6);
    top->addLayout(bottom.row);
    resize(760, 470);
}

QWidget* Tszemelym::buildPersonalPage()
{
    auto* page = new QWidget(this);
    gender_ = new QComboBox(page);
    title_ = new QComboBox(page);
    // Both combos are editable with NoInsert, so a typed value stays as edit text for fields() but
    // is never added to the list.
    for (QComboBox* c : {gender_, title_}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(150);
    }
    gender_->addItems({QStringLiteral("Mr."), QStringLiteral("Ms."), QStringLiteral("Mrs.")});
    title_->addItems({QStringLiteral("Dr."), QStringLiteral("Prof.")});
    first_ = new QLineEdit(page);
    last_ = new QLineEdit(page);
    middle_ = new QLineEdit(page);
    scope_ = new QLineEdit(page);
    country_ = new controls::PickField(QStringLiteral("Country"), page);
    zip_ = new QLineEdit(page);
    city_ = new controls::PickField(QStringLiteral("City"), page);
    street_ = new QLineEdit(page);
    description_ = new QPlainTextEdit(page);
    // Lets Tab move focus out of the description instead of typing a tab character.
    description_->setTabChangesFocus(true);

    auto* left = controls::editForm();
    auto* right = controls::editForm();
    controls::formRow(left, QStringLiteral("Gender:"), gender_, page);
    controls::formRow(left, QStringLiteral("Title:"), title_, page);
    controls::formRow(left, QStringLiteral("First name:"), first_, page);
    controls::formRow(left, QStringLiteral("Last Name:"), last_, page);
    controls::formRow(left, QStringLiteral("Middle Initials:"), middle_, page);
    controls::formRow(left, QStringLiteral("Scope of Activities :"), scope_, page);
    controls::formRow(right, QStringLiteral("Country:"), country_, page);
    country_->nameEdit()->setAccessibleName(QStringLiteral("Country:"));
    controls::formRow(right, QStringLiteral("Zip code:"), zip_, page);
    controls::formRow(right, QStringLiteral("City:"), city_, page);
    city_->nameEdit()->setAccessibleName(QStringLiteral("City:"));
    controls::formRow(right, QStringLiteral("Street, number:"), street_, page);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(18);
    columns->addLayout(right, 1);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(12, 12, 12, 10);
    v->addLayout(columns);
    v->addSpacing(6);
    v->addWidget(controls::buddyLabel(QStringLiteral("Description :"), description_, page));
    v->addWidget(description_, 1);

    // Picking checks mayChange first; clearing does not.
    connect(country_, &controls::PickField::pickClicked, this, &Tszemelym::pickCountry);
    connect(country_, &controls::PickField::clearClicked, this, &Tszemelym::clearCountry);
    connect(city_, &controls::PickField::pickClicked, this, &Tszemelym::pickCity);
    connect(city_, &controls::PickField::clearClicked, this, &Tszemelym::clearCity);

    // keyboard order: the left column, then the right one, then the description
    QWidget* order[] = {gender_, title_, first_, last_, middle_, scope_, country_->pickButton(),
                        country_->clearButton(), zip_, city_->pickButton(), city_->clearButton(), street_,
                        description_};
    // Links each widget to the next: 13 widgets give 12 setTabOrder calls.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    return page;
}

QWidget* Tszemelym::buildContactsPage()
{
    auto* page = new QWidget(this);
    contactGrid_ = new controls::DBGrid(page);
    contactGrid_->setObjectName(QStringLiteral("contacts"));
    contactGrid_->setAccessibleName(QStringLiteral("Availability"));
    // The grid reads from contactList_, so reopening that query is all loadContacts needs to
    // refresh it.
    contactGrid_->setQuery(&contactList_, {{QStringLiteral("eler_kod"), QStringLiteral("ID"), 40, false},
                                           {QStringLiteral("eler_megnev"), QStringLiteral("AvailabilityType"), 150},
                                           {QStringLiteral("eler"), QStringLiteral("Availability"), 150}});
    addContact_ = new core::GradBtn(QStringLiteral("Add"), page);
    editContact_ = new core::GradBtn(QStringLiteral("Edit"), page);
    delContact_ = new core::GradBtn(QStringLiteral("Del"), page);
    auto* buttons = new QVBoxLayout;
    for (core::GradBtn* b : {addContact_, editContact_, delContact_}) {
        b->setMinimumWidth(80);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(addContact_, &QPushButton::clicked, this, &Tszemelym::addContact);
    connect(editContact_, &QPushButton::clicked, this, &Tszemelym::editContact);
    connect(delContact_, &QPushButton::clicked, this, &Tszemelym::deleteContact);
    // A double-click on any row acts like Edit on the current row.
    connect(contactGrid_, &controls::DBGrid::rowDoubleClicked, this, [this](int) { editContact(); });
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(12, 12, 12, 10);
    h->addWidget(contactGrid_, 1);
    h->addLayout(buttons);
    return page;
}

void Tszemelym::setId(const QString& id) { id_->setText(id); }
QString Tszemelym::id() const { return id_->text(); }

void Tszemelym::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

void Tszemelym::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows started by the program reload. Spontaneous ones from the window system, such as
    // restoring a minimized window, keep the edits typed so far.
    if (!e->spontaneous()) load();
}

void Tszemelym::clearFields()
{
    for (QComboBox* c : {gender_, title_}) c->setEditText(QString());
    for (QLineEdit* e : {first_, last_, middle_, scope_, zip_, street_, createdBy_, createdAt_}) e->clear();
    description_->clear();
    // Pickers reset to id "0", the value personMissing treats as missing, so a new person must
    // pick both.
    country_->set(QStringLiteral("0"), QString());
    city_->set(QStringLiteral("0"), QString());
    // Cleared so a new record's rights checks never use the previous person's owner.
    owner_.clear();
}

void Tszemelym::load()
{
    core::Tdm& dm = core::dm();
    record_.setConnection(&dm.conn());
    contactList_.setConnection(&dm.conn());
    cmd_.setConnection(&dm.conn());
    // Clearing before filling means nothing from a previously shown person remains when the id has
    // no row.
    tabs_->setCurrentIndex(0);
    clearFields();
    if (isExisting()) {
        tabs_->setTabEnabled(1, true);
        try {
            core::ProcWait wait;
            // The guard is told which record is shown and marks it loaded before the fields are
            // filled; save() later goes through the same guard.
            guard_.setRecord({QStringLiteral("szemelyt"), QStringLiteral("nev_kod"), id().trimmed(), {{QStringLiteral("szemelyt"), QStringLiteral("row_key"), id().trimmed()}}});
            guard_.loaded(dm.conn());
            record_.open(personLoadSql(id()));
            if (!record_.isEmpty()) {
                const db::Row r = record_.row(0);
                gender_->setEditText(r.text(QStringLiteral("nem")));
                title_->setEditText(r.text(QStringLiteral("fokozat")));
                first_->setText(r.text(QStringLiteral("firstname")));
                last_->setText(r.text(QStringLiteral("lastname")));
                middle_->setText(r.text(QStringLiteral("middle")));
                scope_->setText(r.text(QStringLiteral("munkakor")));
                zip_->setText(r.text(QStringLiteral("iranyitosz")));
                street_->setText(r.text(QStringLiteral("utca_hazsz")));
                description_->setPlainText(r.text(QStringLiteral("osszefogl")));
                // a key stored as null loads as an empty hidden id
                country_->set(r.text(QStringLiteral("orszag_kod")), r.text(QStringLiteral("orszag_nev")));
                city_->set(r.text(QStringLiteral("varos_kod")), r.text(QStringLiteral("varos_nev")));
                owner_ = r.text(QStringLiteral("user_name"));
                createdAt_->setText(r.text(QStringLiteral("letre_dat")));
                createdBy_->setText(r.text(QStringLiteral("teljnev")));
            }
        } catch (const db::DbError& e) {
            dm.showError(e);
        }
        loadContacts();
        // The fields lock when the "CD" rights check for the loaded owner fails; with no row,
        // owner_ stays empty.
        lock(!dm.jogellnev(QStringLiteral("CD"), owner_, QLatin1Char('N')));
    } else {
        // A new person has no key for contacts to refer to, so the tab is disabled and any earlier
        // list is closed.
        tabs_->setTabEnabled(1, false);
        contactList_.close();
        lock(false);
    }
    // Focus moves to gender only when the fields are editable.
    if (!locked_) gender_->setFocus(Qt::OtherFocusReason);
}

void Tszemelym::loadContacts()
{
    if (!isExisting()) return;
    try {
        contactList_.open(personContactsSql(id()));
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void Tszemelym::lock(bool locked)
{
    locked_ = locked;
    gender_->setEnabled(!locked);
    title_->setEnabled(!locked);
    // The pickers are not locked here; pickCountry and pickCity check mayChange themselves.
    for (QLineEdit* e : {first_, last_, middle_, scope_, zip_, street_}) e->setReadOnly(locked);
    description_->setReadOnly(locked);
}

bool Tszemelym::mayChange(QChar mode) { return ownerMayChange(id(), owner_, mode); }

// For these editable combos currentText returns the edit text, typed or chosen. Picker ids come as
// held: "0" when cleared, empty when loaded as null.
PersonFields Tszemelym::fields() const
{
    PersonFields f;
    f.id = id();
    f.gender = gender_->currentText();
    f.title = title_->currentText();
    f.firstName = first_->text();
    f.lastName = last_->text();
    f.middle = middle_->text();
    f.countryId = country_->id();
    f.zip = zip_->text();
    f.cityId = city_->id();
    f.street = street_->text();
    f.description = description_->toPlainText();
    f.scope = scope_->text();
    return f;
}

// The order is rights, then missing values, then confirmation, then the guarded save. A failure at
// any step returns and keeps the dialog open.
void Tszemelym::save()
{
    core::Tdm& dm = core::dm();
    if (!mayChange()) return;
    const PersonFields f = fields();
    QString missing;
    {
        // The wait window covers only the check and closes at the block's end, before any message
        // appears.
        core::WaitWindow wait;
        missing = personMissing(f);
    }
    if (!missing.isEmpty()) {
        dm.uzenet(missing);
        return;
    }
    if (!dm.kerdes(msg::confirmSave)) return;
    core::SaveSteps steps;
    // Built when the guard asks: an update for an existing person, otherwise an insert by the
    // current user.
    steps.build = [&] { return std::vector<db::Statement>{{isExisting() ? personUpdateSql(f) : personInsertSql(f, dm.current_user_id), {}}}; };
    steps.reload = [this] { load(); };
    bool asNew = false;
    steps.saveAsNew = [&] { asNew = true; };
    // A new person has no loaded version, so the guard drops whatever record it held before
    // saving.
    if (!isExisting()) guard_.forget();
    try {
        const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
        // A reload or no save keeps the dialog open; any other outcome goes on.
        if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
        // the person is gone: what was typed becomes a new one
        if (asNew) cmd_.exec(personInsertSql(f, dm.current_user_id));
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // Reached only when neither the guarded save nor the save-as-new insert threw.
    accept();
}

void Tszemelym::pickCountry()
{
    if (!mayChange()) return;
    reference::pickCountry(country_);
}

void Tszemelym::pickCity()
{
    if (!mayChange()) return;
    reference::pickCity(city_);
}

// Clearing is not gated by mayChange, unlike picking.
void Tszemelym::clearCountry() { clearToZero(country_); }
void Tszemelym::clearCity() { clearToZero(city_); }

void Tszemelym::addContact()
{
    // Contacts need the person's stored key, so a new or unchangeable person gets none.
    if (!isExisting() || !mayChange()) return;
    // An empty contact key with this person's id opens the contact dialog for a new entry.
    contactDialog_->setContact(QString(), id());
    core::showModal(contactDialog_);
    // Contacts reload after the modal closes, whether or not the dialog saved anything.
    core::WaitWindow wait;
    loadContacts();
}

void Tszemelym::editContact()
{
    const int row = contactGrid_->currentRow();
    // A row below zero means no current row.
    if (row < 0 || !mayChange()) return;
    contactDialog_->setContact(contactList_.text(row, QStringLiteral("eler_kod")), id());
    core::showModal(contactDialog_);
    core::WaitWindow wait;
    loadContacts();
}

void Tszemelym::deleteContact()
{
    core::Tdm& dm = core::dm();
    const int row = contactGrid_->currentRow();
    // Deleting checks the general "D" right, not the owner check that mayChange uses.
    if (row < 0 || !dm.jogell(QStringLiteral("D"))) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        cmd_.exec(QStringLiteral("delete from elerheto where eler_kod=") +
                  db::sqlKey(contactList_.text(row, QStringLiteral("eler_kod"))));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // The list reloads even after a failed delete, so the grid shows what the database now holds.
    loadContacts();
}

}  // namespace reference
