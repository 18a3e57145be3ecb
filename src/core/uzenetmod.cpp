/*
 * A single modal, always-on-top box serves notices, information, yes/no questions and the
 * unsaved-changes choice. prepare() relabels three fixed buttons for the mode, shows or hides them
 * and picks the default one. exec() then blocks, and the result is read from answer_, which each
 * button's click sets to its position. TuziPrompter sends the Prompter calls to one shared window
 * obtained through Forms; the concurrent-change question goes to its own dialog.
 */
#include "core/uzenetmod.h"

#include "core/forms.h"
#include "core/history/concurrentdlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace core {

Tuzi::Tuzi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tuzi"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    box_ = new QTextEdit(this);
    box_->setReadOnly(true);
    box_->setFrameShape(QFrame::StyledPanel);
    box_->setObjectName(QStringLiteral("RichEdit1"));
    left_ = new QPushButton(this);
    right_ = new QPushButton(QStringLiteral("No"), this);
    third_ = new QPushButton(QStringLiteral("Keep editing"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Codes follow the button order: 1 for left, 2 for right, 3 for third. Only 1 accepts, and
    // answer_ stays 0 when the box is closed without a button.
    int code = 1;
    for (QPushButton* b : {left_, right_, third_}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, code] {
            answer_ = code;
            if (code == 1) accept();
            else reject();
        });
        ++code;
    }
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_, 1);
    layout->addLayout(buttons);
    setFixedSize(420, 200);
}

void Tuzi::prepare(const QString& text, Mode mode, QPushButton* preset)
{
    mode_ = mode;
    answer_ = 0;
    QString shown = text;
    // "\r\n" and a lone "\r" both become "\n", so a text written with "\r", as in runMessageLoop,
    // shows on separate lines.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box_->setPlainText(shown);
    switch (mode) {
    case Mode::Notice: setWindowTitle(QStringLiteral("Warning")); break;
    case Mode::Information: setWindowTitle(QStringLiteral("Information")); break;
    case Mode::Question: setWindowTitle(QStringLiteral("Confirmation")); break;
    case Mode::Unsaved: setWindowTitle(QStringLiteral("Unsaved changes")); break;
    }
    setAccessibleName(windowTitle());
    const bool notice = mode == Mode::Notice || mode == Mode::Information;
    left_->setText(notice ? QStringLiteral("Ok") : mode == Mode::Question ? QStringLiteral("Yes")
                                                                          : QStringLiteral("Save"));
    right_->setText(mode == Mode::Unsaved ? QStringLiteral("Discard") : QStringLiteral("No"));
    // Notices show only the left button, and the third appears only in the Unsaved mode, which
    // shows Save, Discard and Keep editing.
    right_->setVisible(!notice);
    third_->setVisible(mode == Mode::Unsaved);
    for (QPushButton* b : {left_, right_, third_}) {
        b->setAccessibleName(b->text());
        // Every default is cleared first, so the default from an earlier prompt does not stay set
        // beside the new one.
        b->setDefault(false);
    }
    // Enter answers what the question presets (a delete question: "No")
    preset_ = preset ? preset : left_;
    preset_->setDefault(true);
}

QString Tuzi::text() const { return box_->toPlainText(); }

void Tuzi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred on the screen the box is on, or on the primary screen when it has none yet.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    (preset_ ? preset_ : left_)->setFocus();
}

void Tuzi::showNotice(const QString& text)
{
    prepare(text, Mode::Notice, left_);
    exec();
}

void Tuzi::showInformation(const QString& text)
{
    prepare(text, Mode::Information, left_);
    exec();
}

bool Tuzi::askQuestion(const QString& text, Answer preset)
{
    prepare(text, Mode::Question, preset == Answer::No ? right_ : left_);
    exec();
    // Only the left button counts as yes; No, or closing the window (answer 0), gives false.
    return answer_ == 1;
}

UnsavedChoice Tuzi::askUnsaved(const QString& text)
{
    prepare(text, Mode::Unsaved, left_);
    exec();
    // Closing without a button leaves answer 0 and so gives KeepEditing, which loses nothing.
    return answer_ == 1 ? UnsavedChoice::Save : answer_ == 2 ? UnsavedChoice::Discard
                                                             : UnsavedChoice::KeepEditing;
}

Tuzi* TuziPrompter::window()
{
    // The window is made on first use and kept; later prompts relabel the same instance.
    if (!window_) window_ = Forms::ensure<Tuzi>(QStringLiteral("Tuzi"));
    return window_;
}

void TuziPrompter::notice(const QString& text) { window()->showNotice(text); }
void TuziPrompter::information(const QString& text) { window()->showInformation(text); }
bool TuziPrompter::question(const QString& text) { return window()->askQuestion(text); }
bool TuziPrompter::ask(const QString& text, Answer preset) { return window()->askQuestion(text, preset); }
UnsavedChoice TuziPrompter::unsaved(const QString& text) { return window()->askUnsaved(text); }
ConcurrentChoice TuziPrompter::concurrent(const ConcurrentChange& change) { return ConcurrentDialog::ask(change); }

}  // namespace core
