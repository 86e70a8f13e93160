/*
 * Gives a screen its back button, session, settings store and connection record, and keeps its
 * tablet flag and top padding. The constructor sets up a private session, store and record, so the
 * getters have something to return before creation ends. onCreationComplete() then switches
 * session and store to those of Main, if there is one. Settings loads are put off with
 * callLater(), so the first one runs after that switch and reads the shared store.
 */
#include "components/OdooView.h"

#include "Main.h"
#include "components/buttons/NavBackButton.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/CallLater.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Units.h"

OdooView::OdooView(QWidget* parent)
    : platform::View(parent)
    , m_backBtn(new NavBackButton(this))
    , m_ownAuth(new OdooSessionAuthenticate(this))
    , m_oeAuth(m_ownAuth)
    , m_oeConnection(new OdooConnection(this))
{
    setTitle(QString());
    setNavigationContent({m_backBtn});
    connect(m_backBtn, &NavBackButton::clicked, this, [this] {
        if (platform::Navigator* nav = navigator())
            nav->popView();
    });
    connect(this, &platform::View::applicationActivated, this,
            [this] { platform::callLater(this, [this] { loadSettings(); }); });
    if (Main* app = Main::instance())
        connect(app, &Main::default_contextChanged, this, &OdooView::default_contextChanged);
}

OdooView::~OdooView() = default;

OdooSessionAuthenticate* OdooView::oeAuth() const
{
    // Main's session is held by a QPointer: if it is destroyed, reads fall back to the screen's
    // own.
    return m_oeAuth ? m_oeAuth.data() : m_ownAuth;
}

QJsonValue OdooView::default_context() const
{
    if (Main* app = Main::instance())
        return app->default_context();
    return QJsonValue::Undefined;
}

void OdooView::setDefault_context(const QJsonValue&)
{
    // Nothing to keep: reads go to the application object.
}

bool OdooView::isTabletScreen(const platform::DeviceInfo& device)
{
    // Rules out a division by zero. For example, 1600 pixels at 200 DPI are 8 inches, a tablet;
    // 1080 at 360 are 3, not one.
    if (device.dpi <= 0 || device.screenWidth <= 0)
        return false;
    return device.screenWidth / device.dpi >= tabletWidthInches;
}

platform::KeyValueStore& OdooView::p()
{
    if (m_storeOwner)
        return m_storeOwner->p();
    return m_ownStore;
}

void OdooView::onCreationComplete()
{
    platform::View::onCreationComplete();
    Main* app = Main::instance();
    if (app && app->iosPaddingTop() != 0 && actionBarVisible())
        setPaddingTop(app->iosPaddingTop());
    // Deferred, so m_storeOwner below is set by the time p() is asked for the store.
    platform::callLater(this, [this] { loadSettings(); });
    if (app && app->oeAuth() && app->oeAuth() != m_oeAuth) {
        m_oeAuth = app->oeAuth();
        Q_EMIT oeAuthChanged();
    }
    if (app)
        m_storeOwner = app;
}

void OdooView::loadSettings()
{
    platform::KeyValueStore& store = p();
    store.load();
    const QJsonValue saved = store.getProperty(OdooConnection::storeKey);
    if (!saved.isObject()) {
        m_oeConnection = new OdooConnection(this);
        Q_EMIT oeConnectionChanged();
        return;
    }
    m_oeConnection = OdooConnection::fromStore(store, this);
    // Set before the signal, so listeners that fetch strings get the saved locale.
    platform::resources::setLocaleChain({m_oeConnection->locale()});
    Q_EMIT oeConnectionChanged();
}

void OdooView::resizeEvent(QResizeEvent* event)
{
    platform::View::resizeEvent(event);
    runTabletTest();
}

void OdooView::runTabletTest()
{
    const bool tablet = isTabletScreen(platform::device());
    if (tablet != m_isTablet) {
        m_isTablet = tablet;
        Q_EMIT isTabletChanged();
    }
    if (Main* app = Main::instance())
        app->setIsTablet(m_isTablet);
}

void OdooView::setPaddingTop(qreal units)
{
    if (units == m_paddingTop)
        return;
    // Keeps the full amount, while the margin gets only the rest: with 20 units asked and 20 held
    // by the window, paddingTop() is 20 and the margin 0.
    m_paddingTop = units;
    // The main window may already keep the status bar's space above the
    // whole navigator; the screen adds only what is still missing.
    qreal own = units;
    if (platform::MainWindow* window = platform::MainWindow::instance())
        own = qMax<qreal>(0, units - window->topPadding());
    QMargins margins = contentsMargins();
    margins.setTop(qRound(platform::dp(own)));
    setContentsMargins(margins);
    Q_EMIT paddingTopChanged();
}
