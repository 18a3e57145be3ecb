#include "samples/sections/literature/litlink_actions.h"

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "core/messages.h"
#include "core/wait/pwaitform.h"
#include "db/sqltext.h"
#include "samples/editor/samplem2_f.h"
#include "samples/editor/samplem2_hooks.h"
#include "samples/editor/show_editor.h"
#include "samples/sections/literature/litlinks.h"

namespace samples {
namespace {

// the lists read again after a change, as far as they are loaded
void reread(Tsamplem2& editor, bool links, bool grouped)
{
    for (const auto& [name, wanted] : {std::pair{litLinksDataset, links}, std::pair{litGroupedDataset, grouped}}) {
        db::Query* q = editor.dataset(name);
        if (wanted && q->isActive()) q->refresh();
    }
}

db::Value key(const QString& text) { return db::Value(db::sqlKey(text).toInt()); }

}  // namespace

QString litLinkInsertSql(bool withMeasurement)
{
    return withMeasurement ? QStringLiteral("insert into mint_lit (sample_id,lit_id,type,meres_id) values (:par,:par1,:par2,:mer)")
                           : QStringLiteral("insert into mint_lit (sample_id,lit_id,type) values (:par,:par1,:par2)");
}

QString litLinkDeleteSql(int type)
{
    QString sql = QStringLiteral("delete from mint_lit where sample_id=:par and lit_id=:par2 and type=") + QString::number(type);
    // the link of the row's measurement only, not the same publication's links
    // under the sample's other measurements
    if (linkCarriesMeasurement(type)) sql += QStringLiteral(" and meres_id is not distinct from :mer");
    return sql;
}

void addLitLink(LitLinkPanel& panel)
{
    Tsamplem2& editor = panel.editor();
    core::Tdm& dm = core::dm();
    if (editor.isNewSample() || !editor.ownerTest()) return;
    const int type = panel.linkTypeNow();
    const bool measured = linkCarriesMeasurement(type);
    const int meres = panel.measurementId();
    if (measured && meres <= 0) return;  // such a link names a measurement
    // a cancelled pick gives "xx" back, "Ok" on an empty list nothing
    const QString chosen = dm.littorzs(QStringLiteral("xx")).trimmed();
    if (chosen.isEmpty() || chosen == QLatin1String("xx")) return;
    try {
        db::Params p = {{QStringLiteral("par"), key(editor.sampleId())},
                        {QStringLiteral("par1"), key(chosen)},
                        {QStringLiteral("par2"), type}};
        if (measured) p.emplace_back(QStringLiteral("mer"), meres);
        dm.conn().exec(litLinkInsertSql(measured), p);
        reread(editor, panel.linkType() != 0, true);
    } catch (const db::DbError& e) {
        // a second link of the same publication, section and measurement: "This record already exists!"
        dm.showError(e);
    }
}

void showLitLink(LitLinkPanel& panel)
{
    const QString lit = panel.currentLitId();
    if (lit.trimmed().isEmpty()) return;
    showRecordEditor(QStringLiteral("Tlitm"), lit);
    try {
        // a title or mnemonic changed there shows at once, on this page too
        reread(panel.editor(), true, true);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void deleteLitLink(LitLinkPanel& panel)
{
    core::Tdm& dm = core::dm();
    Tsamplem2& editor = panel.editor();
    if (!dm.jogell(QStringLiteral("D"))) return;
    if (panel.grid()->currentRow() < 0) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    const bool wholeSample = panel.linkType() == 0;
    const QString rowType = panel.currentType();
    if (wholeSample && rowType.toInt() > 0) {
        // a publication also linked to a section: that link goes first
        dm.uzenet(msg::recordLinked);
        return;
    }
    try {
        core::WaitWindow wait;
        // the row's own type: the isotope group lists two
        const int type = wholeSample ? 0 : (db::isPlainInteger(rowType) ? rowType.toInt() : panel.linkTypeNow());
        const QString meres = panel.currentMeresId().trimmed();
        db::Params p = {{QStringLiteral("par"), key(editor.sampleId())}, {QStringLiteral("par2"), key(panel.currentLitId())}};
        if (linkCarriesMeasurement(type)) p.emplace_back(QStringLiteral("mer"), meres.isEmpty() ? db::Value() : key(meres));
        dm.conn().exec(litLinkDeleteSql(type), p);
        reread(editor, true, true);
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void registerLitLinkActions() { setLitLinkActions({addLitLink, showLitLink, deleteLitLink}); }

}  // namespace samples
