/*
 * Turns a BatchRule into SQL over samplet. batchJudgeSql computes each chosen sample's new column
 * values, a verdict and a reason. batchCountsSql, batchRowsSql and batchApplySql all wrap that
 * query. batchFields is the static table of fields that can be changed, and batchRuleProblem
 * checks a rule before any SQL is built. batchParams binds the values the judge query names;
 * idArray, regexLiteral and replacementLiteral prepare text for those parameters.
 */
#include "samples/batch/batch_rule.h"

#include "core/messages.h"
#include "db/error.h"
#include "db/sqltext.h"

#include <QStringList>

namespace samples {
namespace {

using K = BatchField::Kind;

// These reasons are written into the SQL as quoted literals through lit, so the query returns them
// as the row's reason.
const QString notArchaeological = QStringLiteral("Only an archaeological sample has an artefact.");
const QString otherHasNoLocality = QStringLiteral("A sample of other type has no locality.");
const QString noRightReason = QStringLiteral("No right to change the sample.");
const QString sameReason = QStringLiteral("Already that value.");
const QString noMatchReason = QStringLiteral("The text does not occur.");

QString lit(const QString& text) { return db::quote(text); }

// the new value of a column the rule writes, over the sample's row s
QString newValue(const BatchRule& rule, const QString& column)
{
    const BatchField* f = batchField(rule.field);
    // The type field writes four columns (see batchColumns). The new type keeps art_id only for 2
    // and other_type only for 3. The locality is kept for 1, turned to null when it is 0 for 2,
    // and set to null for 3. Setting type 2 on a sample with locality 0 gives a null locality.
    if (rule.field == QLatin1String("mint_jel")) {
        // what the editor's save keeps of each type
        if (column == QLatin1String("mint_jel")) return QStringLiteral(":v::integer");
        if (column == QLatin1String("art_id")) return QStringLiteral("case when :v::integer = 2 then s.art_id end");
        if (column == QLatin1String("other_type")) return QStringLiteral("case when :v::integer = 3 then s.other_type end");
        if (column == QLatin1String("locality_id"))
            return QStringLiteral("case :v::integer when 1 then s.locality_id when 2 then nullif(s.locality_id, 0) end");
    }
    // %1 is the column name; the pattern, replacement and flags are bound by batchParams.
    if (rule.op == BatchRule::Op::Replace) return QStringLiteral("regexp_replace(s.%1, :pattern, :replacement, :flags)").arg(column);
    if (rule.op == BatchRule::Op::Clear) {
        // a geological sample's cleared locality is 0, as the editor stores it
        if (column == QLatin1String("locality_id")) return QStringLiteral("case when s.mint_jel = 1 then 0 end");
        // a null of the column's type
        return QStringLiteral("case when false then s.%1 end").arg(column);
    }
    // For Set, a date is bound as :d and every other value as the integer :v.
    return f && f->kind == K::Date ? QStringLiteral(":d::date") : QStringLiteral(":v::integer");
}

}  // namespace

// Each entry gives the column, the caption, the kind, the picker launcher and a name expression
// with %1 standing for the key. The order here is the order of the field combo. Type and Date have
// no picker, so pick returns at once for them. Text fields have no name expression, so
// batchRowsSql shows their raw values.
const std::vector<BatchField>& batchFields()
{
    static const std::vector<BatchField> fields{
        {QStringLiteral("locality_id"), QStringLiteral("Locality"), K::Key, QStringLiteral("localityfa"),
         QStringLiteral("(select loc_name from localityt where locality_id = %1)")},
        {QStringLiteral("geo_id"), QStringLiteral("Geological unit"), K::Key, QStringLiteral("geo_untorzs"),
         QStringLiteral("(select geo_nev from geo_un where geo_id = %1)")},
        {QStringLiteral("art_id"), QStringLiteral("Artefact"), K::Key, QStringLiteral("arttorzs"),
         QStringLiteral("(select art_name from artefactt where art_id = %1)")},
        {QStringLiteral("sznev_kod"), QStringLiteral("Sampled by: name"), K::Key, QStringLiteral("szemelytorzs"),
         QStringLiteral("addszemelynev(%1)")},
        {QStringLiteral("szlabor_kod"), QStringLiteral("Sampled by: institute"), K::Key, QStringLiteral("labortorzs"),
         QStringLiteral("addlabornev(%1)")},
        {QStringLiteral("tnev_kod"), QStringLiteral("Storage place: name"), K::Key, QStringLiteral("szemelytorzs"),
         QStringLiteral("addszemelynev(%1)")},
        {QStringLiteral("tlabor_kod"), QStringLiteral("Storage place: institute"), K::Key, QStringLiteral("labortorzs"),
         QStringLiteral("addlabornev(%1)")},
        {QStringLiteral("mint_jel"), QStringLiteral("Type"), K::Type, {}, QStringLiteral("(select mint_jelnev from mint_jel where mint_kod = %1)")},
        {QStringLiteral("color_id"), QStringLiteral("Color"), K::Key, QStringLiteral("colortorzs"),
         QStringLiteral("(select color_name from colort where color_id = %1)")},
        {QStringLiteral("fabric_id"), QStringLiteral("Fabric"), K::Key, QStringLiteral("fabrictorzs"),
         QStringLiteral("(select fabric_name from fabrict where fabric_id = %1)")},
        {QStringLiteral("date_of_sam"), QStringLiteral("Date of sampling"), K::Date, {}, QStringLiteral("to_char(%1, 'YYYY.MM.DD')")},
        {QStringLiteral("sample_name"), QStringLiteral("Sample name"), K::Text, {}, {}},
        {QStringLiteral("short_d"), QStringLiteral("Short description"), K::Text, {}, {}},
        {QStringLiteral("description"), QStringLiteral("Description"), K::Text, {}, {}},
        {QStringLiteral("other_type"), QStringLiteral("Other type"), K::Text, {}, {}},
    };
    return fields;
}

// A linear search. It returns a pointer into the static table, which stays valid for the program's
// lifetime, or null for an unknown id.
const BatchField* batchField(const QString& id)
{
    for (const BatchField& f : batchFields())
        if (f.id == id) return &f;
    return nullptr;
}

// The first failing check wins. Text needs Replace with a non-empty find, and neither text may
// hold a NUL character. Other kinds refuse Replace. Clear is refused only for the type. Set needs
// a valid date, or a key that passes db::isPlainInteger and is not 0.
QString batchRuleProblem(const BatchRule& rule)
{
    const BatchField* f = batchField(rule.field);
    if (!f) return QStringLiteral("Choose the field to change.");
    if (f->kind == K::Text) {
        if (rule.op != BatchRule::Op::Replace) return QStringLiteral("A text is changed by replacing a part of it.");
        if (rule.find.isEmpty()) return QStringLiteral("Type the text to replace.");
        if (rule.find.contains(QChar(0)) || rule.replaceWith.contains(QChar(0)))
            return QStringLiteral("The text contains a character that cannot be stored.");
        return {};
    }
    if (rule.op == BatchRule::Op::Replace) return QStringLiteral("Only a text can be replaced within.");
    if (rule.op == BatchRule::Op::Clear) {
        if (f->kind == K::Type) return QStringLiteral("Every sample has a type: it cannot be cleared.");
        return {};
    }
    if (f->kind == K::Date) return rule.date.isValid() ? QString() : QStringLiteral("Give the date of sampling.");
    if (!db::isPlainInteger(rule.key) || rule.key.toInt() == 0) return QStringLiteral("Choose the new value.");
    return {};
}

// With find "a", replace "b" and only match case, the result is: replace "a" with "b" (match
// case).
QString batchRuleText(const BatchRule& rule, const QString& valueName)
{
    switch (rule.op) {
    case BatchRule::Op::Clear:
        return QStringLiteral("cleared");
    case BatchRule::Op::Set:
        return QStringLiteral("set to ") + valueName;
    case BatchRule::Op::Replace:
        break;
    }
    QStringList options;
    if (rule.wholeWord) options << QStringLiteral("whole words");
    if (rule.matchCase) options << QStringLiteral("match case");
    QString text = QStringLiteral("replace \"%1\" with \"%2\"").arg(rule.find, rule.replaceWith);
    if (!options.isEmpty()) text += QStringLiteral(" (") + options.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

// These are the columns the rule writes. The judge query adds one new_ column for each, and the
// apply query assigns each.
QStringList batchColumns(const BatchRule& rule)
{
    if (rule.field == QLatin1String("mint_jel"))
        return {QStringLiteral("mint_jel"), QStringLiteral("art_id"), QStringLiteral("other_type"), QStringLiteral("locality_id")};
    return {rule.field};
}

// For a Set of locality_id, news is ", :v::integer as new_locality_id", oldRow is "locality_id"
// and newRow is "new_locality_id".
QString batchJudgeSql(const BatchRule& rule)
{
    const QStringList cols = batchColumns(rule);
    QString news;
    QString oldRow, newRow;
    for (const QString& c : cols) {
        news += QStringLiteral(", ") + newValue(rule, c) + QStringLiteral(" as new_") + c;
        oldRow += (oldRow.isEmpty() ? QString() : QStringLiteral(", ")) + c;
        newRow += (newRow.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("new_") + c;
    }
    // the sample as it would be after the change
    auto after = [&](const QString& c) { return cols.contains(c) ? QStringLiteral("new_") + c : c; };
    // Setting an artefact on a sample that is not archaeological, or a locality on an other-type
    // sample, is refused.
    QString fieldCheck;
    if (rule.op == BatchRule::Op::Set && rule.field == QLatin1String("art_id"))
        fieldCheck = QStringLiteral("when mint_jel <> 2 then ") + lit(notArchaeological) + QLatin1Char(' ');
    if (rule.op == BatchRule::Op::Set && rule.field == QLatin1String("locality_id"))
        fieldCheck = QStringLiteral("when mint_jel = 3 then ") + lit(otherHasNoLocality) + QLatin1Char(' ');
    // The first matching case gives the refusal; it is null when none matches. A geological
    // sample's cleared locality is 0, not null, so the last case lets it through.
    const QString refusal = QStringLiteral("case ") + fieldCheck + QStringLiteral("when btrim(%1) = '' then %2 ").arg(after(QStringLiteral("sample_name")), lit(msg::sampleNameMissing)) + QStringLiteral("when %1 = 2 and %2 is null then %3 ").arg(after(QStringLiteral("mint_jel")), after(QStringLiteral("art_id")), lit(msg::artefactEmpty)) + QStringLiteral("when %1 = 1 and %2 is null then %3 end").arg(after(QStringLiteral("mint_jel")), after(QStringLiteral("locality_id")), lit(msg::localityNameMissing));
    const QString same = rule.op == BatchRule::Op::Replace ? noMatchReason : sameReason;
    // The verdict is tried in order: no right, then no change, then refused, else change. "is not
    // distinct from" counts two nulls as equal. The reason is null for change. The innermost
    // select adds the new_ columns to the chosen rows, and the middle one adds the refusal.
    return QStringLiteral(
               "select n.*, case when not (:may_all or n.letre_user = :uid) then 'right'"
               " when row(%1) is not distinct from row(%2) then 'same' when n.refusal is not null then 'refused'"
               " else 'change' end as verdict,"
               " case when not (:may_all or n.letre_user = :uid) then %3"
               " when row(%1) is not distinct from row(%2) then %4 else n.refusal end as reason"
               " from (select m.*, %5 as refusal from (select s.*%6 from samplet s where s.sample_id = any (:ids::integer[])) m) n")
        .arg(oldRow, newRow, lit(noRightReason), lit(same), refusal, news);
}

// ids is the text of an array (see idArray), which the SQL casts to integer[].
db::Params batchParams(const BatchRule& rule, const QString& ids, int userId, bool mayChangeAll)
{
    db::Params p{{QStringLiteral("ids"), ids}, {QStringLiteral("uid"), userId}, {QStringLiteral("may_all"), mayChangeAll}};
    if (rule.op == BatchRule::Op::Replace) {
        QString pattern = regexLiteral(rule.find);
        // Whole words is met when no letter, digit or underscore is next to the match. With find
        // "a.b" the pattern becomes (?<![[:alnum:]_])a\.b(?![[:alnum:]_]).
        if (rule.wholeWord) pattern = QStringLiteral("(?<![[:alnum:]_])") + pattern + QStringLiteral("(?![[:alnum:]_])");
        p.push_back({QStringLiteral("pattern"), pattern});
        p.push_back({QStringLiteral("replacement"), replacementLiteral(rule.replaceWith)});
        // g replaces every match in the value; i ignores case.
        p.push_back({QStringLiteral("flags"), rule.matchCase ? QStringLiteral("g") : QStringLiteral("gi")});
    } else if (rule.op == BatchRule::Op::Set) {
        const BatchField* f = batchField(rule.field);
        if (f && f->kind == K::Date) p.push_back({QStringLiteral("d"), rule.date.toString(Qt::ISODate)});
        else p.push_back({QStringLiteral("v"), rule.key.trimmed().toInt()});
    }
    return p;
}

QString batchCountsSql(const BatchRule& rule)
{
    // Change comes first, then the largest groups. A null reason becomes '' so that it groups as
    // one.
    return QStringLiteral("select verdict, coalesce(reason, '') as reason, count(*) as n from (") + batchJudgeSql(rule) +
           QStringLiteral(") j group by 1, 2 order by verdict <> 'change', 3 desc, 1, 2");
}

// Old and new values go through the field's name expression, so keys show as names. For the type
// field only the type column is shown. Rows that change come first, then rows by sample id, up to
// limit.
QString batchRowsSql(const BatchRule& rule, int limit)
{
    const BatchField* f = batchField(rule.field);
    const QString expr = f && !f->nameExpr.isEmpty() ? f->nameExpr : QStringLiteral("%1");
    return QStringLiteral("select j.sample_id, j.sample_name, j.verdict, coalesce(j.reason, '') as reason, %1 as old_value, %2 as new_value from (")
               .arg(expr.arg(QStringLiteral("j.") + rule.field), expr.arg(QStringLiteral("j.new_") + rule.field)) +
           batchJudgeSql(rule) +
           QStringLiteral(") j order by j.verdict <> 'change', j.sample_id limit %1").arg(limit);
}

// u updates only the rows judged 'change'. The having clause inserts a change_set row only when at
// least one row changed, so nothing is returned when none did. For the type field the assignment
// reads "mint_jel = j.new_mint_jel, art_id = j.new_art_id, ...".
QString batchApplySql(const BatchRule& rule)
{
    QString assign;
    for (const QString& c : batchColumns(rule)) assign += (assign.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral(" = j.new_") + c;
    return QStringLiteral("with j as (") + batchJudgeSql(rule) +
           QStringLiteral("), u as (update samplet t set %1 from j where j.sample_id = t.sample_id and j.verdict = 'change' returning 1)"
                          " insert into change_set (kind, user_id, field, rule, samples)"
                          " select 'batch', :uid, :caption, :rule, count(*) from u having count(*) > 0 returning samples")
               .arg(assign);
}

// Builds an array literal such as {3,7,12}; an empty vector gives {}.
QString idArray(const std::vector<int>& ids)
{
    QString out = QStringLiteral("{");
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += QLatin1Char(',');
        out += QString::number(ids[i]);
    }
    return out + QLatin1Char('}');
}

// A backslash is put before each ASCII character that is not a letter or digit; letters, digits
// and non-ASCII characters are left alone. "1+1" becomes "1\+1".
QString regexLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const bool plain = c.unicode() > 127 || c.isLetterOrNumber();
        if (!plain) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Backslashes are doubled so that "a\1" is written as the text a\1 rather than read as a reference
// to group 1.
QString replacementLiteral(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return out;
}

}  // namespace samples
