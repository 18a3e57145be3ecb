#pragma once
// A TCP relay between the program and the test server that can stop relaying
// without closing anything: what a hung tunnel or relay looks like from the
// program's side. Every byte sent is still acknowledged by the kernel; none
// arrives, and no link is reset or closed.

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

class StallProxy {
public:
    // relays 127.0.0.1:port() to the server at host:port (an IPv4 address or "localhost")
    StallProxy(const QString& host, int port);
    ~StallProxy();
    StallProxy(const StallProxy&) = delete;
    StallProxy& operator=(const StallProxy&) = delete;

    int port() const { return port_; }
    // links opened through the relay so far
    int linksOpened() const { return opened_; }
    // The links open now, and those opened from now on, carry nothing.
    void stallAll();
    // The links open now carry nothing; new ones are relayed.
    void stallExisting();
    // Everything is relayed again.
    void resume();

private:
    enum class Command { StallAll,
                         StallExisting,
                         Resume,
                         Stop };
    struct Link {
        int client, server;
        bool stalled;
    };
    void send(Command c);
    void loop();
    void apply(Command c);
    void accept();
    // false when the link has ended
    bool relay(int from, int to);

    int listen_ = -1, wakeRead_ = -1, wakeWrite_ = -1, port_ = 0;
    unsigned targetAddress_ = 0;  // network byte order
    int targetPort_ = 0;
    bool stallNew_ = false;
    std::atomic<int> opened_{0};
    std::vector<Link> links_;  // the relay thread's own

    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<Command> pending_;
    unsigned long requested_ = 0, applied_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
