/*
 * Builds the login window and carries out a login against the users table. belep() looks the user
 * up and inserts an audit row into belepesek inside a transaction that auditKey commits. It keeps
 * that row's key in login_id and later stamps the row refused or accepted. On success it stores
 * the user's name, id and rights letters in the data module, asks whether a newer version is
 * published for the user and shows the main window. showEvent centres the window and defers
 * checkConnection(), and closeEvent announces the program's end once per showing.
 */
#include "core/loginform.h"

#include "core/datam.h"
#include "core/fmain.h"
#include "core/forms.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/look/style.h"
#include "core/messages.h"
#include "core/version.h"
#include "core/wait/pwait_procf.h"
#include "core/workstation.h"
#include "db/sqltext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

namespace loginsql {

QString userWithPassword(const QString& trimmedName)
{
    // teljnev is the text the main window shows after "user: " on success.
    return QStringLiteral("select user_id,user_name,password,teljnev from users where user_name=") + db::quote(trimmedName) + QStringLiteral(" and password=md5(:par)");
}

QString userWithoutPassword(const QString& trimmedName)
{
    // The branch for an empty password: only accounts whose password column is null match.
    return QStringLiteral("select user_id,user_name,teljnev from users where user_name=") + db::quote(trimmedName) + QStringLiteral(" and password isnull");
}

const QString auditInsert = QStringLiteral(
    "begin; insert into belepesek (belep,username,ip_cim,mac,win_ver,win_nyelv) values (now(),:par2,:par3,:par4,:par5,:par6) ");
const QString auditInsertShort = QStringLiteral("begin; insert into belepesek (belep,username) values (now(),:par2) ");
// The commit ends the transaction the insert began; currval('gen_id') then gives the value that
// sequence last handed out in this session, which is the new row's be_id.
const QString auditKey = QStringLiteral("commit; select currval('gen_id') as be_id;");
const QString auditRefused = QStringLiteral("update belepesek set sikeres='false' where be_id=:par");
const QString auditAccepted = QStringLiteral("update belepesek set sikeres='true',user_id=:par2 where be_id=:par");

// userId is an int, so only digits enter the statement.
QString rights(int userId) { return QStringLiteral("select jogok(%1) as jog").arg(userId); }

QString audienceLiteral(const QString& userName)
{
    // For the name ann the literal is '%;ann;%', which matches userek text such as ";bob;ann;".
    return db::quote(QStringLiteral("%;") + db::likeEscape(userName) + QStringLiteral(";%"));
}

QString audience(const QString& userName)
{
    return QStringLiteral("(userek like '%;All;%' or userek like ") + audienceLiteral(userName) + QStringLiteral(" )");
}

QString updateCheck(const QString& userName)
{
    // Newest rows first by datum; belep stops at the first version it judges newer.
    return QStringLiteral("select verzioszam from program where ") + audience(userName) + QStringLiteral(" order by datum desc");
}

const QString caseMapping = QStringLiteral(
    "select upper(:par) as upper_text, current_setting('lc_ctype') as ctype, current_database() as database_name");

}  // namespace loginsql

QString textCaseProblem(db::Connection& conn)
{
    // letters of the users' language whose case only a UTF-8 locale knows
    const QString sample = QStringLiteral("\u00e1\u00e9\u00ed\u00f3\u00f6\u0151\u00fa\u00fc\u0171");
    const db::Dataset d = conn.open(loginsql::caseMapping, {{QStringLiteral("par"), sample}});
    // An empty result, or the server's upper() agreeing with Qt's toUpper(), counts as no problem;
    // otherwise the notice names the database and its lc_ctype.
    if (d.isEmpty() || d.text(0, QStringLiteral("upper_text")) == sample.toUpper()) return {};
    return msg::ctypeNotUtf8.arg(d.text(0, QStringLiteral("database_name")), d.text(0, QStringLiteral("ctype")));
}

namespace {

// The process wait indicator for one login attempt; taken down before any
// message and at the end, whichever comes first.
class AttemptWait {
public:
    // Starts the indicator; stop() clears on_ before taking it down, so the destructor's call does
    // nothing after an earlier stop.
    AttemptWait() { pwaitProc()->indit(); }
    ~AttemptWait() { stop(); }
    void stop()
    {
        if (!on_) return;
        on_ = false;
        pwaitProc()->leallit();
    }

private:
    bool on_ = true;
};

// Ends the transaction a failed audit insert left open; an error of the rollback itself is
// swallowed so the first error is the one shown.
void rollback(Tdm& d)
{
    try {
        d.conn().exec(QStringLiteral("rollback;"));
    } catch (const db::DbError&) {
    }
}

}  // namespace

// Qt::Window makes it a top-level window even with a parent, and the stay-on-top hint keeps it
// above other windows.
Tlogin::Tlogin(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Tlogin"));
    setWindowTitle(QStringLiteral("Login"));
    setAccessibleName(windowTitle());
    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("Edit1"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Edit2"));
    password_->setEchoMode(QLineEdit::Password);
    login_ = new GradBtn(QStringLiteral("Login"), this);
    login_->setObjectName(QStringLiteral("Button1"));
    close_ = new GradBtn(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {login_, close_}) b->setMinimumWidth(90);
    auto* picture = new QLabel(this);
    picture->setPixmap(artwork::glyph(artwork::Glyph::Samples, 56));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(8);
    auto* userLabel = new QLabel(QStringLiteral("Username:"), this);
    auto* passwordLabel = new QLabel(QStringLiteral("Password:"), this);
    userLabel->setBuddy(user_);
    passwordLabel->setBuddy(password_);
    user_->setAccessibleName(userLabel->text());
    password_->setAccessibleName(passwordLabel->text());
    form->addRow(userLabel, user_);
    form->addRow(passwordLabel, password_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(login_);
    buttons->addWidget(close_);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addSpacing(10);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(16);
    layout->addWidget(picture);
    layout->addLayout(right, 1);
    // SetFixedSize pins the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    user_->setMinimumWidth(200);
    setTabOrder(user_, password_);
    setTabOrder(password_, login_);
    setTabOrder(login_, close_);
    // Enter in the name moves on to the password; Enter there logs in
    connect(user_, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, login_, &QPushButton::click);
    connect(login_, &QPushButton::clicked, this, [this] { belep(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

bool Tlogin::checkConnection()
{
    Tdm& d = dm();
    // connect_result is either "Ok" or the text of the failure, which is shown before close() ends
    // the program through closeEvent.
    if (d.connect_result == QLatin1String("Ok")) {
        if (caseChecked_) return true;
        // Set before the check, so a database error in it is also reported only once; either way
        // the user may go on logging in.
        caseChecked_ = true;
        try {
            const QString problem = textCaseProblem(d.conn());
            if (!problem.isEmpty()) d.uzenet(problem);
        } catch (const db::DbError& e) {
            d.showError(e);
        }
        return true;
    }
    d.uzenet(d.connect_result);
    close();
    return false;
}

bool Tlogin::belep()
{
    Tdm& d = dm();
    // wait's destructor takes the indicator down on every return path.
    AttemptWait wait;
    // typed, spaces and all, goes into the audit row; the trimmed name is what is looked up.
    const QString typed = user_->text();
    const QString name = typed.trimmed();
    const QString password = password_->text();
    db::Dataset user;
    // Only this attempt's own audit row may be stamped: when its insert fails, the
    // row of an earlier login must not be marked with this attempt's outcome.
    d.login_id = 0;

    // login_id stays 0 when the key comes back empty or null.
    auto takeKey = [&d] {
        const db::Dataset key = d.conn().open(loginsql::auditKey);
        if (!key.isEmpty() && !key.isNull(0, QStringLiteral("be_id")))
            d.login_id = key.row(0).toInt(QStringLiteral("be_id"));
    };

    // The workstation facts are gathered only here; the short insert records just the typed name.
    if (!password.isEmpty()) {
        const QString ip = workstation::publicAddress();
        const QString mac = workstation::adapterAddress();
        const QString os = workstation::osText();
        const int language = workstation::displayLanguage();
        try {
            user = d.conn().open(loginsql::userWithPassword(name), {{QStringLiteral("par"), password}});
            d.conn().exec(loginsql::auditInsert, {{QStringLiteral("par2"), typed},
                                                  {QStringLiteral("par3"), ip},
                                                  {QStringLiteral("par4"), mac},
                                                  {QStringLiteral("par5"), os},
                                                  {QStringLiteral("par6"), language}});
            takeKey();
        } catch (const db::DbError& e) {
            // After an error user may still be empty, and the attempt then falls through to the
            // refusal below.
            rollback(d);
            wait.stop();
            d.showError(e);
        }
    } else {
        try {
            user = d.conn().open(loginsql::userWithoutPassword(name));
            d.conn().exec(loginsql::auditInsertShort, {{QStringLiteral("par2"), typed}});
            takeKey();
        } catch (const db::DbError& e) {
            rollback(d);
            wait.stop();
            d.showError(e);
        }
    }

    if (user.isEmpty() || user.text(0, QStringLiteral("user_id")).isEmpty()) {
        try {
            // The refusal is still reported to the user when stamping the audit row fails.
            d.conn().exec(loginsql::auditRefused, {{QStringLiteral("par"), d.login_id}});
        } catch (const db::DbError& e) {
            wait.stop();
            d.showError(e);
        }
        wait.stop();
        d.uzenet(msg::wrongLogin);
        return false;
    }

    d.current_user_name = user.text(0, QStringLiteral("user_name"));
    d.current_user_id = user.row(0).toInt(QStringLiteral("user_id"));
    // The user's id is set in the data module before the accepted stamp and the rights lookup,
    // which both use it.
    d.setProgramUser(d.current_user_id);
    try {
        d.conn().exec(loginsql::auditAccepted,
                      {{QStringLiteral("par2"), d.current_user_id}, {QStringLiteral("par"), d.login_id}});
    } catch (const db::DbError& e) {
        wait.stop();
        d.showError(e);
    }
    // Without a main window the login still completes, but nothing is shown.
    auto* mainWindow = Forms::get<Tf_main>(QStringLiteral("Tf_main"));
    if (mainWindow) mainWindow->setUserText(QStringLiteral("user: ") + user.text(0, QStringLiteral("teljnev")));

    try {
        const db::Dataset jog = d.conn().open(loginsql::rights(d.current_user_id));
        // An empty result leaves rights empty, which the check below treats as no right.
        d.rights = jog.isEmpty() ? QString() : jog.text(0, QStringLiteral("jog"));
    } catch (const db::DbError& e) {
        // without the letters nothing may be granted, least of all an earlier user's
        d.rights.clear();
        wait.stop();
        d.showError(e);
    }
    if (d.rights.isEmpty()) {
        wait.stop();
        d.uzenet(msg::noRight);
        // With no rights letters the program ends, since closing this window emits programEnding.
        close();
        return false;
    }

    try {
        const db::Dataset published = d.conn().open(loginsql::updateCheck(d.current_user_name));
        bool newer = false;
        // Stops at the first published version isNewerVersion finds newer than program_version;
        // with no rows update_available becomes false.
        for (int r = 0; r < published.rowCount() && !newer; ++r)
            newer = isNewerVersion(published.text(r, QStringLiteral("verzioszam")), d.program_version);
        d.update_available = newer;
    } catch (const db::DbError& e) {
        wait.stop();
        d.showError(e);
    }

    wait.stop();
    if (mainWindow) mainWindow->showMaximized();
    return true;
}

void Tlogin::forgetPassword()
{
    password_->clear();
    (user_->text().isEmpty() ? user_ : password_)->setFocus(Qt::OtherFocusReason);
}

void Tlogin::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Cleared so that a close after this showing announces the end again.
    ending_ = false;
    // Moves the window's own centre onto the primary screen's centre; with no screen the position
    // stays.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    // after the window is on the screen, so the notice stands over it
    QTimer::singleShot(0, this, [this] { checkConnection(); });
}

void Tlogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, artwork::background(size()));
    // The border is drawn over the background; adjusted(0,0,-1,-1) keeps the right and bottom
    // lines inside the widget.
    p.setPen(style::gradientBorder);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Tlogin::closeEvent(QCloseEvent* e)
{
    // the login window is the application's main window: closing it ends the
    // program (the message loop ends on this signal)
    QWidget::closeEvent(e);
    // Close events can repeat before the next showing; ending_ keeps programEnding to one
    // emission.
    if (!ending_) {
        ending_ = true;
        emit programEnding();
    }
}

}  // namespace core
