#pragma once
// What the session connects with, and the check of a link that has gone silent.
//
// The kernel ends a link whose data stays unacknowledged (tcp_user_timeout) or whose
// keepalive probes go unanswered. A link that still acknowledges but no longer
// carries anything - a hung tunnel or relay between the program and the server -
// looks alive to the kernel; only the server can tell whether it is still working
// on the statement. checkSession asks it over a short session of its own.

#include <QByteArray>
#include <functional>
#include <vector>

namespace db {

struct ConnectSettings;

// The keyword/value lists libpq connects with, kept alive as long as this object.
class ConnectionParameters {
public:
    ConnectionParameters(const ConnectSettings& s, const char* applicationName);
    const char* const* keys() const { return keys_.data(); }
    const char* const* values() const { return values_.data(); }

private:
    std::vector<QByteArray> text_;
    std::vector<const char*> keys_, values_;
};

enum class SessionState {
    Working,      // the server is running the session's statement, or finished it a moment ago
    Lost,         // the session finished long ago or is gone: its answer will not come (it was ended)
    Unreachable,  // no answer from the server within the check's time
    Unknown,      // the server answered but could not say (refused the check, state hidden)
};

// Asks the server what its session `pid` is doing. A session that has sat idle for
// more than a second while its client still waits for an answer is lost; the check
// ends it there, so that its open transaction and locks go at once. `idle` runs
// between short waits (painting, timers). Gives up after settings.checkTimeoutMs.
SessionState checkSession(const ConnectSettings& settings, int pid, const std::function<void()>& idle);

}  // namespace db
