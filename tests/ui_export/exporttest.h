#pragma once
// Fixture for the export window against a real server: the window is created for
// each test's data module, the scripted user ticks its boxes, presses "Start" and
// answers the save dialog with a file in a private folder.

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "exchange/export/excelm.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <functional>

namespace exporttest {

class ExportTest : public testing_support::WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // the three samples of fixture.sql (9001, 9002, 9003)
    void loadFixture();
    static const QString fixtureIds;

    // Shows the window for the ids as the sample list does, lets arrange tick its
    // boxes, presses "Start" and answers the save dialog with name and the file
    // type (1 CSV, 2 text, 3 XML); returns the written file ("" when none).
    QByteArray exportAs(int fileType, const QString& ids, const std::function<void()>& arrange = {},
                        const QString& name = QStringLiteral("out"));
    QString path(const QString& name) const { return dir.filePath(name); }
    void setBoxes(const exchange::Groups& g);

    // the checked-in file of that name; SAXORA_UPDATE_GOLDEN=1 writes it instead
    static void expectGolden(const QString& name, const QByteArray& bytes);

    exchange::Texcelm* w = nullptr;
    QTemporaryDir dir;
    int dialogs = 0;  // save dialogs shown
};

}  // namespace exporttest
