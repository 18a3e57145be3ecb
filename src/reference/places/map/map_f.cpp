#include "reference/places/map/map_f.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/wait/pwait_procf.h"
#include "reference/places/loc_fa_f.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace reference {
namespace {

const QString fileMissing = QStringLiteral("The file is not exists!");

// A page that keeps what its scripts reported as errors.
class MapPage : public QWebEnginePage {
public:
    MapPage(QWebEngineProfile* profile, QStringList* errors, QObject* parent)
        : QWebEnginePage(profile, parent), errors_(errors) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (level != ErrorMessageLevel) return;
        errors_->append(message);
        qWarning("map page: %s (%s:%d)", qPrintable(message), qPrintable(QUrl(source).fileName()), line);
    }

private:
    QStringList* errors_;
};

}  // namespace

Tmap::Tmap(QWidget* parent, MapSettings settings) : QDialog(parent), settings_(std::move(settings))
{
    setObjectName(QStringLiteral("Tmap"));
    setWindowTitle(QStringLiteral("Map"));
    setAccessibleName(windowTitle());
    // a window of its own (maximisable), yet a child of the tree window that opened it
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("browserArea"));
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("pageText"));
    text_->setAccessibleName(QStringLiteral("Page"));
    text_->setReadOnly(true);
    text_->setTabChangesFocus(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFixedHeight(96);

    refresh_ = new core::GradBtn(QStringLiteral("Refresh"), this);
    cancel_ = new core::GradBtn(QStringLiteral("Cancel"), this);
    for (core::GradBtn* b : {refresh_, cancel_}) {
        b->setMinimumWidth(78);
        b->setAutoDefault(false);
    }
    connect(refresh_, &QPushButton::clicked, this, &Tmap::refresh);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(refresh_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto* panel = new QHBoxLayout;
    panel->addWidget(text_, 1);
    panel->addLayout(buttons);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);
    top->addWidget(area_, 1);
    top->addLayout(panel);
    setTabOrder(text_, refresh_);
    setTabOrder(refresh_, cancel_);
    resize(1000, 700);

    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, &Tmap::refresh);
}

Tmap::~Tmap()
{
    // the page goes before its profile
    delete view_;
    stopWaiting();
}

QWebEngineView* Tmap::browser()
{
    if (view_) return view_;
    // Chromium refuses to start its sandbox as root (containers, CI machines)
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // a profile of its own, kept in the map's folder: the geocoder's answers stay
    // cached from one showing (and one run) to the next
    profile_ = new QWebEngineProfile(QStringLiteral("map"), this);
    profile_->setPersistentStoragePath(QDir(settings_.folder).filePath(QStringLiteral("browser")));
    profile_->setCachePath(QDir(settings_.folder).filePath(QStringLiteral("browser-cache")));
    // tile and geocoder services ask their users to say who they are
    profile_->setHttpUserAgent(QStringLiteral("Saxora/%1 (stone sample collection client; map of localities)")
                                   .arg(core::dm().program_version));

    view_ = new QWebEngineView(area_);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    auto* page = new MapPage(profile_, &errors_, view_);
    // a page read from a file may reach the tile and geocoder services
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    view_->setPage(page);
    area_->layout()->addWidget(view_);
    setTabOrder(view_, text_);

    connect(view_, &QWebEngineView::loadStarted, this, [this] {
        if (waiting_) return;
        waiting_ = true;
        core::pwaitProc()->indit();
    });
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        stopWaiting();
        emit pageLoaded(ok);
    });
    return view_;
}

void Tmap::stopWaiting()
{
    if (!waiting_) return;
    waiting_ = false;
    core::pwaitProc()->leallit();
}

void Tmap::showMap(MapKind kind, const db::Dataset& localities)
{
    {
        core::ProcWait wait;
        buildMap(state_, kind, localities);
    }
    browser();
    showMaximized();
    raise();
    activateWindow();
    // maximising is asynchronous: wait until the window's size stops changing
    settle_.start();
}

void Tmap::refresh()
{
    settle_.stop();
    browser();
    const QString page = pageText(state_, area_->size(), mapPageLook(settings_));
    text_->setPlainText(page);

    QString failure = writeMapPage(settings_, page);
    if (failure.isEmpty()) failure = writeMapAdapter(settings_);
    core::Tdm& dm = core::dm();
    if (!failure.isEmpty()) dm.uzenet(core::Tdm::hibauzi(failure));

    const QString path = mapPagePath(settings_);
    if (!QFileInfo::exists(path)) {
        dm.uzenet(fileMissing);
        return;
    }
    errors_.clear();
    view_->load(QUrl::fromLocalFile(path));
}

void Tmap::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (settle_.isActive()) settle_.start();
}

void Tmap::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    settle_.stop();
    stopWaiting();
}

void Tmap::paintEvent(QPaintEvent*)
{
    artwork::paintBackground(this);
}

Tmap* createMapWindow()
{
    // the newest map, forgotten when it goes; a plain pointer compared by address, as
    // a QPointer would still hold the window while it is destroyed and cast it then
    static Tmap* current = nullptr;
    auto* tree = core::Forms::get<LocalityTree>(QStringLiteral("Tloc_fa"));
    if (!tree) return nullptr;
    auto* map = new Tmap(tree);
    core::Forms::add(map);
    current = map;
    setLocalityMap([](MapKind kind, const db::Dataset& localities) {
        if (current) current->showMap(kind, localities);
    });
    // the tree (and the map with it) goes: its button is disabled again, unless a
    // newer map has registered meanwhile
    QObject::connect(map, &QObject::destroyed, [map] {
        if (current != map) return;
        current = nullptr;
        setLocalityMap({});
    });
    return map;
}

}  // namespace reference
