/*
 * Edits one row of localityt and its alternative names in loc_nev. The caller sets the key (empty
 * for a new locality) and may preset an upward. Each showing by the program reloads the record,
 * continents and names, and locks the fields unless jogellnev passes for the creator. Saving
 * checks the fields and tries building the statement once before sending anything. It then looks
 * up the continent key and either updates through the record guard, which may reload or switch to
 * an insert, or inserts and reads back the new key. The free functions turn a LocalityFields
 * snapshot into SQL and also serve the locality tree.
 */
#include "reference/places/localitymod.h"

#include "controls/formrow.h"
#include "controls/pickfield.h"
#include "controls/searchtree.h"
#include "core/datam.h"
#include "core/dates.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/msgbox.h"
#include "core/unsaved.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "reference/places/alt_loc.h"
#include "reference/shared/countrycity.h"
#include "reference/shared/ownerrights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>

namespace reference {

using db::quote;

namespace {
// the date field shows this date as blank: a locality without a date stays without
const QDate kNoDate(1900, 1, 1);

QString countryOrNull(const QString& id)
{
    const QString t = id.trimmed();
    // Empty, "0" and "-1" all mean no country and become null. For example "0", the preset of a
    // new locality, gives null, while " 12 " gives sqlKey("12").
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("-1")) return QStringLiteral("null");
    return db::sqlKey(t);
}

QString numberOrNull(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QStringLiteral("null");
    // A text isCoordinate rejects throws here; because ment builds the statement once before
    // sending anything, such a text stops the save with nothing sent.
    if (!isCoordinate(t)) throw db::DbError(QStringLiteral("'%1' is not a number").arg(text));
    return t;
}

// fields() turns the blank floor date into an invalid QDate, which becomes null; a valid date is
// formatted by core::formatDate and quoted.
QString dateOrNull(const QDate& d) { return d.isValid() ? quote(core::formatDate(d)) : QStringLiteral("null"); }
}  // namespace

// Index i here, in coordinateLabels and in a LocalityFields coordinate list all mean the same
// coordinate; the insert's column list follows this order too.
const std::array<QString, CoordinateCount>& coordinateColumns()
{
    static const std::array<QString, CoordinateCount> c = {
        QStringLiteral("cen_lat"), QStringLiteral("cen_lon"), QStringLiteral("min_lat"),
        QStringLiteral("min_lon"), QStringLiteral("max_lat"), QStringLiteral("max_lon")};
    return c;
}

const std::array<QString, CoordinateCount>& coordinateLabels()
{
    static const std::array<QString, CoordinateCount> l = {
        QStringLiteral("Centroid latitude:"), QStringLiteral("Centroid longitude:"),
        QStringLiteral("Minimum latitude:"), QStringLiteral("Minimum longitude:"),
        QStringLiteral("Maximum latitude:"), QStringLiteral("Maximum longitude:")};
    return l;
}

bool isCoordinate(const QString& text)
{
    bool ok = false;
    // Only the success flag of core::parseNumber is used; the parsed value is thrown away.
    core::parseNumber(text, &ok);
    return ok;
}

QString coordinateNotNumber(int coordinate)
{
    QString label = coordinateLabels()[size_t(coordinate)];
    // For coordinate 0 the message is "The field 'Centroid latitude' is not a number!", with the
    // label's trailing colon chopped.
    label.chop(1);  // without the colon
    return QStringLiteral("The field '%1' is not a number!").arg(label);
}

// Uses the same joins as the tree's statement but for one locality, and leaves out locality_id,
// which the ID field already holds.
QString localityLoadSql(const QString& id)
{
    return QStringLiteral(
               "select localityt.upward,l2.loc_name as l2,localityt.loc_name,localityt.region,localityt.orszag_kod,"
               "orszag_nev,kont_name,localityt.description,localityt.cen_lat,localityt.cen_lon,localityt.min_lat,"
               "localityt.min_lon,localityt.max_lat,localityt.max_lon,localityt.date_added,localityt.geodat,"
               "localityt.letre_user,localityt.letre_dat,users.user_name,users.teljnev from (localityt left join "
               "orszagt on localityt.orszag_kod=orszagt.orszag_kod) left join kontinentt on "
               "kontinentt.kont_kod=localityt.kont_kod left join users on users.user_id=localityt.letre_user left "
               "join localityt l2 on l2.locality_id=localityt.upward where localityt.locality_id=") +
           db::sqlKey(id);
}

// The combo holds continent names while the table stores a key, so the key is looked up by the
// exact name when saving.
QString continentKeySql(const QString& continentName)
{
    return QStringLiteral("select kont_kod from kontinentt where kontinentt.kont_name=") + quote(continentName);
}

// Every column is rewritten from the snapshot. A bad coordinate makes numberOrNull throw while the
// text is being built.
QString localityUpdateSql(const LocalityFields& f)
{
    QString s = QStringLiteral("update localityt set loc_name=") + quote(f.name) + QStringLiteral(",region=") +
                quote(f.region) + QStringLiteral(",kont_kod=") + db::sqlKey(f.continentKey) +
                QStringLiteral(",date_Added=") + dateOrNull(f.added) + QStringLiteral(",description=") +
                quote(f.description) + QStringLiteral(",geodat=") + quote(f.geodat);
    // A country of "0", "-1" or blank clears the stored country to null.
    s += QStringLiteral(" ,orszag_kod=") + countryOrNull(f.countryId);
    for (int c = 0; c < CoordinateCount; ++c)
        s += QStringLiteral(" ,") + coordinateColumns()[size_t(c)] + QLatin1Char('=') +
             numberOrNull(f.coordinates[size_t(c)]);
    s += QStringLiteral(" ,upward=") + db::keyOrNull(f.upward);
    s += QStringLiteral(" where locality_id=") + db::sqlKey(f.id);
    return s;
}

// The text opens a transaction with "begin;". ment sends "rollback;" if this or any later step of
// an insert throws.
QString localityInsertSql(const LocalityFields& f, int userId)
{
    QString s = QStringLiteral(
                    "begin;insert into localityt (loc_name,region,orszag_kod,kont_kod,date_added,description,"
                    "cen_lat,cen_lon,min_lat,min_lon,max_lat,max_lon,upward,geodat,letre_user,letre_dat) values (") +
                quote(f.name.trimmed()) + QLatin1Char(',') + quote(f.region) + QLatin1Char(',') +
                countryOrNull(f.countryId) + QLatin1Char(',') + db::sqlKey(f.continentKey) + QLatin1Char(',') +
                dateOrNull(f.added) + QLatin1Char(',') + quote(f.description);
    // The two loops add the six coordinates in array order, from CenLat to MaxLon, matching the
    // column list; only the separator differs between them.
    for (int c = CenLat; c <= MinLat; ++c) s += QLatin1Char(',') + numberOrNull(f.coordinates[size_t(c)]);
    for (int c = MinLon; c <= MaxLon; ++c) s += QStringLiteral(" ,") + numberOrNull(f.coordinates[size_t(c)]);
    s += QStringLiteral(" ,") + db::keyOrNull(f.upward);
    // The creator is the given user id; the creation time comes from the server's now().
    s += QLatin1Char(',') + quote(f.geodat) + QLatin1Char(',') + QString::number(userId) +
         QStringLiteral(",(select  now()))");
    return s;
}

void CoordEdit::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    // editing and moving keys pass; a typed character goes through the key filter
    if (t.size() == 1 && t[0].isPrint()) {
        // csakszam gets the current trimmed text and the typed character; a null result swallows
        // the key, so the character never reaches the field.
        if (core::Tdm::csakszam(text().trimmed(), t[0]).isNull()) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

Tlocalitym::Tlocalitym(Talt_loc* altNameDialog, QWidget* parent) : QDialog(parent), altDialog_(altNameDialog)
{
    setObjectName(QStringLiteral("Tlocalitym"));
    setWindowTitle(QStringLiteral("Locality of Geological Samples(Edit)"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    id_ = new QLineEdit(this);
    // The ID field is for display only; setId and id() write and read it, and that text is the key
    // every load and save uses.
    id_->setEnabled(false);
    id_->setMaximumWidth(90);
    name_ = new QLineEdit(this);
    region_ = new QLineEdit(this);
    continent_ = new QComboBox(this);
    continent_->setEditable(false);
    country_ = new controls::PickField(QStringLiteral("Country"), this);
    upward_ = new controls::PickField(QStringLiteral("Upward nest."), this);
    added_ = new QDateEdit(this);
    core::setupDateEdit(added_);
    // The earliest allowed date is kNoDate, which the special value text shows as a blank;
    // fields() turns it back into no date.
    added_->setMinimumDate(kNoDate);
    added_->setSpecialValueText(QStringLiteral(" "));
    geodat_ = new QLineEdit(this);
    description_ = new QPlainTextEdit(this);
    description_->setTabChangesFocus(true);

    auto* left = controls::editForm();
    controls::formRow(left, QStringLiteral("ID:"), id_, this);
    controls::formRow(left, QStringLiteral("Loc.Name:"), name_, this);
    controls::formRow(left, QStringLiteral("Geological Unit:"), region_, this);
    controls::formRow(left, QStringLiteral("Continent:"), continent_, this);
    controls::formRow(left, QStringLiteral("Country:"), country_, this);
    // The label belongs to the pick field as a whole, so the inner name edit gets its accessible
    // name explicitly.
    country_->nameEdit()->setAccessibleName(QStringLiteral("Country:"));
    controls::formRow(left, QStringLiteral("Upward nest.:"), upward_, this);
    upward_->nameEdit()->setAccessibleName(QStringLiteral("Upward nest.:"));
    controls::formRow(left, QStringLiteral("Data added:"), added_, this);

    auto* geo = new QGroupBox(QStringLiteral(" Georeferencing"), this);
    auto* right = new QFormLayout(geo);
    right->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < CoordinateCount; ++c) {
        coords_[size_t(c)] = new CoordEdit(geo);
        coords_[size_t(c)]->setObjectName(coordinateColumns()[size_t(c)]);
        coords_[size_t(c)]->setMaximumWidth(140);
        controls::formRow(right, coordinateLabels()[size_t(c)], coords_[size_t(c)], geo);
    }
    controls::formRow(right, QStringLiteral("Geodetic datum:"), geodat_, geo);

    altNames_ = new QListWidget(this);
    altNames_->setObjectName(QStringLiteral("altNames"));
    controls::programSelection(altNames_);
    addAlt_ = new core::GradBtn(QStringLiteral("+"), this);
    delAlt_ = new core::GradBtn(QStringLiteral("-"), this);
    addAlt_->setAccessibleName(QStringLiteral("Add alternative name"));
    addAlt_->setToolTip(QStringLiteral("Add alternative name"));
    delAlt_->setAccessibleName(QStringLiteral("Delete alternative name"));
    delAlt_->setToolTip(QStringLiteral("Delete alternative name"));
    // Fixed small buttons that never become the default, so Enter does not press + or -.
    for (core::GradBtn* b : {addAlt_, delAlt_}) {
        b->setFixedSize(26, 24);
        b->setAutoDefault(false);
    }
    connect(addAlt_, &QPushButton::clicked, this, &Tlocalitym::addAltName);
    connect(delAlt_, &QPushButton::clicked, this, &Tlocalitym::deleteAltName);
    auto* altHead = new QHBoxLayout;
    altHead->addWidget(controls::buddyLabel(QStringLiteral("Alt.names:"), altNames_, this));
    altHead->addStretch(1);
    altHead->addWidget(addAlt_);
    altHead->addWidget(delAlt_);
    auto* altBox = new QVBoxLayout;
    altBox->addLayout(altHead);
    altBox->addWidget(altNames_, 1);

    auto* descBox = new QVBoxLayout;
    descBox->addWidget(controls::buddyLabel(QStringLiteral(" Description"), description_, this));
    descBox->addWidget(description_, 1);

    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 3);
    upper->addSpacing(12);
    upper->addWidget(geo, 2);
    auto* lower = new QHBoxLayout;
    lower->addLayout(descBox, 3);
    lower->addSpacing(12);
    lower->addLayout(altBox, 2);

    // Only Ok is wired here, to ment(true), which saves and then accepts.
    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesNone);
    ok_ = closing.ok;
    cancel_ = closing.cancel;
    connect(ok_, &QPushButton::clicked, this, [this] { ment(true); });
    // Both history lambdas read the fields when the button is used, so they follow the record
    // loaded at that time; a new locality passes an empty key.
    const controls::CreatorBar bottom = controls::creatorBar(
        this, {ok_, cancel_, core::historyButton(
                                 this, [this] { return name_->text(); }, [this] { return core::recordParts(QStringLiteral("localityt"), isExisting() ? id() : QString(), {QStringLiteral("loc_nev")}); })});
    createdBy_ = bottom.by;
    createdAt_ = bottom.at;

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(12, 12, 12, 10);
    top->addLayout(upper);
    top->addSpacing(6);
    top->addLayout(lower, 1);
    top->addSpacing(6);
    top->addLayout(bottom.row);
    resize(860, 560);

    connect(country_, &controls::PickField::pickClicked, this, &Tlocalitym::pickCountry);
    connect(country_, &controls::PickField::clearClicked, this, &Tlocalitym::clearCountry);
    connect(upward_, &controls::PickField::pickClicked, this, &Tlocalitym::pickUpward);
    connect(upward_, &controls::PickField::clearClicked, this, &Tlocalitym::clearUpward);

    // The pick and clear buttons of Country and Upward nest. take part in the tab order
    // separately.
    QList<QWidget*> order = {name_, region_, continent_, country_->pickButton(), country_->clearButton(),
                             upward_->pickButton(), upward_->clearButton(), added_};
    for (CoordEdit* c : coords_) order << c;
    order << geodat_ << description_ << addAlt_ << delAlt_ << altNames_ << ok_ << cancel_;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void Tlocalitym::setId(const QString& id) { id_->setText(id); }
QString Tlocalitym::id() const { return id_->text(); }
void Tlocalitym::setUpward(const QString& id, const QString& name) { upward_->set(id, name); }

void Tlocalitym::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

void Tlocalitym::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only a showing by the program reloads, so restoring a minimised window keeps unsaved edits.
    if (!e->spontaneous()) load();
}

void Tlocalitym::loadContinents()
{
    continent_->clear();
    try {
        cmd_.open(QStringLiteral("select kont_name from kontinentt order by kont_name"));
        for (int r = 0; r < cmd_.rowCount(); ++r) continent_->addItem(cmd_.text(r, QStringLiteral("kont_name")));
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
    continent_->setCurrentIndex(-1);
}

// A failed open throws to the caller, and every caller catches it. Row i of the list matches row i
// of altList_, which deleteAltName relies on to find locnev_id.
void Tlocalitym::openAltNames()
{
    altNames_->clear();
    altList_.open(QStringLiteral("select * from loc_nev where locality_id=:par order by loc_name"),
                  {{QStringLiteral("par"), db::Value(db::sqlKey(id()).toInt())}});
    for (int r = 0; r < altList_.rowCount(); ++r) altNames_->addItem(altList_.text(r, QStringLiteral("loc_name")));
    // The first name is selected, so "-" has a row to act on.
    if (altNames_->count() > 0) altNames_->setCurrentRow(0);
}

void Tlocalitym::load()
{
    core::Tdm& dm = core::dm();
    // All three queries are reattached to the data module's connection before any read.
    record_.setConnection(&dm.conn());
    altList_.setConnection(&dm.conn());
    cmd_.setConnection(&dm.conn());
    loadContinents();
    altNames_->clear();
    altList_.close();
    // Country and upward are not cleared here: an existing record overwrites them, while a new
    // locality keeps the caller's upward preset and gets country "0".
    for (QLineEdit* e : {name_, region_, geodat_, createdBy_, createdAt_}) e->clear();
    for (CoordEdit* c : coords_) c->clear();
    description_->clear();
    owner_.clear();
    if (isExisting()) {
        try {
            core::ProcWait wait;
            // The guard records the loaded version before the record is read.
            rememberVersion();
            record_.open(localityLoadSql(id()));
            // A key that is not found leaves the fields cleared; the alternative names are still
            // read.
            if (!record_.isEmpty()) {
                const db::Row r = record_.row(0);
                name_->setText(r.text(QStringLiteral("loc_name")));
                region_->setText(r.text(QStringLiteral("region")));
                continent_->setCurrentIndex(continent_->findText(r.text(QStringLiteral("kont_name"))));
                country_->set(r.text(QStringLiteral("orszag_kod")), r.text(QStringLiteral("orszag_nev")));
                upward_->set(r.text(QStringLiteral("upward")), r.text(QStringLiteral("l2")));
                const QDate d = core::parseDate(r.text(QStringLiteral("date_added")));
                // A date_added that does not parse shows as blank through kNoDate.
                added_->setDate(d.isValid() ? d : kNoDate);
                description_->setPlainText(r.text(QStringLiteral("description")));
                for (int c = 0; c < CoordinateCount; ++c)
                    coords_[size_t(c)]->setText(r.text(coordinateColumns()[size_t(c)]));
                geodat_->setText(r.text(QStringLiteral("geodat")));
                owner_ = r.text(QStringLiteral("user_name"));
                createdAt_->setText(r.text(QStringLiteral("letre_dat")));
                createdBy_->setText(r.text(QStringLiteral("teljnev")));
            }
            openAltNames();
        } catch (const db::DbError& e) {
            dm.showError(e);
        }
        // The lock is decided even after a read error, in which case owner_ is still empty.
        lock(!dm.jogellnev(QStringLiteral("CD"), owner_, QLatin1Char('N')));
    } else {
        // A new locality has no stored version for the guard to check.
        guard_.forget();
        // "0" stands for no country chosen; countryOrNull stores it as null.
        country_->set(QStringLiteral("0"), QString());
        added_->setDate(QDate::currentDate());
        // the upward locality preset by the caller stays; its continent is offered
        if (!upward_->id().trimmed().isEmpty()) {
            // With upward 12 preset by addChild, locality 12's continent is preselected; if no row
            // comes back, no continent is chosen.
            try {
                cmd_.open(QStringLiteral("select l.kont_kod,k.kont_name from localityt l  join kontinentt k on "
                                         "k.kont_kod=l.kont_kod  where locality_id =:par"),
                          {{QStringLiteral("par"), db::Value(db::sqlKey(upward_->id()).toInt())}});
                if (!cmd_.isEmpty())
                    continent_->setCurrentIndex(continent_->findText(cmd_.text(0, QStringLiteral("kont_name"))));
            } catch (const db::DbError& e) {
                dm.showError(e);
            }
        }
        lock(false);
    }
    name_->setFocus(Qt::OtherFocusReason);
}

void Tlocalitym::rememberVersion()
{
    const QString key = id().trimmed();
    // The record and its one part both use the trimmed key; after an insert this runs again, now
    // with the new key.
    guard_.setRecord({QStringLiteral("localityt"), QStringLiteral("locality_id"), key, {{QStringLiteral("localityt"), QStringLiteral("row_key"), key}}});
    guard_.loaded(core::dm().conn());
}

void Tlocalitym::lock(bool locked)
{
    // The pick fields stay enabled: pickCountry and clearUpward run their own checks before
    // changing anything.
    locked_ = locked;
    for (QLineEdit* e : {name_, region_, geodat_}) e->setReadOnly(locked);
    for (CoordEdit* c : coords_) c->setReadOnly(locked);
    description_->setReadOnly(locked);
    continent_->setEnabled(!locked);
    added_->setEnabled(!locked);
}

// The decision is ownerMayChange's, over the current key, the creator's user name and the mode.
bool Tlocalitym::mayChange(QChar mode) { return ownerMayChange(id(), owner_, mode); }

LocalityFields Tlocalitym::fields() const
{
    LocalityFields f;
    f.id = id();
    f.name = name_->text();
    f.region = region_->text();
    f.countryId = country_->id();
    // The blank floor date becomes an invalid QDate; continentKey is left empty here and filled in
    // by ment.
    f.added = added_->date() == kNoDate ? QDate() : added_->date();
    f.description = description_->toPlainText();
    for (int c = 0; c < CoordinateCount; ++c) f.coordinates[size_t(c)] = coords_[size_t(c)]->text();
    f.upward = upward_->id();
    f.geodat = geodat_->text();
    return f;
}

bool Tlocalitym::nestsInItself(const QString& candidate)
{
    const QString self = id().trimmed();
    const QString up = candidate.trimmed();
    // A new locality, or no upward at all, cannot form a loop.
    if (self.isEmpty() || up.isEmpty()) return false;
    if (up == self) return true;
    // the upward links as stored now: is the candidate somewhere below this locality?
    db::Query q(&core::dm().conn());
    // Reads every key and upward link afresh, so links saved since the tree was built count too; a
    // read error throws to the caller.
    q.open(QStringLiteral("select locality_id,upward from localityt"));
    // Example: with 5 under 3 and 3 under this locality 1, picking 5 as the upward of 1 returns
    // true.
    return controls::SearchTree::isSelfOrDescendant(
        controls::SearchTree::parentsOf(controls::SearchTree::rowsOf(q.data(), QStringLiteral("locality_id"), QStringLiteral("upward"),
                                                                     QStringLiteral("locality_id"))),
        up.toInt(), self.toInt());
}

QString Tlocalitym::missing(const LocalityFields& f)
{
    QString out;
    // Every failing check adds its message, so the user sees all the problems at once: name, unit,
    // self-nesting, continent, then each bad coordinate.
    auto need = [&out](bool failed, const QString& message) {
        if (failed) out += message + QLatin1Char('\r');
    };
    need(f.name.isEmpty(), msg::localityNameMissing);
    need(f.region.isEmpty(), msg::geologicalUnitMissing);
    // nestsInItself reads the database and may throw; ment catches that around this call.
    need(isExisting() && nestsInItself(f.upward), msg::localityUpwardSelf);
    need(continent_->currentIndex() < 0, msg::continentMissing);
    // pasted text passes no key filter: nothing that is not a number reaches the statement
    for (int c = 0; c < CoordinateCount; ++c) {
        const QString& v = f.coordinates[size_t(c)];
        need(!v.trimmed().isEmpty() && !isCoordinate(v), coordinateNotNumber(c));
    }
    return out;
}

bool Tlocalitym::ment(bool close)
{
    core::Tdm& dm = core::dm();
    // With an empty mode argument mayChange uses 'I'; a refusal returns before any check or
    // question.
    if (!mayChange()) return false;
    LocalityFields f = fields();
    QString problems;
    try {
        problems = missing(f);
    } catch (const db::DbError& e) {
        dm.showError(e);
        return false;
    }
    if (!problems.isEmpty()) {
        dm.uzenet(problems);
        return false;
    }
    // Declining the confirmation returns before anything is built or sent.
    if (!dm.kerdes(msg::confirmSave)) return false;

    // existing may be turned to false by the guard's saveAsNew step below, so it is not const.
    bool existing = isExisting();
    // The statement is built once before anything is sent, with a stand-in for the
    // continent's key (looked up below): a text it cannot carry is refused with
    // nothing sent.
    try {
        LocalityFields probe = f;
        probe.continentKey = QStringLiteral("0");
        (void)(existing ? localityUpdateSql(probe) : localityInsertSql(probe, dm.current_user_id));
    } catch (const db::DbError& e) {
        dm.showError(e);
        return false;
    }
    // The wait indicator covers the continent lookup and the insert, and is reset before each
    // message or question.
    std::optional<core::ProcWait> wait(std::in_place);
    try {
        // If the lookup throws, the catch below runs with existing unchanged, so for a new
        // locality it also sends "rollback;".
        cmd_.open(continentKeySql(continent_->currentText()));
        if (cmd_.isEmpty()) {
            // the continent went from the list since it was read
            wait.reset();
            dm.uzenet(msg::continentMissing);
            return false;
        }
        // From here on f carries the real continent key; the update lambda below captures f by
        // reference and sees it.
        f.continentKey = cmd_.text(0, QStringLiteral("kont_kod"));
        if (existing) {
            wait.reset();  // not over the question about another user's change
            core::SaveSteps steps;
            steps.build = [&] { return std::vector<db::Statement>{{localityUpdateSql(f), {}}}; };
            steps.reload = [this] { load(); };
            // The guard may call this step when the record is gone: existing turns false and the
            // insert branch below runs in the same call.
            steps.saveAsNew = [&] { existing = false; };
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // Either of these outcomes returns false without emitting saved and leaves the window
            // open.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return false;
        }
        if (!existing) {
            // a new locality, or one another user deleted meanwhile
            cmd_.exec(localityInsertSql(f, dm.current_user_id));
            // localityKeySql's loc_id goes into the ID field, which is where the tree's add reads
            // the new key after the editor closes.
            cmd_.open(localityKeySql);
            id_->setText(cmd_.text(0, QStringLiteral("loc_id")));
            rememberVersion();  // the window may stay open on the new locality
        }
    } catch (const db::DbError& e) {
        // An update is not followed by "rollback;"; only the insert path opens a transaction here.
        if (!existing) {
            // whatever step failed, the transaction opened by "begin;" must not stay open
            try {
                // A failing rollback is ignored so that the original error is the one shown.
                cmd_.exec(QStringLiteral("rollback;"));
            } catch (const db::DbError&) {
            }
        }
        dm.showError(e);
        return false;
    }
    // saved is emitted before the window closes, so the tree's saved_ is set when afterEdit checks
    // it.
    emit saved();
    // ment(false) from addAltName keeps the window open and marks it clean instead.
    if (close) accept();
    else core::markClean(this);
    return true;
}

void Tlocalitym::pickCountry()
{
    if (!mayChange()) return;
    core::Tdm& dm = core::dm();
    const QString current = country_->id().trimmed();
    // A blank country is passed as -1; a result of -1 empties the field.
    const int chosen = dm.orszagtorzs(current.isEmpty() ? -1 : current.toInt());
    if (chosen == -1) {
        country_->set(QString(), QString());  // cancelled on a locality without country
        return;
    }
    country_->set(QString::number(chosen), dm.orszagnev(chosen));
}

void Tlocalitym::clearCountry() { clearToZero(country_); }

void Tlocalitym::pickUpward()
{
    core::Tdm& dm = core::dm();
    const QString chosen = dm.localityfa2(upward_->id());
    try {
        // A key that is this locality or lies below it is refused, and the old upward stays.
        if (nestsInItself(chosen)) {
            // the locality would hang below itself and drop out of the tree
            dm.uzenet(msg::localityUpwardSelf);
            return;
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // The shown name is looked up by localitynev for the chosen key.
    upward_->set(chosen, dm.localitynev(chosen));
}

void Tlocalitym::clearUpward()
{
    // Clearing the upward makes the locality top-level, and it requires jogell to pass for "D".
    if (!core::dm().jogell(QStringLiteral("D"))) return;
    upward_->set(QString(), QString());
}

void Tlocalitym::addAltName()
{
    core::Tdm& dm = core::dm();
    // Alternative names need a saved key. For a new locality the user may save first, without
    // closing, and then press + again.
    if (!isExisting()) {
        if (dm.kerdes(msg::saveBeforeLocalityName)) ment(false);
        return;
    }
    if (!mayChange()) return;
    // The dialog gets this locality's key each time; the list is reread after it closes, whether
    // or not a name was added.
    altDialog_->setLocalityId(id());
    core::showModal(altDialog_);
    try {
        openAltNames();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void Tlocalitym::deleteAltName()
{
    core::Tdm& dm = core::dm();
    const int row = altNames_->currentRow();
    if (!dm.jogell(QStringLiteral("D"))) return;
    // A row index of -1, or one beyond the rows of altList_, deletes nothing.
    if (row < 0 || row >= altList_.rowCount()) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        cmd_.exec(QStringLiteral("delete from loc_nev where locnev_id=:par"),
                  {{QStringLiteral("par"), db::Value(db::sqlKey(altList_.text(row, QStringLiteral("locnev_id"))).toInt())}});
        openAltNames();
    } catch (const db::DbError& e) {
        core::showMessage(e.message());  // the general error report
    }
}

}  // namespace reference
