/*
 * Edits an existing mineral row of a technique, or adds a new one, in a modal dialog. setup stores
 * the technique, sample, row key and measurement. The next show that the application asks for runs
 * prepare, which empties the fields, hands the row to guard_ and fills the fields from the row
 * that mineralRowSql reads. ok checks the mineral and the exact number and asks for confirmation.
 * It then saves an existing row through guard_, which may reload the fields or turn the save into
 * an insert, or it inserts a new row through insertRow. The dialog closes only when no error or
 * refused save stopped it.
 */
#include "samples/sections/minerals/mineraladd_f.h"

#include "controls/formrow.h"
#include "controls/idfield.h"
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
#include "samples/sections/minerals/mineral_sql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace samples {

namespace {
// the exact value: a number from -100 to 100, as the form names it; a stored
// value comes back in the server's own form, which may have an exponent
core::NumberRule exactRule()
{
    // The range matches the -100 … 100 bounds set on exact_ in the constructor. exponent is set so
    // that a stored value read back in exponent form still passes the check in ok.
    core::NumberRule r{QStringLiteral("Value"), -100, 100};
    r.exponent = true;
    return r;
}
}  // namespace

QStringList Tmineraladd::scaleSteps()
{
    // The combo offers its items in this order; because it is editable, other text can be typed as
    // well.
    return {QStringLiteral("+++"), QStringLiteral("++"), QStringLiteral("+"), QStringLiteral("+-")};
}

Tmineraladd::Tmineraladd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tmineraladd"));
    setWindowTitle(QStringLiteral("Mineralogic comp. (Edit)"));
    setAccessibleName(windowTitle());

    using F = controls::IdField;
    mineral_ = new F(QStringLiteral("Mineral:"), F::Pick | F::Clear, this);
    // Pick passes the current id to mineraltorzs and trims the code it returns. An empty code or
    // "0" leaves the field as it was.
    connect(mineral_, &F::pickClicked, this, [this] {
        core::Tdm& dm = core::dm();
        const QString code = dm.mineraltorzs(mineral_->id()).trimmed();
        if (code.isEmpty() || code == QLatin1String("0")) return;
        mineral_->set(code, dm.mineralnev(code));
    });
    // Clear stores "0", the same value prepare uses for "no mineral" and the one ok rejects.
    connect(mineral_, &F::clearClicked, this, [this] { mineral_->set(QStringLiteral("0"), {}); });
    scale_ = new QComboBox(this);
    scale_->setEditable(true);
    scale_->addItems(scaleSteps());
    scale_->setMaximumWidth(120);
    // The bounds and the '.' separator match exactRule, which ok applies to the text again before
    // saving.
    exact_ = new controls::TNumberEdit(this);
    exact_->setMinValue(-100);
    exact_->setMaxValue(100);
    exact_->setDecimalSeparator(QLatin1Char('.'));
    exact_->setHibauzenet(true);
    exact_->setMaximumWidth(160);

    auto* form = controls::editForm();
    form->addRow(mineral_->label(), mineral_);
    // Both rows carry the label "Value:"; only the accessible names set below tell them apart.
    controls::formRow(form, QStringLiteral("Value:"), scale_, this);
    controls::formRow(form, QStringLiteral("Value:"), exact_, this);
    scale_->setAccessibleName(QStringLiteral("Value: scale"));
    exact_->setAccessibleName(QStringLiteral("Value: exact"));

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesOk);
    ok_ = closing.ok;
    cancel_ = closing.cancel;
    connect(ok_, &QPushButton::clicked, this, &Tmineraladd::ok);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 10);
    v->addLayout(form);
    v->addStretch(1);
    // The history button titles itself with the mineral's name. It gets an empty part list while
    // no technique is set.
    auto* history = core::historyButton(
        this, [this] { return QStringLiteral("Mineral: ") + mineral_->name(); },
        [this] { return technique_ ? core::recordParts(technique_->table, rowKey_) : std::vector<core::RecordPart>{}; });
    v->addLayout(core::buttonRow({ok_, cancel_, history}));
    // Tab runs pick, clear, scale, exact, Ok, Cancel.
    setTabOrder(mineral_->pickButton(), mineral_->clearButton());
    setTabOrder(mineral_->clearButton(), scale_);
    setTabOrder(scale_, exact_);
    setTabOrder(exact_, ok_);
    setTabOrder(ok_, cancel_);
    resize(420, 170);
}

void Tmineraladd::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Tmineraladd::setup(const QString& techniqueKey, const QString& sampleId, const QString& rowKey, const QString& meresId)
{
    technique_ = techniqueByKey(techniqueKey);
    sampleId_ = sampleId.trimmed();
    rowKey_ = rowKey.trimmed();
    meresId_ = meresId.trimmed();
}

void Tmineraladd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows that the application asks for reload the fields. A spontaneous show, sent by the
    // window system, keeps what was typed.
    if (!e->spontaneous()) prepare();
}

void Tmineraladd::prepare()
{
    // Every field is reset and guard_ forgets the earlier record, so nothing of an earlier opening
    // is kept.
    mineral_->set(QStringLiteral("0"), {});
    scale_->setCurrentIndex(-1);
    scale_->setEditText({});
    exact_->clear();
    guard_.forget();
    // A new row (empty key) or an unknown technique stops here with the fields empty.
    if (!technique_ || rowKey_.isEmpty()) return;
    try {
        const QString& table = technique_->table;
        // The record is given to guard_ and marked as loaded before the row is read, so a later
        // guarded save refers to the version shown.
        guard_.setRecord({table, technique_->keyColumn, rowKey_, core::recordParts(table, rowKey_)});
        guard_.loaded(core::dm().conn());
        const db::Dataset row = core::dm().conn().open(mineralRowSql(*technique_, rowKey_));
        // A row no longer found leaves the empty fields.
        if (row.isEmpty()) return;
        // a row deleted meanwhile is saved again with its measurement
        if (meresId_.isEmpty()) meresId_ = row.text(0, QStringLiteral("meres_id"));
        mineral_->set(row.text(0, QStringLiteral("jarulek_kod")), row.text(0, QStringLiteral("jarulek_nev")));
        scale_->setEditText(row.text(0, QStringLiteral("ertek")));
        // as the server wrote it: every digit stays
        exact_->setText(row.text(0, QStringLiteral("pertek")));
    } catch (const db::DbError& e) {
        // On a database error the message is shown, the fields keep whatever was filled so far,
        // and focus still moves to the pick button.
        core::dm().showError(e);
    }
    mineral_->pickButton()->setFocus();
}

void Tmineraladd::ok()
{
    core::Tdm& dm = core::dm();
    // Without a technique nothing is checked or saved.
    if (!technique_) return;
    QStringList problems;
    const QString code = mineral_->id().trimmed();
    // "0", the cleared state, counts as a missing mineral.
    if (code.isEmpty() || code == QLatin1String("0")) problems << msg::mineralEmpty;
    const core::CheckedNumber exact = core::checkNumber(exact_->text(), exactRule());
    if (!exact.ok) problems << exact.message;
    if (!problems.isEmpty()) {
        // All problems are shown in one message, each ended with '\r'. For example, a missing
        // mineral and a bad number give two lines.
        dm.uzenet(problems.join(QLatin1Char('\r')) + QLatin1Char('\r'));
        return;
    }
    if (!dm.kerdes(msg::confirmSave)) return;
    try {
        // The wait indicator covers the whole save, including an insert that follows a guarded
        // save.
        core::ProcWait wait;
        // asNew starts true only for a new row. saveAsNew can set it during the guarded save, so
        // the insert below also covers a row deleted meanwhile.
        bool asNew = rowKey_.isEmpty();
        if (!asNew) {
            core::SaveSteps steps;
            steps.build = [&] {
                // The lambda captures code and exact by reference, which is valid because
                // guard_.save calls it before ok returns.
                return std::vector<db::Statement>{{mineralUpdateSql(*technique_, sampleId_, rowKey_, code, scale_->currentText(), exact.sql), {}}};
            };
            // A reload runs prepare again, showing the row as it is now stored.
            steps.reload = [this] { prepare(); };
            steps.saveAsNew = [&] { asNew = true; };
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // Reloaded and NotSaved keep the dialog open. Any other outcome goes on to the insert
            // check and then closes the dialog.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
        }
        if (asNew) insertRow(code, exact.sql);
    } catch (const db::DbError& e) {
        // After a database error the dialog stays open with what was typed.
        dm.showError(e);
        return;
    }
    accept();
}

void Tmineraladd::insertRow(const QString& mineral, const QString& exact)
{
    // The measurement key is bound as par2, converted to an integer through sqlKey, or null when
    // no measurement is known. The other values go into the statement text that mineralInsertSql
    // builds.
    core::dm().conn().exec(mineralInsertSql(*technique_, sampleId_, mineral, scale_->currentText(), exact),
                           {{QStringLiteral("par2"), meresId_.isEmpty() ? db::Value::null() : db::Value(db::sqlKey(meresId_).toInt())}});
}

}  // namespace samples
