/*
 * Builds and tears down the real-database fixtures. Connection settings come from the PG*
 * environment variables. A template database named after a hash of the schema files is built once
 * per process and rebuilt under a new name when that hash changes. Each TestDatabase is a freshly
 * named copy of the template, or for System text rules a database loaded from scratch. Template
 * building and database creation take the same server-wide advisory lock, so concurrent test
 * processes go through them one at a time. DbTest::SetUp chains these steps, and TearDown releases
 * them in reverse.
 */
#include "support/testdb.h"

#include "buildconfig.h"
#include "core/datam.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <atomic>

namespace testing_support {
namespace {

// A variable that is set but empty yields the fallback, just as an unset one does.
QString env(const char* name, const char* fallback = "")
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

// The hash covers each top-level .sql file (its path and its contents), the loader script and the
// program password. The first 12 hex digits are kept, so changing any of these inputs gives a new
// template name. Files that cannot be opened are skipped rather than failing the build.
QString schemaHash()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    const QString dir = sourcePath(QStringLiteral("schema"));
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) files << it.next();  // the top folder only: the demo collection is not in the template
    // Sorting fixes the order the files are fed in, so the hash does not depend on the order the
    // directory iterator returns them.
    files.sort();
    for (const QString& f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly)) {
            // Hashing the path as well means renaming a file changes the hash even when no
            // contents change.
            h.addData(f.toUtf8());
            h.addData(file.readAll());
        }
    }
    QFile loader(sourcePath(QStringLiteral("scripts/schema-load")));
    if (loader.open(QIODevice::ReadOnly)) h.addData(loader.readAll());
    // A different compiled-in password also produces a different template name.
    h.addData(SAXORA_DB_PASSWORD);
    return QString::fromLatin1(h.result().toHex().left(12));
}

void must(db::Connection& c, const QString& sql)
{
    c.exec(sql);
}

// connect reports success as the string "Ok". Any other result is the error text, which is thrown.
std::unique_ptr<db::Connection> superuser(const QString& database)
{
    auto c = std::make_unique<db::Connection>();
    const QString r = c->connect(superuserSettings(database));
    if (r != QLatin1String("Ok"))
        throw std::runtime_error("cannot reach the test server (is it started by scripts/test?): " + r.toStdString());
    return c;
}

// schema/ into the database, through the same script as an installation
void loadSchema(const QString& database, bool create)
{
    // With create the arguments become --create --prog-password <password> <database>.
    QStringList args{QStringLiteral("--prog-password"), QStringLiteral(SAXORA_DB_PASSWORD), database};
    if (create) args.prepend(QStringLiteral("--create"));
    QProcess p;
    // Merging the channels lets the thrown message carry both stdout and stderr of the script.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(sourcePath(QStringLiteral("scripts/schema-load")), args);
    p.waitForFinished(600000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("schema-load failed: " + p.readAll().toStdString());
}

}  // namespace

// Each field falls back to its default only when its variable is empty or unset.
db::ConnectSettings superuserSettings(const QString& database)
{
    db::ConnectSettings s;
    s.host = env("PGHOST", "127.0.0.1");
    s.port = env("PGPORT", "5432").toInt();
    s.user = env("PGUSER", "postgres");
    s.password = env("PGPASSWORD");
    s.database = database;
    return s;
}

// Same host, port and database as the superuser settings; only the account is swapped for the
// program's compiled-in user and password.
db::ConnectSettings programSettings(const QString& database)
{
    db::ConnectSettings s = superuserSettings(database);
    s.user = QStringLiteral(SAXORA_DB_USER);
    s.password = QStringLiteral(SAXORA_DB_PASSWORD);
    return s;
}

QString sourcePath(const QString& relative)
{
    // The relative part is appended after a slash as given, without normalizing it.
    return QStringLiteral(SAXORA_SOURCE_DIR "/") + relative;
}

QString templateDatabase()
{
    // The name is cached for the rest of the process only once a template has been found or built.
    // A throw leaves the cache empty, so the next call tries again.
    static QString cached;
    if (!cached.isEmpty()) return cached;
    const QString name = QStringLiteral("saxora_tmpl_") + schemaHash();
    auto c = superuser(QStringLiteral("postgres"));
    // A second process blocks here while the first builds, then finds the finished template by
    // name.
    must(*c, QStringLiteral("select pg_advisory_lock(727001)"));
    // Unlocks on every exit path, including a throw from loadSchema. Errors while unlocking are
    // swallowed because a destructor must not throw.
    struct Unlock {
        db::Connection& c;
        ~Unlock()
        {
            try {
                c.exec(QStringLiteral("select pg_advisory_unlock(727001)"));
            } catch (...) {}
        }
    } unlock{*c};
    const db::Dataset have = c->open(QStringLiteral("select datname from pg_database where datname = :n"), {{"n", name}});
    if (have.isEmpty()) {
        // templates of earlier schema versions are of no further use
        const db::Dataset old = c->open(QStringLiteral("select datname from pg_database where datname like 'saxora_tmpl_%'"));
        for (int r = 0; r < old.rowCount(); ++r)
            c->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(old.text(r, 0)));
        // The schema is loaded under a _new name and renamed only after schema-load succeeds, so a
        // database with the final name is always complete. A leftover _new from an interrupted run
        // is dropped first.
        const QString building = name + QStringLiteral("_new");
        c->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(building));
        // created as a production database is: the users' collation (schema-load --create)
        loadSchema(building, true);
        c->exec(QStringLiteral("alter database \"%1\" rename to \"%2\"").arg(building, name));
    }
    cached = name;
    return cached;
}

TestDatabase::TestDatabase(TextRules rules)
{
    // Names are unique per process id plus a per-process counter: pid 4321's third database ends
    // in t4321_3.
    static std::atomic<int> counter{0};
    // The template is resolved before this constructor takes the lock, because templateDatabase
    // takes the same lock on its own session and would block behind it.
    const QString tmpl = rules == TextRules::Users ? templateDatabase() : QString();
    name_ = QStringLiteral("saxora_t%1_%2").arg(::getpid()).arg(++counter);
    auto c = superuser(QStringLiteral("postgres"));
    c->exec(QStringLiteral("select pg_advisory_lock(727001)"));
    // A database left by an earlier process with the same pid would otherwise make the create
    // fail.
    c->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(name_));
    try {
        if (rules == TextRules::Users)
            c->exec(QStringLiteral("create database \"%1\" template \"%2\"").arg(name_, tmpl));
        else
            c->exec(QStringLiteral("create database \"%1\" template template0 encoding 'UTF8' locale_provider libc locale 'C.UTF-8'").arg(name_));
    } catch (...) {
        // No guard object here, so the failure path unlocks explicitly before rethrowing.
        c->exec(QStringLiteral("select pg_advisory_unlock(727001)"));
        throw;
    }
    c->exec(QStringLiteral("select pg_advisory_unlock(727001)"));
    // Loading runs after the lock is released, since it only touches this database and takes a few
    // seconds. A failed load drops the database, so no half-loaded one remains.
    if (rules == TextRules::System) {
        try {
            loadSchema(name_, false);
        } catch (...) {
            c->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(name_));
            throw;
        }
    }
}

TestDatabase::~TestDatabase()
{
    // Uses a new superuser session; with (force) ends any sessions still connected. Every error is
    // swallowed so the destructor never throws.
    try {
        auto c = superuser(QStringLiteral("postgres"));
        c->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(name_));
    } catch (...) {
    }
}

std::unique_ptr<db::Connection> TestDatabase::connectAdmin() const { return superuser(name_); }

void TestDatabase::writeIni(const QString& dir) const
{
    QFile f(QDir(dir).filePath(QStringLiteral("connection.ini")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write connection.ini");
    QTextStream out(&f);
    const db::ConnectSettings s = program();
    // Lines end in CRLF. Only host, database name and port are written, no account or password.
    out << "[DataBase]\r\nhost=" << s.host << "\r\ndatabasename=" << s.database << "\r\nport=" << s.port << "\r\n";
}

void DbTest::SetUp()
{
    database = std::make_unique<TestDatabase>(textRules);
    admin_ = database->connectAdmin();
    dm = std::make_unique<core::Tdm>();
    // If the connect fails, ASSERT_EQ returns from SetUp before the scripted user is made.
    const QString r = dm->conn().connect(database->program());
    ASSERT_EQ(r.toStdString(), "Ok");
    dm->connect_result = r;
    user = std::make_unique<ScriptedUser>();
}

void DbTest::TearDown()
{
    // Reverse order of SetUp: the sessions close before the database's destructor drops it.
    user.reset();
    dm.reset();
    admin_.reset();
    database.reset();
}

void DbTest::loginAs(const QString& userName)
{
    const db::Dataset u = admin_->open(QStringLiteral("select user_id, user_name from users where user_name = :n"), {{"n", userName}});
    // A missing row fails the test and returns before the data module is touched.
    ASSERT_FALSE(u.isEmpty()) << "no users row " << userName.toStdString();
    dm->current_user_id = u.row(0).toInt(QStringLiteral("user_id"));
    dm->current_user_name = u.text(0, QStringLiteral("user_name"));
    dm->setProgramUser(dm->current_user_id);
    // The id is formatted into the SQL as an integer, so no bind parameter is needed.
    const db::Dataset j = admin_->open(QStringLiteral("select jogok(%1) as jog").arg(dm->current_user_id));
    dm->rights = j.text(0, QStringLiteral("jog"));
}

std::unique_ptr<db::Connection> DbTest::connectAs(const QString& userName)
{
    auto c = std::make_unique<db::Connection>();
    const QString r = c->connect(database->program());
    if (r != QLatin1String("Ok")) throw std::runtime_error("cannot connect as the program: " + r.toStdString());
    // set_config with false as the last argument keeps the value for the whole session rather than
    // one transaction. The setup is registered with the connection rather than run once here.
    c->setSessionSetup(QStringLiteral("select set_config('saxora.user_id', (select user_id from users where user_name = :n)::text, false)"),
                       {{QStringLiteral("n"), userName}});
    return c;
}

QString DbTest::scalar(const QString& sql)
{
    const db::Dataset d = admin_->open(sql);
    return d.isEmpty() || d.columnCount() == 0 ? QString() : d.text(0, 0);
}

}  // namespace testing_support
