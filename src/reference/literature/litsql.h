#pragma once
// The statements of the literature register: the list with its filter, the
// editor's load, the duplicate-title check, the INSERT and the UPDATE. Pure
// functions of what the windows hold; every typed text travels as a bound value.

#include "reference/lists/refsql.h"

#include <QString>
#include <vector>

namespace reference {

// litt.fajta
enum class LitKind { Book = 1,
                     Article = 2,
                     Other = 3,
                     Chapter = 4 };

// what the filter panel of a literature list holds (texts as typed)
struct LitFilter {
    QString author, title, monography, year, journal, volume, issue, keywords, abstract;
    bool article = true, book = true, chapter = true, other = true;
};

// one text field of the filter panel: its label, where its text is kept, and the
// condition it adds (the field's pattern is bound as :<param>)
struct LitFilterField {
    QString label;
    QString LitFilter::*text;
    QString param;
    QString condition;
};
// in the order their conditions are appended (the Tlitt panel shows "Year:"
// before "Monography:", the book list after it)
const std::vector<LitFilterField>& litFilterFields();

// The list: every filter field that is not blank adds its condition, matching its
// text as a case-insensitive part ('%' and '_' as typed); the ticked types limit
// fajta, and no type ticked lists every type.
Statement litListStatement(const LitFilter& f);

// the editor's load: the publication's own columns, its journal's name, its book's
// title (title2) and its creator
QString litLoadSql(const QString& id);

// what the editor holds when it saves (texts as typed)
struct LitRecord {
    QString id;  // empty: a new publication
    LitKind kind = LitKind::Article;
    QString title, authors, editors, mnemonic, keywords, abstract, doi, url;
    QString journalId, journalName;  // an article's journal ("0" or empty: none)
    QString volume, issue, year;     // the article page
    QString articlePages, bookPages, chapterPages;
    QString publisher, place, bookYear;  // the book page
    QString bookId;                      // a chapter's book (empty: none)
    QString otherText;                   // the "Other" page (litt.web)
    QString cimK;                        // written back as loaded
};

// the "Page(s):" of the record's type; a single blank for "Other"
QString litPage(const LitRecord& r);
// jb_id: the book of a chapter, else the journal of an article, else null
QString litJbId(const LitRecord& r);

// "select lit_id from litt where title=:title"
Statement litTitleCheck(const QString& title);
Statement litUpdateStatement(const LitRecord& r);
// the INSERT hands its new lit_id back itself
Statement litInsertStatement(const LitRecord& r, int currentUserId);

}  // namespace reference
