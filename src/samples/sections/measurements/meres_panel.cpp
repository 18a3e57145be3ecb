/*
 * Shows a technique page's measurement bar and the read-only summary of one measurement, switching
 * with the tree selection. routes() gives the editor a route that sends the panel's type nodes to
 * showOverview and its measurement nodes to showMeasurement, plus an optional group route to
 * showGroup; each sets type_ and meresId_, picks a Mode through setMode and emits shown so the
 * page can filter its own rows. showMeasurement filters the editor's shared measurement and
 * persons datasets to the id before fill copies the first row into the boxes. The buttons call the
 * MeasurementSection found through the editor, which runs the dialog and the deletion.
 */
#include "samples/sections/measurements/meres_panel.h"

#include "controls/dbgrid.h"
#include "core/dates.h"
#include "core/look/gradbtn.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/measurements/meres_section.h"
#include "samples/sections/measurements/meres_sql.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace samples {

MeasurementPanel::MeasurementPanel(Tsamplem2& editor, std::vector<int> types, QWidget* parent)
    : QWidget(parent), editor_(editor), types_(std::move(types))
{
    setObjectName(QStringLiteral("measurementPanel"));
    auto button = [this](const QString& text, int width) {
        auto* b = new core::GradBtn(text, this);
        // Not auto-default, so Enter on the page doesn't press these buttons.
        b->setAutoDefault(false);
        b->setMinimumWidth(width);
        return b;
    };
    addMeasure_ = button(QStringLiteral("Add measurement"), 130);
    edit_ = button(QStringLiteral("Edit"), 80);
    del_ = button(QStringLiteral("Del"), 80);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(addMeasure_);
    bar->addWidget(edit_);
    bar->addWidget(del_);
    bar->addStretch(1);
    connect(addMeasure_, &QPushButton::clicked, this, [this] {
        // When the editor has no measurement section the click does nothing.
        if (MeasurementSection* s = measurementSection(editor_)) s->newMeasure();
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (MeasurementSection* s = measurementSection(editor_)) s->editMeasure();
    });
    connect(del_, &QPushButton::clicked, this, &MeasurementPanel::deleteShown);

    // the fields of the shown measurement: read-only; the dialog changes them
    fields_ = new QFrame(this);
    fields_->setObjectName(QStringLiteral("measurementFields"));
    fields_->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(fields_);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    // Each call adds a label and a read-only line edit in the given row; ClickFocus keeps the
    // boxes out of the Tab order.
    auto box = [this, g](const QString& label, int row) {
        auto* l = new QLabel(label, fields_);
        auto* e = new QLineEdit(fields_);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        e->setAccessibleName(label);
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        return e;
    };
    method_ = box(QStringLiteral("Method:"), 0);
    institute_ = box(QStringLiteral("Institute:"), 1);
    material_ = box(QStringLiteral("Measured material:"), 2);
    auto* dateLabel = new QLabel(QStringLiteral("Date:"), fields_);
    auto* dateRow = new QHBoxLayout;
    dateCheck_ = new QCheckBox(fields_);
    dateCheck_->setAccessibleName(QStringLiteral("Date: given"));
    date_ = new QDateEdit(fields_);
    core::setupDateEdit(date_);
    date_->setAccessibleName(QStringLiteral("Date:"));
    dateLabel->setBuddy(date_);
    // the panel only shows the date; the dialog changes it
    dateCheck_->setEnabled(false);
    date_->setEnabled(false);
    dateRow->addWidget(dateCheck_);
    dateRow->addWidget(date_);
    dateRow->addStretch(1);
    g->addWidget(dateLabel, 3, 0);
    g->addLayout(dateRow, 3, 1);

    auto* namesLabel = new QLabel(QStringLiteral("Names:"), fields_);
    names_ = new controls::DBGrid(fields_);
    names_->setObjectName(QStringLiteral("namesGrid"));
    names_->setAccessibleName(QStringLiteral("Names:"));
    // The grid shows the editor's persons dataset as one 200-pixel "Name" column of ossznev.
    names_->setQuery(editor.dataset(measurePersonsDataset), {{QStringLiteral("ossznev"), QStringLiteral("Name"), 200, true, personListName}});
    names_->setMaximumHeight(110);
    namesLabel->setBuddy(names_);
    g->addWidget(namesLabel, 0, 2, Qt::AlignTop);
    // The names grid spans the four field rows in column 3.
    g->addWidget(names_, 0, 3, 4, 1);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addLayout(bar);
    v->addWidget(fields_);
    // Starts in overview: fields, "Edit" and "Del" hidden, only "Add measurement" shown.
    setMode(Mode::Overview);
}

std::vector<NodeRoute> MeasurementPanel::routes(int groupCode)
{
    // A node belongs to this panel when its code maps to a MeresType whose tipus is one of types_;
    // the list is captured by copy.
    auto mine = [types = types_](int code) {
        const MeresType* t = meresTypeOfNode(code);
        return t && std::find(types.begin(), types.end(), t->tipus) != types.end();
    };
    std::vector<NodeRoute> r = {NodeRoute::run(mine, [this](const TreeNode& node) {
        const MeresType& t = *meresTypeOfNode(node.code);
        // The node whose code equals the type's tipus is the type node; any other code of that
        // type, e.g. 3310 for 331, is a measurement node whose id is the measurement's.
        if (t.tipus == node.code)
            showOverview(t);
        else
            showMeasurement(t, node.id);
    })};
    // Added only when a group code was given; 0 means none.
    if (groupCode) r.push_back(NodeRoute::run(NodeRoute::codes({groupCode}), [this](const TreeNode&) { showGroup(); }));
    return r;
}

void MeasurementPanel::addPerMeasurement(QWidget* w)
{
    perMeasurement_.push_back(w);
    // Visibility is set at once, so a widget added after the panel switched still matches the
    // current mode.
    w->setVisible(mode_ == Mode::Measurement);
}

void MeasurementPanel::setMode(Mode m)
{
    mode_ = m;
    const bool one = m == Mode::Measurement;
    // Hidden hides the whole panel; Overview keeps the panel but hides everything except "Add
    // measurement".
    setVisible(m != Mode::Hidden);
    fields_->setVisible(one);
    edit_->setVisible(one);
    del_->setVisible(one);
    for (QWidget* w : perMeasurement_) w->setVisible(one);
}

void MeasurementPanel::showOverview(const MeresType& type)
{
    type_ = &type;
    meresId_.clear();
    methodId_.clear();
    setMode(Mode::Overview);
    emit shown(type.tipus, QString());
}

void MeasurementPanel::showMeasurement(const MeresType& type, int meresId)
{
    type_ = &type;
    meresId_ = QString::number(meresId);
    // For measurement 57 the filter is "meres_id=57".
    const QString filter = QStringLiteral("meres_id=") + meresId_;
    db::Query* listing = editor_.dataset(measurementsDataset);
    // An inactive listing isn't filtered, and fill then empties the boxes.
    if (listing->isActive()) listing->applyFilter(filter);
    fill();
    db::Query* persons = editor_.dataset(measurePersonsDataset);
    // The persons grid is filtered to the same measurement.
    if (persons->isActive()) persons->applyFilter(meresId_.isEmpty() ? QStringLiteral("meres_id=-1") : filter);
    setMode(Mode::Measurement);
    emit shown(type.tipus, meresId_);
}

void MeasurementPanel::showGroup()
{
    type_ = nullptr;
    meresId_.clear();
    methodId_.clear();
    setMode(Mode::Hidden);
    emit shown(0, QString());
}

void MeasurementPanel::fill()
{
    db::Query* listing = editor_.dataset(measurementsDataset);
    const bool has = listing->isActive() && !listing->isEmpty();
    // With no row each field reads "", so the boxes are emptied rather than keeping the previous
    // measurement's values.
    auto text = [&](const char* field) { return has ? listing->text(0, QLatin1String(field)) : QString(); };
    method_->setText(text("met_nev"));
    institute_->setText(text("labor_nev"));
    material_->setText(text("name"));
    for (QLineEdit* e : {method_, institute_, material_}) e->setCursorPosition(0);
    methodId_ = text("met_id");
    // A null date unchecks the box and leaves the date edit showing whatever it held before.
    const bool dated = has && !listing->row(0).isNull(QStringLiteral("datum"));
    dateCheck_->setChecked(dated);
    if (dated) date_->setDate(listing->row(0).value(QStringLiteral("datum")).toDate());
}

void MeasurementPanel::deleteShown()
{
    // Nothing happens outside a shown measurement.
    if (!type_ || meresId_.isEmpty()) return;
    MeasurementSection* s = measurementSection(editor_);
    if (!s) return;
    // Deleting reselects the type's node, which can run showOverview and clear meresId_, so the id
    // is copied before the call and used for the signal.
    const QString id = meresId_;
    if (s->deleteMeasurement(*type_, id)) emit measurementDeleted(id);
}

// Walks up from w to the widget whose parent is a QStackedWidget, then searches that page
// recursively for a panel; without such an ancestor the result is nullptr.
MeasurementPanel* measurementPanelOf(QWidget* w)
{
    // the page is the widget whose parent is the editor's page stack
    QWidget* page = w;
    while (page && !qobject_cast<QStackedWidget*>(page->parentWidget())) page = page->parentWidget();
    return page ? page->findChild<MeasurementPanel*>() : nullptr;
}

}  // namespace samples
