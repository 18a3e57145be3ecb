// The literature editor's load, save and buttons.

#include "controls/pickfield.h"
#include "core/datam.h"
#include "core/messages.h"
#include "core/urlopener.h"
#include "core/wait/pwait_procf.h"
#include "reference/literature/litaddress.h"
#include "reference/literature/litfilter.h"
#include "reference/literature/litmod.h"
#include "reference/literature/littorzs.h"
#include "reference/shared/ownerrights.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace reference {

// Clears the form, then either prepares a new publication or reads the stored one by id_ and fills
// the widgets from it. A failed read is only reported, so the form stays empty. The lock at the
// end runs in every case except a new record: it uses creatorName_, which a failed or empty read
// leaves cleared by empty().
void Tlitm::betolt()
{
    core::Tdm& dm = core::dm();
    // Both queries are bound to the current connection on every load, so fill and ment use the
    // same connection as the guard.
    load_.setConnection(&dm.conn());
    cmd_.setConnection(&dm.conn());
    // Clearing first also resets creatorName_ and cimK_, which later decide the lock and are
    // written back by record(); a previous publication's values must not leak into this one.
    empty();
    if (id_.trimmed().isEmpty()) {
        // A new record has nothing to guard; ment sees the empty id and goes straight to the
        // INSERT, never through guard_.save.
        guard_.forget();
        // a new publication: an article without a journal
        journal_->setId(QStringLiteral("0"));
        setKind(LitKind::Article);
        setLocked(false);
        return;
    }
    try {
        core::ProcWait wait;
        const QString key = id_.trimmed();
        // The guard gets the table, key column, trimmed key and the litt row_key part, and is
        // marked as loaded before the row is read, so ment's guard_.save compares against this
        // load.
        guard_.setRecord({QStringLiteral("litt"), QStringLiteral("lit_id"), key, {{QStringLiteral("litt"), QStringLiteral("row_key"), key}}});
        guard_.loaded(dm.conn());
        load_.open(litLoadSql(id_));
        fill(load_.data());
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // The fields become read-only when dm.jogellnev with "CD", the creator's user_name and 'N'
    // returns false.
    setLocked(!dm.jogellnev(QStringLiteral("CD"), creatorName_, QLatin1Char('N')));
}

// Resets every text widget and both pick fields, plus creatorName_ and cimK_; the read-only state
// is left to the caller.
void Tlitm::empty()
{
    for (QPlainTextEdit* e : {title_, authors_, editors_, abstract_, other_}) e->clear();
    for (QLineEdit* e : {mnemonic_, keywords_, doi_, url_, volume_, issue_, year_, articlePages_, publisher_, place_,
                         bookYear_, bookPages_, chapterPages_, createdBy_, created_})
        e->clear();
    journal_->set(QString(), QString());
    book_->set(QString(), QString());
    creatorName_.clear();
    cimK_.clear();
}

void Tlitm::fill(const db::Dataset& d)
{
    if (d.isEmpty()) return;  // deleted meanwhile: the form stays empty
    // Every value comes from row 0 by column name; the load joins give journal_name, title2,
    // user_name and teljnev besides the litt columns.
    auto text = [&d](const char* field) { return d.text(0, QLatin1String(field)); };
    title_->setPlainText(text("title"));
    authors_->setPlainText(text("authors"));
    editors_->setPlainText(text("editors"));
    mnemonic_->setText(text("mnemonic"));
    keywords_->setText(text("keywords"));
    abstract_->setPlainText(text("abstract"));
    doi_->setText(text("doi"));
    url_->setText(text("url"));
    volume_->setText(text("volume"));
    issue_->setText(text("band"));
    year_->setText(text("year"));
    publisher_->setText(text("publisher"));
    place_->setText(text("placeofp"));
    bookYear_->setText(text("year_k"));
    other_->setPlainText(text("web"));
    // cim_k has no widget: it is kept here only so that record() writes it back unchanged.
    cimK_ = text("cim_k");
    creatorName_ = text("user_name");
    createdBy_->setText(text("teljnev"));
    created_->setText(text("letre_dat"));

    // fajta values 1 to 4 are the LitKind numbers themselves; anything else becomes Other,
    // including a blank or non-numeric value, which toInt turns into 0. Example: "4" gives
    // Chapter, "7" gives Other.
    const int fajta = text("fajta").toInt();
    const LitKind k = fajta >= 1 && fajta <= 4 ? LitKind(fajta) : LitKind::Other;
    // jb_id serves both kinds: a journal key for an article, a book's lit_id for a chapter; other
    // kinds leave both pick fields empty.
    if (k == LitKind::Article) journal_->set(text("jb_id"), text("journal_name"));
    if (k == LitKind::Chapter) book_->set(text("jb_id"), text("title2"));
    // The single page column goes to the page widget of the record's kind; Other has none, so its
    // page value is not shown.
    QLineEdit* pages = k == LitKind::Article ? articlePages_ : k == LitKind::Book  ? bookPages_
                                                           : k == LitKind::Chapter ? chapterPages_
                                                                                   : nullptr;
    if (pages) pages->setText(text("page"));
    setKind(k);
}

// Only the typed text widgets are locked; the pick fields and the creator fields are not touched.
void Tlitm::setLocked(bool locked)
{
    for (QPlainTextEdit* e : {title_, authors_, editors_, abstract_, other_}) e->setReadOnly(locked);
    for (QLineEdit* e : {mnemonic_, keywords_, doi_, url_, volume_, issue_, year_, articlePages_, publisher_, place_,
                         bookYear_, bookPages_, chapterPages_})
        e->setReadOnly(locked);
}

// Texts are taken as typed, untrimmed, except the id, which is trimmed so that a blank id counts
// as a new record.
LitRecord Tlitm::record() const
{
    LitRecord r;
    r.id = id_.trimmed();
    r.kind = kind();
    r.title = title_->toPlainText();
    r.authors = authors_->toPlainText();
    r.editors = editors_->toPlainText();
    r.mnemonic = mnemonic_->text();
    r.keywords = keywords_->text();
    r.abstract = abstract_->toPlainText();
    r.doi = doi_->text();
    r.url = url_->text();
    r.journalId = journal_->id();
    r.journalName = journal_->name();
    r.volume = volume_->text();
    r.issue = issue_->text();
    r.year = year_->text();
    r.articlePages = articlePages_->text();
    r.publisher = publisher_->text();
    r.place = place_->text();
    r.bookYear = bookYear_->text();
    r.bookPages = bookPages_->text();
    r.otherText = other_->toPlainText();
    r.bookId = book_->id();
    r.chapterPages = chapterPages_->text();
    r.cimK = cimK_;
    return r;
}

// Order: owner rights, confirmation, non-blank title, then a guarded UPDATE for a stored record or
// a checked INSERT for a new one. Returns true only when something was written.
bool Tlitm::ment()
{
    core::Tdm& dm = core::dm();
    cmd_.setConnection(&dm.conn());
    // ownerMayChange decides from the key and the creator's name read at load; a refusal ends the
    // save before the confirmation question.
    if (!ownerMayChange(id_, creatorName_)) return false;
    if (!dm.kerdes(msg::confirmSave)) return false;
    const LitRecord r = record();
    if (r.title.trimmed().isEmpty()) {
        dm.uzenet(msg::titleEmpty);
        return false;
    }
    bool asNew = r.id.isEmpty();
    if (!asNew) {
        core::SaveSteps steps;
        // The lambdas capture r and asNew by reference, which is sound because guard_.save runs
        // them before this block ends.
        steps.build = [&] { return std::vector<db::Statement>{litUpdateStatement(r)}; };
        steps.reload = [this] { betolt(); };
        steps.saveAsNew = [&] { asNew = true; };
        try {
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // Saved returns true and every other outcome except SavedAsNew returns false; only
            // SavedAsNew continues to the INSERT below.
            if (outcome != core::SaveOutcome::SavedAsNew) return outcome == core::SaveOutcome::Saved;
        } catch (const db::DbError& e) {
            // the window stays open with everything the user typed
            dm.showError(e);
            return false;
        }
    }
    try {
        core::ProcWait wait;
        // a new publication, or one another user deleted meanwhile
        const Statement check = litTitleCheck(r.title);
        cmd_.open(check.sql, check.params);
        if (!cmd_.isEmpty()) {
            dm.uzenet(msg::titleAlreadyListed);
            return false;
        }
        // the new key comes back from the INSERT itself: another publication may
        // carry the same title
        const Statement s = litInsertStatement(r, dm.current_user_id);
        cmd_.open(s.sql, s.params);
        // id_ takes the lit_id the INSERT returned, so the reload below reads the new row and the
        // record is no longer new.
        id_ = cmd_.text(0, QStringLiteral("lit_id"));
    } catch (const db::DbError& e) {
        // the window stays open with everything the user typed
        dm.showError(e);
        return false;
    }
    betolt();  // the saved publication, with its creator
    return true;
}

void Tlitm::pickJournal()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("ABCD"))) return;
    // The picker starts at the current journal; an empty result clears both the id and the name,
    // otherwise the name is looked up by the chosen key.
    const QString chosen = dm.journaltorzs(journal_->id());
    journal_->set(chosen, chosen.isEmpty() ? QString() : dm.journalnev(chosen));
}

void Tlitm::clearJournal()
{
    if (!core::dm().jogell(QStringLiteral("ABCD"))) return;
    journal_->set(QString(), QString());
}

void Tlitm::pickBook()
{
    core::Tdm& dm = core::dm();
    if (!dm.jogell(QStringLiteral("ABCD"))) return;
    // The book list's filter is limited to books before every pick, because that list's Filter Off
    // keeps the type boxes as set here.
    if (books_) books_->filterPanel()->booksOnly();
    const QString chosen = dm.littorzs2(book_->id());
    book_->set(chosen, chosen.isEmpty() ? QString() : dm.litnev(chosen));
}

void Tlitm::clearBook()
{
    if (!core::dm().jogell(QStringLiteral("ABCD"))) return;
    book_->set(QString(), QString());
}

// Blank input is ignored; browseTarget either yields a valid URL or a refusal message, and a URL
// the platform cannot open produces its own message.
void Tlitm::browse(const QString& typed)
{
    if (typed.trimmed().isEmpty()) return;
    core::Tdm& dm = core::dm();
    const BrowseTarget t = browseTarget(typed);
    if (!t.url.isValid()) {
        dm.uzenet(t.refusal);
        return;
    }
    if (!core::openUrl(t.url)) dm.uzenet(browserFailed(t.url));
}

}  // namespace reference
