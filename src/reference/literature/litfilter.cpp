/*
 * Builds the filter form of the literature lists: one clearable line edit per given label, four
 * type boxes ticked from the start, and Start and Off buttons that only emit signals for the owner
 * to act on. filter() gathers the current texts and ticks into a LitFilter, matching edits to
 * litFilterFields() by label and storing each text through that entry's member pointer.
 * clearTexts, tickAll and booksOnly reset or restrict the inputs, and Enter in any text field
 * emits startRequested.
 */
#include "reference/literature/litfilter.h"

#include "controls/formrow.h"
#include "core/look/gradbtn.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace reference {

LitFilterPanel::LitFilterPanel(const QStringList& order, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("filter"));
    auto* heading = new core::GradLabel(QStringLiteral(" Filter"), this);
    auto* form = controls::editForm();
    form->setVerticalSpacing(5);
    // Each label is both the edit's object name and its key in fields_; a repeated label would
    // leave the first edit in the form but unreachable through field().
    for (const QString& label : order) {
        auto* e = new QLineEdit(this);
        e->setObjectName(label);
        e->setClearButtonEnabled(true);
        // The panel watches each edit's events, so eventFilter sees Enter before the edit or its
        // window does.
        e->installEventFilter(this);
        controls::formRow(form, label, e, this);
        fields_[label] = e;
    }

    auto box = [this](const QString& text) {
        auto* b = new QCheckBox(text, this);
        b->setChecked(true);
        return b;
    };
    article_ = box(QStringLiteral("Article"));
    book_ = box(QStringLiteral("Bokk"));
    chapter_ = box(QStringLiteral("Book chapter"));
    other_ = box(QStringLiteral("Other"));
    auto* types = new QGridLayout;
    types->setHorizontalSpacing(14);
    types->addWidget(article_, 0, 0);
    types->addWidget(book_, 0, 1);
    types->addWidget(chapter_, 1, 0);
    types->addWidget(other_, 1, 1);

    start_ = new core::GradBtn(QStringLiteral("Filter Start"), this);
    off_ = new core::GradBtn(QStringLiteral("Filter Off"), this);
    off_->setToolTip(QStringLiteral("Delete all filter"));
    auto* buttons = new QHBoxLayout;
    // Auto-default is off, so neither button becomes the default button that Enter would press
    // once it has had focus.
    for (core::GradBtn* b : {start_, off_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(start_, &QPushButton::clicked, this, &LitFilterPanel::startRequested);
    connect(off_, &QPushButton::clicked, this, &LitFilterPanel::offRequested);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(heading);
    v->addLayout(form);
    v->addLayout(types);
    v->addLayout(buttons);
    v->addStretch(1);
    setMinimumWidth(270);
}

QLineEdit* LitFilterPanel::field(const QString& label) const
{
    const auto it = fields_.find(label);
    return it == fields_.end() ? nullptr : it->second;
}

LitFilter LitFilterPanel::filter() const
{
    LitFilter f;
    for (const LitFilterField& d : litFilterFields())
        if (QLineEdit* e = field(d.label)) f.*d.text = e->text();
    f.article = article_->isChecked();
    f.book = book_->isChecked();
    f.chapter = chapter_->isChecked();
    f.other = other_->isChecked();
    return f;
}

void LitFilterPanel::clearTexts()
{
    for (auto& [label, e] : fields_) e->clear();
}

void LitFilterPanel::tickAll()
{
    // Ticks the boxes again but leaves them enabled or disabled as they are, so it does not undo
    // booksOnly.
    for (QCheckBox* b : {article_, book_, chapter_, other_}) b->setChecked(true);
}

void LitFilterPanel::booksOnly()
{
    article_->setChecked(false);
    other_->setChecked(false);
    chapter_->setChecked(false);
    book_->setChecked(true);
    // The boxes are disabled after the ticks are set, so the user cannot widen the choice; nothing
    // in this class enables them again.
    for (QCheckBox* b : {article_, book_, chapter_, other_}) b->setEnabled(false);
}

bool LitFilterPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true consumes the key, so neither the edit nor its window also acts on
            // Enter; every other event goes on unchanged.
            emit startRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace reference
