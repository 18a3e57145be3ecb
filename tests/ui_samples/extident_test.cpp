// The external identifier on the identification page: its own save with the
// stored form, the uniqueness against the server ignoring case and blanks, the
// rights, and what the server itself refuses; the list's column and search; a
// scanned code through the list's "Find", reached with Ctrl+F from the main window.

#include "samplewindows.h"

#include "core/fmain.h"
#include "core/messages.h"
#include "samples/search/search_sql.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace samplestest;

namespace {

class ExtIdent : public SampleWindows {
protected:
    QString stored(const QString& id) { return scalar("select coalesce(ext_ident, '<null>') from samplet where sample_id=" + id); }
    // the identifier typed into the page of the open sample and its "Save ID" pressed
    void saveTyped(const QString& text)
    {
        user->prompter.clear();
        ident()->externalIdBox()->setText(text);
        press(ident()->page(), "Save ID");
    }
    // a statement the second session sends, or the SQLSTATE it failed with
    QString tried(const QString& sql)
    {
        try {
            admin().exec(sql);
            return QStringLiteral("ok");
        } catch (const db::DbError& e) {
            return e.sqlstate();
        }
    }
};

}  // namespace

TEST_F(ExtIdent, TheOwnSaveStoresTheBareFormAndRefusesATakenOne)
{
    const QString a = addSample("First");
    const QString b = addSample("Second");
    inEditor(a, [&] {
        ident()->nameBox()->setText("typed on the page, not saved");
        saveTyped("  IGSN: IEUHM0001 ");
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::recordSaved}));
        EXPECT_EQ(ident()->externalIdBox()->text(), "IEUHM0001");
    });
    EXPECT_EQ(stored(a), "IEUHM0001");
    EXPECT_EQ(scalar("select sample_name from samplet where sample_id=" + a), "First") << "the page's other fields are not saved";

    inEditor(b, [&] {
        EXPECT_EQ(ident()->externalIdBox()->text(), "") << "nothing of the previous sample";
        // the same key: case and blanks do not count
        saveTyped("ieuhm 0001");
        EXPECT_EQ(user->prompter.notices(), QStringList({"The external ID \"ieuhm 0001\" is already given to the sample \"First\"!"}));
        saveTyped("S12");
        EXPECT_EQ(user->prompter.notices(),
                  QStringList({"An external ID of the form \"S\" and digits is kept for the labels of samples without one!"}));
        saveTyped("Inv. 1987/12 O'Brien");
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::recordSaved}));
    });
    EXPECT_EQ(stored(b), "Inv. 1987/12 O'Brien");

    // saving its own identifier again is no clash; an empty field clears it
    inEditor(a, [&] {
        EXPECT_EQ(ident()->externalIdBox()->text(), "IEUHM0001");
        saveTyped("IEUHM0001");
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::recordSaved}));
        saveTyped("  ");
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::recordSaved}));
    });
    EXPECT_EQ(stored(a), "<null>");
}

TEST_F(ExtIdent, OnlyWhoMayChangeTheSampleSavesItAndANewSampleFirstNeedsItsRow)
{
    const QString a = addSample("Admin's");
    loginAs("viewer");
    inEditor(a, [&] {
        saveTyped("AB12");
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::noRight}));
    });
    loginAs("editor");  // right C, not the creator
    inEditor(a, [&] {
        saveTyped("AB12");
        EXPECT_EQ(user->prompter.notices(), QStringList({msg::noRight}));
    });
    EXPECT_EQ(stored(a), "<null>");
    loginAs("admin");
    inEditor(QString(), [&] { EXPECT_FALSE(ident()->externalIdSaveButton()->isEnabled()); });
    inEditor(a, [&] {
        EXPECT_TRUE(ident()->externalIdSaveButton()->isEnabled());
        saveTyped("AB12");
    });
    EXPECT_EQ(stored(a), "AB12");
}

TEST_F(ExtIdent, TheServerRefusesWhatTheCheckRefuses)
{
    const QString a = addSample("A");
    const QString b = addSample("B");
    ASSERT_EQ(tried("update samplet set ext_ident='Inv 1' where sample_id=" + a), "ok");
    struct Case {
        const char* value;
        const char* sqlstate;
    };
    for (const Case& c : std::vector<Case>{{"'inv1'", "23505"},
                                           {"'INV  1'", "23505"},
                                           {"' X1'", "23514"},
                                           {"'X1 '", "23514"},
                                           {"''", "23514"},
                                           {"'s 42'", "23514"},
                                           {"repeat('x', 61)", "23514"},
                                           {"'inv 2'", "ok"},
                                           {"null", "ok"}})
        EXPECT_EQ(tried(QStringLiteral("update samplet set ext_ident=%1 where sample_id=").arg(c.value) + b), c.sqlstate) << c.value;
}

TEST_F(ExtIdent, TheListShowsItAndTheSearchFindsItByPart)
{
    const QString a = addSample("Granite", 1, "ext_ident", "'IEUHM0001'");
    addSample("Basalt", 1, "ext_ident", "'Inv. 77'");
    addSample("Marble");
    inList([&] {
        EXPECT_EQ(shown("ext_ident"), QStringList({"", "Inv. 77", "IEUHM0001"}));
        samples::search::Criteria c;
        c.fields.insert("extid", "hm00");
        const samples::search::Built built = samples::search::build(c);
        list->openSearch(samples::search::searchSql(built, list->list_order));
        EXPECT_EQ(shown("sample_id"), QStringList({a}));
    });
}

TEST_F(ExtIdent, AScannedCodeOpensItsSampleAlsoThroughAnotherKeyboardLayout)
{
    const QString a = addSample("Granite", 1, "ext_ident", "'XYZ0012'");
    const QString b = addSample("Basalt");
    const QString c = addSample("Marble", 1, "ext_ident", "'IEUHM0001'");
    inList([&] {
        struct Case {
            QString typed, opens;
        };
        for (const Case& k : std::vector<Case>{
                 {"XYZ0012", a},
                 {"xyz 0012", a},  // case and blanks do not count
                 {"XZYöö12", a},   // a Hungarian layout
                 {"XZY0012", a},   // a German one
                 {"S" + b, b},     // no identifier: "S" and the key
                 {"s" + b, b},
                 {"IGSNÉIEUHMööö1", c},      // "IGSN:" through the Hungarian layout
                 {"10.58052-IEUHM0001", c},  // the DOI through the German one
                 {"S" + c, c},               // a label printed before it had its identifier
             }) {
            SCOPED_TRACE(k.typed.toStdString());
            QString opened;
            when<samples::Tsamplem2>("Tsamplem2", [&](samples::Tsamplem2* e) {
                opened = e->sampleId();
                e->reject();
            });
            user->prompter.clear();
            list->findBox()->setText(k.typed);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(list->findBox(), &enter);
            EXPECT_EQ(opened, k.opens);
            EXPECT_TRUE(user->prompter.notices().isEmpty());
            EXPECT_EQ(list->findBox()->text(), "") << "ready for the next scan";
        }
        for (const QString& unknown : {QStringLiteral("nothing"), QStringLiteral("S999999")}) {
            user->prompter.clear();
            list->findBox()->setText(unknown);
            EXPECT_FALSE(list->findCode(unknown));
            EXPECT_EQ(user->prompter.notices(), QStringList({"No sample has the code \"" + unknown + "\"!"}));
            EXPECT_EQ(list->findBox()->text(), unknown) << "kept for another try";
        }
    });
}

TEST_F(ExtIdent, CtrlFInTheMainWindowPutsTheCursorInFindWhereAScanOpensTheSample)
{
    const QString a = addSample("Granite", 1, "ext_ident", "'XYZ0012'");
    core::Tf_main main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    QWidget* focused = nullptr;
    QString opened;
    auto scan = [&](const QString& typed) {
        user->modal.on(QStringLiteral("Tsamplet2"), [&, typed](QDialog* d) {
            settle();
            focused = d->focusWidget();
            if (focused == list->findBox()) {
                when<samples::Tsamplem2>("Tsamplem2", [&](samples::Tsamplem2* e) {
                    opened = e->sampleId();
                    e->reject();
                });
                // the scanner types key by key (through the layout's letters), then Enter
                for (const QChar ch : typed)
                    QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
                QTest::keyClick(focused, Qt::Key_Return);
            }
            d->reject();
        });
    };
    scan(QStringLiteral("XZYöö12"));  // a US scanner on a Hungarian layout
    QTest::keyClick(&main, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(focused, list->findBox());
    EXPECT_EQ(opened, a);

    // the list opened as usual starts in its grid; Ctrl+F again finds "Find"
    focused = nullptr;
    opened.clear();
    scan(QStringLiteral("XYZ0012"));
    main.samplesButton()->click();
    EXPECT_EQ(focused, list->grid());
    EXPECT_EQ(opened, "");
    focused = nullptr;
    scan(QStringLiteral("XYZ0012"));
    main.activateWindow();  // back in the main window after the list closed
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(focused, list->findBox());
    EXPECT_EQ(opened, a);
    EXPECT_TRUE(user->prompter.notices().isEmpty());
}
