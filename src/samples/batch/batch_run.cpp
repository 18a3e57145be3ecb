/*
 * Runs a batch edit against the server. The preview and the apply build one shared parameter set
 * from the rule, the ids and the user's rights. The preview sends the counts statement and the
 * rows statement with it. The apply adds the caption and the rule's text and sends the write
 * between an explicit begin and commit. BatchPreview keeps the counts per verdict and reason,
 * which changing, skipped and summary add up.
 */
#include "samples/batch/batch_run.h"

#include "core/datam.h"
#include "db/connection.h"

namespace samples {

// Sums every count row whose verdict is change, so change rows with different reasons add
// together.
int BatchPreview::changing() const
{
    int n = 0;
    for (const BatchCount& c : counts)
        if (c.verdict == verdictChange) n += c.count;
    return n;
}

// Any verdict other than change (right, same or refused) counts as skipped.
int BatchPreview::skipped() const
{
    int n = 0;
    for (const BatchCount& c : counts)
        if (c.verdict != verdictChange) n += c.count;
    return n;
}

// Counts change 120, refused 5 and right 2 give "120 samples change, 7 are skipped:" followed by
// one indented "count: reason" line per skipped row, in the order of counts. With nothing skipped
// it is just "120 samples change.".
QString BatchPreview::summary() const
{
    const int n = changing();
    QString text = n == 1 ? QStringLiteral("1 sample changes") : QStringLiteral("%1 samples change").arg(n);
    const int s = skipped();
    if (s == 0) return text + QLatin1Char('.');
    text += s == 1 ? QStringLiteral(", 1 is skipped:") : QStringLiteral(", %1 are skipped:").arg(s);
    for (const BatchCount& c : counts)
        if (c.verdict != verdictChange) text += QStringLiteral("\n  %1: %2").arg(c.count).arg(c.reason);
    return text;
}

BatchUser batchUser()
{
    core::Tdm& dm = core::dm();
    BatchUser u;
    u.id = dm.current_user_id;
    // The letters are matched case-insensitively: rights "c" give mayChangeOwn only, while "d" or
    // "D" give both flags.
    u.mayChangeAll = dm.rights.contains(QLatin1Char('D'), Qt::CaseInsensitive);
    u.mayChangeOwn = u.mayChangeAll || dm.rights.contains(QLatin1Char('C'), Qt::CaseInsensitive);
    return u;
}

namespace {

// without "C" or "D" no sample is the user's to change: the id no sample was made by
db::Params params(const BatchRule& rule, const std::vector<int>& ids, const BatchUser& user)
{
    return batchParams(rule, idArray(ids), user.mayChangeOwn ? user.id : -1, user.mayChangeAll);
}

}  // namespace

BatchPreview batchPreview(db::Connection& conn, const BatchRule& rule, const std::vector<int>& ids, const BatchUser& user,
                          int rowLimit)
{
    BatchPreview out;
    // The counts statement and the rows statement are sent with the same parameters.
    const db::Params p = params(rule, ids, user);
    const db::Dataset counts = conn.open(batchCountsSql(rule), p);
    for (int r = 0; r < counts.rowCount(); ++r)
        out.counts.push_back({counts.text(r, QStringLiteral("verdict")), counts.text(r, QStringLiteral("reason")),
                              counts.text(r, QStringLiteral("n")).toInt()});
    const db::Dataset rows = conn.open(batchRowsSql(rule, rowLimit), p);
    for (int r = 0; r < rows.rowCount(); ++r)
        out.rows.push_back({rows.text(r, QStringLiteral("sample_id")), rows.text(r, QStringLiteral("sample_name")),
                            rows.text(r, QStringLiteral("verdict")), rows.text(r, QStringLiteral("reason")),
                            rows.text(r, QStringLiteral("old_value")), rows.text(r, QStringLiteral("new_value"))});
    return out;
}

int batchApply(db::Connection& conn, const BatchRule& rule, const QString& valueName, const std::vector<int>& ids,
               const BatchUser& user)
{
    // The apply's parameters are the preview's plus the caption and the rule text that the change
    // set records. An unknown field falls back to its id as the caption.
    db::Params p = params(rule, ids, user);
    const BatchField* f = batchField(rule.field);
    p.push_back({QStringLiteral("caption"), f ? f->caption : rule.field});
    p.push_back({QStringLiteral("rule"), batchRuleText(rule, valueName)});
    try {
        // The write and its change set are committed together or not at all.
        conn.exec(QStringLiteral("begin"));
        const db::Dataset d = conn.open(batchApplySql(rule), p);
        conn.exec(QStringLiteral("commit"));
        // The count is the first column of the first row; an empty result counts as 0 samples.
        return d.isEmpty() ? 0 : d.text(0, 0).toInt();
    } catch (const db::DbError&) {
        try {
            // The rollback is attempted but its own failure is swallowed, so the caller gets the
            // original error.
            conn.exec(QStringLiteral("rollback"));
        } catch (const db::DbError&) {
            // the session rolled back by itself or is gone; the failure is what counts
        }
        throw;
    }
}

}  // namespace samples
