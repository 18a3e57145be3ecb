// An edit window closed with changes not saved: "Cancel", Escape and the title
// bar ask, and each answer ("Save", "Discard", "Keep editing") does what it says;
// without changes, or with a change typed back, nothing is asked.

#include "refwindows.h"

#include "core/messages.h"

#include <QApplication>
#include <QKeyEvent>

using namespace reftest;
using core::UnsavedChoice;
using reference::RefEdit;
using reference::RefList;

namespace {

enum class Way { Cancel,
                 Escape,
                 TitleBar };

void closeBy(Way way, RefEdit* e)
{
    switch (way) {
    case Way::Cancel: e->cancelButton()->click(); break;
    case Way::Escape: {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(e->valueEdit(0), &esc);  // from the field being typed in
        break;
    }
    case Way::TitleBar: e->close(); break;
    }
}

class Unsaved : public RefWindows {
protected:
    QString country(const QString& key)
    {
        return scalar(QStringLiteral("select orszag_nev from orszagt where orszag_kod=%1").arg(key));
    }
    // the country list with the row of key current, and "Edit" pressed
    void editCountry(const QString& key, std::function<void(RefEdit*)> handler)
    {
        browse(QStringLiteral("Torszagt"), [&](RefList* w) {
            ASSERT_TRUE(select(w, key));
            when<RefEdit>(QStringLiteral("Torszagmf"), handler);
            w->editButton()->click();
        });
    }
};

}  // namespace

TEST_F(Unsaved, EachWayOfClosingAsksAndEachAnswerDoesWhatItSays)
{
    struct Case {
        Way way;
        UnsavedChoice choice;
        bool staysOpen;
        const char* stored;
    };
    const Case cases[] = {
        {Way::Cancel, UnsavedChoice::Discard, false, "Alpha"},
        {Way::Escape, UnsavedChoice::Discard, false, "Alpha"},
        {Way::TitleBar, UnsavedChoice::Discard, false, "Alpha"},
        {Way::Cancel, UnsavedChoice::KeepEditing, true, "Alpha"},
        {Way::Escape, UnsavedChoice::KeepEditing, true, "Alpha"},
        {Way::TitleBar, UnsavedChoice::KeepEditing, true, "Alpha"},
        {Way::Cancel, UnsavedChoice::Save, false, "Alpha's new name"},
        {Way::Escape, UnsavedChoice::Save, false, "Alpha's new name"},
        {Way::TitleBar, UnsavedChoice::Save, false, "Alpha's new name"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        clear(QStringLiteral("orszagt"));
        const QString key = seed(QStringLiteral("insert into orszagt (orszag_nev) values (%1) returning orszag_kod"), QStringLiteral("Alpha"));
        user->prompter.clear();
        user->prompter.chooseOnClose(c.choice);
        if (c.choice != UnsavedChoice::Discard) user->prompter.answer(true);  // the window's own "save?" question
        editCountry(key, [&](RefEdit* e) {
            e->valueEdit(0)->setText(QStringLiteral("Alpha's new name"));
            closeBy(c.way, e);
            EXPECT_EQ(e->isVisible(), c.staysOpen);
            if (c.staysOpen) {
                EXPECT_EQ(e->valueEdit(0)->text(), "Alpha's new name");  // nothing typed is lost
                e->okButton()->click();                                  // and it can still be saved
                EXPECT_FALSE(e->isVisible());
            }
        });
        EXPECT_EQ(user->prompter.unsavedQuestions(), QStringList{msg::unsavedChanges});
        EXPECT_EQ(user->prompter.questions(), c.choice == UnsavedChoice::Discard ? QStringList{} : QStringList{msg::confirmSave});
        EXPECT_EQ(country(key), c.staysOpen ? "Alpha's new name" : c.stored);
    }
}

TEST_F(Unsaved, NothingIsAskedWithoutAChangeAndARefusedSaveKeepsTheWindowOpen)
{
    const QString key = seed(QStringLiteral("insert into orszagt (orszag_nev) values (%1) returning orszag_kod"), QStringLiteral("Alpha"));
    editCountry(key, [&](RefEdit* e) {
        closeBy(Way::Cancel, e);  // as opened
        EXPECT_FALSE(e->isVisible());
    });
    editCountry(key, [&](RefEdit* e) {
        e->valueEdit(0)->setText(QStringLiteral("Beta"));
        e->valueEdit(0)->setText(QStringLiteral("Alpha"));  // typed back
        closeBy(Way::TitleBar, e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(user->prompter.shown().empty());

    // "Save" runs the window's own checks: an emptied name is refused, and the
    // window stays open with what was typed
    user->prompter.chooseOnClose(UnsavedChoice::Save);
    editCountry(key, [&](RefEdit* e) {
        e->valueEdit(0)->clear();
        closeBy(Way::Cancel, e);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(user->prompter.notices(), QStringList{"Property 'Country' is missing!"});
        user->prompter.chooseOnClose(UnsavedChoice::Discard);
        closeBy(Way::Cancel, e);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(user->prompter.unsavedQuestions(), (QStringList{msg::unsavedChanges, msg::unsavedChanges}));
    EXPECT_EQ(country(key), "Alpha");
}
