/*
 * Builds and runs the isotope page of the sample editor: a measurement panel, a grid of the
 * sample's isotope rows, the row buttons, the summary value edits, a literature link panel and the
 * save/refresh bar. load and the bar's refresh read the rows into the editor's shared isotope
 * dataset and the summary values from samplet. routes makes the isotope tree nodes show this page,
 * filter the dataset and then call showNode, which shapes the page for the kind of node. addRow
 * and editRow open the shared Tisotopadd dialog modally and read the rows again after it closes,
 * while deleteRow deletes by key after a rights check and a confirmation. summaryStatements turns
 * the summary edits into one update statement, or into a message and nothing when a number fails.
 */
#include "samples/sections/isotopes/isotope_page.h"

#include "controls/dbgrid.h"
#include "controls/keplet_delegate.h"
#include "controls/keplet_layout.h"
#include "controls/keplet_lb.h"
#include "controls/numberedit.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/numinput.h"
#include "db/sqltext.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/isotopes/isotopadd_f.h"
#include "samples/sections/isotopes/isotope_sql.h"
#include "samples/sections/literature/litlinks.h"
#include "samples/sections/measurements/meres_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace samples {

namespace {

// The group node (34), the two type nodes (341, 342) and the measurement nodes (3410, 3420), the
// same codes routes() shows the page for.
bool isIsotopeNode(int code) { return code == 34 || code == 341 || code == 342 || code == 3410 || code == 3420; }

}  // namespace

IsotopeSection::IsotopeSection(Tsamplem2& editor) : Section(editor)
{
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("isotopical"));
    page_->setAccessibleName(QStringLiteral("Isotopical Investigation"));
    auto* title = new core::GradLabel(QStringLiteral(" Isotopical Investigation"), page_);
    panel_ = new MeasurementPanel(editor, {341, 342}, page_);

    grid_ = new controls::DBGrid(page_);
    grid_->setObjectName(QStringLiteral("isotopeGrid"));
    grid_->setAccessibleName(QStringLiteral("Isotops"));
    // Each column is given as field, caption and width in pixels.
    grid_->setQuery(editor.dataset(isotopesDataset), {{QStringLiteral("is_inev"), QStringLiteral("Isotop"), 150},
                                                      {QStringLiteral("value"), QStringLiteral("Value"), 80},
                                                      {QStringLiteral("pm"), QStringLiteral("\u00b1"), 80},
                                                      {QStringLiteral("datum"), QStringLiteral("Date"), 150},
                                                      {QStringLiteral("labor_nev"), QStringLiteral("Institut"), 150}});
    // the rows in the order they were entered, which an edit keeps: in the server's
    // own order a changed row moved to the end
    editor.dataset(isotopesDataset)->setSortField(QStringLiteral("samp_is_id"));
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The row height is scaled from 22 pixels at 96 dpi, so a 144 dpi screen gives 22*144/96 = 33;
    // without a screen 96 is assumed and the height stays 22.
    const double dpi = grid_->screen() ? grid_->screen()->logicalDotsPerInch() : 96.0;
    grid_->verticalHeader()->setDefaultSectionSize(int(std::lround(22 * dpi / 96.0)));
    controls::KepletDelegate::install(grid_, QString(), true, 0.75);
    // A double click acts like "Edit" on the current row; the row index the signal passes is not
    // used.
    QObject::connect(grid_, &controls::DBGrid::rowDoubleClicked, page_, [this](int) { editRow(); });

    auto button = [this](const QString& text) {
        auto* b = new core::GradBtn(text, page_);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        return b;
    };
    add_ = button(QStringLiteral("Add"));
    edit_ = button(QStringLiteral("Edit"));
    del_ = button(QStringLiteral("Del"));
    QObject::connect(add_, &QPushButton::clicked, page_, [this] { addRow(); });
    QObject::connect(edit_, &QPushButton::clicked, page_, [this] { editRow(); });
    QObject::connect(del_, &QPushButton::clicked, page_, [this] { deleteRow(); });
    auto* rowButtons = new QHBoxLayout;
    for (core::GradBtn* b : {add_, edit_, del_}) rowButtons->addWidget(b);
    rowButtons->addStretch(1);

    // the sample's summary values, which the search and the export read
    summary_ = new QWidget(page_);
    summary_->setObjectName(QStringLiteral("summary"));
    auto* sg = new QGridLayout(summary_);
    sg->setContentsMargins(0, 0, 0, 0);
    int col = 0;
    // Each summary value gets a caption above an edit in its own column, and summaryEdits_ is
    // filled in the order of summaryValues(), which readSummary and summaryStatements rely on by
    // indexing both with the same i.
    for (const SummaryValue& v : summaryValues()) {
        // a formula list draws the '~' as the Greek letter, as the captions need
        auto* caption = new controls::Tkeplet_lb(summary_);
        caption->addItem(v.caption);
        caption->setFrameShape(QFrame::NoFrame);
        caption->setFocusPolicy(Qt::NoFocus);
        caption->setSelectionMode(QAbstractItemView::NoSelection);
        caption->setFixedHeight(26);
        caption->setMaximumWidth(150);
        caption->viewport()->setAutoFillBackground(false);
        auto* e = new controls::TNumberEdit(summary_);
        e->setObjectName(v.column);
        // The dot matches the number text the server returns, which readSummary puts into the
        // edits unchanged.
        e->setDecimalSeparator(QLatin1Char('.'));
        e->setAccessibleName(controls::kepletPlain(v.caption));
        e->setMaximumWidth(110);
        sg->addWidget(caption, 0, col);
        sg->addWidget(e, 1, col);
        summaryEdits_.push_back(e);
        ++col;
    }
    // The empty column after the last pair takes the spare width, so the pairs stay packed to the
    // left; with the five summary values this is column 5.
    sg->setColumnStretch(col, 1);

    links_ = new LitLinkPanel(editor, 11, QStringLiteral("Literature"), page_);
    links_->setMaximumHeight(170);
    // The isotope "Add" and the literature "Add" are both handed to the measurement panel as
    // buttons that belong to a measurement.
    panel_->addPerMeasurement(add_);
    panel_->addPerMeasurement(links_->addButton());

    PageActions actions;
    actions.build = [this] { return summaryStatements(); };
    actions.record = [this] { return this->editor().sampleRecord(summaryColumns()); };
    actions.refresh = [this] {
        readRows();
        readSummary();
    };
    QWidget* bar = editor.saveRefreshBar(page_, actions);
    // "Save" is found by its caption so showNode can hide it off the group node; if the bar has no
    // such button, save_ stays null and showNode skips it.
    for (auto* b : bar->findChildren<core::GradBtn*>())
        if (b->text() == QLatin1String("Save")) save_ = b;

    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(title);
    v->addWidget(panel_);
    // The grid takes three parts of the spare height, the link panel one.
    v->addWidget(grid_, 3);
    v->addLayout(rowButtons);
    v->addWidget(summary_);
    v->addWidget(links_, 1);
    v->addWidget(bar);
}

void IsotopeSection::load()
{
    readRows();
    readSummary();
}

void IsotopeSection::readRows()
{
    // The sample key goes through db::sqlKey and then toInt, which gives 0 when the text is not a
    // number, so such a key binds as 0.
    editor().dataset(isotopesDataset)->open(isotopeRowsSql(), {{QStringLiteral("par"), db::Value(db::sqlKey(editor().sampleId()).toInt())}});
}

void IsotopeSection::readSummary()
{
    // Only the first row is used, and values are read by column name.
    const db::Dataset d = core::dm().conn().open(summaryReadSql(editor().sampleId()));
    const auto& values = summaryValues();
    // i indexes both summaryValues() and summaryEdits_, which have the same length because the
    // constructor made one edit per value.
    for (size_t i = 0; i < values.size(); ++i)
        // as the server wrote it; a sample without a row shows empty fields
        summaryEdits_[i]->setText(d.isEmpty() ? QString() : d.text(0, values[i].column));
}

void IsotopeSection::clearForNewSample()
{
    // Closing the dataset empties the grid until load reads the next sample's rows.
    editor().dataset(isotopesDataset)->close();
    for (controls::TNumberEdit* e : summaryEdits_) e->clear();
}

std::vector<NodeRoute> IsotopeSection::routes()
{
    // The filter route gives no filter on the group node, "tipus=341" or "tipus=342" on a type
    // node, and on a measurement node its id, so a node with id 57 gives "meres_id=57".
    std::vector<NodeRoute> r = {NodeRoute::showPage({34, 341, 342, 3410, 3420}, page_->objectName()),
                                NodeRoute::filterDataset(isIsotopeNode, isotopesDataset, [](const TreeNode& n) {
                                    if (n.code == 34) return QString();
                                    if (n.code == 341 || n.code == 342) return QStringLiteral("tipus=") + QString::number(n.code);
                                    return QStringLiteral("meres_id=") + QString::number(n.id);
                                })};
    // The measurement panel's own routes under the group node come between the filter route and
    // the showNode route, in the order the panel returns them.
    for (NodeRoute& p : panel_->routes(34)) r.push_back(std::move(p));
    r.push_back(NodeRoute::run(isIsotopeNode, [this](const TreeNode& n) { showNode(n); }));
    return r;
}

void IsotopeSection::showNode(const TreeNode& node)
{
    // A measurement node filters the rows to one meres_id, so every row would show the same date
    // and institute; those columns are hidden there, and applyWidths lays out the columns that
    // remain.
    const bool measurement = node.code == 3410 || node.code == 3420;
    grid_->dataModel()->setColumnVisible(QStringLiteral("datum"), !measurement);
    grid_->dataModel()->setColumnVisible(QStringLiteral("labor_nev"), !measurement);
    grid_->applyWidths();
    const bool group = node.code == 34;
    // The summary edits and "Save" appear only on the group node 34.
    summary_->setVisible(group);
    // the values came with the sample (and come again with "Refresh")
    if (save_) save_->setVisible(group);
}

QStringList IsotopeSection::summaryColumns()
{
    QStringList out;
    for (const SummaryValue& v : summaryValues()) out << v.column;
    return out;
}

std::optional<std::vector<db::Statement>> IsotopeSection::summaryStatements() const
{
    core::Tdm& dm = core::dm();
    core::NumberFields numbers;
    const auto& values = summaryValues();
    for (size_t i = 0; i < values.size(); ++i) {
        // Each rule carries the caption in plain text; numbers.ok() is false if any edit fails its
        // rule, and then its message is shown and nothing is saved.
        core::NumberRule rule{controls::kepletPlain(values[i].caption)};
        rule.exponent = true;  // a stored value comes back in the server's form
        numbers.add(values[i].column, summaryEdits_[i]->text(), rule);
    }
    if (!numbers.ok()) {
        dm.uzenet(numbers.message());
        return std::nullopt;
    }
    std::vector<QString> sql;
    // The number texts are collected in summaryValues() order, which summarySaveSql needs; the
    // result is a single statement with no parameters.
    for (const SummaryValue& v : values) sql.push_back(numbers.sql(v.column));
    return std::vector<db::Statement>{{summarySaveSql(editor().sampleId(), sql), {}}};
}

void IsotopeSection::addRow()
{
    const QString meres = panel_->measurementId();
    // Nothing happens without a selected measurement or when the owner test fails.
    if (meres.isEmpty() || !editor().ownerTest()) return;
    auto* dialog = core::Forms::get<Tisotopadd>(QStringLiteral("Tisotopadd"));
    if (!dialog) return;
    // The type is empty when the panel has no type selected.
    const QString type = panel_->type() ? QString::number(panel_->type()->tipus) : QString();
    // The empty row key makes the dialog create a new row under the measurement meres.
    dialog->setup(type, editor().sampleId(), QString(), QString(), QString(), QString(), QString(), meres);
    core::showModal(dialog);
    // The rows are read again whatever the dialog's outcome; a read error is shown here and not
    // passed on.
    try {
        readRows();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void IsotopeSection::editRow()
{
    const QString key = grid_->currentText(QStringLiteral("samp_is_id"));
    if (key.isEmpty() || !editor().ownerTest()) return;
    auto* dialog = core::Forms::get<Tisotopadd>(QStringLiteral("Tisotopadd"));
    if (!dialog) return;
    // the row's own measurement type decides which isotopes the picker offers
    dialog->setup(grid_->currentText(QStringLiteral("tipus")), editor().sampleId(), key, grid_->currentText(QStringLiteral("is_kod")),
                  grid_->currentText(QStringLiteral("is_inev")), grid_->currentText(QStringLiteral("value")), grid_->currentText(QStringLiteral("pm")),
                  panel_->measurementId());
    core::showModal(dialog);
    try {
        readRows();
        // After the read the edited row is found again by its key and reselected; locate gives a
        // negative index when the row is no longer there, and then the selection is left as it is.
        const int at = editor().dataset(isotopesDataset)->locate(QStringLiteral("samp_is_id"), key.toInt());
        if (at >= 0) grid_->setCurrentRow(at);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void IsotopeSection::deleteRow()
{
    core::Tdm& dm = core::dm();
    // The "D" right is checked before anything else, including before looking at the selection.
    if (!dm.jogell(QStringLiteral("D"))) return;
    const QString key = grid_->currentText(QStringLiteral("samp_is_id"));
    if (key.isEmpty() || !dm.kerdes(msg::confirmDelete)) return;
    try {
        dm.conn().exec(isotopeRowDeleteSql(key));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
    // This is a separate try, so the rows are read again even after a failed delete.
    try {
        readRows();
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void registerIsotopeSection()
{
    registerSection({QStringLiteral("isotopes"), stage::Isotopes, false, [](Tsamplem2& e) { return std::make_unique<IsotopeSection>(e); }});
}

}  // namespace samples
