/*
 * A dialog that builds one batch change over sample rows, previews it and applies it. The field
 * combo decides which actions the action combo offers. The field and action together choose a page
 * of the value stack. Any change to the field, action, value or scope goes through ruleChanged,
 * which drops the preview and disables Apply. Preview checks the rule with batchRuleProblem and
 * runs batchPreview on the ids chosen by the scope radio buttons. Apply runs batchApply only after
 * a preview of the unchanged rule and a confirmation. setSamples must supply the ids first,
 * because chosen() reads from them.
 */
#include "samples/batch/batch_dialog.h"

#include "core/datam.h"
#include "core/history/treefit.h"
#include "core/wait/pwait_procf.h"
#include "db/connection.h"
#include "db/sqltext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

namespace samples {
namespace {

// The values are the indexes of value_'s pages in the order the constructor adds them: 0 the empty
// page, 1 the pick row, 2 the type combo, 3 the date, 4 find and replace. ruleChanged passes a
// Page straight to setCurrentIndex, so this enum and the addWidget order must change together.
enum Page { NoValue,
            PickPage,
            TypePage,
            DatePage,
            ReplacePage };

// The action combo holds only these texts. ruleChanged and rule() compare its current text with
// them to choose the page and the operation, so a text must stay the same in all three places.
const QString setText = QStringLiteral("Set to");
const QString clearText = QStringLiteral("Clear");
const QString replaceText = QStringLiteral("Replace within");

}  // namespace

Tbatchedit::Tbatchedit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tbatchedit"));
    setWindowTitle(QStringLiteral("Change samples"));
    setSizeGripEnabled(true);

    onSelected_ = new QRadioButton(this);
    onAll_ = new QRadioButton(this);
    field_ = new QComboBox(this);
    field_->setAccessibleName(QStringLiteral("Field"));
    // Each field's id is stored as item data, and batchField looks the field up by that id.
    for (const BatchField& f : batchFields()) field_->addItem(f.caption, f.id);
    action_ = new QComboBox(this);
    action_->setAccessibleName(QStringLiteral("Change"));

    value_ = new QStackedWidget(this);
    // Page 0 (NoValue) is left empty for Clear and for a rule with no field.
    value_->addWidget(new QWidget(value_));
    // each kind of value at the top of its page, level with its label, however
    // high the tallest page (find and replace) makes them all
    auto topAligned = [this](QWidget* w) {
        auto* page = new QWidget(value_);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(w);
        column->addStretch(1);
        value_->addWidget(page);
    };
    auto* pickPage = new QWidget(value_);
    auto* pickRow = new QHBoxLayout(pickPage);
    pickRow->setContentsMargins(0, 0, 0, 0);
    pickedName_ = new QLineEdit(pickPage);
    pickedName_->setReadOnly(true);
    pickedName_->setAccessibleName(QStringLiteral("New value"));
    auto* pickButton = new QPushButton(QStringLiteral("Pick..."), pickPage);
    pickRow->addWidget(pickedName_, 1);
    pickRow->addWidget(pickButton);
    topAligned(pickPage);
    type_ = new QComboBox(value_);
    type_->setAccessibleName(QStringLiteral("Type"));
    // These data values are what rule() puts into the key for the type field. The SQL for a type
    // change keeps art_id only for 2 and other_type only for 3.
    type_->addItem(QStringLiteral("Geological"), 1);
    type_->addItem(QStringLiteral("Archaeological"), 2);
    type_->addItem(QStringLiteral("Other"), 3);
    topAligned(type_);
    date_ = new QDateEdit(QDate::currentDate(), value_);
    date_->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    date_->setCalendarPopup(true);
    date_->setAccessibleName(QStringLiteral("Date of sampling"));
    topAligned(date_);
    auto* replacePage = new QWidget(value_);
    auto* replaceForm = new QFormLayout(replacePage);
    replaceForm->setContentsMargins(0, 0, 0, 0);
    find_ = new QLineEdit(replacePage);
    replace_ = new QLineEdit(replacePage);
    whole_ = new QCheckBox(QStringLiteral("Whole words only"), replacePage);
    case_ = new QCheckBox(QStringLiteral("Match case"), replacePage);
    replaceForm->addRow(QStringLiteral("&Find:"), find_);
    replaceForm->addRow(QStringLiteral("Replace &with:"), replace_);
    auto* options = new QHBoxLayout;
    options->addWidget(whole_);
    options->addWidget(case_);
    options->addStretch(1);
    replaceForm->addRow(options);
    // The replace page is added without topAligned because it is the tallest page and sets the
    // height of the stack.
    value_->addWidget(replacePage);

    auto* form = new QFormLayout;
    auto* scope = new QHBoxLayout;
    scope->addWidget(onSelected_);
    scope->addWidget(onAll_);
    scope->addStretch(1);
    form->addRow(QStringLiteral("Samples:"), scope);
    form->addRow(QStringLiteral("F&ield:"), field_);
    form->addRow(QStringLiteral("&Change:"), action_);
    form->addRow(QStringLiteral("Value:"), value_);

    auto* previewButton = new QPushButton(QStringLiteral("&Preview"), this);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows_ = new QTableWidget(0, 5, this);
    rows_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Sample name"), QStringLiteral("Old value"),
                                      QStringLiteral("New value"), QStringLiteral("Result")});
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->verticalHeader()->hide();
    rows_->setAccessibleName(QStringLiteral("Preview"));
    // the short columns whole, the name and the two values cut to one width when
    // the rows are long, the result taking the room left
    rowsFit_ = new core::TreeFit(rows_, {1, 2, 3}, 4);

    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previewButton);
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(close);

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(summary_);
    top->addWidget(rows_, 1);
    top->addLayout(buttons);

    connect(field_, &QComboBox::currentIndexChanged, this, &Tbatchedit::fieldChanged);
    connect(action_, &QComboBox::currentIndexChanged, this, &Tbatchedit::ruleChanged);
    connect(pickButton, &QPushButton::clicked, this, &Tbatchedit::pick);
    connect(type_, &QComboBox::currentIndexChanged, this, &Tbatchedit::ruleChanged);
    connect(date_, &QDateEdit::dateChanged, this, &Tbatchedit::ruleChanged);
    for (QLineEdit* e : {find_, replace_}) connect(e, &QLineEdit::textChanged, this, &Tbatchedit::ruleChanged);
    for (QCheckBox* c : {whole_, case_}) connect(c, &QCheckBox::toggled, this, &Tbatchedit::ruleChanged);
    for (QRadioButton* r : {onSelected_, onAll_}) connect(r, &QRadioButton::toggled, this, &Tbatchedit::ruleChanged);
    connect(previewButton, &QPushButton::clicked, this, &Tbatchedit::preview);
    connect(apply_, &QPushButton::clicked, this, &Tbatchedit::apply);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // This call fills the action combo and shows the matching page; without it the action combo
    // would stay empty.
    fieldChanged();
    resize(900, 560);
}

// The radio texts carry the counts. The selected scope is disabled when nothing is selected, and
// it is checked only when more than one row is selected. With 1 of 10 rows selected, "every row"
// is checked and the selected scope stays enabled.
void Tbatchedit::setSamples(const std::vector<int>& selected, const std::vector<int>& all)
{
    selected_ = selected;
    all_ = all;
    onSelected_->setText(QStringLiteral("the %1 selected rows").arg(selected.size()));
    onAll_->setText(QStringLiteral("every row of the result (%1)").arg(all.size()));
    onSelected_->setEnabled(!selected.empty());
    (selected.size() > 1 ? onSelected_ : onAll_)->setChecked(true);
    applied_ = 0;
    // Called directly because setChecked emits toggled only when the check state changes, and the
    // preview must be dropped for the new ids in any case.
    ruleChanged();
}

const std::vector<int>& Tbatchedit::chosen() const { return onSelected_->isChecked() ? selected_ : all_; }

void Tbatchedit::fieldChanged()
{
    const BatchField* f = batchField(field_->currentData().toString());
    // The signals are blocked so that clear and addItem do not call ruleChanged on a half-filled
    // combo; it runs once at the end instead.
    const QSignalBlocker block(action_);
    action_->clear();
    // Text fields offer only Replace, and the type field only Set, since batchRuleProblem refuses
    // clearing a type. Every other field offers Set and Clear.
    if (f && f->kind == BatchField::Kind::Text) {
        action_->addItem(replaceText);
    } else {
        action_->addItem(setText);
        if (f && f->kind != BatchField::Kind::Type) action_->addItem(clearText);
    }
    // A key picked for one field's picker means nothing for another field, so it is dropped.
    pickedKey_.clear();
    pickedName_->clear();
    ruleChanged();
}

// Set chooses the page by kind: Type gives the type combo, Date the date, and any other kind the
// pick row. Clear shows the empty page. Resetting the preview here means Apply always runs the
// rule that was last previewed.
void Tbatchedit::ruleChanged()
{
    const BatchField* f = batchField(field_->currentData().toString());
    const QString action = action_->currentText();
    Page page = NoValue;
    if (action == replaceText) page = ReplacePage;
    else if (action == setText && f)
        page = f->kind == BatchField::Kind::Type ? TypePage : f->kind == BatchField::Kind::Date ? DatePage
                                                                                                : PickPage;
    value_->setCurrentIndex(page);
    previewed_ = false;
    apply_->setEnabled(false);
    summary_->setText(QStringLiteral("Press \"Preview\" to see what changes."));
    rows_->setRowCount(0);
}

// Also calls ruleChanged, so a new value needs a new preview.
void Tbatchedit::setPicked(const QString& key, const QString& name)
{
    pickedKey_ = key;
    pickedName_->setText(name);
    pickedName_->setCursorPosition(0);
    ruleChanged();
}

// The picker starts from the current key. Its result is kept only when it is a plain integer. The
// name comes from the field's nameExpr with %1 replaced by a bound :k, and the key itself is shown
// when no row comes back. On a database error nothing is picked.
void Tbatchedit::pick()
{
    core::Tdm& dm = core::dm();
    const BatchField* f = batchField(field_->currentData().toString());
    if (!f || f->picker.isEmpty()) return;
    const QString key = dm.pick(f->picker, pickedKey_).trimmed();
    if (key.isEmpty() || !db::isPlainInteger(key)) return;
    try {
        const db::Dataset d = dm.conn().open(QStringLiteral("select ") + f->nameExpr.arg(QStringLiteral(":k::integer")) + QStringLiteral(" as name"),
                                             {{QStringLiteral("k"), key.toInt()}});
        setPicked(key, d.isEmpty() ? key : d.text(0, 0));
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

// Every value widget is read whatever the operation; the SQL builders use only what the operation
// needs. Any action text other than Replace or Clear gives Set. For the type field the key is the
// type combo's data; for any other field it is the picked key.
BatchRule Tbatchedit::rule() const
{
    BatchRule r;
    r.field = field_->currentData().toString();
    const QString action = action_->currentText();
    r.op = action == replaceText ? BatchRule::Op::Replace : action == clearText ? BatchRule::Op::Clear
                                                                                : BatchRule::Op::Set;
    const BatchField* f = batchField(r.field);
    if (f && f->kind == BatchField::Kind::Type) r.key = type_->currentData().toString();
    else r.key = pickedKey_;
    r.date = date_->date();
    r.find = find_->text();
    r.replaceWith = replace_->text();
    r.wholeWord = whole_->isChecked();
    r.matchCase = case_->isChecked();
    return r;
}

// The rule is checked before the ids, so an invalid rule is reported even when no sample is
// chosen. The wait lasts only while batchPreview runs.
void Tbatchedit::preview()
{
    core::Tdm& dm = core::dm();
    const BatchRule r = rule();
    const QString problem = batchRuleProblem(r);
    if (!problem.isEmpty()) {
        dm.uzenet(problem);
        return;
    }
    if (chosen().empty()) {
        dm.uzenet(QStringLiteral("There is no sample to change."));
        return;
    }
    BatchPreview p;
    try {
        core::ProcWait wait;
        p = batchPreview(dm.conn(), r, chosen(), batchUser());
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    summary_->setText(p.summary());
    rows_->setRowCount(int(p.rows.size()));
    for (int i = 0; i < int(p.rows.size()); ++i) {
        const BatchRow& row = p.rows[size_t(i)];
        // A row that would change shows "changes"; any other row shows the reason it is left
        // alone.
        const QString result = row.verdict == verdictChange ? QStringLiteral("changes") : row.reason;
        const QStringList cells{row.id, row.name, row.oldValue, row.newValue, result};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);  // the whole value where its column cuts it
            rows_->setItem(i, c, item);
        }
    }
    // a change of the name: its old value is the name, shown once
    rows_->setColumnHidden(1, r.field == QLatin1String("sample_name"));
    rowsFit_->fit();
    previewed_ = true;
    // Apply is enabled only when at least one row would change.
    apply_->setEnabled(p.changing() > 0);
}

void Tbatchedit::apply()
{
    core::Tdm& dm = core::dm();
    // A call without a current preview does nothing, for example after the rule changed or after
    // an earlier Apply.
    if (!previewed_) return;
    const BatchRule r = rule();
    const BatchField* f = batchField(r.field);
    // valueName is the readable value used to describe the rule: the picked name, the type's text
    // or the date as displayed.
    QString valueName = pickedName_->text();
    if (f && f->kind == BatchField::Kind::Type) valueName = type_->currentText();
    if (f && f->kind == BatchField::Kind::Date) valueName = date_->text();
    if (!dm.kerdes(QStringLiteral("Change the samples as the preview shows?"))) return;
    int n = 0;
    {
        // The wait is held in an optional so it can be ended before the error message. On success
        // it ends at the close of the block, before the count is reported.
        std::optional<core::ProcWait> wait(std::in_place);
        try {
            n = batchApply(dm.conn(), r, valueName, chosen(), batchUser());
        } catch (const db::DbError& e) {
            wait.reset();
            dm.showError(e);
            return;
        }
    }
    // applied_ adds n on every Apply.
    applied_ += n;
    // The rows now hold new values, so the preview is dropped and another Apply needs a new
    // preview.
    ruleChanged();
    dm.inform(n == 1 ? QStringLiteral("1 sample changed.") : QStringLiteral("%1 samples changed.").arg(n));
}

}  // namespace samples
