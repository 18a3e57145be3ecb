/*
 * Checks an imported table row by row before anything is written, and fills each checked row with
 * the values the import will store. autoSettings maps header cells to fields through matchHeader,
 * settingsProblems reports what blocks a check, and an ImportCheck built from the lookups,
 * settings and header is then called once per row through check(). check() runs the width and NUL
 * tests, then the sample (or sample key), analysis, chemical and isotope checks, and collects
 * faults in the row and counts in summary_. The ImportCheck holds the lookups and settings by
 * reference, so they must outlive it. seenPlaces_, seenIdents_ and summary_ carry over from row to
 * row, so rows must go through one ImportCheck in file order for duplicates within the file to be
 * found.
 */
#include "exchange/import/importcheck.h"

#include "core/extident.h"
#include "core/messages.h"
#include "core/numinput.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace exchange {
namespace {

// Every message uses the "Import" translation context.
QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

// decimal places of a plain number's text, for the agreement of two columns
int decimals(const QString& text)
{
    // The first '.' is used, or else the first ','. For "51.20" the dot is at 2 and the size is 5,
    // giving 2 decimals; "512" gives 0.
    qsizetype dot = text.indexOf(u'.');
    if (dot < 0) dot = text.indexOf(u',');
    return dot < 0 ? 0 : int(text.size() - dot - 1);
}

// The common cell, digits with at most one point ("51.20", "512", ".5"), read
// without the allocations of the shared rule; it is a number that rule accepts
// with the same value (both round the decimal to the nearest double). Every
// other text goes through the shared rule.
bool plainDecimal(QStringView t, double* value)
{
    // The 40-character limit matches buf, so the copy below can never write past it; longer text
    // goes to the shared rule.
    if (t.isEmpty() || t.size() > 40) return false;
    char buf[40];
    bool digit = false, dot = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Each character must be a digit or the first point. A sign, a comma, a space or a second
        // point returns false, so only ASCII reaches the char copy.
        const char16_t u = t[i].unicode();
        if (u >= u'0' && u <= u'9') digit = true;
        else if (u == u'.' && !dot) dot = true;
        else return false;
        buf[i] = char(u);
    }
    // A lone "." has no digit and is refused here.
    if (!digit) return false;
    // from_chars must succeed and consume the whole text, and the value must be finite; otherwise
    // the shared rule decides.
    const auto [end, ec] = std::from_chars(buf, buf + t.size(), *value);
    return ec == std::errc() && end == buf + t.size() && std::isfinite(*value);
}

// a field and, for an analysis field, its group: one key
int fieldSlot(Field f, int group) { return int(f) * 1000 + group; }

}  // namespace

QSet<int> CheckSummary::uncoveredElements() const
{
    // Every method's uncovered elements are merged into one set.
    QSet<int> all;
    for (const QSet<int>& s : uncovered) all.unite(s);
    return all;
}

QString placeKey(const QString& name, int locality, int artefact)
{
    // The name is trimmed and lower-cased, so matching ignores case and surrounding spaces. A
    // nonzero artefact wins over the locality: (" Rock A ", 3, 0) gives "rock a|L3", and ("x", 3,
    // 7) gives "x|A7".
    return name.trimmed().toLower() + (artefact ? QStringLiteral("|A%1").arg(artefact) : QStringLiteral("|L%1").arg(locality));
}

NumberCell readNumberCell(const QString& text, bool decimalComma, const QString& label, bool negative)
{
    NumberCell c;
    // The fast path reads the untrimmed text, so " 5" or "-1" fall through to the steps below.
    if (plainDecimal(text, &c.value)) {
        c.state = NumberCell::Value;
        return c;
    }
    QString t = text.trimmed();
    const QString lower = t.toLower();
    // c's default state is Missing, so empty text, "-", "n.a." and "na" store nothing.
    if (t.isEmpty() || t == u"-" || lower == u"n.a." || lower == u"na") return c;
    if (lower == u"n.d." || lower == u"nd" || lower == u"n.d" || lower == u"bdl") {
        c.state = NumberCell::NotDetermined;
        return c;
    }
    // Anything starting with '<' counts as below detection, whatever follows, and is never parsed.
    if (t.startsWith(u'<')) {
        c.state = NumberCell::BelowDetection;
        return c;
    }
    // A comma becomes a point only when the text has no point: "0,5" becomes "0.5", while
    // "1.234,5" is left as it is for the rule to judge.
    if (decimalComma && !t.contains(u'.')) t.replace(u',', u'.');
    core::NumberRule rule;
    rule.label = label;
    // Unless negative values are asked for, the rule's minimum is set to 0.
    if (!negative) rule.min = 0;
    rule.exponent = true;
    const core::CheckedNumber n = core::checkNumber(t, rule);
    if (!n.ok) {
        c.state = NumberCell::Bad;
        c.message = n.message;
        return c;
    }
    c.state = NumberCell::Value;
    c.value = n.value;
    return c;
}

QDate readDate(const QString& text)
{
    const QString t = text.trimmed();
    // The formats are tried in this order and the first valid one wins: "04.03.2021" reaches
    // "dd.MM.yyyy" (4 March 2021), and "4.3.2021" reaches "d.M.yyyy".
    for (const char* f : {"yyyy-MM-dd", "yyyy.MM.dd", "dd.MM.yyyy", "yyyy.MM.dd.", "d.M.yyyy", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

ImportSettings autoSettings(ImportKind kind, const QStringList& header, const QList<Element>& elements,
                            const QList<IsotopeKind>& isotopes)
{
    // One ColumnTarget is pushed per header cell, in order, so an index into s.columns is the
    // column's index.
    ImportSettings s;
    s.kind = kind;
    QSet<Field> taken;
    for (const QString& h : header) {
        ColumnTarget t = matchHeader(h, elements, isotopes);
        // An error column whose header names no isotope takes the isotope of the column just
        // before it. If that column is not an Isotope column, including one already reset to None,
        // the error column becomes None.
        if (t.field == Field::IsotopeError && !t.elemKod) {
            // a bare "+-" or "2SE" is the error of the isotope column before it
            const ColumnTarget* before = s.columns.empty() ? nullptr : &s.columns.back();
            if (before && before->field == Field::Isotope) {
                t.elemKod = before->elemKod;
                t.elemName = before->elemName;
                t.radiogenic = before->radiogenic;
            } else {
                t = ColumnTarget();
            }
        }
        // Any other field is kept only for its first column; a later column matching the same
        // field becomes None. Chemical and isotope columns may repeat, and checkValues and
        // settingsProblems deal with the repeats.
        if (t.field != Field::Chemical && t.field != Field::None && t.field != Field::Isotope && t.field != Field::IsotopeError) {
            if (taken.contains(t.field)) t = ColumnTarget();
            else taken.insert(t.field);
        }
        s.columns.push_back(t);
    }
    // A NewSamples import with no type column gets the constant "Geological" for every row.
    if (kind == ImportKind::NewSamples && !taken.contains(Field::Type)) s.constants.insert(Field::Type, QStringLiteral("Geological"));
    return s;
}

QList<int> analysisGroups(const ImportSettings& settings)
{
    QList<int> groups;
    for (const ColumnTarget& t : settings.columns)
        if (isAnalysisField(t.field) && !groups.contains(t.group)) groups << t.group;
    for (auto g = settings.groupConstants.cbegin(); g != settings.groupConstants.cend(); ++g)
        if (!groups.contains(g.key())) groups << g.key();
    if (groups.isEmpty()) groups << 0;
    std::sort(groups.begin(), groups.end());
    return groups;
}

QStringList settingsProblems(const QStringList& header, const ImportSettings& settings)
{
    QStringList out;
    QHash<QString, int> seen;
    for (int c = 0; c < header.size(); ++c) {
        // Headers are compared trimmed and case-free; empty headers are skipped. "SiO2" in columns
        // 3 and 7 (indices 2 and 6) is reported as "columns 3 and 7".
        const QString h = header[c].trimmed();
        if (h.isEmpty()) continue;
        if (seen.contains(h.toLower()))
            out << tr("The header \"%1\" is used twice (columns %2 and %3).").arg(h).arg(seen.value(h.toLower()) + 1).arg(c + 1);
        else
            seen.insert(h.toLower(), c);
    }
    QHash<int, int> given;  // field and group -> the first column
    QHash<int, int> isotopeValue, isotopeError;
    bool chemical = false;
    for (int c = 0; c < int(settings.columns.size()); ++c) {
        const ColumnTarget& t = settings.columns[c];
        const Field f = t.field;
        if (f == Field::Chemical || f == Field::Isotope) chemical = true;
        // An isotope value and an isotope error may each come from only one column per isotope
        // code; a later one is reported against the first.
        if (f == Field::Isotope || f == Field::IsotopeError) {
            QHash<int, int>& seen = f == Field::Isotope ? isotopeValue : isotopeError;
            if (seen.contains(t.elemKod))
                out << tr("Columns %1 and %2 both give %3 of %4.").arg(seen.value(t.elemKod) + 1).arg(c + 1).arg(fieldCaption(f), t.elemName);
            else
                seen.insert(t.elemKod, c);
        }
        // Other fields may have one column per slot. Analysis fields get one slot per group, so
        // Method in groups 0 and 1 is allowed, while Name twice is not.
        if (f == Field::None || f == Field::Chemical || f == Field::Isotope || f == Field::IsotopeError) continue;
        const int slot = fieldSlot(f, isAnalysisField(f) ? t.group : 0);
        if (given.contains(slot))
            out << tr("Columns %1 and %2 both give %3.").arg(given.value(slot) + 1).arg(c + 1).arg(fieldCaption(f));
        else
            given.insert(slot, c);
    }
    // An error column is reported when no value column gives its isotope code.
    for (auto e = isotopeError.cbegin(); e != isotopeError.cend(); ++e)
        if (!isotopeValue.contains(e.key())) out << tr("Column %1 gives the +- of an isotope no column gives.").arg(e.value() + 1);
    for (Field f : {Field::IsotopeInstitute, Field::IsotopeDate})
        if (isotopeValue.isEmpty() && given.contains(fieldSlot(f, 0)))
            out << tr("Column %1 gives the %2, but no column gives an isotope value.").arg(given.value(fieldSlot(f, 0)) + 1).arg(fieldCaption(f).toLower());
    // A new sample needs a name column. An analysis needs a key or name column, plus at least one
    // chemical or isotope column.
    if (settings.kind == ImportKind::NewSamples && !given.contains(fieldSlot(Field::Name, 0)))
        out << tr("No column gives the sample's name.");
    if (settings.kind == ImportKind::Analyses && !given.contains(fieldSlot(Field::SampleKey, 0)) && !given.contains(fieldSlot(Field::Name, 0)))
        out << tr("No column gives the sample key or the sample's name.");
    if (settings.kind == ImportKind::Analyses && !chemical) out << tr("No column gives a chemical value.");
    return out;
}

ImportCheck::ImportCheck(const ImportLookups& lookups, const ImportSettings& settings, const QStringList& header)
    : lookups_(lookups), settings_(settings), header_(header), groups_(analysisGroups(settings))
{
    // The slot rule and the skipped fields match settingsProblems, so when two columns give one
    // slot, the first is the one read.
    for (int c = 0; c < int(settings_.columns.size()); ++c) {
        const ColumnTarget& t = settings_.columns[c];
        if (t.field == Field::None || t.field == Field::Chemical || t.field == Field::Isotope || t.field == Field::IsotopeError) continue;
        const int slot = fieldSlot(t.field, isAnalysisField(t.field) ? t.group : 0);
        if (!columnOf_.contains(slot)) columnOf_.insert(slot, c);
    }
}

QString ImportCheck::text(const QStringList& cells, Field f, int* column, int group) const
{
    // Non-analysis fields always use group 0, and the default group -1 also becomes 0.
    const int g = isAnalysisField(f) ? std::max(group, 0) : 0;
    *column = columnOf_.value(fieldSlot(f, g), -1);
    // A column's cell wins, even when it is empty. Then comes the group's constant (analysis
    // fields only), then the global constant. For example, Method in group 1 with no column and
    // groupConstants[1][Method] "XRF" gives "XRF".
    if (*column >= 0) return cells.value(*column).trimmed();
    if (isAnalysisField(f)) {
        const QString v = settings_.groupConstants.value(g).value(f).trimmed();
        if (!v.isEmpty()) return v;
    }
    return settings_.constants.value(f).trimmed();
}

CheckedRow ImportCheck::check(qint64 number, const QStringList& cells)
{
    CheckedRow row;
    row.number = number;
    const qsizetype width = header_.size();
    // A short row is faulted but still checked. A long row is faulted only when an extra cell
    // holds text, at the first such cell, so trailing empty cells pass.
    if (cells.size() < width) {
        row.faults.append({-1, tr("The row has %1 cells, the header %2.").arg(cells.size()).arg(width)});
    } else {
        for (qsizetype c = width; c < cells.size(); ++c)
            if (!cells[c].trimmed().isEmpty()) {
                row.faults.append({int(c), tr("The row has %1 cells, the header %2.").arg(cells.size()).arg(width)});
                break;
            }
    }
    // No text column can hold a NUL: the row is refused as a whole, with one fault
    // naming its cells, before any other check reads them (and before a name
    // holding one reaches the choices of unknown names)
    QStringList withNul;
    int nulColumn = -1;
    for (qsizetype c = 0; c < cells.size() && c < width; ++c)
        if (cells[c].contains(QChar(0))) {
            withNul << QLatin1Char('"') + header_[c] + QLatin1Char('"');
            // nulColumn names the column only when exactly one cell holds a NUL; with two or more,
            // the fault belongs to the whole row.
            nulColumn = withNul.size() == 1 ? int(c) : -1;
        }
    if (!withNul.isEmpty()) {
        row.faults.append({nulColumn, tr("A NUL character, which the database cannot store, in %1.").arg(withNul.join(QStringLiteral(", ")))});
        // The row counts as faulty and returns before summary_.good, the analyses or any locality
        // tally.
        ++summary_.faulty;
        return row;
    }
    if (settings_.kind == ImportKind::NewSamples) checkSample(cells, row);
    else {
        int col = -1;
        const QString key = text(cells, Field::SampleKey, &col);
        if (col >= 0) {
            bool ok = false;
            const int id = key.toInt(&ok);
            // The key must parse as an integer and be among the known sample keys.
            if (!ok || !lookups_.sampleKeys.contains(id))
                row.faults.append({col, tr("No sample has the key \"%1\".").arg(key)});
            else
                row.sampleId = id;
        } else {
            checkSample(cells, row);  // name with locality or artefact, matched below
        }
    }
    // checkAnalysis must run before checkValues, which indexes row.analyses and reads each
    // analysis's method.
    checkAnalysis(cells, row);
    checkValues(cells, row);
    checkIsotopes(cells, row);
    // Only rows without faults add their place to the tally of the locality the import creates.
    if (row.ok()) {
        ++summary_.good;
        if (!row.newLocality.isEmpty()) {
            const auto& p = row.place;
            summary_.newLocalities[row.newLocality].add(p[0], p[1], p[2], p[3], p[4], p[5]);
        }
    } else {
        ++summary_.faulty;
    }
    return row;
}

void ImportCheck::checkSample(const QStringList& cells, CheckedRow& row)
{
    const bool creating = settings_.kind == ImportKind::NewSamples;
    int col = -1;
    // A bracketed reference after the name is cut off before the name is checked or matched.
    row.name = withoutReference(text(cells, Field::Name, &col));
    if (row.name.isEmpty()) row.faults.append({col, msg::sampleNameMissing});
    const int nameCol = col;

    int locCol = -1, artCol = -1;
    const QString locality = text(cells, Field::Locality, &locCol);
    // The locality is resolved before the artefact, so each one's faults and choices come in that
    // order.
    row.locality = resolveLocality(locality, locCol, row, cells);
    const QString artefact = text(cells, Field::Artefact, &artCol);
    row.artefact = resolve(lookups_.artefacts, Field::Artefact, artefact, artCol, row);

    if (creating) {
        int typeCol = -1;
        const QString type = text(cells, Field::Type, &typeCol);
        if (type.isEmpty()) row.faults.append({typeCol, tr("The sample's type is missing.")});
        else row.type = resolve(lookups_.types, Field::Type, type, typeCol, row);
        // the identification page's rules: a geological sample has a locality,
        // an archaeological one an artefact (an unknown name was reported above)
        if (row.type == 1 && locality.isEmpty())
            row.faults.append({locCol, msg::localityNameMissing});
        if (row.type == 2 && artefact.isEmpty())
            row.faults.append({artCol, msg::artefactEmpty});
        // A type-1 sample keeps no artefact, and a type-3 sample keeps neither place. otherType is
        // read only for type 3.
        if (row.type == 1) row.artefact = 0;
        if (row.type == 3) row.locality = row.artefact = 0;
        row.otherType = row.type == 3 ? text(cells, Field::OtherType, &col) : QString();
        row.shortDescription = text(cells, Field::ShortDescription, &col);
        row.description = text(cells, Field::Description, &col);
        int geoCol = -1;
        const QString unit = text(cells, Field::GeoUnit, &geoCol);
        row.geoUnit = resolve(lookups_.geoUnits, Field::GeoUnit, unit, geoCol, row);
        const QString date = text(cells, Field::SampleDate, &col);
        if (!date.isEmpty()) {
            const QDate d = readDate(date);
            if (d.isValid()) row.sampleDate = d;
            else row.faults.append({col, tr("\"%1\" is not a date (2021-03-04, 2021.03.04 or 04.03.2021).").arg(date)});
        }
        // Persons, institutes, colours, RAL and the identifier are checked only when samples are
        // created.
        checkSampleRefs(cells, row);
    }
    // With no name or no resolved place there is nothing to match. The extra fault is added only
    // for an analysis import whose mapping has neither a locality nor an artefact column.
    if (row.name.isEmpty() || (!row.locality && !row.artefact)) {
        if (!creating && !row.name.isEmpty() && locCol < 0 && artCol < 0)
            row.faults.append({nameCol, tr("A sample is matched by its name together with its locality or artefact.")});
        return;
    }
    // The artefact is used for type 2, or when there is no locality. With both locality 12 and
    // artefact 7 on a type-0 row, the key is "name|L12".
    const bool byArtefact = row.artefact && (row.type == 2 || !row.locality);
    const QString place = placeKey(row.name, byArtefact ? 0 : row.locality, byArtefact ? row.artefact : 0);
    const QList<int> existing = lookups_.samplesByPlace.value(place);
    if (creating) {
        // A new sample must be unique both in the database and among earlier rows. The first row
        // keeps the place, and later rows name it.
        if (!existing.isEmpty())
            row.faults.append({nameCol, tr("A sample of this name and place is already in the database (key %1).").arg(existing.first())});
        const auto seen = seenPlaces_.constFind(place);
        if (seen != seenPlaces_.constEnd())
            row.faults.append({nameCol, tr("Row %1 of the file has the same name and place.").arg(*seen)});
        else
            seenPlaces_.insert(place, row.number);
    } else if (existing.size() == 1) {
        row.sampleId = existing.first();
    } else if (existing.isEmpty()) {
        row.faults.append({nameCol, tr("The row matches no sample.")});
    } else {
        row.faults.append({nameCol, tr("The row matches %1 samples.").arg(existing.size())});
    }
}

void ImportCheck::checkSampleRefs(const QStringList& cells, CheckedRow& row)
{
    int col = -1;
    // col is captured by reference, so after each look it holds that field's column for resolve
    // and for the faults below.
    const auto look = [&](const NameIndex& index, Field f) {
        const QString name = text(cells, f, &col);
        return resolve(index, f, name, col, row);
    };
    row.sampler = look(lookups_.persons, Field::Sampler);
    row.samplerInstitute = look(lookups_.institutes, Field::SamplerInstitute);
    row.storagePerson = look(lookups_.persons, Field::StoragePerson);
    row.storageInstitute = look(lookups_.institutes, Field::StorageInstitute);
    row.colour = look(lookups_.colours, Field::Colour);
    row.munsell = look(lookups_.munsells, Field::Munsell);
    // a RAL number is its entry's key; one the list lacks is listed for a choice
    const QString ral = text(cells, Field::Ral, &col);
    if (!ral.isEmpty()) {
        bool ok = false;
        // "RAL 9010" or "ral9010" gives 9010 once "RAL" is removed without regard to case. The
        // number is taken directly only when the list holds it.
        const int n = QString(ral).remove(QStringLiteral("RAL"), Qt::CaseInsensitive).trimmed().toInt(&ok);
        if (ok && lookups_.ralNumbers.contains(n)) {
            row.ral = n;
        } else {
            int id = 0;
            // row.ral stays 0 unless a choice supplied an id. The message is empty when the choice
            // decided the name.
            const bool decided = chosen(Field::Ral, ral, col, row, &id);
            row.ral = id;
            listName(Field::Ral, ral, 0, col, row,
                     decided ? QString() : tr("%1 \"%2\" is not in the list.").arg(fieldCaption(Field::Ral), ral));
        }
    }
    // the identifier by the rule every window applies, unique in the database and the file
    const core::ExternalId id = core::checkExternalId(text(cells, Field::SampleIdent, &col));
    if (!id.ok()) {
        row.faults.append({col, id.message});
    } else if (!id.empty()) {
        const QString key = core::identifierKey(id.stored);
        const auto holder = lookups_.identHolders.constFind(key);
        const auto seen = seenIdents_.constFind(key);
        // The identifier is checked against the database's holders first, then against earlier
        // rows of the file. Only a new key is remembered, and the stored form goes into the row
        // even when it is faulted.
        if (holder != lookups_.identHolders.constEnd())
            row.faults.append({col, core::externalIdTakenMessage(id.stored, *holder)});
        else if (seen != seenIdents_.constEnd())
            row.faults.append({col, tr("Row %1 of the file has the same identifier.").arg(*seen)});
        else
            seenIdents_.insert(key, row.number);
        row.ident = id.stored;
    }
}

void ImportCheck::checkAnalysis(const QStringList& cells, CheckedRow& row)
{
    // There is one CheckedAnalysis per group, in groups_ order; each field is read with that
    // group's column or constant.
    row.analyses.resize(groups_.size());
    for (qsizetype i = 0; i < groups_.size(); ++i) {
        CheckedAnalysis& a = row.analyses[i];
        const int g = groups_[i];
        a.group = g;
        int col = -1;
        const QString method = text(cells, Field::Method, &col, g);
        a.method = resolve(lookups_.methods, Field::Method, method, col, row);
        const QString institute = text(cells, Field::Institute, &col, g);
        a.institute = resolve(lookups_.institutes, Field::Institute, institute, col, row);
        const QString date = text(cells, Field::AnalysisDate, &col, g);
        if (!date.isEmpty()) {
            const QDate d = readDate(date);
            if (d.isValid()) a.date = d;
            else row.faults.append({col, tr("\"%1\" is not a date (2021-03-04, 2021.03.04 or 04.03.2021).").arg(date)});
        }
        a.externalId = text(cells, Field::ExternalId, &col, g);
    }
}

void ImportCheck::checkValues(const QStringList& cells, CheckedRow& row)
{
    // A short row's missing cells bind to this empty string, which counts as Missing.
    static const QString emptyCell;
    // element -> value and its rounding, per analysis
    QVarLengthArray<QHash<int, std::pair<double, double>>, 2> tolerance(qsizetype(row.analyses.size()));
    for (int c = 0; c < int(settings_.columns.size()); ++c) {
        const ColumnTarget& t = settings_.columns[c];
        if (t.field != Field::Chemical) continue;
        // Missing, n.d. and below-detection cells are counted for every row, faulty or not.
        const QString& cell = c < cells.size() ? cells.at(c) : emptyCell;
        const NumberCell n = readNumberCell(cell, settings_.decimalComma, c < header_.size() ? header_.at(c) : emptyCell);
        switch (n.state) {
        case NumberCell::Missing: ++summary_.missing; continue;
        case NumberCell::NotDetermined: ++summary_.notDetermined; continue;
        case NumberCell::BelowDetection: ++summary_.belowDetection; continue;
        case NumberCell::Bad: row.faults.append({c, n.message}); continue;
        case NumberCell::Value: break;
        }
        // With a single group, every chemical column goes to analysis 0, whatever its own group.
        const qsizetype at = groups_.size() == 1 ? 0 : groups_.indexOf(t.group);
        CheckedAnalysis& a = row.analyses[at];
        const double value = n.value * t.factor;
        // half is half a unit of the cell's last decimal, in stored units. "51.20" at factor 1
        // gives 0.005, and "0.5" wt% at factor 10000 gives 500.
        const double half = 0.5 * std::pow(10.0, -decimals(cell.trimmed())) * t.factor;
        if (a.method > 0) {
            const auto covered = lookups_.methodElements.constFind(a.method);
            // An element the analysis's method does not list is noted for the report even if the
            // row later fails.
            if (covered == lookups_.methodElements.constEnd() || !covered->contains(t.elemKod))
                summary_.uncovered[a.method].insert(t.elemKod);
        }
        auto prev = tolerance[at].constFind(t.elemKod);
        if (prev != tolerance[at].constEnd()) {
            // Two cells agree when they differ by no more than both roundings plus a tiny relative
            // slack. SiO2 "51.2" and "51.20" differ by 0 and agree; "51.2" and "51.3" differ by
            // 0.1, more than 0.055, and are faulted. The first value is kept either way.
            if (std::abs(prev->first - value) > prev->second + half + 1e-12 * std::abs(value))
                row.faults.append({c, tr("%1 given twice does not agree: %2 and %3.")
                                          .arg(t.elemName, QString::number(prev->first, 'g', 12), QString::number(value, 'g', 12))});
            continue;
        }
        tolerance[at].insert(t.elemKod, {value, half});
        a.values.insert(t.elemKod, value);
    }
}

void ImportCheck::checkIsotopes(const QStringList& cells, CheckedRow& row)
{
    QHash<int, int> errorColumn;
    bool any = false;
    for (int c = 0; c < int(settings_.columns.size()); ++c) {
        // With two error columns for one isotope, the later one wins here; settingsProblems
        // reports such a pair.
        if (settings_.columns[c].field == Field::IsotopeError) errorColumn.insert(settings_.columns[c].elemKod, c);
        any |= settings_.columns[c].field == Field::Isotope;
    }
    // Without an isotope column, the isotope institute and date are not read at all.
    if (!any) return;
    // the measurements' institute and date are their own, not an analysis's
    int col = -1;
    const QString institute = text(cells, Field::IsotopeInstitute, &col);
    row.isotopeInstitute = resolve(lookups_.institutes, Field::IsotopeInstitute, institute, col, row);
    const QString date = text(cells, Field::IsotopeDate, &col);
    if (!date.isEmpty()) {
        const QDate d = readDate(date);
        if (d.isValid()) row.isotopeDate = d;
        else row.faults.append({col, tr("\"%1\" is not a date (2021-03-04, 2021.03.04 or 04.03.2021).").arg(date)});
    }
    for (int c = 0; c < int(settings_.columns.size()); ++c) {
        const ColumnTarget& t = settings_.columns[c];
        if (t.field != Field::Isotope) continue;
        // delta and epsilon values go below zero, ratios do not
        const bool signedValue = t.elemName.startsWith(u'~');
        const NumberCell n = readNumberCell(cells.value(c), settings_.decimalComma, header_.value(c), signedValue);
        const int ec = errorColumn.value(t.elemKod, -1);
        const NumberCell e = ec >= 0 ? readNumberCell(cells.value(ec), settings_.decimalComma, header_.value(ec)) : NumberCell();
        // A bad error cell is faulted whatever state the value is in.
        if (e.state == NumberCell::Bad) row.faults.append({ec, e.message});
        switch (n.state) {
        case NumberCell::Missing: ++summary_.missing; break;
        case NumberCell::NotDetermined: ++summary_.notDetermined; break;
        case NumberCell::BelowDetection: ++summary_.belowDetection; break;
        case NumberCell::Bad: row.faults.append({c, n.message}); break;
        case NumberCell::Value: {
            IsotopeValue v;
            v.value = n.value;
            if (e.state == NumberCell::Value) v.pm = e.value;
            row.isotopes.insert(t.elemKod, v);
            continue;
        }
        }
        // An error with a number but no usable value is faulted at the error column, next to any
        // fault of the value itself.
        if (e.state == NumberCell::Value)
            row.faults.append({ec, tr("%1: a +- without its value.").arg(header_.value(ec))});
    }
}

}  // namespace exchange
