#pragma once
// Tmap ("Map"): the localities on a map. The locality tree's "Map" button (and its
// "Koordinata" / "Város" menu) builds the marker script from the tree's localities;
// the window then writes the page (mappage.h) with its adapter (mapfiles.h) and
// shows it in an embedded browser, the page's text in the box below, with
// "Refresh" (build the page again at the browser's size) and "Cancel".
//
// The window is not modal and is a child of the (modal) tree window: a top-level
// window beside a modal one would take no input. The browser is made when the
// first map is shown, so that starting the program does not start it.

#include "reference/places/map/mapfiles.h"
#include "reference/places/map/mappage.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

class QPlainTextEdit;
class QWebEngineProfile;
class QWebEngineView;

namespace core {
class GradBtn;
}

namespace reference {

class Tmap : public QDialog {
    Q_OBJECT
public:
    explicit Tmap(QWidget* parent = nullptr, MapSettings settings = MapSettings::defaults());
    ~Tmap() override;

    // Builds the map of that kind from the localities, maximises the window and,
    // once its size has settled, runs "Refresh".
    void showMap(MapKind kind, const db::Dataset& localities);
    // "Refresh": the page at the browser area's size, into the text box and the
    // file, and into the browser
    void refresh();

    const MapState& state() const { return state_; }
    const MapSettings& settings() const { return settings_; }
    // before the first map is shown (the browser's storage lives in the folder)
    void setSettings(const MapSettings& s) { settings_ = s; }

    QWebEngineView* browser();  // made on first use
    QWidget* browserArea() const { return area_; }
    QPlainTextEdit* pageBox() const { return text_; }
    core::GradBtn* refreshButton() const { return refresh_; }
    core::GradBtn* cancelButton() const { return cancel_; }
    // the script errors the page reported since the last "Refresh"
    const QStringList& scriptErrors() const { return errors_; }

signals:
    // the browser finished loading the page (ok: it loaded)
    void pageLoaded(bool ok);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void stopWaiting();

    MapSettings settings_;
    MapState state_;
    QWidget* area_;
    QPlainTextEdit* text_;
    core::GradBtn* refresh_;
    core::GradBtn* cancel_;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QTimer settle_;  // "Refresh" once the maximised size has arrived
    bool waiting_ = false;
    QStringList errors_;
};

// Creates the map window over the locality tree window and registers it as the
// tree's map (setLocalityMap); the registration ends with the window.
Tmap* createMapWindow();

}  // namespace reference
