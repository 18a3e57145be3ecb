// What the change history costs, both ways measured in one run on the same
// database: the sample list's delete of a fully filled sample and the
// identification save, each by the same program with the history triggers on and
// switched off, and how long the History window takes to read a sample with 1 000
// changes. Bounds: each cost ratio under 1.2, the window under 0.3 s; exit 1 when
// one is broken. For information it also times the plain update the program sent
// before it guarded its saves (with the triggers off), so that the guard's own
// share (the lock and the check of the history in the same round trip) shows.
//
//   bench_history_bench DBNAME [--rounds N]
//
// Connects as the program's account for the timed work and as PGUSER (a superuser
// or the database owner) to switch the triggers off and on.

#include "session.h"

#include "core/datam.h"
#include "core/history/historyw.h"
#include "core/history/recordguard.h"
#include "samples/list/samplet2_sql.h"
#include "samples/sections/identification/ident_sql.h"
#include "support/samplerows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void switchTriggers(db::Connection& owner, bool on)
{
    owner.exec(QStringLiteral("do $$ declare t record; begin"
                              " for t in select tgrelid::regclass as rel, tgname from pg_trigger where tgname like 'history\\_%' loop"
                              " execute format('alter table %s %s trigger %I', t.rel, '") +
               (on ? QStringLiteral("enable") : QStringLiteral("disable")) + QStringLiteral("', t.tgname); end loop; end $$"));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_history_bench DBNAME [--rounds N]\n");
        return 2;
    }
    const int rounds = a.indexOf("--rounds") > 0 ? a.value(a.indexOf("--rounds") + 1).toInt() : 15;

    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    db::Connection owner;
    db::ConnectSettings os = bench::programAccount(a[1]);
    os.user = qEnvironmentVariable("PGUSER", "postgres");
    os.password = qEnvironmentVariable("PGPASSWORD");
    if (!bench::connected(owner.connect(os))) return 1;
    db::Connection& c = dm->conn();
    // the rows are arranged by the owner (the program may not write every table they fill)
    auto sql = [&owner](const QString& q) {
        const db::Dataset d = owner.open(q);
        return d.isEmpty() || d.columnCount() == 0 ? QString() : d.text(0, 0);
    };
    auto newSample = [&](bool filled) {
        const QString id = sql(QStringLiteral("insert into samplet (sample_name, mint_jel, locality_id) values ('Bench', 1, 0) returning sample_id"));
        if (filled) testing_support::addSampleRows(id, sql);
        return id;
    };

    // ---- the delete of a fully filled sample, each mode in every other round
    std::vector<double> del[2], save[2], plain;
    samples::IdentValues v;
    v.type = 3;
    v.currentUserId = dm->current_user_id;
    // One delete and one save in a mode; timed ones are kept. Switching the
    // triggers alters every table, which makes the session plan its statements
    // (the triggers' own among them) anew: each switch is followed by one untimed
    // round, as a program's session has planned them long before a user's save.
    auto round = [&](int r, bool on, bool timed) {
        const QString id = newSample(true);
        QElapsedTimer t;
        t.start();
        c.exec(samples::sampleDeleteSql(id));
        if (timed) del[on].push_back(t.nsecsElapsed() / 1e9);

        // the identification save as the page makes it (the guarded save) and the
        // page's read after it
        const QString s = newSample(false);
        v.name = QStringLiteral("Bench %1").arg(r);
        v.shortD = QStringLiteral("changed %1").arg(r);
        core::RecordGuard guard;
        guard.setRecord({"samplet", "sample_id", s, {{"samplet", "row_key", s}}});
        guard.loaded(c);
        c.open(samples::identLoadSql(s));
        t.restart();
        core::SaveSteps steps;
        steps.build = [&] { return std::vector<db::Statement>{{samples::identUpdateSql(v, s), {}}}; };
        if (guard.save(c, steps) != core::SaveOutcome::Saved) return false;
        c.open(samples::identLoadSql(s));
        if (timed) save[on].push_back(t.nsecsElapsed() / 1e9);
        if (!on) {
            // the one update the program sent before it guarded its saves
            v.shortD = QStringLiteral("plain %1").arg(r);
            t.restart();
            c.exec(samples::identUpdateSql(v, s));
            c.open(samples::identLoadSql(s));
            if (timed) plain.push_back(t.nsecsElapsed() / 1e9);
        }
        c.exec(samples::sampleDeleteSql(s));
        return true;
    };
    for (int r = 0; r < 2 * rounds; ++r) {
        const bool on = r % 2 == 0;
        switchTriggers(owner, on);
        if (!round(r, on, false) || !round(r, on, true)) return 1;
    }
    switchTriggers(owner, true);

    // ---- the History window of a sample with 1 000 changes
    const QString busy = newSample(false);
    c.exec(QStringLiteral("do $$ begin for i in 1..1000 loop update samplet set short_d = 'v' || i where sample_id = %1; end loop; end $$").arg(busy));
    double window = 1e9;
    for (int i = 0; i < 3; ++i) {
        core::HistoryWindow w(QStringLiteral("Bench"), {{{}, QStringLiteral("sample"), busy}});
        QElapsedTimer t;
        t.start();
        w.load();
        window = std::min(window, t.nsecsElapsed() / 1e9);
        if (w.list()->topLevelItemCount() < 1000) {
            std::fprintf(stderr, "the window shows %d lines\n", w.list()->topLevelItemCount());
            return 1;
        }
    }
    c.exec(samples::sampleDeleteSql(busy));

    const double d1 = median(del[1]), d0 = median(del[0]), s1 = median(save[1]), s0 = median(save[0]);
    std::printf("sample delete (fully filled): %.2f ms with history, %.2f ms without: ratio %.2f (bound 1.20)\n", d1 * 1e3, d0 * 1e3, d1 / d0);
    std::printf("identification save + read:   %.2f ms with history, %.2f ms without: ratio %.2f (bound 1.20)\n", s1 * 1e3, s0 * 1e3, s1 / s0);
    std::printf("  (the plain update without guard or history: %.2f ms; guarded save with history against it: ratio %.2f)\n",
                median(plain) * 1e3, s1 / median(plain));
    std::printf("history window, 1000 changes: %.3f s (bound 0.300)\n", window);
    return d1 / d0 < 1.2 && s1 / s0 < 1.2 && window < 0.3 ? 0 : 1;
}
