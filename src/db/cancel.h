#pragma once
// A request that the server stop the statement a session is running. libpq sends
// it over a connection of its own and has no time limit for opening that
// connection, so it goes from a thread of its own that nobody has to wait for.
//
// The server acts on a request when it gets it: if the statement ended in the
// meantime and the session already runs the next one, that one would be stopped
// instead. settle() closes that gap: the next statement is sent only once the
// request has been delivered (or after a short bound when the server cannot be
// reached, in which case it cannot act on it either).

#include <atomic>
#include <memory>

typedef struct pg_conn PGconn;

namespace db {

class StatementCancel {
public:
    // sends the request for what the session runs now; false when libpq could not
    // even prepare it (no session)
    bool send(PGconn* session);
    // waits at most maxMs until the latest request sent has been delivered
    void settle(int maxMs);

private:
    std::shared_ptr<std::atomic<bool>> delivered_;
};

}  // namespace db
