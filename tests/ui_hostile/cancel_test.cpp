// Cancelling a statement that runs long. After about two seconds the wait window
// offers "Cancel"; a click on it (or Escape) stops the statement on the server, the
// window that sent it shows a clear message and keeps what was typed, and the
// session works on. The clicks and keys are put into the window system's queue,
// as a real mouse and keyboard do, so they reach the program only through the
// wait loop's own event handling.

#include "hostile.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/wait/pwait2f.h"
#include "core/wait/pwait_procf.h"
#include "core/wait/pwaitform.h"
#include "reference/people/labormod.h"
#include "reference/people/szemelymod.h"
#include "support/testdb.h"

#include <libpq-fe.h>
#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using hostile::HostileFixture;

// a press and release in the middle of the widget, queued as the window system queues them
void queueClick(QWidget* w)
{
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPointF local = w->mapTo(w->window(), QPointF(w->rect().center()));
    const QPointF global = w->mapToGlobal(QPointF(w->rect().center()));
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void queueKey(QWidget* w, int key, const QString& text = {})
{
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, QEvent::KeyPress, key,
                                                                                         Qt::NoModifier, text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, QEvent::KeyRelease, key,
                                                                                         Qt::NoModifier, text);
}

// what the user saw of the offer at a moment of the wait
struct Seen {
    bool simpleUp = false, simpleOffers = false, barOffers = false;
};

Seen seeNow()
{
    return {core::pwait()->isVisible(), !core::pwait()->cancelButton()->isHidden(),
            !core::pwait2()->cancelButton()->isHidden()};
}

class Cancelling : public HostileFixture {
protected:
    // runs sql on the program's session; at 1 s and at 2.5 s notes what was shown,
    // and at 2.5 s lets act do what the user does; returns the failure's SQLSTATE
    // ("" when it ran through) and how long it took
    QString runLong(const QString& sql, const std::function<void()>& act, qint64* ms = nullptr)
    {
        QTimer::singleShot(1000, [this] { early = seeNow(); });
        QTimer::singleShot(2500, [this, act] {
            offered = seeNow();
            act();
        });
        QElapsedTimer clock;
        clock.start();
        QString state;
        try {
            dm->conn().exec(sql);
        } catch (const db::DbError& e) {
            state = e.sqlstate();
            message = core::Tdm::hibauzi(e);
        }
        if (ms) *ms = clock.elapsed();
        return state;
    }
    // the program's session works and holds no transaction
    void expectSessionUsable()
    {
        EXPECT_EQ(dm->conn().open(QStringLiteral("select 41 + 1 as x")).text(0, 0), "42");
        EXPECT_EQ(PQtransactionStatus(dm->conn().handle()), PQTRANS_IDLE);
        EXPECT_FALSE(dm->conn().transactionAborted());
    }
    Seen early, offered;
    QString message;
};

TEST_F(Cancelling, AClickOnCancelAfterTwoSecondsStopsTheStatementAndTheSessionWorksOn)
{
    qint64 ms = 0;
    const QString state = runLong(
        QStringLiteral("select pg_sleep(60)"), [] { queueClick(core::pwait()->cancelButton()); }, &ms);
    EXPECT_EQ(state, "57014");
    EXPECT_EQ(message, msg::statementCancelled);
    EXPECT_LT(ms, 10000);
    // nothing before two seconds; then the simple wait window, shown for the offer
    EXPECT_FALSE(early.simpleUp || early.simpleOffers);
    EXPECT_TRUE(offered.simpleUp && offered.simpleOffers);
    // gone with the statement
    EXPECT_FALSE(core::pwait()->isVisible());
    EXPECT_TRUE(core::pwait()->cancelButton()->isHidden());
    expectSessionUsable();

    // a statement that ends on its own within the two seconds offers nothing
    QTimer::singleShot(300, [this] { early = seeNow(); });
    dm->conn().exec(QStringLiteral("select pg_sleep(0.6)"));
    EXPECT_FALSE(early.simpleUp || early.simpleOffers);
}

TEST_F(Cancelling, EscapeCancelsUnderTheProcessIndicatorAndTypingElsewhereIsDropped)
{
    // a window of the program with keyboard focus, as an editor would have
    QLineEdit other;
    other.show();
    other.activateWindow();
    settle(50);
    core::pwaitProc()->indit();
    const QString state = runLong(QStringLiteral("select pg_sleep(60)"), [&] {
        queueKey(&other, Qt::Key_X, QStringLiteral("x"));
        queueClick(&other);
        queueKey(&other, Qt::Key_Escape);
    });
    core::pwaitProc()->leallit();
    EXPECT_EQ(state, "57014");
    // the process indicator offered it, the simple window stayed away
    EXPECT_FALSE(early.barOffers);
    EXPECT_TRUE(offered.barOffers);
    EXPECT_FALSE(offered.simpleUp);
    // input meant for a window in the middle of its work did not reach it
    settle(50);
    EXPECT_EQ(other.text(), "");
    expectSessionUsable();
}

TEST_F(Cancelling, AModalWindowDoesNotBlockTheClickOnCancel)
{
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    settle(50);
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    const QString state = runLong(QStringLiteral("select pg_sleep(60)"), [] { queueClick(core::pwait()->cancelButton()); });
    EXPECT_EQ(state, "57014");
    expectSessionUsable();
}

TEST_F(Cancelling, ASaveBlockedByAnotherUsersLockIsCancelledKeepsTheTextAndSavesOnceTheLockIsGone)
{
    const QString country = scalar(QStringLiteral("insert into orszagt (orszag_nev) values ('Land') returning orszag_kod"));
    const QString city = scalar(QStringLiteral("insert into varost (varos_nev) values ('Town') returning varos_kod"));
    const QString id = scalar(QStringLiteral("insert into labort (labor_nev,orszag_kod,iranyitosz,varos_kod,utca_hazsz,letre_user,"
                                             "letre_dat) values ('Museum',%1,'1111',%2,'Main 1',(select user_id from users where "
                                             "user_name='admin'),now()) returning labor_kod")
                                  .arg(country, city));
    // another user holds the row
    admin().exec(QStringLiteral("begin; select 1 from labort where labor_kod=%1 for update").arg(id));

    auto* editor = core::Forms::get<reference::Tlaborm>(QStringLiteral("Tlaborm"));
    editor->setId(id);
    const QString typed = QStringLiteral("Typed while the row was locked");
    bool kept = false;
    QStringList afterCancel;
    scripted().prompter.alwaysAnswer(true);
    whenShown<reference::Tlaborm>(QStringLiteral("Tlaborm"), [&](reference::Tlaborm* p) {
        p->name()->setText(typed);
        QTimer::singleShot(2500, [] { queueClick(core::pwait()->cancelButton()); });
        QElapsedTimer clock;
        clock.start();
        p->saveButton()->click();
        EXPECT_LT(clock.elapsed(), 10000);
        afterCancel = scripted().prompter.notices();
        kept = p->isVisible() && p->name()->text() == typed;
        expectSessionUsable();
        admin().exec(QStringLiteral("rollback"));
        scripted().prompter.clear();
        p->saveButton()->click();
        p->close();
    });
    core::showModal(editor);
    EXPECT_EQ(afterCancel, QStringList{msg::statementCancelled});
    EXPECT_TRUE(kept);
    EXPECT_EQ(scripted().prompter.notices(), QStringList{msg::recordSaved});
    EXPECT_EQ(scalar(QStringLiteral("select labor_nev from labort where labor_kod=") + id), typed);
}

TEST_F(Cancelling, ATransactionCancelledWhileWaitingForALockLeavesNoAbortedTransaction)
{
    const QString country = scalar(QStringLiteral("insert into orszagt (orszag_nev) values ('Land') returning orszag_kod"));
    const QString city = scalar(QStringLiteral("insert into varost (varos_nev) values ('Town') returning varos_kod"));
    const QString id = scalar(QStringLiteral("insert into szemelyt (nem,fokozat,firstname,lastname,middle,munkakor,orszag_kod,"
                                             "iranyitosz,varos_kod,utca_hazsz,osszefogl,letre_user,letre_dat) values "
                                             "('Mr.','Dr.','Ann','Kis','M','Curator',%1,'1111',%2,'Main 1','',(select user_id "
                                             "from users where user_name='admin'),now()) returning nev_kod")
                                  .arg(country, city));
    admin().exec(QStringLiteral("begin; select 1 from szemelyt where nev_kod=%1 for update").arg(id));

    auto* editor = core::Forms::get<reference::Tszemelym>(QStringLiteral("Tszemelym"));
    editor->setId(id);
    bool kept = false;
    QStringList afterCancel;
    scripted().prompter.alwaysAnswer(true);
    whenShown<reference::Tszemelym>(QStringLiteral("Tszemelym"), [&](reference::Tszemelym* p) {
        p->firstName()->setText(QStringLiteral("Anna"));
        QTimer::singleShot(2500, [] { queueClick(core::pwait()->cancelButton()); });
        p->okButton()->click();
        afterCancel = scripted().prompter.notices();
        kept = p->isVisible() && p->firstName()->text() == QLatin1String("Anna");
        expectSessionUsable();
        admin().exec(QStringLiteral("rollback"));
        scripted().prompter.clear();
        p->okButton()->click();
    });
    core::showModal(editor);
    EXPECT_EQ(afterCancel, QStringList{msg::statementCancelled});
    EXPECT_TRUE(kept);
    EXPECT_EQ(scalar(QStringLiteral("select firstname from szemelyt where nev_kod=") + id), "Anna");
}

}  // namespace
