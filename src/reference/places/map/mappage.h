#pragma once
// The map page of the localities: what a "Koordinata" or "Város" build leaves for
// the page (marker script, extra function, centre), and the page text itself.
// Pure text work, no window: the page calls the classic map interface (GMap2,
// GLatLng, GMarker, GClientGeocoder, GLog...), which the adapter script written
// beside it provides on top of Leaflet.

#include "db/dataset.h"
#include "reference/places/loc_fa_f.h"

#include <QSize>
#include <QString>
#include <optional>

namespace reference {

// What the two builds leave for "Refresh".
struct MapState {
    QString markers;  // statements run inside initialize(), after createMarker
    QString extra;    // a function definition before createMarker; empty for the coordinate map
    double centreLat = 0;
    double centreLon = 0;
};

// Both builds start from an empty marker script, so a second build does not repeat
// the markers and a coordinate map after a geocoded one calls no showLocation. The
// centre becomes the mean of the usable centroids, and stays as it was without one.
void buildMap(MapState& state, MapKind kind, const db::Dataset& localities);

// The centroid value the server sent, as it goes into the page: the text itself
// when it is a plain finite number within ±limit, otherwise nothing (NaN,
// Infinity, pasted text and values off the globe make no marker).
std::optional<QString> centroidText(const QString& text, double limit);

// The body of a JavaScript string literal, safe between double or single quotes
// and inside a script element (no quote, backslash, line end or "<" survives).
QString jsString(const QString& text);
// Text for an HTML context: & < > " ' as character references.
QString htmlEscape(const QString& text);

// The fixed parts of the page around the state.
struct PageLook {
    QString loaderUrl;  // the map script's address, relative to the page
    QString key;
    QString shadowUrl;  // the marker-shadow image's address
};

// "width:Wpx;height:Hpx" in double quotes, for a browser area of that size
QString mapStyle(QSize browserArea);
// " map.setCenter(new GLatLng(lat,lon), 2);"
QString centreStatement(double lat, double lon);
QString pageText(const MapState& state, QSize browserArea, const PageLook& look);

}  // namespace reference
