// The label window against a real server: a PDF of the fixture's samples whose
// every code, cut out of the page rendered by pdftoppm, reads back with an
// independent reader (ZXingReader) to the sample's identifier or "S" and its key;
// the page size of a sheet and of a roll; names printed exactly; the preview's
// marks of cut labels; which samples a run takes; "Labels..." of the sample list
// with several rows chosen by the mouse and of the sample editor.

#include "controls/dbgrid.h"
#include "core/openers.h"
#include "exchange/labels/labelm.h"
#include "exporttest.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"
#include "samples/list/samplet2_hooks.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

using exchange::labels::Placement;
using exchange::labels::Tlabelm;
using exporttest::ExportTest;

namespace {

// a program's standard output; the test fails when it does not run
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not run";
        return {};
    }
    return p.readAllStandardOutput();
}

// pages and page size (mm) of a PDF as pdfinfo reports them; the writer gives the
// size in whole points, so it is exact to about 0.2 mm
struct PdfInfo {
    int pages = 0;
    QSizeF mm;
};
PdfInfo pdfInfo(const QString& pdf)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    PdfInfo out;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (pages.hasMatch()) out.pages = pages.captured(1).toInt();
    if (size.hasMatch()) out.mm = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * 25.4 / 72;
    return out;
}

void expectSize(const QSizeF& got, const QSizeF& mm)
{
    EXPECT_NEAR(got.width(), mm.width(), 0.2);
    EXPECT_NEAR(got.height(), mm.height(), 0.2);
}

class Labels : public ExportTest {
protected:
    void TearDown() override
    {
        Tlabelm::setPdfChooser({});
        ExportTest::TearDown();
    }

    // shows the label window as the sample list does, runs arrange in it, closes it
    void inLabels(const QString& selected, const QString& all, const std::function<void(Tlabelm*)>& arrange)
    {
        user->modal.on(QStringLiteral("Tlabelm"), [&](QDialog* d) {
            arrange(static_cast<Tlabelm*>(d));
            d->reject();
        });
        ASSERT_TRUE(bool(samples::labelWindow()));
        samples::labelWindow()(selected, all);
    }

    // "PDF..." answered with a file of this name; the placements of the run
    std::vector<Placement> writePdf(Tlabelm* w, const QString& name)
    {
        Tlabelm::setPdfChooser([this, name](QWidget*, const QString&) { return path(name); });
        w->pdfButton()->click();
        return w->run().placements();
    }

    // what ZXingReader reads in the part of the page image (mm), as bytes
    QByteArray decode(const QImage& page, const QRectF& mm, double dpmm, const char* format)
    {
        const QRect px = QRectF(mm.topLeft() * dpmm, mm.size() * dpmm).toAlignedRect().adjusted(-4, -4, 4, 4);
        const QString file = path(QStringLiteral("crop%1.png").arg(++crops));
        EXPECT_TRUE(page.copy(px).save(file));
        return run(QStringLiteral("ZXingReader"), {QStringLiteral("-bytes"), QStringLiteral("-format"), QLatin1String(format), file});
    }

    // page n (from 1) of a PDF rendered at dpi
    QImage render(const QString& pdf, int n, int dpi)
    {
        const QString out = path(QStringLiteral("page%1").arg(n));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(n),
                                         QStringLiteral("-l"), QString::number(n), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, out});
        return QImage(out + QStringLiteral(".png"));
    }

    int crops = 0;
};

}  // namespace

TEST_F(Labels, EveryCodeOfAPdfPageReadsBackToItsSample)
{
    loadFixture();
    admin().exec(QStringLiteral("update samplet set ext_ident='IEUHM0001' where sample_id=9001;"
                                "update samplet set sample_name='CaCO' || chr(728) || '3 marble' where sample_id=9003"));
    std::vector<Placement> places;
    QString codes[3];
    inLabels(fixtureIds, fixtureIds, [&](Tlabelm* w) {
        EXPECT_FALSE(w->selectedChoice()->isVisibleTo(w)) << "the whole list: nothing to choose";
        w->layoutBox()->setCurrentIndex(0);
        w->copiesBox()->setValue(2);
        w->firstBox()->setValue(5);
        EXPECT_EQ(w->pageLabel()->text(), "Page 1 of 1");
        places = writePdf(w, QStringLiteral("sheet.pdf"));
        for (int i = 0; i < 3; ++i) codes[i] = w->run().records[size_t(i)].code();
    });
    EXPECT_EQ(user->prompter.notices(), QStringList({"6 label(s) on 1 page(s) written to " + path("sheet.pdf") + "."}));
    EXPECT_EQ(codes[0], "IEUHM0001");
    EXPECT_EQ(codes[1], "S9002");
    EXPECT_EQ(codes[2], "S9003");
    ASSERT_EQ(places.size(), 6u);
    EXPECT_EQ(places.front().slot, 4);

    const QString pdf = path(QStringLiteral("sheet.pdf"));
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    expectSize(info.mm, QSizeF(210, 297));
    // names as typed, the subscript marker drawn as a subscript, not printed
    const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    for (const char* s : {"Úrkút-1", "Bakony \"Lóczy\" & <2>", "Úrkút, Csárda-hegy, Magyarország", "Institute of Geology",
                          "Sampled: 2021.06.30"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(text.contains("CaCO")) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(728)));

    const double dpi = 300;
    const QImage page = render(pdf, 1, int(dpi));
    ASSERT_FALSE(page.isNull());
    const auto& layout = exchange::labels::layouts()[0];
    for (const Placement& p : places) {
        SCOPED_TRACE(p.slot);
        const QString code = codes[p.record];
        const QRectF symbol(p.rect.topLeft() + layout.symbolBox.topLeft(), layout.symbolBox.size());
        const QRectF bar(p.rect.topLeft() + layout.barBox.topLeft(), layout.barBox.size());
        EXPECT_EQ(QString::fromUtf8(decode(page, symbol, dpi / 25.4, "QRCode")), code);
        EXPECT_EQ(QString::fromUtf8(decode(page, bar, dpi / 25.4, "Code128")), code);
    }
}

TEST_F(Labels, ARollHasALabelAPageWithDataMatrixCodes)
{
    loadFixture();
    admin().exec(QStringLiteral("update samplet set ext_ident='Inv. 1987/12' where sample_id=9002"));
    std::vector<Placement> places;
    inLabels(QStringLiteral("0,9002,9001"), fixtureIds, [&](Tlabelm* w) {
        ASSERT_TRUE(w->selectedChoice()->isVisibleTo(w));
        EXPECT_TRUE(w->selectedChoice()->isChecked()) << "several rows chosen: those";
        EXPECT_EQ(w->selectedChoice()->text(), "Selected samples (2)");
        EXPECT_EQ(w->allChoice()->text(), "All listed samples (3)");
        w->layoutBox()->setCurrentIndex(2);
        EXPECT_FALSE(w->firstBox()->isEnabled()) << "a roll has no used places";
        EXPECT_EQ(w->pageLabel()->text(), "Page 1 of 2");
        places = writePdf(w, QStringLiteral("roll.pdf"));
    });
    ASSERT_EQ(places.size(), 2u);
    const QString pdf = path(QStringLiteral("roll.pdf"));
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 2);
    expectSize(info.mm, QSizeF(62, 29));
    const auto& roll = exchange::labels::layouts()[2];
    const struct {
        int page;
        const char* code;
    } pages[] = {{1, "Inv. 1987/12"}, {2, "S9001"}};
    for (const auto& c : pages) {
        const QImage img = render(pdf, c.page, 600);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(decode(img, roll.symbolBox, 600 / 25.4, "DataMatrix"), QByteArray(c.code));
        EXPECT_EQ(decode(img, roll.barBox, 600 / 25.4, "Code128"), QByteArray(c.code));
    }
}

TEST_F(Labels, ThePreviewMarksCutLabelsAndTheChoiceOfSamples)
{
    loadFixture();
    admin().exec(QStringLiteral("update samplet set sample_name=repeat('Wide name ', 20) where sample_id=9002"));
    inLabels(QStringLiteral("0,9002"), fixtureIds, [&](Tlabelm* w) {
        // one row chosen in a longer list: the whole list, the chosen one offered
        EXPECT_TRUE(w->allChoice()->isChecked());
        EXPECT_EQ(w->run().records.size(), 3u);
        EXPECT_EQ(w->preview()->marked(), 1);
        EXPECT_EQ(w->markLabel()->text(), "1 label(s) on this page marked red: a text cut or a code that does not fit.");
        // the mark is red on the page the preview draws
        int marked = 0;
        const QImage img = w->renderPage(0, 4, &marked);
        EXPECT_EQ(marked, 1);
        const QRectF second = exchange::labels::slotRect(exchange::labels::layouts()[0], 1);
        EXPECT_EQ(img.pixelColor(QPointF((second.right() - 1) * 4, (second.top() + 0.5) * 4).toPoint()), QColor(220, 0, 0));

        w->selectedChoice()->setChecked(true);
        ASSERT_EQ(w->run().records.size(), 1u);
        EXPECT_EQ(w->run().records[0].id, "9002");
        w->copiesBox()->setValue(30);
        EXPECT_EQ(w->pageLabel()->text(), "Page 1 of 2");
        w->showPage(1);
        EXPECT_EQ(w->pageLabel()->text(), "Page 2 of 2");
    });
}

TEST_F(Labels, AClickOnThePreviewShowsTheLabelsAtAReadableSizeAndAnotherTheWholePage)
{
    loadFixture();
    inLabels(QStringLiteral("0,9002"), fixtureIds, [&](Tlabelm* w) {
        exchange::labels::LabelPreview* p = w->preview();
        const QSize whole = p->size();
        auto click = [p](QPointF at) {
            QMouseEvent press(QEvent::MouseButtonPress, at, p->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(p, &press);
        };
        click(QPointF(whole.width() / 2.0, whole.height() / 2.0));
        EXPECT_TRUE(p->zoomed());
        // A4 at one and a half times its size: far larger than the frame it scrolls in
        EXPECT_NEAR(p->width(), 210 * p->logicalDpiX() / 25.4 * 1.5 + 16, 2);
        EXPECT_GT(p->height(), whole.height());
        click(QPointF(10, 10));
        EXPECT_FALSE(p->zoomed());
        EXPECT_EQ(p->size(), whole);
    });
}

TEST_F(Labels, TheListsChosenRowsAndTheEditorsSampleGoToTheLabelWindow)
{
    loadFixture();
    // the list shows the samples with the user who made them
    admin().exec(QStringLiteral("update samplet set letre_user=(select user_id from users where user_name='admin')"));
    struct SampleForms {
        SampleForms() { samples::createForms(); }
        ~SampleForms() { samples::destroyForms(); }
    } forms;
    samples::Tsamplet2* list = samples::sampleList();
    struct Run {
        bool choiceShown = false, selectedChecked = false;
        QString selectedText, allText;
        QStringList ids;
    };
    auto seen = [](Tlabelm* w) {
        Run r{w->selectedChoice()->isVisibleTo(w), w->selectedChoice()->isChecked(), w->selectedChoice()->text(), w->allChoice()->text(), {}};
        for (const auto& rec : w->run().records) r.ids << rec.id;
        return r;
    };
    Run fromList, fromEditor;
    QStringList shownIds;
    user->modal.on(QStringLiteral("Tsamplet2"), [&](QDialog*) {
        controls::DBGrid* grid = list->grid();
        const int idCol = list->list().data().columnIndex(QStringLiteral("sample_id"));
        for (int r = 0; r < grid->model()->rowCount(); ++r) shownIds << list->list().data().text(r, idCol);
        // the first row clicked, the third added with Ctrl, as a user chooses rows
        const auto clickRow = [grid](int row, Qt::KeyboardModifiers mods) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cell.center());
        };
        clickRow(0, Qt::NoModifier);
        clickRow(2, Qt::ControlModifier);
        user->modal.on(QStringLiteral("Tlabelm"), [&](QDialog* d) {
            fromList = seen(static_cast<Tlabelm*>(d));
            d->reject();
        });
        list->button(QStringLiteral("Labels..."))->click();
        list->reject();
    });
    ASSERT_TRUE(core::openWindow(QStringLiteral("Tsamplet2")));
    ASSERT_EQ(shownIds, QStringList({"9003", "9002", "9001"}));
    EXPECT_TRUE(fromList.choiceShown);
    EXPECT_TRUE(fromList.selectedChecked) << "several rows chosen: those";
    EXPECT_EQ(fromList.selectedText, "Selected samples (2)");
    EXPECT_EQ(fromList.allText, "All listed samples (3)");
    EXPECT_EQ(fromList.ids, QStringList({"9003", "9001"})) << "in the list's order";

    // the editor's "Labels...": its one sample, nothing to choose
    samples::Tsamplem2* editor = samples::sampleEditor();
    user->modal.on(QStringLiteral("Tsamplem2"), [&](QDialog* d) {
        ASSERT_TRUE(editor->labelsButton()->isEnabled());
        user->modal.on(QStringLiteral("Tlabelm"), [&](QDialog* l) {
            fromEditor = seen(static_cast<Tlabelm*>(l));
            l->reject();
        });
        editor->labelsButton()->click();
        d->reject();
    });
    editor->setSampleId(QStringLiteral("9002"));
    core::showModal(editor);
    EXPECT_FALSE(fromEditor.choiceShown);
    EXPECT_EQ(fromEditor.ids, QStringList({"9002"}));
    // a new sample has no labels until it is saved
    editor->setSampleId(QString());
    EXPECT_FALSE(editor->labelsButton()->isEnabled());
}
