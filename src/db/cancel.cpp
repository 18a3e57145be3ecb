/*
 * send() gives a libpq cancel request to a detached thread, which raises a shared flag after
 * PQcancel returns. settle() polls that flag in 2 ms steps for at most maxMs.
 */
#include "db/cancel.h"

#include <libpq-fe.h>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace db {

bool StatementCancel::send(PGconn* session)
{
    PGcancel* cancel = session ? PQgetCancel(session) : nullptr;
    if (!cancel) return false;
    // The flag is shared so that it outlives the thread. A newer send replaces the one settle
    // waits on.
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    delivered_ = delivered;
    std::thread([cancel, delivered] {
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
        PQfreeCancel(cancel);
        delivered->store(true);
    }).detach();
    return true;
}

void StatementCancel::settle(int maxMs)
{
    if (!delivered_) return;
    QElapsedTimer clock;
    clock.start();
    while (!delivered_->load() && clock.elapsed() < maxMs) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    delivered_.reset();
}

}  // namespace db
