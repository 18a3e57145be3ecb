#pragma once
// Rows of a large statement a batch at a time, through a server-side cursor, so
// that a reader can handle millions of rows while holding only one batch.
//
// The cursor lives in a transaction: the caller's when one is open, otherwise one
// of its own that the first cursor opens and ends when it closes (several cursors
// may be open in it at once; the others then close with it). Other statements sent
// while a cursor owns the transaction run inside it. A failed fetch leaves no
// aborted transaction behind: closing the owning cursor rolls it back.

#include "db/connection.h"

namespace db {

class Cursor {
public:
    // Declares the cursor for one SELECT; throws DbError when the server refuses it.
    Cursor(Connection& connection, const QString& sql, const Params& params = {}, int batchRows = 5000);
    ~Cursor();  // closes it; failures are not reported from here
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // The next rows, at most batchRows of them; an empty dataset (with the
    // columns) once every row has been read. Throws DbError.
    Dataset fetch();
    bool atEnd() const { return atEnd_; }
    // Closes the cursor (and ends the transaction it opened); throws DbError when
    // the end of that transaction fails.
    void close();

    const QString& name() const { return name_; }
    bool ownsTransaction() const { return ownsTransaction_; }

private:
    Connection& conn_;
    QString name_;
    int batch_;
    bool open_ = false;
    bool ownsTransaction_ = false;
    bool atEnd_ = false;
};

}  // namespace db
