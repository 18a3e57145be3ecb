#include "samples/sections/macromicro/componentm.h"

#include "controls/formrow.h"
#include "controls/idfield.h"
#include "controls/numberedit.h"
#include "controls/recordfields.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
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
    description_->setFixedHeight(description_->fontMetrics().height() * 4 + 12);

    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("Component:"), name_, this);
    form->addRow(colour_->label(), colour_);
    form->addRow(munsell_->label(), munsell_);
    controls::formRow(form, QStringLiteral("Size(mm):"), size_, this);
    controls::formRow(form, QStringLiteral("Frequency:"), frequency_, this);
    controls::formRow(form, QStringLiteral("Description:"), description_, this);

    const core::CloseButtons b = core::closeButtons(this, QStringLiteral("Ok"), core::EnterKey::PressesOk);
    ok_ = b.ok;
    connect(ok_, &QPushButton::clicked, this, &Tcomponentm::ok);
    wireRefChoice(colour_, colourChoice(), editor, this);
    wireRefChoice(munsell_, munsellChoice(), editor, this);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addStretch(1);
    v->addLayout(core::buttonRow({b.ok, b.cancel}));
    resize(440, 300);
}

void Tcomponentm::prepare(const ComponentKind& kind, const Component& c)
{
    const db::Dataset list = core::dm().conn().open(frequencyListSql());
    kind_ = &kind;
    key_ = c.key;
    fillIdList(frequency_, list, QStringLiteral("freq_id"), QStringLiteral("freq_name"));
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
    if (!kind_ || name_->text().isEmpty()) return;
    core::NumberRule rule{QStringLiteral("Size(mm)")};
    rule.exponent = true;
    const core::CheckedNumber size = core::checkNumber(size_->text(), rule);
    if (!size.ok) {
        dm.uzenet(size.message);
        return;
    }
    const db::Value sizeValue = size.empty ? db::Value() : db::Value(size.value);
    const db::Value frequency = idOrNull(frequency_->currentData().toString());
    try {
        core::ProcWait wait;
        db::Params p = {{QStringLiteral("com"), name_->text()},
                        {QStringLiteral("col"), idOrNull(colour_->id())},
                        {QStringLiteral("mun"), idOrNull(munsell_->id())},
                        {QStringLiteral("siz"), sizeValue},
                        {QStringLiteral("des"), textOrNull(description_->toPlainText())}};
        if (!key_.isEmpty()) {
            p.push_back({QStringLiteral("fre"), frequency});
            p.push_back({QStringLiteral("par"), db::sqlKey(key_).toInt()});
            dm.conn().exec(componentUpdateSql(*kind_), p);
        } else {
            p.push_back({QStringLiteral("freq"), frequency});
            p.push_back({QStringLiteral("sam"), db::sqlKey(editor_.sampleId()).toInt()});
            key_ = db::insertReadingKey(dm.conn(), componentInsertSql(*kind_), p, componentKeySql(*kind_), QStringLiteral("sk"));
        }
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    accept();
}

}  // namespace samples
