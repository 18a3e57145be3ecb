// The map page without a browser: what the two builds make of the tree's rows
// (marker script, extra function, centre), the escaping of names, the page text,
// and the files written for it.

#include "reference/places/map/mappage.h"
#include "reference/places/map/mapfiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using reference::buildMap;
using reference::MapKind;
using reference::MapState;

namespace {

// One tree row: name, country and centroid latitude and longitude. Each is a QVariant so a test
// can pass a null.
struct Loc {
    QVariant name, country, lat, lon;
};

// Wraps the rows in a dataset with the column names buildMap reads.
db::Dataset rows(const std::vector<Loc>& locs)
{
    std::vector<QVariantList> r;
    for (const Loc& l : locs) r.push_back({l.name, l.country, l.lat, l.lon});
    return db::Dataset::fromRows({"loc_name", "orszag_nev", "cen_lat", "cen_lon"}, r);
}

// A null QVariant, standing for a database NULL in any column.
const QVariant null;

// The exact statement the coordinate map writes for each marker: the coordinates as given, and the
// text as createMarker's double-quoted third argument.
QString marker(const QString& lat, const QString& lon, const QString& text)
{
    return "  var latlng = new GLatLng(" + lat + "," + lon + ");  map.addOverlay(createMarker(latlng,1,\"" + text +
           "\"));";
}

// undoes jsString for the checks below (the browser test runs the real thing)
QString unescapeJs(const QString& s)
{
    // A backslash drops out and the following character is kept, so an escaped quote or backslash
    // comes back as itself. Each backslash is assumed to have a character after it.
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        if (c == 'n') out += '\n';
        else if (c == 'r') out += '\r';
        else if (c == 't') out += '\t';
        else if (c == 'u') {
            // Reads the four hex digits after the u as one UTF-16 unit, then skips past them.
            out += QChar(s.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
        } else out += c;
    }
    return out;
}

}  // namespace

TEST(MapBuild, CoordinateMapMarksEachUsableCentroidAndCentresOnTheirMean)
{
    MapState s;
    buildMap(s, MapKind::Coordinates,
             rows({{"Bakony", "Hungary", "47.25", "17.75"},
                   {"Tés", "Hungary", "47.5", "-18.25"},
                   {"Alps", null, null, null}}));
    // The row without coordinates makes no marker.
    EXPECT_EQ(s.markers, marker("47.25", "17.75", "Bakony") + marker("47.5", "-18.25", "Tés"));
    EXPECT_EQ(s.extra, "");
    // The centre is the mean of the two used centroids: latitude (47.25 + 47.5) / 2 = 47.375,
    // longitude (17.75 - 18.25) / 2 = -0.25.
    EXPECT_DOUBLE_EQ(s.centreLat, 47.375);
    EXPECT_DOUBLE_EQ(s.centreLon, -0.25);
}

TEST(MapBuild, OnlyPlainFiniteCentroidsOnTheGlobeMakeMarkersAndCount)
{
    struct Case {
        QVariant lat, lon;
        bool used;
    };
    // Only plain decimal text is accepted, with latitude within ±90 and longitude within ±180.
    // Nulls, empty text, non-finite values, hex, overflow and trailing text are skipped.
    const std::vector<Case> cases = {
        {"10", "20", true},
        {"-90", "180", true},
        {"1e-05", "-0.5", true},  // as the server writes small doubles
        {"+3.", ".5", true},
        {null, "20", false},  // one value missing
        {"10", null, false},
        {"", "20", false},
        {"NaN", "20", false},  // double precision columns hold these
        {"10", "Infinity", false},
        {"-Infinity", "20", false},
        {"90.5", "20", false},  // off the globe
        {"10", "-180.01", false},
        {"1-2", "20", false},  // pasted text
        {"10", "20);alert(1", false},
        {"0x10", "20", false},
        {"1e999", "20", false},
    };
    for (const Case& c : cases) {
        MapState s;
        // A preset centre shows that a rejected row leaves the earlier centre in place instead of
        // resetting it.
        s.centreLat = 5;  // what an earlier map left
        s.centreLon = 6;
        buildMap(s, MapKind::Coordinates, rows({{"P", null, c.lat, c.lon}}));
        const QString label = c.lat.toString() + " " + c.lon.toString();
        if (c.used) {
            // Accepted coordinates go into the script exactly as written, so "+3." stays "+3." and
            // is not reformatted.
            EXPECT_EQ(s.markers, marker(c.lat.toString(), c.lon.toString(), "P")) << label.toStdString();
            EXPECT_DOUBLE_EQ(s.centreLat, c.lat.toString().toDouble()) << label.toStdString();
        } else {
            EXPECT_EQ(s.markers, "") << label.toStdString();
            EXPECT_EQ(s.centreLat, 5) << label.toStdString();
            EXPECT_EQ(s.centreLon, 6) << label.toStdString();
        }
        // the geocoded map counts a centroid for the centre alike
        MapState g;
        buildMap(g, MapKind::Geocoded, rows({{"P", null, c.lat, c.lon}}));
        // A new state's centre starts at 0, and it stays there when the only row is rejected.
        EXPECT_EQ(g.centreLat, c.used ? c.lat.toString().toDouble() : 0.0) << label.toStdString();
    }
}

TEST(MapBuild, GeocodedMapLooksUpEveryNamedLocalityByNameAndCountry)
{
    MapState s;
    buildMap(s, MapKind::Geocoded,
             rows({{"Bakony", "Hungary", "47", "17"},
                   {"Alps", null, null, null},   // no country: the address ends with a comma
                   {"", "Hungary", "10", "10"},  // no name: no look-up, but its centroid counts
                   {null, null, null, null}}));
    // Only named rows are looked up. A null country leaves the trailing comma, and the all-null
    // row is neither looked up nor counted for the centre.
    EXPECT_EQ(s.markers, "showLocation('Bakony,Hungary','Bakony,Hungary');showLocation('Alps,','Alps,');");
    // The extra function geocodes the address, logs a miss, and puts a marker with the description
    // at the found point, taking latitude from coordinates[1].
    EXPECT_TRUE(s.extra.startsWith("function showLocation(cim, leir) { geocoder.getLocations(cim, function(response)"));
    EXPECT_TRUE(s.extra.contains("GLog.write(\"Not found: \" + cim);"));
    EXPECT_TRUE(s.extra.contains("new GLatLng(place.Point.coordinates[1], place.Point.coordinates[0])"));
    EXPECT_TRUE(s.extra.contains("map.addOverlay(createMarker(point, 1, leir));"));
    // The centroids 47,17 and 10,10 are used: (47 + 10) / 2 = 28.5 and (17 + 10) / 2 = 13.5.
    EXPECT_DOUBLE_EQ(s.centreLat, 28.5);
    EXPECT_DOUBLE_EQ(s.centreLon, 13.5);
}

TEST(MapBuild, EachBuildStartsFromAnEmptyMarkerScript)
{
    const db::Dataset two = rows({{"A", "Hungary", "1", "2"}, {"B", null, "3", "4"}});
    MapState s;
    buildMap(s, MapKind::Coordinates, two);
    const QString once = s.markers;
    buildMap(s, MapKind::Coordinates, two);
    EXPECT_EQ(s.markers, once);  // "Map" pressed twice: the same two markers

    buildMap(s, MapKind::Geocoded, two);
    buildMap(s, MapKind::Coordinates, two);
    EXPECT_EQ(s.markers, once);  // a coordinate map after a geocoded one calls no showLocation
    EXPECT_EQ(s.extra, "");
    // An empty look still builds the page from the state, so no showLocation call is left in it.
    EXPECT_FALSE(reference::pageText(s, {800, 600}, {}).contains("showLocation"));

    // no usable centroid: the previous centre stays
    buildMap(s, MapKind::Coordinates, rows({{"C", null, "NaN", "1"}}));
    EXPECT_EQ(s.markers, "");
    // The centre from the two-row build stays: (1 + 3) / 2 = 2 and (2 + 4) / 2 = 3.
    EXPECT_DOUBLE_EQ(s.centreLat, 2);
    EXPECT_DOUBLE_EQ(s.centreLon, 3);
}

TEST(MapBuild, HostileNamesReachThePageAsTextInsideTheirStrings)
{
    const QStringList names = {
        "Tés \"quoted\"",
        "O'Brien's pit",
        "<b>bold</b> & co",
        "end</script><script>window.pwned=1</script>",
        "<img src=x onerror=\"window.pwned=2\">",
        "back\\slash\nnew line\r\u2028sep\u2029",
        "<!-- comment",
    };
    for (const QString& name : names) {
        MapState s;
        buildMap(s, MapKind::Coordinates, rows({{name, null, "1", "2"}}));
        const QString prefix = "  var latlng = new GLatLng(1,2);  map.addOverlay(createMarker(latlng,1,\"";
        ASSERT_TRUE(s.markers.startsWith(prefix)) << name.toStdString();
        ASSERT_TRUE(s.markers.endsWith("\"));")) << name.toStdString();
        // Strips the prefix and the closing four characters to leave only the contents of the
        // string literal.
        const QString literal = s.markers.mid(prefix.size(), s.markers.size() - prefix.size() - 4);
        // nothing in the literal ends it, ends the script element or starts markup
        EXPECT_FALSE(literal.contains(QRegularExpression(R"((^|[^\\])(\\\\)*["'])"))) << literal.toStdString();
        for (const char* bad : {"<", ">", "&", "\n", "\r", "\u2028", "\u2029"})
            EXPECT_FALSE(literal.contains(QString::fromUtf8(bad))) << literal.toStdString();
        // in the browser the string is the name as HTML text: the info window shows it literally
        EXPECT_EQ(unescapeJs(literal), reference::htmlEscape(name));

        MapState g;
        buildMap(g, MapKind::Geocoded, rows({{name, "Hungary", null, null}}));
        const QString address = name + ",Hungary";
        // The first argument is the plain address as a script string, used for the look-up; the
        // second is the HTML-escaped address, shown in the info window.
        EXPECT_EQ(g.markers, "showLocation('" + reference::jsString(address) + "','" +
                                 reference::jsString(reference::htmlEscape(address)) + "');");
        const QString page = reference::pageText(g, {800, 600}, {"gmap2/api.js", "K", "s.png"});
        // Exactly two script elements, the API loader and the inline one, show that no name opened
        // or closed another.
        EXPECT_EQ(page.count("<script"), 2) << name.toStdString();
        EXPECT_EQ(page.count("</script>"), 2) << name.toStdString();
    }
    // Only the five markup characters become entities; other non-ASCII text stays as it is.
    EXPECT_EQ(reference::htmlEscape("a&b<c>d\"e'f ő"), "a&amp;b&lt;c&gt;d&quot;e&#39;f ő");
    EXPECT_EQ(reference::jsString("\t\x01ő"), "\\t\\u0001ő");
}

TEST(MapPage, IsTheClassicExamplePageAroundTheState)
{
    MapState s;
    s.markers = "MARKERS;";
    s.extra = "function extra() {}";
    s.centreLat = 47.125;
    s.centreLon = -0.5;
    // The look supplies the API script path, the key and the shadow image URL; the size passed is
    // the window size.
    const QString page = reference::pageText(s, {840, 640}, {"gmap2/api.js", "KEY-1_x", "gmap2/images/marker-shadow.png"});
    const QString want =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:v=\"urn:schemas-microsoft-com:vml\">\n"
        "<head>\n"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"/>\n"
        "<title>Google Maps JavaScript API Example: \tExtraction of Geocoding Data</title>\n"
        "<script src=\"gmap2/api.js?file=api&amp;v=2.x&amp;key=KEY-1_x\" type=\"text/javascript\"></script>\n"
        "<script type=\"text/javascript\">\n"
        "var map; var geocoder; szoveg=\"\"; function initialize() { if (GBrowserIsCompatible()) { "
        "var map = new GMap2(document.getElementById(\"map_canvas\")); geocoder = new GClientGeocoder(); "
        "map.setMapType(G_HYBRID_MAP);  map.setCenter(new GLatLng(47.125,-0.5), 2); "
        "map.addControl(new GSmallMapControl()); map.addControl(new GMapTypeControl()); "
        "var baseIcon = new GIcon(G_DEFAULT_ICON); baseIcon.shadow = \"gmap2/images/marker-shadow.png\"; "
        "baseIcon.iconSize = new GSize(20, 34); baseIcon.shadowSize = new GSize(37, 34); "
        "baseIcon.iconAnchor = new GPoint(9, 34); baseIcon.infoWindowAnchor = new GPoint(9, 2); "
        "function extra() {} function createMarker(point, index,string) { var marker = new GMarker(point); "
        "GEvent.addListener(marker, \"click\", function() { marker.openInfoWindowHtml(string); }); "
        "return marker; } MARKERS; } }\n"
        "</script>\n"
        "</head>\n"
        "<body onload=\"initialize()\">\n"
        "<div id=\"map_canvas\" style=\"width:800px;height:600px\"></div>\n"
        "</body>\n"
        "</html>\n";
    // The 840 by 640 window gives an 800 by 600 canvas, 40 pixels less each way; 1000 by 700
    // likewise gives 960 by 660.
    EXPECT_EQ(page, want);
    // the decimal separator is "." and no digit of the mean is lost
    EXPECT_EQ(reference::centreStatement(0.1 + 0.2, -1e-7), " map.setCenter(new GLatLng(0.30000000000000004,-1e-07), 2);");
    EXPECT_EQ(reference::mapStyle({1000, 700}), "\"width:960px;height:660px\"");
}

TEST(MapFiles, PageAndAdapterGoToTheUsersFolderAsUtf8)
{
    QTemporaryDir dir;
    reference::MapSettings s = reference::MapSettings::defaults();
    // The defaults put the files in a "map" folder and carry an 86-character key.
    EXPECT_TRUE(s.folder.endsWith("/map")) << s.folder.toStdString();
    EXPECT_EQ(s.key.size(), 86);
    // A nested folder that does not exist yet, so writing has to create both levels.
    s.folder = dir.filePath("a/b");
    EXPECT_EQ(reference::mapPageLook(s).shadowUrl, "gmap2/images/marker-shadow.png");

    // An empty string means success; otherwise the result is a message.
    EXPECT_EQ(reference::writeMapPage(s, "<p>Tés ő</p>"), "");
    QFile page(dir.filePath("a/b/temp.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page is stored as UTF-8 bytes with no byte order mark.
    EXPECT_EQ(page.readAll(), QByteArray("<p>T\xc3\xa9s \xc5\x91</p>"));

    // A URL containing quotes checks that the adapter writes it as an escaped string inside its
    // settings object.
    s.geocoderUrl = "http://127.0.0.1:9/search?x=\"1\"";
    EXPECT_EQ(reference::writeMapAdapter(s), "");
    QFile api(dir.filePath("a/b/gmap2/api.js"));
    ASSERT_TRUE(api.open(QIODevice::ReadOnly));
    const QByteArray js = api.readAll();
    // The adapter script first defines a settings object, then carries the geocoder shim and the
    // bundled map library.
    EXPECT_TRUE(js.startsWith("window.SAXORA_MAP = {")) << js.left(80).toStdString();
    EXPECT_TRUE(js.contains(R"("geocoderUrl":"http://127.0.0.1:9/search?x=\"1\"")"));
    EXPECT_TRUE(js.contains("Leaflet 1.9.4"));
    EXPECT_TRUE(js.contains("GClientGeocoder.prototype.getLocations"));
    // Each support file is written with real content of more than 100 bytes.
    for (const char* f : {"leaflet.css", "LICENSE", "images/marker-icon.png", "images/marker-shadow.png"})
        EXPECT_GT(QFile(dir.filePath(QString("a/b/gmap2/") + f)).size(), 100) << f;
}

TEST(MapFiles, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    // A plain file named "taken" blocks creating the folder below it.
    QFile blocker(dir.filePath("taken"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    reference::MapSettings s = reference::MapSettings::defaults();
    s.folder = dir.filePath("taken/map");  // a file stands where the folder should be
    // Both writers return a message naming the blocked path.
    EXPECT_TRUE(reference::writeMapPage(s, "x").contains("taken"));
    EXPECT_TRUE(reference::writeMapAdapter(s).contains("taken"));
}
