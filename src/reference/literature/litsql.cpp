/*
 * Builds the SQL of the literature register as text plus bound parameters. Typed texts go through
 * textValues or the filter patterns as parameters, while the kind number, jb_id, keys and user id
 * are spliced into the text. litListStatement walks litFilterFields in order and appends one
 * condition per non-blank field, then the type limit. The editor uses litLoadSql to read a
 * publication, litTitleCheck before an INSERT, and litUpdateStatement or litInsertStatement to
 * write.
 */
#include "reference/literature/litsql.h"

#include "db/sqltext.h"

namespace reference {
namespace {

// an optional year: null when nothing is typed
db::Value yearValue(const QString& typed) { return typed.isEmpty() ? db::Value() : db::Value(typed); }

// the typed values the UPDATE and the INSERT share, by parameter name
db::Params textValues(const LitRecord& r)
{
    // Both the UPDATE and the INSERT name every one of these parameters. page depends on the kind
    // through litPage, the two years become null when blank, and journal carries the journal's
    // name as text.
    return {{QStringLiteral("title"), r.title},
            {QStringLiteral("journal"), r.journalName},
            {QStringLiteral("volume"), r.volume},
            {QStringLiteral("band"), r.issue},
            {QStringLiteral("web"), r.otherText},
            {QStringLiteral("mnemonic"), r.mnemonic},
            {QStringLiteral("keywords"), r.keywords},
            {QStringLiteral("abstract"), r.abstract},
            {QStringLiteral("editors"), r.editors},
            {QStringLiteral("authors"), r.authors},
            {QStringLiteral("page"), litPage(r)},
            {QStringLiteral("year"), yearValue(r.year)},
            {QStringLiteral("cim_k"), r.cimK},
            {QStringLiteral("publisher"), r.publisher},
            {QStringLiteral("placeofp"), r.place},
            {QStringLiteral("year_k"), yearValue(r.bookYear)},
            {QStringLiteral("doi"), r.doi},
            {QStringLiteral("url"), r.url}};
}

// The enum values are the stored fajta numbers, so Chapter becomes "4".
QString kindNumber(LitKind k) { return QString::number(int(k)); }

}  // namespace

const std::vector<LitFilterField>& litFilterFields()
{
    // Built once on first use. The author condition tests authors and editors with one parameter,
    // the year condition tests year_k and year, so either column can match.
    static const std::vector<LitFilterField> f = {
        {QStringLiteral("Author/Editor:"), &LitFilter::author, QStringLiteral("f_author"),
         QStringLiteral("(upper(authors) like upper(:f_author) or upper(editors) like upper(:f_author))")},
        {QStringLiteral("Title:"), &LitFilter::title, QStringLiteral("f_title"), QStringLiteral("upper(title) like upper(:f_title)")},
        {QStringLiteral("Monography:"), &LitFilter::monography, QStringLiteral("f_monography"),
         QStringLiteral("upper(cim_k) like upper(:f_monography)")},
        {QStringLiteral("Year:"), &LitFilter::year, QStringLiteral("f_year"),
         QStringLiteral("((upper(year_k) like upper(:f_year)) or (upper(year) like upper(:f_year)))")},
        {QStringLiteral("Journal:"), &LitFilter::journal, QStringLiteral("f_journal"), QStringLiteral("upper(journal) like upper(:f_journal)")},
        {QStringLiteral("Volume:"), &LitFilter::volume, QStringLiteral("f_volume"), QStringLiteral("upper(volume) like upper(:f_volume)")},
        {QStringLiteral("Issue:"), &LitFilter::issue, QStringLiteral("f_issue"), QStringLiteral("upper(band) like upper(:f_issue)")},
        {QStringLiteral("Keywords:"), &LitFilter::keywords, QStringLiteral("f_keywords"), QStringLiteral("upper(keywords) like upper(:f_keywords)")},
        {QStringLiteral("Abstract:"), &LitFilter::abstract, QStringLiteral("f_abstract"), QStringLiteral("upper(abstract) like upper(:f_abstract)")},
    };
    return f;
}

Statement litListStatement(const LitFilter& f)
{
    // a missing author or editor must not blank the other out of the column, nor
    // leave a blank before it
    Statement s{QStringLiteral("select lit_id,texttochar(title) as title, texttochar(trim(coalesce(authors,'') ||' ' || "
                               "coalesce(editors,''))) as ed , mnemonic from litt  where 1=1"),
                {}};
    for (const LitFilterField& field : litFilterFields()) {
        // The member pointer reads the field's own text from the filter; only its trimmed form is
        // used.
        const QString typed = (f.*field.text).trimmed();
        if (typed.isEmpty()) continue;
        s.sql += QStringLiteral(" and ") + field.condition;
        // The escaped text is wrapped in '%' on both ends so it matches anywhere in the column:
        // "smith" is bound as "%smith%" after escaping.
        s.params.emplace_back(field.param, QLatin1Char('%') + db::likeEscape(typed) + QLatin1Char('%'));
    }
    // The list starts with 0 so it is never empty. Example: article and chapter ticked gives
    // "0,2,4" and the condition "fajta in (0,2,4)"; nothing ticked leaves "0", whose size of 1
    // adds no condition, so every type is listed.
    QString types = QStringLiteral("0");
    if (f.article) types += QStringLiteral(",2");
    if (f.book) types += QStringLiteral(",1");
    if (f.other) types += QStringLiteral(",3");
    if (f.chapter) types += QStringLiteral(",4");
    if (types.size() > 1) s.sql += QStringLiteral(" and fajta in (") + types + QLatin1Char(')');
    s.sql += QStringLiteral(" order by upper(title)");
    return s;
}

// The key is spliced through db::sqlKey rather than bound; title2 is the title of the row that
// jb_id points to.
QString litLoadSql(const QString& id)
{
    // the publication's own columns by name first: a chapter's book (l2) and the
    // creator's row have columns of the same names
    return QStringLiteral(
               "select litt.*,j.journal_name,texttochar(l2.title) as title2,users.user_name,users.teljnev "
               "from litt left join journalt j on j.journal_id=litt.jb_id  left join litt l2 on l2.lit_id=litt.jb_id  "
               "left join users on users.user_id=litt.letre_user where litt.lit_id=") +
           db::sqlKey(id);
}

QString litPage(const LitRecord& r)
{
    switch (r.kind) {
    case LitKind::Article: return r.articlePages;
    case LitKind::Book: return r.bookPages;
    case LitKind::Chapter: return r.chapterPages;
    case LitKind::Other: break;
    }
    // Other stores a single blank, not an empty text.
    return QStringLiteral(" ");
}

// Example: a chapter with bookId "12" gives db::sqlKey("12"); a book, or a chapter with a blank
// bookId, gives the literal null whatever ids the record holds.
QString litJbId(const LitRecord& r)
{
    if (r.kind == LitKind::Chapter && !r.bookId.trimmed().isEmpty()) return db::sqlKey(r.bookId);
    if (r.kind == LitKind::Article && !r.journalId.trimmed().isEmpty()) return db::sqlKey(r.journalId);
    return QStringLiteral("null");
}

Statement litTitleCheck(const QString& title)
{
    return {QStringLiteral("select lit_id from litt where title=:title"), {{QStringLiteral("title"), title}}};
}

// Only fajta, jb_id and the key are in the text; every typed value is bound from textValues.
Statement litUpdateStatement(const LitRecord& r)
{
    return {QStringLiteral("update litt set title=:title,journal=:journal,volume=:volume,band=:band,web=:web,"
                           "mnemonic=:mnemonic,keywords=:keywords,abstract=:abstract,editors=:editors,authors=:authors"
                           ",page=:page,year=:year,cim_k=:cim_k,publisher=:publisher,placeofp=:placeofp,year_k=:year_k"
                           ",fajta=") +
                kindNumber(r.kind) + QStringLiteral(",jb_id=") + litJbId(r) +
                QStringLiteral(",doi=:doi,url=:url where lit_id=") + db::sqlKey(r.id),
            textValues(r)};
}

// The creator is the given user id and the creation time the server's now(); returning lit_id is
// what ment reads back as the new key.
Statement litInsertStatement(const LitRecord& r, int currentUserId)
{
    return {QStringLiteral("insert into litt (title,volume,band,page,web,fajta,cim_k,publisher,placeofp,year_k,year,"
                           "letre_user,letre_dat,mnemonic,keywords,abstract,editors,authors,jb_id,doi,url,journal) "
                           "values (:title,:volume,:band,:page,:web,") +
                kindNumber(r.kind) +
                QStringLiteral(",:cim_k,:publisher,:placeofp,:year_k,:year,") + QString::number(currentUserId) +
                QStringLiteral(",(select  now()),:mnemonic,:keywords,:abstract,:editors,:authors,") + litJbId(r) +
                QStringLiteral(",:doi,:url,:journal) returning lit_id"),
            textValues(r)};
}

}  // namespace reference
