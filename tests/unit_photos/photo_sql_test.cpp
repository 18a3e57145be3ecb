// The photo statements as the server receives them, and the fitting rules of the
// large and the full-screen view.

#include "samples/sections/photos/photo_sql.h"
#include "samples/sections/photos/photo_view.h"

#include "db/error.h"
#include "db/sqltext.h"

#include <gtest/gtest.h>

using namespace samples;

TEST(PhotoStatements, TheListLeavesThePictureOnTheServerAndTypedTextIsBound)
{
    // photoListSql trims the sample id before putting it into the text, so " 12 " becomes where
    // sample_id=12; the list names its columns and leaves out kep, so no picture bytes come with
    // the list.
    EXPECT_EQ(photoListSql(" 12 "), "select kep_id,sample_id,szoveg,kepnev,csoport,meres_id from kepekt where sample_id=12 order by kepnev");
    EXPECT_FALSE(photoRowSql().contains("kep,") || photoRowSql().contains("*"));
    // A sample id that is not a plain number throws db::DbError, so no statement text is built
    // from it.
    EXPECT_THROW(photoListSql("1;drop table kepekt"), db::DbError);

    std::vector<QByteArray> binary;
    // bindParams moves the binary value into the vector and leaves $1 in the text; texts are
    // quoted with doubled apostrophes, numbers stay bare, and an empty meres_id is written as
    // null.
    const QString insert = db::bindParams(photoInsertSql(), photoInsertParams({QByteArray("\xFF\xD8\x00'", 4), "7", "it's", "O'Neil", 3, ""}), binary);
    EXPECT_EQ(insert, "INSERT INTO kepekt (kep,sample_id,szoveg,kepnev,csoport,meres_id) VALUES($1,7,'it''s','O''Neil',3,null)");
    ASSERT_EQ(binary.size(), 1u);
    EXPECT_EQ(binary[0], QByteArray("\xFF\xD8\x00'", 4));
    EXPECT_TRUE(db::bindParams(photoInsertSql(), photoInsertParams({"x", "7", "", "n", 2, "15"}), binary).endsWith(",2,15)"));

    // The typed comment, semicolon and dashes included, stays inside one quoted literal because
    // its apostrophe is doubled.
    EXPECT_EQ(db::bindParams(photoUpdateSql(), photoUpdateParams("5", "a'b", "c'; drop table kepekt; --", 4)),
              "update kepekt set kepnev='a''b',szoveg='c''; drop table kepekt; --',csoport=4 where kep_id=5");
    EXPECT_EQ(photoDeleteSql("5"), "delete from kepekt where kep_id=5");

    QStringList items, groups;
    for (const PhotoCategory& c : photoCategories()) {
        items << c.item;
        groups << c.group;
        // Each category's item text starts with its own code digit, so code 3 reads "3 -
        // Microscopical".
        EXPECT_EQ(c.item.left(1).toInt(), c.code);
    }
    EXPECT_EQ(items, QStringList({"1 - Overview", "2 - Macroscopical", "3 - Microscopical", "4 - CL", "5 - XRD", "6 - IR"}));
    EXPECT_EQ(groups, QStringList({"Overview", "Macroscopical", "Microscopical", "CL", "XRD", "IR"}));
}

TEST(PhotoViews, LargeViewAndFullScreenFitting)
{
    struct Case {
        QSize panel, picture;
        QRect large;
    };
    // Worked example for the first case: the panel is wider than high, so the height is min(600 -
    // 70, 768) = 530 and the width is 1024 * 530 / 768 = 706. Centred, that gives x = (800 - 706)
    // / 2 = 47 and y = (600 - 530) / 2 = 35.
    const std::vector<Case> cases = {
        // wider panel: height min(panel - 70, own), width in proportion, centred
        {{800, 600}, {1024, 768}, {47, 35, 706, 530}},
        {{800, 600}, {400, 300}, {200, 150, 400, 300}},
        // taller panel: width min(panel - 70, own)
        {{500, 900}, {1024, 768}, {35, 289, 430, 322}},
        {{500, 900}, {200, 100}, {150, 400, 200, 100}},
        {{500, 900}, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(largeViewRect(c.panel, c.picture), c.large) << c.panel.width() << "x" << c.panel.height();

    // full screen: never past either side (a 1024 x 900 picture on 800 x 600), never enlarged
    EXPECT_EQ(fullScreenRect({800, 600}, {1024, 900}), QRect(58, 0, 683, 600));
    // The picture has the panel's own 4:3 shape, so it fills the panel exactly.
    EXPECT_EQ(fullScreenRect({800, 600}, {1024, 768}), QRect(0, 0, 800, 600));
    // A smaller picture keeps its size and is centred: (1920 - 640) / 2 = 640 and (1080 - 480) / 2
    // = 300.
    EXPECT_EQ(fullScreenRect({1920, 1080}, {640, 480}), QRect(640, 300, 640, 480));
    // The odd free width is split downwards: (1920 - 1) / 2 gives x 959.
    EXPECT_EQ(fullScreenRect({1920, 1080}, {1, 768}), QRect(959, 156, 1, 768));
}
