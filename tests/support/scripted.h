#pragma once
// Scripted user for window tests: a prompter that records every notice and
// question and answers from a prepared list, a modal runner that shows a
// window, lets a prepared handler act on it as the user would, and returns the
// window's result, and a browser that records the addresses it is handed.

#include "core/modal.h"
#include "core/prompter.h"
#include "core/urlopener.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace testing_support {

struct Prompt {
    enum class Kind { Notice,
                      Information,
                      Question,
                      Unsaved,
                      Concurrent };
    bool question;  // a yes/no question
    QString text;
    Kind kind = Kind::Notice;
    core::Answer preset = core::Answer::Yes;  // a question's default button
};

class ScriptedPrompter : public core::Prompter {
public:
    void notice(const QString& text) override;
    void information(const QString& text) override;
    bool question(const QString& text) override { return ask(text, core::Answer::Yes); }
    bool ask(const QString& text, core::Answer preset) override;
    core::UnsavedChoice unsaved(const QString& text) override;
    core::ConcurrentChoice concurrent(const core::ConcurrentChange& change) override;

    // answers for the next questions, in order; with none left a question is a
    // test failure and is answered "No"
    void answer(bool yes) { answers_.push_back(yes); }
    void answers(std::initializer_list<bool> list) { answers_.insert(answers_.end(), list); }
    // every later question answered yes (or no) without failing
    void alwaysAnswer(bool yes) { always_ = yes ? 1 : 0; }
    // the choices for the next questions about unsaved changes, in order; with none
    // left such a question is recorded and answered "Discard", which is what closing
    // an edit window did before it asked
    void chooseOnClose(core::UnsavedChoice choice) { choices_.push_back(choice); }

    // the choices for the next questions about a concurrent change, in order; with
    // none left such a question is a test failure and keeps editing
    void chooseOnConflict(core::ConcurrentChoice choice) { conflictChoices_.push_back(choice); }
    // the concurrent changes shown, in order
    const std::vector<core::ConcurrentChange>& conflicts() const { return conflicts_; }

    const std::vector<Prompt>& shown() const { return shown_; }
    // notices and information, in the order shown
    QStringList notices() const;
    QStringList questions() const;
    QStringList informations() const;
    QStringList unsavedQuestions() const;
    // the preset (default button) of the last question
    core::Answer lastPreset() const;
    QString lastNotice() const;
    void clear()
    {
        shown_.clear();
        conflicts_.clear();
    }
    int pendingAnswers() const { return int(answers_.size()); }

private:
    std::vector<Prompt> shown_;
    std::deque<bool> answers_;
    std::deque<core::UnsavedChoice> choices_;
    std::deque<core::ConcurrentChoice> conflictChoices_;
    std::vector<core::ConcurrentChange> conflicts_;
    int always_ = -1;
};

class ScriptedModal : public core::ModalRunner {
public:
    using Handler = std::function<void(QDialog*)>;

    // the next showing of the window with this objectName runs the handler;
    // handlers of one window run in the order they were added
    void on(const QString& windowName, Handler handler);
    // windows with no handler left: close them at once (rejected) instead of failing
    void dismissUnexpected(bool on) { dismiss_ = on; }

    int run(QDialog* window) override;

    const QStringList& shownWindows() const { return shown_; }
    int pendingHandlers() const;

private:
    std::map<QString, std::deque<Handler>> handlers_;
    QStringList shown_;
    bool dismiss_ = false;
};

class ScriptedBrowser : public core::UrlOpener {
public:
    bool open(const QUrl& url) override
    {
        opened_ << url.toString(QUrl::FullyEncoded);
        return accepts_;
    }
    // whether the desktop takes the addresses (it does unless told otherwise)
    void accept(bool on) { accepts_ = on; }
    // every address handed over, fully encoded, in order
    const QStringList& opened() const { return opened_; }

private:
    QStringList opened_;
    bool accepts_ = true;
};

// Installs all three for the lifetime of the object.
class ScriptedUser {
public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedPrompter prompter;
    ScriptedModal modal;
    ScriptedBrowser browser;
};

}  // namespace testing_support
