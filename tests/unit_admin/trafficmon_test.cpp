// The traffic monitor window over readings it is given.

#include "admin/traffic/trafficmon.h"
#include "core/look/gradbtn.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QMap>
#include <QTableWidget>
#include <QTimer>

namespace {

// Builds a /proc/net/dev style text from adapter name to received and sent bytes. QMap keeps the
// names sorted, so eth0 comes before wlan0.
QString reading(const QMap<QString, std::pair<quint64, quint64>>& adapters)
{
    QString text = QStringLiteral("Inter-|   Receive |  Transmit\n face |bytes packets|bytes packets\n");
    for (auto it = adapters.begin(); it != adapters.end(); ++it)
        text += QStringLiteral("%1: %2 1 0 0 0 0 0 0 %3 1 0 0 0 0 0 0\n").arg(it.key()).arg(it->first).arg(it->second);
    return text;
}

// Installs a reading source and a state lookup for the monitor, both served from these maps so a
// test can change them between refreshes. The destructor installs an empty source so later tests
// are not left with this one.
struct Fixture {
    QMap<QString, std::pair<quint64, quint64>> counters{{"eth0", {1000, 1000}}, {"wlan0", {0, 0}}};
    QMap<QString, QString> states{{"eth0", "up"}, {"wlan0", "down"}};
    Fixture()
    {
        admin::TrafficMonitor::setSource({[this] { return reading(counters); }, [this](const QString& a) { return states.value(a); }});
    }
    ~Fixture() { admin::TrafficMonitor::setSource({}); }
};

QStringList column(QTableWidget* t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) out << t->item(r, c)->text();
    return out;
}

}  // namespace

TEST(TrafficMonitor, ShowsEachAdapterAndItsButtonsDoWhatTheySay)
{
    Fixture f;
    admin::TrafficMonitor w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Network Traffic Monitor"));
    EXPECT_TRUE(w.timer()->isActive());
    EXPECT_EQ(w.timer()->interval(), 1000);
    EXPECT_EQ(column(w.table(), 0), (QStringList{"eth0", "wlan0"}));

    // Adds 3 MB to eth0's received counter; column 7 then shows that total.
    f.counters["eth0"] = {1000 + 3 * 1024 * 1024, 1000};
    w.refresh();
    EXPECT_EQ(w.counter().adapter("eth0")->totalIn, 3u * 1024 * 1024);
    EXPECT_EQ(w.table()->item(0, 7)->text(), QStringLiteral("3.0 MB"));

    w.freeze();
    EXPECT_FALSE(w.timer()->isActive());
    EXPECT_FALSE(w.freezeButton()->isEnabled());
    f.counters["eth0"] = {1000 + 4 * 1024 * 1024, 1000};
    w.unfreeze();  // the reading after the pause misses nothing
    EXPECT_TRUE(w.timer()->isActive());
    EXPECT_EQ(w.counter().adapter("eth0")->totalIn, 4u * 1024 * 1024);

    w.clearCounters();
    EXPECT_EQ(w.table()->item(0, 7)->text(), QStringLiteral("0 B"));

    // removeInactive drops an adapter whose state is down; an unknown state counts as active, so
    // eth0 is kept.
    w.removeInactive();  // wlan0 is down
    EXPECT_EQ(column(w.table(), 0), QStringList{"eth0"});
    f.states["eth0"] = "unknown";  // as the loopback reports itself: active
    w.removeInactive();
    EXPECT_EQ(column(w.table(), 0), QStringList{"eth0"});

    // Changing window flags in Qt hides a widget, so toggling stay-on-top must show the window
    // again.
    w.stayOnTopBox()->setChecked(true);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    w.stayOnTopBox()->setChecked(false);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);

    // Exit hides the window and also stops the refresh timer.
    w.exitButton()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.timer()->isActive());
}
