/*
 * Resolves the names an import row gives into ids. A name is looked up in a list's `NameIndex`; a
 * locality is matched as a slash-separated path against `localityParent`. A name without a single
 * match is settled by the user's choice under its `choiceKey`. Otherwise the row gets a fault and
 * the summary a `NameIssue`. "Create" choices get negative placeholder ids that all rows with the
 * same key share, and a locality to be created collects the coordinates of its rows in a
 * `NewLocality`.
 */
#include "exchange/import/importcheck.h"

#include "core/numinput.h"

#include <QCoreApplication>

// The check's reading of names: an entry of a list, a path down the locality
// tree, and what the user chose for a name the lists lack or hold twice.

namespace exchange {
namespace {

// Translations use the "Import" context.
QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

}  // namespace

// Example: `SamplerInstitute` with " Geo Lab " gives the number of `Institute`, a tab, then "geo
// lab". Fields that share a list, and names differing only in case or surrounding space, share one
// key and so one choice.
QString choiceKey(Field f, const QString& name)
{
    return QString::number(int(listOf(f))) + QLatin1Char('\t') + name.trimmed().toLower();
}

Field listOf(Field f)
{
    // Fields that read the same list are folded onto that list's field.
    switch (f) {
    case Field::SamplerInstitute:
    case Field::StorageInstitute:
    case Field::IsotopeInstitute: return Field::Institute;
    case Field::StoragePerson: return Field::Sampler;
    default: return f;
    }
}

bool creatable(Field f)
{
    switch (listOf(f)) {
    case Field::Locality:
    case Field::GeoUnit:
    case Field::Artefact:
    case Field::Method:
    case Field::Institute:
    case Field::Sampler:
    case Field::Colour:
    case Field::Munsell: return true;
    default: return false;
    }
}

// Returns an empty reason for every list other than types and RAL.
QString whyNotCreatable(Field f)
{
    switch (listOf(f)) {
    case Field::Type:
        return tr("The types are fixed: the identification page's rules know geological, archaeological and other samples only.");
    case Field::Ral:
        return tr("A RAL entry needs its colour's name, which the file does not give: add the number in the RAL list, then check again.");
    default: return {};
    }
}

void NewLocality::add(std::optional<double> lat, std::optional<double> lon, std::optional<double> lat0,
                      std::optional<double> lat1, std::optional<double> lon0, std::optional<double> lon1)
{
    // `rows` counts every row of the new locality, `points` only the rows that give both latitude
    // and longitude.
    ++rows;
    const auto widen = [](std::optional<double>& low, std::optional<double>& high, std::optional<double> a,
                          std::optional<double> b) {
        for (std::optional<double> v : {a, b}) {
            if (!v) continue;
            if (!low || *v < *low) low = v;
            if (!high || *v > *high) high = v;
        }
    };
    // The sums give the mean point later. Example: points (10, 20) and (12, 18) give latitude
    // bounds 10..12 and longitude bounds 18..20.
    if (lat && lon) {
        ++points;
        sumLat += *lat;
        sumLon += *lon;
        // several points: their extent is the bounds
        widen(minLat, maxLat, lat, std::nullopt);
        widen(minLon, maxLon, lon, std::nullopt);
    }
    // Bounds a row gives widen the extent as well; missing values are skipped.
    widen(minLat, maxLat, lat0, lat1);
    widen(minLon, maxLon, lon0, lon1);
}

// Adds the counts and sums, and widens each bound by the other's. A missing bound on either side
// leaves the other side's value.
void NewLocality::merge(const NewLocality& o)
{
    rows += o.rows;
    points += o.points;
    sumLat += o.sumLat;
    sumLon += o.sumLon;
    const auto widen = [](std::optional<double>& mine, std::optional<double> theirs, bool low) {
        if (theirs && (!mine || (low ? *theirs < *mine : *theirs > *mine))) mine = theirs;
    };
    widen(minLat, o.minLat, true);
    widen(maxLat, o.maxLat, false);
    widen(minLon, o.minLon, true);
    widen(maxLon, o.maxLon, false);
}

void ImportCheck::listName(Field f, const QString& name, int found, int column, CheckedRow& row, const QString& message)
{
    // Issues are keyed by `choiceKey`, so fields sharing a list pile into one issue. `found` holds
    // the last call's count.
    NameIssue& issue = summary_.names[choiceKey(f, name)];
    issue.field = listOf(f);
    issue.name = name;
    issue.found = found;
    if (issue.lastRow != row.number) ++issue.rows;  // a row that gives it in two fields counts once
    issue.lastRow = row.number;
    // An empty message means the name was settled by a choice: it is counted, but no fault is
    // added.
    if (message.isEmpty()) return;
    // Unknown names are tallied under the caption of the field itself, not of its list.
    if (!found) summary_.unknown[fieldCaption(f)][name] += 1;
    row.faults.append({column, message});
}

// Returns false when no choice exists for the name, and for a Pick whose id is 0. Otherwise it
// sets `*id` and returns true.
bool ImportCheck::chosen(Field f, const QString& name, int column, CheckedRow& row, int* id)
{
    const QString key = choiceKey(f, name);
    const auto c = settings_.choices.constFind(key);
    if (c == settings_.choices.constEnd()) return false;
    switch (c->kind) {
    case NameChoice::Pick:
        *id = c->id;
        return c->id != 0;
    case NameChoice::Create: {
        // A Create choice on a list that can't grow counts as no choice.
        if (!creatable(f)) return false;
        auto p = summary_.placeholders.constFind(key);
        // Placeholders count down by key: the first created name gets -1, the second -2, and every
        // later row with the same key reuses its id.
        if (p == summary_.placeholders.constEnd()) p = summary_.placeholders.insert(key, -1 - int(summary_.placeholders.size()));
        *id = *p;
        // A row lists each key it creates only once.
        if (!row.creates.contains(key)) row.creates << key;
        return true;
    }
    case NameChoice::LeaveOut:
        row.faults.append({column, tr("%1 \"%2\": its rows are left out, as chosen.").arg(fieldCaption(f), name)});
        *id = 0;
        return true;
    }
    return false;
}

int ImportCheck::resolve(const NameIndex& index, Field f, const QString& name, int column, CheckedRow& row)
{
    // An empty name gives 0 and records no issue.
    if (name.isEmpty()) return 0;
    const QString plain = withoutReference(name);
    const QList<int> ids = index.find(plain);
    // A single match returns at once, without any entry in the summary.
    if (ids.size() == 1) return ids.first();
    int id = 0;
    const bool decided = chosen(f, plain, column, row, &id);
    const QString message = decided         ? QString()
                            : ids.isEmpty() ? tr("%1 \"%2\" is not in the list.").arg(fieldCaption(f), plain)
                                            : tr("%1 \"%2\" is in the list %3 times.").arg(fieldCaption(f), plain).arg(ids.size());
    // Names settled by a choice are recorded too, with an empty message, so the summary still
    // lists them.
    listName(f, plain, int(ids.size()), column, row, message);
    return id;
}

namespace {

// the localities a path names, matched from its last level up (its first level
// need not be at the top of the tree)
QList<int> matchPath(const ImportLookups& l, const QStringList& parts)
{
    QList<int> found;
    // Starts from every locality named like the last level and walks up its parents. Example: for
    // "A / B / C", only a C whose parent is named B and grandparent A is kept.
    for (int id : l.localities.find(parts.last())) {
        int up = l.localityParent.value(id);
        bool fits = true;
        for (qsizetype i = parts.size() - 2; i >= 0 && fits; --i) {
            // A parent of 0 ends the tree, so a path longer than the branch does not fit.
            fits = up && l.localities.find(parts[i]).contains(up);
            up = l.localityParent.value(up);
        }
        if (fits) found << id;
    }
    return found;
}

}  // namespace

std::optional<double> ImportCheck::coordinate(const QStringList& cells, Field f, double limit, CheckedRow& row)
{
    int col = -1;
    const QString t = text(cells, f, &col);
    // An empty cell gives no coordinate and no fault.
    if (t.isEmpty()) return std::nullopt;
    core::NumberRule rule;
    rule.label = fieldCaption(f);
    rule.min = -limit;
    rule.max = limit;
    // With the decimal comma on, commas become points only when the text has no point. "47,5" is
    // read as 47.5, while "1.234,5" is passed on unchanged. The value must lie within ±limit.
    const core::CheckedNumber n = core::checkNumber(settings_.decimalComma && !t.contains(u'.') ? QString(t).replace(u',', u'.') : t, rule);
    if (!n.ok) {
        row.faults.append({col, n.message});
        return std::nullopt;
    }
    return n.value;
}

int ImportCheck::resolveLocality(const QString& name, int column, CheckedRow& row, const QStringList& cells)
{
    // a path from the top of the tree down: "CRATON / BELT / FORMATION"
    QStringList parts;
    // Empty and blank levels are dropped, and each level is trimmed.
    for (const QString& p : withoutReference(name).split(u'/', Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) parts << p.trimmed();
    if (parts.isEmpty()) return 0;
    const QList<int> found = matchPath(lookups_, parts);
    if (found.size() == 1) return found.first();
    const QString plain = parts.join(QStringLiteral(" / ")).simplified();
    // the deepest level the tree has, under which the missing ones would go
    int deepest = 0;
    qsizetype missingFrom = 0;
    // Runs only when the whole path has no match, dropping levels from the end until a prefix
    // matches. Example: for "A / B / X" with "A / B" unique, `deepest` is B's id, `missingFrom` is
    // 2 and the level to create is "X". With no prefix matching at all, `deepest` stays 0 and the
    // whole path would go at the top.
    for (qsizetype k = parts.size() - 2; found.isEmpty() && k >= 0; --k) {
        const QList<int> upper = matchPath(lookups_, parts.mid(0, k + 1));
        if (upper.isEmpty()) continue;
        if (upper.size() == 1) {
            deepest = upper.first();
            missingFrom = k + 1;
        } else {
            missingFrom = -1;  // the upper levels are ambiguous: nothing can be created under them
        }
        break;
    }
    const QString key = choiceKey(Field::Locality, plain);
    const auto choice = settings_.choices.constFind(key);
    // Creating needs no match for the whole path and a prefix that is unique, or none.
    const bool canCreate = found.isEmpty() && missingFrom >= 0;
    int id = 0;
    bool decided = false;
    // A Create choice that can't apply counts as no choice, so the row gets its fault.
    if (choice != settings_.choices.constEnd() && (choice->kind != NameChoice::Create || canCreate))
        decided = chosen(Field::Locality, plain, column, row, &id);
    if (decided && choice->kind == NameChoice::Create) {
        // the place counts once the whole row has passed (ImportCheck::check)
        NewLocality& n = summary_.newLocalities[key];
        n.parent = deepest;
        n.levels = parts.mid(missingFrom);
        row.newLocality = key;
        // Coordinates are checked here against ±90 and ±180, and bad ones become faults on the
        // row.
        row.place = {coordinate(cells, Field::Latitude, 90, row), coordinate(cells, Field::Longitude, 180, row),
                     coordinate(cells, Field::MinLatitude, 90, row), coordinate(cells, Field::MaxLatitude, 90, row),
                     coordinate(cells, Field::MinLongitude, 180, row), coordinate(cells, Field::MaxLongitude, 180, row)};
    }
    QString message;
    // A single-level name gets the same messages as the plain lists.
    if (!decided && parts.size() == 1) {
        message = found.isEmpty() ? tr("%1 \"%2\" is not in the list.").arg(fieldCaption(Field::Locality), plain)
                                  : tr("%1 \"%2\" is in the list %3 times.").arg(fieldCaption(Field::Locality), plain).arg(found.size());
    } else if (!decided && found.isEmpty()) {
        message = tr("Locality \"%1\" is not in the locality tree.").arg(plain);
        // The message also names the deepest level that was found.
        if (deepest) message += QLatin1Char(' ') + tr("Found down to \"%1\".").arg(parts.value(missingFrom - 1));
    } else if (!decided) {
        message = tr("Locality \"%1\" is in the tree %2 times.").arg(plain).arg(found.size());
    }
    listName(Field::Locality, plain, int(found.size()), column, row, message);
    NameIssue& issue = summary_.names[key];
    if (deepest) issue.deepest = parts.value(missingFrom - 1);
    // A found of -1 marks a name that can only be picked or left out.
    if (missingFrom < 0) issue.found = -1;  // ambiguous above: pick or leave out
    return id;
}

}  // namespace exchange
