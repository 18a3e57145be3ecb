// The program's look on its text fields: a field narrower than the text the
// program puts into it shows the text's start, not its tail; what the user types
// keeps the cursor where the user is.

#include "core/look/look.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

TEST(ProgramLook, AFieldShowsTheStartOfTheTextTheProgramPutsIntoItAndTypingKeepsTheCursor)
{
    core::applyProgramLook();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;  // filled before the window is shown
    auto* after = new QLineEdit;   // filled while it is shown
    auto* typed = new QLineEdit;
    for (QLineEdit* e : {before, after, typed}) {
        e->setFixedWidth(60);
        layout->addWidget(e);
    }
    const QString url = QStringLiteral("https://example.org/reports/a-long-report-2019");
    before->setText(url);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(before->cursorPosition(), 0);

    after->setText(QStringLiteral("Administrator of the collection"));
    EXPECT_EQ(after->cursorPosition(), 0);
    after->setText(url);  // and again for the next record
    EXPECT_EQ(after->cursorPosition(), 0);

    QApplication::setActiveWindow(&window);
    typed->setFocus();
    QApplication::processEvents();
    if (!typed->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    typed->insert(QStringLiteral("typed by the user"));  // as keys typed into the field
    EXPECT_EQ(typed->text(), QStringLiteral("typed by the user"));
    EXPECT_EQ(typed->cursorPosition(), typed->text().size());
}
