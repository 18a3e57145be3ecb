// The sample editor's question about changes not saved (samplem2_f.h).

#include "samples/editor/samplem2_f.h"

#include "core/datam.h"
#include "core/messages.h"
#include "samples/editor/samplem2_tree.h"

namespace samples {

bool Tsamplem2::pageHasChanges(const QString& name) const
{
    for (const WatchedPage& w : watched_)
        if (w.page->objectName() == name && w.watch.isDirty()) return true;
    return false;
}

void Tsamplem2::markPageClean(QWidget* page)
{
    for (WatchedPage& w : watched_)
        if (w.page == page) w.watch.markClean();
}

void Tsamplem2::markPagesClean()
{
    for (WatchedPage& w : watched_) w.watch.markClean();
}

// the caption of the first node that shows the page (the page's name when none does)
QString Tsamplem2::pageCaption(const QString& page) const
{
    for (const TreeNodeDef& n : treeNodes(core::dm().edition_code))
        for (const Loaded& l : sections_)
            for (const NodeRoute& r : l.routes)
                if (r.page == page && r.matches && r.matches(n.code)) return n.caption;
    return page;
}

bool Tsamplem2::mayClose()
{
    if (!core::hasDm()) return true;
    core::Tdm& dm = core::dm();
    for (WatchedPage& w : watched_) {
        if (!w.watch.isDirty()) continue;
        const QString name = w.page->objectName();
        // shown as it is: selecting its node could load over the changes
        showPage(name);
        switch (dm.askUnsaved(msg::unsavedPageChanges.arg(pageCaption(name)))) {
        case core::UnsavedChoice::KeepEditing: return false;
        case core::UnsavedChoice::Discard: break;
        case core::UnsavedChoice::Save:
            runSave(*w.actions);
            // refused, checked out or failed: the page stays on show with the changes
            if (w.watch.isDirty()) return false;
            break;
        }
    }
    return true;
}

void Tsamplem2::reject()
{
    if (isVisible() && !mayClose()) return;
    QDialog::reject();
}

}  // namespace samples
