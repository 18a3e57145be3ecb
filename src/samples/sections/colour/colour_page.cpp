/*
 * Builds the sample editor's "Color and Fabric" page (node 31): a block of six reference fields
 * described by colourRefs, the MGS number, a literature panel and a save/refresh bar. fields_
 * binds columns to the widgets, so color_betolt can fill them all from one query. A save first
 * checks MGS, then gathers every reference field's id into one statement. refs_ is filled in
 * colourRefs' order, and both reference and saveStatements depend on refs_[i] belonging to
 * colourRefs()[i].
 */
#include "samples/sections/colour/colour_page.h"

#include "controls/idfield.h"
#include "controls/numberedit.h"
#include "controls/titledblock.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/numinput.h"
#include "reference/lists/waitfor.h"
#include "samples/editor/refchoice.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/colour/colour_sql.h"
#include "samples/sections/literature/litlinks.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace samples {
namespace {

// the reference values of the page: picker and name lookup of the data module
struct ColourRef {
    QString label;
    QString idColumn;
    QString nameColumn;  // as the page's view gives the name (empty: composed, the RAL colour)
    RefChoice choice;
};

const std::vector<ColourRef>& colourRefs()
{
    using D = core::Tdm;
    // The list is built once, on first use. The order of its entries sets the order of the fields
    // on the page and in refs_.
    static const std::vector<ColourRef> refs = {
        {QStringLiteral("Color:"), QStringLiteral("color_id"), QStringLiteral("color_name"), colourChoice()},
        {QStringLiteral("RAL:"), QStringLiteral("ral_id"), {}, {&D::raltorzs, &D::ralnev}},
        {QStringLiteral("Munsell:"), QStringLiteral("munsell_id"), QStringLiteral("munsell_kod"), munsellChoice()},
        {QStringLiteral("Boundary shape:"), QStringLiteral("bound_id"), QStringLiteral("bound_name"), {&D::boundtorzs, &D::boundnev}},
        {QStringLiteral("Fabric:"), QStringLiteral("fabric_id"), QStringLiteral("fabric_name"), {&D::fabrictorzs, &D::fabricnev}},
        {QStringLiteral("Fabric Type:"), QStringLiteral("fabtype_id"), QStringLiteral("fabtype_name"), {&D::fabrictypetorzs, &D::fabtypenev}},
    };
    return refs;
}

constexpr size_t mgsAfter = 3;  // "MGS in mm:" stands after the Munsell colour

}  // namespace

ColourSection::ColourSection(Tsamplem2& editor) : Section(editor)
{
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("color"));
    page_->setAccessibleName(QStringLiteral("Color and Fabric"));
    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(new core::GradLabel(QStringLiteral(" Clolor and Fabric"), page_));

    QGridLayout* grid = nullptr;
    QFrame* block = controls::titledBlock({}, &grid, page_);
    grid->setVerticalSpacing(6);
    const auto& refs = colourRefs();
    mgs_ = new controls::TNumberEdit(block);
    mgs_->setObjectName(QStringLiteral("mgs"));
    for (size_t i = 0; i < refs.size(); ++i) {
        // With mgsAfter 3, the MGS row goes in before the fourth entry, so the rows run Color,
        // RAL, Munsell, MGS, Boundary shape, Fabric, Fabric Type.
        if (i == mgsAfter) {
            auto* l = new QLabel(QStringLiteral("MGS in mm:"), block);
            l->setBuddy(mgs_);
            mgs_->setAccessibleName(l->text());
            // The width fits "-0.000000000000" in the edit's own font, plus 12 px.
            mgs_->setFixedWidth(mgs_->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000000")) + 12);
            const int r = grid->rowCount();
            grid->addWidget(l, r, 0, Qt::AlignRight);
            grid->addWidget(mgs_, r, 1, Qt::AlignLeft);
            // The column mgs is loaded into the edit as plain text.
            fields_.text(QStringLiteral("mgs"), mgs_);
        }
        auto* f = new controls::IdField(refs[i].label, controls::IdField::Pick | controls::IdField::Clear, block);
        f->setObjectName(refs[i].idColumn);
        const int r = grid->rowCount();
        grid->addWidget(f->label(), r, 0, Qt::AlignRight);
        grid->addWidget(f, r, 1);
        // Fields are pushed in loop order, so refs_[i] matches refs[i].
        refs_.push_back(f);
        wireRefChoice(f, refs[i].choice, editor, page_);
        if (!refs[i].nameColumn.isEmpty()) {
            // The id column fills the field's id, and the name column fills its shown text.
            fields_.reference(refs[i].idColumn, refs[i].nameColumn, f);
        } else {
            // the RAL colour: "color (abl;part)"
            fields_.custom(
                [f](const db::Dataset& d) {
                    // For example, color "Red", abl "3" and part "1" give "Red (3;1)". An empty
                    // color gives an empty name, whatever abl and part hold.
                    const QString colour = d.text(0, QStringLiteral("color"));
                    f->set(d.text(0, QStringLiteral("ral_id")),
                           colour.isEmpty() ? QString()
                                            : colour + QStringLiteral(" (") + d.text(0, QStringLiteral("abl")) + QLatin1Char(';') +
                                                  d.text(0, QStringLiteral("part")) + QLatin1Char(')'));
                },
                [f] { f->clear(); });
        }
    }
    auto* top = new QHBoxLayout;
    top->addWidget(block, 3);
    top->addStretch(1);
    v->addLayout(top);
    v->addStretch(1);

    links_ = new LitLinkPanel(editor, 2, QStringLiteral("Literature"), page_);
    links_->setMaximumHeight(170);
    v->addWidget(links_);

    PageActions actions;
    actions.build = [this] { return saveStatements(); };
    // The record covers the seven columns of colourColumns: mgs and the six id columns.
    actions.record = [this] { return this->editor().sampleRecord(colourColumns()); };
    actions.refresh = [this] { color_betolt(); };
    actions.saveWait = Wait::Proc;  // MGS is checked before, with no indicator
    actions.refreshWait = Wait::Proc;
    v->addWidget(editor.saveRefreshBar(page_, actions));
}

controls::IdField* ColourSection::reference(const QString& idColumn) const
{
    const auto& refs = colourRefs();
    // A linear search by id column; a column that is not among colourRefs gives nullptr.
    for (size_t i = 0; i < refs.size(); ++i)
        if (refs[i].idColumn == idColumn) return refs_[i];
    return nullptr;
}

std::vector<NodeRoute> ColourSection::routes() { return {NodeRoute::showPage({31}, QStringLiteral("color"))}; }

// One query fills every field. A db::DbError from open is not caught here.
void ColourSection::color_betolt() { fields_.load(core::dm().conn().open(colourLoadSql(editor().sampleId()))); }

std::optional<std::vector<db::Statement>> ColourSection::saveStatements() const
{
    core::NumberRule rule{QStringLiteral("MGS in mm")};
    rule.exponent = true;
    const core::CheckedNumber mgs = core::checkNumber(mgs_->text(), rule);
    // A bad MGS shows the check's message and returns nullopt, so nothing is saved.
    if (!mgs.ok) {
        core::dm().uzenet(mgs.message);
        return std::nullopt;
    }
    QHash<QString, QString> ids;
    const auto& refs = colourRefs();
    // Every field's id goes in under its column, including fields that were cleared.
    for (size_t i = 0; i < refs.size(); ++i) ids.insert(refs[i].idColumn, refs_[i]->id());
    // The save is a single statement, built from the ids, the checked MGS text and the sample key.
    return std::vector<db::Statement>{{colourSaveSql(ids, mgs.sql, editor().sampleId()), {}}};
}

QStringList ColourSection::colourColumns()
{
    // mgs comes first, then the id columns in colourRefs' order, seven names in all.
    QStringList out{QStringLiteral("mgs")};
    for (const auto& r : colourRefs()) out << r.idColumn;
    return out;
}

void registerColourSection()
{
    // Registers the section under "colour" at stage::Colour, with a factory that builds one for a
    // given editor.
    registerSection({QStringLiteral("colour"), stage::Colour, false, [](Tsamplem2& e) { return std::make_unique<ColourSection>(e); }});
}

}  // namespace samples
