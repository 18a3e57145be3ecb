/*
 * Tdm keeps a module-level pointer to the latest instance, which dm() returns. Connecting reads
 * connection.ini and then replaces its account with the build-time one. Notices go to an injected
 * Prompter or to a lazily made TuziPrompter. Every name lookup runs on the one shared lookup_
 * query, so each lookup replaces the previous one's rows. Pickers map a launcher name to a window,
 * and slots_ carry the id between caller and window.
 */
#include "core/datam.h"

#include "buildconfig.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/settings/connectionini.h"
#include "core/settings/inifile.h"
#include "core/uzenetmod.h"
#include "core/wait/canceloffer.h"
#include "db/sqltext.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace core {
namespace {
// Set by each Tdm constructor, so a second Tdm replaces the first as the one dm() returns.
Tdm* current = nullptr;
}

Tdm& dm()
{
    // A Tdm must exist before dm() is used; hasDm() tells whether one does.
    Q_ASSERT(current);
    return *current;
}

bool hasDm() { return current != nullptr; }

// conn_ is declared before cancelOffer_ and lookup_, so it is constructed before they receive it.
Tdm::Tdm(QObject* parent) : QObject(parent), program_version(QStringLiteral(SAXORA_VERSION)),
                            cancelOffer_(std::make_unique<CancelOffer>(conn_)), lookup_(&conn_)
{
    setObjectName(QStringLiteral("Tdm"));
#if defined(SAXORA_EDITION_CODE_EDITION_DESCRIPTIVE)
    edition_code = Edition::Descriptive;
#else
    edition_code = Edition::Stone;
#endif
    // Dates are "yyyy.MM.dd" and decimals use "." everywhere, whatever the user's locale.
    QLocale::setDefault(QLocale::c());
    current = this;
}

Tdm::~Tdm()
{
    // Cleared only if this instance is still current, so destroying an older Tdm leaves a newer
    // one in place.
    if (current == this) current = nullptr;
}

QString Tdm::accountName() { return QStringLiteral(SAXORA_DB_USER); }
QString Tdm::accountPassword() { return QStringLiteral(SAXORA_DB_PASSWORD); }

QStringList Tdm::connectionIniPlaces()
{
    const QString name = QStringLiteral("connection.ini");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Example: run in /home/u, the places are /home/u/connection.ini and then
    // <config>/saxora/connection.ini.
    return {QDir::current().absoluteFilePath(name), QDir(config).filePath(QStringLiteral("saxora/") + name)};
}

QString Tdm::readConnectionIni(db::ConnectSettings& out)
{
    const QStringList places = connectionIniPlaces();
    for (const QString& path : places)
        if (QFileInfo(path).isFile()) return readConnectionIni(path, out);
    return msg::iniMissingWhere.arg(places.at(0), places.at(1));
}

QString Tdm::kapcskiep() { return kapcskiep(QString()); }

QString Tdm::readConnectionIni(const QString& iniPath, db::ConnectSettings& s)
{
    IniFile ini;
    // An unreadable file gets the same answer as a missing one.
    if (!QFileInfo(iniPath).isFile() || !ini.load(iniPath)) return msg::iniMissing;
    const QString read = connectionSettings(ini, s);
    if (read != QLatin1String("Ok")) return read;
    // Whatever account the file might hold is overwritten by the build-time account.
    s.user = accountName();
    s.password = accountPassword();
    return QStringLiteral("Ok");
}

QString Tdm::kapcskiep(const QString& iniPath)
{
    // The session is closed first, so a bad ini leaves the program disconnected.
    conn_.close();
    db::ConnectSettings s;
    const QString read = iniPath.isEmpty() ? readConnectionIni(s) : readConnectionIni(iniPath, s);
    if (read != QLatin1String("Ok")) return read;
    return conn_.connect(s);
}

// ---- notices ---------------------------------------------------------------

void Tdm::setPrompter(Prompter* p) { prompter_ = p; }

Prompter& Tdm::prompter()
{
    // An injected prompter wins; otherwise the message window is made on first use and then kept.
    if (prompter_) return *prompter_;
    if (!messageWindow_) messageWindow_ = std::make_unique<TuziPrompter>();
    return *messageWindow_;
}

void Tdm::uzenet(const QString& text) { prompter().notice(text); }
void Tdm::inform(const QString& text) { prompter().information(text); }
bool Tdm::kerdes(const QString& text) { return kerdes(text, presetFor(text)); }
bool Tdm::kerdes(const QString& text, Answer preset) { return prompter().ask(text, preset); }
UnsavedChoice Tdm::askUnsaved(const QString& text) { return prompter().unsaved(text); }

Answer Tdm::presetFor(const QString& question)
{
    // Matches by prefix, so any text that begins with msg::confirmDelete presets No.
    return question.startsWith(msg::confirmDelete) ? Answer::No : Answer::Yes;
}

// Unmatched text comes back unchanged; hibauzi(DbError) relies on this to tell whether the wording
// matched.
QString Tdm::hibauzi(const QString& t)
{
    // the wording of older servers first, then that of current servers and libpq
    if (t.contains(QLatin1String("duplicate key violates unique constraint")) || t.contains(QLatin1String("duplicate key value violates unique constraint")))
        return msg::recordExists;
    if (t.contains(QLatin1String("could not connect to server")) || (t.contains(QLatin1String("connection to server")) && t.contains(QLatin1String("failed"))) || t.contains(QLatin1String("server closed the connection unexpectedly")) || t.contains(QLatin1String("no connection to the server")))
        return msg::connectionBroken;
    if (t.contains(QLatin1String("is still referenced from table")))
        return msg::recordLinked;
    return t;
}

QString Tdm::hibauzi(const db::DbError& e)
{
    const QString& state = e.sqlstate();
    // 23505 is PostgreSQL's unique violation and 57014 its query cancel; the primary text
    // separates a timeout from a user cancel.
    if (state == QLatin1String("23505")) return msg::recordExists;
    if (state == QLatin1String("57014"))
        return e.primary().contains(QLatin1String("statement timeout")) ? msg::statementTimedOut : msg::statementCancelled;
    const QString byText = hibauzi(e.message());
    // A duplicate-key wording wins before the connection checks, even under an 08 state.
    if (byText == msg::recordExists) return byText;
    // Class 08 is PostgreSQL's connection exception class.
    if (state.startsWith(QLatin1String("08")) || e.connectionLost()) return msg::connectionBroken;
    // A wording match, such as "is still referenced from table", wins over the 23503 check below.
    if (byText != e.message()) return byText;
    // Of the foreign key violations (23503), only those raised by an update or delete of the
    // referenced row become recordLinked. Others keep the server text.
    if (state == QLatin1String("23503") && e.primary().startsWith(QLatin1String("update or delete on table")))
        return msg::recordLinked;
    return byText;
}

// ---- rights ---------------------------------------------------------------

bool Tdm::jogell(const QString& letters, QChar mode)
{
    // Any one held letter is enough, compared case-insensitively. For example, rights "abd" with
    // letters "D" returns true, and empty letters return false.
    for (QChar c : letters)
        if (rights.contains(c, Qt::CaseInsensitive)) return true;
    if (mode == QLatin1Char('I')) uzenet(msg::noRight);
    return false;
}

bool Tdm::jogellnev(const QString& letters, const QString& ownerName, QChar mode)
{
    // Letters other than C and D are ignored even when held. C counts only when current_user_name
    // equals ownerName, while D counts for any owner.
    for (QChar c : letters) {
        if (!rights.contains(c, Qt::CaseInsensitive)) continue;
        const QChar u = c.toUpper();
        if (u == QLatin1Char('C') && current_user_name == ownerName) return true;
        if (u == QLatin1Char('D')) return true;
    }
    if (mode == QLatin1Char('I')) uzenet(msg::noRight);
    return false;
}

QChar Tdm::csakszam(const QString& text, QChar key)
{
    const bool digit = key.unicode() >= '0' && key.unicode() <= '9';
    // Lets through backspace (8), digits, '.' and '-'; for example, key 'x' gives QChar(0).
    if (!(key == QChar(8) || key == QLatin1Char('-') || key == QLatin1Char('.') || digit)) return QChar(0);
    // Example: text "1.5" with key '.' gives QChar(0). Each of '.' and '-' may appear only once,
    // wherever the cursor is.
    if (key == QLatin1Char('.') && text.contains(QLatin1Char('.'))) return QChar(0);
    if (key == QLatin1Char('-') && text.contains(QLatin1Char('-'))) return QChar(0);
    return key;
}

// ---- pickers --------------------------------------------------------------

void Tdm::registerPicker(const QString& launcher, QDialog* window, std::function<void(const QStringList&)> prepare)
{
    // Registering the same launcher again replaces its window and prepare.
    pickers_[launcher] = Picker{window, std::move(prepare)};
}

bool Tdm::hasPicker(const QString& launcher) const
{
    auto it = pickers_.find(launcher);
    // QPointer turns null when the window is deleted, so a destroyed window counts as absent.
    return it != pickers_.end() && it->window;
}

QString Tdm::pick(const QString& launcher, const QString& currentId, const QStringList& args)
{
    // Written before the window check, so even without a window the slot holds currentId.
    slots_[launcher] = currentId;
    auto it = pickers_.find(launcher);
    if (it == pickers_.end() || !it->window) {
        qWarning("picker launcher %s has no window", qPrintable(launcher));
        return currentId;
    }
    if (it->prepare) it->prepare(args);
    showModal(it->window);
    // Whatever the slot holds once the modal window closes; if nothing changed it, that is
    // currentId.
    return slots_.value(launcher);
}

// ---- lookups --------------------------------------------------------------

bool Tdm::lookupRow(const QString& statement, const QString& id)
{
    const QString key = id.trimmed();
    // The key is appended to the statement text, so only plain integers are let through. Closing
    // lookup_ keeps the previous rows from being read as this id's.
    if (!db::isPlainInteger(key)) {
        lookup_.close();
        return false;
    }
    try {
        lookup_.open(statement + key);
    } catch (const db::DbError&) {
        return false;
    }
    return !lookup_.isEmpty();
}

QString Tdm::lookup(const QString& statement, const QString& id, const QString& column)
{
    if (!lookupRow(statement, id)) return {};
    try {
        // Reads the first row; a failure while reading also gives the empty text.
        return lookup_.text(0, column);
    } catch (const db::DbError&) {
        return {};
    }
}

QString Tdm::colornev(const QString& id) { return lookup(QStringLiteral("select color_name from colort where color_id="), id, QStringLiteral("color_name")); }
QString Tdm::litnev(const QString& id) { return lookup(QStringLiteral("select title from litt where lit_id="), id, QStringLiteral("title")); }
QString Tdm::konznev(const QString& id) { return lookup(QStringLiteral("select konz_nev from konzt where konz_id="), id, QStringLiteral("konz_nev")); }
// The alias gives the function result the column name that lookup reads.
QString Tdm::kornev(const QString& id) { return lookup(QStringLiteral("select szulok(kor_id) as kor_nev  from korok where kor_id="), id, QStringLiteral("kor_nev")); }
QString Tdm::geonev(const QString& id) { return lookup(QStringLiteral("select geo_nev from geo_un where geo_id="), id, QStringLiteral("geo_nev")); }
QString Tdm::journalnev(const QString& id) { return lookup(QStringLiteral("select journal_name from journalt where journal_id="), id, QStringLiteral("journal_name")); }
QString Tdm::mgradenev(const QString& id) { return lookup(QStringLiteral("select mgrade_nev from mgrade where mgrade_id="), id, QStringLiteral("mgrade_nev")); }
QString Tdm::isotopnev(const QString& id) { return lookup(QStringLiteral("select is_inev from isotopt where is_kod="), id, QStringLiteral("is_inev")); }
QString Tdm::munsellnev(const QString& id) { return lookup(QStringLiteral("select munsell_kod from munsellt where munsell_id="), id, QStringLiteral("munsell_kod")); }
QString Tdm::elemnev(const QString& id) { return lookup(QStringLiteral("select elem_nev from elemt where elem_kod="), id, QStringLiteral("elem_nev")); }
QString Tdm::eleminev(const QString& id) { return lookup(QStringLiteral("select elem_inev from elemt where elem_kod="), id, QStringLiteral("elem_inev")); }
QString Tdm::localitynev(const QString& id) { return lookup(QStringLiteral("select loc_name from localityt where locality_id="), id, QStringLiteral("loc_name")); }
QString Tdm::mineralnev(const QString& id) { return lookup(QStringLiteral("select jarulek_nev from jarulekt where jarulek_kod="), id, QStringLiteral("jarulek_nev")); }
QString Tdm::boundnev(const QString& id) { return lookup(QStringLiteral("select bound_name from boundt where bound_id="), id, QStringLiteral("bound_name")); }
QString Tdm::fabricnev(const QString& id) { return lookup(QStringLiteral("select fabric_name from fabrict where fabric_id="), id, QStringLiteral("fabric_name")); }
QString Tdm::metodnev(const QString& id) { return lookup(QStringLiteral("select metod_name from metodt where metod_id="), id, QStringLiteral("metod_name")); }
// The int id is turned into text and checked like any other key.
QString Tdm::orszagnev(int id) { return lookup(QStringLiteral("select orszag_nev from orszagt where orszag_kod="), QString::number(id), QStringLiteral("orszag_nev")); }
QString Tdm::labornev(const QString& id) { return lookup(QStringLiteral("select labor_nev from labort where labor_kod="), id, QStringLiteral("labor_nev")); }
QString Tdm::meres_modnev(const QString& id) { return lookup(QStringLiteral("select met_nev from meres_modszer where met_id="), id, QStringLiteral("met_nev")); }
QString Tdm::fabtypenev(const QString& id) { return lookup(QStringLiteral("select fabtype_name from fabtypet where fabtype_id="), id, QStringLiteral("fabtype_name")); }
QString Tdm::varosnev(int id) { return lookup(QStringLiteral("select varos_nev from varost where varos_kod="), QString::number(id), QStringLiteral("varos_nev")); }
void Tdm::setProgramUser(int userId)
{
    // The third argument false makes the setting last for the session, not just the current
    // transaction.
    conn_.setSessionSetup(QStringLiteral("select set_config('saxora.user_id', :u, false)"),
                          {{QStringLiteral("u"), QString::number(userId)}});
}

// Selects two columns but returns only user_name.
QString Tdm::usernev(const QString& id) { return lookup(QStringLiteral("select teljnev,user_name from users where user_id="), id, QStringLiteral("user_name")); }

QString Tdm::artnev(const QString& id)
{
    // An empty id returns at once, without running the query.
    if (id.isEmpty()) return {};
    return lookup(QStringLiteral("select art_name from artefactt where art_id="), id, QStringLiteral("art_name"));
}

QString Tdm::ralnev(const QString& id)
{
    if (!lookupRow(QStringLiteral("select color,abl,part from ralt where ral_id="), id)) return {};
    // Example: color "Red", abl "3000", part "P" gives "Red (3000;P)".
    return lookup_.text(0, QStringLiteral("color")) + QStringLiteral(" (") + lookup_.text(0, QStringLiteral("abl")) + QLatin1Char(';') + lookup_.text(0, QStringLiteral("part")) + QLatin1Char(')');
}

QString Tdm::szemelynev(const QString& id)
{
    if (!lookupRow(QStringLiteral("select lastname,firstname from szemelyt where nev_kod="), id)) return {};
    // Example: lastname "A", firstname "B" gives "A, B".
    return lookup_.text(0, QStringLiteral("lastname")) + QStringLiteral(", ") + lookup_.text(0, QStringLiteral("firstname"));
}

}  // namespace core
