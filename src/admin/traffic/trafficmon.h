#pragma once
// The network traffic monitor ("Network Traffic Monitor"), a maintainer's tool
// opened from the publish window: one row per network adapter with the traffic
// in and out per second, the average and peak per second and the totals since
// the counters were cleared, read from /proc/net/dev once a second.
// "Freeze" stops the reading (the next one after "Unfreeze" covers the pause),
// "Clear counters" starts the totals, averages and peaks again, "Remove" drops the
// inactive adapters (down, or gone) until they carry traffic again, "Exit" closes
// the window, "Stay On Top" keeps it above the others.

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

#include "admin/traffic/netdev.h"

class QCheckBox;
class QLabel;
class QTableWidget;
class QTimer;

namespace core {
class GradBtn;
}

namespace admin {

class TrafficMonitor : public QDialog {
    Q_OBJECT
public:
    explicit TrafficMonitor(QWidget* parent = nullptr);

    // Where the readings come from (tests give their own): the text of
    // /proc/net/dev, and an adapter's operating state ("up", "down", "unknown", ...).
    struct Source {
        std::function<QString()> netDev;
        std::function<QString(const QString& adapter)> operState;
    };
    static void setSource(Source s);  // empty functions: the system's files

    QTableWidget* table() const { return table_; }
    core::GradBtn* freezeButton() const { return freeze_; }
    core::GradBtn* unfreezeButton() const { return unfreeze_; }
    core::GradBtn* clearButton() const { return clear_; }
    core::GradBtn* removeButton() const { return remove_; }
    core::GradBtn* exitButton() const { return exit_; }
    QCheckBox* stayOnTopBox() const { return onTop_; }
    QTimer* timer() const { return timer_; }
    const TrafficCounter& counter() const { return counter_; }

    // one reading and the table again (the timer's tick)
    void refresh();
    void freeze();
    void unfreeze();
    void clearCounters();
    // drops the adapters that are down or gone
    void removeInactive();
    void setStayOnTop(bool on);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void fillTable();

    QTableWidget* table_;
    QLabel* state_;
    core::GradBtn* freeze_;
    core::GradBtn* unfreeze_;
    core::GradBtn* clear_;
    core::GradBtn* remove_;
    core::GradBtn* exit_;
    QCheckBox* onTop_;
    QTimer* timer_;
    QElapsedTimer sinceLast_;
    TrafficCounter counter_;
    bool frozen_ = false;
};

// Shows the monitor (one per program, not modal) beside the given window.
TrafficMonitor* showTrafficMonitor(QWidget* beside);

}  // namespace admin
