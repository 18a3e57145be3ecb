// Photos of a sample against a real server: the "Photos" page's tree and large
// view, "Add picture" with a real JPEG file (fitted, upright, quality 75, bound as
// bytes), what a file that cannot be read leaves behind, editing that never
// touches the picture, the delete, the technique pages' photos of a measurement,
// and the full-screen walk through the listed photos.

#include "measurewindows.h"
#include "support/jpegcheck.h"

#include "core/messages.h"
#include "samples/sections/photos/addpicture_f.h"
#include "samples/sections/photos/jpegcodec.h"
#include "samples/sections/photos/nagykep_f.h"
#include "samples/sections/photos/photo_panel.h"
#include "samples/sections/photos/photo_view.h"
#include "samples/sections/photos/photos_page.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace samplestest;
using samples::Taddpicture;
using testing_support::gradientPicture;
using testing_support::jpegOf;

namespace {

// Fixture for the photo tests. It writes picture files into a temporary directory owned by the
// fixture and inserts photos straight into kepekt, so each test starts from rows it knows. It also
// offers readers for the photo tree, the stored bytes and the message boxes shown.
class Photos : public MeasureWindows {
protected:
    // Holds the files written by file(); the directory goes with the fixture, so a file name only
    // has to be unique within one test.
    QTemporaryDir dir;

    // Looked up on every call rather than stored, so it always refers to the section of the editor
    // that the current inEditor opened.
    samples::PhotoSection* photos() const { return samples::photoSection(*editor); }
    // qobject_cast yields null when the technique's photos widget is not a PhotoPanel, which is
    // why the technique test checks the result with ASSERT_NE before using it.
    samples::PhotoPanel* panelOf(const QString& key) const { return qobject_cast<samples::PhotoPanel*>(technique(key)->photos()); }

    // Returns the full path of the written file. A failed open is recorded as a test failure, but
    // the path is still returned and the test goes on.
    QString file(const QString& name, const QByteArray& bytes)
    {
        // Every file lands in the one temporary directory, so the path depends only on the name.
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // a photo through the second session with real JPEG bytes
    QString addPhoto(const QString& sampleId, const QString& name, int category, const QString& meresId = "null",
                     const QImage& picture = gradientPicture(40, 30))
    {
        // The picture is encoded first, so the row holds real JPEG bytes that the page can decode
        // and show.
        const QByteArray jpeg = jpegOf(picture);
        // The bytes go as hex through decode(...,'hex'), so the stored bytea equals jpeg exactly.
        // The caption is always "about " plus the name, for example "about a side". meresId is
        // pasted in as SQL text, so the default "null" leaves the photo without a measurement. The
        // scalar result is the new kep_id.
        return scalar(QStringLiteral("insert into kepekt (kep, sample_id, kepnev, szoveg, csoport, meres_id) values (decode('%1','hex'), %2, '%3', 'about %3', %4, %5) returning kep_id")
                          .arg(QString::fromLatin1(jpeg.toHex()), sampleId, name)
                          .arg(category)
                          .arg(meresId));
    }
    // Reads the picture back as raw bytes through the administrator's session. The tests compare
    // these bytes before and after an edit, or decode them to check size, quality and orientation.
    QByteArray storedBytes(const QString& kepId)
    {
        return admin().openBinary("select kep from kepekt where kep_id=" + kepId).bytes(0, "kep");
    }
    // the photo tree: "code id caption", photos indented
    QStringList photoTree() const
    {
        // Builds one line per tree item: the number stored under UserRole, the one under UserRole
        // + 1, then the item's text. A category line has a parent-less item and starts flush, for
        // example "1 0 Overview"; a photo under it is indented, for example "  11 <kep_id> a
        // side".
        QStringList out;
        // The iterator walks depth first, so each photo line comes right after its category line
        // and after the photos before it.
        for (QTreeWidgetItemIterator it(photos()->tree()); *it; ++it)
            out << QString((*it)->parent() ? "  " : "") + QStringLiteral("%1 %2 %3").arg((*it)->data(0, Qt::UserRole).toInt()).arg((*it)->data(0, Qt::UserRole + 1).toInt()).arg((*it)->text(0));
        return out;
    }
    // the next "Add picture" runs f and presses "Ok" (or leaves it open to f)
    void inAddPicture(std::function<void(Taddpicture*)> f)
    {
        // The handler runs when the next Taddpicture dialog is shown. If f pressed Ok and the
        // dialog accepted, nothing more happens. If it is still visible, because a check refused
        // Ok or f never pressed it, reject closes it so the click that opened it can return.
        when<Taddpicture>("Taddpicture", [f](Taddpicture* d) {
            f(d);
            // Rejecting, not accepting, means a dialog that f left open stores nothing.
            if (d->isVisible()) d->reject();
        });
    }
    // the message box of "File open error!" and the like
    QStringList boxes;
    // Must be called before the action that shows the box. The handler keeps the box's text in
    // boxes for the test to take, and accepts the box so the action goes on.
    void expectBox()
    {
        user->modal.on("TMessageBox", [this](QDialog* d) {
            boxes << qobject_cast<QMessageBox*>(d)->text();
            d->accept();
        });
    }
};

}  // namespace

// Opening a sample reads only the photo list. Each picture is fetched when its photo is first
// shown and is kept afterwards.
TEST_F(Photos, TheTreeGroupsPhotosByCategoryAndOpeningASampleMovesNoPictureBytes)
{
    const QString s = addSample("Photographed");
    const QString ir = addPhoto(s, "spectrum", 6);
    const QString b = addPhoto(s, "b side", 1);
    const QString a = addPhoto(s, "a side", 1);
    const QString thin = addPhoto(s, "thin", 3);
    QStringList sent;
    // Every statement sent on the editor's connection is recorded until the trace is removed
    // inside inEditor, so sent holds exactly what opening the sample sent.
    dm->conn().setTrace([&sent](const QString& t) { sent << t; });
    inEditor(s, [&] {
        dm->conn().setTrace({});
        // fetched() counts the pictures read so far. Zero here means the list query carries no
        // picture column.
        EXPECT_EQ(photos()->pictures().fetched(), 0) << "no picture is read before the page is shown";
        // Exactly one statement names kepekt. It selects every column except kep and orders by
        // kepnev, so within a category the names decide the order.
        EXPECT_TRUE(sent.filter("kepekt").size() == 1 && sent.filter("kepekt")[0].startsWith("select kep_id,sample_id,szoveg,kepnev,csoport,meres_id from kepekt where sample_id=" + s + " order by kepnev"))
            << sent.filter("kepekt").join("\n").toStdString();

        // Node 5 is the "Photos" page, the node that shows this section.
        ASSERT_TRUE(editor->selectNode(5));
        EXPECT_EQ(editor->currentPageName(), "photos");
        // All six categories are listed even when empty. A photo line shows its category's number
        // twice over (1 → 11, 3 → 33, 6 → 66). "a side" precedes "b side" although it was inserted
        // later, because the list is ordered by kepnev.
        EXPECT_EQ(photoTree(), QStringList({"1 0 Overview", "  11 " + a + " a side", "  11 " + b + " b side", "2 0 Macroscopical", "3 0 Microscopical",
                                            "  33 " + thin + " thin", "4 0 CL", "5 0 XRD", "6 0 IR", "  66 " + ir + " spectrum"}));
        // a comes first because category 1 comes first and "a side" sorts first within it.
        EXPECT_EQ(photos()->currentKepId(), a) << "the first photo in tree order";
        EXPECT_TRUE(photos()->view()->showsPicture());
        EXPECT_EQ(photos()->view()->picture().size(), QSize(40, 30));
        EXPECT_EQ(photos()->view()->caption(), "a side");
        EXPECT_EQ(photos()->textBox()->toPlainText(), "about a side");
        // Showing the page read exactly one picture, the current photo's.
        EXPECT_EQ(photos()->pictures().fetched(), 1);

        ASSERT_TRUE(photos()->selectPhoto(ir));
        EXPECT_EQ(photos()->view()->caption(), "spectrum");
        ASSERT_TRUE(photos()->selectPhoto(a));
        // Three selections led to only two fetches: ir was read once, and returning to a used the
        // copy already kept.
        EXPECT_EQ(photos()->pictures().fetched(), 2) << "a picture shown before is kept";
        // the large view's rule in the page as laid out
        photos()->view()->resize(600, 400);
        // The view must place the picture exactly where the free function largeViewRect puts it
        // for that widget size and picture size. The page therefore fits pictures by the same rule
        // the function states.
        EXPECT_EQ(photos()->view()->pictureRect(), samples::largeViewRect({600, 400}, {40, 30}));
    });
}

TEST_F(Photos, AddingAPhotoStoresItUprightFittedAndAtQuality75)
{
    const QString s = addSample("New photo");
    // a camera's 3000 x 2000 picture taken upright: EXIF 6 turns it to 2000 x 3000, stored as 512 x 768
    const QString path = file("camera.JPG", testing_support::withExifOrientation(jpegOf(gradientPicture(3000, 2000)), 6));
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(5));
        inAddPicture([&](Taddpicture* d) {
            EXPECT_EQ(d->windowTitle(), "Add picture");
            // A new photo can have its file chosen or cleared. There is no preview before a file
            // is loaded, and no category is chosen yet (index -1).
            EXPECT_TRUE(d->pathField()->isEnabled() && d->chooseButton()->isVisible() && d->clearButton()->isVisible());
            EXPECT_FALSE(d->preview()->isVisible());
            EXPECT_EQ(d->categoryBox()->currentIndex(), -1);
            EXPECT_TRUE(d->categoryBox()->isEnabled());
            // A successful load returns true and fills the path field, the picture and the preview
            // together.
            ASSERT_TRUE(d->loadFile(path));
            EXPECT_EQ(d->pathField()->text(), path);
            EXPECT_EQ(d->picture().size(), QSize(512, 768));
            EXPECT_TRUE(d->preview()->isVisible());
            // The preview keeps the picture's ratio with its longer side at 90, so 512 x 768
            // becomes 60 x 90.
            EXPECT_EQ(d->preview()->pixmap().size(), QSize(60, 90)) << "the longer side 90 pixels";
            // The apostrophes, double quotes and newline check that the texts reach the database
            // unchanged and not as broken SQL.
            d->nameField()->setText("O'Brien's quartz");
            d->textField()->setPlainText("it's \"upright\"\nsecond line");
            // Index 0 is stored as category 1, as the "|1|" in the stored row shows.
            d->categoryBox()->setCurrentIndex(0);
            // Collects only the statements sent while Ok is handled, so the one INSERT found
            // belongs to this save.
            const QStringList sent = statementsDuring([&] { d->okButton()->click(); });
            EXPECT_FALSE(d->isVisible());
            ASSERT_EQ(sent.filter("INSERT").size(), 1);
            // the picture travels beside the text in binary form, not as hex digits
            EXPECT_TRUE(sent.filter("INSERT")[0].contains("VALUES($1,")) << sent.filter("INSERT")[0].toStdString();
            // A statement shorter than 300 characters cannot hold the hex digits of a 512 x 768
            // JPEG, so the picture must be bound as a parameter.
            EXPECT_LT(sent.filter("INSERT")[0].size(), 300);
        });
        // The click opens the dialog, and the handler set up above fills and accepts it.
        photos()->addButton()->click();
        const QString id = scalar("select kep_id from kepekt where sample_id=" + s);
        ASSERT_FALSE(id.isEmpty());
        // concat_ws joins the fields with "|". coalesce turns the missing measurement into 0, so a
        // photo added on the Photos page shows "|0".
        EXPECT_EQ(scalar("select concat_ws('|', kepnev, szoveg, csoport, coalesce(meres_id, 0)) from kepekt where kep_id=" + id),
                  "O'Brien's quartz|it's \"upright\"\nsecond line|1|0");
        const QByteArray stored = storedBytes(id);
        // The quality is read from the stored bytes themselves, not from any setting of the
        // dialog.
        EXPECT_EQ(testing_support::jpegQuality(stored), 75);
        const samples::DecodedJpeg back = samples::decodeJpeg(stored);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.image.size(), QSize(512, 768));
        // upright: the source's left edge (red 0) is now the top, its top edge (green 0) the right
        EXPECT_LT(back.image.pixelColor(256, 2).red(), 30);
        EXPECT_LT(back.image.pixelColor(509, 384).green(), 30);
        // the tree is built again with the new photo shown
        EXPECT_EQ(photos()->currentKepId(), id);
        EXPECT_EQ(photos()->view()->caption(), "O'Brien's quartz");
    });
}

TEST_F(Photos, AFileThatCannotBeReadLeavesNothingToStoreAndAFailedEncodeStoresNothing)
{
    const QString s = addSample("Refused files");
    const QString good = file("good.jpg", jpegOf(gradientPicture(300, 200)));
    const QByteArray jpeg = jpegOf(gradientPicture(300, 200));
    // The first half of a valid JPEG: the start of the file is readable but the picture data is
    // cut off.
    const QString truncated = file("half.jpg", jpeg.left(jpeg.size() / 2));
    // A short byte string that is not a JPEG, saved under a .jpg name so only its content can
    // refuse it.
    const QString notJpeg = file("png.jpg", QByteArray("\x89PNG\r\n\x1a\n0000", 12));
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(5));
        // a picture chosen at an earlier opening, then cancelled
        inAddPicture([&](Taddpicture* d) { ASSERT_TRUE(d->loadFile(good)); });
        photos()->addButton()->click();
        // Each bad file is loaded after a good one, so the test sees that a failed load clears the
        // earlier path, picture and preview instead of keeping them.
        for (const QString& bad : {truncated, notJpeg}) {
            inAddPicture([&](Taddpicture* d) {
                EXPECT_TRUE(d->picture().isNull()) << "a new opening holds no earlier picture";
                ASSERT_TRUE(d->loadFile(good));
                // The box handler has to be in place before the failing load shows "File open
                // error!".
                expectBox();
                EXPECT_FALSE(d->loadFile(bad));
                EXPECT_EQ(boxes.takeLast(), "File open error!");
                EXPECT_TRUE(d->pathField()->text().isEmpty());
                EXPECT_TRUE(d->picture().isNull());
                EXPECT_FALSE(d->preview()->isVisible());
                d->nameField()->setText("named");
                d->categoryBox()->setCurrentIndex(1);
                d->okButton()->click();
                // With a name and a category but no picture, Ok refuses and lists only the picture
                // message, each message ending in "\r".
                EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
                EXPECT_EQ(user->prompter.lastNotice(), msg::pictureEmpty + "\r");
            });
            photos()->addButton()->click();
        }
        // everything missing: every message at once
        inAddPicture([&](Taddpicture* d) {
            d->okButton()->click();
            // With nothing filled in, the messages come in the order picture, name, category, each
            // followed by "\r".
            EXPECT_EQ(user->prompter.lastNotice(), msg::pictureEmpty + "\r" + msg::nameMissing + "\r" + msg::categoryEmpty + "\r");
        });
        photos()->addButton()->click();
        // an encoder that fails: the message is shown, nothing is inserted, the dialog stays
        Taddpicture::setEncoder([](const QImage&) { return samples::EncodedJpeg{{}, "Encoding failed: disk full"}; });
        inAddPicture([&](Taddpicture* d) {
            ASSERT_TRUE(d->loadFile(good));
            d->nameField()->setText("named");
            d->categoryBox()->setCurrentIndex(1);
            d->okButton()->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(user->prompter.lastNotice(), "Encoding failed: disk full");
        });
        photos()->addButton()->click();
        Taddpicture::setEncoder({});
    });
    // Neither the cancelled dialog, nor the refused ones, nor the failed encode inserted a row.
    EXPECT_EQ(count("kepekt"), 0);
}

TEST_F(Photos, EditingChangesTheTextsOnlyAndTheSamePhotoStaysCurrent)
{
    const QString s = addSample("Edited");
    // a gets a 64 x 48 picture so that the preview size can prove the dialog shows a's own
    // picture: 64 x 48 fitted to 90 wide is 90 x 67.
    const QString a = addPhoto(s, "a first", 1, "null", gradientPicture(64, 48));
    const QString b = addPhoto(s, "b second", 1);
    // A measurement of technique 331 whose photo, category 2, lets the test check the fixed
    // category later.
    const QString m = addMeasurement(s, 331);
    const QString ofMeasurement = addPhoto(s, "c measured", 2, m);
    // a's bytes are kept before the edit so they can be compared with the bytes stored after it.
    const QByteArray before = storedBytes(a);
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(5));
        ASSERT_EQ(photos()->currentKepId(), a);
        inAddPicture([&](Taddpicture* d) {
            // When editing, the path field is disabled and the choose and clear buttons are
            // hidden, so the picture of an existing photo cannot be replaced.
            EXPECT_FALSE(d->pathField()->isEnabled());
            EXPECT_FALSE(d->chooseButton()->isVisible() || d->clearButton()->isVisible());
            EXPECT_EQ(d->nameField()->text(), "a first");
            EXPECT_EQ(d->textField()->toPlainText(), "about a first");
            EXPECT_EQ(d->categoryBox()->currentText(), "1 - Overview");
            EXPECT_TRUE(d->categoryBox()->isEnabled());
            EXPECT_EQ(d->preview()->pixmap().size(), QSize(90, 67)) << "the picture passed in";
            // An empty name makes Ok refuse with the missing-name notice and keeps the dialog open
            // for the next try.
            d->nameField()->clear();
            d->okButton()->click();
            EXPECT_EQ(user->prompter.lastNotice(), msg::nameMissing);
            ASSERT_TRUE(d->isVisible());
            // renamed to sort after "b second"
            d->nameField()->setText("z it's renamed");
            // Text shaped like SQL has to be stored as plain text, as the stored row read back
            // afterwards shows.
            d->textField()->setPlainText("'; drop table kepekt; --");
            // Index 2 is stored as category 3.
            d->categoryBox()->setCurrentIndex(2);
            d->okButton()->click();
        });
        // Show/Edit opens the dialog on the current photo, a.
        photos()->showEditButton()->click();
        EXPECT_EQ(scalar("select concat_ws('|', kepnev, szoveg, csoport) from kepekt where kep_id=" + a), "z it's renamed|'; drop table kepekt; --|3");
        EXPECT_EQ(storedBytes(a), before) << "editing never changes the picture";
        // After the rename, a sorts last within its category. The current photo is still found by
        // kep_id, not by its old row position.
        EXPECT_EQ(photos()->currentKepId(), a) << "the same photo, not the same row";
        EXPECT_EQ(photos()->view()->caption(), "z it's renamed");

        // a photo of a measurement keeps its technique's category
        ASSERT_TRUE(photos()->selectPhoto(ofMeasurement));
        inAddPicture([&](Taddpicture* d) {
            EXPECT_EQ(d->categoryBox()->currentText(), "2 - Macroscopical");
            EXPECT_FALSE(d->categoryBox()->isEnabled());
            d->okButton()->click();
        });
        photos()->showEditButton()->click();
        // Pressing Ok with the box disabled keeps category 2 in the row.
        EXPECT_EQ(scalar("select csoport from kepekt where kep_id=" + ofMeasurement), "2");
    });
    // b was never edited and is still stored.
    EXPECT_EQ(count("kepekt where kep_id=" + b), 1);
}

TEST_F(Photos, DeletingTheLastPhotoEmptiesTheView)
{
    const QString s = addSample("Deleted photos");
    const QString a = addPhoto(s, "only", 4);
    inEditor(s, [&] {
        ASSERT_TRUE(editor->selectNode(5));
        ASSERT_EQ(photos()->currentKepId(), a);
        // One "no" is queued for the next question, so the first Del asks and then deletes
        // nothing.
        user->prompter.answer(false);
        photos()->delButton()->click();
        EXPECT_EQ(count("kepekt"), 1) << "declined";
        user->prompter.answer(true);
        photos()->delButton()->click();
        // The question the second Del asked is the delete confirmation, answered yes.
        EXPECT_EQ(user->prompter.questions().last(), msg::confirmDelete);
        EXPECT_EQ(count("kepekt"), 0);
        // Once the only photo is gone, there is no current photo: the view shows no picture, and
        // the caption and text are empty.
        EXPECT_EQ(photos()->currentKepId(), "");
        EXPECT_FALSE(photos()->view()->showsPicture());
        EXPECT_EQ(photos()->view()->caption(), "");
        EXPECT_TRUE(photos()->textBox()->toPlainText().isEmpty());
    });
}

TEST_F(Photos, ATechniquePageAddsPhotosOfItsCategoryToTheSelectedMeasurement)
{
    const QString s = addSample("Technique photos");
    const QString m1 = addMeasurement(s, 333);
    const QString m2 = addMeasurement(s, 333);
    // other is an XRD photo of m2, and the overview photo belongs to no measurement. Neither of
    // them belongs to m1.
    const QString other = addPhoto(s, "other measurement", 5, m2);
    addPhoto(s, "overview", 1);
    const QString path = file("xrd.jpeg", jpegOf(gradientPicture(800, 600)));
    inEditor(s, [&] {
        samples::PhotoPanel* panel = panelOf("xrd");
        ASSERT_NE(panel, nullptr);
        // The photo panel is tied to the technique's own measurement panel, whose selection
        // decides which photos are listed.
        EXPECT_EQ(samples::measurementPanelOf(panel), technique("xrd")->panel());
        // Node 333 is the technique node. It lists the XRD photos of all its measurements, so only
        // other appears and the overview photo does not.
        ASSERT_TRUE(editor->selectNode(333));
        EXPECT_EQ(column(panel->grid(), "kepnev"), QStringList({"other measurement"}));
        // isVisibleTo is used because the technique page itself may not be on screen. Add shows
        // only while one measurement is selected.
        EXPECT_FALSE(panel->addButton()->isVisibleTo(technique("xrd")->page())) << "only while a measurement is selected";
        EXPECT_EQ(titles(panel->grid()), QStringList({"Photos"}));
        // The grid has a single column titled "Photos", 160 wide before scaling.
        EXPECT_EQ(WindowTest::baseWidths(panel->grid()), std::vector<int>({160}));

        // Node 3330 with m1's id selects that measurement, and the list narrows to its photos,
        // which are none.
        ASSERT_TRUE(editor->selectNode(3330, m1.toInt()));
        EXPECT_TRUE(column(panel->grid(), "kepnev").isEmpty());
        EXPECT_TRUE(panel->addButton()->isVisibleTo(technique("xrd")->page()));
        inAddPicture([&](Taddpicture* d) {
            // The category is fixed to the technique's own, so the test never sets it.
            EXPECT_EQ(d->categoryBox()->currentText(), "5 - XRD");
            EXPECT_FALSE(d->categoryBox()->isEnabled());
            ASSERT_TRUE(d->loadFile(path));
            // 800 x 600 is stored as it is. The 3000 x 2000 camera picture, by contrast, was
            // scaled down.
            EXPECT_EQ(d->picture().size(), QSize(800, 600)) << "within the limits: unchanged";
            d->nameField()->setText("diffractogram");
            d->okButton()->click();
        });
        panel->addButton()->click();
        // The new row takes the technique's category 5 and the selected measurement m1.
        EXPECT_EQ(scalar("select concat_ws('|', csoport, meres_id) from kepekt where kepnev='diffractogram'"), "5|" + m1);
        EXPECT_EQ(column(panel->grid(), "kepnev"), QStringList({"diffractogram"})) << "the list read again keeps the node's filter";
        ASSERT_TRUE(editor->selectNode(333));
        // Back on the technique node both photos are listed by name, and the photo just added
        // stays current.
        EXPECT_EQ(column(panel->grid(), "kepnev"), QStringList({"diffractogram", "other measurement"}));
        EXPECT_EQ(panel->grid()->currentText("kep_id"), scalar("select kep_id from kepekt where kepnev='diffractogram'"));

        // "Del" asks, deletes and reads the list again
        panel->grid()->setCurrentRow(1);
        ASSERT_EQ(panel->currentKepId(), other);
        user->prompter.answer(true);
        panel->delButton()->click();
        EXPECT_EQ(count("kepekt where kep_id=" + other), 0);
        EXPECT_EQ(column(panel->grid(), "kepnev"), QStringList({"diffractogram"}));
    });
}

TEST_F(Photos, FullScreenWalksTheListedPhotosAndWrapsAround)
{
    const QString s = addSample("Walked");
    const QString m = addMeasurement(s, 331);
    // Each photo has a different size, so the picture shown tells which photo the view holds. All
    // three belong to m under category 2.
    const QString p1 = addPhoto(s, "p1", 2, m, gradientPicture(30, 20));
    const QString p2 = addPhoto(s, "p2", 2, m, gradientPicture(20, 30));
    const QString p3 = addPhoto(s, "p3", 2, m, gradientPicture(40, 40));
    // Category 1 and no measurement: this photo is missing from the technique's list but appears
    // on the Photos page.
    addPhoto(s, "p0 not listed here", 1);
    inEditor(s, [&] {
        samples::PhotoPanel* panel = panelOf("mac");
        ASSERT_TRUE(editor->selectNode(3310, m.toInt()));
        ASSERT_EQ(column(panel->grid(), "kepnev"), QStringList({"p1", "p2", "p3"}));
        // The full-screen window is the one instance kept by Forms, so the test can hold it before
        // it opens.
        auto* view = core::Forms::get<samples::Tnagykep>("Tnagykep");
        // Opened from a technique page the window is not modal, so the click returns and the test
        // drives the window directly.
        panel->largeButton()->click();
        ASSERT_TRUE(view->isVisible()) << "not modal from a technique page";
        EXPECT_EQ(view->kepId(), p1);
        EXPECT_EQ(view->picture().size(), QSize(30, 20));
        view->previousButton()->click();
        EXPECT_EQ(view->kepId(), p3) << "previous on the first shows the last";
        // Walking in the window also moves the technique page's current photo.
        EXPECT_EQ(panel->currentKepId(), p3) << "the page's current photo follows";
        view->nextButton()->click();
        EXPECT_EQ(view->kepId(), p1) << "next on the last shows the first";
        view->nextButton()->click();
        EXPECT_EQ(view->kepId(), p2);
        EXPECT_EQ(view->picture().size(), QSize(20, 30));
        EXPECT_EQ(panel->currentKepId(), p2);
        // the buttons at the top right, next at the window's width - 40
        EXPECT_EQ(view->nextButton()->x(), view->width() - 40);
        EXPECT_LT(view->exitButton()->x(), view->nextButton()->x());
        EXPECT_LT(view->previousButton()->x(), view->exitButton()->x());
        view->exitButton()->click();
        EXPECT_FALSE(view->isVisible());

        // from the "Photos" page, modally, over every photo of the sample
        ASSERT_TRUE(editor->selectNode(5));
        ASSERT_TRUE(photos()->selectPhoto(p3));
        QStringList walked;
        // Opened from the Photos page the window is modal, so the test drives it inside the
        // handler, and exit lets the click return.
        when<samples::Tnagykep>("Tnagykep", [&](samples::Tnagykep* v) {
            walked << v->kepId();
            // Four presses of next from p3 wrap to p0, which leads the tree because category 1
            // comes before 2, then go on through p1 and p2 back to p3. The start and the four
            // steps give five ids.
            for (int i = 0; i < 4; ++i) {
                v->nextButton()->click();
                walked << v->kepId();
            }
            v->exitButton()->click();
        });
        photos()->fullScreenBar()->click();
        const QString p0 = scalar("select kep_id from kepekt where kepnev like 'p0%'");
        EXPECT_EQ(walked, QStringList({p3, p0, p1, p2, p3}));
    });
}

TEST_F(Photos, WhoMayAddEditAndDeletePhotos)
{
    const QString s = addSample("Rights");
    const QString m = addMeasurement(s, 331);
    struct Action {
        QString what;
        bool creator;  // the sample's creator with the right C may do it (D always may)
        bool deletes;  // otherwise it opens "Add picture"
        std::function<void()> act;
    };
    // Four of the actions open "Add picture" and two delete. Each one selects its node first, so
    // it runs the same way on every editor opening.
    const std::vector<Action> actions = {
        {"Add on the Photos page", true, false, [&] { editor->selectNode(5); photos()->addButton()->click(); }},
        {"Show/Edit on the Photos page", true, false, [&] { editor->selectNode(5); photos()->showEditButton()->click(); }},
        {"Add on a technique page", true, false, [&] { editor->selectNode(3310, m.toInt()); panelOf("mac")->addButton()->click(); }},
        {"Show/Edit on a technique page", true, false, [&] { editor->selectNode(3310, m.toInt()); panelOf("mac")->showEditButton()->click(); }},
        {"Del on the Photos page", false, true, [&] { editor->selectNode(5); photos()->delButton()->click(); }},
        {"Del on a technique page", false, true, [&] { editor->selectNode(3310, m.toInt()); panelOf("mac")->delButton()->click(); }},
    };
    struct Who {
        QString what, user, creator;
        bool all;  // right D
    };
    // creator names the user who owns the sample in that round. Only the administrator holds the
    // right D.
    const std::vector<Who> users = {{"viewer (A)", "viewer", "editor", false},
                                    {"editor (C), not the creator", "editor", "admin", false},
                                    {"editor (C), the creator", "editor", "editor", false},
                                    {"administrator (D), not the creator", "admin", "editor", true}};
    // Windows that no handler expects, such as the "Add picture" dialogs opened here, are
    // dismissed, so each action returns.
    user->modal.dismissUnexpected(true);
    for (const Who& who : users) {
        // The owner is set and the user logged in before the actions, so every action of a round
        // runs under the same rights.
        ownedBy(s, who.creator);
        loginAs(who.user);
        for (const Action& a : actions) {
            SCOPED_TRACE((who.what + ": " + a.what).toStdString());
            // Whatever the previous action left, the sample's photos are removed, so each action
            // starts with exactly one photo, the one added next.
            scalar("delete from kepekt where sample_id=" + s + " returning 1");
            const QString photo = addPhoto(s, "photo", 2, m);
            // D may do everything. Otherwise only the sample's creator may act, and only for add
            // and edit. For example, the editor who created the sample may add and edit but not
            // delete, and the viewer may do nothing.
            const bool may = who.all || (who.user == who.creator && a.creator);
            user->prompter.clear();
            // Every question is answered yes, so an allowed delete is confirmed and carried out.
            user->prompter.alwaysAnswer(true);
            // The count of "Add picture" windows shown so far; the difference after the action
            // tells whether this action opened one.
            const int opened = int(user->modal.shownWindows().count("Taddpicture"));
            inEditor(s, [&] { a.act(); });
            // A refused action shows exactly one no-right notice. An allowed one shows none.
            EXPECT_EQ(user->prompter.notices(), may ? QStringList() : QStringList({msg::noRight}));
            if (a.deletes)
                EXPECT_EQ(count("kepekt where kep_id=" + photo), may ? 0 : 1);
            else
                EXPECT_EQ(user->modal.shownWindows().count("Taddpicture") - opened, may ? 1 : 0);
        }
    }
}
