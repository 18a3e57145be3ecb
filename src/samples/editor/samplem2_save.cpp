// The sample editor's pages save and read themselves again through one bar of
// buttons: the save runs under the owner's right and, for a sample already
// stored, through the record guard that asks before overwriting another user's
// change; every page it watches is marked clean once its save reached the database.
#include "samples/editor/samplem2_f.h"

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "db/sqltext.h"
#include "reference/lists/waitfor.h"

#include <QHBoxLayout>
#include <memory>
#include <optional>

namespace samples {

QWidget* Tsamplem2::saveRefreshBar(QWidget* page, PageActions actions)
{
    auto* bar = new QWidget(page);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 4, 0, 0);
    h->addStretch(1);
    auto shared = std::make_shared<PageActions>(std::move(actions));
    if (shared->save || shared->build) {
        watched_.push_back({page, shared, core::ChangeWatch(page), {}});
        watched_.back().guard.shareOwnSaves(ownSaves_);
    }
    if (shared->save || shared->build) {
        auto* b = new core::GradBtn(QStringLiteral("Save"), bar);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        connect(b, &QPushButton::clicked, this, [this, shared] { runSave(*shared); });
        h->addWidget(b);
    }
    if (shared->refresh) {
        auto* b = new core::GradBtn(QStringLiteral("Refresh"), bar);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        connect(b, &QPushButton::clicked, this, [this, shared] { runRefresh(*shared); });
        h->addWidget(b);
    }
    return bar;
}

void Tsamplem2::runSave(const PageActions& a)
{
    if (!a.save && !a.build) return;
    const bool may = a.saveRight ? a.saveRight() : core::dm().jogellnev(QStringLiteral("CD"), creatorUserName_);
    if (!may) return;
    db::Connection& conn = core::dm().conn();
    const long long before = conn.writesCommitted();
    WatchedPage* w = watchedPage(a);
    try {
        std::vector<db::Statement> statements;
        if (a.build) {
            std::optional<std::vector<db::Statement>> built = a.build();
            if (!built) return;
            statements = std::move(*built);
        }
        if (w && a.record && !isNewSample()) {
            w->guard.setRecord(a.record());
            if (w->guard.snapshot().isEmpty()) w->guard.setSnapshot(loadVersion_);
            core::SaveSteps steps;
            steps.build = [&statements] { return statements; };
            // the wait shows for the writes only, never over the question
            if (a.save)
                steps.write = [&a](db::Connection&) {
                    reference::WaitFor wait(a.saveWait);
                    a.save();
                };
            steps.reload = [this, &a] { runRefresh(a); };
            w->guard.save(conn, steps);
        } else {
            reference::WaitFor wait(a.saveWait);
            for (const db::Statement& s : statements) conn.exec(s.sql, s.params);
            if (a.save) a.save();
        }
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
    // the page's save reached the database: what it shows now is saved
    if (w && conn.writesCommitted() > before) w->watch.markClean();
}

core::GuardedRecord Tsamplem2::sampleRecord(const QStringList& sampleColumns, const QStringList& tables) const
{
    const QString id = db::sqlKey(sampleId_);
    core::GuardedRecord r{QStringLiteral("samplet"), QStringLiteral("sample_id"), id, {}};
    if (!sampleColumns.isEmpty()) r.parts.push_back({QStringLiteral("samplet"), QStringLiteral("row_key"), id, sampleColumns});
    for (const QString& t : tables) r.parts.push_back({t, QStringLiteral("sample_id"), id});
    return r;
}

Tsamplem2::WatchedPage* Tsamplem2::watchedPage(const PageActions& a)
{
    for (WatchedPage& w : watched_)
        if (w.actions.get() == &a) return &w;
    return nullptr;
}

void Tsamplem2::runRefresh(const PageActions& a)
{
    if (!a.refresh) return;
    try {
        reference::WaitFor wait(a.refreshWait);
        WatchedPage* w = watchedPage(a);
        // what the page shows from now on is this version
        if (w && a.record && !isNewSample()) w->guard.loaded(core::dm().conn());
        a.refresh();
        if (w) w->watch.markClean();
        if (a.rereadLinks) {
            auto it = datasets_.find(QStringLiteral("litlinks"));
            if (it != datasets_.end() && it->second->isActive()) it->second->refresh();
        }
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

}  // namespace samples
