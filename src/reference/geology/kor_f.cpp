/*
 * Shows the geological time units as a tree, in either the maintenance role or the picker role.
 * build reads every unit and the top-level units, hands both row sets to the search tree and
 * selects the first top item. remove deletes the current unit after a rights check and a
 * confirmation, then calls build again.
 */
#include "reference/geology/kor_f.h"

#include "controls/searchtree.h"
#include "core/datam.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "reference/geology/geosql.h"
#include "reference/geology/kormod.h"

#include <optional>

namespace reference {

// The role chooses the window class and the picker name: Maintain gets Tkorok and kor, any other
// role gets Tkorok2 and kor2.
KorTree::KorTree(Role role, Tkorm* editor, QWidget* parent)
    : TreeWindow(role, role == Role::Maintain ? QStringLiteral("Tkorok") : QStringLiteral("Tkorok2"),
                 QStringLiteral("Geologic Time"), role == Role::Maintain ? QStringLiteral("kor") : QStringLiteral("kor2"),
                 editor, QString(), parent)
{
    setBody(tree());
    resize(470, 620);
}

void KorTree::build()
{
    core::Tdm& dm = core::dm();
    for (db::Query* q : {&all_, &tops_, &cmd_}) q->setConnection(&dm.conn());
    std::optional<core::ProcWait> wait;
    // Only the maintenance tree shows the wait indicator while the rows are read.
    if (role() == Role::Maintain) wait.emplace();
    try {
        all_.open(korAllRowsSql());
        tops_.open(korTopSql());
    } catch (const db::DbError& e) {
        // After a read error the tree is still built from whatever the queries hold.
        dm.showError(e);
    }
    // children in the order of the rows: by sorrend within each parent
    tree()->build(
        controls::SearchTree::rowsOf(all_.data(), QStringLiteral("kor_id"), QStringLiteral("kor_papa"), QStringLiteral("kor_nev")),
        controls::SearchTree::rowsOf(tops_.data(), QStringLiteral("kor_id"), QString(), QStringLiteral("kor_nev")));
    tree()->scrollToTop();
    // An empty table leaves no current item, and remove then returns at once.
    if (tree()->topLevelItemCount() > 0) tree()->setCurrentItem(tree()->topLevelItem(0));
}

void KorTree::remove()
{
    core::Tdm& dm = core::dm();
    // Deleting needs an editor (Maintain only), a selected unit and the "D" right.
    if (!editor() || !tree()->currentItem() || !dm.jogell(QStringLiteral("D"))) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        cmd_.exec(korDeleteSql(), {{QStringLiteral("par"), db::Value(tree()->currentId())}});
    } catch (const db::DbError& e) {
        dm.showError(e);  // a time unit still in use stays
        return;
    }
    // Rebuilding after the delete moves the selection back to the first top unit.
    build();
}

}  // namespace reference
