#pragma once
// The statements of the element and isotope registers and of the method-element
// table, and the two small rules they share with the chemical section of the
// sample editor: the plain copy of a marked-up name and the element picker's
// answer.

#include "db/value.h"

#include <QString>
#include <QStringList>

namespace reference::chem {

// the plain name stored beside a marked-up one: trimmed, every subscript marker
// (breve) and every '^' removed; '~' and '*' stay
QString plainName(const QString& marked);

// The element picker's answer as element codes: one code ("12"), codes each ended
// by ';' ("12;13;"), the last one also without its ';', blanks around them; ""
// and the "x" of a picker that chose nothing give none, as does any part that is
// not a key.
QStringList parseCodes(const QString& answer);

// ---- elements ---------------------------------------------------------------------
// the list: only the method's elements unless "All"; kind "E" or "O" filters,
// anything else does not
QString elemLoadSql(const QString& methodId, bool all, const QString& kind);
QString elemSelectSql(const QString& key);
// the stored names of one element, for the check that nobody changed it meanwhile
QString elemRereadSql(const QString& key);
QString elemUpdateSql(const QString& key);  // :par symbol, :par2 atomic number, :par3 kind, :par4 plain name
QString elemInsertSql();                    // :par1 symbol, :par2 kind, :par3 atomic number, :par4 plain name
QString elemDeleteSql(const QString& key);

// ---- isotopes ---------------------------------------------------------------------
QString isotopeLoadSql(bool stable, bool radiogenic);
QString isotopeSelectSql(const QString& key);
QString isotopeUpdateSql(const QString& key);  // :par symbol, :par2 radiogen, :par3 plain name
QString isotopeInsertSql();                    // :par1 symbol, :par2 radiogen, :par3 plain name
QString isotopeDeleteSql(const QString& key);

// ---- the method-element table ---------------------------------------------------------
QString methodsSql();
QString methodElementsSql();       // :par the method
QString methodElementInsertSql();  // :par1 method, :par2 element
QString methodElementDeleteSql();  // :par1 method, :par2 element

}  // namespace reference::chem
