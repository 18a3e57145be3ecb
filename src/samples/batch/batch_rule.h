#pragma once
// A batch edit of samples as statements: the fields it may change, the rule
// (set, clear or replace within a text), and the one statement that judges every
// chosen sample, from which the preview counts and lists and the apply writes.
// The editor's rules hold: the right ("CD", "C" only for one's own samples), and
// what its save refuses (a name left empty, an archaeological sample without an
// artefact, a geological one without a locality).

#include "db/value.h"

#include <QDate>
#include <QString>
#include <vector>

namespace samples {

struct BatchField {
    enum class Kind { Key,
                      Type,
                      Date,
                      Text };
    QString id;       // the column of samplet
    QString caption;  // as the dialog lists it
    Kind kind;
    QString picker;    // a Key's picker launcher
    QString nameExpr;  // SQL of a value's name, %1 the value ("" the value itself)
};

// the fields in the order the dialog lists them
const std::vector<BatchField>& batchFields();
const BatchField* batchField(const QString& id);

struct BatchRule {
    enum class Op { Set,
                    Clear,
                    Replace };
    QString field;  // BatchField::id
    Op op = Op::Set;
    QString key;  // Set: the picked key, or the type's code
    QDate date;   // Set of the date
    QString find, replaceWith;
    bool wholeWord = false;
    bool matchCase = false;
};

// what is wrong with the rule before anything is sent ("" when it may run)
QString batchRuleProblem(const BatchRule& rule);
// how the change set names the rule: "set to Kovács Anna", "cleared",
// "replace "a" with "b" (whole words, match case)"; valueName is the picked value's name
QString batchRuleText(const BatchRule& rule, const QString& valueName);

// the verdicts of the judging statement
inline const QString verdictChange = QStringLiteral("change");
inline const QString verdictRight = QStringLiteral("right");
inline const QString verdictSame = QStringLiteral("same");
inline const QString verdictRefused = QStringLiteral("refused");

// The judging statement over the samples of :ids (an integer array literal):
// sample_id, sample_name, verdict, reason and the new value of every column the
// rule writes (new_<column>). Its parameters come from batchParams.
QString batchJudgeSql(const BatchRule& rule);
db::Params batchParams(const BatchRule& rule, const QString& idArray, int userId, bool mayChangeAll);

// counts per verdict and reason: verdict, reason, n
QString batchCountsSql(const BatchRule& rule);
// the first rows, changes first: sample_id, sample_name, verdict, reason, old_value, new_value
QString batchRowsSql(const BatchRule& rule, int limit);
// the write: updates the samples judged "change" and records the change set; returns
// one row with the count (samples)
QString batchApplySql(const BatchRule& rule);

// the columns the rule writes (a type change clears what the new type does not keep)
QStringList batchColumns(const BatchRule& rule);

// an array literal of the ids ("{1,2,3}"); the ids are checked as integers
QString idArray(const std::vector<int>& ids);
// the typed text as a pattern that matches itself (every character that is not a
// letter or digit escaped), and a replacement that inserts itself
QString regexLiteral(const QString& text);
QString replacementLiteral(const QString& text);

}  // namespace samples
