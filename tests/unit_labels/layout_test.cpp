// The label layouts and their arithmetic: where every label of a run goes (start
// position, copies, the last page partly filled), that every layout's labels lie
// on the page and every text and code inside its label, the shrink-then-cut rule,
// and the codes' sizes.

#include "exchange/labels/labelcodes.h"
#include "exchange/labels/labelfit.h"
#include "exchange/labels/labelplace.h"

#include <gtest/gtest.h>

using namespace exchange::labels;

namespace {

const Layout& sheet3x8() { return layouts()[0]; }

bool inside(const QRectF& inner, const QRectF& outer)
{
    const double e = 1e-6;
    return inner.left() >= outer.left() - e && inner.top() >= outer.top() - e && inner.right() <= outer.right() + e &&
           inner.bottom() <= outer.bottom() + e;
}

}  // namespace

TEST(LabelPlaces, RunsFillPagesRowByRowFromTheFirstFreePlace)
{
    // five samples, two copies each, from place 23 of 24: two labels on the first
    // page, eight on the second
    const std::vector<Placement> run = placeLabels(sheet3x8(), 5, 2, 23);
    ASSERT_EQ(run.size(), 10u);
    EXPECT_EQ(pageCount(run), 2);
    struct Expect {
        int page, slot, record;
        double x, y;
    };
    const std::vector<Expect> expected = {
        {0, 22, 0, 70, 4.5 + 7 * 36},
        {0, 23, 0, 140, 4.5 + 7 * 36},
        {1, 0, 1, 0, 4.5},
        {1, 1, 1, 70, 4.5},
        {1, 2, 2, 140, 4.5},
        {1, 3, 2, 0, 4.5 + 36},
        {1, 4, 3, 70, 40.5},
        {1, 5, 3, 140, 40.5},
        {1, 6, 4, 0, 4.5 + 72},
        {1, 7, 4, 70, 76.5},
    };
    for (size_t i = 0; i < run.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run[i].page, expected[i].page);
        EXPECT_EQ(run[i].slot, expected[i].slot);
        EXPECT_EQ(run[i].record, expected[i].record);
        EXPECT_DOUBLE_EQ(run[i].rect.x(), expected[i].x);
        EXPECT_DOUBLE_EQ(run[i].rect.y(), expected[i].y);
        EXPECT_DOUBLE_EQ(run[i].rect.width(), 70);
        EXPECT_DOUBLE_EQ(run[i].rect.height(), 36);
    }
}

TEST(LabelPlaces, StartCopiesAndTheLastPageAreKeptInRange)
{
    struct Case {
        int samples, copies, first;
        size_t labels;
        int pages, firstSlot, lastPageLabels;
    };
    for (const Case& c : std::vector<Case>{
             {24, 1, 1, 24, 1, 0, 24},  // exactly one sheet
             {25, 1, 1, 25, 2, 0, 1},   // one label on the second
             {1, 3, 0, 3, 1, 0, 3},     // a start before the first place is the first
             {2, 1, 99, 2, 2, 23, 1},   // after the last place is the last
             {3, 0, 1, 3, 1, 0, 3},     // no copies is one copy
             {0, 2, 5, 0, 0, 0, 0},     // nothing to print
         }) {
        SCOPED_TRACE(testing::Message() << c.samples << " x " << c.copies << " from " << c.first);
        const auto run = placeLabels(sheet3x8(), c.samples, c.copies, c.first);
        ASSERT_EQ(run.size(), c.labels);
        EXPECT_EQ(pageCount(run), c.pages);
        if (run.empty()) continue;
        EXPECT_EQ(run.front().slot, c.firstSlot);
        EXPECT_EQ(std::count_if(run.begin(), run.end(), [&](const Placement& p) { return p.page == c.pages - 1; }),
                  c.lastPageLabels);
    }
    // a roll: one label a page
    const auto roll = placeLabels(layouts()[2], 2, 2, 1);
    ASSERT_EQ(roll.size(), 4u);
    EXPECT_EQ(pageCount(roll), 4);
    EXPECT_EQ(roll[3].rect, QRectF(0, 0, 62, 29));
}

TEST(LabelLayouts, EveryLabelIsOnItsPageAndEveryPlaceInsideItsLabel)
{
    ASSERT_GE(layouts().size(), 3u);
    EXPECT_EQ(layouts()[0].perPage(), 24);
    EXPECT_EQ(layouts()[1].perPage(), 14);
    EXPECT_EQ(layouts()[2].page, QSizeF(62, 29));
    EXPECT_EQ(layouts()[2].symbol, Symbol2D::DataMatrix);
    for (const Layout& l : layouts()) {
        SCOPED_TRACE(l.name.toStdString());
        const QRectF page(QPointF(0, 0), l.page);
        const QRectF label(QPointF(0, 0), l.label);
        for (int slot = 0; slot < l.perPage(); ++slot) {
            EXPECT_TRUE(inside(slotRect(l, slot), page)) << slot;
            for (int other = 0; other < slot; ++other) EXPECT_FALSE(slotRect(l, slot).intersects(slotRect(l, other))) << slot;
        }
        EXPECT_TRUE(inside(l.symbolBox, label));
        EXPECT_TRUE(inside(l.barBox, label));
        EXPECT_FALSE(l.symbolBox.intersects(l.barBox));
        for (const FieldSpec& f : l.fields) {
            SCOPED_TRACE(int(f.field));
            EXPECT_TRUE(inside(f.box, label));
            EXPECT_FALSE(f.box.intersects(l.symbolBox));
            EXPECT_FALSE(f.box.intersects(l.barBox));
            EXPECT_LE(f.floor, f.size);
            for (const FieldSpec& g : l.fields) {
                if (&g == &f) continue;
                EXPECT_FALSE(f.box.intersects(g.box));
            }
        }
        // every field a label shows has its place
        for (Field f : {Field::Name, Field::Type, Field::Locality, Field::UnitOrArtefact, Field::Date, Field::Sampler,
                        Field::Storage, Field::Code})
            EXPECT_EQ(std::count_if(l.fields.begin(), l.fields.end(), [f](const FieldSpec& s) { return s.field == f; }), 1);
    }
}

TEST(LabelFit, ATextShrinksToItsFloorAndIsThenCutWithAnEllipsis)
{
    // a fake font: every character as wide as its size
    const auto width = [](const QString& t, int size) { return double(t.size() * size); };
    struct Case {
        QString text;
        int size, floor;
        double room;
        QString drawn;
        int drawnSize;
        bool cut;
    };
    const QString e(QChar(0x2026));
    for (const Case& c : std::vector<Case>{
             {"abcd", 10, 6, 40, "abcd", 10, false},          // fits as it is
             {"abcdef", 10, 6, 40, "abcdef", 6, false},       // 6 x 6 = 36: shrunk until it fits
             {"abcdefg", 10, 6, 40, "abcde" + e, 6, true},    // never below the floor: cut there
             {"abcd  efgh", 10, 6, 36, "abcd" + e, 6, true},  // no blank before the ellipsis
             {"abcdefgh", 10, 6, 5, e, 6, true},              // no room: the ellipsis alone
             {"abc", 4, 6, 100, "abc", 4, false},             // a floor above the size is the size
         }) {
        SCOPED_TRACE(c.text.toStdString());
        const Fitted f = fitText(c.text, c.size, c.floor, c.room, width);
        EXPECT_EQ(f.text, c.drawn);
        EXPECT_EQ(f.size, c.drawnSize);
        EXPECT_EQ(f.cut, c.cut);
    }
}

TEST(LabelCodes, SymbolsGetAtLeastTheSmallestModuleWithTheirQuietZonesOrNothing)
{
    const Symbol qr = encodeSymbol(SymbolKind::QR, "IEUHM0001");
    ASSERT_TRUE(qr.ok()) << qr.error.toStdString();
    EXPECT_EQ(qr.columns, 21);
    EXPECT_EQ(qr.rows, 21);
    EXPECT_EQ(qr.quiet(), 4);
    const Symbol dm = encodeSymbol(SymbolKind::DataMatrix, "IEUHM0001");
    ASSERT_TRUE(dm.ok());
    EXPECT_EQ(dm.columns, dm.rows);
    const Symbol bar = encodeSymbol(SymbolKind::Code128, "S9002");
    ASSERT_TRUE(bar.ok());
    EXPECT_EQ(bar.quiet(), 10);
    // the dark modules stay inside the symbol
    for (const Symbol* s : {&qr, &dm, &bar})
        for (const QRectF& r : s->dark) EXPECT_TRUE(inside(r, QRectF(0, 0, s->columns, s->rows)));

    // module size: the box with the quiet zones, capped; below 0.25 mm nothing
    EXPECT_DOUBLE_EQ(moduleSize(qr, QRectF(0, 0, 29, 40), 5), 1.0);  // 21 + 2 x 4 modules across
    EXPECT_DOUBLE_EQ(moduleSize(qr, QRectF(0, 0, 29, 40), 0.6), 0.6);
    EXPECT_EQ(moduleSize(qr, QRectF(0, 0, 7, 7), 1), 0) << "7 mm hold 29 modules only at 0.24 mm";
    EXPECT_GT(moduleSize(qr, QRectF(0, 0, 7.25, 7.25), 1), 0);

    // every layout holds the codes of a typical identifier and of a sample key
    for (const Layout& l : layouts())
        for (const QString& code : {QStringLiteral("IEUHM0001"), QStringLiteral("S123456"), QStringLiteral("Inv. 1987/12")}) {
            SCOPED_TRACE((l.name + " " + code).toStdString());
            EXPECT_GE(moduleSize(encodeSymbol(kindOf(l.symbol), code), l.symbolBox, 1), minModuleMm);
            EXPECT_GE(moduleSize(encodeSymbol(SymbolKind::Code128, code), l.barBox, 1), minModuleMm);
        }
    // an identifier of sixty characters has no room for its Code 128 on the roll
    EXPECT_EQ(moduleSize(encodeSymbol(SymbolKind::Code128, QString(60, 'x')), layouts()[2].barBox, 1), 0);
}
