#pragma once
// Finding a sample by what a hand scanner typed from its label: the external
// identifier (any of its typed forms, case and blanks ignored) or "S" and the
// sample's key. A scanner often types as a US keyboard while the workstation has
// a Hungarian or German layout, so the text arrives with "ö" for "0", "y" and "z"
// swapped, "-" for "/" and so on; the lookup also tries the text read back
// through those layouts.

#include <QString>
#include <QStringList>

namespace samples {

enum class KeyboardLayout { Hungarian,
                            German };

// what a US keyboard's keys stood for when the workstation read them in that layout
QString throughLayout(const QString& received, KeyboardLayout layout);

// the texts to look for, in order: as received, then as each layout reads it back
// (each once)
QStringList scanCandidates(const QString& received);

// The statement for one candidate: the sample whose identifier has the same key,
// or whose key it names as "S" and digits. One row at most; nothing for a text
// that cannot be an identifier.
QString scanLookupSql(const QString& candidate);

// the notice for a code no sample has
QString unknownCodeMessage(const QString& received);

}  // namespace samples
