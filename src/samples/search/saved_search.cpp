/*
 * Converts a saved search between the panel's criteria and compact JSON, and brings the entries
 * picked from registers up to date with their current names. toJson writes the simple fields, the
 * picks and each group's lines as plain string data. fromJson keeps only picks of fields held by
 * key and rebuilds every line through lineFromData, so anything that does not rebuild ends up in
 * unreadable. resolve then reads each picked key's name with its register statement and rewrites
 * fields and lines, gathering the entries that are gone for deletedNotice. The statements on
 * saved_search and the name and NUL checks serve saving, renaming and deleting.
 */
#include "samples/search/saved_search.h"

#include "db/connection.h"
#include "db/sqltext.h"
#include "samples/search/search_lines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <optional>

namespace samples::search {
namespace {

// the compound groups by the names the JSON gives them
const char* const groupNames[int(Group::Count)] = {"physical", "micro", "macro", "cl", "esr", "faqta", "isotope", "conservation", "literature", "chemistry"};
// and as a notice names them
const char* const groupCaptions[int(Group::Count)] = {"Physical properties", "Microscopical", "Macroscopical", "Cathodoluminescence", "ESR",
                                                      "FA and QTA", "Isotopical", "Conservation", "Literature", "Chemical"};

// The id of an entry as the name statements bind it; none for anything else.
std::optional<int> entryKey(const QString& text)
{
    // Surrounding spaces are dropped, so " 12 " still gives 12. A text that is no plain integer
    // gives no id, and resolveLine then treats the entry as gone without querying.
    const QString t = text.trimmed();
    if (!db::isPlainInteger(t)) return std::nullopt;
    return t.toInt();
}

// the name of the entry now; none when it is gone
std::optional<QString> nameNow(db::Connection& conn, const char* nameSql, int id)
{
    // One row carries the name in column n; no row means the entry was deleted.
    const db::Dataset d = conn.open(QLatin1String(nameSql), {{QStringLiteral("id"), id}});
    if (d.isEmpty()) return std::nullopt;
    return d.text(0, QStringLiteral("n"));
}

// Every picked entry of a line under its name now; a line whose entry is gone
// keeps the name as saved. The line is made again when a name changed.
void resolveLine(db::Connection& conn, Group g, Line& line, QStringList& deleted, QStringList& deletedByKey)
{
    // Set only when a stored name differs from the name now, because only then does the line need
    // to be rebuilt.
    bool renamed = false;
    for (const LinePick& p : linePicks()) {
        const QString part = QLatin1String(p.part), keyPart = part + QStringLiteral(".key");
        const QString key = line.data.value(keyPart).trimmed();
        // An empty key or "0" means nothing was picked from the register for this part, so there
        // is nothing to look up.
        if (key.isEmpty() || key == QLatin1String("0")) continue;
        const std::optional<int> id = entryKey(key);
        const std::optional<QString> now = id ? nameNow(conn, p.nameSql, *id) : std::nullopt;
        if (!now) {
            // For example, caption "mineral" and saved name "Albite" give mineral "Albite" for the
            // notice.
            const QString named = QStringLiteral("%1 \"%2\"").arg(QLatin1String(p.caption), line.data.value(part));
            // a line that searches by the key finds nothing without its entry, as the notice says;
            // the others search for the name as saved
            if (p.byKey) {
                // The contains check keeps an entry from being listed twice when several lines
                // name it.
                if (!deletedByKey.contains(named)) deletedByKey << named;
            } else {
                if (!deleted.contains(named)) deleted << named;
                // Dropping the key leaves a plain search for the saved name. Once the search is
                // saved again, the entry is no longer reported as deleted, because an empty key is
                // skipped above.
                line.data.remove(keyPart);
            }
        } else if (*now != line.data.value(part)) {
            // The line's data now holds the current name, so the rebuilt line shows it and
            // searches for it.
            line.data.insert(part, *now);
            renamed = true;
        }
    }
    if (!renamed) return;
    // a name now that makes no line (a text no column holds) leaves the line as it was
    if (const Added a = lineFromData(g, line.data); a.line) line = *a.line;
}

}  // namespace

// Empty simple fields are left out, so a field that is missing on reading is the same as an empty
// one.
QByteArray toJson(const Stored& s)
{
    QJsonObject fields;
    for (auto it = s.criteria.fields.begin(); it != s.criteria.fields.end(); ++it)
        if (!it.value().isEmpty()) fields.insert(it.key(), it.value());
    QJsonObject picks;
    for (auto it = s.picks.begin(); it != s.picks.end(); ++it) picks.insert(it.key(), it.value());
    QJsonObject lines;
    for (int g = 0; g < int(Group::Count); ++g) {
        QJsonArray a;
        for (const Line& l : s.criteria.lines[g]) {
            QJsonObject data;
            for (auto it = l.data.begin(); it != l.data.end(); ++it) data.insert(it.key(), it.value());
            a.append(data);
        }
        // A group with no lines gets no key in the lines object.
        if (!a.isEmpty()) lines.insert(QLatin1String(groupNames[g]), a);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("fields"), fields}, {QStringLiteral("picks"), picks}, {QStringLiteral("lines"), lines}})
        .toJson(QJsonDocument::Compact);
}

// Invalid JSON, or JSON that is not an object, yields an empty object and therefore empty criteria
// with nothing unreadable.
Stored fromJson(const QByteArray& json)
{
    Stored s;
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    const QJsonObject fields = o.value(QStringLiteral("fields")).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) s.criteria.fields.insert(it.key(), it.value().toString());
    const QJsonObject picks = o.value(QStringLiteral("picks")).toObject();
    for (auto it = picks.begin(); it != picks.end(); ++it)
        if (heldByKey(it.key())) s.picks.insert(it.key(), it.value().toString());
    const QJsonObject lines = o.value(QStringLiteral("lines")).toObject();
    for (int g = 0; g < int(Group::Count); ++g)
        for (const QJsonValue v : lines.value(QLatin1String(groupNames[g])).toArray()) {
            const QJsonObject o = v.toObject();
            LineData data;
            // Becomes false when any value is not a string, for example a number or a nested
            // object. toString would turn such a value into an empty text, so the line is not
            // rebuilt and is reported instead.
            bool text = true;
            for (auto it = o.begin(); it != o.end(); ++it) {
                text = text && it.value().isString();
                data.insert(it.key(), it.value().toString());
            }
            // the older form kept the list's text and a fragment of a statement:
            // the fragment is never read, the text only named in the notice
            const bool older = o.contains(QStringLiteral("sql"));
            // Lines in the older form and lines with non-string values are never passed to
            // lineFromData.
            const Added a = older || !text ? Added{} : lineFromData(Group(g), data);
            if (a.line) {
                s.criteria.lines[g].push_back(*a.line);
            } else {
                // The notice names the older form by its shown text and the newer form by its
                // kind, cut to 200 characters, giving for example "Macroscopical: scale".
                const QString shown = o.value(older ? QStringLiteral("shown") : QStringLiteral("kind")).toString();
                s.unreadable << QStringLiteral("%1: %2").arg(QLatin1String(groupCaptions[g]), shown.left(200));
            }
        }
    return s;
}

const std::vector<PickedRegister>& pickedRegisters()
{
    // Each field matches a key in picks; each statement binds :id and returns the name as n.
    static const std::vector<PickedRegister> table = {
        {"art", "artefact", "select art_name as n from artefactt where art_id=:id"},
        {"loc", "locality", "select loc_name as n from localityt where locality_id=:id"},
        {"tnev", "person of the storage place", "select coalesce(lastname,'')||', '||coalesce(firstname,'') as n from szemelyt where nev_kod=:id"},
        {"tlab", "institute of the storage place", "select labor_nev as n from labort where labor_kod=:id"},
        {"sznev", "sampler", "select coalesce(lastname,'')||', '||coalesce(firstname,'') as n from szemelyt where nev_kod=:id"},
        {"szlab", "institute of the sampler", "select labor_nev as n from labort where labor_kod=:id"},
        {"color", "colour", "select color_name as n from colort where color_id=:id"},
        {"bound", "boundary shape", "select bound_name as n from boundt where bound_id=:id"},
        {"fabric", "fabric", "select fabric_name as n from fabrict where fabric_id=:id"},
        {"fabtype", "fabric type", "select fabtype_name as n from fabtypet where fabtype_id=:id"},
    };
    return table;
}

bool heldByKey(const QString& field)
{
    for (const PickedRegister& r : pickedRegisters())
        if (field == QLatin1String(r.field)) return true;
    return false;
}

Resolved resolve(db::Connection& conn, const Stored& s)
{
    // The result starts as a copy of s; only the copy's fields, picks and lines are changed.
    Resolved out{s, {}, {}};
    for (const PickedRegister& r : pickedRegisters()) {
        const QString field = QLatin1String(r.field);
        const QString key = s.picks.value(field).trimmed();
        if (key.isEmpty()) continue;
        bool number = false;
        // toInt with the ok flag rejects text such as "12a", and such a key is treated like a
        // deleted entry without a query.
        const int id = key.toInt(&number);
        const db::Dataset d = number ? conn.open(QLatin1String(r.nameSql), {{QStringLiteral("id"), id}}) : db::Dataset();
        if (number && !d.isEmpty()) {
            // The field's text is replaced by the entry's current name, so a renamed entry is
            // searched for under its new name.
            out.stored.criteria.fields.insert(field, d.text(0, QStringLiteral("n")));
        } else {
            out.stored.picks.remove(field);
            // The pick is dropped and the field keeps its saved text, which the notice quotes.
            out.deleted << QStringLiteral("%1 \"%2\"").arg(QLatin1String(r.caption), s.criteria.field(field));
        }
    }
    for (int g = 0; g < int(Group::Count); ++g)
        for (Line& l : out.stored.criteria.lines[g]) resolveLine(conn, Group(g), l, out.deleted, out.deletedByKey);
    return out;
}

QString unreadableNotice(const QString& searchName, const QStringList& unreadable)
{
    return QStringLiteral("The saved search \"%1\" holds lines that cannot be read safely (kept in an older form, or damaged): %2."
                          " They were left out: add them again and save the search again.")
        .arg(searchName, unreadable.join(QStringLiteral("; ")));
}

QString deletedNotice(const QString& searchName, const QStringList& deleted, const QStringList& deletedByKey)
{
    const QString sep = QStringLiteral(", ");
    // Both lists are joined in one sentence. The added sentences then say which entries are
    // searched by their saved names and which lines find nothing.
    QString text = QStringLiteral("The saved search \"%1\" names what has been deleted since: %2.").arg(searchName, (deleted + deletedByKey).join(sep));
    if (!deleted.isEmpty() && deletedByKey.isEmpty()) text += QStringLiteral(" It searches for the names as saved.");
    if (!deleted.isEmpty() && !deletedByKey.isEmpty()) text += QStringLiteral(" It searches for %1 by the names as saved.").arg(deleted.join(sep));
    if (!deletedByKey.isEmpty())
        text += QStringLiteral(" Its lines with %1 search for the entry itself, not its name: they find no sample until another entry is picked.")
                    .arg(deletedByKey.join(sep));
    return text;
}

// Own searches come first because "owner_id is null" is false for them, and false sorts before
// true. Names follow case-insensitively, and search_id breaks ties.
const QString listSql = QStringLiteral(
    "select search_id, search_name, (owner_id is null)::int as shared, criteria::text as criteria from saved_search"
    " where owner_id=:user or owner_id is null order by owner_id is null, upper(search_name), search_id");
// The criteria arrive as text and are cast to jsonb.
const QString insertSql = QStringLiteral(
    "insert into saved_search (search_name, owner_id, criteria, created_by) values (:name, :owner, cast(:criteria as jsonb), :user)"
    " returning search_id");
// coalesce maps a null owner to 0, so a search for everybody is compared only with other searches
// for everybody. upper makes the name comparison case-insensitive.
const QString sameNameSql = QStringLiteral(
    "select search_id from saved_search where coalesce(owner_id,0)=coalesce(cast(:owner as integer),0) and upper(search_name)=upper(:name)");
const QString replaceSql = QStringLiteral("update saved_search set criteria=cast(:criteria as jsonb) where search_id=:id");
const QString renameSql = QStringLiteral("update saved_search set search_name=:name where search_id=:id");
const QString deleteSql = QStringLiteral("delete from saved_search where search_id=:id");
// The query also returns shared, so a caller can tell a search for everybody from an own one.
const QString criteriaSql = QStringLiteral("select criteria::text as criteria, search_name, (owner_id is null)::int as shared from saved_search where search_id=:id");

// The caller trims the name first. The checks run in order (empty, more than 100 QString
// characters, NUL), and the first one that fails gives the notice.
QString nameProblem(const QString& trimmedName)
{
    if (trimmedName.isEmpty()) return QStringLiteral("Type a name for the search.");
    if (trimmedName.size() > 100) return QStringLiteral("The name of a search may have at most 100 characters.");
    if (trimmedName.contains(QChar(0))) return QStringLiteral("The name contains a character that cannot be stored.");
    return {};
}

QString criteriaProblem(const Stored& s)
{
    const auto holdsNul = [](const QString& t) { return t.contains(QChar(0)); };
    // Every simple field value, every pick and every value of every line is checked for a NUL.
    bool nul = std::any_of(s.criteria.fields.begin(), s.criteria.fields.end(), holdsNul) ||
               std::any_of(s.picks.begin(), s.picks.end(), holdsNul);
    for (const std::vector<Line>& lines : s.criteria.lines)
        for (const Line& l : lines) nul = nul || std::any_of(l.data.begin(), l.data.end(), holdsNul);
    if (!nul) return {};
    return QStringLiteral("The search holds a text with a NUL character, which the database cannot store. Remove it and save the search again.");
}

}  // namespace samples::search
