/*
 * Builds one technique's page as a Section of the sample editor and wires its parts together. The
 * constructor lays out the title, a MeasurementPanel for the technique's tipus, the description
 * box, the mineral grid over the technique's dataset, the Add/Edit/Del buttons, the photo list
 * beside the literature links, and the editor's save/refresh bar. routes tells the editor which
 * tree nodes show the page and filter its rows, and sends those nodes to showNode, which switches
 * between the type-node overview and a single measurement. Add and Edit open the shared
 * Tmineraladd dialog and reread the rows afterwards. Del deletes the current row at once.
 * registerTechniqueSections creates one section per entry of techniques().
 */
#include "samples/sections/minerals/technique_page.h"

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "db/sqltext.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/literature/litlinks.h"
#include "samples/sections/measurements/meres_panel.h"
#include "samples/sections/minerals/mineral_sql.h"
#include "samples/sections/minerals/mineraladd_f.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace samples {

namespace {

PhotoPanelMaker& photoMaker()
{
    // There is one maker for all pages. It stays empty until setPhotoPanelMaker is called, and the
    // constructor tests it each time a page is built.
    static PhotoPanelMaker m;
    return m;
}

// the editor's photo list of the page, shown while no photo section brings its own
QWidget* plainPhotoList(Tsamplem2& editor, QWidget* parent)
{
    auto* grid = new controls::DBGrid(parent);
    grid->setObjectName(QStringLiteral("photoGrid"));
    grid->setAccessibleName(QStringLiteral("Photos"));
    // A single column, kepnev, 300 pixels wide, over the editor's photo dataset.
    grid->setQuery(editor.dataset(photosDataset), {{QStringLiteral("kepnev"), QStringLiteral("Photos"), 300}});
    return grid;
}

const MeresType& typeOf(const Technique& t) { return *meresTypeOfNode(t.tipus); }

}  // namespace

// Only pages built after this call use the new maker.
void setPhotoPanelMaker(PhotoPanelMaker maker) { photoMaker() = std::move(maker); }

TechniqueSection::TechniqueSection(Tsamplem2& editor, const Technique& technique) : Section(editor), t_(technique)
{
    const MeresType& type = typeOf(t_);
    page_ = new QWidget;
    // routes later uses this object name to say which page a node shows.
    page_->setObjectName(type.page);
    page_->setAccessibleName(type.caption);
    auto* title = new core::GradLabel(t_.title, page_);
    // The panel is limited to measurements of this technique's tipus.
    panel_ = new MeasurementPanel(editor, {t_.tipus}, page_);

    descBox_ = new QFrame(page_);
    descBox_->setObjectName(QStringLiteral("descriptionBox"));
    auto* dv = new QVBoxLayout(descBox_);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(0);
    dv->addWidget(new core::GradLabel(QStringLiteral(" Description"), descBox_));
    desc_ = new QPlainTextEdit(descBox_);
    desc_->setObjectName(t_.descColumn);
    desc_->setAccessibleName(QStringLiteral("Description"));
    dv->addWidget(desc_);

    grid_ = new controls::DBGrid(page_);
    grid_->setObjectName(QStringLiteral("mineralGrid"));
    grid_->setAccessibleName(QStringLiteral("Minerals"));
    std::vector<db::GridColumn> columns = {{QStringLiteral("jarulek_nev"), QStringLiteral("Mineral"), t_.widths[0]},
                                           {QStringLiteral("ertek"), QStringLiteral("Value"), t_.widths[1]},
                                           {QStringLiteral("pertek"), QStringLiteral("Value"), t_.widths[2]}};
    // Indexes 3 and 4 of widths follow the column order, not the field. For xrd (instituteFirst,
    // widths {170, 50, 70, 280, 90}) the institute gets 280 and the date 90. For mac (date first)
    // the date gets 200 and the institute 90.
    const db::GridColumn date{QStringLiteral("meres_datum"), QStringLiteral("Date"), t_.widths[t_.instituteFirst ? 4 : 3]};
    const db::GridColumn institute{QStringLiteral("labor_nev"), t_.instituteCaption, t_.widths[t_.instituteFirst ? 3 : 4]};
    columns.push_back(t_.instituteFirst ? institute : date);
    columns.push_back(t_.instituteFirst ? date : institute);
    grid_->setQuery(rows(), columns);
    // A double click on any row does the same as Edit.
    QObject::connect(grid_, &controls::DBGrid::rowDoubleClicked, page_, [this](int) { editRow(); });

    auto button = [this](const QString& text) {
        auto* b = new core::GradBtn(text, page_);
        // autoDefault is off, so these buttons never become the default button.
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        return b;
    };
    add_ = button(QStringLiteral("Add"));
    edit_ = button(t_.editCaption);
    del_ = button(QStringLiteral("Del"));
    QObject::connect(add_, &QPushButton::clicked, page_, [this] { addRow(); });
    QObject::connect(edit_, &QPushButton::clicked, page_, [this] { editRow(); });
    QObject::connect(del_, &QPushButton::clicked, page_, [this] { deleteRow(); });
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add_);
    rowButtons->addWidget(edit_);
    rowButtons->addWidget(del_);
    rowButtons->addStretch(1);
    auto* rowsBox = new QWidget(page_);
    auto* rv = new QVBoxLayout(rowsBox);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(4);
    rv->addWidget(grid_, 1);
    rv->addLayout(rowButtons);

    // The installed maker supplies the photo panel; otherwise the editor's photo list is shown
    // read-only.
    photos_ = photoMaker() ? photoMaker()(*panel_, type.photoGroup, page_) : plainPhotoList(editor, page_);
    links_ = new LitLinkPanel(editor, type.linkType, QStringLiteral("Literature"), page_);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    // the photo list takes half the width whatever the page's size
    bottom->addWidget(photos_, 1);
    // The literature links take the other half.
    bottom->addWidget(links_, 1);
    auto* bottomBox = new QWidget(page_);
    bottomBox->setLayout(bottom);
    bottomBox->setMinimumHeight(110);
    bottomBox->setMaximumHeight(170);

    // add_ is registered with the panel per measurement, like the links' add button below. addRow
    // still refuses when no measurement id is known.
    panel_->addPerMeasurement(add_);
    // a new link names the measurement the panel shows
    links_->setMeasurementSource([this] { return panel_->measurementId().toInt(); });
    // Each time the panel shows a measurement, the links panel updates its buttons.
    QObject::connect(panel_, &MeasurementPanel::shown, links_, &LitLinkPanel::updateButtons);
    panel_->addPerMeasurement(links_->addButton());

    PageActions actions;
    // Save writes only the description statement. The history record is the sample's row limited
    // to the description column.
    actions.build = [this] { return std::optional{saveStatements()}; };
    actions.record = [this] { return this->editor().sampleRecord({t_.descColumn}); };
    actions.refresh = [this] { refresh(); };
    QWidget* bar = editor.saveRefreshBar(page_, actions);
    // The bar's save button is found by its text. If no button reads "Save", save_ stays null and
    // showNode leaves it alone.
    for (auto* b : bar->findChildren<core::GradBtn*>())
        if (b->text() == QLatin1String("Save")) save_ = b;

    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(title);
    v->addWidget(panel_);
    // The description, rows and bottom boxes share the height in the ratio 2:3:2.
    v->addWidget(descBox_, 2);
    v->addWidget(rowsBox, 3);
    v->addWidget(bottomBox, 2);
    v->addWidget(bar);
}

db::Query* TechniqueSection::rows() const { return editor().dataset(mineralDataset(t_)); }

QString TechniqueSection::order() const
{
    // mac and mic take the editor's order text; every other technique orders by jarulek_nev.
    if (t_.key == QLatin1String("mac")) return editor().macOrder;
    if (t_.key == QLatin1String("mic")) return editor().micOrder;
    return QStringLiteral("jarulek_nev");
}

void TechniqueSection::fillFromSample(const db::Dataset& sample)
{
    // Only techniques whose description comes with the sample's row take it here. An empty sample
    // dataset clears the text.
    if (t_.descFromSample) desc_->setPlainText(sample.isEmpty() ? QString() : sample.text(0, t_.descColumn));
}

void TechniqueSection::load()
{
    if (!t_.descFromSample) {
        // Techniques that are not descFromSample read their description with a statement of their
        // own.
        const db::Dataset d = core::dm().conn().open(descLoadSql(t_, editor().sampleId()));
        desc_->setPlainText(d.isEmpty() ? QString() : d.text(0, t_.descColumn));
    }
    readRows();
}

// Reopens the rows dataset for the current sample in the order from order().
void TechniqueSection::readRows() { rows()->open(mineralRowsSql(t_, editor().sampleId(), order())); }

void TechniqueSection::clearForNewSample()
{
    desc_->clear();
    rows()->close();
}

std::vector<NodeRoute> TechniqueSection::routes()
{
    const int tipus = t_.tipus;
    // A node belongs to this page when its code is the tipus or ten times it. For tipus 331 these
    // are 331 and 3310.
    auto mine = [tipus](int code) { return code == tipus || code == tipus * 10; };
    std::vector<NodeRoute> r = {NodeRoute::showPage({tipus, tipus * 10}, page_->objectName()),
                                NodeRoute::filterDataset(mine, mineralDataset(t_), [](const TreeNode& n) {
                                    // the overview shows the rows of every measurement of the type
                                    return isTypeNode(n.code) ? QString() : QStringLiteral("meres_id=") + QString::number(n.id);
                                })};
    // The panel's own routes come after the page's, and the route to showNode comes last.
    for (NodeRoute& p : panel_->routes()) r.push_back(std::move(p));
    r.push_back(NodeRoute::run(mine, [this](const TreeNode& n) { showNode(n); }));
    return r;
}

void TechniqueSection::showNode(const TreeNode& node)
{
    // isTypeNode decides between the overview and a single measurement.
    const bool overview = isTypeNode(node.code);
    // the date and institute tell the rows of different measurements apart
    grid_->dataModel()->setColumnVisible(QStringLiteral("meres_datum"), overview);
    grid_->dataModel()->setColumnVisible(QStringLiteral("labor_nev"), overview);
    // Widths are applied again after the visibility change.
    grid_->applyWidths();
    // the overview's last column (an institute's long name) takes the rest of the width
    grid_->horizontalHeader()->setStretchLastSection(overview);
    descBox_->setVisible(overview);
    // Save is shown only where the description box is shown.
    if (save_) save_->setVisible(overview);
    // Only descOnTypeNode techniques reread the description when the overview is selected.
    if (overview && t_.descOnTypeNode) readDescription();
}

void TechniqueSection::readDescription()
{
    // The sample key is bound as par, converted to an integer through sqlKey.
    const db::Dataset d = core::dm().conn().open(descRereadSql(t_), {{QStringLiteral("par"), db::Value(db::sqlKey(editor().sampleId()).toInt())}});
    desc_->setPlainText(d.isEmpty() ? QString() : d.text(0, t_.descColumn));
}

std::vector<db::Statement> TechniqueSection::saveStatements() const
{
    // A single statement: descSaveSql gives the text and descSaveParams binds the description.
    return {{descSaveSql(t_, editor().sampleId()), descSaveParams(t_, editor().sampleId(), desc_->toPlainText())}};
}

void TechniqueSection::refresh()
{
    // rows added or changed meanwhile appear; the node's filter stays on them
    readRows();
    // For descOnTypeNode techniques, the editor's TreeView1Change runs instead of rereading the
    // description and the photos here.
    if (t_.descOnTypeNode) {
        editor().TreeView1Change();
        return;
    }
    readDescription();
    db::Query* photos = editor().dataset(photosDataset);
    // The photo dataset is refreshed only when it is open.
    if (photos->isActive()) photos->refresh();
}

void TechniqueSection::addRow()
{
    // Nothing opens unless ownerTest agrees.
    if (!editor().ownerTest()) return;
    auto* dialog = core::Forms::get<Tmineraladd>(QStringLiteral("Tmineraladd"));
    // No dialog, or no measurement id from the panel: a new row needs a measurement, so nothing
    // opens.
    if (!dialog || panel_->measurementId().isEmpty()) return;
    // The empty row key makes the dialog insert a new row.
    dialog->setup(t_.key, editor().sampleId(), QString(), panel_->measurementId());
    core::showModal(dialog);
    try {
        // The rows are reread whatever the dialog's result. A read error is shown, not passed on.
        readRows();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void TechniqueSection::editRow()
{
    // Nothing happens without a current row.
    if (grid_->currentRow() < 0) return;
    if (!editor().ownerTest()) return;
    auto* dialog = core::Forms::get<Tmineraladd>(QStringLiteral("Tmineraladd"));
    if (!dialog) return;
    // The key is read before the dialog opens, because the reread below replaces the grid's rows.
    const QString key = grid_->currentText(t_.keyColumn);
    dialog->setup(t_.key, editor().sampleId(), key, panel_->measurementId());
    core::showModal(dialog);
    try {
        readRows();
        // The edited row is selected again by its integer key.
        grid_->setCurrentRow(rows()->locate(t_.keyColumn, key.toInt()));
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void TechniqueSection::deleteRow()
{
    core::Tdm& dm = core::dm();
    if (grid_->currentRow() < 0) return;
    // A false answer from jogell with "D" stops the deletion before the question is asked.
    if (!dm.jogell(QStringLiteral("D"))) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    try {
        // A failed delete is shown, and the rows are still reread in a separate try so the grid
        // shows what is stored.
        dm.conn().exec(mineralDeleteSql(t_, grid_->currentText(t_.keyColumn)));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    try {
        readRows();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void registerTechniqueSections()
{
    // Each lambda holds a reference to an element of the static vector from techniques(), which
    // lives as long as the program, so every section's t_ stays valid.
    for (const Technique& t : techniques())
        registerSection({QStringLiteral("minerals_") + t.key, t.stage, false,
                         [&t](Tsamplem2& e) { return std::make_unique<TechniqueSection>(e, t); }});
}

}  // namespace samples
