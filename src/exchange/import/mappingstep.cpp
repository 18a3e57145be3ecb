/*
 * The mapping step's widget. The main grid has one row per file column. Each row holds a field box
 * that stores its target as one int, a group box, and a conversion cell whose item data carries a
 * factor and a unit. Fixed boxes and a constants table hold the values every row takes, and a
 * groups table appears only when more than one analysis group is in use. `fill` builds the rows,
 * `apply` writes `ImportSettings` into the widgets and `settings` reads them back. `groupsChanged`
 * rebuilds the groups table from the current columns, so it follows every change of a field or a
 * group.
 */
#include "exchange/import/mappingstep.h"

#include "core/datam.h"
#include "db/dataset.h"
#include "exchange/import/savedmapping.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace exchange {
namespace {

// The grid's columns in display order; the values index the cells of `grid_`.
enum Col { HeaderCol,
           FirstCol,
           FieldCol,
           GroupCol,
           ConversionCol };
// Groups are offered as 1..6 in the box and stored as 0..5 in its item data and in
// `ColumnTarget::group`.
constexpr int groupCount = 6;
// a column's target in its field box: a field, an element (-kod), an isotope or its +-
constexpr int isotopeBase = 100000, errorBase = 200000;

// Encodes a target as the field box's item data: a plain field as `int(field)`, an element as
// -kod, an isotope as -(100000 + kod) and its error as -(200000 + kod). For example, isotope kod 7
// gives -100007, and `settings` decodes that back to `Isotope` with kod 7. The decoding treats any
// negative value as an element, so plain fields and kods must stay clear of these ranges.
int targetData(const ColumnTarget& t)
{
    switch (t.field) {
    case Field::Chemical: return -t.elemKod;
    case Field::Isotope: return -(isotopeBase + t.elemKod);
    case Field::IsotopeError: return -(errorBase + t.elemKod);
    default: return int(t.field);
    }
}

// The list starts with an empty string so that a box can show no choice. After it comes the first
// column of each row the query returns.
QStringList names(db::Connection& c, const QString& sql)
{
    QStringList out{QString()};
    const db::Dataset d = c.open(sql);
    for (int r = 0; r < d.rowCount(); ++r) out << d.text(r, 0);
    return out;
}

// On a non-editable combo box, `setCurrentText` selects only a matching item. A name missing from
// the list leaves the box on its first, empty entry.
QComboBox* namesBox(const QStringList& items, const QString& current)
{
    auto* b = new QComboBox;
    b->addItems(items);
    b->setCurrentText(current);
    return b;
}

}  // namespace

MappingStep::MappingStep(QWidget* parent)
    : QWidget(parent)
{
    grid_ = new QTableWidget(this);
    // Cells are changed only through their cell widgets, never edited in place.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels({tr("Column"), tr("First value"), tr("Field"), tr("Analysis"), tr("Conversion")});
    grid_->horizontalHeader()->setSectionResizeMode(FieldCol, QHeaderView::Stretch);
    grid_->setColumnWidth(HeaderCol, 150);
    grid_->setColumnWidth(FirstCol, 150);
    grid_->setColumnWidth(GroupCol, 90);
    grid_->setColumnWidth(ConversionCol, 160);

    saved_ = new QComboBox;
    saved_->setMinimumWidth(220);
    offer_ = new QLabel;
    auto* use = new QPushButton(tr("Use"));
    auto* keep = new QPushButton(tr("Keep as..."));
    auto* drop = new QPushButton(tr("Delete"));
    auto* savedRow = new QHBoxLayout;
    savedRow->addWidget(new QLabel(tr("Kept mappings:")));
    savedRow->addWidget(saved_);
    for (QPushButton* b : {use, keep, drop}) {
        // Without this, Enter in the surrounding dialog could press one of these buttons.
        b->setAutoDefault(false);
        savedRow->addWidget(b);
    }
    savedRow->addWidget(offer_, 1);

    type_ = new QComboBox;
    method_ = new QComboBox;
    institute_ = new QComboBox;
    isotopeInstitute_ = new QComboBox;
    // long names (an institute's with its department) must not squeeze the table of values beside them
    for (QComboBox* b : {type_, method_, institute_, isotopeInstitute_}) {
        b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        b->setMinimumContentsLength(24);
    }
    isotopeDate_ = new QLineEdit;
    isotopeDate_->setPlaceholderText(tr("2021.03.04"));  // the program's form; 2021-03-04 is read too
    isotopeDate_->setMaximumWidth(100);
    auto* isotopeRow = new QHBoxLayout;
    isotopeRow->addWidget(isotopeInstitute_, 1);
    isotopeRow->addWidget(new QLabel(tr("Date:")));
    isotopeRow->addWidget(isotopeDate_);
    auto* fixed = new QFormLayout;
    fixed->addRow(tr("Type of every sample:"), type_);
    fixed->addRow(tr("Method of every analysis:"), method_);
    fixed->addRow(tr("Institute of every analysis:"), institute_);
    // isotope measurements are no analysis: their institute and date are their own
    fixed->addRow(tr("Isotope measurements' institute:"), isotopeRow);

    // This table holds the fields without a control of their own, one field and value per row.
    constants_ = new QTableWidget(this);
    constants_->setColumnCount(2);
    constants_->setHorizontalHeaderLabels({tr("Field"), tr("Value for every row")});
    constants_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    constants_->setColumnWidth(0, 140);
    constants_->verticalHeader()->setVisible(false);
    constants_->setMaximumHeight(110);
    auto* addValue = new QPushButton(tr("Add a value"));
    auto* removeValue = new QPushButton(tr("Remove"));
    auto* valueButtons = new QVBoxLayout;
    for (QPushButton* b : {addValue, removeValue}) {
        b->setAutoDefault(false);
        valueButtons->addWidget(b);
    }
    valueButtons->addStretch(1);
    auto* constantsRow = new QHBoxLayout;
    constantsRow->addLayout(fixed);
    constantsRow->addWidget(constants_, 1);
    constantsRow->addLayout(valueButtons);

    groups_ = new QTableWidget(this);
    groups_->setColumnCount(5);
    groups_->setHorizontalHeaderLabels({tr("Analysis"), tr("Method"), tr("Institute"), tr("Date"), tr("External ID")});
    groups_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    groups_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    groups_->verticalHeader()->setVisible(false);
    groups_->setMaximumHeight(110);
    // Hidden until `groupsChanged` finds more than one group in use.
    groups_->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(savedRow);
    layout->addWidget(grid_, 1);
    layout->addWidget(groups_);
    layout->addLayout(constantsRow);

    connect(use, &QPushButton::clicked, this, &MappingStep::useSaved);
    connect(keep, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // Offers the chosen kept mapping's name. A cancelled dialog or a blank name saves nothing.
        const QString name = QInputDialog::getText(this, tr("Keep the mapping"), tr("Name:"), QLineEdit::Normal,
                                                   saved_->currentText(), &ok)
                                 .trimmed();
        if (ok && !name.isEmpty()) saveAs(name);
    });
    connect(drop, &QPushButton::clicked, this, &MappingStep::deleteSaved);
    // A new row starts on `SampleDate` with no value. `settings` skips rows whose value is empty,
    // so an unfilled row has no effect.
    connect(addValue, &QPushButton::clicked, this, [this] { addConstantRow(Field::SampleDate, QString()); });
    connect(removeValue, &QPushButton::clicked, this, [this] {
        // Nothing is removed while no row is current.
        if (constants_->currentRow() >= 0) constants_->removeRow(constants_->currentRow());
    });
}

// Only these four fields have combo boxes of their own. The isotope date has a line edit, which
// `ownBox` counts separately.
QComboBox* MappingStep::constantBox(Field f) const
{
    switch (f) {
    case Field::Type: return type_;
    case Field::Method: return method_;
    case Field::Institute: return institute_;
    case Field::IsotopeInstitute: return isotopeInstitute_;
    default: return nullptr;
    }
}

bool MappingStep::ownBox(Field f) const { return constantBox(f) || f == Field::IsotopeDate; }

// Sets only the kind, the lookups and whether `Type` is enabled. The grid's field boxes keep the
// element and isotope lists they were built with in `fill`.
void MappingStep::setKind(ImportKind kind, const ImportLookups& lookups)
{
    kind_ = kind;
    lookups_ = lookups;
    type_->setEnabled(kind == ImportKind::NewSamples);
}

// Rebuilds everything from scratch. It reads the method, institute and type lists from the
// database and creates new boxes for every column, so choices made earlier are lost.
void MappingStep::fill(const QStringList& header, const QStringList& firstRow, const ImportLookups& lookups, ImportKind kind)
{
    header_ = header;
    lookups_ = lookups;
    kind_ = kind;
    db::Connection& c = core::dm().conn();
    methods_ = names(c, QStringLiteral("select metod_name from metodt order by metod_name"));
    institutes_ = names(c, QStringLiteral("select labor_nev from labort where labor_kod>0 order by labor_nev"));
    type_->clear();
    type_->addItems(names(c, QStringLiteral("select mint_jelnev from mint_jel order by mint_kod")));
    method_->clear();
    method_->addItems(methods_);
    institute_->clear();
    institute_->addItems(institutes_);
    isotopeInstitute_->clear();
    isotopeInstitute_->addItems(institutes_);
    type_->setEnabled(kind == ImportKind::NewSamples);
    constants_->setRowCount(0);
    groups_->setRowCount(0);
    grid_->setRowCount(int(header.size()));
    // Here `c` is the column index; it shadows the connection of the same name.
    for (int c = 0; c < header.size(); ++c) {
        grid_->setItem(c, HeaderCol, new QTableWidgetItem(header[c]));
        // A first row shorter than the header gives an empty first value.
        grid_->setItem(c, FirstCol, new QTableWidgetItem(firstRow.value(c)));
        auto* box = new QComboBox;
        for (Field f : mappableFields()) box->addItem(fieldCaption(f), int(f));
        for (const Element& e : lookups.elements)
            box->addItem(e.name + (e.oxide ? QStringLiteral(" (wt%)") : QStringLiteral(" (ppm)")), -e.kod);
        for (const IsotopeKind& i : lookups.isotopes) box->addItem(i.name, -(isotopeBase + i.kod));
        for (const IsotopeKind& i : lookups.isotopes) box->addItem(i.name + QStringLiteral(" +-"), -(errorBase + i.kod));
        grid_->setCellWidget(c, FieldCol, box);
        auto* group = new QComboBox;
        for (int g = 1; g <= groupCount; ++g) group->addItem(QString::number(g), g - 1);
        grid_->setCellWidget(c, GroupCol, group);
        grid_->setItem(c, ConversionCol, new QTableWidgetItem);
        // `activated` fires only on a user's choice, not on `setCurrentIndex`. That is why `apply`
        // can set a field without resetting its conversion.
        connect(box, &QComboBox::activated, this, [this, c] { fieldChanged(c); });
        connect(group, &QComboBox::activated, this, [this] { groupsChanged(); });
    }
    // The automatic mapping from the headers comes first. Then the kept mappings for these headers
    // are listed.
    apply(autoSettings(kind, header, lookups.elements, lookups.isotopes));
    readSaved();
}

void MappingStep::apply(const ImportSettings& s)
{
    for (int c = 0; c < grid_->rowCount(); ++c) {
        // Columns beyond those in `s` get a default `ColumnTarget`.
        const ColumnTarget t = c < int(s.columns.size()) ? s.columns[c] : ColumnTarget();
        auto* box = static_cast<QComboBox*>(grid_->cellWidget(c, FieldCol));
        // A target missing from the box gives `findData` -1, which falls back to the first item.
        box->setCurrentIndex(std::max(0, box->findData(targetData(t))));
        static_cast<QComboBox*>(grid_->cellWidget(c, GroupCol))->setCurrentIndex(std::clamp(t.group, 0, groupCount - 1));
        QTableWidgetItem* conv = grid_->item(c, ConversionCol);
        conv->setText(conversionText(t));
        // The factor and unit ride in the item's data. `settings` reads them back, but only for
        // chemical columns.
        conv->setData(Qt::UserRole, t.factor);
        conv->setData(Qt::UserRole + 1, t.unit);
    }
    type_->setCurrentText(s.constants.value(Field::Type));
    method_->setCurrentText(s.constants.value(Field::Method));
    institute_->setCurrentText(s.constants.value(Field::Institute));
    isotopeInstitute_->setCurrentText(s.constants.value(Field::IsotopeInstitute));
    isotopeDate_->setText(s.constants.value(Field::IsotopeDate));
    constants_->setRowCount(0);
    for (auto k = s.constants.cbegin(); k != s.constants.cend(); ++k)
        if (!ownBox(k.key()) && !k.value().isEmpty()) addConstantRow(k.key(), k.value());
    // This runs first so that the groups table holds the groups of the newly set columns. The
    // values for each group are then overwritten from `s.groupConstants`, and a group without an
    // entry there gets empty texts.
    groupsChanged();
    for (int r = 0; r < groups_->rowCount(); ++r) {
        const QHash<Field, QString> own = s.groupConstants.value(groups_->item(r, 0)->data(Qt::UserRole).toInt());
        static_cast<QComboBox*>(groups_->cellWidget(r, 1))->setCurrentText(own.value(Field::Method));
        static_cast<QComboBox*>(groups_->cellWidget(r, 2))->setCurrentText(own.value(Field::Institute));
        static_cast<QLineEdit*>(groups_->cellWidget(r, 3))->setText(own.value(Field::AnalysisDate));
        static_cast<QLineEdit*>(groups_->cellWidget(r, 4))->setText(own.value(Field::ExternalId));
    }
}

void MappingStep::fieldChanged(int column)
{
    // a column mapped by hand takes the collection's unit
    QTableWidgetItem* conv = grid_->item(column, ConversionCol);
    conv->setText(QString());
    conv->setData(Qt::UserRole, 1.0);
    conv->setData(Qt::UserRole + 1, QString());
    // A field change can add or remove analysis columns, and so change the groups in use.
    groupsChanged();
}

void MappingStep::setGroup(int column, int group)
{
    // Group 1 is box index 0, whose item data is 0.
    static_cast<QComboBox*>(grid_->cellWidget(column, GroupCol))->setCurrentIndex(group - 1);
    groupsChanged();
}

void MappingStep::groupsChanged()
{
    // the groups in use, each with its own method, institute and date; what was
    // chosen for a group stays while the group is in use
    QHash<int, QStringList> before;
    // Saves each row's method, institute, date and external ID under its 0-based group from
    // `UserRole`, so they can be restored after the rebuild.
    for (int r = 0; r < groups_->rowCount(); ++r)
        before.insert(groups_->item(r, 0)->data(Qt::UserRole).toInt(),
                      {static_cast<QComboBox*>(groups_->cellWidget(r, 1))->currentText(),
                       static_cast<QComboBox*>(groups_->cellWidget(r, 2))->currentText(),
                       static_cast<QLineEdit*>(groups_->cellWidget(r, 3))->text(),
                       static_cast<QLineEdit*>(groups_->cellWidget(r, 4))->text()});
    // Only the columns matter here, so the decimal comma is irrelevant.
    const ImportSettings now = settings(kind_, false);
    const QList<int> groups = analysisGroups(now);
    groups_->setRowCount(0);
    for (int g : groups) {
        const int r = groups_->rowCount();
        // The four-empty-string default keeps the indexes 0..3 valid for a group new to the table.
        const QStringList was = before.value(g, {QString(), QString(), QString(), QString()});
        groups_->insertRow(r);
        auto* item = new QTableWidgetItem(QString::number(g + 1));
        item->setData(Qt::UserRole, g);
        groups_->setItem(r, 0, item);
        groups_->setCellWidget(r, 1, namesBox(methods_, was[0]));
        groups_->setCellWidget(r, 2, namesBox(institutes_, was[1]));
        auto* date = new QLineEdit(was[2]);
        date->setPlaceholderText(tr("2021.03.04"));
        groups_->setCellWidget(r, 3, date);
        groups_->setCellWidget(r, 4, new QLineEdit(was[3]));
    }
    // `settings` also reads the group values only when the table has more than one row. With a
    // single group, the fixed method and institute apply instead.
    groups_->setVisible(groups.size() > 1);
    // only the columns of analyses belong to a group
    for (int c = 0; c < grid_->rowCount(); ++c)
        grid_->cellWidget(c, GroupCol)->setEnabled(isAnalysisField(now.columns[size_t(c)].field));
    // Enabled only when some column is an `Isotope`; columns of `IsotopeError` alone do not enable
    // them.
    const bool isotopes = std::any_of(now.columns.cbegin(), now.columns.cend(), [](const ColumnTarget& t) { return t.field == Field::Isotope; });
    isotopeInstitute_->setEnabled(isotopes);
    isotopeDate_->setEnabled(isotopes);
}

// The row's box lists the mappable fields except `None` and those with their own controls. A field
// not in that list starts on the first item.
void MappingStep::addConstantRow(Field f, const QString& value)
{
    const int r = constants_->rowCount();
    constants_->insertRow(r);
    auto* box = new QComboBox;
    for (Field m : mappableFields())
        if (m != Field::None && !ownBox(m)) box->addItem(fieldCaption(m), int(m));
    box->setCurrentIndex(std::max(0, box->findData(int(f))));
    constants_->setCellWidget(r, 0, box);
    constants_->setCellWidget(r, 1, new QLineEdit(value));
}

// Tries, in order, a field's own box, the isotope date, the first constants row with this field,
// and finally a new row. An empty value removes an existing row and adds none.
void MappingStep::setConstant(Field f, const QString& value)
{
    if (QComboBox* own = constantBox(f)) {
        own->setCurrentText(value);
        return;
    }
    if (f == Field::IsotopeDate) {
        isotopeDate_->setText(value);
        return;
    }
    for (int r = 0; r < constants_->rowCount(); ++r) {
        if (static_cast<QComboBox*>(constants_->cellWidget(r, 0))->currentData().toInt() != int(f)) continue;
        if (value.isEmpty()) constants_->removeRow(r);
        else static_cast<QLineEdit*>(constants_->cellWidget(r, 1))->setText(value);
        return;
    }
    if (!value.isEmpty()) addConstantRow(f, value);
}

// Reads the widgets into settings. Each column's int is decoded back into a target, the way
// `targetData` encoded it.
ImportSettings MappingStep::settings(ImportKind kind, bool decimalComma) const
{
    ImportSettings s;
    s.kind = kind;
    s.decimalComma = decimalComma;
    for (int c = 0; c < grid_->rowCount(); ++c) {
        ColumnTarget t;
        const int v = static_cast<QComboBox*>(grid_->cellWidget(c, FieldCol))->currentData().toInt();
        // Example: -200003 is at most -200000, so it is an `IsotopeError` with kod 200003 - 200000
        // = 3.
        if (v <= -isotopeBase) {
            const bool error = v <= -errorBase;
            t.field = error ? Field::IsotopeError : Field::Isotope;
            t.elemKod = -v - (error ? errorBase : isotopeBase);
            // The loop does not stop at a match, so the last isotope with this kod wins. With
            // none, the name stays empty.
            for (const IsotopeKind& i : lookups_.isotopes)
                if (i.kod == t.elemKod) {
                    t.elemName = i.name;
                    t.radiogenic = i.radiogenic;
                }
        } else if (v < 0) {
            t.field = Field::Chemical;
            t.elemKod = -v;
            for (const Element& e : lookups_.elements)
                if (e.kod == -v) {
                    t.elemName = e.name;
                    t.oxide = e.oxide;
                }
            t.factor = grid_->item(c, ConversionCol)->data(Qt::UserRole).toDouble();
            t.unit = grid_->item(c, ConversionCol)->data(Qt::UserRole + 1).toString();
            // A conversion cell that never received data reads as 0. The factor then becomes 1,
            // the same as no conversion.
            if (t.factor == 0) t.factor = 1;
        } else {
            t.field = Field(v);
        }
        // Only analysis columns take their box's group; other columns keep the default group.
        if (isAnalysisField(t.field)) t.group = static_cast<QComboBox*>(grid_->cellWidget(c, GroupCol))->currentData().toInt();
        s.columns.push_back(t);
    }
    // `Type` is left out unless its box is enabled, which happens only for `NewSamples`. Method
    // and institute are always inserted, even when empty.
    if (type_->isEnabled()) s.constants.insert(Field::Type, type_->currentText());
    s.constants.insert(Field::Method, method_->currentText());
    s.constants.insert(Field::Institute, institute_->currentText());
    if (!isotopeInstitute_->currentText().isEmpty()) s.constants.insert(Field::IsotopeInstitute, isotopeInstitute_->currentText());
    if (!isotopeDate_->text().trimmed().isEmpty()) s.constants.insert(Field::IsotopeDate, isotopeDate_->text().trimmed());
    for (int r = 0; r < constants_->rowCount(); ++r) {
        const Field f = Field(static_cast<QComboBox*>(constants_->cellWidget(r, 0))->currentData().toInt());
        const QString value = static_cast<QLineEdit*>(constants_->cellWidget(r, 1))->text().trimmed();
        // Constants rows can't name a field with its own control, so they never replace the values
        // set just above. Two rows with the same field leave the later value.
        if (!value.isEmpty()) s.constants.insert(f, value);
    }
    // Group values are taken only when the groups table is shown, that is, with two or more
    // groups.
    if (groups_->rowCount() > 1) {
        for (int r = 0; r < groups_->rowCount(); ++r) {
            QHash<Field, QString> own;
            const QString method = static_cast<QComboBox*>(groups_->cellWidget(r, 1))->currentText();
            const QString institute = static_cast<QComboBox*>(groups_->cellWidget(r, 2))->currentText();
            const QString date = static_cast<QLineEdit*>(groups_->cellWidget(r, 3))->text().trimmed();
            const QString externalId = static_cast<QLineEdit*>(groups_->cellWidget(r, 4))->text().trimmed();
            if (!method.isEmpty()) own.insert(Field::Method, method);
            if (!institute.isEmpty()) own.insert(Field::Institute, institute);
            if (!date.isEmpty()) own.insert(Field::AnalysisDate, date);
            if (!externalId.isEmpty()) own.insert(Field::ExternalId, externalId);
            // Keyed by the 0-based group from the row's `UserRole` data. A group with no value is
            // left out.
            if (!own.isEmpty()) s.groupConstants.insert(groups_->item(r, 0)->data(Qt::UserRole).toInt(), own);
        }
    }
    return s;
}

// Sets every chemical column whose element kod is in `elements` to `Field::None`. Isotope columns
// are left alone, and the conversion cells are not reset.
void MappingStep::unmapElements(const QSet<int>& elements)
{
    for (int c = 0; c < grid_->rowCount(); ++c) {
        auto* box = static_cast<QComboBox*>(grid_->cellWidget(c, FieldCol));
        const int v = box->currentData().toInt();
        if (v < 0 && v > -isotopeBase && elements.contains(-v)) box->setCurrentIndex(box->findData(int(Field::None)));
    }
    groupsChanged();
}

void MappingStep::readSaved()
{
    saved_->clear();
    offer_->clear();
    QList<SavedMapping> kept;
    try {
        kept = savedMappings(core::dm().conn(), header_);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        return;
    }
    // Each item's data records whether the kept mapping fits these headers.
    for (const SavedMapping& m : kept) saved_->addItem(m.name, m.fits);
    // one kept for a file with these headers is offered first
    if (!kept.isEmpty() && kept.first().fits)
        offer_->setText(tr("\"%1\" was kept for a file with these headers: \"Use\" applies it.").arg(kept.first().name));
}

void MappingStep::useSaved()
{
    if (saved_->currentText().isEmpty()) return;
    try {
        const QString json = loadMapping(core::dm().conn(), saved_->currentText());
        if (json.isEmpty()) return;
        // The mapping is read for as many columns as the file's header has.
        const ImportSettings s = mappingFromJson(json, int(header_.size()), lookups_);
        // the window first takes the kind and the decimal comma the mapping was kept with
        emit savedUsed(s.kind, s.decimalComma);
        apply(s);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

void MappingStep::saveAs(const QString& name)
{
    core::Tdm& dm = core::dm();
    // Nothing is saved unless `dm.jogell` with `"CD"` returns true.
    if (!dm.jogell(QStringLiteral("CD"))) return;
    try {
        // Saves under `kind_` and `decimalComma_`, which the window keeps current through
        // `setKind` and `setDecimalComma`.
        saveMapping(dm.conn(), name, header_, settings(kind_, decimalComma_));
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    readSaved();
    // The list is reread, and the mapping just kept becomes the chosen one.
    saved_->setCurrentText(name);
}

void MappingStep::deleteSaved()
{
    core::Tdm& dm = core::dm();
    const QString name = saved_->currentText();
    if (name.isEmpty() || !dm.jogell(QStringLiteral("CD"))) return;
    // A no to the question keeps the mapping.
    if (!dm.kerdes(tr("Delete the kept mapping \"%1\"?").arg(name))) return;
    try {
        deleteMapping(dm.conn(), name);
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    readSaved();
}

}  // namespace exchange
