/*
 * Writes the map page and its adapter into the settings' folder, and derives the page's addresses
 * from the settings. writeMapAdapter joins a settings script, Leaflet and the adapter script from
 * the program's resources into one api.js in the adapter folder, then copies Leaflet's stylesheet,
 * licence and images beside it. writeMapPage writes the page text as UTF-8. Both go through write,
 * which creates the folder and replaces each file in one commit, and each returns the first
 * failure as text.
 */
#include "reference/places/map/mapfiles.h"

#include "buildconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

// The resources sit in a static library: nothing refers to them, so they are
// registered by hand before the first use.
static void initMapResources()
{
    Q_INIT_RESOURCE(map);
}

namespace reference {
namespace {

// the adapter's folder: where the loader address points when it is relative
QString adapterFolder(const MapSettings& s)
{
    const QUrl loader(s.loaderUrl);
    // A relative loader address such as "gmap2/loader.js" has the path "gmap2", so the adapter
    // goes to s.folder/gmap2. An absolute address falls back to the same "gmap2" folder.
    const QString dir = loader.isRelative() ? QFileInfo(loader.path()).path() : QStringLiteral("gmap2");
    return QDir(s.folder).filePath(dir);
}

QString write(const QString& path, const QByteArray& bytes)
{
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // returns early.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(QFileInfo(path).path()));
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file in place. A write of fewer bytes than given also counts as a
    // failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
    return QString();
}

QByteArray resource(const QString& name)
{
    QFile f(QStringLiteral(":/map/") + name);
    // A resource that cannot be opened yields empty bytes, not an error text.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// what the adapter reads from window.SAXORA_MAP
QByteArray settingsScript(const MapSettings& s)
{
    const QJsonObject o{
        {QStringLiteral("tileUrl"), s.tileUrl},
        {QStringLiteral("tileAttribution"), s.tileAttribution},
        {QStringLiteral("terrainUrl"), s.terrainUrl},
        {QStringLiteral("terrainAttribution"), s.terrainAttribution},
        {QStringLiteral("geocoderUrl"), s.geocoderUrl},
        {QStringLiteral("geocoderInterval"), s.geocoderInterval},
    };
    // The assignment comes first in api.js, ahead of the Leaflet and adapter text, so
    // window.SAXORA_MAP is set before the scripts after it run.
    return "window.SAXORA_MAP = " + QJsonDocument(o).toJson(QJsonDocument::Compact) + ";\n";
}

}  // namespace

MapSettings MapSettings::defaults()
{
    MapSettings s;
    // The folder is per user and writable, with "map" under the application's local data location.
    s.folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("map"));
    s.loaderUrl = QStringLiteral(SAXORA_MAP_LOADER_URL);
    s.key = QStringLiteral(SAXORA_MAP_KEY);
    s.tileUrl = QStringLiteral(SAXORA_MAP_TILE_URL);
    s.tileAttribution = QStringLiteral(SAXORA_MAP_TILE_ATTRIBUTION);
    s.terrainUrl = QStringLiteral(SAXORA_MAP_TERRAIN_URL);
    s.terrainAttribution = QStringLiteral(SAXORA_MAP_TERRAIN_ATTRIBUTION);
    s.geocoderUrl = QStringLiteral(SAXORA_MAP_GEOCODER_URL);
    return s;
}

QString mapPagePath(const MapSettings& s) { return QDir(s.folder).filePath(mapPageName); }

PageLook mapPageLook(const MapSettings& s)
{
    // Resolving against the loader address puts the shadow beside the loader. For example,
    // "gmap2/loader.js" gives "gmap2/images/marker-shadow.png", which is where writeMapAdapter
    // copies the image.
    const QString shadow = QUrl(s.loaderUrl).resolved(QUrl(QStringLiteral("images/marker-shadow.png"))).toString();
    return PageLook{s.loaderUrl, s.key, shadow};
}

QString writeMapPage(const MapSettings& s, const QString& pageText)
{
    return write(mapPagePath(s), pageText.toUtf8());
}

QString writeMapAdapter(const MapSettings& s)
{
    initMapResources();
    const QDir dir(adapterFolder(s));
    const QByteArray api = settingsScript(s) + resource(QStringLiteral("leaflet/leaflet.js")) + "\n" +
                           resource(QStringLiteral("gmap2/adapter.js"));
    QString failure = write(dir.filePath(QStringLiteral("api.js")), api);
    const QStringList copied = {QStringLiteral("leaflet.css"), QStringLiteral("LICENSE"),
                                QStringLiteral("images/layers.png"), QStringLiteral("images/layers-2x.png"),
                                QStringLiteral("images/marker-icon.png"), QStringLiteral("images/marker-icon-2x.png"),
                                QStringLiteral("images/marker-shadow.png")};
    for (const QString& name : copied) {
        // Copying stops at the first failure, including a failed api.js, so the returned text
        // names the file that failed.
        if (!failure.isEmpty()) break;
        failure = write(dir.filePath(name), resource(QStringLiteral("leaflet/") + name));
    }
    return failure;
}

}  // namespace reference
