// The traffic monitor's counting, on readings of /proc/net/dev.

#include "admin/traffic/netdev.h"

#include <gtest/gtest.h>

namespace {

// The two heading lines /proc/net/dev starts with; parseNetDev must skip them.
const char* header =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n";

QString reading(const QString& rows) { return QString::fromLatin1(header) + rows; }

// One adapter line in the kernel's layout: the name right-justified to six characters with a
// colon, then eight receive fields and eight transmit fields, each group starting with its byte
// count. Only the byte counts vary.
QString row(const char* name, quint64 in, quint64 out)
{
    return QStringLiteral("%1: %2     100    0    0    0     0          0         0 %3     100    0    0    0     0       0          0\n")
        .arg(QString::fromLatin1(name).rightJustified(6))
        .arg(in)
        .arg(out);
}

}  // namespace

// Adapters come back in file order, with the first and ninth numbers read as received and sent
// bytes. A name may touch its first number, and a line with too few fields or no colon is dropped.
// The eth0 count is larger than 32 bits can hold.
TEST(NetDev, ReadsTheAdaptersOfAReading)
{
    const QString text = reading(row("lo", 1000, 1000) + row("eth0", 123456789012ULL, 42) +
                                 QStringLiteral("wlan0:77 1 0 0 0 0 0 0 88 1 0 0 0 0 0 0\n")  // no blank after the colon
                                 + QStringLiteral("  bad: 1 2 3\n") + QStringLiteral("junk line\n"));
    const std::vector<admin::NetReading> r = admin::parseNetDev(text);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].name, QStringLiteral("lo"));
    EXPECT_EQ(r[1].name, QStringLiteral("eth0"));
    EXPECT_EQ(r[1].received, 123456789012ULL);
    EXPECT_EQ(r[1].sent, 42u);
    EXPECT_EQ(r[2].name, QStringLiteral("wlan0"));
    EXPECT_EQ(r[2].received, 77u);
    EXPECT_EQ(r[2].sent, 88u);
}

TEST(NetDev, RatesAveragesPeaksAndTotalsFollowTheReadings)
{
    admin::TrafficCounter c;
    // The second argument is the seconds since the previous reading. An adapter's first reading
    // only records its counters.
    c.add(admin::parseNetDev(reading(row("eth0", 10000, 5000) + row("lo", 0, 0))), 0);
    const admin::AdapterTraffic* eth = c.adapter("eth0");
    ASSERT_NE(eth, nullptr);
    EXPECT_EQ(eth->totalIn, 0u) << "the first reading only sets the starting point";

    // two seconds later: 4000 bytes in, 1000 out
    c.add(admin::parseNetDev(reading(row("eth0", 14000, 6000) + row("lo", 0, 0))), 2.0);
    eth = c.adapter("eth0");
    // Rate is the change over the interval: (14000-10000)/2 = 2000 in and (6000-5000)/2 = 500 out.
    EXPECT_DOUBLE_EQ(eth->inRate, 2000);
    EXPECT_DOUBLE_EQ(eth->outRate, 500);
    EXPECT_EQ(eth->totalIn, 4000u);
    EXPECT_EQ(eth->totalOut, 1000u);

    // one second later: 1000 in, nothing out; the peak stays, the average falls
    c.add(admin::parseNetDev(reading(row("eth0", 15000, 6000) + row("lo", 0, 0))), 1.0);
    eth = c.adapter("eth0");
    EXPECT_DOUBLE_EQ(eth->inRate, 1000);
    EXPECT_DOUBLE_EQ(eth->outRate, 0);
    EXPECT_DOUBLE_EQ(eth->peakIn, 2000);
    EXPECT_DOUBLE_EQ(eth->peakOut, 500);
    // The average is the total over all counted time: 5000 bytes in 3 seconds.
    EXPECT_DOUBLE_EQ(eth->averageIn(), 5000.0 / 3.0);
    EXPECT_EQ(eth->totalIn, 5000u);

    // the adapter was reset: its counter starts again from zero, nothing is lost or negative
    c.add(admin::parseNetDev(reading(row("eth0", 300, 100) + row("lo", 0, 0))), 1.0);
    eth = c.adapter("eth0");
    // A counter below the last one is taken as restarted from zero, so its whole value is added:
    // 5000 + 300 = 5300 in and 1000 + 100 = 1100 out.
    EXPECT_EQ(eth->totalIn, 5300u);
    EXPECT_EQ(eth->totalOut, 1100u);
    EXPECT_DOUBLE_EQ(eth->inRate, 300);

    // clearing starts totals, averages and peaks again from the latest reading
    c.clear();
    eth = c.adapter("eth0");
    EXPECT_EQ(eth->totalIn, 0u);
    EXPECT_DOUBLE_EQ(eth->peakIn, 0);
    EXPECT_DOUBLE_EQ(eth->averageIn(), 0);
    // After clear the last counter, 300, stays the starting point, so 1300 adds 1000 and sets the
    // peak.
    c.add(admin::parseNetDev(reading(row("eth0", 1300, 100) + row("lo", 0, 0))), 1.0);
    EXPECT_EQ(c.adapter("eth0")->totalIn, 1000u);
    EXPECT_DOUBLE_EQ(c.adapter("eth0")->peakIn, 1000);
}

TEST(NetDev, AdaptersComeGoAndAreRemovedUntilTheyCarryTrafficAgain)
{
    admin::TrafficCounter c;
    c.add(admin::parseNetDev(reading(row("eth0", 100, 100) + row("tun0", 50, 50))), 0);
    // An adapter missing from a reading is kept and marked not present.
    c.add(admin::parseNetDev(reading(row("eth0", 200, 100))), 1.0);  // tun0 is gone
    ASSERT_NE(c.adapter("tun0"), nullptr);
    EXPECT_FALSE(c.adapter("tun0")->present);
    EXPECT_TRUE(c.adapter("eth0")->present);

    // a new adapter counts from its first reading
    c.add(admin::parseNetDev(reading(row("eth0", 300, 100) + row("usb0", 7000, 0))), 1.0);
    // usb0 first appears here, so its 7000 only sets the starting point.
    EXPECT_EQ(c.adapter("usb0")->totalIn, 0u);

    c.remove({QStringLiteral("tun0"), QStringLiteral("usb0")});
    EXPECT_EQ(c.adapter("tun0"), nullptr);
    EXPECT_EQ(c.adapter("usb0"), nullptr);
    EXPECT_EQ(c.adapters().size(), 1u);
    // still idle: stays removed; traffic again: listed anew, counting from there
    c.add(admin::parseNetDev(reading(row("eth0", 300, 100) + row("usb0", 7000, 0))), 1.0);
    EXPECT_EQ(c.adapter("usb0"), nullptr);
    c.add(admin::parseNetDev(reading(row("eth0", 300, 100) + row("usb0", 9000, 0))), 1.0);
    ASSERT_NE(c.adapter("usb0"), nullptr);
    c.add(admin::parseNetDev(reading(row("eth0", 300, 100) + row("usb0", 9500, 0))), 1.0);
    EXPECT_EQ(c.adapter("usb0")->totalIn, 500u);
}

TEST(NetDev, ByteTexts)
{
    // Units step by 1024: plain bytes are shown whole, larger units with one decimal.
    EXPECT_EQ(admin::byteText(0), QStringLiteral("0 B"));
    EXPECT_EQ(admin::byteText(1023), QStringLiteral("1023 B"));
    EXPECT_EQ(admin::byteText(1536), QStringLiteral("1.5 KB"));
    EXPECT_EQ(admin::byteText(5.0 * 1024 * 1024), QStringLiteral("5.0 MB"));
    EXPECT_EQ(admin::byteText(3.0 * 1024 * 1024 * 1024), QStringLiteral("3.0 GB"));
}

TEST(NetDev, ReadingsWithNoTimeBetweenLoseNoBytes)
{
    admin::TrafficCounter c;
    c.add(admin::parseNetDev(reading(row("eth0", 1000, 0))), 0);
    c.add(admin::parseNetDev(reading(row("eth0", 1500, 0))), 0);  // within the same instant
    EXPECT_EQ(c.adapter("eth0")->totalIn, 500u);
    // With no time elapsed the 500 bytes still join the total, but no rate or average is taken.
    // The next reading gives 1000 more over 2 seconds, a rate of 500 and a total of 1500.
    EXPECT_DOUBLE_EQ(c.adapter("eth0")->averageIn(), 0) << "no time counted yet";
    c.add(admin::parseNetDev(reading(row("eth0", 2500, 0))), 2.0);
    EXPECT_EQ(c.adapter("eth0")->totalIn, 1500u);
    EXPECT_DOUBLE_EQ(c.adapter("eth0")->inRate, 500);
}
