/*
 * Builds the traffic monitor window and drives it. While the window is shown and not frozen, a
 * one-second timer calls refresh, which reads the adapter text, passes it with the seconds since
 * the previous refresh to a TrafficCounter, and rewrites the table from the counter's adapters.
 * Freeze stops the timer; unfreeze takes one immediate reading and then restarts it, and every
 * button acts on the same counter. Readings come from a process-wide source that falls back to
 * /proc and /sys files when its functions are empty. showTrafficMonitor reuses the monitor that is
 * a direct child of the given widget.
 */
#include "admin/traffic/trafficmon.h"

#include "controls/dbgrid.h"
#include "core/dialogbuttons.h"
#include "core/look/gradbtn.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace admin {
namespace {

// Shared by every monitor; setSource replaces it for all of them.
TrafficMonitor::Source& source()
{
    static TrafficMonitor::Source s;
    return s;
}

QString readFile(const QString& path)
{
    QFile f(path);
    // files of /proc and /sys report no size: read until the end
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromLatin1(f.readAll()) : QString();
}

QString netDevText() { return source().netDev ? source().netDev() : readFile(QStringLiteral("/proc/net/dev")); }

// The adapter name goes into the path; an unreadable file gives an empty state.
QString operState(const QString& adapter)
{
    if (source().operState) return source().operState(adapter);
    return readFile(QStringLiteral("/sys/class/net/%1/operstate").arg(adapter)).trimmed();
}

// "up" and "unknown" (what the loopback and many virtual adapters report) carry traffic
bool inactiveState(const QString& state)
{
    return state != QLatin1String("up") && state != QLatin1String("unknown");
}

// Their order must match the cells that fillTable builds for each row.
const QStringList columns = {QStringLiteral("Adapter"), QStringLiteral("In/s"), QStringLiteral("Out/s"),
                             QStringLiteral("Average in/s"), QStringLiteral("Average out/s"), QStringLiteral("Peak in/s"),
                             QStringLiteral("Peak out/s"), QStringLiteral("Total in"), QStringLiteral("Total out")};

}  // namespace

void TrafficMonitor::setSource(Source s) { source() = std::move(s); }

TrafficMonitor::TrafficMonitor(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Ttrafficmon"));
    setWindowTitle(QStringLiteral("Network Traffic Monitor"));
    setAccessibleName(windowTitle());
    setModal(false);

    table_ = new QTableWidget(0, int(columns.size()), this);
    table_->setObjectName(QStringLiteral("Adapters"));
    table_->setAccessibleName(QStringLiteral("Adapters"));
    table_->setHorizontalHeaderLabels(columns);
    controls::styleGrid(table_);
    table_->verticalHeader()->hide();  // row numbers mean nothing here
    table_->setTabKeyNavigation(false);
    table_->setColumnWidth(0, 150);
    for (int c = 1; c < table_->columnCount(); ++c) table_->setColumnWidth(c, 96);
    table_->horizontalHeader()->setStretchLastSection(true);

    state_ = new QLabel(this);
    freeze_ = new core::GradBtn(QStringLiteral("Freeze"), this);
    unfreeze_ = new core::GradBtn(QStringLiteral("Unfreeze"), this);
    clear_ = new core::GradBtn(QStringLiteral("Clear counters"), this);
    remove_ = new core::GradBtn(QStringLiteral("Remove"), this);
    remove_->setToolTip(QStringLiteral("Removes the inactive adapters"));
    exit_ = new core::GradBtn(QStringLiteral("Exit"), this);
    for (core::GradBtn* b : {freeze_, unfreeze_, clear_, remove_, exit_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    onTop_ = new QCheckBox(QStringLiteral("Stay On Top"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(onTop_);
    buttons->addWidget(state_);
    buttons->addStretch(1);
    for (core::GradBtn* b : {freeze_, unfreeze_, clear_, remove_, exit_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    resize(980, 260);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TrafficMonitor::refresh);
    connect(freeze_, &QPushButton::clicked, this, &TrafficMonitor::freeze);
    connect(unfreeze_, &QPushButton::clicked, this, &TrafficMonitor::unfreeze);
    connect(clear_, &QPushButton::clicked, this, &TrafficMonitor::clearCounters);
    connect(remove_, &QPushButton::clicked, this, &TrafficMonitor::removeInactive);
    connect(exit_, &QPushButton::clicked, this, &QDialog::close);
    connect(onTop_, &QCheckBox::toggled, this, &TrafficMonitor::setStayOnTop);
    // The window starts unfrozen, so only Freeze is offered.
    unfreeze_->setEnabled(false);
}

void TrafficMonitor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window shown while frozen stays frozen, and a show while the timer is already running
    // takes no extra reading.
    if (!frozen_ && !timer_->isActive()) {
        refresh();
        timer_->start();
    }
}

void TrafficMonitor::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (!isVisible()) timer_->stop();
}

void TrafficMonitor::refresh()
{
    // The first refresh passes 0 seconds and starts the clock. Later ones pass the time since the
    // last refresh, such as 1.02 s at a normal tick, and restart the clock at once so no time
    // falls between intervals.
    double seconds = 0;
    if (sinceLast_.isValid()) {
        seconds = double(sinceLast_.nsecsElapsed()) / 1e9;
        sinceLast_.restart();
    } else {
        sinceLast_.start();
    }
    counter_.add(parseNetDev(netDevText()), seconds);
    fillTable();
}

void TrafficMonitor::freeze()
{
    frozen_ = true;
    timer_->stop();
    freeze_->setEnabled(false);
    unfreeze_->setEnabled(true);
    state_->setText(QStringLiteral("Frozen"));
}

void TrafficMonitor::unfreeze()
{
    frozen_ = false;
    freeze_->setEnabled(true);
    unfreeze_->setEnabled(false);
    state_->clear();
    // The whole pause becomes one interval, so the rate from this refresh is averaged over it.
    refresh();  // covers the pause: the totals miss nothing
    timer_->start();
}

void TrafficMonitor::clearCounters()
{
    // Totals, averages and peaks restart, and the table shows that at once without waiting for the
    // timer.
    counter_.clear();
    fillTable();
}

void TrafficMonitor::removeInactive()
{
    QStringList inactive;
    for (const AdapterTraffic& a : counter_.adapters())
        if (!a.present || inactiveState(operState(a.name))) inactive << a.name;
    counter_.remove(inactive);
    fillTable();
}

void TrafficMonitor::setStayOnTop(bool on)
{
    if (onTop_->isChecked() != on) onTop_->setChecked(on);  // toggled() calls back once
    // When setChecked above has already led toggled() into this method, the flag is set by then
    // and the outer call stops here.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == on) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();  // changing the flags hides the window
}

void TrafficMonitor::fillTable()
{
    const auto& adapters = counter_.adapters();
    // Rows follow the counter's adapters by index, so after a removal the rows below shift up and
    // keep their existing items.
    table_->setRowCount(int(adapters.size()));
    for (int r = 0; r < int(adapters.size()); ++r) {
        const AdapterTraffic& a = adapters[size_t(r)];
        const QStringList cells = {a.present ? a.name : a.name + QStringLiteral(" (gone)"),
                                   byteText(a.inRate) + QStringLiteral("/s"),
                                   byteText(a.outRate) + QStringLiteral("/s"),
                                   byteText(a.averageIn()) + QStringLiteral("/s"),
                                   byteText(a.averageOut()) + QStringLiteral("/s"),
                                   byteText(a.peakIn) + QStringLiteral("/s"),
                                   byteText(a.peakOut) + QStringLiteral("/s"),
                                   byteText(double(a.totalIn)),
                                   byteText(double(a.totalOut))};
        for (int c = 0; c < int(cells.size()); ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            // Each cell's item is made once, with adapter names left-aligned and numbers
            // right-aligned; later calls only change its text.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                table_->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
}

TrafficMonitor* showTrafficMonitor(QWidget* beside)
{
    // Only a direct child of beside is reused, so repeated calls with the same parent bring the
    // same window forward; beside must not be null.
    auto* monitor = beside->findChild<TrafficMonitor*>(QString(), Qt::FindDirectChildrenOnly);
    if (!monitor) monitor = new TrafficMonitor(beside);
    monitor->show();
    monitor->raise();
    monitor->activateWindow();
    return monitor;
}

}  // namespace admin
