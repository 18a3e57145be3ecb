#pragma once
// The message window Tuzi: a notice ("Warning", "Ok"), news of a success
// ("Information", "Ok"), a question ("Confirmation", "Yes"/"No", Enter answering
// what the question presets) or the question about changes that were not saved
// ("Unsaved changes": "Save", "Discard", "Keep editing"). Closing it by the title
// bar answers no, and keeps editing.

#include "core/prompter.h"

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace core {

class Tuzi : public QDialog {
    Q_OBJECT
public:
    explicit Tuzi(QWidget* parent = nullptr);

    void showNotice(const QString& text);
    void showInformation(const QString& text);
    bool askQuestion(const QString& text, Answer preset = Answer::Yes);
    UnsavedChoice askUnsaved(const QString& text);

    // what is on show (for tests and tools)
    QString text() const;
    bool isQuestion() const { return mode_ == Mode::Question; }
    QPushButton* leftButton() const { return left_; }
    QPushButton* rightButton() const { return right_; }
    QPushButton* thirdButton() const { return third_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    enum class Mode { Notice,
                      Information,
                      Question,
                      Unsaved };
    void prepare(const QString& text, Mode mode, QPushButton* preset);

    QTextEdit* box_;
    QPushButton* left_;
    QPushButton* right_;
    QPushButton* third_;
    QPushButton* preset_ = nullptr;
    Mode mode_ = Mode::Notice;
    int answer_ = 0;  // 0: closed by the title bar or "No"; 1 left, 2 right, 3 third
};

// The prompter that shows the message window.
class TuziPrompter : public Prompter {
public:
    void notice(const QString& text) override;
    void information(const QString& text) override;
    bool question(const QString& text) override;
    bool ask(const QString& text, Answer preset) override;
    UnsavedChoice unsaved(const QString& text) override;
    ConcurrentChoice concurrent(const ConcurrentChange& change) override;
    Tuzi* window();

private:
    Tuzi* window_ = nullptr;
};

}  // namespace core
