#pragma once
// The counting of the network traffic monitor: readings of /proc/net/dev (bytes
// received and sent per adapter since the adapter came up) turned into the rate
// of the last interval, the average and peak rates and the totals since the
// counters were last cleared. Pure: the window feeds it text and seconds.

#include <QString>
#include <QStringList>
#include <vector>

namespace admin {

struct NetReading {
    QString name;
    quint64 received = 0;
    quint64 sent = 0;
};

// The adapters of a /proc/net/dev text, in its order; header and malformed lines
// are skipped.
std::vector<NetReading> parseNetDev(const QString& text);

struct AdapterTraffic {
    QString name;
    double inRate = 0, outRate = 0;     // bytes per second over the last interval
    double peakIn = 0, peakOut = 0;     // highest of those since the counters were cleared
    quint64 totalIn = 0, totalOut = 0;  // bytes since the counters were cleared
    double seconds = 0;                 // time counted since then
    bool present = true;                // in the latest reading
    double averageIn() const { return seconds > 0 ? double(totalIn) / seconds : 0; }
    double averageOut() const { return seconds > 0 ? double(totalOut) / seconds : 0; }

    quint64 lastReceived = 0, lastSent = 0;  // the kernel's counters at the latest reading
};

class TrafficCounter {
public:
    // A reading taken `seconds` after the previous one (the first only sets the
    // starting point). A counter that went down (the adapter was reset) counts
    // from its new value. With no time between (seconds 0) the bytes still go to
    // the totals but no rate is told. An adapter missing from the reading stays
    // listed with no traffic, as inactive.
    void add(const std::vector<NetReading>& reading, double seconds);
    // totals, averages and peaks start again from the latest reading
    void clear();
    // drops the adapters from the list; one comes back when its counters move again
    void remove(const QStringList& names);

    const std::vector<AdapterTraffic>& adapters() const { return adapters_; }
    const AdapterTraffic* adapter(const QString& name) const;

private:
    std::vector<AdapterTraffic> adapters_;
    struct Removed {
        QString name;
        quint64 received, sent;
    };
    std::vector<Removed> removed_;
    bool started_ = false;
};

// "512 B", "1.5 KB", "3.2 MB", "1.1 GB" (units of 1024)
QString byteText(double bytes);

}  // namespace admin
