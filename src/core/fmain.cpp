/*
 * Builds the program's main window. A toolbar of four buttons opens windows by name through menus,
 * a body paints background art behind the notice board, and a footer shows the product, version
 * and user. Menu items check the user's rights when clicked, and they are enabled or disabled by
 * hasOpener each time a menu is about to show. Each showing that is not spontaneous hides the
 * Ttolto and Tlogin windows and refreshes the version, the maintainer-only item and the board; the
 * first activation after that resizes the window and may open Tfrissle. Closing records the logout
 * time, then also closes the login window unless Logout started the close.
 */
#include "core/fmain.h"

#include "buildconfig.h"
#include "core/about.h"
#include "core/amentes.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/jelszomod.h"
#include "core/loginform.h"
#include "core/look/artwork.h"
#include "core/modal.h"
#include "core/noticeboard.h"
#include "core/openers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {
namespace {

// The :par placeholder is bound to the session's login_id in closeEvent, so the row of this login
// gets its exit time.
const QString logoutSql = QStringLiteral("update belepesek set kilep=now() where be_id=:par");
// Samples opens this window. Ctrl+F opens the same name with ".find" appended.
const QString samplesWindow = QStringLiteral("Tsamplet2");
// updateItems finds the sub-menu by this exact text, so the caption and that lookup must stay the
// same.
const QString measurementMethods = QStringLiteral("Measurement methode");

// the body of the window: the background picture behind the notice board
class Body : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The background is requested at the body's current size on each paint, so it follows every
    // resize.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, artwork::background(size()));
    }
};

// Does nothing when no window of that name is registered.
void closeWindow(const QString& name)
{
    if (QWidget* w = Forms::find(name)) w->close();
}

}  // namespace

// Built once, on the first call. The third field of each item is the rights string that openItem
// checks; an empty one lets any user open the window. buildMenus matches the Tmeres_modszer entry
// by window name and puts it in its own sub-menu, which therefore sits at that entry's place in
// the list.
const std::vector<Tf_main::Item>& Tf_main::basicDataItems()
{
    const QString all = QStringLiteral("ABCD");
    static const std::vector<Item> items = {
        {QStringLiteral("City"), QStringLiteral("Tvarost"), all},
        {QStringLiteral("Country"), QStringLiteral("Torszagt"), all},
        {QStringLiteral("People"), QStringLiteral("Tszemelyt"), all},
        {QStringLiteral("Institution"), QStringLiteral("Tlabort"), all},
        {QStringLiteral("Boundary Shape"), QStringLiteral("Tboundt"), all},
        {QStringLiteral("Fabric"), QStringLiteral("Tfabrict"), all},
        {QStringLiteral("Fabric Type"), QStringLiteral("Tfabtypet"), all},
        {QStringLiteral("Color"), QStringLiteral("Tcolort"), all},
        {QStringLiteral("Methods"), QStringLiteral("Tmetodt"), all},
        {QStringLiteral("Locality"), QStringLiteral("Tloc_fa"), all},
        {QStringLiteral("Minerals"), QStringLiteral("Tjarulekt"), all},
        {QStringLiteral("Element"), QStringLiteral("Telemt"), all},
        {QStringLiteral("Artefact"), QStringLiteral("Tartt"), all},
        {QStringLiteral("Literature"), QStringLiteral("Tlitt"), all},
        {QStringLiteral("Methods-Elements"), QStringLiteral("Tmet_elem_mt"), all},
        {QStringLiteral("Conservation"), QStringLiteral("Tkonzt"), all},
        {QStringLiteral("Journal"), QStringLiteral("Tjournalt"), all},
        {QStringLiteral("Geological Units"), QStringLiteral("Tgeo_un"), {}},
        {QStringLiteral("Geological Time"), QStringLiteral("Tkorok"), {}},
        {QStringLiteral("Metamorphic grade"), QStringLiteral("Tmgrade"), {}},
        // the one item of the sub-menu "Measurement methode"
        {QStringLiteral("Minaralogic Inv"), QStringLiteral("Tmeres_modszer"), all},
        {QStringLiteral("Isotops"), QStringLiteral("TIsotops"), {}},
        {QStringLiteral("RAL"), QStringLiteral("Tralt"), {}},
        {QStringLiteral("Munsell"), QStringLiteral("Tmunsellt"), {}},
    };
    return items;
}

// showEvent compares this with the signed-in user's name to decide whether the Frissito item is
// visible.
QString Tf_main::maintainerName() { return QStringLiteral(SAXORA_MAINTAINER); }

Tf_main::Tf_main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tf_main"));
    setWindowTitle(QStringLiteral("Saxora"));
    setAccessibleName(windowTitle());

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, bar);
    // The buttons must exist before buildMenus, which connects them and attaches their menus.
    samples_ = toolButton(QStringLiteral("  Samples"), artwork::glyph(artwork::Glyph::Samples, 32));
    basicData_ = toolButton(QStringLiteral("  Basic data"), artwork::glyph(artwork::Glyph::BasicData, 32));
    options_ = toolButton(QStringLiteral(" Options"), artwork::glyph(artwork::Glyph::Options, 32));
    exit_ = toolButton(QStringLiteral("Exit"), artwork::glyph(artwork::Glyph::Exit, 32));
    for (QToolButton* b : {samples_, basicData_, options_, exit_}) bar->addWidget(b);
    buildMenus();

    auto* body = new Body(this);
    body->setObjectName(QStringLiteral("Panel1"));
    board_ = new NoticeBoard(body);
    board_->setMinimumWidth(380);
    board_->setMaximumWidth(820);
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 1, 0, 1);  // one pixel from the top, two less than the body
    centre->addStretch(1);
    // Stretch factors of 1:3:1 give the board three fifths of the width, within its 380 to 820
    // pixel limits; for example, a body 1000 pixels wide gives it about 600.
    centre->addWidget(board_, 3);
    centre->addStretch(1);

    auto* footer = new QWidget(body);
    footer->setObjectName(QStringLiteral("Panel2"));
    footer->setAutoFillBackground(true);
    // The footer has a fixed height of 24 pixels, and the centre row takes all the height that
    // remains.
    footer->setFixedHeight(24);
    product_ = new QLabel(QStringLiteral("Saxora"), footer);
    QFont bold = product_->font();
    bold.setBold(true);
    product_->setFont(bold);
    versionCaption_ = new QLabel(QStringLiteral("version:"), footer);
    version_ = new QLabel(footer);
    version_->setObjectName(QStringLiteral("verzio"));
    user_ = new QLabel(footer);
    user_->setObjectName(QStringLiteral("userlabel"));
    user_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* versionPair = new QHBoxLayout;
    versionPair->setContentsMargins(0, 0, 0, 0);
    versionPair->setSpacing(2);  // the number two pixels right of its caption
    versionPair->addWidget(versionCaption_);
    versionPair->addWidget(version_);
    auto* foot = new QHBoxLayout(footer);
    foot->setContentsMargins(6, 0, 2, 0);  // the user two pixels inside the right edge
    foot->setSpacing(0);
    foot->addWidget(product_);
    foot->addSpacing(24);
    foot->addLayout(versionPair);
    foot->addStretch(1);
    foot->addWidget(user_);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(centre, 1);
    column->addWidget(footer);
    setCentralWidget(body);
    // the whole screen even where no window manager maximises it
    if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
}

// Every toolbar button gets the same look: a 32-pixel icon with its text beside it, a bold font
// and a minimum width of 110 pixels. The main window is its parent.
QToolButton* Tf_main::toolButton(const QString& text, const QPixmap& picture)
{
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setAccessibleName(text);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(110);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

void Tf_main::buildMenus()
{
    // Samples goes through openItem with the rights string "ABCD", like most basic data items, so
    // it is refused in the same way.
    connect(samples_, &QToolButton::clicked, this,
            [this] { openItem({samples_->text(), samplesWindow, QStringLiteral("ABCD")}); });
    // a hand scanner's code anywhere in the main window: the sample list's "Find"
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    find->setObjectName(QStringLiteral("findShortcut"));
    connect(find, &QShortcut::activated, this,
            [this] { openItem({QStringLiteral("Find"), samplesWindow + QStringLiteral(".find"), QStringLiteral("ABCD")}); });

    basicDataMenu_ = new QMenu(this);
    basicDataMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* methods = nullptr;
    for (const Item& item : basicDataItems()) {
        QMenu* into = basicDataMenu_;
        // Only the Tmeres_modszer item goes into the sub-menu. The sub-menu is created when that
        // item is reached, so it always holds exactly that one action.
        if (item.window == QLatin1String("Tmeres_modszer")) {
            methods = basicDataMenu_->addMenu(measurementMethods);
            into = methods;
        }
        QAction* a = into->addAction(item.text);
        a->setObjectName(QStringLiteral("mi_") + item.window);
        // The item is captured by value, so each action opens its own window even after the loop
        // ends.
        connect(a, &QAction::triggered, this, [this, item] { openItem(item); });
        // Each (action, window) pair is recorded so that updateItems can enable the action
        // according to whether its window has an opener.
        opened_.emplace_back(a, item.window);
    }
    basicData_->setMenu(basicDataMenu_);
    basicData_->setPopupMode(QToolButton::InstantPopup);

    optionsMenu_ = new QMenu(this);
    optionsMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    connect(optionsMenu_->addAction(QStringLiteral("Change password")), &QAction::triggered, this,
            [] { showModal(Forms::ensure<Tjelszom>(QStringLiteral("Tjelszom"))); });
    // Hidden until showEvent finds the maintainer signed in.
    frissito_ = optionsMenu_->addAction(QStringLiteral("Frissito"));
    frissito_->setVisible(false);
    connect(frissito_, &QAction::triggered, this, [] { openWindow(QStringLiteral("Tfrissit")); });
    opened_.emplace_back(frissito_, QStringLiteral("Tfrissit"));
    connect(optionsMenu_->addAction(QStringLiteral("Database backup")), &QAction::triggered, this, [] {
        // the dump holds every account's password hash: only for the right D
        if (dm().jogell(QStringLiteral("D"))) showModal(Forms::ensure<Tamentes>(QStringLiteral("Tamentes")));
    });
    optionsMenu_->addSeparator();
    connect(optionsMenu_->addAction(QStringLiteral("About")), &QAction::triggered, this,
            [] { showModal(Forms::ensure<AboutBox>(QStringLiteral("AboutBox"))); });
    options_->setMenu(optionsMenu_);
    options_->setPopupMode(QToolButton::InstantPopup);

    exitMenu_ = new QMenu(this);
    exitMenu_->setObjectName(QStringLiteral("PopupMenu3"));
    connect(exitMenu_->addAction(QStringLiteral("Logout")), &QAction::triggered, this, &Tf_main::logout);
    connect(exitMenu_->addAction(QStringLiteral("Exit")), &QAction::triggered, this, &Tf_main::exitProgram);
    exit_->setMenu(exitMenu_);
    exit_->setPopupMode(QToolButton::InstantPopup);

    // The enabled states are refreshed just before a menu appears, so they reflect hasOpener at
    // that moment rather than when the window was built.
    for (QMenu* m : {basicDataMenu_, optionsMenu_}) connect(m, &QMenu::aboutToShow, this, &Tf_main::updateItems);
    if (methods) connect(methods, &QMenu::aboutToShow, this, &Tf_main::updateItems);
}

// Searches depth first by exact text and goes into sub-menus as it meets them. The first match
// wins; it returns null when nothing matches.
QAction* Tf_main::action(QMenu* menu, const QString& text) const
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = action(a->menu(), text)) return inner;
    }
    return nullptr;
}

void Tf_main::updateItems()
{
    for (const auto& [a, window] : opened_) a->setEnabled(hasOpener(window));
    samples_->setEnabled(hasOpener(samplesWindow));
    // The sub-menu's own action follows the state of its single item. Calling first() relies on
    // buildMenus adding that item right after creating the sub-menu.
    if (QAction* sub = action(basicDataMenu_, measurementMethods)) sub->setEnabled(sub->menu()->actions().first()->isEnabled());
}

void Tf_main::setUserText(const QString& text) { user_->setText(text); }

void Tf_main::openItem(const Item& item)
{
    // An empty rights string skips the check. Otherwise nothing opens when jogell refuses.
    if (!item.rights.isEmpty() && !dm().jogell(item.rights)) return;
    openWindow(item.window);
}

void Tf_main::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (e->spontaneous()) return;  // back from minimised: not a new showing
    Tdm& d = dm();
    for (const char* w : {"Ttolto", "Tlogin"})
        if (QWidget* other = Forms::find(QString::fromLatin1(w))) other->hide();
    version_->setText(d.program_version);
    // Cleared so that the next WindowActivate after this showing runs firstActivation's resize
    // again.
    activated_ = false;
    frissito_->setVisible(d.current_user_name == maintainerName());
    updateItems();
    board_->reload();
}

bool Tf_main::event(QEvent* e)
{
    // The base class handles the event first; its result is returned unchanged after any
    // activation work.
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) firstActivation();
    return r;
}

void Tf_main::firstActivation()
{
    // Runs once per showing: showEvent clears activated_ and this method sets it below. It is
    // skipped while the window is hidden.
    if (activated_ || !isVisible()) return;
    if (!isMaximized() && !isFullScreen())
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect g = s->geometry();
            // Takes the whole screen, not its available area, less 30 pixels at the bottom. For
            // example, a 1920×1080 screen gives 1920×1050 from its top-left corner.
            setGeometry(g.left(), g.top(), g.width(), g.height() - 30);
        }
    activated_ = true;
    // The update notice opens only on this first activation, not on each later one.
    if (dm().update_available) openWindow(QStringLiteral("Tfrissle"));
}

void Tf_main::closeEvent(QCloseEvent* e)
{
    closeWindow(QStringLiteral("Ttolto"));
    Tdm& d = dm();
    try {
        // The logout time is written on every close. A database failure is shown to the user, but
        // the window still closes.
        d.conn().exec(logoutSql, {{QStringLiteral("par"), d.login_id}});
    } catch (const db::DbError& x) {
        d.showError(x);
    }
    // the mark applies to the close that "Logout" started, and to no later one
    const bool backToLogin = logoutPending_;
    logoutPending_ = false;
    e->accept();
    QMainWindow::closeEvent(e);
    // After Logout the login window stays open, because logout() has just shown it. On any other
    // close it is closed as well.
    if (!backToLogin) closeWindow(QStringLiteral("Tlogin"));
}

void Tf_main::logout()
{
    // Set before close() so that closeEvent sees it and leaves the login window open.
    logoutPending_ = true;
    // whoever sits down next must type the password again
    if (auto* login = Forms::get<Tlogin>(QStringLiteral("Tlogin"))) login->forgetPassword();
    if (QWidget* login = Forms::find(QStringLiteral("Tlogin"))) login->show();
    close();
}

void Tf_main::exitProgram()
{
    // Cleared so that closeEvent closes the login window as well.
    logoutPending_ = false;
    closeWindow(QStringLiteral("Ttolto"));
    // the close records the logout time (a failure there can still be read) and then
    // closes the login window, which ends the program
    close();
}

}  // namespace core
