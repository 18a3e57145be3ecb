/*
 * A dialog that adds or edits one isotope row (samp_isotop) of a sample. The caller runs setup
 * with the row's current values before showing the dialog. A non-spontaneous show then rereads the
 * row under a RecordGuard, so the save can notice changes made in the meantime. The isotope is
 * held as the code isKod_ and changed only through the pick and clear buttons. On Ok the value and
 * ± pass number checks, then the row is updated through guard_.save, which may reload, stop or
 * turn the save into an insert, or it is inserted directly; the dialog accepts only when the save
 * finished.
 */
#include "samples/sections/isotopes/isotopadd_f.h"

#include "controls/formrow.h"
#include "controls/keplet_lb.h"
#include "controls/numberedit.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "reference/chemistry/chemsql.h"
#include "reference/chemistry/forms_chemistry.h"
#include "reference/chemistry/isotoptorzs.h"
#include "samples/sections/isotopes/isotope_sql.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace samples {

namespace {

controls::TNumberEdit* numberEdit(QWidget* parent)
{
    auto* e = new controls::TNumberEdit(parent);
    // The edit takes values from -100 to 100 with '.' as the decimal separator, the same range
    // that rule checks on Ok.
    e->setMinValue(-100);
    e->setMaxValue(100);
    e->setDecimalSeparator(QLatin1Char('.'));
    e->setHibauzenet(true);
    e->setMaximumWidth(160);
    return e;
}

core::NumberRule rule(const QString& label)
{
    core::NumberRule r{label, -100, 100};
    // The check also accepts exponent form.
    r.exponent = true;  // a stored value comes back in the server's form
    return r;
}

// An empty field becomes SQL null rather than zero.
db::Value number(const core::CheckedNumber& n) { return n.empty ? db::Value::null() : db::Value(n.value); }

}  // namespace

Tisotopadd::Tisotopadd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tisotopadd"));
    setWindowTitle(QStringLiteral("Add Isotop"));
    setAccessibleName(windowTitle());
    isotope_ = new controls::Tkeplet_lb(this);
    isotope_->setObjectName(QStringLiteral("isotope"));
    isotope_->setFixedHeight(30);
    // The isotope list takes no focus; it changes only through the pick and clear buttons.
    isotope_->setFocusPolicy(Qt::NoFocus);
    pick_ = new core::GradBtn(QStringLiteral("..."), this);
    pick_->setAccessibleName(QStringLiteral("Choose isotop"));
    clear_ = new core::GradBtn(QStringLiteral("X"), this);
    clear_->setAccessibleName(QStringLiteral("Clear isotop"));
    for (core::GradBtn* b : {pick_, clear_}) {
        b->setAutoDefault(false);
        b->setFixedWidth(28);
    }
    connect(pick_, &QPushButton::clicked, this, &Tisotopadd::pickIsotope);
    connect(clear_, &QPushButton::clicked, this, &Tisotopadd::clearIsotope);
    auto* isoRow = new QWidget(this);
    auto* ih = new QHBoxLayout(isoRow);
    ih->setContentsMargins(0, 0, 0, 0);
    ih->addWidget(isotope_, 1);
    ih->addWidget(pick_);
    ih->addWidget(clear_);
    value_ = numberEdit(this);
    pm_ = numberEdit(this);

    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("Isotop:"), isoRow, this);
    controls::formRow(form, QStringLiteral("Value:"), value_, this);
    controls::formRow(form, QStringLiteral("\u00b1"), pm_, this);
    // Enter in the dialog presses Ok, which runs ok().
    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesOk);
    ok_ = closing.ok;
    connect(ok_, &QPushButton::clicked, this, &Tisotopadd::ok);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 10);
    v->addLayout(form);
    v->addStretch(1);
    auto* history = core::historyButton(
        this, [this] { return QStringLiteral("Isotop: ") + (isotope_->count() ? reference::chem::plainName(isotope_->item(0)->text()) : QString()); },
        [this] { return core::recordParts(QStringLiteral("samp_isotop"), rowKey_); });
    v->addLayout(core::buttonRow({ok_, closing.cancel, history}));
    setTabOrder(pick_, clear_);
    setTabOrder(clear_, value_);
    setTabOrder(value_, pm_);
    setTabOrder(pm_, ok_);
    resize(380, 170);
}

void Tisotopadd::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Tisotopadd::setup(const QString& type, const QString& sampleId, const QString& rowKey, const QString& isKod, const QString& isInev,
                       const QString& value, const QString& pm, const QString& meresId)
{
    // Only the first three characters are kept; pickIsotope compares them with "341" and "342".
    type_ = type.left(3);
    sampleId_ = sampleId.trimmed();
    rowKey_ = rowKey.trimmed();
    isKod_ = isKod.trimmed();
    meresId_ = meresId.trimmed();
    showName(isInev);
    // as the server wrote them: every digit stays
    value_->setText(value);
    pm_->setText(pm);
}

void Tisotopadd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as the window coming back from minimized, skips the reread so the
    // user's edits stay.
    if (e->spontaneous()) return;
    try {
        readRow();
    } catch (const db::DbError& err) {
        core::dm().showError(err);
    }
}

void Tisotopadd::readRow()
{
    // Forgetting first leaves a new row, one with no key, with no record in the guard.
    guard_.forget();
    if (rowKey_.isEmpty()) return;
    db::Connection& c = core::dm().conn();
    guard_.setRecord({QStringLiteral("samp_isotop"), QStringLiteral("samp_is_id"), rowKey_, core::recordParts(QStringLiteral("samp_isotop"), rowKey_)});
    // The guard notes the row's state on this connection before the row is read, so the save
    // compares against the version shown.
    guard_.loaded(c);
    const db::Dataset row = c.open(isotopeRowSql(), {{QStringLiteral("par"), db::sqlKey(rowKey_).toInt()}});
    if (row.isEmpty()) return;  // deleted since the list was read: the save says so
    isKod_ = row.text(0, QStringLiteral("is_kod"));
    showName(row.text(0, QStringLiteral("is_inev")));
    // as the server wrote them: every digit stays
    value_->setText(row.text(0, QStringLiteral("value")));
    pm_->setText(row.text(0, QStringLiteral("pm")));
    // A measurement id given to setup wins; the row's own id is used only when none was given.
    if (meresId_.isEmpty()) meresId_ = row.text(0, QStringLiteral("meres_id"));
}

void Tisotopadd::showName(const QString& name)
{
    // The list holds at most one item, which the history title reads as item 0.
    isotope_->clear();
    if (!name.isEmpty()) isotope_->addItem(name);
}

void Tisotopadd::pickIsotope()
{
    core::Tdm& dm = core::dm();
    // the measurement's own kind; a row without one may take either
    if (reference::TIsotops* w = reference::isotopeWindow())
        w->setKinds(type_ != QLatin1String("342"), type_ != QLatin1String("341"));
    const QString code = dm.isotoptorzs(isKod_).trimmed();
    // An empty answer or the same code leaves the isotope as it was.
    if (code.isEmpty() || code == isKod_) return;
    isKod_ = code;
    showName(dm.isotopnev(code));
}

void Tisotopadd::clearIsotope()
{
    isKod_.clear();
    showName(QString());
}

void Tisotopadd::ok()
{
    core::Tdm& dm = core::dm();
    QStringList problems;
    // A code that is "" or "0" counts as no isotope.
    if (isKod_.isEmpty() || isKod_ == QLatin1String("0")) problems << msg::isotopeEmpty;
    const core::CheckedNumber value = core::checkNumber(value_->text(), rule(QStringLiteral("Value")));
    const core::CheckedNumber pm = core::checkNumber(pm_->text(), rule(QStringLiteral("\u00b1")));
    // Every failed check is gathered, so one notice lists them all, each line ending with '\r'.
    for (const core::CheckedNumber* n : {&value, &pm})
        if (!n->ok) problems << n->message;
    if (!problems.isEmpty()) {
        dm.uzenet(problems.join(QLatin1Char('\r')) + QLatin1Char('\r'));
        return;
    }
    if (!dm.kerdes(msg::confirmSave)) return;
    try {
        core::ProcWait wait;
        const int isotope = db::sqlKey(isKod_).toInt();
        // An empty row key means the row does not exist yet, so it goes straight to the insert.
        bool asNew = rowKey_.isEmpty();
        if (!asNew) {
            core::SaveSteps steps;
            steps.build = [&] {
                return std::vector<db::Statement>{{isotopeRowUpdateSql(),
                                                   {{QStringLiteral("par"), isotope},
                                                    {QStringLiteral("par2"), number(value)},
                                                    {QStringLiteral("par3"), number(pm)},
                                                    {QStringLiteral("par4"), db::sqlKey(rowKey_).toInt()}}}};
            };
            steps.reload = [this] { readRow(); };
            // Captured by reference, so a guard choice to save as new makes the insert below run.
            steps.saveAsNew = [&] { asNew = true; };
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // On a reload or no save the dialog stays open and is not accepted.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
        }
        if (asNew) insertRow(isotope, number(value), number(pm));
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    accept();
}

void Tisotopadd::insertRow(int isotope, const db::Value& value, const db::Value& pm)
{
    // The measurement id is bound as null when none is known.
    core::dm().conn().exec(isotopeRowInsertSql(), {{QStringLiteral("par"), db::sqlKey(sampleId_).toInt()},
                                                   {QStringLiteral("par2"), isotope},
                                                   {QStringLiteral("par3"), value},
                                                   {QStringLiteral("par4"), pm},
                                                   {QStringLiteral("par5"), meresId_.isEmpty() ? db::Value::null() : db::Value(db::sqlKey(meresId_).toInt())}});
}

}  // namespace samples
