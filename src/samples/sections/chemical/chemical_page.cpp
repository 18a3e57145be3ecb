/*
 * Builds two pages of the sample editor around the editor's datasets "analyses",
 * "analysisElements" and "analysisOxides". On the list page, a change of the current analysis
 * reads its element and oxide values. "Add" and "Show/Edit" run the dialog Taddmetod2 modally,
 * then reopen the list and put the cursor back on the analysis. "Del" deletes the analysis in one
 * transaction and rebuilds the tree. The analysis page holds an AnalysisEditor in the Page role,
 * and the page's bar calls its save, load and history. valuesOf_ names the analysis whose values
 * the grids show, so repeated cursor signals do not read them again.
 */
#include "samples/sections/chemical/chemical_page.h"

#include "controls/dbgrid.h"
#include "controls/keplet_delegate.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/history/historyw.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwaitform.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/chemical/addmetod_f.h"
#include "samples/sections/chemical/analysis_editor.h"
#include "samples/sections/chemical/chem_sql.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace samples {

namespace {

core::GradBtn* rowButton(const QString& text, QWidget* parent)
{
    auto* b = new core::GradBtn(text, parent);
    // With autoDefault off, the button never becomes a dialog's default, so Enter does not press
    // it.
    b->setAutoDefault(false);
    b->setMinimumWidth(80);
    return b;
}

controls::DBGrid* valueGrid(db::Query* q, const QString& caption, QWidget* parent)
{
    auto* g = new controls::DBGrid(parent);
    // The object name follows the caption: "Element" gives elementGrid, and any other caption
    // gives oxideGrid.
    g->setObjectName(caption == QLatin1String("Element") ? QStringLiteral("elementGrid") : QStringLiteral("oxideGrid"));
    g->setAccessibleName(caption);
    g->setQuery(q, {{QStringLiteral("elem_inev"), caption, 100}, {QStringLiteral("ertek"), QStringLiteral("Value"), 70}});
    g->horizontalHeader()->setStretchLastSection(true);
    controls::KepletDelegate::install(g, QStringLiteral("elem_inev"), false, 0.8);
    return g;
}

}  // namespace

ChemicalSection::ChemicalSection(Tsamplem2& editor) : Section(editor)
{
    analysisList_ = editor.dataset(QStringLiteral("analyses"));
    elementValues_ = editor.dataset(QStringLiteral("analysisElements"));
    oxideValues_ = editor.dataset(QStringLiteral("analysisOxides"));

    // ---- node 35: the analyses and the values of the current one
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("chemical"));
    list_->setAccessibleName(QStringLiteral("Chemical Composition"));
    analyses_ = new controls::DBGrid(list_);
    analyses_->setObjectName(QStringLiteral("analysisGrid"));
    analyses_->setAccessibleName(QStringLiteral("Analyses"));
    analyses_->setQuery(analysisList_, {{QStringLiteral("metod_name"), QStringLiteral("Method"), 160},
                                        {QStringLiteral("labor_nev"), QStringLiteral("Labor"), 200},
                                        {QStringLiteral("external_id"), QStringLiteral("External ID"), 100},
                                        {QStringLiteral("date"), QStringLiteral("Date"), 90}});
    analyses_->horizontalHeader()->setStretchLastSection(true);
    // This runs on every row change with fresh false, so the values are reopened only when the new
    // row holds a different analysis than valuesOf_.
    QObject::connect(analyses_->selectionModel(), &QItemSelectionModel::currentRowChanged, list_, [this] { readValues(false); });
    // A double click on a row acts like "Show/Edit" on the current analysis.
    QObject::connect(analyses_, &controls::DBGrid::rowDoubleClicked, list_, [this](int) { editAnalysis(); });
    add_ = rowButton(QStringLiteral("Add"), list_);
    edit_ = rowButton(QStringLiteral("Show/Edit"), list_);
    del_ = rowButton(QStringLiteral("Del"), list_);
    QObject::connect(add_, &QPushButton::clicked, list_, [this] { addAnalysis(); });
    QObject::connect(edit_, &QPushButton::clicked, list_, [this] { editAnalysis(); });
    QObject::connect(del_, &QPushButton::clicked, list_, [this] { deleteAnalysis(); });
    auto* buttons = new QHBoxLayout;
    for (core::GradBtn* b : {add_, edit_, del_}) buttons->addWidget(b);
    buttons->addStretch(1);
    elementGrid_ = valueGrid(elementValues_, QStringLiteral("Element"), list_);
    oxideGrid_ = valueGrid(oxideValues_, QStringLiteral("Oxid"), list_);
    auto* values = new QHBoxLayout;
    values->addWidget(elementGrid_, 1);
    values->addWidget(oxideGrid_, 1);
    auto* lv = new QVBoxLayout(list_);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(6);
    lv->addWidget(new core::GradLabel(QStringLiteral(" Chemical Composition"), list_));
    lv->addWidget(analyses_, 2);
    lv->addLayout(buttons);
    lv->addLayout(values, 3);

    // ---- node 350: one analysis
    analysisPage_ = new QWidget;
    analysisPage_->setObjectName(QStringLiteral("addmet"));
    analysisPage_->setAccessibleName(QStringLiteral("Chemical analysis"));
    analysis_ = new AnalysisEditor(AnalysisEditor::Role::Page, analysisPage_);
    PageActions actions;
    // the analysis editor checks the owner's right, asks and reports by itself
    actions.saveRight = [] { return true; };
    actions.saveWait = Wait::None;
    actions.save = [this] { analysis_->save(); };
    // Refresh reads again the analysis last passed to the editor's setup.
    actions.refresh = [this] { analysis_->load(); };
    actions.rereadLinks = false;
    QWidget* bar = editor.saveRefreshBar(analysisPage_, actions);
    // The bar's buttons are found by their text; if a button is not found, save_ or refresh_ stays
    // nullptr.
    for (auto* b : bar->findChildren<core::GradBtn*>()) {
        if (b->text() == QLatin1String("Save")) save_ = b;
        if (b->text() == QLatin1String("Refresh")) refresh_ = b;
    }
    // The title and the parts are asked for only when the history button is used, so they belong
    // to the analysis loaded at that moment.
    bar->layout()->addWidget(core::historyButton(
        analysisPage_, [this] { return analysis_->historyTitle(); }, [this] { return analysis_->historyParts(); }));
    auto* av = new QVBoxLayout(analysisPage_);
    av->setContentsMargins(0, 0, 0, 0);
    av->setSpacing(6);
    av->addWidget(new core::GradLabel(QStringLiteral(" Chemical Composition"), analysisPage_));
    av->addWidget(analysis_, 1);
    av->addWidget(bar);
}

ChemicalSection::~ChemicalSection()
{
    // the editor's datasets outlive the section: their last reset must not reach it
    analyses_->selectionModel()->disconnect(list_);
}

void ChemicalSection::load() { readAnalyses(); }

void ChemicalSection::clearForNewSample()
{
    // Closing the three datasets empties the list and both value grids before the analysis editor
    // is pointed at no analysis.
    analysisList_->close();
    elementValues_->close();
    oxideValues_->close();
    analysis_->setup(&editor(), QString());
}

void ChemicalSection::readAnalyses()
{
    // A sample that is not yet saved has no analyses to read, so the list is only emptied.
    if (editor().isNewSample()) {
        clearForNewSample();
        return;
    }
    // the new list's cursor reads the values of its analysis once
    valuesOf_ = QStringLiteral("-");
    // Opening the list may move the cursor and fire currentRowChanged. That read and the call
    // below then see the same id, so the values are read only once.
    analysisList_->open(analysesSql(editor().sampleId(), editor().chemOrder));
    readValues(false);
}

void ChemicalSection::readValues(bool fresh)
{
    const QString id = analyses_->currentText(QStringLiteral("alkmet_id"));
    // a new list reads the values again; a move of the cursor only to another analysis
    if (!fresh && id == valuesOf_) return;
    // valuesOf_ is set before the reads. If an open throws, later cursor signals for the same row
    // do not retry; only readValues(true) or a reopened list reads again.
    valuesOf_ = id;
    try {
        // With no current row (an empty list) the id is empty, and both value grids are emptied.
        if (id.isEmpty()) {
            elementValues_->close();
            oxideValues_->close();
            return;
        }
        elementValues_->open(pageValuesSql(id, true));
        oxideValues_->open(pageValuesSql(id, false));
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

std::vector<NodeRoute> ChemicalSection::routes()
{
    // Node 35 shows the list page and node 350 the analysis page; running a 350 node also loads
    // its analysis through showAnalysis.
    return {NodeRoute::showPage({35}, list_->objectName()), NodeRoute::showPage({350}, analysisPage_->objectName()),
            NodeRoute::run(NodeRoute::codes({350}), [this](const TreeNode& n) { showAnalysis(n); })};
}

void ChemicalSection::showAnalysis(const TreeNode& node)
{
    // The node's id serves as the analysis key. A db::DbError from load is not caught in this
    // method.
    analysis_->setup(&editor(), QString::number(node.id));
    analysis_->load();
}

void ChemicalSection::reselect(const QString& alkmetId)
{
    // locate gives the row of the key or a negative value. When the key is not found, the cursor
    // stays where the reopened list left it.
    const int at = analysisList_->locate(QStringLiteral("alkmet_id"), alkmetId.toInt());
    if (at >= 0) analyses_->setCurrentRow(at);
}

void ChemicalSection::addAnalysis()
{
    // Adding changes the sample, so the owner's right is tested before the dialog opens.
    if (!editor().ownerTest()) return;
    auto* dialog = core::Forms::get<Taddmetod2>(QStringLiteral("Taddmetod2"));
    // If Forms::get gives no dialog, nothing happens.
    if (!dialog) return;
    dialog->setup(&editor(), QString());
    core::showModal(dialog);
    try {
        core::WaitWindow wait;
        readAnalyses();
        // After a save, the dialog's editor keeps the new analysis's key, so the cursor lands on
        // the analysis just added.
        reselect(dialog->analysis()->alkmetId());
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void ChemicalSection::editAnalysis()
{
    // The id is taken before the dialog opens, because reopening the list moves the cursor and
    // reselect still needs the id.
    const QString id = analyses_->currentText(QStringLiteral("alkmet_id"));
    if (id.isEmpty()) return;
    auto* dialog = core::Forms::get<Taddmetod2>(QStringLiteral("Taddmetod2"));
    if (!dialog) return;
    dialog->setup(&editor(), id);
    core::showModal(dialog);
    try {
        readAnalyses();
        reselect(id);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void ChemicalSection::deleteAnalysis()
{
    core::Tdm& dm = core::dm();
    const QString id = analyses_->currentText(QStringLiteral("alkmet_id"));
    if (id.isEmpty()) return;
    // Deleting needs the right "D" and the user's yes. If either is refused, nothing is changed.
    if (!dm.jogell(QStringLiteral("D")) || !dm.kerdes(msg::confirmDelete)) return;
    try {
        dm.conn().exec(analysisDeleteSql(id));
    } catch (const db::DbError& e) {
        dm.showError(e);
        // A failed delete returns before the tree is rebuilt, so the tree keeps its nodes.
        return;
    }
    // no node of the deleted analysis may stay in the tree
    try {
        editor().menu();
        // After the tree is rebuilt, the list node is selected and the list is read again without
        // the deleted analysis.
        editor().selectNode(35);
        readAnalyses();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void registerChemicalSection()
{
    // Registers the section under "chemical" at stage::Chemical, with a factory that builds one
    // for a given editor.
    registerSection({QStringLiteral("chemical"), stage::Chemical, false, [](Tsamplem2& e) { return std::make_unique<ChemicalSection>(e); }});
}

}  // namespace samples
