// The session lost in the middle of an import: the server ends the import's
// session after its first block of rows is in. Nothing stays written, the window
// says the connection is broken, and once the server serves again the same
// "Import" writes every row.

#include "core/datam.h"
#include "core/messages.h"
#include "exchange/import/importwin.h"
#include "support/windowtest.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace exchange;

namespace {

class LostImport : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        loginAs("editor");
        admin().exec("insert into localityt (loc_name) values ('Apex Basalt')");
        const QString path = dir.filePath("many.csv");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Name,Locality,SiO2\n");
        for (int i = 1; i <= rows; ++i) f.write(QStringLiteral("S-%1,Apex Basalt,%2.5\n").arg(i).arg(i % 90).toUtf8());
        f.close();
        w = std::make_unique<ImportWindow>();
        w->openFile(path);
        w->goToStep(1);
        w->goToStep(2);
    }

    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }

    static constexpr int rows = 2500;  // three blocks of inserts
    QTemporaryDir dir;
    std::unique_ptr<ImportWindow> w;
};

}  // namespace

TEST_F(LostImport, ASessionLostMidImportLeavesNothingSaysSoAndTheImportRunsAgainAfterwards)
{
    // the second block of samples ends the session that sends it, as a server
    // that goes away does; its owner may end any session
    admin().exec("create function end_import_session() returns trigger language plpgsql security definer as $$"
                 " begin if exists (select 1 from samplet where import_batch is not null) then"
                 " perform pg_terminate_backend(pg_backend_pid()); perform pg_sleep(5); end if; return null; end $$");
    admin().exec("create trigger end_import_session before insert on samplet for each statement"
                 " execute function end_import_session()");
    QPushButton* import = button("Import");
    ASSERT_TRUE(import);
    const qsizetype notices = user->prompter.notices().size();
    import->click();
    ASSERT_EQ(user->prompter.notices().size(), notices + 1);
    EXPECT_EQ(user->prompter.notices().last(), msg::connectionBroken);
    EXPECT_EQ(scalar("select count(*) from samplet"), "0");
    EXPECT_EQ(scalar("select count(*) from import_batch"), "0");

    admin().exec("drop trigger end_import_session on samplet");
    import->click();
    EXPECT_FALSE(user->prompter.notices().mid(notices + 1).contains(msg::connectionBroken))
        << user->prompter.notices().join('|').toStdString();
    EXPECT_EQ(scalar("select count(*) from samplet where import_batch is not null"), QString::number(rows))
        << user->prompter.notices().join('|').toStdString();
    EXPECT_EQ(scalar("select count(*) from met_elem"), QString::number(rows));
    EXPECT_EQ(scalar("select samples from import_batch"), QString::number(rows));
}
