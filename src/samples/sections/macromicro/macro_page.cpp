/*
 * Builds and runs the macroscopic description page of the sample editor. The constructor lays out
 * the matrix fields, the component panel and the two texts, and registers each field with fields_
 * by column; loading and clearing then go through fields_. macr_desc_betolt fills the orientation
 * and porosity lists, reads the sample's row, sets state_ by whether a row came back, and loads
 * the components. On "Save", build checks the statement that state_ selects, then save runs
 * macr_desc_ment, which asks saveState again before sending.
 */
#include "samples/sections/macromicro/macro_page.h"

#include "controls/idfield.h"
#include "controls/titledblock.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "samples/editor/refchoice.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/macromicro/components.h"
#include "samples/sections/macromicro/descpage.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace samples {
MacroSection::MacroSection(Tsamplem2& editor) : Section(editor)
{
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("macr_desc"));
    page_->setAccessibleName(QStringLiteral("Macroscopic description"));

    QGridLayout* matrix = nullptr;
    QFrame* matrixBlock = controls::titledBlock(QStringLiteral(" Matrix"), &matrix, page_);
    const int both = controls::IdField::Pick | controls::IdField::Clear;
    colour_ = new controls::IdField(QStringLiteral("Colour:"), both, matrixBlock);
    munsell_ = new controls::IdField(QStringLiteral("Munsell:"), both, matrixBlock);
    orientation_ = new QComboBox(matrixBlock);
    porosity_ = new QComboBox(matrixBlock);
    // Each call appends a label and its field at the next free row of the matrix grid.
    auto row = [matrix](QWidget* label, QWidget* field) {
        const int r = matrix->rowCount();
        matrix->addWidget(label, r, 0, Qt::AlignRight);
        matrix->addWidget(field, r, 1);
    };
    row(colour_->label(), colour_);
    row(munsell_->label(), munsell_);
    for (auto [text, box] : {std::pair{QStringLiteral("Orientation:"), orientation_}, std::pair{QStringLiteral("Porosity:"), porosity_}}) {
        auto* l = new QLabel(text, matrixBlock);
        l->setBuddy(box);
        box->setAccessibleName(text);
        row(l, box);
    }
    // A stretch below the last row keeps the rows at the top of the block.
    matrix->setRowStretch(matrix->rowCount(), 1);
    colour_->nameBox()->setAccessibleName(QStringLiteral("Matrix Colour:"));
    munsell_->nameBox()->setAccessibleName(QStringLiteral("Matrix Munsell:"));
    wireRefChoice(colour_, colourChoice(), editor, page_);
    wireRefChoice(munsell_, munsellChoice(), editor, page_);

    QGridLayout* np = nullptr;
    QFrame* npBlock = controls::titledBlock(QStringLiteral(" Non plastic"), &np, page_);
    // With no captions, the components are reached only through the list's pop-up menu and
    // double-click.
    components_ = new ComponentPanel(editor, macrComponents(), {}, npBlock);
    np->addWidget(components_, 0, 0, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(matrixBlock, 1);
    top->addWidget(npBlock, 1);
    auto* texts = new QHBoxLayout;
    texts->addWidget(titledText(QStringLiteral(" Surface"), QStringLiteral("Surface"), &surface_, page_));
    texts->addWidget(titledText(QStringLiteral(" Bulk"), QStringLiteral("Bulk"), &bulk_, page_));

    PageActions actions;
    // state_ "N" selects the insert and anything else the update; both bind the same surface and
    // bulk values, so the check holds whichever statement the save picks later.
    actions.build = [this] { return refuseUnsendable(saveStatement(state_ == QLatin1String("N"))); };
    actions.save = [this] { macr_desc_ment(); };
    actions.record = [this] { return this->editor().sampleRecord({}, {QStringLiteral("macroscop_desc")}); };
    actions.refresh = [this] { macr_desc_betolt(); };
    actions.saveWait = Wait::Proc;
    actions.refreshWait = Wait::Proc;
    actions.rereadLinks = false;  // the page lists no literature

    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(new core::GradLabel(QStringLiteral("Macroscopic description"), page_));
    v->addLayout(top);
    v->addLayout(texts, 1);
    v->addWidget(editor.saveRefreshBar(page_, actions));

    // These are the columns that a load reads into the widgets and that clear empties; each
    // reference pairs an id column with its shown name.
    fields_.reference(QStringLiteral("color_id"), QStringLiteral("color_name"), colour_);
    fields_.reference(QStringLiteral("munsell_id"), QStringLiteral("munsell_kod"), munsell_);
    fields_.choice(QStringLiteral("ori_id"), orientation_);
    fields_.choice(QStringLiteral("por_id"), porosity_);
    fields_.text(QStringLiteral("surface"), surface_);
    fields_.text(QStringLiteral("bulk"), bulk_);
}

void MacroSection::clearForNewSample()
{
    fields_.clear();
    // A new sample starts as "N", so its first save inserts unless saveState finds a row by then.
    state_ = QStringLiteral("N");
    components_->clear();
}

std::vector<NodeRoute> MacroSection::routes() { return {NodeRoute::showPage({7}, QStringLiteral("macr_desc"))}; }

void MacroSection::macr_desc_betolt()
{
    db::Connection& conn = core::dm().conn();
    const db::Params sample = {{QStringLiteral("par"), db::sqlKey(editor().sampleId()).toInt()}};
    // The lists are filled before fields_.load, so the row's ori_id and por_id can be chosen among
    // their items.
    fillIdList(orientation_, conn.open(orientationListSql()), QStringLiteral("ori_id"), QStringLiteral("ori_name"));
    fillIdList(porosity_, conn.open(porosityListSql()), QStringLiteral("por_id"), QStringLiteral("por_name"));
    const db::Dataset row = conn.open(macroLoadSql(), sample);
    state_ = row.isEmpty() ? QStringLiteral("N") : QStringLiteral("I");
    fields_.load(row);
    // The components load last; if an earlier read throws, they are not reloaded.
    components_->load();
}

db::Statement MacroSection::saveStatement(bool insert) const
{
    const db::Value surface = textOrNull(surface_->toPlainText()), bulk = textOrNull(bulk_->toPlainText());
    // "par" is the sample's key in both statements.
    db::Params p = {{QStringLiteral("col"), idOrNull(colour_->id())},
                    {QStringLiteral("mun"), idOrNull(munsell_->id())},
                    {QStringLiteral("ori"), idOrNull(orientation_->currentData().toString())},
                    {QStringLiteral("por"), idOrNull(porosity_->currentData().toString())},
                    {QStringLiteral("par"), db::sqlKey(editor().sampleId()).toInt()}};
    // The insert binds the texts as "par2" and "par3"; the update binds them as "sur" and "bul".
    if (insert) {
        p.push_back({QStringLiteral("par2"), surface});
        p.push_back({QStringLiteral("par3"), bulk});
        return {macroInsertSql(), p};
    }
    p.push_back({QStringLiteral("sur"), surface});
    p.push_back({QStringLiteral("bul"), bulk});
    return {macroUpdateSql(), p};
}

void MacroSection::macr_desc_ment()
{
    // This rechecks before sending: if the page read "N" but another user has since created the
    // row, it gets the update instead of a second insert.
    const bool insert = saveState(state_, QStringLiteral("macroscop_desc"), editor().sampleId()) == QLatin1String("N");
    const db::Statement s = saveStatement(insert);
    // A failing statement throws before state_ changes, so state_ keeps its old value.
    core::dm().conn().exec(s.sql, s.params);
    // After a successful insert or update the row exists, so the next save updates it.
    state_ = QStringLiteral("I");
}

}  // namespace samples
