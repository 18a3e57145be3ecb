// The main window: the notice board and its rights, the menus and their openers,
// the maintainer's item, the update offer, the footer, the About window.

#include "core/about.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/noticeboard.h"
#include "core/openers.h"
#include "core/startup.h"
#include "core/uzenetm.h"
#include "fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Collects the plain text of each board entry in the board's order, so a test can compare the
// whole list in one expectation.
QStringList texts(const core::NoticeBoard* b)
{
    QStringList out;
    for (const auto& e : b->entries()) out << e.text->toPlainText();
    return out;
}

// Sends a WindowActivate event straight to the widget, so the window's activation handling runs
// without relying on the window manager to focus it.
void activate(QWidget* w)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &e);
}

// counts the showings of windows opened through the registry; unregisters them at the end
struct FakeOpeners {
    // Each registered opener only appends its own name to opened, so a test sees which windows
    // would have shown and in what order. The lambda captures this, so the object must outlive
    // every trigger of those entries.
    explicit FakeOpeners(const QStringList& names) : names_(names)
    {
        for (const QString& n : names) core::registerOpener(n, [this, n] { opened << n; });
    }
    // Unregisters the same names when the object goes away, so no later test reaches an opener
    // whose captured object no longer exists.
    ~FakeOpeners()
    {
        for (const QString& n : names_) core::unregisterOpener(n);
    }
    QStringList opened;

private:
    // Kept apart from opened, which tests clear, so the destructor still has every name it must
    // unregister.
    QStringList names_;
};

}  // namespace

class MainWindow : public CoreWindows {
protected:
    // Creates a user with the given rights letters and a fixed password, then hides the main
    // window so that logging in shows it afresh. Returns the new user's id so tests can insert
    // rows written by that user. A failed login is reported, but the test goes on.
    int enter(const QString& name, const QString& rights, const QString& fullName = QStringLiteral("Kiss Anna"))
    {
        const int id = addUser(name, QStringLiteral("pw"), rights, fullName);
        main->hide();
        EXPECT_TRUE(logIn(name, QStringLiteral("pw")));
        return id;
    }
    core::NoticeBoard* board() { return main->board(); }
    // Counts every row of uzenofal, including rows marked deleted, so it measures what is stored
    // rather than what the board shows.
    int messages() { return scalar(QStringLiteral("select count(*) from uzenofal")).toInt(); }
};

TEST_F(MainWindow, NoticeBoardNewestFirstWithHeadersSizedToTheirLines)
{
    const int anna = enter("anna", "D");
    EXPECT_TRUE(board()->entries().empty());
    EXPECT_TRUE(board()->refreshButton()->isEnabled());  // an empty board is a successful load

    // One statement serves every row: the author id is formatted into the text, and the text, date
    // and mark are bound on each call.
    const QString insert = QStringLiteral("insert into uzenofal (iro,uzenet,datum,torolt) values (%1, :t, :d, :x)").arg(anna);
    admin().exec(insert, {{"t", "first"}, {"d", "2024-01-01 10:00:00"}, {"x", false}});
    admin().exec(insert, {{"t", "one\ntwo\nthree\nfour\nfive"}, {"d", "2024-01-02 11:30:00"}, {"x", false}});
    admin().exec(insert, {{"t", "third"}, {"d", "2024-01-03 09:05:07"}, {"x", false}});
    admin().exec(insert, {{"t", "deleted"}, {"d", "2024-01-04 00:00:00"}, {"x", true}});
    admin().exec(insert, {{"t", "unmarked"}, {"d", "2024-01-05 00:00:00"}, {"x", db::Value()}});  // a null mark hides it too
    board()->refreshButton()->click();

    // Of the five rows, only the three with a false mark appear, newest date first: 01-03, then
    // 01-02, then 01-01.
    EXPECT_EQ(texts(board()), (QStringList{"third", "one\ntwo\nthree\nfour\nfive", "first"}));
    const auto& e = board()->entries();
    ASSERT_EQ(e.size(), 3u);
    // A header is a leading space, the author's full name, " - " and the date as year.month.day
    // with seconds.
    EXPECT_EQ(e[0].header->text(), " Kiss Anna - 2024.01.03 09:05:07");
    EXPECT_EQ(e[2].header->text(), " Kiss Anna - 2024.01.01 10:00:00");
    // One text line is the font height plus one pixel. Text boxes are sized in whole lines, so the
    // five-line message is 5 * line high.
    const int line = board()->fontMetrics().height() + 1;
    EXPECT_EQ(board()->lineHeight(), line);
    EXPECT_EQ(e[0].text->height(), line);
    EXPECT_EQ(e[1].text->height(), 5 * line);
    QApplication::processEvents();  // new entries show once the event loop runs
    // Forces the scroll area's content layout to place its children now, so the positions checked
    // below are final.
    board()->list()->widget()->layout()->activate();
    for (const auto& entry : e) {
        EXPECT_EQ(entry.header->height(), 20);
        EXPECT_EQ(entry.text->y(), entry.header->y() + 20);  // each header right above its text
        // The delete button starts 40 pixels before the header's right edge.
        EXPECT_EQ(entry.header->deleteButton()->x(), entry.header->width() - 40);
        EXPECT_TRUE(entry.text->isReadOnly());
    }
    // The newest entry is placed above the next one.
    EXPECT_LT(e[0].header->y(), e[1].header->y());

    // a long line wraps in a narrow board, and its box grows so that nothing is cut off
    admin().exec(insert, {{"t", QString("a rather long message about thin sections ").repeated(6)}, {"d", "2024-02-01 00:00:00"}, {"x", false}});
    // Leaves the maximized state and narrows the window to 520 pixels so the long message has to
    // wrap. Events are processed so the new width reaches the board before the reload.
    main->showNormal();
    main->resize(520, 600);
    QApplication::processEvents();
    board()->refreshButton()->click();
    QApplication::processEvents();
    const QTextEdit* longOne = board()->entries()[0].text;
    // The repeated sentence is far wider than the board, so it takes more than two lines. Its
    // height stays a multiple of the line height and is never below the laid-out document's
    // height.
    EXPECT_GT(longOne->height(), 2 * line);
    EXPECT_EQ(longOne->height() % line, 0);
    EXPECT_LE(longOne->document()->size().height(), longOne->height());
}

TEST_F(MainWindow, AddAndDeleteFollowTheRights)
{
    // One row per rights string, saying whether that user may add a message and whether they may
    // delete one.
    struct Case {
        const char* rights;
        bool mayAdd, mayDelete;
    };
    // "C" and "D" allow adding, and only "D" also allows deleting. "A" and "B" get the no-right
    // notice for both. The lower-case "cd" is treated like "D".
    const std::vector<Case> cases = {{"A", false, false}, {"B", false, false}, {"C", true, false}, {"D", true, true}, {"cd", true, true}};
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("user%1").arg(++n);
        // Each case logs in as a new user, so its message gets its own author id.
        const int id = enter(name, c.rights);
        user->prompter.clear();
        const int before = messages();
        // When adding is allowed, the message window must appear and use up this handler;
        // pendingHandlers confirms that after the click.
        if (c.mayAdd)
            user->modal.on("Tuzenetm", [](QDialog* w) {
                auto* m = static_cast<core::Tuzenetm*>(w);
                EXPECT_TRUE(m->textField()->toPlainText().isEmpty());  // emptied on every showing
                m->textField()->setPlainText("Hello\nfrom the lab");
                m->writeButton()->click();
            });
        board()->addButton()->click();
        // Users without the add right leave the row count unchanged and get exactly one no-right
        // notice.
        EXPECT_EQ(messages(), before + (c.mayAdd ? 1 : 0)) << c.rights;
        EXPECT_EQ(user->prompter.notices(), c.mayAdd ? QStringList() : QStringList{msg::noRight}) << c.rights;
        EXPECT_EQ(user->modal.pendingHandlers(), 0);
        if (c.mayAdd) {
            EXPECT_EQ(scalar(QStringLiteral("select uzenet from uzenofal where iro=%1").arg(id)), "Hello\nfrom the lab");
            EXPECT_EQ(texts(board()).value(0), "Hello\nfrom the lab");  // reloaded: the new one on top
        }

        // The first two users never added a message, so the board may be empty and there is no
        // delete button to press.
        if (board()->entries().empty()) continue;
        user->prompter.clear();
        const int count = messages();
        // The prompter answers the two confirmation questions in order: false for the first, true
        // for the second.
        if (c.mayDelete) user->prompter.answers({false, true});
        board()->entries()[0].header->deleteButton()->click();  // "No": stays
        if (c.mayDelete) {
            EXPECT_EQ(messages(), count);
            board()->entries()[0].header->deleteButton()->click();  // "Yes": gone
            EXPECT_EQ(messages(), count - 1);
            EXPECT_EQ(user->prompter.questions(), (QStringList{msg::confirmDelete, msg::confirmDelete}));
            // The row is removed from the table, so the board again shows every stored message:
            // count - 1 entries.
            EXPECT_EQ(int(board()->entries().size()), count - 1);
        } else {
            EXPECT_EQ(messages(), count) << c.rights;
            EXPECT_EQ(user->prompter.notices(), QStringList{msg::noRight}) << c.rights;
            EXPECT_TRUE(user->prompter.questions().isEmpty());
        }
    }
}

TEST_F(MainWindow, MessageWindowStoresEmptyTextAndKeepsTheTextOnFailure)
{
    enter("anna", "C");
    // Pressing write without typing stores a row with empty text rather than refusing it.
    user->modal.on("Tuzenetm", [](QDialog* w) { static_cast<core::Tuzenetm*>(w)->writeButton()->click(); });
    board()->addButton()->click();
    EXPECT_EQ(scalar("select count(*) from uzenofal where uzenet=''"), "1");

    // Points the session at a user id that is absent from the database, so the insert breaks the
    // foreign key from author to user.
    dm->current_user_id = 999999;  // an author the server does not know: refused
    bool stayedOpen = false;
    user->modal.on("Tuzenetm", [&](QDialog* w) {
        auto* m = static_cast<core::Tuzenetm*>(w);
        m->textField()->setPlainText("keep me");
        m->writeButton()->click();
        // Recorded inside the handler: after a failed write the window must still be open and
        // still hold the typed text, ready for another try. Cancel then closes it.
        stayedOpen = m->isVisible() && m->textField()->toPlainText() == "keep me";
        m->cancelButton()->click();
    });
    board()->addButton()->click();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(user->prompter.notices().size(), 1);
    // The database's own error text reaches the notice.
    EXPECT_TRUE(user->prompter.notices()[0].contains("violates foreign key constraint")) << user->prompter.notices()[0].toStdString();
    // Only the empty message from the first write is stored.
    EXPECT_EQ(messages(), 1);
}

TEST_F(MainWindow, FailedLoadLeavesRefreshDisabledUntilTheNextGoodOne)
{
    const int anna = enter("anna", "D");
    admin().exec(QStringLiteral("insert into uzenofal (iro,uzenet) values (%1,'hi')").arg(anna));
    // Renaming the mark column makes the board's query fail, which gives a failed load without
    // touching the stored row.
    admin().exec("alter table uzenofal rename column torolt to torolt_old");
    user->prompter.clear();
    // A failed reload returns false, shows one notice, empties the list and disables refresh.
    EXPECT_FALSE(board()->reload());
    EXPECT_EQ(user->prompter.notices().size(), 1);
    EXPECT_TRUE(board()->entries().empty());
    EXPECT_FALSE(board()->refreshButton()->isEnabled());
    admin().exec("alter table uzenofal rename column torolt_old to torolt");
    // With the column restored, the same reload succeeds and enables refresh again.
    EXPECT_TRUE(board()->reload());
    EXPECT_TRUE(board()->refreshButton()->isEnabled());
    EXPECT_EQ(texts(board()), QStringList{"hi"});
}

TEST_F(MainWindow, MenusOpenTheirWindowsAfterTheRightsCheck)
{
    // text, window, whether the item checks "ABCD"
    struct Item {
        const char* text;
        const char* window;
        bool checked;
    };
    // The list order is the menu order. The "Tmeres_modszer" entry's menu text differs from its
    // item text here, so the expected menu texts swap that label in.
    const std::vector<Item> items = {
        {"City", "Tvarost", true},
        {"Country", "Torszagt", true},
        {"People", "Tszemelyt", true},
        {"Institution", "Tlabort", true},
        {"Boundary Shape", "Tboundt", true},
        {"Fabric", "Tfabrict", true},
        {"Fabric Type", "Tfabtypet", true},
        {"Color", "Tcolort", true},
        {"Methods", "Tmetodt", true},
        {"Locality", "Tloc_fa", true},
        {"Minerals", "Tjarulekt", true},
        {"Element", "Telemt", true},
        {"Artefact", "Tartt", true},
        {"Literature", "Tlitt", true},
        {"Methods-Elements", "Tmet_elem_mt", true},
        {"Conservation", "Tkonzt", true},
        {"Journal", "Tjournalt", true},
        {"Geological Units", "Tgeo_un", false},
        {"Geological Time", "Tkorok", false},
        {"Metamorphic grade", "Tmgrade", false},
        {"Minaralogic Inv", "Tmeres_modszer", true},
        {"Isotops", "TIsotops", false},
        {"RAL", "Tralt", false},
        {"Munsell", "Tmunsellt", false},
    };
    QStringList menuTexts;
    for (QAction* a : main->basicDataMenu()->actions()) menuTexts << a->text();
    QStringList want;
    for (const Item& i : items) want << (QString(i.window) == "Tmeres_modszer" ? "Measurement methode" : i.text);
    EXPECT_EQ(menuTexts, want);
    EXPECT_EQ(main->samplesButton()->text(), "  Samples");
    EXPECT_EQ(main->basicDataButton()->text(), "  Basic data");
    EXPECT_EQ(main->optionsButton()->text(), " Options");
    EXPECT_EQ(main->exitButton()->text(), "Exit");
    // The basic data, options and exit buttons open their menus on the first press, without a
    // separate arrow.
    for (QToolButton* b : {main->basicDataButton(), main->optionsButton(), main->exitButton()})
        EXPECT_EQ(b->popupMode(), QToolButton::InstantPopup);

    // This login runs the rights and registry checks while no opener is registered.
    enter("viewer", "A");
    // nothing registered yet: present but disabled
    for (const Item& i : items) EXPECT_FALSE(main->action(main->basicDataMenu(), i.text)->isEnabled()) << i.text;
    EXPECT_FALSE(main->samplesButton()->isEnabled());
    EXPECT_FALSE(main->action(main->basicDataMenu(), "Measurement methode")->isEnabled());

    // The samples window comes first because its button is pressed first; the menu entries then
    // follow in list order, which is also the expected order of openings.
    QStringList names{"Tsamplet2"};
    for (const Item& i : items) names << i.window;
    FakeOpeners openers(names);
    // Emitting aboutToShow directly runs the enabling check again without popping up the menu.
    emit main->basicDataMenu()->aboutToShow();  // checked again whenever the menu opens
    for (const Item& i : items) EXPECT_TRUE(main->action(main->basicDataMenu(), i.text)->isEnabled()) << i.text;
    main->hide();
    main->show();  // and at every showing
    EXPECT_TRUE(main->samplesButton()->isEnabled());

    // rights "A" open everything
    main->samplesButton()->click();
    for (const Item& i : items) main->action(main->basicDataMenu(), i.text)->trigger();
    EXPECT_EQ(openers.opened, names);
    EXPECT_TRUE(user->prompter.notices().isEmpty());

    // without any letter only the unchecked items open
    dm->rights.clear();
    openers.opened.clear();
    user->prompter.clear();
    main->samplesButton()->click();
    QStringList unchecked;
    // Starts at one because the samples button is refused too, then adds one for each checked
    // entry: 18 checked entries give 19 notices.
    int refusals = 1;
    for (const Item& i : items) {
        main->action(main->basicDataMenu(), i.text)->trigger();
        if (i.checked) ++refusals;
        else unchecked << i.window;
    }
    EXPECT_EQ(openers.opened, unchecked);
    // Builds a list holding refusals copies of the no-right notice.
    EXPECT_EQ(user->prompter.notices(), QStringList(QList<QString>(refusals, msg::noRight)));
}

TEST_F(MainWindow, FrissitoOnlyForTheMaintainerExactly)
{
    FakeOpeners openers({"Tfrissit"});
    // Takes the name from the main window class, so the test follows whatever name it holds.
    const QString maintainer = core::Tf_main::maintainerName();
    addUser(maintainer, "pw", "D");
    // Users whose names differ from the maintainer's only in letter case exist with the same
    // password, so a case-insensitive comparison would show the item to them too.
    addUser(maintainer.toUpper(), "pw", "D");
    addUser(maintainer.left(1).toUpper() + maintainer.mid(1), "pw", "D");
    addUser("anna", "pw", "D");
    const std::vector<std::pair<QString, bool>> cases = {
        {maintainer, true},
        {QStringLiteral("  ") + maintainer, true},  // the stored name counts, not the typed one
        {maintainer.toUpper(), false},
        {maintainer.left(1).toUpper() + maintainer.mid(1), false},
        {"anna", false},
    };
    // Each case logs in through the hidden main window, so the item's visibility is decided again
    // at every login.
    for (const auto& [typed, visible] : cases) {
        main->hide();
        ASSERT_TRUE(logIn(typed, "pw"));
        QAction* item = main->action(main->optionsMenu(), "Frissito");
        EXPECT_EQ(item->isVisible(), visible) << typed.toStdString();
        if (visible) {
            item->trigger();
            EXPECT_EQ(openers.opened, QStringList{"Tfrissit"});
            openers.opened.clear();
        }
    }
    QStringList options;
    for (QAction* a : main->optionsMenu()->actions()) options << a->text();
    // The empty text is the separator before About.
    EXPECT_EQ(options, (QStringList{"Change password", "Frissito", "Database backup", "", "About"}));
    QStringList exits;
    for (QAction* a : main->exitMenu()->actions()) exits << a->text();
    EXPECT_EQ(exits, (QStringList{"Logout", "Exit"}));
}

TEST_F(MainWindow, UpdateOfferOncePerShowingOnTheFirstActivation)
{
    FakeOpeners openers({"Tfrissle"});
    enter("anna", "C");  // whatever activations the platform sent: no update, no offer
    EXPECT_TRUE(openers.opened.isEmpty());
    // With an update available, each showing offers it once, at the first activation; the second
    // activate in the same showing opens nothing more.
    dm->update_available = true;
    for (int showing = 1; showing <= 2; ++showing) {
        main->hide();
        main->show();
        QApplication::processEvents();
        activate(main);
        activate(main);
        // One offer per showing: one after the first showing, two after the second.
        EXPECT_EQ(openers.opened.size(), showing);
        EXPECT_TRUE(main->activated());
    }
    // With no update available, a new showing and activation open nothing, so the count stays at
    // two.
    dm->update_available = false;
    main->hide();
    main->show();
    activate(main);
    EXPECT_EQ(openers.opened.size(), 2);
}

TEST_F(MainWindow, FooterShowsVersionBesideItsCaptionAndTheUser)
{
    enter("anna", "C", "Kiss Anna");
    EXPECT_EQ(main->windowTitle(), "Saxora");
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->productLabel()->text(), "Saxora");
    EXPECT_EQ(main->versionCaption()->text(), "version:");
    EXPECT_EQ(main->versionLabel()->text(), "1.7.1.2");
    EXPECT_EQ(main->userLabel()->text(), "user: Kiss Anna");
    // Lays out the central widget now so the footer geometry read below is final.
    main->centralWidget()->layout()->activate();
    const QRect caption = main->versionCaption()->geometry();
    // The version label starts two pixels right of the caption's right edge.
    EXPECT_EQ(main->versionLabel()->x(), caption.x() + caption.width() + 2);
    const QWidget* footer = main->userLabel()->parentWidget();
    // geometry().right() is x + width - 1, so the user label ends two pixels inside the footer's
    // right edge.
    EXPECT_EQ(main->userLabel()->geometry().right(), footer->width() - 1 - 2);
    EXPECT_TRUE(main->userLabel()->alignment() & Qt::AlignRight);
}

TEST_F(MainWindow, AboutShowsTheIconTheVersionAndWhereTheProgramIsConnected)
{
    // Sets the application's icon, desktop name and version; without this, the icon and version
    // checks would see Qt's defaults.
    core::setProgramIdentity();  // what main() does first
    enter("anna", "A");
    // every window carries the program's icon, in the desktop theme's sizes
    const QIcon icon = main->windowIcon();
    // At each size the icon must hold a real image of exactly that size, and its centre pixel must
    // be nearly opaque.
    for (int size : {16, 32, 48, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
        ASSERT_EQ(drawn.size(), QSize(size, size)) << "the picture itself is there, not only its name";
        EXPECT_GT(qAlpha(drawn.pixel(size / 2, size / 2)), 200) << size;
    }
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.saxora.Saxora");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "1.7.1.2");

    QString version, details;
    bool iconShown = false;
    // The handler reads the labels while the About dialog is open and closes it with OK, so the
    // trigger call returns.
    user->modal.on("AboutBox", [&](QDialog* w) {
        auto* about = static_cast<core::AboutBox*>(w);
        version = about->versionLabel()->text();
        details = about->detailsLabel()->text();
        iconShown = !about->windowIcon().isNull();
        about->okButton()->click();
    });
    main->action(main->optionsMenu(), "About")->trigger();
    EXPECT_EQ(user->modal.pendingHandlers(), 0) << "About opened its window";
    EXPECT_EQ(version, "Version 1.7.1.2");
    EXPECT_TRUE(details.contains(QStringLiteral("Qt ") + qVersion())) << details.toStdString();
    EXPECT_TRUE(details.contains("PostgreSQL client library")) << details.toStdString();
    // The details name the database of the current connection.
    EXPECT_TRUE(details.contains(QStringLiteral("Database ") + dm->conn().settings().database)) << details.toStdString();
    EXPECT_TRUE(iconShown);
}
