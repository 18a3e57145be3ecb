#pragma once
// Where the map page lives and what goes beside it. The page ("temp.html") is
// written to a per-user writable folder, never beside the executable (an installed
// program's folder is read-only, and two users would overwrite each other's page),
// together with the adapter: gmap2/api.js (the settings, Leaflet and the adapter
// script in one file), leaflet.css and Leaflet's images, taken from the program's
// resources, so that a program update brings them along.

#include "reference/places/map/mappage.h"

#include <QString>

namespace reference {

struct MapSettings {
    QString folder;     // the page and the adapter's folder
    QString loaderUrl;  // the page's script loader address (relative: inside folder)
    QString key;
    QString tileUrl;  // OpenStreetMap-compatible tile template
    QString tileAttribution;
    QString terrainUrl;  // empty: no terrain map type
    QString terrainAttribution;
    QString geocoderUrl;          // Nominatim-compatible search address
    int geocoderInterval = 1000;  // milliseconds between two geocoder requests

    // the build-time settings, and the user's application data folder + "/map"
    static MapSettings defaults();
};

inline const QString mapPageName = QStringLiteral("temp.html");
QString mapPagePath(const MapSettings& s);
// the page's loader and marker-shadow addresses and key
PageLook mapPageLook(const MapSettings& s);

// Each writes its files (UTF-8) and returns "" or the failure text.
QString writeMapPage(const MapSettings& s, const QString& pageText);
QString writeMapAdapter(const MapSettings& s);

}  // namespace reference
