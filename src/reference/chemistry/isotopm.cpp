/*
 * Edits one isotope, stable or radiogenic: startNew or startEdit fills the fields, then save
 * checks the symbol, asks, and writes an update through the record guard or an insert. Dot paints
 * a coloured circle beside each kind and hands a click on it to that kind's radio button. Every
 * edit of the symbol replaces the single line of the formula-list preview. Only a write that
 * raised no database error closes the dialog.
 */
#include "reference/chemistry/isotopm.h"

#include "controls/formrow.h"
#include "controls/keplet_lb.h"
#include "core/datam.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/wait/pwaitform.h"
#include "reference/chemistry/chemsql.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reference {

namespace {

// the coloured circle beside a choice; a click on it selects the choice
class Dot : public QWidget {
public:
    Dot(QColor colour, QRadioButton* target, QWidget* parent) : QWidget(parent), colour_(colour), target_(target)
    {
        // A fixed 16 × 16 square; the circle is drawn inside it.
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour_);
        p.setPen(colour_.darker(150));
        // The ellipse is inset by one pixel so the pen is not clipped at the edge. The outline is
        // a darker shade of the fill.
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
    // Any mouse button checks the target. The exclusive button group then unchecks the other kind.
    void mousePressEvent(QMouseEvent*) override { target_->setChecked(true); }

private:
    QColor colour_;
    QRadioButton* target_;
};

}  // namespace

Tisotopm::Tisotopm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tisotopm"));
    setWindowTitle(QStringLiteral("Isotop"));
    setAccessibleName(windowTitle());

    id_ = new QLineEdit(this);
    id_->setObjectName(QStringLiteral("id"));
    id_->hide();
    // the button's own text is the label: a click on it selects the choice too
    stable_ = new QRadioButton(QStringLiteral("Stable"), this);
    radiogenic_ = new QRadioButton(QStringLiteral("Radiogene"), this);
    // A QButtonGroup is exclusive by default, so exactly one kind stays checked once one is set.
    auto* group = new QButtonGroup(this);
    group->addButton(stable_);
    group->addButton(radiogenic_);
    // Radiogenic is checked only here. startNew does not touch the kinds, so a new isotope starts
    // with whichever kind was last shown.
    radiogenic_->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(new Dot(QColor(70, 150, 220), stable_, this));
    kinds->addWidget(stable_);
    kinds->addSpacing(20);
    kinds->addWidget(new Dot(QColor(220, 110, 60), radiogenic_, this));
    kinds->addWidget(radiogenic_);
    kinds->addStretch(1);

    symbol_ = new QLineEdit(this);
    symbol_->setObjectName(QStringLiteral("is_inev"));
    symbol_->setMinimumWidth(200);
    preview_ = new controls::Tkeplet_lb(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setFocusPolicy(Qt::NoFocus);
    preview_->setFixedHeight(30);
    connect(symbol_, &QLineEdit::textChanged, this, &Tisotopm::setPreview);

    auto* form = controls::editForm();
    form->addRow(kinds);
    controls::formRow(form, QStringLiteral("Isotop:"), symbol_, this);
    form->addRow(QString(), preview_);

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Save"), core::EnterKey::PressesOk);
    save_ = closing.ok;
    connect(save_, &QPushButton::clicked, this, &Tisotopm::save);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 12);
    v->addLayout(form);
    v->addStretch(1);
    auto* history = core::historyButton(
        this, [this] { return QStringLiteral("Isotope: ") + chem::plainName(symbol_->text()); },
        [this] { return core::recordParts(QStringLiteral("isotopt"), id_->text()); });
    v->addLayout(core::buttonRow({save_, closing.cancel, history}));
    resize(360, 190);
}

void Tisotopm::paintEvent(QPaintEvent*) { artwork::paintBackground(this); }

void Tisotopm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) symbol_->setFocus(Qt::OtherFocusReason);
}

void Tisotopm::setPreview(const QString& text)
{
    // Clearing first keeps the list at exactly one item; a new isotope shows one empty line.
    preview_->clear();
    preview_->addItem(text);
}

void Tisotopm::startNew()
{
    id_->clear();
    id_->setEnabled(false);
    symbol_->clear();
    setPreview(QString());
    // Forgetting the guard's record leaves save on the insert path, since the id is empty as well.
    guard_.forget();
}

bool Tisotopm::startEdit(const QString& key)
{
    core::Tdm& dm = core::dm();
    try {
        // As in the element editor, the version is recorded before the row is read.
        guard_.setRecord({QStringLiteral("isotopt"), QStringLiteral("is_kod"), key.trimmed(), core::recordParts(QStringLiteral("isotopt"), key)});
        guard_.loaded(dm.conn());
        const db::Dataset d = dm.conn().open(chem::isotopeSelectSql(key));
        // A key with no row returns false and leaves the fields as they were.
        if (d.isEmpty()) return false;
        id_->setText(d.text(0, QStringLiteral("is_kod")));
        symbol_->setText(d.text(0, QStringLiteral("is_inev")));
        // Only the stored text "True" means radiogenic; any other value opens as stable.
        const bool radiogenic = d.text(0, QStringLiteral("radiogen")) == QLatin1String("True");
        (radiogenic ? radiogenic_ : stable_)->setChecked(true);
    } catch (const db::DbError& e) {
        dm.showError(e);
        return false;
    }
    return true;
}

void Tisotopm::save()
{
    core::Tdm& dm = core::dm();
    const QString symbol = symbol_->text().trimmed();
    // The symbol is the only check; the isotope has no number to validate.
    if (symbol.isEmpty()) {
        dm.uzenet(msg::isotopeEmpty);
        return;
    }
    // Unlike the element editor, there is no reread of the stored name before this question;
    // changes by others are caught only by guard_.save below.
    if (!dm.kerdes(msg::confirmSave)) return;
    const QString key = id_->text().trimmed();
    const bool radiogenic = radiogenic_->isChecked();
    try {
        core::WaitWindow wait;
        bool asNew = key.isEmpty();
        if (!asNew) {
            core::SaveSteps steps;
            steps.build = [&] {
                // The kind is bound as a bool here, and the plain copy is computed from the
                // trimmed symbol.
                return std::vector<db::Statement>{{chem::isotopeUpdateSql(key), {{QStringLiteral("par"), symbol}, {QStringLiteral("par2"), radiogenic}, {QStringLiteral("par3"), chem::plainName(symbol)}}}};
            };
            steps.reload = [this, key] { startEdit(key); };
            steps.saveAsNew = [&] { asNew = true; };
            const core::SaveOutcome outcome = guard_.save(dm.conn(), steps);
            // Reloaded or NotSaved leaves the dialog open. saveAsNew sets asNew, and the insert
            // below then runs.
            if (outcome == core::SaveOutcome::Reloaded || outcome == core::SaveOutcome::NotSaved) return;
        }
        if (asNew)
            dm.conn().exec(chem::isotopeInsertSql(), {{QStringLiteral("par1"), symbol}, {QStringLiteral("par2"), radiogenic}, {QStringLiteral("par3"), chem::plainName(symbol)}});
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // Reached only when the update or insert raised no database error.
    accept();
}

}  // namespace reference
