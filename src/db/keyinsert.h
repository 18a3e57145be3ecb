#pragma once
// An insert whose new key is read back in the same session: the insert text opens
// a transaction ("begin;insert into ..."), the key text commits it and reads the
// key ("commit; select currval('esr_gen_id') as esr_id;"). Whatever step fails, the
// transaction is rolled back before the failure travels on, so the session is never
// left inside it and nothing half-done is kept.

#include "db/connection.h"

namespace db {

// Runs both texts and returns the key column of the key text's row ("" when it
// gave no row). Throws DbError after the rollback.
QString insertReadingKey(Connection& c, const QString& insert, const Params& params, const QString& keyText,
                         const QString& keyColumn);

}  // namespace db
