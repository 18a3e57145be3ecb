#pragma once
// How notices and questions reach the user. The program shows them in the
// message window; tests install a scripted prompter that records the texts and
// gives prepared answers.

#include "core/history/recordguard.h"

#include <QString>

namespace core {

// the answer a question gives when the user only presses Enter
enum class Answer { Yes,
                    No };

// what to do with changes that were not saved when their window closes
enum class UnsavedChoice { Save,
                           Discard,
                           KeepEditing };

class Prompter {
public:
    virtual ~Prompter() = default;
    // a warning: something is missing, refused or failed; returns when the user closed it
    virtual void notice(const QString& text) = 0;
    // a yes/no question, "Yes" the default button; true only for "Yes"
    virtual bool question(const QString& text) = 0;

    // The same with the default button (what Enter alone answers) given. A prompter
    // that shows no default button may leave it to question().
    virtual bool ask(const QString& text, Answer preset)
    {
        (void)preset;
        return question(text);
    }
    // news of a success, which is no warning; a notice where a prompter has no other way
    virtual void information(const QString& text) { notice(text); }
    // save, discard or keep editing the changes of the window that is closing; a
    // prompter that cannot ask discards them, as closing did before it asked
    virtual UnsavedChoice unsaved(const QString& text)
    {
        (void)text;
        return UnsavedChoice::Discard;
    }
    // another user changed or deleted the record being saved: overwrite, reload,
    // keep editing or save as new (recordguard.h); a prompter that cannot ask keeps
    // editing, which loses nothing
    virtual ConcurrentChoice concurrent(const ConcurrentChange& change)
    {
        (void)change;
        return ConcurrentChoice::KeepEditing;
    }
};

}  // namespace core
