// The map window in the embedded browser, opened from the locality tree on a
// real database, with no network: tiles and geocoder are a stub on 127.0.0.1.
// What the page shows is read back from the browser with runJavaScript.

// clicks go the way of the window system's, where a modal window blocks others
#define QTEST_QPA_MOUSE_HANDLING

#include "stubgeocoder.h"

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/openers.h"
#include "db/sqltext.h"
#include "reference/forms_reference.h"
#include "reference/places/loc_fa_f.h"
#include "reference/places/map/map_f.h"
#include "support/windowtest.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>

using reference::LocalityTree;
using reference::Tmap;

namespace maptest {
namespace {

// quotes, markup, an ampersand and the end of a script element
const QString hostile = QStringLiteral(
    "T\u00e9s \"<b>&amp;</b>' </script><script>window.pwned=1</script><img src=x onerror=\"window.pwned=2\">");

class MapWindow : public testing_support::WindowTest {
protected:
    static void SetUpTestSuite()
    {
        // as root (CI) Chromium needs its sandbox off; there is no GPU
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        loginAs(QStringLiteral("admin"));
        reference::createForms();
        map = reference::createMapWindow();
        ASSERT_TRUE(map);
        reference::MapSettings s = map->settings();
        s.folder = folder.filePath(QStringLiteral("map"));
        s.tileUrl = stub.url(QStringLiteral("/tiles/{z}/{x}/{y}.png"));
        s.terrainUrl.clear();
        s.geocoderUrl = stub.url(QStringLiteral("/search"));
        map->setSettings(s);

        locality(QStringLiteral("Bakony"), QStringLiteral("Hungary"), QStringLiteral("47.25"), QStringLiteral("17.75"));
        locality(hostile, QString(), QStringLiteral("47.2"), QStringLiteral("17.9"));
        locality(QStringLiteral("Mecsek"), QStringLiteral("Hungary"), QStringLiteral("46.1"), QStringLiteral("18.2"));
    }

    void TearDown() override
    {
        reference::destroyForms();
        WindowTest::TearDown();
    }

    void locality(const QString& name, const QString& country, const QString& lat, const QString& lon)
    {
        const QString countryKey =
            country.isEmpty() ? QStringLiteral("null")
                              : QStringLiteral("(select orszag_kod from orszagt where orszag_nev=%1)").arg(db::quote(country));
        admin().exec(QStringLiteral("insert into localityt (loc_name,region,kont_kod,orszag_kod,cen_lat,cen_lon,letre_user,"
                                    "letre_dat) values (%1,'unit',(select kont_kod from kontinentt where "
                                    "kont_name='Europe'),%2,%3,%4,%5,now())")
                         .arg(db::quote(name), countryKey, lat, lon, QString::number(dm->current_user_id)));
    }

    // the tree window from the "Basic data" item, shown modally as the program does
    void browse(std::function<void(LocalityTree*)> act)
    {
        when<LocalityTree>(QStringLiteral("Tloc_fa"), [act](LocalityTree* w) {
            w->hide();
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            act(w);
        });
        ASSERT_TRUE(core::openWindow(QStringLiteral("Tloc_fa")));
    }

    // the result of a script in the page
    QVariant js(const QString& script)
    {
        QVariant out;
        bool done = false;
        map->browser()->page()->runJavaScript(script, [&](const QVariant& r) {
            out = r;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
        return out;
    }
    int markers() { return js(QStringLiteral("document.querySelectorAll('.leaflet-marker-icon').length")).toInt(); }
    bool waitForMarkers(int n)
    {
        return QTest::qWaitFor([&] { return markers() == n; }, 15000);
    }
    // the texts the info windows show, marker by marker
    QStringList popups()
    {
        QStringList out;
        for (int i = 0; i < markers(); ++i)
            out << js(QStringLiteral("document.querySelectorAll('.leaflet-marker-icon')[%1].click();"
                                     "var p = document.querySelectorAll('.leaflet-popup-content');"  // the last: the one fading out goes first
                                     "p.length ? p[p.length - 1].textContent : null")
                          .arg(i))
                       .toString();
        out.sort();
        return out;
    }
    // presses a button or menu item of the tree and waits for the map page to load
    bool loadAfter(const std::function<void()>& press)
    {
        QSignalSpy loaded(map, &Tmap::pageLoaded);
        press();
        return loaded.wait(30000) && loaded.first().value(0).toBool();
    }

    QTemporaryDir folder;
    StubGeocoder stub{{{QStringLiteral("Bakony,Hungary"), QPointF(47.1, 17.6)},
                       {QStringLiteral("Mecsek,Hungary"), QPointF(46.2, 18.3)}}};
    Tmap* map = nullptr;
};

TEST_F(MapWindow, CoordinateMapOverTheModalTreeShowsEachLocalityOnceAndNamesLiterally)
{
    browse([&](LocalityTree* w) {
        ASSERT_TRUE(w->mapButton()->isEnabled());
        ASSERT_TRUE(loadAfter([&] { QTest::mouseClick(w->mapButton(), Qt::LeftButton); }));
        EXPECT_TRUE(map->isVisible());
        EXPECT_TRUE(map->isMaximized());
        EXPECT_EQ(map->parentWidget(), w);
        EXPECT_TRUE(map->isWindow());
        ASSERT_TRUE(waitForMarkers(3));
        EXPECT_EQ(popups(), (QStringList{"Bakony", "Mecsek", hostile}));
        EXPECT_EQ(js(QStringLiteral("typeof window.pwned")).toString(), "undefined");  // no name ran as code
        EXPECT_EQ(map->scriptErrors(), QStringList());

        // the page: its text in the box and, as UTF-8, in the user's folder
        QFile page(QDir(map->settings().folder).filePath(QStringLiteral("temp.html")));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(page.readAll()), map->pageBox()->toPlainText());
        EXPECT_TRUE(map->pageBox()->toPlainText().contains(QStringLiteral("T\u00e9s")));
        EXPECT_DOUBLE_EQ(map->state().centreLat, (47.25 + 47.2 + 46.1) / 3);

        // "Map" again: the same three markers, not six (they come in one batch)
        ASSERT_TRUE(loadAfter([&] { QTest::mouseClick(w->mapButton(), Qt::LeftButton); }));
        EXPECT_TRUE(waitForMarkers(3)) << markers();

        // after a resize "Refresh" fits the map to the browser area again
        map->showNormal();
        map->resize(900, 650);
        settle(100);
        ASSERT_TRUE(loadAfter([&] { QTest::mouseClick(map->refreshButton(), Qt::LeftButton); }));
        const QSize area = map->browserArea()->size();
        EXPECT_LT(area.width(), 900);
        EXPECT_TRUE(map->pageBox()->toPlainText().contains(reference::mapStyle(area)));
        EXPECT_EQ(js(QStringLiteral("document.getElementById('map_canvas').offsetWidth")).toInt(), area.width() - 40);
        ASSERT_TRUE(waitForMarkers(3));

        // the tree is modal, the map (its child) still takes the user's clicks;
        // a window beside the tree takes none
        QPushButton beside(QStringLiteral("beside"));
        int pressed = 0;
        QObject::connect(&beside, &QPushButton::clicked, [&] { ++pressed; });
        beside.show();
        QTest::mouseClick(&beside, Qt::LeftButton);
        EXPECT_EQ(pressed, 0);
        QTest::mouseClick(map->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(map->isVisible());
    });
    EXPECT_EQ(stub.searches().size(), 0u);
}

TEST_F(MapWindow, GeocodedMapAsksOncePerAddressSlowlyAndListsWhatWasNotFound)
{
    browse([&](LocalityTree* w) {
        ASSERT_TRUE(loadAfter([&] { w->mapMenu()->actions().at(1)->trigger(); }));  // "Város"
        ASSERT_TRUE(waitForMarkers(2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return stub.searches().size() == 3; }, 10000));
        const QString log = QStringLiteral("var l = document.querySelector('.saxora-log'); l ? l.innerText : ''");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !js(log).toString().isEmpty(); }, 5000));
        EXPECT_EQ(js(log).toString(), "Not found: " + hostile + ",");  // listed as text
        EXPECT_EQ(popups(), (QStringList{"Bakony,Hungary", "Mecsek,Hungary"}));
        EXPECT_EQ(js(QStringLiteral("typeof window.pwned")).toString(), "undefined");

        QStringList asked;
        for (const auto& r : stub.searches()) {
            asked << r.address;
            EXPECT_TRUE(r.userAgent.startsWith("Saxora/1.7.1.2 ")) << r.userAgent.toStdString();
        }
        asked.sort();
        EXPECT_EQ(asked, (QStringList{"Bakony,Hungary", "Mecsek,Hungary", hostile + ","}));
        for (size_t i = 1; i < stub.searches().size(); ++i)  // at most one request a second
            EXPECT_GE(stub.searches()[i].at - stub.searches()[i - 1].at, 950);

        // "Refresh": the same map from the cached answers, without asking again
        ASSERT_TRUE(loadAfter([&] { QTest::mouseClick(map->refreshButton(), Qt::LeftButton); }));
        ASSERT_TRUE(waitForMarkers(2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !js(log).toString().isEmpty(); }, 5000));
        EXPECT_EQ(stub.searches().size(), 3u);

        // a coordinate map after the geocoded one: all its markers, no leftover look-ups
        ASSERT_TRUE(loadAfter([&] { w->mapMenu()->actions().at(0)->trigger(); }));  // "Koordinata"
        ASSERT_TRUE(waitForMarkers(3));
        EXPECT_FALSE(map->pageBox()->toPlainText().contains(QStringLiteral("showLocation")));
        EXPECT_EQ(map->scriptErrors(), QStringList());
        map->close();
    });
}

TEST_F(MapWindow, ThousandsOfLocalitiesAreDrawnAsCirclesOnOneCanvas)
{
    admin().exec(QStringLiteral("insert into localityt (loc_name,region,kont_kod,cen_lat,cen_lon,letre_user,letre_dat) "
                                "select 'Pit ' || g,'unit',(select kont_kod from kontinentt where kont_name='Europe'),"
                                "-60 + g % 120,-170 + g % 340,%1,now() from generate_series(1, 1500) g")
                     .arg(dm->current_user_id));
    browse([&](LocalityTree* w) {
        ASSERT_TRUE(loadAfter([&] { QTest::mouseClick(w->mapButton(), Qt::LeftButton); }));
        EXPECT_EQ(map->state().markers.count(QStringLiteral("createMarker(")), 1503);
        const QString canvas = QStringLiteral("document.querySelectorAll('.leaflet-overlay-pane canvas').length");
        ASSERT_TRUE(QTest::qWaitFor([&] { return js(canvas).toInt() == 1; }, 15000));
        EXPECT_EQ(markers(), 0);  // no icon elements
        EXPECT_EQ(map->scriptErrors(), QStringList());
        map->close();
    });
}

TEST_F(MapWindow, APageThatCannotBeWrittenIsReportedAndNothingIsShown)
{
    QFile blocker(folder.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    reference::MapSettings s = map->settings();
    s.folder = folder.filePath(QStringLiteral("taken/map"));  // a file stands where the folder should be
    map->setSettings(s);
    map->refresh();
    const QStringList notices = user->prompter.notices();
    ASSERT_EQ(notices.size(), 2) << notices.join(" | ").toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("taken"))) << notices[0].toStdString();
    EXPECT_EQ(notices[1], "The file is not exists!");
    EXPECT_TRUE(map->browser()->url().isEmpty());
    EXPECT_TRUE(map->pageBox()->toPlainText().startsWith(QStringLiteral("<!DOCTYPE html")));
}

}  // namespace
}  // namespace maptest
