/*
 * A loopback TCP relay to one IPv4 target that a test can freeze on command, simulating a database
 * connection that stops answering. The constructor binds a free port and starts one relay thread.
 * stallAll, stallExisting and resume queue commands and block until that thread has applied them.
 * The thread polls the listener, a wake pipe and every unstalled link's two sockets, relaying
 * bytes between them. Links and the stall flag are touched only by the relay thread. The command
 * queue and counters are shared under mutex_.
 */
#include "support/stallproxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace testing_support {

StallProxy::StallProxy(const QString& host, int port) : targetPort_(port)
{
    // inet_pton accepts only numeric addresses, so the one name allowed is mapped by hand.
    const QByteArray address = host == QLatin1String("localhost") ? QByteArray("127.0.0.1") : host.toLatin1();
    if (inet_pton(AF_INET, address.constData(), &targetAddress_) != 1)
        throw std::runtime_error("StallProxy: not an IPv4 address: " + host.toStdString());
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reports into a.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 16) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("StallProxy: cannot listen");
    port_ = ntohs(a.sin_port);
    int wake[2];
    // The pipe is non-blocking so the drain loop in loop stops when it is empty instead of
    // blocking the relay thread.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("StallProxy: no pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // The thread starts last, after every descriptor it polls exists.
    thread_ = std::thread([this] { loop(); });
}

StallProxy::~StallProxy()
{
    // Stop closes all links on the relay thread. The listener and pipe are closed only after join,
    // because the thread polls them until it returns.
    send(Command::Stop);
    thread_.join();
    ::close(listen_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void StallProxy::stallAll() { send(Command::StallAll); }
void StallProxy::stallExisting() { send(Command::StallExisting); }
void StallProxy::resume() { send(Command::Resume); }

// Returns once the relay thread has applied the command, so that nothing slips
// through between a stall and the statement the test sends next.
void StallProxy::send(Command c)
{
    std::unique_lock lock(mutex_);
    pending_.push_back(c);
    // Each command gets a ticket number. Because the thread adds the count of commands it applied,
    // applied_ reaching the ticket means this command and every earlier one took effect.
    const unsigned long ticket = ++requested_;
    const char byte = 1;
    // The byte only wakes poll; its value does not matter, and a full pipe already guarantees a
    // pending wake.
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite_, &byte, 1);
    done_.wait(lock, [&] { return applied_ >= ticket; });
}

void StallProxy::apply(Command c)
{
    switch (c) {
    case Command::StallAll:
        // StallAll also marks links accepted later as stalled, whereas StallExisting leaves
        // stallNew_ unchanged so new connections still flow.
        stallNew_ = true;
        for (Link& l : links_) l.stalled = true;
        break;
    case Command::StallExisting:
        for (Link& l : links_) l.stalled = true;
        break;
    case Command::Resume:
        stallNew_ = false;
        for (Link& l : links_) l.stalled = false;
        break;
    case Command::Stop:
        for (const Link& l : links_) {
            ::close(l.client);
            ::close(l.server);
        }
        links_.clear();
        break;
    }
}

void StallProxy::accept()
{
    // A failed accept is ignored, and the client simply sees its connection dropped or retried.
    const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = targetAddress_;
    a.sin_port = htons(quint16(targetPort_));
    // The connect is blocking, so the relay thread waits for the target before serving any other
    // link. On failure both ends are closed and no link is recorded.
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(client);
        if (server >= 0) ::close(server);
        return;
    }
    // A new link inherits the current stall setting, so after stallAll a fresh connection is
    // frozen from its first byte.
    links_.push_back({client, server, stallNew_});
    ++opened_;
}

bool StallProxy::relay(int from, int to)
{
    char buffer[65536];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    // A read of 0 (the peer closed) or an error ends the link.
    if (got <= 0) return false;
    // Writes can be partial, so the loop continues until every byte read has been passed on.
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = ::write(to, buffer + sent, size_t(got - sent));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

void StallProxy::loop()
{
    for (;;) {
        // The watch list is rebuilt on each pass because links and their stall flags change
        // between passes. Indices 0 and 1 are always the listener and the wake pipe.
        std::vector<pollfd> watch{{listen_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        std::vector<size_t> owner;  // link of each watched socket after the first two
        for (size_t i = 0; i < links_.size(); ++i) {
            if (links_[i].stalled) continue;  // its bytes stay in the kernel's buffers
            watch.push_back({links_[i].client, POLLIN, 0});
            watch.push_back({links_[i].server, POLLIN, 0});
            owner.push_back(i);
            owner.push_back(i);
        }
        // A poll failure, such as an interrupted call, just retries.
        if (::poll(watch.data(), watch.size(), -1) < 0) continue;
        // Commands are handled before any relaying, so a stall takes effect before data already
        // waiting on a now-stalled link is read.
        if (watch[1].revents) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {}
            std::vector<Command> commands;
            {
                std::lock_guard lock(mutex_);
                // The queue is swapped out under the lock so that senders are not blocked while
                // commands are applied.
                commands.swap(pending_);
            }
            bool stop = false;
            for (Command c : commands) {
                apply(c);
                stop = stop || c == Command::Stop;
            }
            {
                std::lock_guard lock(mutex_);
                applied_ += commands.size();
            }
            // All waiting senders wake, and each rechecks its own ticket.
            done_.notify_all();
            if (stop) return;
            continue;  // the watch list is out of date
        }
        // Accepting only appends to links_, so the owner indices gathered above still point at the
        // same links.
        if (watch[0].revents) accept();
        std::vector<size_t> ended;
        for (size_t w = 2; w < watch.size(); ++w) {
            if (!watch[w].revents) continue;
            const Link& l = links_[owner[w - 2]];
            const bool fromClient = watch[w].fd == l.client;
            if (!relay(watch[w].fd, fromClient ? l.server : l.client)) ended.push_back(owner[w - 2]);
        }
        // Each link contributes its two sockets next to each other, so a duplicate index is always
        // adjacent and unique removes it.
        ended.erase(std::unique(ended.begin(), ended.end()), ended.end());  // both sides may end together
        // Links are erased from the highest index down so the indices still to be erased stay
        // valid.
        for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
            ::close(links_[*it].client);
            ::close(links_[*it].server);
            links_.erase(links_.begin() + std::ptrdiff_t(*it));
        }
    }
}

}  // namespace testing_support
