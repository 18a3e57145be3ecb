/*
 * Builds the sample editor's microscopic description page and moves its values between the widgets
 * and the microscop_desc row. The constructor lays out the matrix choice and comment, the
 * non-plastic comment with a ComponentPanel for the micr components, and the surface and bulk
 * texts, and hands build, save, record and refresh callbacks to the editor's save-refresh bar.
 * state_ tells whether the row is known to exist ("I") or not ("N"): loading sets it from the
 * query, clearForNewSample resets it, and saving picks insert or update from it and then sets "I".
 * RecordFields maps columns to widgets for load and clear.
 */
#include "samples/sections/macromicro/micro_page.h"

#include "controls/clickchooses.h"
#include "controls/titledblock.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/macromicro/components.h"
#include "samples/sections/macromicro/descpage.h"
#include "samples/sections/macromicro/macro_page.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace samples {
namespace {

// the coloured circle beside a choice
class Dot : public QWidget {
public:
    // The fixed 14x14 size leaves a margin around the 11-pixel circle for its antialiased outline.
    Dot(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // darker(150) draws the outline in a deeper shade of the fill colour.
        p.setPen(colour_.darker(150));
        p.setBrush(colour_);
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    }

private:
    QColor colour_;
};

// The radio button carries no text of its own, so the choice's text goes into its accessible name
// and the label is made its buddy; dot and label sit after it in the row.
QRadioButton* choice(const QString& text, const QColor& colour, QHBoxLayout* into, QWidget* parent)
{
    auto* radio = new QRadioButton(parent);
    radio->setAccessibleName(text);
    auto* dot = new Dot(colour, parent);
    auto* label = new QLabel(text, parent);
    label->setBuddy(radio);
    controls::clickChooses(radio, {dot, label});
    into->addWidget(radio);
    into->addWidget(dot);
    into->addWidget(label);
    into->addSpacing(16);
    return radio;
}

}  // namespace

MicroSection::MicroSection(Tsamplem2& editor) : Section(editor)
{
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("micr_desc"));
    page_->setAccessibleName(QStringLiteral("Microscopic description"));

    QGridLayout* matrix = nullptr;
    QFrame* matrixBlock = controls::titledBlock(QStringLiteral(" Matrix"), &matrix, page_);
    auto* choices = new QHBoxLayout;
    homogenous_ = choice(QStringLiteral("homogenous"), QColor(110, 170, 90), choices, matrixBlock);
    inhomogenous_ = choice(QStringLiteral("inhomogenous"), QColor(200, 120, 60), choices, matrixBlock);
    choices->addStretch(1);
    // The group makes the two radios exclusive; neither starts checked, which is how the build
    // callback detects that no choice was made.
    choice_ = new QButtonGroup(page_);
    choice_->addButton(homogenous_);
    choice_->addButton(inhomogenous_);
    matrix->addLayout(choices, 0, 0, 1, 2);
    // Each call appends a "Comments:" label and a three-line-high edit in the grid's next free
    // row, taken from rowCount at call time; Tab moves focus instead of inserting a tab.
    auto comment = [](const QString& accessible, QPlainTextEdit** edit, QGridLayout* g, QWidget* parent) {
        *edit = new QPlainTextEdit(parent);
        (*edit)->setAccessibleName(accessible);
        (*edit)->setTabChangesFocus(true);
        (*edit)->setFixedHeight((*edit)->fontMetrics().height() * 3 + 12);
        auto* l = new QLabel(QStringLiteral("Comments:"), parent);
        l->setBuddy(*edit);
        const int r = g->rowCount();
        g->addWidget(l, r, 0, Qt::AlignRight | Qt::AlignTop);
        g->addWidget(*edit, r, 1);
    };
    comment(QStringLiteral("Matrix Comments:"), &matrixComment_, matrix, matrixBlock);
    // Stretch on the empty row below the comment pushes the matrix contents to the top.
    matrix->setRowStretch(matrix->rowCount(), 1);

    QGridLayout* np = nullptr;
    QFrame* npBlock = controls::titledBlock(QStringLiteral(" Non plastic"), &np, page_);
    comment(QStringLiteral("Non plastic Comments:"), &npComment_, np, npBlock);
    // micrComponents() makes the panel's statements address sample_micr_komp and its key.
    components_ = new ComponentPanel(editor, micrComponents(),
                                     {QStringLiteral("Add component"), QStringLiteral("Edit component"), QStringLiteral("Del")}, npBlock);
    // The button row and then the panel go into fresh rows, each spanning both grid columns.
    np->addWidget(components_->buttonRow(), np->rowCount(), 0, 1, 2);
    np->addWidget(components_, np->rowCount(), 0, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(matrixBlock, 1);
    top->addWidget(npBlock, 1);
    auto* texts = new QHBoxLayout;
    texts->addWidget(titledText(QStringLiteral(" Surface"), QStringLiteral("Surface"), &surface_, page_));
    texts->addWidget(titledText(QStringLiteral(" Bulk"), QStringLiteral("Bulk"), &bulk_, page_));

    PageActions actions;
    actions.build = [this] {
        // With a choice made, state_ "N" builds the insert and anything else the update.
        if (homogenous_->isChecked() || inhomogenous_->isChecked()) return refuseUnsendable(saveStatement(state_ == QLatin1String("N")));
        core::dm().uzenet(msg::homogenityEmpty);
        // Without a choice, the message is shown and an empty optional is returned instead of
        // statements.
        return std::optional<std::vector<db::Statement>>{};
    };
    actions.save = [this] { micr_desc_ment(); };
    actions.record = [this] { return this->editor().sampleRecord({}, {QStringLiteral("microscop_desc")}); };
    actions.refresh = [this] { micr_desc_betolt(); };
    actions.saveWait = Wait::None;  // the choice is checked before the indicator starts
    actions.refreshWait = Wait::Proc;
    actions.rereadLinks = false;

    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(new core::GradLabel(QStringLiteral("Microscopic description"), page_));
    v->addLayout(top);
    v->addLayout(texts, 1);
    v->addWidget(editor.saveRefreshBar(page_, actions));

    fields_.custom(
        [this](const db::Dataset& d) {
            // Only "h" checks homogenous; any other value, null included, checks inhomogenous, and
            // clearing unchecks both.
            if (d.text(0, QStringLiteral("homogen")) == QLatin1String("h")) homogenous_->setChecked(true);
            else inhomogenous_->setChecked(true);
        },
        [this] { clearChoice(); });
    fields_.text(QStringLiteral("matrix_com"), matrixComment_);
    fields_.text(QStringLiteral("npcom"), npComment_);
    fields_.text(QStringLiteral("surface_desc"), surface_);
    fields_.text(QStringLiteral("bulk_desc"), bulk_);
}

// An exclusive QButtonGroup doesn't let its checked button be unchecked, so exclusivity is lifted
// while both are cleared.
void MicroSection::clearChoice()
{
    choice_->setExclusive(false);
    homogenous_->setChecked(false);
    inhomogenous_->setChecked(false);
    choice_->setExclusive(true);
}

void MicroSection::clearForNewSample()
{
    fields_.clear();
    // "N" makes the next save an insert.
    state_ = QStringLiteral("N");
    components_->clear();
}

// The tree node with code 8 shows this page.
std::vector<NodeRoute> MicroSection::routes() { return {NodeRoute::showPage({8}, QStringLiteral("micr_desc"))}; }

void MicroSection::micr_desc_betolt()
{
    core::ProcWait wait;
    const db::Dataset row = core::dm().conn().open(microLoadSql(), {{QStringLiteral("par"), db::sqlKey(editor().sampleId()).toInt()}});
    // No row means the sample has no description yet, so the next save inserts.
    state_ = row.isEmpty() ? QStringLiteral("N") : QStringLiteral("I");
    fields_.load(row);
    components_->load();
}

db::Statement MicroSection::saveStatement(bool insert) const
{
    // The choice is sent as "h" when homogenous is checked and "i" otherwise; empty texts go as
    // null.
    const db::Params p = {{QStringLiteral("sam"), db::sqlKey(editor().sampleId()).toInt()},
                          {QStringLiteral("hom"), homogenous_->isChecked() ? QStringLiteral("h") : QStringLiteral("i")},
                          {QStringLiteral("mat"), textOrNull(matrixComment_->toPlainText())},
                          {QStringLiteral("np"), textOrNull(npComment_->toPlainText())},
                          {QStringLiteral("sur"), textOrNull(surface_->toPlainText())},
                          {QStringLiteral("bul"), textOrNull(bulk_->toPlainText())}};
    // Both texts use the same parameter names; in the update :sam is the where condition.
    return {insert ? microInsertSql() : microUpdateSql(), p};
}

void MicroSection::micr_desc_ment()
{
    core::ProcWait wait;
    // The insert is chosen only when saveState, given state_, the table and the sample id, answers
    // "N".
    const bool insert = saveState(state_, QStringLiteral("microscop_desc"), editor().sampleId()) == QLatin1String("N");
    const db::Statement s = saveStatement(insert);
    core::dm().conn().exec(s.sql, s.params);
    // Reached only when exec didn't throw; a failed save leaves state_ as it was.
    state_ = QStringLiteral("I");
}

void registerMacroMicroSections()
{
    registerSection({QStringLiteral("macrdesc"), stage::Descriptions, true, [](Tsamplem2& e) { return std::make_unique<MacroSection>(e); }});
    registerSection({QStringLiteral("micrdesc"), stage::Descriptions, true, [](Tsamplem2& e) { return std::make_unique<MicroSection>(e); }});
}

}  // namespace samples
