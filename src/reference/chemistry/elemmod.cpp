/*
 * Edits one element or oxide of the register: startNew or startEdit fills the fields before
 * showing, then save checks them, asks, and writes an update or an insert. startEdit records the
 * entry's version in guard_ and keeps the stored plain name in nameAsOpened_. On an existing
 * entry, save first rereads that name and compares it, then lets the guard's own save step compare
 * versions. The oxide box drives setOxide, which empties and locks the atomic number, and every
 * edit of the symbol redraws the preview. Only a write that raised no database error closes the
 * dialog with accept.
 */
#include "reference/chemistry/elemmod.h"

#include "controls/formrow.h"
#include "controls/keplet.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/look/style.h"
#include "core/messages.h"
#include "core/numinput.h"
#include "core/wait/pwaitform.h"
#include "reference/chemistry/chemsql.h"
#include "reference/lists/refsql.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

namespace {
// Background of the atomic-number field while it is locked for an oxide.
const QColor readOnlyShade(235, 220, 197);
}

Telemm::Telemm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Telemm"));
    setWindowTitle(QStringLiteral("Element(Edit)"));
    setAccessibleName(windowTitle());

    id_ = new QLineEdit(this);
    id_->setObjectName(QStringLiteral("id"));
    id_->hide();
    // the box's own text is its label, so a click on the label toggles it too
    oxide_ = new QCheckBox(QStringLiteral("Oxide:"), this);
    oxide_->setObjectName(QStringLiteral("oxidos"));
    // Right-to-left puts the tick box after its text, so "Oxide:" reads like the labels of the
    // rows below it.
    oxide_->setLayoutDirection(Qt::RightToLeft);
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("rendszam"));
    number_->setMaximumWidth(100);
    symbol_ = new QLineEdit(this);
    symbol_->setObjectName(QStringLiteral("elem_inev"));
    symbol_->setMinimumWidth(200);
    preview_ = new controls::Tkeplet(QStringLiteral(" "), this);
    preview_->setObjectName(QStringLiteral("preview"));
    QFont f = preview_->font();
    f.setPointSize(f.pointSize() + 4);
    preview_->setFont(f);
    // The preview gets the text exactly as typed, markup included; only stored names and the
    // history title use the plain copy.
    connect(symbol_, &QLineEdit::textChanged, preview_, [this](const QString& t) { preview_->setSzoveg(t); });
    // toggled fires only when the state really changes, so startNew and startEdit also call
    // setOxide themselves after setChecked.
    connect(oxide_, &QCheckBox::toggled, this, &Telemm::setOxide);

    auto* form = controls::editForm();
    form->addRow(oxide_);
    controls::formRow(form, QStringLiteral("Atomic number:"), number_, this);
    controls::formRow(form, QStringLiteral("Element:"), symbol_, this);
    form->addRow(QString(), preview_);

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Save"), core::EnterKey::PressesOk);
    save_ = closing.ok;
    connect(save_, &QPushButton::clicked, this, &Telemm::save);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 12);
    v->addLayout(form);
    v->addStretch(1);
    // The history title is built from the plain copy of whatever symbol is in the field at the
    // moment the button is used.
    auto* history = core::historyButton(
        this, [this] { return QStringLiteral("Element: ") + chem::plainName(symbol_->text()); },
        [this] { return core::recordParts(QStringLiteral("elemt"), id_->text()); });
    v->addLayout(core::buttonRow({save_, closing.cancel, history}));
    setTabOrder(oxide_, number_);
    setTabOrder(number_, symbol_);
    setTabOrder(symbol_, save_);
    setTabOrder(save_, closing.cancel);
    resize(360, 210);
}

void Telemm::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Telemm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Focus moves to the symbol only when the dialog is shown by the program, not when the window
    // system shows it again, for example on restore.
    if (!e->spontaneous()) symbol_->setFocus(Qt::OtherFocusReason);
}

void Telemm::setOxide(bool on)
{
    // Ticking clears the number, so an oxide never carries one. Unticking leaves the field empty
    // and editable, and restores the dialog's own base colour rather than a fixed one.
    if (on) number_->clear();
    number_->setReadOnly(on);
    QPalette p = number_->palette();
    p.setColor(QPalette::Base, on ? readOnlyShade : palette().color(QPalette::Base));
    number_->setPalette(p);
}

// The id stays empty, which save reads as "insert". Clearing nameAsOpened_ and the guard leaves no
// earlier entry's state behind for the change checks.
void Telemm::startNew()
{
    id_->clear();
    id_->setEnabled(false);
    symbol_->clear();
    preview_->setSzoveg(QStringLiteral(" "));
    oxide_->setChecked(false);
    setOxide(false);
    number_->clear();
    nameAsOpened_.clear();
    guard_.forget();
}

bool Telemm::startEdit(const QString& key)
{
    core::Tdm& dm = core::dm();
    try {
        // The guard is given the record and its version before the row is read, so a change
        // landing between the two counts as newer at save time.
        guard_.setRecord({QStringLiteral("elemt"), QStringLiteral("elem_kod"), key.trimmed(), core::recordParts(QStringLiteral("elemt"), key)});
        guard_.loaded(dm.conn());
        const db::Dataset d = dm.conn().open(chem::elemSelectSql(key));
        // A key with no row returns false without filling any field.
        if (d.isEmpty()) return false;
        id_->setText(d.text(0, QStringLiteral("elem_kod")));
        symbol_->setText(d.text(0, QStringLiteral("elem_inev")));
        preview_->setSzoveg(symbol_->text());
        nameAsOpened_ = d.text(0, QStringLiteral("elem_nev"));
        // Only the kind "O" counts as an oxide; any other stored value opens as an element.
        const bool oxide = d.text(0, QStringLiteral("oxidos")) == QLatin1String("O");
        oxide_->setChecked(oxide);
        setOxide(oxide);
        // For an oxide, setOxide has already cleared the field, so a stored number is never shown.
        if (!oxide) number_->setText(d.text(0, QStringLiteral("rendszam")));
    } catch (const db::DbError& e) {
        dm.showError(e);
        return false;
    }
    return true;
}

void Telemm::save()
{
    core::Tdm& dm = core::dm();
    const bool oxide = oxide_->isChecked();
    QStringList problems;
    // Every failed check is collected first and shown together in one message, joined by '\r'.
    if (symbol_->text().trimmed().isEmpty()) problems << msg::elementEmpty;
    core::CheckedNumber number;
    if (!oxide) {
        if (number_->text().trimmed().isEmpty())
            problems << msg::atomicNumberEmpty;
        else if (number = core::checkNumber(number_->text(), core::NumberRule::whole(QStringLiteral("Atomic number"), true)); !number.ok)
            problems << number.message;
    }
    if (!problems.isEmpty()) {
        dm.uzenet(problems.join(QLatin1Char('\r')));
        return;
    }
    // An empty id means a new entry: the stored-name check and the guard are skipped and only the
    // insert runs.
    const QString key = id_->text().trimmed();
    try {
        if (!key.isEmpty()) {
            // The version is read before the reread, so the snapshot set below never claims a
            // version newer than the name the user was shown.
            const QString seen = core::RecordGuard::current(dm.conn());
            const db::Dataset stored = dm.conn().open(chem::elemRereadSql(key));
            const QString storedName = stored.isEmpty() ? QString() : stored.text(0, QStringLiteral("elem_nev"));
            // The plain names are compared. A deleted row gives an empty name, which differs from
            // any name opened. For example, opened as "H2O" but now stored as "H2O2": the question
            // is asked.
            if (storedName != nameAsOpened_) {
                // the user has seen this change now: the save asks again only about a later one
                // (a deleted element is still reported as deleted)
                const bool overwrite = dm.kerdes(changedQuestion(nameAsOpened_, storedName));
                guard_.setSnapshot(seen);
                if (!overwrite) {
                    // show what is stored now, markup and all: a later save compares against it
                    // and writes the marked-up symbol, never its plain copy
                    nameAsOpened_ = storedName;
                    symbol_->setText(stored.isEmpty() ? QString() : stored.text(0, QStringLiteral("elem_inev")));
                    return;
                }
            }
        }
        if (!dm.kerdes(msg::confirmSave)) return;
        const QString symbol = symbol_->text().trimmed();
        // The kind is "O" or "E". The atomic number is null for an oxide, otherwise the checked
        // value as an int.
        const db::Value kind(QString(oxide ? QStringLiteral("O") : QStringLiteral("E")));
        const db::Value atomic = oxide ? db::Value::null() : db::Value(int(number.value));
        core::WaitWindow wait;
        bool asNew = key.isEmpty();
        // The update goes through guard_.save. build supplies the statement, reload reopens the
        // entry, and saveAsNew switches to the insert below. Reloaded or NotSaved returns with the
        // dialog still open.
        if (!asNew) {
            // a change made while the questions above were open is asked about too
            core::SaveSteps steps;
            steps.build = [&] {
                return std::vector<db::Statement>{{chem::elemUpdateSql(key), {{QStringLiteral("par"), symbol}, {QStringLiteral("par2"), atomic}, {QStringLiteral("par3"), kind}, {QStringLiteral("par4"), chem::plainName(symbol)}}}};
            };
            steps.reload = [this, key] { startEdit(key); };
            steps.saveAsNew = [&] { asNew = true; };
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
        }
        // The insert binds its parameters in a different order from the update: symbol, kind,
        // atomic number, plain name.
        if (asNew)
            dm.conn().exec(chem::elemInsertSql(), {{QStringLiteral("par1"), symbol}, {QStringLiteral("par2"), kind}, {QStringLiteral("par3"), atomic}, {QStringLiteral("par4"), chem::plainName(symbol)}});
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // Reached only after the update or insert ran without a database error.
    accept();
}

}  // namespace reference
