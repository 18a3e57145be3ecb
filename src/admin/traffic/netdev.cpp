/*
 * Parses /proc/net/dev text into byte counters per adapter, and TrafficCounter turns successive
 * readings into interval rates, peaks, averages and totals. Each add compares a reading with the
 * counters stored at the previous one. remove moves adapters to a removed list together with their
 * last counters; add consults that list, so a removed adapter stays off until its counters change.
 */
#include "admin/traffic/netdev.h"

#include <QRegularExpression>
#include <algorithm>

namespace admin {

std::vector<NetReading> parseNetDev(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<NetReading> out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0 || line.contains(QLatin1Char('|'))) continue;  // the two header lines
        const QString name = line.left(colon).trimmed();
        // After the colon come eight receive fields, so f[0] is bytes received and f[8] is bytes
        // sent; a line with a number that does not parse is dropped.
        const QStringList f = line.mid(colon + 1).split(blanks, Qt::SkipEmptyParts);
        if (name.isEmpty() || f.size() < 9) continue;
        bool okIn = false, okOut = false;
        NetReading r{name, f[0].toULongLong(&okIn), f[8].toULongLong(&okOut)};
        if (okIn && okOut) out.push_back(r);
    }
    return out;
}

const AdapterTraffic* TrafficCounter::adapter(const QString& name) const
{
    for (const AdapterTraffic& a : adapters_)
        if (a.name == name) return &a;
    return nullptr;
}

void TrafficCounter::add(const std::vector<NetReading>& reading, double seconds)
{
    const bool counting = started_;  // the first reading only sets the starting point
    started_ = true;
    for (AdapterTraffic& a : adapters_) a.present = false;
    for (const NetReading& r : reading) {
        auto gone = std::find_if(removed_.begin(), removed_.end(), [&](const Removed& x) { return x.name == r.name; });
        if (gone != removed_.end()) {
            if (gone->received == r.received && gone->sent == r.sent) continue;
            removed_.erase(gone);  // traffic again: listed anew from this reading
        }
        auto it = std::find_if(adapters_.begin(), adapters_.end(), [&](const AdapterTraffic& a) { return a.name == r.name; });
        // A new adapter only records its counters; its traffic counts from the next reading on.
        if (it == adapters_.end()) {
            AdapterTraffic a;
            a.name = r.name;
            a.lastReceived = r.received;
            a.lastSent = r.sent;
            adapters_.push_back(a);
            continue;
        }
        AdapterTraffic& a = *it;
        a.present = true;
        // a counter that went down started again from zero
        const quint64 in = r.received >= a.lastReceived ? r.received - a.lastReceived : r.received;
        const quint64 out = r.sent >= a.lastSent ? r.sent - a.lastSent : r.sent;
        a.lastReceived = r.received;
        a.lastSent = r.sent;
        // The first add still updates the last counters above, so the second add counts only the
        // traffic between the two readings.
        if (!counting) continue;
        a.totalIn += in;
        a.totalOut += out;
        if (seconds <= 0) continue;  // no time passed: the bytes count, a rate cannot be told
        a.inRate = double(in) / seconds;
        a.outRate = double(out) / seconds;
        a.peakIn = std::max(a.peakIn, a.inRate);
        a.peakOut = std::max(a.peakOut, a.outRate);
        // seconds grows only with intervals that give a rate, so averageIn is totalIn over that
        // time; 3000 bytes in 2 s gives 1500 B/s.
        a.seconds += seconds;
    }
    for (AdapterTraffic& a : adapters_)
        if (!a.present) a.inRate = a.outRate = 0;
}

// The last counters stay, so the next add counts from the latest reading; the current rates stay
// until then.
void TrafficCounter::clear()
{
    for (AdapterTraffic& a : adapters_) {
        a.peakIn = a.peakOut = 0;
        a.totalIn = a.totalOut = 0;
        a.seconds = 0;
    }
}

void TrafficCounter::remove(const QStringList& names)
{
    for (const QString& n : names) {
        auto it = std::find_if(adapters_.begin(), adapters_.end(), [&](const AdapterTraffic& a) { return a.name == n; });
        if (it == adapters_.end()) continue;
        removed_.push_back({it->name, it->lastReceived, it->lastSent});
        adapters_.erase(it);
    }
}

QString byteText(double bytes)
{
    static const char* units[] = {"KB", "MB", "GB", "TB"};
    // Values below 1024 are rounded, so 1023.6 gives "1024 B". From 1024 on, the value is divided
    // until it is under 1024 or reaches TB, so 1536 gives "1.5 KB".
    if (bytes < 1024) return QStringLiteral("%1 B").arg(qint64(bytes + 0.5));
    int u = -1;
    while (bytes >= 1024 && u < 3) {
        bytes /= 1024;
        ++u;
    }
    return QStringLiteral("%1 %2").arg(bytes, 0, 'f', 1).arg(QLatin1String(units[u]));
}

}  // namespace admin
