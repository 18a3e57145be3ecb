/*
 * Creates, inside the import's transaction, the list entries and locality levels the user chose to
 * create, and deletes them again on undo. createChosenEntries collects the mapped chemical
 * elements and orders the check's placeholders. It lets a Creator gather the rows of every wanted
 * new locality path, then walks the placeholders so the Creator inserts each entry or missing
 * locality level, and turns each such choice into a pick of the new id. The Creator shares one
 * batch and user text across all inserts, remembers the locality levels made so far so that a
 * shared level is inserted once, and counts every insert. deleteCreatedEntries removes the rows
 * carrying the batch but keeps those still referenced.
 */
#include "exchange/import/importcreate.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "db/sqltext.h"

namespace exchange {
namespace {

// Renders an optional coordinate as SQL text with 17 significant digits, so the double survives
// the round trip, or as null when absent; e.g. nullopt gives null and 47.5 gives 47.5.
QString num(std::optional<double> v) { return v ? QString::number(*v, 'g', 17) : QStringLiteral("null"); }

// the table, key and name column of a list an import may add to
struct ListTable {
    const char* table;
    const char* key;
    const char* name;
    bool stamped;  // has letre_user and a creation time
    // The creation-time column, used only when stamped is true; its name differs between tables
    // (letre_datum for geo_un, letre_dat for the others).
    const char* stampColumn;
};

// Maps a field through listOf to its table; any list not in the switch, Sampler included, gets a
// null table, which entry() takes as nothing to create.
ListTable tableOf(Field f)
{
    switch (listOf(f)) {
    case Field::GeoUnit: return {"geo_un", "geo_id", "geo_nev", true, "letre_datum"};
    case Field::Artefact: return {"artefactt", "art_id", "art_name", true, "letre_dat"};
    case Field::Method: return {"metodt", "metod_id", "metod_name", false, ""};
    case Field::Institute: return {"labort", "labor_kod", "labor_nev", true, "letre_dat"};
    case Field::Colour: return {"colort", "color_id", "color_name", false, ""};
    case Field::Munsell: return {"munsellt", "munsell_id", "munsell_kod", false, ""};
    default: return {nullptr, nullptr, nullptr, false, ""};
    }
}

class Creator {
public:
    // The batch and user are turned into SQL text once for every insert; a user id of 0 is written
    // as null.
    Creator(db::Connection& c, int batch, int userId)
        : c_(c), batch_(QString::number(batch)), user_(userId ? QString::number(userId) : QStringLiteral("null"))
    {
    }

    // Inserts one new entry named name into the field's list and returns its key, or 0 when the
    // list has no table here; elements are used only for methods.
    int entry(Field f, const QString& name, const QList<int>& elements)
    {
        if (listOf(f) == Field::Sampler) {
            // "Anna Kovacs": the last word is the last name, as the lists read it
            const qsizetype blank = name.lastIndexOf(u' ');
            // With no blank the whole name becomes the last name and the first name is null, e.g.
            // Kovacs gives first null, last Kovacs, while Anna Maria Kovacs gives first Anna
            // Maria, last Kovacs.
            const QString first = blank < 0 ? QString() : name.left(blank).trimmed();
            const QString last = blank < 0 ? name : name.mid(blank + 1);
            return insert(QStringLiteral("insert into szemelyt (firstname,lastname,letre_user,letre_dat,import_batch) values (%1,%2,%3,localtimestamp,%4) returning nev_kod as id")
                              .arg(first.isEmpty() ? QStringLiteral("null") : db::quote(first), db::quote(last), user_, batch_));
        }
        const ListTable t = tableOf(f);
        if (!t.table) return 0;
        // For stamped tables the column list and values gain the user and creation time, e.g. for
        // labort the columns read labor_nev,letre_user,letre_dat and the values the quoted name,
        // the user text and localtimestamp.
        const QString stamp = t.stamped ? QStringLiteral(",letre_user,%1").arg(QLatin1String(t.stampColumn)) : QString();
        const QString stampValues = t.stamped ? QLatin1Char(',') + user_ + QStringLiteral(",localtimestamp") : QString();
        const int id = insert(QStringLiteral("insert into %1 (%2%3,import_batch) values (%4%5,%6) returning %7 as id")
                                  .arg(QLatin1String(t.table), QLatin1String(t.name), stamp, db::quote(name), stampValues, batch_,
                                       QLatin1String(t.key)));
        // a new method covers the elements imported with it
        if (listOf(f) == Field::Method && !elements.isEmpty()) {
            QStringList codes;
            for (int e : elements) codes << QString::number(e);
            // Links the new method to each mapped element in one statement; on conflict do nothing
            // keeps a pair already there from failing the insert.
            c_.exec(QStringLiteral("insert into met_elem_megfelel (met_id,elem_kod) select %1,unnest(array[%2]) on conflict do nothing")
                        .arg(id)
                        .arg(codes.join(u',')));
        }
        return id;
    }

    // The rows below each level a path lacks, gathered over every path to be
    // created first: a level two paths share is made once, and its centre and
    // bounds cover the rows of both.
    void gather(const NewLocality& n)
    {
        // The key starts with the deepest matched parent id and adds each lowercased level, so
        // this path's rows are merged into below_ under every prefix, e.g. 12/hungary and then
        // 12/hungary/pest.
        QString path = QString::number(n.parent);
        for (const QString& level : n.levels) {
            path += QLatin1Char('/') + level.toLower();
            below_[path].merge(n);
        }
    }

    // The missing levels of a path under its deepest match.
    int locality(const NewLocality& n)
    {
        // Walks the levels from the matched parent: a level already made for the same lowercase
        // prefix becomes the next parent, and each level not yet made is inserted under the
        // previous one. Returns the deepest level's id, or n.parent when there are no levels.
        int parent = n.parent;
        QString path = QString::number(parent);
        for (const QString& level : n.levels) {
            path += QLatin1Char('/') + level.toLower();
            const auto made = levels_.constFind(path);
            if (made != levels_.constEnd()) {
                parent = *made;
                continue;
            }
            // If gather never saw this prefix, operator[] adds a default entry for it.
            const NewLocality& rows = below_[path];
            std::optional<double> cenLat, cenLon, minLat, maxLat, minLon, maxLon;
            // The centre is the mean of the point coordinates when there are points, else the
            // middle of the full bounding box, e.g. latitudes 46 to 48 give 47; with neither it
            // stays null.
            if (rows.points) {
                cenLat = rows.sumLat / double(rows.points);
                cenLon = rows.sumLon / double(rows.points);
            } else if (rows.minLat && rows.maxLat && rows.minLon && rows.maxLon) {
                cenLat = (*rows.minLat + *rows.maxLat) / 2;
                cenLon = (*rows.minLon + *rows.maxLon) / 2;
            }
            // bounds where the rows give an extent, not a single point
            if (rows.minLat && rows.maxLat && rows.minLon && rows.maxLon &&
                (*rows.minLat < *rows.maxLat || *rows.minLon < *rows.maxLon)) {
                minLat = rows.minLat;
                maxLat = rows.maxLat;
                minLon = rows.minLon;
                maxLon = rows.maxLon;
            }
            // A parent of 0 is written as null, so the level has no upward locality.
            parent = insert(QStringLiteral("insert into localityt (loc_name,upward,cen_lat,cen_lon,min_lat,max_lat,min_lon,max_lon,"
                                           "date_added,letre_user,letre_dat,import_batch) values (%1,%2,%3,%4,%5,%6,%7,%8,"
                                           "current_date,%9,localtimestamp,%10) returning locality_id as id")
                                .arg(db::quote(level), parent ? QString::number(parent) : QStringLiteral("null"),
                                     num(cenLat), num(cenLon), num(minLat), num(maxLat), num(minLon), num(maxLon), user_)
                                .arg(batch_));
            // Remembered so that later paths through this prefix reuse the level instead of
            // inserting it again.
            levels_.insert(path, parent);
        }
        return parent;
    }

    int created() const { return created_; }

private:
    // Each statement must return a column named id; every call counts one created entry, samplers
    // and locality levels included.
    int insert(const QString& sql)
    {
        ++created_;
        return c_.open(sql).row(0).toInt(QStringLiteral("id"));
    }

    db::Connection& c_;
    QString batch_, user_;
    QHash<QString, int> levels_;         // "parent/level/level" -> the locality made for it
    QHash<QString, NewLocality> below_;  // "parent/level/level" -> the rows of every path through it
    int created_ = 0;
};

}  // namespace

// True as soon as any choice is Create; an empty choice list gives false, and runImport then skips
// its first reading of the file.
bool createsEntries(const ImportSettings& settings)
{
    for (const NameChoice& ch : settings.choices)
        if (ch.kind == NameChoice::Create) return true;
    return false;
}

int createChosenEntries(db::Connection& c, ImportSettings& settings, const CheckSummary& need, const QSet<QString>& needed,
                        int batch, int userId)
{
    // The distinct element codes of every chemical column, in column order, each given to every
    // new method.
    QList<int> elements;
    for (const ColumnTarget& t : settings.columns)
        if (t.field == Field::Chemical && !elements.contains(t.elemKod)) elements << t.elemKod;
    Creator creator(c, batch, userId);
    // in the order the check met them, so that the keys follow the file
    QList<std::pair<int, QString>> order;
    // Placeholders carry a rank per key; negating it and sorting ascending puts the highest rank
    // first, with ties broken by key.
    for (auto p = need.placeholders.cbegin(); p != need.placeholders.cend(); ++p) order.append({-p.value(), p.key()});
    std::sort(order.begin(), order.end());
    // A key is wanted only when its choice is Create and some valid row needs it.
    const auto wanted = [&](const QString& key) {
        const auto ch = settings.choices.constFind(key);
        return ch != settings.choices.constEnd() && ch->kind == NameChoice::Create && needed.contains(key);
    };
    // Every wanted locality path is gathered before any is created, so a shared level's centre and
    // bounds cover the rows of every path through it.
    for (auto n = need.newLocalities.cbegin(); n != need.newLocalities.cend(); ++n)
        if (wanted(n.key())) creator.gather(*n);
    for (const auto& [rank, key] : order) {
        Q_UNUSED(rank);
        const auto ch = settings.choices.find(key);
        if (ch == settings.choices.end() || ch->kind != NameChoice::Create) continue;
        if (!needed.contains(key)) continue;  // only faulty rows name it
        const NameIssue issue = need.names.value(key);
        int id = 0;
        // A Locality key with no newLocalities entry is left with id 0.
        if (issue.field == Field::Locality) {
            const auto n = need.newLocalities.constFind(key);
            if (n != need.newLocalities.constEnd()) id = creator.locality(*n);
        } else {
            id = creator.entry(issue.field, issue.name, elements);
        }
        // Only a nonzero id turns the choice into a pick; otherwise it stays Create, and runImport
        // makes a row that still lists it in creates faulty.
        if (id) *ch = NameChoice{NameChoice::Pick, id};
    }
    return creator.created();
}

// An anonymous PL/pgSQL block deletes each batch row in its own exception block. Rows are ordered
// by table name and then by id descending, so within a table higher ids go first. A foreign key
// violation is swallowed, which leaves that row in place while the loop goes on.
void deleteCreatedEntries(db::Connection& c, int batch)
{
    // Entry by entry, newest first (a locality's new levels below it go before
    // it); one that another record refers to by now stays.
    c.exec(QStringLiteral(
               "do $$ declare r record; begin"
               " for r in select 'localityt' as t,'locality_id' as k,locality_id as id from localityt where import_batch=%1"
               "  union all select 'geo_un','geo_id',geo_id from geo_un where import_batch=%1"
               "  union all select 'artefactt','art_id',art_id from artefactt where import_batch=%1"
               "  union all select 'metodt','metod_id',metod_id from metodt where import_batch=%1"
               "  union all select 'labort','labor_kod',labor_kod from labort where import_batch=%1"
               "  union all select 'szemelyt','nev_kod',nev_kod from szemelyt where import_batch=%1"
               "  union all select 'colort','color_id',color_id from colort where import_batch=%1"
               "  union all select 'munsellt','munsell_id',munsell_id from munsellt where import_batch=%1"
               "  order by 1,3 desc loop"
               "  begin execute format('delete from %I where %I=$1',r.t,r.k) using r.id;"
               "  exception when foreign_key_violation then null; end;"
               " end loop; end $$")
               .arg(batch));
}

}  // namespace exchange
