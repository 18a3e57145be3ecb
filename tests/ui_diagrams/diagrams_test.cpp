// The diagrams against a real server: the one statement that reads the listed
// samples' values (their order, one row per analysis, samples without analysis,
// names with apostrophes), the window opened from the sample list and from the
// editor, each kind of diagram with its left-out counts, the tooltip and the
// click that opens the sample, the four exports, the ternary's shape in any
// window, every element name of the extended spider diagram, and the keyboard.

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "db/sqltext.h"
#include "diagrams/diagrams_f.h"
#include "diagrams/forms_diagrams.h"
#include "diagrams/plot_layer.h"
#include "diagrams/values_sql.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"
#include "samples/list/samplet2_hooks.h"
#include "support/windowtest.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineF>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace diagrams;

namespace {

class Diagrams : public testing_support::WindowTest {
protected:
    // Logs in as admin and creates the sample forms before the diagram forms; TearDown destroys
    // them in the reverse order before the database part is torn down.
    void SetUp() override
    {
        DbTest::SetUp();
        loginAs(QStringLiteral("admin"));
        samples::createForms();
        diagrams::createForms();
        w = diagramsWindow();
    }
    void TearDown() override
    {
        diagrams::destroyForms();
        samples::destroyForms();
        DbTest::TearDown();
    }
    // Inserts a sample owned by admin and returns its new id. With a locality name it first
    // inserts a locality row and uses that id; otherwise the SQL word null goes into the
    // statement, so the sample has no locality.
    int addSample(const QString& name, int type, const QString& locality = {})
    {
        QString loc = QStringLiteral("null");
        if (!locality.isEmpty())
            loc = scalar("insert into localityt (loc_name) values (" + db::quote(locality) + ") returning locality_id");
        return scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, locality_id, letre_user, letre_date) values (%1, %2, %3, "
                                     "(select user_id from users where user_name='admin'), now()) returning sample_id")
                          .arg(db::quote(name))
                          .arg(type)
                          .arg(loc))
            .toInt();
    }
    // values as "SiO2=50.1"; "K2O=null" stores a row without value
    int analysis(int sample, const QStringList& values)
    {
        // Each call adds one alk_met row, which is one analysis. Each value string then adds a
        // met_elem row whose element is looked up by name.
        const QString a = scalar(QStringLiteral("insert into alk_met (sample_id) values (%1) returning alkmet_id").arg(sample));
        for (const QString& v : values) {
            // "SiO2=50.1" splits into {"SiO2", "50.1"}. The second part goes into the statement
            // unquoted, so "null" becomes an SQL null and numbers stay numbers.
            const QStringList p = v.split('=');
            admin().exec(QStringLiteral("insert into met_elem (alkmet_id, elem_kod, ertek, sample_id) values (%1, "
                                        "(select elem_kod from elemt where elem_nev=%2), %3, %4)")
                             .arg(a, db::quote(p[0]), p[1])
                             .arg(sample));
        }
        return a.toInt();
    }
    // opens the window for the ids as the list does and runs the handler in it
    void inWindow(const std::vector<int>& ids, const std::function<void()>& handler)
    {
        // The handler is registered before the list's hook below opens the window. It runs while
        // the window is up, and reject closes the window so the hook's call returns.
        when<Tdiagrams>(QStringLiteral("Tdiagrams"), [handler](Tdiagrams* d) {
            handler();
            d->reject();
        });
        samples::diagramWindow()(ids);
    }
    Tdiagrams* w = nullptr;
};

}  // namespace

TEST_F(Diagrams, ValuesStatementReadsTheListedSamplesInOrderWithOneRowPerAnalysis)
{
    // The apostrophes in the name and the locality check that the values statement quotes them.
    const int a = addSample("Lipari 'A'", 1, "Monte dell'Orso");
    const int b = addSample("Axe 7", 2);
    const int c = addSample("Pebble", 3);
    const int notListed = addSample("Elsewhere", 1);
    const int a1 = analysis(a, {"SiO2=74.1", "Na2O=4.05", "K2O=4.6", "MgO=0.05"});
    const int a2 = analysis(a, {"SiO2=73.9", "K2O=null"});
    const int b1 = analysis(b, {"SiO2=48.2", "Na2O=-0.01"});
    // An analysis of a sample that is not listed; none of its rows may come back.
    analysis(notListed, {"SiO2=60"});

    // Counting statements around readValues shows that all listed samples and all asked quantities
    // come from a single query.
    const long long before = dm->conn().statementsSent();
    const ChemValues v = readValues(dm->conn(), {c, a, b}, {"SiO2", "Na2O", "K2O"});
    EXPECT_EQ(dm->conn().statementsSent() - before, 1);

    ASSERT_EQ(v.samples.size(), 3u);  // the list's order, the unlisted sample left alone
    EXPECT_EQ(v.samples[0].id, c);
    EXPECT_EQ(v.samples[1].id, a);
    EXPECT_EQ(v.samples[1].name, "Lipari 'A'");
    EXPECT_EQ(v.samples[1].locality, "Monte dell'Orso");
    EXPECT_EQ(v.samples[1].typeName, "Geological");
    EXPECT_EQ(v.samples[2].type, 2);
    EXPECT_EQ(v.samples[2].locality, "");

    ASSERT_EQ(v.analyses.size(), 4u);
    EXPECT_EQ(v.analyses[0].alkmetId, 0);  // Pebble has no analysis: one row without values
    EXPECT_TRUE(std::isnan(v.analyses[0].values[0]));
    EXPECT_EQ(v.analyses[1].alkmetId, a1);
    EXPECT_EQ(v.analyses[1].values, (std::vector<double>{74.1, 4.05, 4.6}));  // MgO not asked for
    EXPECT_EQ(v.analyses[2].alkmetId, a2);
    EXPECT_DOUBLE_EQ(v.analyses[2].values[0], 73.9);
    EXPECT_TRUE(std::isnan(v.analyses[2].values[1]));  // not measured
    EXPECT_TRUE(std::isnan(v.analyses[2].values[2]));  // measured, no value stored
    EXPECT_EQ(v.analyses[3].alkmetId, b1);
    EXPECT_DOUBLE_EQ(v.analyses[3].values[1], -0.01);  // below detection: read as stored
    EXPECT_EQ(v.analyses[3].sample, 2);

    // nothing listed: no rows, and still a statement the server accepts
    EXPECT_TRUE(readValues(dm->conn(), {}, {"SiO2"}).samples.empty());
}

TEST_F(Diagrams, ListOpensTasOfItsSamplesWithLeftOutCountsTooltipAndClick)
{
    const int a = addSample("Obsidian 1", 1, "Lipari");
    const int b = addSample("Blade 2", 2, "Site 4");
    const int c = addSample("Scraper 3", 2);
    analysis(a, {"SiO2=74.1", "Na2O=4.05", "K2O=4.6"});
    analysis(a, {"SiO2=73.9", "Na2O=3.95", "K2O=4.4"});
    analysis(b, {"SiO2=50.2", "Na2O=2.9", "K2O=0.3"});
    analysis(c, {"Na2O=3", "K2O=1"});

    inWindow({a, b, c}, [&] {
        const Diagram& d = w->diagram();
        ASSERT_EQ(d.set.points.size(), 2u);  // the means of Obsidian 1 and Blade 2
        // Obsidian 1's two analyses are averaged: SiO2 (74.1 + 73.9) / 2 = 74.0, Na2O (4.05 +
        // 3.95) / 2 = 4.0 and K2O (4.6 + 4.4) / 2 = 4.5. That gives 8.5 on the alkali axis.
        EXPECT_DOUBLE_EQ(d.set.points[0].values[0], 74.0);
        EXPECT_DOUBLE_EQ(d.set.points[0].values[1], 4.0 + 4.5);
        // Scraper 3 has only Na2O and K2O, so it is counted in the label instead of being drawn.
        EXPECT_EQ(w->leftOutLabel()->text(), "1 sample without SiO2");
        EXPECT_EQ(d.groups, (QStringList{"Geological", "Archeological"}));
        EXPECT_EQ(w->layer()->scene().outlines.size(), 15u);  // the TAS fields
        EXPECT_EQ(w->chart()->series().size(), 2);            // the legend's two entries

        const QString tip = w->describe(0);
        EXPECT_TRUE(tip.contains("Obsidian 1 (Lipari)")) << tip.toStdString();
        EXPECT_TRUE(tip.contains("SiO2: 74")) << tip.toStdString();

        // each analysis a point
        DiagramSettings s = w->settings();
        // With one point per analysis, Obsidian 1's two analyses and Blade 2's one give three
        // points.
        s.averaging = Averaging::EachAnalysis;
        w->applySettings(s);
        w->redraw();
        EXPECT_EQ(w->diagram().set.points.size(), 3u);

        // the point on the screen is found under the mouse, and its click opens the sample
        const QPointF at = w->layer()->toPixel(w->layer()->scene().points[2]);
        EXPECT_EQ(w->layer()->itemAt(at + QPointF(2, 1)), 2);
        QString opened;
        when<samples::Tsamplem2>(QStringLiteral("Tsamplem2"), [&](samples::Tsamplem2* e) {
            opened = e->sampleId();
            e->reject();
        });
        // Emitting clicked runs whatever opens the sample editor; the handler above reads the
        // editor's id and closes it.
        emit w->layer()->clicked(2);
        EXPECT_EQ(opened, QString::number(b));
    });
}

TEST_F(Diagrams, EachKindReadsWhatItNeedsAndCountsWhatIsMissing)
{
    const int a = addSample("Basalt 1", 1);
    const int b = addSample("Basalt 2", 1);
    analysis(a, {"SiO2=50", "MgO=8", "FeOt=10", "Na2O=2.5", "K2O=0.5", "La=25", "Yb=2.5", "Nb=20"});
    // Basalt 2 has no FeOt, Yb or Nb, and its La is stored as 0.
    analysis(b, {"SiO2=52", "MgO=6", "Na2O=3", "K2O=1", "La=0"});

    inWindow({a, b}, [&] {
        DiagramSettings s = w->settings();
        s.kind = Kind::XY;
        s.x = "SiO2";
        s.y = "MgO";
        s.logY = true;
        w->applySettings(s);
        const long long before = dm->conn().statementsSent();
        w->redraw();
        // The XY kind also needs only one statement for its two quantities.
        EXPECT_EQ(dm->conn().statementsSent() - before, 1);
        EXPECT_EQ(w->diagram().set.points.size(), 2u);
        EXPECT_TRUE(w->diagram().y.log);
        EXPECT_EQ(w->diagram().y.lo, 1);  // whole decades around 6 and 8
        EXPECT_EQ(w->diagram().y.hi, 10);

        s.kind = Kind::Spider;
        s.reference = Reference::Chondrite;
        w->applySettings(s);
        w->redraw();
        // Basalt 2's La is below detection: only Basalt 1 has a line, La at 25 / 0.237
        ASSERT_EQ(w->layer()->scene().lines.size(), 1u);
        // 25 / 0.237 = 105.485, Basalt 1's chondrite-normalised La at the first position.
        EXPECT_NEAR(w->layer()->scene().lines[0][0].y(), 105.485, 0.001);
        EXPECT_TRUE(std::isnan(w->layer()->scene().lines[0][1].y()));  // no Ce
        EXPECT_TRUE(w->leftOutLabel()->text().contains("1 sample without La")) << w->leftOutLabel()->text().toStdString();
        EXPECT_TRUE(w->leftOutLabel()->text().contains("2 samples without Ce"));

        // the primitive mantle takes K from the K2O of both: 0.5 and 1 wt% * 8301.513 ppm/wt% / 250 ppm
        s.reference = Reference::PrimitiveMantle;
        w->applySettings(s);
        w->redraw();
        // K is found by name, so the check does not depend on the order of the spider's elements.
        const int k = int(w->diagram().quantities.indexOf("K"));
        ASSERT_EQ(w->layer()->scene().lines.size(), 2u);
        // 0.5 × 8301.513 / 250 = 16.603026 for Basalt 1 and 1 × 8301.513 / 250 = 33.206052 for
        // Basalt 2. Both samples have a K value because it comes from K2O.
        EXPECT_NEAR(w->layer()->scene().lines[0][size_t(k)].y(), 16.603026, 1e-5);
        EXPECT_NEAR(w->layer()->scene().lines[1][size_t(k)].y(), 33.206052, 1e-5);
        EXPECT_FALSE(w->leftOutLabel()->text().contains("without K,")) << w->leftOutLabel()->text().toStdString();

        s.kind = Kind::Ternary;
        s.top = "FeOt";
        s.left = kAlkalis;
        s.right = "MgO";
        w->applySettings(s);
        w->redraw();
        ASSERT_EQ(w->diagram().set.points.size(), 1u);  // Basalt 2 has no FeOt
        const QPointF p = w->layer()->scene().points[0];
        // For Basalt 1 the parts are FeOt 10, alkalis 2.5 + 0.5 = 3 and MgO 8, which sum to 21. x
        // is the right part plus half the top part over that sum: (8 + 5) / 21 ≈ 0.619.
        EXPECT_NEAR(p.x(), (8 + 10 / 2.0) / 21, 1e-12);
        EXPECT_EQ(w->leftOutLabel()->text(), "1 sample without FeOt");
    });
}

TEST_F(Diagrams, ExportsPictureFormatsAndPlottedValues)
{
    // A name with a comma and double quotes, so the values export must quote it.
    const int a = addSample("Obsidian, \"A\"", 1, "Lipari");
    analysis(a, {"SiO2=74.1", "Na2O=4.05", "K2O=4.6"});
    QTemporaryDir dir;
    inWindow({a}, [&] {
        QStringList asked;
        QString next;
        QString nextFilter;
        // The chooser stands in for the save dialog. It records each caption and returns the name
        // and filter set just before each export call.
        w->setSaveChooser([&](QWidget*, const QString& caption, const QString&, QString* filter) {
            asked << caption;
            *filter = nextFilter;
            return next;
        });
        // the chosen type decides the form; a name typed without ending gets the type's
        const std::pair<const char*, const char*> chosen[] = {
            {"d.png", "PNG picture (*.png)"}, {"d", "SVG drawing (*.svg)"}, {"d.pdf", "PDF document (*.pdf)"}};
        // The second entry has no ending, so the SVG filter alone must make the window write
        // d.svg, which the next loop opens.
        for (const auto& [name, filter] : chosen) {
            next = dir.filePath(name);
            nextFilter = filter;
            w->exportDiagram();
        }
        // Each file must start with the bytes its format begins with, which shows that the chosen
        // filter decided the form.
        const std::pair<const char*, QByteArray> written[] = {{"d.png", "\x89PNG"}, {"d.svg", "<?xml"}, {"d.pdf", "%PDF"}};
        for (const auto& [f, magic] : written) {
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f;
            EXPECT_TRUE(file.read(5).startsWith(magic)) << f;
        }
        QFile svg(dir.filePath("d.svg"));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        EXPECT_TRUE(svg.readAll().contains("Rhyolite"));  // the field names are drawn as text

        next = dir.filePath("values");
        nextFilter = "CSV file (*.csv)";
        // A name without ending plus the CSV filter must give values.csv.
        w->exportValues();
        QFile csv(dir.filePath("values.csv"));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        // The name is quoted with its quotes doubled. 4.05 + 4.6 is written at full double
        // precision as 8.649999999999999, and the TAS field the point falls in ends the row.
        EXPECT_EQ(QString::fromUtf8(csv.readAll()),
                  QStringLiteral("sample_id,sample_name,type,locality,alkmet_id,SiO2,Na2O+K2O,TAS field\n"
                                 "%1,\"Obsidian, \"\"A\"\"\",Geological,Lipari,,74.1,8.649999999999999,Rhyolite\n")
                      .arg(a));
        // Three picture exports and one values export ask the chooser once each: four captions.
        EXPECT_EQ(asked.size(), 4);
    });
}

TEST_F(Diagrams, EditorOpensTheDiagramsOfItsSample)
{
    const int a = addSample("Andesite 9", 1);
    // A second sample with values of its own, which must not appear in the editor's diagram.
    const int other = addSample("Other", 1);
    analysis(a, {"SiO2=58", "Na2O=3.5", "K2O=1.6"});
    analysis(other, {"SiO2=70", "Na2O=3.5", "K2O=4"});
    samples::Tsamplem2* editor = samples::sampleEditor();
    bool drawn = false;
    // This handler runs when showModal below brings up the editor. Inside it, a second handler
    // waits for the diagrams window that the button opens.
    when<samples::Tsamplem2>(QStringLiteral("Tsamplem2"), [&](samples::Tsamplem2* e) {
        ASSERT_TRUE(e->diagramsButton()->isEnabled());
        when<Tdiagrams>(QStringLiteral("Tdiagrams"), [&](Tdiagrams* d) {
            // Only the editor's own sample is read.
            ASSERT_EQ(d->values().samples.size(), 1u);
            EXPECT_EQ(d->values().samples[0].name, "Andesite 9");
            EXPECT_EQ(d->diagram().set.points.size(), 1u);
            // a click on its own point leaves the open editor alone
            emit d->layer()->clicked(0);
            drawn = true;
            d->reject();
        });
        e->diagramsButton()->click();
        // Rejecting the editor lets showModal return, so drawn can be checked.
        e->reject();
    });
    editor->setSampleId(QString::number(a));
    core::showModal(editor);
    EXPECT_TRUE(drawn);
    editor->setSampleId(QString());
    EXPECT_FALSE(editor->diagramsButton()->isEnabled());  // a new sample has nothing to draw
}

TEST_F(Diagrams, TernaryKeepsItsEquilateralShapeWhenTheWindowIsResized)
{
    const int a = addSample("Basalt 1", 1);
    analysis(a, {"FeOt=10", "Na2O=2.5", "K2O=0.5", "MgO=8"});
    inWindow({a}, [&] {
        DiagramSettings s = w->settings();
        s.kind = Kind::Ternary;
        w->applySettings(s);
        w->redraw();
        const double h = std::sqrt(3.0) / 2;
        // A wide window, a tall one and a large one.
        for (const QSize size : {QSize(1500, 650), QSize(760, 900), QSize(1100, 1000)}) {
            SCOPED_TRACE(size.width());
            const QRectF before = w->layer()->dataArea();
            w->resize(size);
            // The resize reaches the chart through the event loop, so the test waits up to 3000 ms
            // for the data area to change, then calls settle before measuring.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->layer()->dataArea() != before; }, 3000));
            settle();
            const QRectF plot = w->chart()->plotArea();
            // the plot area is far from the triangle's proportions, wide or tall
            EXPECT_GT(std::abs(plot.width() / plot.height() - 1.16 / (h + 0.2)), 0.15);
            // The triangle's corners in data coordinates have base 0 to 1 and apex height √3/2.
            // Equal pixel lengths within half a pixel mean both axes keep one scale.
            const QPointF l = w->layer()->toPixel({0, 0}), r = w->layer()->toPixel({1, 0}), t = w->layer()->toPixel({0.5, h});
            const double base = QLineF(l, r).length();
            EXPECT_NEAR(QLineF(l, t).length(), base, 0.5);
            EXPECT_NEAR(QLineF(r, t).length(), base, 0.5);
            // as large as the plot area allows, and inside it
            const QRectF area = w->layer()->dataArea();
            // The data area fills the plot area in width or in height, to within a pixel.
            EXPECT_TRUE(std::abs(area.width() - plot.width()) < 1 || std::abs(area.height() - plot.height()) < 1);
            // Half a pixel is allowed for rounding at each edge.
            EXPECT_TRUE(plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(area));
        }
    });
}

TEST_F(Diagrams, ExtendedSpiderShowsEveryElementNameAtTheDefaultWidthAndWhenNarrow)
{
    const int a = addSample("Basalt 1", 1);
    analysis(a, {"La=25", "Sm=5", "Gd=5.5", "Tm=0.4", "K2O=0.5"});
    inWindow({a}, [&] {
        DiagramSettings s = w->settings();
        s.kind = Kind::Spider;
        s.reference = Reference::PrimitiveMantle;
        w->applySettings(s);
        w->redraw();
        settle();
        const QStringList names = w->diagram().quantities;
        // The extended spider diagram under the primitive mantle has 29 element names, and each
        // needs a label.
        ASSERT_EQ(names.size(), 29);
        // The first run uses the window's own width, the second 760 pixels; only the second run
        // resizes.
        for (const int width : {w->width(), 760}) {
            SCOPED_TRACE(width);
            if (width != w->width()) {
                const QRectF before = w->layer()->dataArea();
                w->resize(width, w->height());
                EXPECT_TRUE(QTest::qWaitFor([&] { return w->layer()->dataArea() != before; }, 3000));
                settle();
            }
            const auto& labels = w->layer()->categoryLabels();
            ASSERT_EQ(labels.size(), 29u);
            const QFontMetricsF fm(w->layer()->categoryFont());
            const QRectF chartRect = w->chart()->rect();
            const QImage shot = w->chartView()->grab().toImage();
            for (size_t i = 0; i < labels.size(); ++i) {
                SCOPED_TRACE(names[int(i)].toStdString());
                EXPECT_EQ(labels[i].text, names[int(i)]);  // whole, never "..."
                // The 0.01 covers float rounding; the box must be at least as wide as the whole
                // name in the category font.
                EXPECT_GE(labels[i].rect.width() + 0.01, fm.horizontalAdvance(names[int(i)]));
                EXPECT_TRUE(chartRect.contains(labels[i].rect));
                // under its own element's place on the axis
                EXPECT_NEAR(labels[i].rect.center().x(), w->layer()->toPixel({double(i), 1}).x(), 0.5);
                // Each label is checked against the two before it: for i = 5 that is j = 3 and 4,
                // for i = 1 only j = 0, and for i = 0 none.
                for (size_t j = std::max<size_t>(i, 2) - 2; j < i; ++j) {
                    EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect)) << j;
                }
                // and drawn: dark pixels inside its box
                const QRect box = w->chartView()->mapFromScene(w->layer()->mapToScene(labels[i].rect)).boundingRect();
                int dark = 0;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x)
                        if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 128) ++dark;
                EXPECT_GT(dark, 3);
            }
            // All labels must fit without the font shrinking below 6 points.
            EXPECT_GE(w->layer()->categoryFont().pointSizeF(), 6);
        }
    });
}

TEST_F(Diagrams, ArrowKeysMoveTheHighlightShowItsTextAndEnterOpensTheSample)
{
    // TAS positions (SiO2, Na2O + K2O):  B (60, 6) above D (60, 2); A (45, 3) left, C (75, 9) right
    const int a = addSample("A", 1);
    const int b = addSample("B", 1);
    const int c = addSample("C", 1);
    const int d = addSample("D", 2);
    analysis(a, {"SiO2=45", "Na2O=2", "K2O=1", "La=20"});
    analysis(b, {"SiO2=60", "Na2O=4", "K2O=2", "La=30"});
    analysis(c, {"SiO2=75", "Na2O=5", "K2O=4"});
    analysis(d, {"SiO2=60", "Na2O=1.5", "K2O=0.5"});
    inWindow({a, b, c, d}, [&] {
        QWidget* view = w->chartView();
        EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);  // reached with Tab like every control
        const struct {
            Qt::Key key;
            int item;  // highlighted after the key: 0 A, 1 B, 2 C, 3 D
        } steps[] = {
            {Qt::Key_Home, 0},
            {Qt::Key_Right, 3},  // straight on rather than up
            {Qt::Key_Up, 1},
            {Qt::Key_Right, 2},
            {Qt::Key_Left, 1},
            {Qt::Key_Down, 3},
            {Qt::Key_Down, 3},  // nothing below: it stays
            {Qt::Key_End, 3},
        };
        // From A (45, 3), Right finds B and D both at SiO2 60. D at 2 is nearer A's height than B
        // at 6, so D is taken. End picks the last item, D again.
        for (const auto& step : steps) {
            QTest::keyClick(view, step.key);
            ASSERT_EQ(w->layer()->highlighted(), step.item) << step.key;
            // The tooltip follows the highlight and shows the same text as describe for that item.
            EXPECT_EQ(QToolTip::text(), w->describe(step.item));
        }
        // D's description starts with its name, then the type name of type 2.
        EXPECT_TRUE(QToolTip::text().startsWith("D\nArcheological")) << QToolTip::text().toStdString();
        QString opened;
        when<samples::Tsamplem2>(QStringLiteral("Tsamplem2"), [&](samples::Tsamplem2* e) {
            opened = e->sampleId();
            e->reject();
        });
        // Return on the view opens the highlighted sample, D.
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(opened, QString::number(d));
        EXPECT_TRUE(w->isVisible()) << "Enter on a point is not the dialog's Enter";

        // the lines of a spider diagram, one after the other
        DiagramSettings s = w->settings();
        s.kind = Kind::Spider;
        w->applySettings(s);
        w->redraw();
        // Only A and B have La, so only they get lines.
        ASSERT_EQ(w->layer()->scene().lines.size(), 2u);
        const std::pair<Qt::Key, int> lines[] = {{Qt::Key_Home, 0}, {Qt::Key_Down, 1}, {Qt::Key_Right, 1}, {Qt::Key_Up, 0}};
        for (const auto& [key, item] : lines) {
            QTest::keyClick(view, key);
            EXPECT_EQ(w->layer()->highlighted(), item) << key;
        }
        EXPECT_TRUE(QToolTip::text().startsWith("A\n")) << QToolTip::text().toStdString();
    });
}
