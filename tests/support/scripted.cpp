/*
 * Stands in for the user in window tests. ScriptedPrompter logs every prompt into one ordered list
 * and answers each kind from its own queue, oldest first. ScriptedModal runs dialogs by objectName
 * through per-window handler queues. ScriptedUser installs the prompter, modal runner and browser
 * on construction and removes them on destruction, so it must outlive every window that prompts
 * during a test.
 */
#include "support/scripted.h"

#include "core/datam.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace testing_support {

void ScriptedPrompter::notice(const QString& text) { shown_.push_back({false, text, Prompt::Kind::Notice}); }

void ScriptedPrompter::information(const QString& text)
{
    shown_.push_back({false, text, Prompt::Kind::Information});
}

core::UnsavedChoice ScriptedPrompter::unsaved(const QString& text)
{
    shown_.push_back({false, text, Prompt::Kind::Unsaved});
    // An empty queue here is not a failure: the question is still logged and answered Discard.
    if (choices_.empty()) return core::UnsavedChoice::Discard;
    const core::UnsavedChoice c = choices_.front();
    choices_.pop_front();
    return c;
}

core::ConcurrentChoice ScriptedPrompter::concurrent(const core::ConcurrentChange& change)
{
    shown_.push_back({false, change.text(), Prompt::Kind::Concurrent});
    // The change is kept before the answer is chosen, so conflicts() lists it even when no choice
    // was scripted.
    conflicts_.push_back(change);
    if (conflictChoices_.empty()) {
        ADD_FAILURE() << "unexpected question about a concurrent change: " << change.text().toStdString();
        return core::ConcurrentChoice::KeepEditing;
    }
    const core::ConcurrentChoice c = conflictChoices_.front();
    conflictChoices_.pop_front();
    return c;
}

bool ScriptedPrompter::ask(const QString& text, core::Answer preset)
{
    // Every question is logged before it is answered, so a failing unexpected question still
    // appears in questions() and lastPreset().
    shown_.push_back({true, text, Prompt::Kind::Question, preset});
    // Queued answers take precedence over alwaysAnswer, which only covers questions once the queue
    // is empty. always_ is -1 until alwaysAnswer sets it.
    if (!answers_.empty()) {
        const bool a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (always_ >= 0) return always_ == 1;
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return false;
}

QStringList ScriptedPrompter::notices() const
{
    QStringList out;
    for (const auto& p : shown_)
        if (p.kind == Prompt::Kind::Notice || p.kind == Prompt::Kind::Information) out << p.text;
    return out;
}

QStringList ScriptedPrompter::informations() const
{
    QStringList out;
    for (const auto& p : shown_)
        if (p.kind == Prompt::Kind::Information) out << p.text;
    return out;
}

QStringList ScriptedPrompter::unsavedQuestions() const
{
    QStringList out;
    for (const auto& p : shown_)
        if (p.kind == Prompt::Kind::Unsaved) out << p.text;
    return out;
}

core::Answer ScriptedPrompter::lastPreset() const
{
    // The search runs from newest to oldest, stopping at the first entry that was a yes/no
    // question. The Yes fallback is only reached after recording a failure.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->question) return it->preset;
    ADD_FAILURE() << "no question was asked";
    return core::Answer::Yes;
}

QStringList ScriptedPrompter::questions() const
{
    QStringList out;
    for (const auto& p : shown_)
        if (p.question) out << p.text;
    return out;
}

QString ScriptedPrompter::lastNotice() const
{
    const QStringList n = notices();
    return n.isEmpty() ? QString() : n.last();
}

void ScriptedModal::on(const QString& windowName, Handler handler)
{
    handlers_[windowName].push_back(std::move(handler));
}

int ScriptedModal::pendingHandlers() const
{
    int n = 0;
    for (const auto& [name, q] : handlers_) n += int(q.size());
    return n;
}

int ScriptedModal::run(QDialog* window)
{
    const QString name = window->objectName();
    shown_ << name;
    // The result is preset to Rejected so that a handler that neither accepts nor rejects yields a
    // rejection.
    window->setResult(QDialog::Rejected);
    window->show();
    // Events are processed so the shown window is laid out before the handler inspects or clicks
    // it.
    QApplication::processEvents();
    auto it = handlers_.find(name);
    if (it == handlers_.end() || it->second.empty()) {
        if (!dismiss_) ADD_FAILURE() << "window shown without a scripted handler: " << name.toStdString();
        window->reject();
    } else {
        Handler h = std::move(it->second.front());
        it->second.pop_front();
        h(window);
        // This second processing lets queued signals from the handler's clicks reach the window
        // before its visibility is checked.
        QApplication::processEvents();
    }
    if (window->isVisible()) window->reject();  // the user closed it by its title bar
    return window->result();
}

ScriptedUser::ScriptedUser()
{
    core::dm().setPrompter(&prompter);
    core::setModalRunner(&modal);
    core::setUrlOpener(&browser);
}

ScriptedUser::~ScriptedUser()
{
    // The data manager may already be gone at teardown, so its prompter is cleared only if it
    // still exists.
    if (core::hasDm()) core::dm().setPrompter(nullptr);
    core::setModalRunner(nullptr);
    core::setUrlOpener(nullptr);
}

}  // namespace testing_support
