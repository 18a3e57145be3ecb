/*
 * Builds and runs the conservation page. It has a description box, saved through the editor's
 * Save/Refresh bar, and a grid of the sample's substances bound to the editor dataset named by
 * konzDataset. konz_betolt fills both from the database, and saveStatements hands the bar one
 * statement with the text bound as :par. Adding or deleting a substance writes at once, outside
 * Save, and then refreshes the shared dataset so the grid lists the new state.
 */
#include "samples/sections/conservation/konz_page.h"

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "db/sqltext.h"
#include "reference/lists/waitfor.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/conservation/konz_sql.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace samples {

KonzSection::KonzSection(Tsamplem2& editor) : Section(editor)
{
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("conservation"));
    page_->setAccessibleName(QStringLiteral("Conservation & Restauration"));
    text_ = new QPlainTextEdit(page_);
    text_->setObjectName(QStringLiteral("konz_desc"));
    text_->setAccessibleName(QStringLiteral("Conservation description"));

    grid_ = new controls::DBGrid(page_);
    grid_->setObjectName(QStringLiteral("substances"));
    grid_->setAccessibleName(QStringLiteral("Substance"));
    // the statement names konz_id and konz_nev twice: the columns go by field name
    grid_->setQuery(editor.dataset(konzDataset), {{QStringLiteral("konz_nev"), QStringLiteral("Substance"), 200},
                                                  {QStringLiteral("sample_id"), QStringLiteral("sample_id"), 64, false},
                                                  {QStringLiteral("konz_id"), QStringLiteral("konz_id"), 64, false}});
    grid_->setMinimumHeight(120);
    // setAutoDefault(false) keeps either button from becoming the default button of a dialog that
    // holds the page.
    auto button = [this](const QString& text) {
        auto* b = new core::GradBtn(text, page_);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        return b;
    };
    add_ = button(QStringLiteral("Add"));
    del_ = button(QStringLiteral("Del"));
    // page_ is the context object, so these connections are dropped when the page is destroyed.
    QObject::connect(add_, &QPushButton::clicked, page_, [this] { addSubstance(); });
    QObject::connect(del_, &QPushButton::clicked, page_, [this] { deleteSubstance(); });

    // the strip: the list in the left half, its buttons in the right one
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(del_);
    buttons->addStretch(1);
    auto* strip = new QHBoxLayout;
    strip->addWidget(grid_, 1);
    auto* right = new QHBoxLayout;
    right->addLayout(buttons);
    right->addStretch(1);
    strip->addLayout(right, 1);

    PageActions actions;
    // Unlike an optional-returning builder, this one always yields a filled optional holding the
    // single description statement.
    actions.build = [this] { return std::optional{saveStatements()}; };
    actions.record = [this] { return this->editor().sampleRecord({QStringLiteral("konz_desc")}); };
    actions.refresh = [this] { konz_betolt(); };
    actions.saveWait = Wait::Window;
    actions.refreshWait = Wait::Window;
    actions.rereadLinks = false;  // the page lists no literature

    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(new core::GradLabel(QStringLiteral(" Conservation & Restauration"), page_));
    v->addWidget(text_, 3);
    // The text box and the substance strip share the spare height 3 to 2, so the box gets three
    // fifths and the strip two fifths.
    v->addLayout(strip, 2);
    v->addWidget(editor.saveRefreshBar(page_, actions));
}

void KonzSection::fillFromSample(const db::Dataset& sample)
{
    // An empty dataset leaves the box empty instead of reading a row 0 that is not there.
    text_->setPlainText(sample.isEmpty() ? QString() : sample.text(0, QStringLiteral("konz_desc")));
}

void KonzSection::clearForNewSample()
{
    text_->clear();
    // Closing the shared substance dataset means it no longer holds the previous sample's rows
    // while the new sample has none.
    editor().dataset(konzDataset)->close();
}

// The tree route shows the page by the object name set in the constructor, so the two names must
// stay equal.
std::vector<NodeRoute> KonzSection::routes() { return {NodeRoute::showPage({4}, QStringLiteral("conservation"))}; }

void KonzSection::konz_betolt()
{
    core::Tdm& dm = core::dm();
    // The description is read with its own statement, while the substances are read by reopening
    // the dataset the grid is bound to.
    const db::Dataset d = dm.conn().open(konzDescLoadSql(editor().sampleId()));
    text_->setPlainText(d.isEmpty() ? QString() : d.text(0, QStringLiteral("konz_desc")));
    editor().dataset(konzDataset)->open(konzSubstancesSql(editor().sampleId()));
}

std::vector<db::Statement> KonzSection::saveStatements() const
{
    return {{konzDescSaveSql(editor().sampleId()), {{QStringLiteral("par"), text_->toPlainText()}}}};
}

void KonzSection::addSubstance()
{
    core::Tdm& dm = core::dm();
    // A failed ownerTest stops before the picker opens, so nothing is asked.
    if (!editor().ownerTest()) return;
    // a cancelled picker hands back "0"; anything that is not a key counts as that
    const QString picked = dm.konztorzs(QStringLiteral("0")).trimmed();
    // For example, "12" gives 12, while "", "abc" or "0" give 0 and the method returns without
    // writing.
    const int id = db::isPlainInteger(picked) ? picked.toInt() : 0;
    if (id == 0) return;
    try {
        // WaitFor lives to the end of the try block, so it covers both the insert and the refresh.
        reference::WaitFor wait(Wait::Window);
        // The sample key text from sqlKey is converted to an int for :par, and the picked id goes
        // in as :par2.
        dm.conn().exec(konzAddSql(), {{QStringLiteral("par"), db::sqlKey(editor().sampleId()).toInt()}, {QStringLiteral("par2"), id}});
        editor().dataset(konzDataset)->refresh();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void KonzSection::deleteSubstance()
{
    core::Tdm& dm = core::dm();
    // The right is tested before the grid is read, so a refused user is never asked to confirm.
    if (!dm.jogell(QStringLiteral("D"))) return;
    // Both keys come from the grid's current row, which is why the hidden sample_id and konz_id
    // columns are in the query.
    const QString konz = grid_->currentText(QStringLiteral("konz_id"));
    const QString sample = grid_->currentText(QStringLiteral("sample_id"));
    // With no current row, for example an empty list, konz_id is empty and nothing is asked or
    // deleted.
    if (konz.isEmpty()) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        reference::WaitFor wait(Wait::Window);
        dm.conn().exec(konzDeleteSql(sample, konz));
        // The refresh runs only when the delete did not throw, so the grid drops the row only
        // after it is gone.
        editor().dataset(konzDataset)->refresh();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void registerKonzSection()
{
    // The factory builds a KonzSection for the editor it is handed.
    registerSection({QStringLiteral("konz"), stage::Conservation, false, [](Tsamplem2& e) { return std::make_unique<KonzSection>(e); }});
}

}  // namespace samples
