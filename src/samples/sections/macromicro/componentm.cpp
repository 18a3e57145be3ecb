/*
 * Edits one component of a sample's macroscopic or microscopic description in a dialog that
 * prepare fills and ok saves. prepare records the component kind and key and fills the frequency
 * list. For an existing component it also gives guard_ the stored version and rereads the row. ok
 * then sends an update through guard_.save, or an insert whose new key goes into key_. prepare
 * must run before ok, because without a kind ok does nothing, and the history button lists no
 * record parts.
 */
#include "samples/sections/macromicro/componentm.h"

#include "controls/formrow.h"
#include "controls/idfield.h"
#include "controls/numberedit.h"
#include "controls/recordfields.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/gradbtn.h"
#include "core/numinput.h"
#include "core/wait/pwait_procf.h"
#include "db/keyinsert.h"
#include "db/sqltext.h"
#include "samples/editor/refchoice.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/macromicro/descpage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace samples {

Tcomponentm::Tcomponentm(Tsamplem2& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Tcomponentm"));
    setWindowTitle(QStringLiteral("Component edit"));
    setAccessibleName(windowTitle());

    name_ = new QLineEdit(this);
    colour_ = new controls::IdField(QStringLiteral("Colour:"), controls::IdField::Pick | controls::IdField::Clear, this);
    munsell_ = new controls::IdField(QStringLiteral("Munsell:"), controls::IdField::Pick | controls::IdField::Clear, this);
    size_ = new controls::TNumberEdit(this);
    size_->setMaximumWidth(160);
    frequency_ = new QComboBox(this);
    description_ = new QPlainTextEdit(this);
    description_->setTabChangesFocus(true);
    // The box is four text lines tall plus 12 pixels; with a 16-pixel line that is 4 × 16 + 12 =
    // 76 pixels.
    description_->setFixedHeight(description_->fontMetrics().height() * 4 + 12);

    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("Component:"), name_, this);
    form->addRow(colour_->label(), colour_);
    form->addRow(munsell_->label(), munsell_);
    controls::formRow(form, QStringLiteral("Size(mm):"), size_, this);
    controls::formRow(form, QStringLiteral("Frequency:"), frequency_, this);
    controls::formRow(form, QStringLiteral("Description:"), description_, this);

    // Enter presses Ok, so it goes through the same checks as a click.
    const core::CloseButtons b = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesOk);
    ok_ = b.ok;
    connect(ok_, &QPushButton::clicked, this, &Tcomponentm::ok);
    wireRefChoice(colour_, colourChoice(), editor, this);
    wireRefChoice(munsell_, munsellChoice(), editor, this);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addStretch(1);
    // Both lambdas read name, kind and key when the button is used, so they follow whichever
    // component was prepared last.
    auto* history = core::historyButton(
        this, [this] { return QStringLiteral("Component: ") + name_->text(); },
        [this] { return kind_ ? core::recordParts(kind_->table, key_) : std::vector<core::RecordPart>{}; });
    v->addLayout(core::buttonRow({b.ok, b.cancel, history}));
    resize(440, 300);
}

void Tcomponentm::prepare(const ComponentKind& kind, const Component& c)
{
    db::Connection& conn = core::dm().conn();
    // The frequency list is read before any member changes, so if the read throws, the dialog
    // keeps its previous kind and key.
    const db::Dataset list = conn.open(frequencyListSql());
    kind_ = &kind;
    key_ = c.key;
    // The list is filled before fill runs, so chooseId can find the component's frequency id among
    // the items.
    fillIdList(frequency_, list, QStringLiteral("freq_id"), QStringLiteral("freq_name"));
    // This drops the record guarded before, so a new component with an empty key is not tied to
    // the component edited last.
    guard_.forget();
    Component shown = c;
    if (!key_.isEmpty()) {
        guard_.setRecord({kind.table, kind.key, key_, core::recordParts(kind.table, key_)});
        // The stored version is taken as the one shown; the save in ok is guarded against it.
        guard_.loaded(conn);
        // as stored now, not as the list read it earlier; a component deleted since
        // keeps what the list showed, and its save says so
        const db::Dataset row = conn.open(componentRowSql(kind), {{QStringLiteral("par"), db::sqlKey(editor_.sampleId()).toInt()},
                                                                  {QStringLiteral("key"), db::sqlKey(key_).toInt()}});
        // An empty result means the row was deleted since the list was read, so the values passed
        // in c stay.
        if (!row.isEmpty()) {
            auto text = [&](const char* column) { return row.text(0, QString::fromLatin1(column)); };
            shown = {key_, text("component"), text("color_id"), text("color_name"), text("munsell_id"),
                     text("munsell_kod"), text("size"), text("freq_id"), text("description")};
        }
    }
    fill(shown);
}

void Tcomponentm::fill(const Component& c)
{
    name_->setText(c.name);
    colour_->set(c.colourId, c.colourName);
    munsell_->set(c.munsellId, c.munsellCode);
    size_->setText(c.size);
    controls::chooseId(frequency_, c.frequencyId);
    description_->setPlainText(c.description);
    name_->setFocus();
}

void Tcomponentm::ok()
{
    core::Tdm& dm = core::dm();
    // With no kind (prepare never ran) or an empty name, ok returns with no message and the dialog
    // stays open.
    if (!kind_ || name_->text().isEmpty()) return;
    core::NumberRule rule{QStringLiteral("Size(mm)")};
    rule.exponent = true;
    const core::CheckedNumber size = core::checkNumber(size_->text(), rule);
    if (!size.ok) {
        dm.uzenet(size.message);
        return;
    }
    // An empty size is sent as a null value rather than as a number.
    const db::Value sizeValue = size.empty ? db::Value() : db::Value(size.value);
    const db::Value frequency = idOrNull(frequency_->currentData().toString());
    try {
        core::ProcWait wait;
        // These five values are shared by the update and the insert; each adds its own frequency
        // and key parameters below.
        const db::Params p = {{QStringLiteral("com"), name_->text()},
                              {QStringLiteral("col"), idOrNull(colour_->id())},
                              {QStringLiteral("mun"), idOrNull(munsell_->id())},
                              {QStringLiteral("siz"), sizeValue},
                              {QStringLiteral("des"), textOrNull(description_->toPlainText())}};
        bool asNew = key_.isEmpty();
        if (!asNew) {
            core::SaveSteps steps;
            steps.build = [&] {
                db::Params update = p;
                update.push_back({QStringLiteral("fre"), frequency});
                // In the update, "par" is the component's key, not the sample's.
                update.push_back({QStringLiteral("par"), db::sqlKey(key_).toInt()});
                return std::vector<db::Statement>{{componentUpdateSql(*kind_), update}};
            };
            // A reload prepares the dialog again with only the key; prepare rereads the stored
            // row, so the fields stay blank only if that row is gone.
            steps.reload = [this] { prepare(*kind_, {key_, {}, {}, {}, {}, {}, {}, {}, {}}); };
            // Choosing to save as new turns the update into the insert below.
            steps.saveAsNew = [&] { asNew = true; };
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // Both outcomes leave the dialog open without accept; any other outcome goes on to the
            // insert when asNew was set, and otherwise to accept.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
        }
        if (asNew) {
            db::Params insert = p;
            // The insert names the frequency "freq" where the update uses "fre", and it ties the
            // row to the current sample through "sam".
            insert.push_back({QStringLiteral("freq"), frequency});
            insert.push_back({QStringLiteral("sam"), db::sqlKey(editor_.sampleId()).toInt()});
            // The new key is read back with componentKeySql, so key() returns it after accept and
            // the panel can select the new row.
            key_ = db::insertReadingKey(dm.conn(), componentInsertSql(*kind_), insert, componentKeySql(*kind_), QStringLiteral("sk"));
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // This is reached only when the update or insert threw nothing, so the caller sees Accepted.
    accept();
}

}  // namespace samples
