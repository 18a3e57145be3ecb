#pragma once
// The lines of the search's compound groups, as their "add" buttons make them:
// the text the group's list shows and the fragment the statement gets. A line is
// made only when every part it needs is given; the second comparison only when its
// and/or, comparison and value are all given. Numbers are checked here, when the
// button is pressed; a refused one gives a notice and no line.

#include "samples/search/search_sql.h"

#include <optional>

namespace samples::search {

// a comparison row pair: C1 V1 [A C2 V2], as typed or chosen
struct Range {
    QString c1, v1, ao, c2, v2;
};

struct Added {
    std::optional<Line> line;  // none: nothing to add (or refused)
    QString message;           // the notice of a refused number
};

// "Phis.prop.:" items after the blank, and the columns of phisical_prop they search
struct Named {
    const char* caption;
    const char* column;
};
const std::vector<Named>& physicalProperties();
// the isotope "Name:" items after the blank (formula texts) and their samplet columns
const std::vector<Named>& isotopeQuantities();
// the searchable columns of esrt (Group::Esr) or faqta (Group::FaQta)
bool searchableColumn(Group g, const QString& column);
// the mineral scale, lowest first
const QStringList& mineralScale();
// the view of a mineral group's rows
QString mineralView(Group g);

Added physicalLine(const QString& caption, const Range& r);
Added isotopeLine(const QString& formula, const Range& r);
// ESR or FA/QTA: the column (tabnev) and the name shown (megnev)
Added valueLine(Group g, const QString& column, const QString& shownName, const Range& r);

Line mineralContainLine(Group g, const QString& mineral);
// scale values from the scale list ("+++" ... "+-"); "<" and ">" compare positions on it
Added mineralValueLine(Group g, const QString& mineral, const Range& r);
Added mineralPvalueLine(Group g, const QString& mineral, const Range& r);

// the substance or the title; none when it is empty
std::optional<Line> conservationLine(const QString& substance);
std::optional<Line> literatureLine(const QString& title);

struct Chemistry {
    QString method, institute, extId;
    QString dateC1, date1, dateAo, dateC2, date2;  // dates "yyyy.MM.dd"
    QString name;
    QString elementId, elementFormula;  // the element's code and formula name
    Range value;
};
Added chemistryLine(const Chemistry& c);

// The one element code of an element pick: "12;15;" gives "12", "" gives "".
QString firstCode(const QString& picked);

// ---- lines as data ------------------------------------------------------------
// The parts of a line's data that name an entry picked from a register: the
// register's key is kept beside it as part + ".key"; the caption a notice names
// it by and the statement that reads its name now (the key bound as :id).
// byKey: the line's statement tests the key itself, not the name (the element),
// so an entry deleted since leaves a line that finds nothing.
struct LinePick {
    const char* part;
    const char* caption;
    const char* nameSql;
    bool byKey = false;
};
const std::vector<LinePick>& linePicks();
// keeps the key of the entry the line's part was picked from (a plain number, not 0)
void keepKey(Line& l, const QString& part, const QString& id);

// The line made again from its data (a saved search's), through the same checks
// as the group's "add" button, the keys of picked entries kept. No line, with the
// reason in message, when the data is not a line of that group: nothing of it
// reaches a statement but checked comparisons, known columns, numbers in canonical
// form and texts as quoted literals.
Added lineFromData(Group g, const LineData& d);

}  // namespace samples::search
