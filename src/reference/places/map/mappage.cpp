/*
 * Turns a dataset of localities into the marker script and centre kept in MapState, then wraps
 * that state into the page text. buildMap reads each row's name, country and centroid columns. The
 * coordinate map places a marker at each valid centroid, while the geocoded map calls showLocation
 * with "name,country" for each named row. Text values enter the page through jsString and
 * htmlEscape, and centroids only as the text centroidText has checked. pageText then assembles the
 * loader script tag, the initialize() script around the state, and the sized map div.
 */
#include "reference/places/map/mappage.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace reference {
namespace {

const QString nameColumn = QStringLiteral("loc_name");
const QString countryColumn = QStringLiteral("orszag_nev");
const QString latColumn = QStringLiteral("cen_lat");
const QString lonColumn = QStringLiteral("cen_lon");

// The look-up the geocoded map runs for every named locality: the address goes to
// the geocoder, the text (already HTML) becomes the marker's info window. A failed
// look-up is listed on the map rather than lost.
const QString showLocationFunction = QStringLiteral(
    "function showLocation(cim, leir) { geocoder.getLocations(cim, function(response) { "
    "if (!response || response.Status.code != 200) { GLog.write(\"Not found: \" + cim); } else { "
    "var place = response.Placemark[0]; "
    "var point = new GLatLng(place.Point.coordinates[1], place.Point.coordinates[0]); "
    "map.addOverlay(createMarker(point, 1, leir)); } }); }");

// a number as the page writes it: "." as decimal separator, no digit lost
QString pageNumber(double v)
{
    // Uses the shortest form that reads back to the same value, so 47.5 stays "47.5".
    // QString::number ignores the locale, so no comma decimal separator appears.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

struct Centroid {
    QString lat, lon;
};

std::optional<Centroid> centroidOf(const db::Dataset& d, int row)
{
    // Latitude is limited to ±90 and longitude to ±180. If either one is invalid, the whole
    // centroid is dropped.
    const auto lat = centroidText(d.text(row, latColumn), 90);
    const auto lon = centroidText(d.text(row, lonColumn), 180);
    if (!lat || !lon) return std::nullopt;
    return Centroid{*lat, *lon};
}

}  // namespace

std::optional<QString> centroidText(const QString& text, double limit)
{
    // Only plain decimals with an optional exponent pass, such as "47.5", "-.5" and "1e2". "NaN",
    // "Infinity", "0x10" and "12abc" do not.
    static const QRegularExpression plainNumber(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!plainNumber.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The pattern still admits huge exponents such as "1e999", and these are dropped here by ok or
    // isfinite. A value of "91" fails the latitude limit of 90.
    if (!ok || !std::isfinite(v) || std::fabs(v) > limit) return std::nullopt;
    // Returns the trimmed text itself rather than a reformatted number, so the page carries the
    // digits as they were stored.
    return t;
}

void buildMap(MapState& state, MapKind kind, const db::Dataset& localities)
{
    const bool geocoded = kind == MapKind::Geocoded;
    state.markers.clear();
    // The geocoded map needs showLocation defined before the markers call it. The coordinate map
    // clears it, so no function is left over from a previous geocoded build.
    state.extra = geocoded ? showLocationFunction : QString();
    // This is a rough size per marker statement, reserved so the string does not grow step by
    // step.
    state.markers.reserve(localities.rowCount() * 96);

    double latSum = 0, lonSum = 0;
    int counted = 0;
    for (int r = 0; r < localities.rowCount(); ++r) {
        const QString name = localities.text(r, nameColumn);
        const std::optional<Centroid> c = centroidOf(localities, r);
        // The centre is averaged over valid centroids for both kinds, including the geocoded map,
        // whose markers come from the geocoder.
        if (c) {
            latSum += c->lat.toDouble();
            lonSum += c->lon.toDouble();
            ++counted;
        }
        if (geocoded) {
            // Rows without a name make no look-up. Rows without a centroid still make one.
            if (name.isEmpty()) continue;
            const QString address = name + QLatin1Char(',') + localities.text(r, countryColumn);
            state.markers += QStringLiteral("showLocation('") + jsString(address) + QStringLiteral("','") +
                             jsString(htmlEscape(address)) + QStringLiteral("');");
        } else if (c) {
            state.markers += QStringLiteral("  var latlng = new GLatLng(") + c->lat + QLatin1Char(',') + c->lon +
                             QStringLiteral(");  map.addOverlay(createMarker(latlng,1,\"") +
                             jsString(htmlEscape(name)) + QStringLiteral("\"));");
        }
    }
    // This guards the division by zero: with no usable centroid, the centre is left untouched (0,0
    // on a fresh state).
    if (counted > 0) {
        state.centreLat = latSum / counted;
        state.centreLon = lonSum / counted;
    }
}

QString jsString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\'': out += QStringLiteral("\\'"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            // "<" ends a script element ("</script>", "<!--"); the others and the
            // line separators are written as escapes too, so the text holds no markup
            if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == 0x2028 || u == 0x2029)
                out += QStringLiteral("\\u") + QString::number(uint(u), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    return out;
}

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#39;"); break;
        default: out += ch;
        }
    }
    return out;
}

QString mapStyle(QSize browserArea)
{
    // 40 pixels are taken off each dimension. A 1000×700 area gives "width:960px;height:660px".
    return QStringLiteral("\"width:%1px;height:%2px\"").arg(browserArea.width() - 40).arg(browserArea.height() - 40);
}

QString centreStatement(double lat, double lon)
{
    // The zoom level is fixed at 2. The coordinates go through pageNumber, so the centre keeps all
    // its digits.
    return QStringLiteral(" map.setCenter(new GLatLng(") + pageNumber(lat) + QLatin1Char(',') + pageNumber(lon) +
           QStringLiteral("), 2);");
}

QString pageText(const MapState& state, QSize browserArea, const PageLook& look)
{
    // The statements are joined with spaces into a single line. state.extra sits before
    // createMarker and state.markers after it, all inside initialize() and its compatibility
    // check.
    const QStringList script = {
        QStringLiteral("var map;"),
        QStringLiteral("var geocoder;"),
        QStringLiteral("szoveg=\"\";"),
        QStringLiteral("function initialize() {"),
        QStringLiteral("if (GBrowserIsCompatible()) {"),
        QStringLiteral("var map = new GMap2(document.getElementById(\"map_canvas\"));"),
        QStringLiteral("geocoder = new GClientGeocoder();"),
        QStringLiteral("map.setMapType(G_HYBRID_MAP);"),
        centreStatement(state.centreLat, state.centreLon),
        QStringLiteral("map.addControl(new GSmallMapControl());"),
        QStringLiteral("map.addControl(new GMapTypeControl());"),
        QStringLiteral("var baseIcon = new GIcon(G_DEFAULT_ICON);"),
        QStringLiteral("baseIcon.shadow = \"") + jsString(look.shadowUrl) + QStringLiteral("\";"),
        QStringLiteral("baseIcon.iconSize = new GSize(20, 34);"),
        QStringLiteral("baseIcon.shadowSize = new GSize(37, 34);"),
        QStringLiteral("baseIcon.iconAnchor = new GPoint(9, 34);"),
        QStringLiteral("baseIcon.infoWindowAnchor = new GPoint(9, 2);"),
        state.extra,
        QStringLiteral("function createMarker(point, index,string) {"),
        QStringLiteral("var marker = new GMarker(point);"),
        QStringLiteral("GEvent.addListener(marker, \"click\", function() {"),
        QStringLiteral("marker.openInfoWindowHtml(string);"),
        QStringLiteral("});"),
        QStringLiteral("return marker;"),
        QStringLiteral("}"),
        state.markers,
        QStringLiteral("}"),
        QStringLiteral("}"),
    };
    // The loader address and key are HTML-escaped because they sit inside an attribute, and
    // "&amp;" separates the query parameters for the same reason.
    const QString loader = htmlEscape(look.loaderUrl) + QStringLiteral("?file=api&amp;v=2.x&amp;key=") +
                           htmlEscape(look.key);

    QString page;
    page.reserve(state.markers.size() + state.extra.size() + 2048);
    page += QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:v=\"urn:schemas-microsoft-com:vml\">\n"
        "<head>\n"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"/>\n"
        "<title>Google Maps JavaScript API Example: \tExtraction of Geocoding Data</title>\n");
    page += QStringLiteral("<script src=\"") + loader + QStringLiteral("\" type=\"text/javascript\"></script>\n");
    page += QStringLiteral("<script type=\"text/javascript\">\n") + script.join(QLatin1Char(' ')) +
            QStringLiteral("\n</script>\n</head>\n");
    // mapStyle supplies its own double quotes, so the style attribute is complete as written.
    page += QStringLiteral("<body onload=\"initialize()\">\n<div id=\"map_canvas\" style=") + mapStyle(browserArea) +
            QStringLiteral("></div>\n</body>\n</html>\n");
    return page;
}

}  // namespace reference
