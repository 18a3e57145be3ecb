/*
 * Runs the export window the way a user would. SetUp logs in as admin, creates the exchange forms
 * and keeps the export window in w. exportAs installs a save chooser and a modal handler, then
 * shows that window; the handler runs arrange, presses Start and rejects the window, so showModal
 * returns and the written file can be read back. expectGolden compares those bytes line by line
 * with a checked-in file, or rewrites that file. TearDown clears the static chooser before the
 * forms are destroyed.
 */
#include "exporttest.h"

#include "core/datam.h"
#include "core/modal.h"
#include "exchange/forms_exchange.h"

#include <QFile>

namespace exporttest {

// "0" followed by the three fixture ids. "0" on its own is the list the tests use when they want
// no rows.
const QString ExportTest::fixtureIds = QStringLiteral("0,9001,9002,9003");

void ExportTest::SetUp()
{
    WindowTest::SetUp();
    loginAs(QStringLiteral("admin"));
    exchange::createForms();
    w = exchange::exportWindow();
    // Without a usable temporary folder no export file could be written, so the test stops here.
    ASSERT_TRUE(dir.isValid());
}

void ExportTest::TearDown()
{
    // The chooser is static and its lambda captures this fixture by reference, so it is cleared
    // before the fixture goes away.
    exchange::Texcelm::setSaveChooser({});
    exchange::destroyForms();
    WindowTest::TearDown();
}

void ExportTest::loadFixture()
{
    QFile f(testing_support::sourcePath(QStringLiteral("tests/ui_export/fixture.sql")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    admin().exec(QString::fromUtf8(f.readAll()));
}

void ExportTest::setBoxes(const exchange::Groups& g)
{
    // Every box is unchecked first, so only the groups in g end up checked.
    w->selectAll(false);
    // "Methods" before "Elements": the boxes are coupled
    for (int i = 0; i < exchange::groupCount; ++i)
        if (g.has(exchange::Group(i))) w->box(exchange::Group(i))->setChecked(true);
}

QByteArray ExportTest::exportAs(int fileType, const QString& ids, const std::function<void()>& arrange,
                                const QString& name)
{
    const QString file = path(name);
    // file and fileType are copied into the lambda; dialogs is counted through the captured
    // fixture each time the window asks.
    exchange::Texcelm::setSaveChooser([&, file, fileType](QWidget*, const QString&) {
        ++dialogs;
        return exchange::Texcelm::SaveChoice{file, fileType};
    });
    user->modal.on(QStringLiteral("Texcelm"), [&](QDialog* d) {
        if (arrange) arrange();
        static_cast<exchange::Texcelm*>(d)->startButton()->click();
        // Start has written the file by now; rejecting closes the window, which lets showModal
        // below return.
        d->reject();
    });
    w->setSampleIds(ids);
    core::showModal(w);
    QFile f(file);
    // An empty array means no file was written or it could not be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ExportTest::expectGolden(const QString& name, const QByteArray& bytes)
{
    QFile f(testing_support::sourcePath(QStringLiteral("tests/ui_export/golden/") + name));
    // With the variable set to 1, the bytes replace the golden file and nothing is compared.
    if (qEnvironmentVariableIntValue("SAXORA_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray want = f.readAll();
    // The size is reported first, then each differing line, then a difference in line count.
    EXPECT_EQ(bytes.size(), want.size()) << name.toStdString();
    // line by line, so that a difference names its line
    const QList<QByteArray> got = bytes.split('\n'), expected = want.split('\n');
    for (qsizetype i = 0; i < qMin(got.size(), expected.size()); ++i)
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString()) << name.toStdString() << " line " << i + 1;
    EXPECT_EQ(got.size(), expected.size()) << name.toStdString();
}

}  // namespace exporttest
