// The export window as a user meets it: the coupled boxes and their captions, the
// save dialog and its file types, a failed or stopped export that leaves the old
// file alone, and the progress while it runs.

#include "core/look/gradbtn.h"
#include "exporttest.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

using exchange::Group;
using exporttest::ExportTest;

namespace {

void clickLabel(QLabel* l)
{
    const QPoint p(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, p, l->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, l->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(l, &press);
    QApplication::sendEvent(l, &release);
}

void writeFile(const QString& path, const QByteArray& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

}  // namespace

TEST_F(ExportTest, BoxesCaptionsAndTheirCoupling)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export to xls"));
    QStringList captions;
    for (int i = 0; i < exchange::groupCount; ++i) {
        EXPECT_FALSE(w->box(Group(i))->isChecked()) << "all unchecked at start";
        captions << w->caption(Group(i))->text();
    }
    EXPECT_EQ(captions.join('|'),
              "ESR|FA and QTA|Mineralogic Investigation-Mic.|Mineralogic Investigation-Mac.|Mineralogic Investigation-CL."
              "|Methods|Elements|Color and Fabric|Isotopical Investination|Samples storage places|Sampled by|Locality"
              "|Artefact|Physical Properties|Conservation & Restauration|Literature|External ID");
    // "Methods" and "Elements" share a line
    EXPECT_EQ(w->caption(Group::Methods)->y(), w->caption(Group::Elements)->y());

    // a caption click is a box click, and the coupling holds for both
    clickLabel(w->caption(Group::Elements));
    EXPECT_TRUE(w->box(Group::Elements)->isChecked());
    EXPECT_TRUE(w->box(Group::Methods)->isChecked());
    clickLabel(w->caption(Group::Methods));
    EXPECT_FALSE(w->box(Group::Methods)->isChecked());
    EXPECT_FALSE(w->box(Group::Elements)->isChecked());
    w->box(Group::Elements)->click();
    EXPECT_TRUE(w->box(Group::Methods)->isChecked());
    w->box(Group::Methods)->click();
    EXPECT_FALSE(w->box(Group::Elements)->isChecked());
    clickLabel(w->caption(Group::Esr));
    EXPECT_TRUE(w->box(Group::Esr)->isChecked());

    w->selectAll(true);
    for (int i = 0; i < exchange::groupCount; ++i) EXPECT_TRUE(w->box(Group(i))->isChecked());
    w->selectAll(false);
    for (int i = 0; i < exchange::groupCount; ++i) EXPECT_FALSE(w->box(Group(i))->isChecked());
}

TEST_F(ExportTest, TheFileTypeChoosesTheFormAndTheBoxesAndNameStay)
{
    loadFixture();
    // XML chosen with a name that ends in .csv, and the other way round
    const QByteArray xml = exportAs(3, fixtureIds, {}, QStringLiteral("typed.csv"));
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<ROOT>\r\n<SAMPLE sample_id=\"9001\""));
    const QByteArray table = exportAs(1, fixtureIds, {}, QStringLiteral("typed.xml"));
    EXPECT_TRUE(table.startsWith("sample_id;"));
    EXPECT_EQ(table.count("\r\n"), 4);
    // the preview shows what was written; the next showing empties it; boxes and the name stay
    EXPECT_TRUE(w->text()->toPlainText().startsWith("sample_id;sample_name;"));
    EXPECT_EQ(w->lastFileName(), path("typed.xml"));
    QString offered;
    exchange::Texcelm::setSaveChooser([&](QWidget*, const QString& last) {
        offered = last;
        return exchange::Texcelm::SaveChoice{};  // cancelled: nothing happens
    });
    w->box(Group::Esr)->setChecked(true);
    const qsizetype notices = user->prompter.notices().size();
    user->modal.on(QStringLiteral("Texcelm"), [&](QDialog* d) {
        EXPECT_TRUE(w->text()->toPlainText().isEmpty());
        EXPECT_TRUE(w->box(Group::Esr)->isChecked());
        w->startButton()->click();
        d->reject();
    });
    core::showModal(w);
    EXPECT_EQ(offered, path("typed.xml"));
    EXPECT_EQ(user->prompter.notices().size(), notices) << "a cancelled dialog does nothing";
}

TEST_F(ExportTest, TheSaveDialogAsksBeforeOverwritingAndItsExtensionFollowsTheType)
{
    EXPECT_EQ(w->lastFileName(), QStringLiteral("sss"));
    const auto dialog = exchange::Texcelm::saveDialog(w, w->lastFileName());
    EXPECT_EQ(dialog->nameFilters(),
              QStringList({"CSV file (.csv) (*.csv)", "Text file (.txt) (*.txt)", "XML file(.xml) (*.xml)",
                           "Excel workbook (.xlsx) (*.xlsx)"}));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("csv"));
    emit dialog->filterSelected(dialog->nameFilters()[2]);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xml"));
    emit dialog->filterSelected(dialog->nameFilters()[1]);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
    emit dialog->filterSelected(dialog->nameFilters()[3]);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xlsx"));
}

TEST_F(ExportTest, AFailedExportLeavesTheOldFileAsItWas)
{
    loadFixture();
    writeFile(path("old.csv"), "old contents");
    writeFile(path("old.xml"), "old xml");
    admin().exec("alter table esrt rename to esrt_gone");
    const auto esr = [this] {
        w->selectAll(false);
        w->box(Group::Esr)->setChecked(true);
    };
    // the table form tells the failure through the message window
    exportAs(1, fixtureIds, esr, QStringLiteral("old.csv"));
    EXPECT_EQ(readFile(path("old.csv")), "old contents");
    EXPECT_TRUE(user->prompter.lastNotice().contains("esrt")) << user->prompter.lastNotice().toStdString();
    // the XML form shows the server's own text in the error box
    QString boxText;
    when<QMessageBox>(QStringLiteral("TMessageBox"), [&](QMessageBox* b) { boxText = b->text(); });
    exportAs(3, fixtureIds, esr, QStringLiteral("old.xml"));
    EXPECT_EQ(readFile(path("old.xml")), "old xml");
    EXPECT_TRUE(boxText.contains("esrt_gone") || boxText.contains("esrt")) << boxText.toStdString();
    // the session is not left in a transaction: the program goes on working
    admin().exec("alter table esrt_gone rename to esrt");
    EXPECT_TRUE(exportAs(3, fixtureIds, esr, QStringLiteral("old.xml")).contains("gain=\"1.5\""));

    // a file that cannot be created: the error box, and nothing written
    boxText.clear();
    when<QMessageBox>(QStringLiteral("TMessageBox"), [&](QMessageBox* b) { boxText = b->text(); });
    EXPECT_EQ(exportAs(1, fixtureIds, {}, QStringLiteral("no/such/folder/x.csv")), QByteArray());
    EXPECT_FALSE(boxText.isEmpty());
}

TEST_F(ExportTest, TheExportShowsProgressAndCancelStopsItWithoutAFile)
{
    admin().exec("insert into samplet (sample_name, mint_jel) select 's' || i, 1 from generate_series(1, 3000) i");
    const QString ids = "0," + scalar("select string_agg(sample_id::text, ',' order by sample_id) from samplet");
    writeFile(path("kept.xml"), "kept");
    QString progress;
    bool running = false, startEnabled = true;
    // the user presses "Cancel" as soon as the window paints the export's progress
    const auto pressCancel = [&] {
        auto* t = new QTimer(w);
        QObject::connect(t, &QTimer::timeout, w, [&, t] {
            if (w->progressLabel()->text().isEmpty()) return;
            progress = w->progressLabel()->text();
            running = w->running();
            startEnabled = w->startButton()->isEnabled();
            w->cancelButton()->click();
            t->stop();
            t->deleteLater();
        });
        t->start(0);
    };
    exportAs(3, ids, pressCancel, QStringLiteral("kept.xml"));
    EXPECT_TRUE(running);
    EXPECT_FALSE(startEnabled) << "no second export while one runs";
    EXPECT_EQ(progress, QStringLiteral("3000/1"));
    EXPECT_EQ(readFile(path("kept.xml")), "kept");
    EXPECT_EQ(user->prompter.lastNotice(), QStringLiteral("The export has been stopped; no file was written."));
    exportAs(1, ids, pressCancel, QStringLiteral("none.csv"));
    EXPECT_FALSE(QFile::exists(path("none.csv")));
    EXPECT_FALSE(w->running());

    // left alone it runs to the end, and the preview shows the head of a long file
    const QByteArray all = exportAs(3, ids, {}, QStringLiteral("all.xml"));
    EXPECT_EQ(all.count("<SAMPLE "), 3000);
    const QString preview = w->text()->toPlainText();
    EXPECT_TRUE(preview.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<ROOT>\n<SAMPLE "));
    EXPECT_TRUE(preview.endsWith("... 4003 more lines in the file\n") || preview.endsWith("... 4003 more lines in the file"))
        << preview.right(80).toStdString();
}
