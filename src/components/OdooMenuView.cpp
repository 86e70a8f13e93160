/*
 * Drives a home screen around one navigation drawer. Button, swipe and menu key meet in
 * showDrawerLater, which defers the opening; the opening connects the drawer's initLoadView, and
 * the first such event disconnects it and defers loadView. Settings are loaded after creation and
 * at each activation, and every load puts a new connection object in place. Menu tree, session and
 * store each have a fallback owned by the screen, used while no outside object is set or after it
 * has been destroyed.
 */
#include "components/OdooMenuView.h"

#include "Main.h"
#include "components/HorizontalSwipe.h"
#include "components/NavigationDrawer.h"
#include "components/buttons/MenuButton.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/CallLater.h"
#include "platform/DeviceInfo.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Units.h"

OdooMenuView::OdooMenuView(QWidget* parent)
    : platform::View(parent)
    , m_nd(new NavigationDrawer(this))
    , m_navBtn(new MenuButton(this))
    , m_ownLoader(new OdooMenuLoader(this))
    , m_menuLoader(m_ownLoader)
    , m_ownAuth(new OdooSessionAuthenticate(this))
    , m_oeAuth(m_ownAuth)
    , m_oeConnection(new OdooConnection(this))
{
    setTitle(QString());
    m_navBtn->setObjectName(QStringLiteral("navBtn"));
    setNavigationContent({m_navBtn});

    connect(m_navBtn, &MenuButton::clicked, this, &OdooMenuView::showDrawerLater);
    auto* swipe = new HorizontalSwipe(this);
    connect(swipe, &HorizontalSwipe::swiped, this, [this](qreal offset) {
        // A swipe with a negative offset, or one made while the screen is not active, opens
        // nothing.
        if (offset > 0 && isActive())
            showDrawerLater();
    });
    connect(this, &platform::View::menuKeyPressed, this, [this](platform::KeyEvent* event) {
        event->accept();
        showDrawerLater();
    });
    connect(this, &platform::View::applicationActivated, this, [this] {
        platform::callLater(this, [this] { loadSettings(); });
        platform::callLater(this, [this] { refreshIOSStatusBarColor(); });
    });
}

OdooMenuView::~OdooMenuView() = default;

void OdooMenuView::onCreationComplete()
{
    platform::View::onCreationComplete();
    // Deferred, so it runs after the lines below have set m_storeOwner and reads the application's
    // store, not the screen's own.
    platform::callLater(this, [this] { loadSettings(); });
    if (Main* app = Main::instance()) {
        if (!app->default_context().isUndefined() && !app->default_context().isNull())
            m_default_context = app->default_context();
        // The signal is sent only if the session really changes; without a session in the
        // application the screen's own one stays.
        if (app->oeAuth() && app->oeAuth() != m_oeAuth) {
            m_oeAuth = app->oeAuth();
            Q_EMIT oeAuthChanged();
        }
        m_storeOwner = app;
    }
    m_nd->getUserInfo();
}

platform::KeyValueStore& OdooMenuView::p()
{
    // The guarded pointer turns null when the application object is destroyed, and callers then
    // get the screen's own store. The reference should therefore be fetched anew for each use, not
    // kept.
    if (m_storeOwner)
        return m_storeOwner->p();
    return m_ownStore;
}

void OdooMenuView::loadSettings()
{
    platform::KeyValueStore& store = p();
    store.load();
    // A missing entry, or one that is not an object, gives a default record, so m_oeConnection is
    // not left null.
    if (!store.getProperty(OdooConnection::storeKey).isObject())
        m_oeConnection = new OdooConnection(this);
    else
        m_oeConnection = OdooConnection::fromStore(store, this);
    // Pointers taken from oeConnection() earlier still refer to the previous record; users have to
    // fetch it again on this signal.
    Q_EMIT oeConnectionChanged();
}

OdooMenuLoader* OdooMenuView::menuLoader() const
{
    return m_menuLoader ? m_menuLoader.data() : m_ownLoader;
}

void OdooMenuView::setMenuLoader(OdooMenuLoader* loader)
{
    // Null means going back to the screen's own loader, so the drawer is handed a tree in every
    // case.
    if (!loader)
        loader = m_ownLoader;
    if (m_menuLoader == loader)
        return;
    m_menuLoader = loader;
    Q_EMIT menuLoaderChanged();
}

OdooSessionAuthenticate* OdooMenuView::oeAuth() const
{
    return m_oeAuth ? m_oeAuth.data() : m_ownAuth;
}

void OdooMenuView::setHelpString(const QString& help)
{
    if (m_helpString == help)
        return;
    m_helpString = help;
    Q_EMIT helpStringChanged();
}

void OdooMenuView::setCurrentState(const QString& state)
{
    if (m_currentState == state)
        return;
    m_currentState = state;
    Q_EMIT currentStateChanged();
}

void OdooMenuView::showDrawerLater()
{
    platform::callLater(this, [this] { showNavigationDrawer(); });
}

void OdooMenuView::showNavigationDrawer()
{
    QWidget* owner = platform::MainWindow::instance();
    // Without a main window the drawer opens over the top-level window that holds this screen.
    if (!owner)
        owner = window();
    m_nd->open(owner, true);
    m_nd->setNavigator(navigator());
    m_nd->setIsTablet(m_isTablet);
    m_nd->setMenuLoader(menuLoader());
    m_nd->setParentView(this);
    m_nd->setDrawerWidth(platform::dpi(NavigationDrawer::drawerUnits));
    // Opening the drawer again before a choice was made finds the flag set and adds no second
    // connection.
    if (!m_listening) {
        m_listening = true;
        connect(m_nd, &NavigationDrawer::initLoadView, this, &OdooMenuView::initLoadView);
    }
}

void OdooMenuView::hideNavigationDrawer()
{
    m_nd->close(true);
}

void OdooMenuView::initLoadView()
{
    // Later events are ignored until the next opening connects again. The test also lets a
    // subclass call this directly while nothing is connected.
    if (m_listening) {
        m_listening = false;
        disconnect(m_nd, &NavigationDrawer::initLoadView, this, &OdooMenuView::initLoadView);
    }
    // Deferred so that the drawer's signal has returned before the subclass starts loading.
    platform::callLater(this, [this] { loadView(); });
}

void OdooMenuView::loadView() {}

void OdooMenuView::refreshIOSStatusBarColor() {}

bool OdooMenuView::isTabletWidth(int screenWidthPixels, double dpi)
{
    // Guards the division, and counts a device with unknown measures as no tablet.
    if (dpi <= 0 || screenWidthPixels <= 0)
        return false;
    // 2048 pixels at 264 DPI are about 7.8 inches, a tablet; 1080 pixels at 400 DPI are 2.7 inches
    // and are not.
    return screenWidthPixels / dpi >= tabletWidthInches;
}

void OdooMenuView::runTabletTest()
{
    const platform::DeviceInfo& device = platform::device();
    const bool tablet = isTabletWidth(device.screenWidth, device.dpi);
    if (tablet != m_isTablet) {
        m_isTablet = tablet;
        Q_EMIT isTabletChanged();
    }
    // The application is told at every resize, while the signal above is sent only on a change.
    if (Main* app = Main::instance())
        app->setIsTablet(m_isTablet);
}

void OdooMenuView::resizeEvent(QResizeEvent* event)
{
    platform::View::resizeEvent(event);
    platform::callLater(this, [this] { refreshIOSStatusBarColor(); });
    runTabletTest();
    // Computed again here as well as at each opening, so a drawer that is already open follows the
    // resize.
    m_nd->setDrawerWidth(platform::dpi(NavigationDrawer::drawerUnits));
    m_nd->setVerticalInsets(0, platform::dpi(NavigationDrawer::bottomGapUnits));
}

void OdooMenuView::showEvent(QShowEvent* event)
{
    platform::View::showEvent(event);
    if (Main* app = Main::instance(); app && app->isIos7())
        platform::callLater(this, [this] { refreshIOSStatusBarColor(); });
}
