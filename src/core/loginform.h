#pragma once
// The login window Tlogin: the application's main window, the first the user
// sees; closing it ends the program. When shown it checks the result of the
// connection made at start-up and ends the program when there is none.
//
// "Login" checks the name and password against users, records the attempt with
// the workstation's facts in belepesek, loads the rights letters through jogok(),
// looks for a newer program version meant for the user and opens the main window.

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace core {

// The statements of the login. The user name is always a complete quoted literal,
// so whatever is typed cannot change the statement.
namespace loginsql {
QString userWithPassword(const QString& trimmedName);     // password=md5(:par)
QString userWithoutPassword(const QString& trimmedName);  // password isnull
extern const QString auditInsert;                         // :par2 name as typed, :par3 ip, :par4 mac, :par5 os, :par6 language
extern const QString auditInsertShort;                    // :par2 name as typed
extern const QString auditKey;                            // commit; and the new be_id
extern const QString auditRefused;                        // :par be_id
extern const QString auditAccepted;                       // :par be_id, :par2 user_id
QString rights(int userId);
// the like pattern that finds ";name;" in program.userek, as a quoted literal
// (wildcards in the name match only themselves)
QString audienceLiteral(const QString& userName);
// the condition of the program rows meant for the user: ";All;" or ";name;"
QString audience(const QString& userName);
// the versions published for the user; which of them is newer than the running one
// is decided here with core::compareVersions, not by the server's text order
QString updateCheck(const QString& userName);
// the server upper-cases a few accented letters and says its LC_CTYPE
extern const QString caseMapping;
}  // namespace loginsql

// Empty when the server upper-cases accented letters as the program does; else
// the notice that says the database's LC_CTYPE is no UTF-8 locale. Text searches
// compare the typed text, upper-cased here, with upper() of the column there: a
// database that upper-cases only ASCII letters would find nothing for "á".
QString textCaseProblem(db::Connection& conn);

class Tlogin : public QWidget {
    Q_OBJECT
public:
    explicit Tlogin(QWidget* parent = nullptr);

    QLineEdit* userField() const { return user_; }
    QLineEdit* passwordField() const { return password_; }
    QPushButton* loginButton() const { return login_; }
    QPushButton* closeButton() const { return close_; }

    // the check made on every showing: false (after the notice, the window
    // closed) when the start-up connection failed; a database that cannot
    // upper-case accented letters is reported (textCaseProblem) once, and the
    // user may still log in
    bool checkConnection();

    // "Login": true when the user got in and the main window is on show
    bool belep();

    // after a logout: the user name stays, the password is typed again
    void forgetPassword();

signals:
    // the login window closed: the program ends (runMessageLoop quits on it)
    void programEnding();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QLineEdit* user_;
    QLineEdit* password_;
    QPushButton* login_;
    QPushButton* close_;
    bool caseChecked_ = false;  // the server's upper-casing was looked at
    bool ending_ = false;       // the program's end has been announced since the last showing
};

}  // namespace core
