/*
 * Checks Tdm's helpers against tables of inputs. hibauzi turns server texts and DbError codes into
 * fixed messages. The jogell checks are read back through the notices of a scripted user, and
 * csakszam filters typed keys. connection.ini is read from temporary files. The ini tests write
 * each file with writeIni, and with utf16 for the two-byte forms, then call readConnectionIni or
 * kapcskiep on it. The folder-search test switches the process's current folder and fills the
 * configuration folder, so it depends on XDG_CONFIG_HOME and restores the folder when it ends.
 */
#include "core/datam.h"
#include "core/messages.h"
#include "core/settings/inifile.h"
#include "support/scripted.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using core::Tdm;

// Each row pairs a server text with what hibauzi must return. A text that matches no known pattern
// comes back unchanged, the empty string included. The two mixed rows fix the order of the
// searches: a duplicate-key text wins over a connection text, and a connection text wins over a
// still-referenced text.
TEST(Hibauzi, MapsOldAndCurrentServerTextsInOrder)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"ERROR:  duplicate key violates unique constraint \"orszagt_nev\"", msg::recordExists},
        {"ERROR:  duplicate key value violates unique constraint \"orszagt_orszag_nev_key\"\nDETAIL:  Key (orszag_nev)=(X) already exists.", msg::recordExists},
        {"could not connect to server: Connection refused", msg::connectionBroken},
        {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused", msg::connectionBroken},
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally", msg::connectionBroken},
        {"no connection to the server", msg::connectionBroken},
        {"ERROR:  update or delete on table \"orszagt\" violates foreign key constraint \"f\" on table \"szemelyt\"\nDETAIL:  Key (orszag_kod)=(3) is still referenced from table \"szemelyt\".", msg::recordLinked},
        // the first test that matches decides
        {"duplicate key violates unique constraint; could not connect to server", msg::recordExists},
        {"could not connect to server; is still referenced from table", msg::connectionBroken},
        {"ERROR:  syntax error at or near \"'\"", "ERROR:  syntax error at or near \"'\""},
        {"", ""},
        // the searches are case-sensitive
        {"DUPLICATE KEY VIOLATES UNIQUE CONSTRAINT", "DUPLICATE KEY VIOLATES UNIQUE CONSTRAINT"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(Tdm::hibauzi(text), want) << text.toStdString();
}

// These messages are in another language, so only the SQL state and the extra text given to
// DbError can lead to a fixed message. 23505 gives recordExists, and 08006 and 57P01 give
// connectionBroken. 23503 gives recordLinked only when the third argument speaks of an update or
// delete. An unrecognised state such as 22012 returns the message itself.
TEST(Hibauzi, RecognisesSqlStatesOfCurrentServers)
{
    struct Case {
        db::DbError e;
        QString want;
    };
    const std::vector<Case> cases = {
        {db::DbError("ERROR:  doppelter Schlüsselwert verletzt Unique-Constraint", "23505"), msg::recordExists},
        {db::DbError("FATAL:  Verbindung verloren", "08006"), msg::connectionBroken},
        {db::DbError("terminating connection", "57P01", {}, {}, true), msg::connectionBroken},
        {db::DbError("ERROR:  Aktualisieren oder Löschen", "23503", "update or delete on table \"x\" violates foreign key constraint"), msg::recordLinked},
        // a missing referenced key on insert is no deletion refusal
        {db::DbError("ERROR:  insert or update on table \"x\" violates foreign key constraint \"f\"", "23503",
                     "insert or update on table \"x\" violates foreign key constraint \"f\""),
         "ERROR:  insert or update on table \"x\" violates foreign key constraint \"f\""},
        {db::DbError("ERROR:  division by zero", "22012"), "ERROR:  division by zero"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tdm::hibauzi(c.e), c.want) << c.e.message().toStdString();
}

// Each test gets a fresh Tdm and a fresh ScriptedUser created in SetUp. The notices raised by the
// rights checks are read back from user->prompter.
class Rights : public ::testing::Test {
protected:
    void SetUp() override { user = std::make_unique<testing_support::ScriptedUser>(); }
    Tdm dm;
    std::unique_ptr<testing_support::ScriptedUser> user;
};

// jogell grants when any letter of rights, in either case, appears among letters. With mode 'I' a
// refusal leaves exactly one noRight notice and a grant leaves none. For example, "a" against
// "ABCD" matches A, while "bcd" against "A" matches nothing. An empty rights string or an empty
// letters string never grants.
TEST_F(Rights, JogellGrantsOnAnyLetterIgnoringCase)
{
    struct Case {
        QString rights, letters;
        bool granted;
    };
    const std::vector<Case> cases = {
        {"a", "ABCD", true},
        {"D", "CD", true},
        {"C", "CD", true},
        {"AB", "CD", false},
        {"", "ABCD", false},
        {"bcd", "A", false},
        {"ABCD", "", false},
    };
    for (const auto& c : cases) {
        dm.rights = c.rights;
        // Cleared before each call so that the notices counted belong to that call alone.
        user->prompter.clear();
        EXPECT_EQ(dm.jogell(c.letters, QLatin1Char('I')), c.granted) << c.rights.toStdString() << "/" << c.letters.toStdString();
        EXPECT_EQ(user->prompter.notices(), c.granted ? QStringList{} : QStringList{msg::noRight});
        user->prompter.clear();
        EXPECT_EQ(dm.jogell(c.letters, QLatin1Char('N')), c.granted);
        EXPECT_TRUE(user->prompter.notices().isEmpty()) << "mode N is silent";
    }
}

// jogellnev adds an owner. C grants only when current_user_name equals the owner exactly. D grants
// whatever the owner is, even an empty one. Rights holding neither C nor D are refused with the
// same single noRight notice as jogell.
TEST_F(Rights, JogellnevLetsCChangeOnlyOwnRecordsAndDEverything)
{
    struct Case {
        QString rights, user, owner, letters;
        bool granted;
    };
    const std::vector<Case> cases = {
        {"C", "Anna", "Anna", "CD", true},
        {"C", "Anna", "anna", "CD", false},  // the name comparison counts letter case
        {"c", "Anna", "Anna", "CD", true},
        {"D", "Anna", "", "CD", true},
        {"D", "Anna", "Bela", "CD", true},
        {"ABCD", "Anna", "Anna", "AB", false},  // A and B never grant here
        {"AB", "Anna", "Anna", "CD", false},
        {"", "Anna", "Anna", "CD", false},
    };
    for (const auto& c : cases) {
        dm.rights = c.rights;
        dm.current_user_name = c.user;
        user->prompter.clear();
        EXPECT_EQ(dm.jogellnev(c.letters, c.owner, QLatin1Char('I')), c.granted)
            << c.rights.toStdString() << " " << c.user.toStdString() << " on " << c.owner.toStdString();
        EXPECT_EQ(user->prompter.notices(), c.granted ? QStringList{} : QStringList{msg::noRight});
        user->prompter.clear();
        // Only the silence of mode N is checked here; its result is not compared.
        dm.jogellnev(c.letters, c.owner, QLatin1Char('N'));
        EXPECT_TRUE(user->prompter.notices().isEmpty());
    }
}

// csakszam returns the key when it may be added to the text, and QChar(0) when it is dropped.
// Digits and backspace, code 8, pass with any text. A full stop passes only while the text holds
// none, and a minus likewise. Comma, letters, blank, plus and 'e' are dropped, so neither another
// decimal mark nor an exponent can be typed.
TEST(Csakszam, LetsThroughDigitsOneFullStopOneMinusAndBackspace)
{
    struct Case {
        QString text;
        QChar key;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"12", '5', true},
        {"", '0', true},
        {"12", QChar(8), true},
        {"12", '.', true},
        {"12.5", '.', false},
        {"12", '-', true},
        {"-12", '-', false},
        {"12-", '-', false},
        {"12", ',', false},
        {"12", 'a', false},
        {"12", ' ', false},
        {"12", '+', false},
        {"1", 'e', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tdm::csakszam(c.text, c.key), c.passes ? c.key : QChar(0))
            << c.text.toStdString() << " + " << QString(c.key).toStdString();
}

namespace {

// Writes bytes to connection.ini in dir, truncating what an earlier row left there, and returns
// its path. A failed open is recorded as a test failure, but the path is still returned.
QString writeIni(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("connection.ini");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write " << path.toStdString();
    f.write(bytes);
    return path;
}

// the text as a Windows editor saves it as "Unicode" (UTF-16, little-endian) or
// "Unicode big endian", with the byte-order mark first
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        // Each UTF-16 code unit is split into its low and high byte, and the two are written in
        // the order the mark announces.
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    }
    return out;
}

}  // namespace

// Section and key names match in any case, and values keep their case but lose the blanks around
// them. A missing or non-numeric port reads as 0. Comments after the section header, CRLF line
// ends and a UTF-8 mark are all accepted.
TEST(ConnectionIni, ReadsSectionAndKeysWithoutRegardToCase)
{
    struct Case {
        const char* text;
        QString host, db;
        int port;
    };
    const std::vector<Case> cases = {
        {"[DataBase]\r\nhost=db.example.org\r\ndatabasename=Saxora\r\nport=5433\r\n", "db.example.org", "Saxora", 5433},
        {"[database]\nHOST=h\nDataBaseName=MixedCase\nPort=15\n", "h", "MixedCase", 15},
        {"[DataBase]\nhost=h\ndatabasename=d\n", "h", "d", 0},              // no port: library default
        {"[DataBase]\nhost=h\ndatabasename=d\nport=fifty\n", "h", "d", 0},  // not a number reads as 0
        {"[Other]\nhost=x\n[DataBase]\nhost = spaced \ndatabasename=d\n", "spaced", "d", 0},
        {"; comment\n[DataBase]\nhost=\ndatabasename=\n", "", "", 0},  // empty values are the file's own choice
        {"[DataBase] ; the museum's server\nhost=h\ndatabasename=d\n", "h", "d", 0},
        {"[DataBase]\t# moved in 2024\r\nhost=h\r\ndatabasename=d\r\n", "h", "d", 0},
        {"\xEF\xBB\xBF[DataBase]\r\nhost=h\r\ndatabasename=d\r\n", "h", "d", 0},  // UTF-8 with its mark
    };
    // One temporary folder serves every row; writeIni overwrites the same file each time.
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = writeIni(dir, c.text);
        db::ConnectSettings s;
        ASSERT_EQ(Tdm::readConnectionIni(path, s), QStringLiteral("Ok")) << c.text;
        EXPECT_EQ(s.host, c.host) << c.text;
        EXPECT_EQ(s.database, c.db) << c.text;
        EXPECT_EQ(s.port, c.port) << c.text;
        EXPECT_EQ(s.user, Tdm::accountName()) << "the account is fixed, whatever the file says";
    }
}

// The same text is read from four byte forms: UTF-16 little-endian and big-endian with the mark,
// and both again with the two mark bytes cut off by mid(2). The reader must therefore also tell
// the byte order when there is no mark. The host and database hold accented letters, so a
// single-byte reading would not give them back.
TEST(ConnectionIni, ReadsTheUnicodeAWindowsEditorSaves)
{
    const QString text = QStringLiteral("[DataBase]\r\nhost=szerver.múzeum.hu\r\ndatabasename=Kőzetek\r\nport=5433\r\n");
    QTemporaryDir dir;
    for (const QByteArray& bytes : {utf16(text, true), utf16(text, false), utf16(text, true).mid(2), utf16(text, false).mid(2)}) {
        const QString path = writeIni(dir, bytes);
        db::ConnectSettings s;
        ASSERT_EQ(Tdm::readConnectionIni(path, s), QStringLiteral("Ok")) << bytes.toHex().left(8).toStdString();
        EXPECT_EQ(s.host, QStringLiteral("szerver.múzeum.hu"));
        EXPECT_EQ(s.database, QStringLiteral("Kőzetek"));
        EXPECT_EQ(s.port, 5433);
    }
}

// kapcskiep reports iniSectionMissing when the [DataBase] section is absent, misnamed or unclosed,
// or when the file is empty. Otherwise it lists the missing required keys, host before
// databasename, joined by a comma and a blank; keys under another section do not count. In no row
// is the connection left open.
TEST(ConnectionIni, AFileThatDoesNotSayWhereToConnectIsReportedAndNothingIsConnected)
{
    struct Case {
        QByteArray bytes;
        QString message;
    };
    const std::vector<Case> cases = {
        {"", msg::iniSectionMissing},
        {"[Server]\nhost=h\ndatabasename=d\n", msg::iniSectionMissing},
        {"host=h\ndatabasename=d\n", msg::iniSectionMissing},
        {"[DataBase\nhost=h\ndatabasename=d\n", msg::iniSectionMissing},
        {"[DataBase]\nport=5432\n", msg::iniKeysMissing.arg("host, databasename")},
        {"[DataBase]\nhost=h\n[Other]\ndatabasename=d\n", msg::iniKeysMissing.arg("databasename")},
        {"[DataBase]\ndatabasename=d\n", msg::iniKeysMissing.arg("host")},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = writeIni(dir, c.bytes);
        Tdm dm;
        EXPECT_EQ(dm.kapcskiep(path), c.message) << c.bytes.toStdString();
        EXPECT_FALSE(dm.conn().isOpen()) << c.bytes.toStdString();
    }
}

// readConnectionIni without a path looks for connection.ini first in the current folder, then in
// the saxora folder under the configuration home. When it finds neither, it returns iniMissing
// followed by both paths.
TEST(ConnectionIni, TheCurrentFolderComesFirstThenTheConfigurationFolderThenTheWarning)
{
    // the test main points XDG_CONFIG_HOME at a folder of its own
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Each row calls removeRecursively on the configuration folder, so the test must stop before
    // touching a real one.
    ASSERT_TRUE(config.startsWith(QDir::tempPath())) << "the user's own settings must stay out of the test";
    QDir configDir(config + "/saxora");
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    // The current folder is switched to an empty temporary one and set back to the saved path at
    // the end.
    QDir::setCurrent(cwd.path());
    struct Case {
        const char* what;
        bool inCurrent, inConfig;
        QString database;  // read from the file found; empty: the warning
    };
    const std::vector<Case> cases = {
        {"both: the current folder's", true, true, "from_cwd"},
        {"only the current folder's", true, false, "from_cwd"},
        {"only the configuration folder's", false, true, "from_config"},
        {"neither", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed before each row so that nothing found comes from an earlier row.
        QFile::remove(cwd.filePath("connection.ini"));
        configDir.removeRecursively();
        if (c.inCurrent) writeIni(cwd, "[DataBase]\nhost=h\ndatabasename=from_cwd\n");
        if (c.inConfig) {
            ASSERT_TRUE(QDir().mkpath(configDir.path()));
            QFile f(configDir.filePath("connection.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[DataBase]\nhost=h\ndatabasename=from_config\n");
        }
        db::ConnectSettings s;
        const QString r = Tdm::readConnectionIni(s);
        if (!c.database.isEmpty()) {
            EXPECT_EQ(r, QStringLiteral("Ok"));
            EXPECT_EQ(s.database, c.database);
            continue;
        }
        // the warning keeps its words and names both places, in the order they are tried
        EXPECT_TRUE(r.startsWith(msg::iniMissing)) << r.toStdString();
        const qsizetype here = r.indexOf(cwd.filePath("connection.ini"));
        const qsizetype there = r.indexOf(configDir.filePath("connection.ini"));
        // Both indices must be above zero, so each path follows the iniMissing prefix, and the
        // configuration path must come after the current folder's.
        EXPECT_GT(here, 0) << r.toStdString();
        EXPECT_GT(there, here) << r.toStdString();
        // kapcskiep without a path gives back the very same warning and opens nothing.
        Tdm dm;
        EXPECT_EQ(dm.kapcskiep(), r);
        EXPECT_FALSE(dm.conn().isOpen());
    }
    configDir.removeRecursively();
    QDir::setCurrent(before);
}

// The test expects port 1 on the loopback address to refuse the connection. kapcskiep then returns
// the client library's text, which hibauzi maps to connectionBroken.
TEST(ConnectionIni, UnreachableServerGivesTheClientLibraryText)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("connection.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DataBase]\nhost=127.0.0.1\ndatabasename=nowhere\nport=1\n");
    f.close();
    Tdm dm;
    const QString r = dm.kapcskiep(dir.filePath("connection.ini"));
    EXPECT_NE(r, QStringLiteral("Ok"));
    EXPECT_TRUE(r.contains(QStringLiteral("Connection refused"))) << r.toStdString();
    EXPECT_EQ(Tdm::hibauzi(r), msg::connectionBroken);
}
