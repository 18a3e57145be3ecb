#pragma once
// The statements of publishing and downloading program versions, and the rules
// they share with the login's update check.

#include "db/dataset.h"

#include <QString>

namespace admin::updatesql {

// the versions published for the user, newest publication first (verz_id,
// verzioszam, datum, descr); which are newer than the running program is decided
// by offeredRows
QString offerList(const QString& userName);
// the row numbers of the rows whose verzioszam is newer than current, in order
std::vector<int> newerRows(const db::Dataset& rows, const QString& current);

// the program's bytes and their stored length, :par verz_id (read in binary form)
extern const QString payload;
// begin; the download's record (:par from, :par2 to, :par3 user_id); the caller
// commits once the new file is in place, or rolls back
extern const QString recordUpdate;
// the logout time of the login :par be_id
extern const QString logoutStamp;
// :vsz version, :dat date text, :RStream the file's bytes, :us users, :de description
extern const QString publish;

// the users text as it is stored: every "all" between semicolons, in any letter
// case, becomes "All" (";all;" -> ";All;"), which is what the audience rule matches
QString storedAudience(const QString& typed);

}  // namespace admin::updatesql
