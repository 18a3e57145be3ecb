#pragma once
// The sample search's statement, built from the panel's values by one loop over
// tables of data: the simple criteria (a field, the joins it needs, the fragment),
// the joins (alias, text, the aliases that must come first) and the compound groups
// (lines collected by "add" buttons, each line carrying its SQL).
//
// Every text goes into the statement as a quoted literal; LIKE patterns are
// escaped so that '%', '_' and '\' match themselves. Numbers pass the shared
// numeric-input check first and go in canonical form.

#include "db/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace samples::search {

// One line of a compound group: what the list shows, the fragment it adds, and
// what it tests as data: its kind, the names, comparisons and values chosen, and
// the keys of entries picked from a register ("mineral.key" beside "mineral").
// A saved search keeps only the data; the text and the fragment are made from it
// again, through the same checks as the group's "add" button (search_lines).
using LineData = QHash<QString, QString>;
struct Line {
    Line() = default;
    Line(QString shown, QString fragment, LineData d = {}) : visible(std::move(shown)), sql(std::move(fragment)), data(std::move(d)) {}
    QString visible;
    QString sql;
    LineData data;
};

// The compound groups, in the order their fragments are appended.
enum class Group { Physical,
                   Micro,
                   Macro,
                   Cl,
                   Esr,
                   FaQta,
                   Isotope,
                   Conservation,
                   Literature,
                   Chemistry,
                   Count };

// What the panel holds when "Filter Start" is pressed. Field keys (the simple
// criteria's "field" below): name, extid, desc, date.c1, date.d1, date.ao, date.c2,
// date.d2, type, tnev, tlab, sznev, szlab, loc, kont, orszag, region, children
// ("1" when checked), art, art.lab, art.orszag, art.varos, color, mgs.c1, mgs.v1,
// mgs.ao, mgs.c2, mgs.v2, bound, fabric, fabtype. Dates as "yyyy.MM.dd".
struct Criteria {
    QHash<QString, QString> fields;
    std::vector<Line> lines[int(Group::Count)];

    QString field(const QString& key) const { return fields.value(key); }
    std::vector<Line>& group(Group g) { return lines[int(g)]; }
    const std::vector<Line>& group(Group g) const { return lines[int(g)]; }
};

// The locality-tree step of a "The children too:" search: upwar_list fills the
// session's up_loc, which the statement reads.
struct Prelude {
    QString sql;  // empty: no step
    db::Params params;
};

struct Built {
    QString joins;      // filter_joins
    QString condition;  // filter_condition: "1=1" and the fragments
    Prelude prelude;
    QString message;    // a refused number: the notice; nothing may be sent
    db::Params params;  // values the condition binds (the keyed form's locality texts)
    bool ok() const { return message.isEmpty(); }
};

Built build(const Criteria& c);

// The same search as one of several in a statement: "The children too:" finds its
// localities inside its own condition (loc_tree) instead of the session's up_loc,
// its texts bound under parameter names that start with the prefix; no prelude.
Built buildKeyed(const Criteria& c, const QString& paramPrefix);

// The keys of the samples a built search finds: "select samp.sample_id from ...".
QString keySelect(const Built& b);

// The whole statement of a built search in the list's order.
QString searchSql(const Built& b, const QString& listOrder);

// The LIKE literal of a text matched anywhere: '%text%' with the text escaped.
QString containsPattern(const QString& text);
// The same upper-cased by the server, for a comparison with upper(column): both
// sides then follow the database's case rules, whatever the client's are.
QString upperPattern(const QString& text);

// A comparison chosen from a choice list ("<", "<=", "=", ">=", ">"), trimmed;
// empty when it is the blank item or anything else.
QString comparison(const QString& item);
// "and" or "or", trimmed; empty otherwise.
QString andOr(const QString& item);

}  // namespace samples::search
