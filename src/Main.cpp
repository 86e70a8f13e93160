/*
 * Brings the application up and holds the state its screens share. start() finds the platform,
 * loads the store, then waits for the credential store's answer before it shows the first screen
 * and emits ready(). The window may arrive before or after start(): setWindow() and testPlatform()
 * both end in applyToWindow(), so the platform facts reach it either way. Setters for single
 * values notify on a change, while those for the menu stack and the view cache notify on every
 * call.
 */
#include "Main.h"

#include "BuildSettings.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/CallLater.h"
#include "platform/CredentialStore.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"
#include "platform/Logging.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/PlaceholderView.h"
#include "platform/Units.h"
#include "platform/PushClient.h"
#include "platform/Services.h"
#include "platform/Toast.h"

#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
Main* g_instance = nullptr;
} // namespace

class Main::Private
{
public:
    // Guarded pointers: each turns null when its object is deleted elsewhere, so the accessors
    // return null instead of a dangling pointer.
    QPointer<OdooSessionAuthenticate> oeAuth;
    QPointer<platform::MainWindow> window;
};

Main::Main(QObject* parent, const QString& storePath)
    : QObject(parent), m_store(storePath), d(std::make_unique<Private>())
{
    if (g_instance)
        qCWarning(lcApp) << "a second application object replaces the first";
    g_instance = this;
    platform::setAppState(this);
}

Main::~Main()
{
    // Both checks matter when a newer object has taken over: destroying the older one must leave
    // the newer one installed.
    if (g_instance == this)
        g_instance = nullptr;
    if (platform::appState() == this)
        platform::setAppState(nullptr);
}

Main* Main::instance()
{
    return g_instance;
}

// Reached from the window's show event and from setWindow(); repeated calls end at the test, so
// the change is announced once.
void Main::placedOnDisplay()
{
    if (m_renderQuality == u"high")
        return;
    m_renderQuality = QStringLiteral("high");
    Q_EMIT renderQualityChanged();
}

void Main::start()
{
    if (m_started)
        return;
    // Set first, so that a second call cannot load the store again or double the connections
    // below.
    m_started = true;
    testPlatform();
    const auto loaded = m_store.load();
    if (loaded == platform::KeyValueStore::LoadResult::Damaged)
        qCWarning(lcStore) << "the store was damaged and set aside:" << m_store.lastError();
    // The store is loaded by the time this runs, so seeding sees a locale saved earlier and leaves
    // it alone.
    platform::callLater(this, [this] { seedLocale(); });
    platform::callLater(this, [this] { registerPush(); });

    // The connection record reads the saved password synchronously, so the
    // credential store loads it before the first screen is made.
    platform::CredentialStore& secrets = platform::credentialStore();
    // Both connections are made before prime(), so that an answer given during that call is not
    // missed. Once m_ready is set, a further answer for this key is ignored and the first screen
    // is not made again.
    connect(&secrets, &platform::CredentialStore::primed, this, [this](const QString& key, bool ok, const QString& message) {
        if (key != OdooConnection::passwordKey || m_ready)
            return;
        // A failed read is logged and start-up goes on, so the user still gets a first screen.
        if (!ok)
            qCWarning(lcStore) << "saved password not available:" << message;
        // The order counts: the old password is moved before the first screen can ask for it, and
        // m_ready is true before code run by the screen or by ready() can call isReady().
        movePasswordOutOfStore();
        m_ready = true;
        showFirstView();
        Q_EMIT ready();
    });
    // Also covers the write that movePasswordOutOfStore() may begin: if it fails, the record stops
    // asking for the password to be kept.
    connect(&secrets, &platform::CredentialStore::writeFinished, this,
            [this](const QString& key, bool ok, const QString& message) {
                if (key == OdooConnection::passwordKey && !ok)
                    passwordNotKept(message);
            });
    secrets.prime(OdooConnection::passwordKey);
}

// Takes the password member out of the saved record whatever its value, then hands it to the
// credential store only if storepassword is truthy, the text is not empty and no password is held
// there. With storepassword false the password is simply dropped. A record without the member is
// left untouched, so later starts return early.
void Main::movePasswordOutOfStore()
{
    // Older builds kept the password in the store file, in clear.
    const QJsonValue saved = m_store.getProperty(OdooConnection::storeKey);
    if (!saved.isObject() || !saved.toObject().contains(QLatin1String("password")))
        return;
    // toObject() gives a copy, so the shortened record has to be set again before save().
    QJsonObject record = saved.toObject();
    const QJsonValue password = record.take(QLatin1String("password"));
    m_store.setProperty(OdooConnection::storeKey, record);
    if (!m_store.save())
        qCWarning(lcStore) << "store not saved without the password:" << m_store.lastError();

    platform::CredentialStore& secrets = platform::credentialStore();
    const bool keep = jsonv::truthy(record.value(QLatin1String("storepassword")));
    // A value that is not a string, such as false, becomes an empty text and is not stored.
    const QString text = password.isString() ? password.toString() : QString();
    // A password the credential store holds already is newer than the file's.
    if (keep && !text.isEmpty() && !secrets.secret(OdooConnection::passwordKey))
        secrets.setSecret(OdooConnection::passwordKey, text);
}

void Main::passwordNotKept(const QString& message)
{
    // The password stays in memory for this run (the credential store's
    // unsaved secret); the saved record stops asking for it to be kept, so
    // the next start does not sign in without one.
    qCWarning(lcStore) << "password not kept:" << message;
    platform::Toast::show(message, platform::Toast::Long);
    const QJsonValue saved = m_store.getProperty(OdooConnection::storeKey);
    // With storepassword already falsy there is nothing to change, and the store is not written
    // again.
    if (!saved.isObject() || !jsonv::truthy(saved.toObject().value(QLatin1String("storepassword"))))
        return;
    QJsonObject record = saved.toObject();
    record.insert(QStringLiteral("storepassword"), false);
    m_store.setProperty(OdooConnection::storeKey, record);
    if (!m_store.save())
        qCWarning(lcStore) << "store not saved:" << m_store.lastError();
}

void Main::setSignedOut(bool signedOut)
{
    m_signedOut = signedOut;
}

// Sets the platform flags from the prefix of the runtime version. Any other prefix leaves both
// flags false, which applyToWindow() treats as a desktop.
void Main::testPlatform()
{
    const platform::DeviceInfo& device = platform::device();
    if (device.runtimeVersion.startsWith(QLatin1String("IOS"))) {
        m_isIos = true;
        m_isAndroid = false;
        // The version is read from the third word: "a b 7.1.2" gives major 7. With fewer words, or
        // no leading digits in the third, major stays -1 and the padding stays 0.
        const QStringList words = device.osDescription.split(QLatin1Char(' '));
        int major = -1;
        if (words.size() >= 3) {
            static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([0-9]+)"));
            const QRegularExpressionMatch m = leadingNumber.match(words.at(2));
            if (m.hasMatch())
                major = m.captured(1).toInt();
        }
        // True for 7 and every later version, so isIos7 means "7 or newer".
        if (major >= 7) {
            m_isIos7 = true;
            // The height in design units at the density class the screens are scaled by.
            const int dpiClass = platform::Units::dpiClassFor(device.dpi, false);
            // For example, a height of 1136 at class 320 is 1136 * 160 / 320 = 568 units and gets
            // 20; 2048 at 320 is 1024 units and gets 40. designDpi is a double, so the division
            // keeps its fraction.
            const double heightUnits = device.screenHeight * designDpi / dpiClass;
            m_iosPaddingTop = heightUnits >= 960 ? 40 : 20;
        }
    } else if (device.runtimeVersion.startsWith(QLatin1String("AND"))) {
        m_isIos = false;
        m_isAndroid = true;
    }
    Q_EMIT platformChanged();
    // A window set before start() was given desktop values and no padding; this corrects them.
    applyToWindow();
}

// Moves the event filter from the old window to the new one; null just detaches. It does not show
// a screen: start() does that once, so a window set after ready() needs a call to showFirstView().
void Main::setWindow(platform::MainWindow* window)
{
    if (d->window)
        d->window->removeEventFilter(this);
    d->window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    applyToWindow();
    // A window already visible has had its show event before the filter was installed, so it is
    // handled here.
    if (window->isVisible())
        placedOnDisplay();
}

platform::MainWindow* Main::window() const
{
    return d->window.data();
}

platform::Navigator* Main::navigator() const
{
    return d->window ? d->window->navigator() : nullptr;
}

void Main::applyToWindow()
{
    platform::MainWindow* window = d->window.data();
    // Without a window the application density is not set either; setWindow() calls again when
    // there is one.
    if (!window)
        return;
    window->setBackgroundColor(backgroundColor);
    window->setTopPadding(m_iosPaddingTop);
    const platform::DeviceInfo& device = platform::device();
    const bool desktop = !m_isIos && !m_isAndroid;
    platform::Units::setApplicationDpi(platform::Units::dpiClassFor(device.dpi, desktop));
}

// Falls back to the placeholder when the stack refuses the name. m_firstView keeps its value, so a
// later call tries the wanted screen again.
bool Main::showFirstView()
{
    platform::Navigator* stack = navigator();
    if (!stack)
        return false;
    if (stack->setFirstView(m_firstView))
        return true;
    qCInfo(lcApp) << "no screen" << m_firstView << "yet: showing the placeholder";
    return stack->setFirstView(QString::fromLatin1(platform::PlaceholderView::className));
}

bool Main::popView()
{
    // Set before the stack is looked at, so the user counts as signed out even when there is no
    // window or nothing to pop.
    setSignedOut(true);
    platform::Navigator* stack = navigator();
    return stack && stack->popView();
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == d->window)
        placedOnDisplay();
    // The event is observed, not consumed; the window still handles its own show event.
    return QObject::eventFilter(watched, event);
}

// Maps a two-letter language through the table, ignoring case, and turns the dash of a
// five-character text into an underscore: "EN" gives "en_US" and "fr-CA" gives "fr_CA". Other
// texts, such as an unknown "sv" or the longer "zh-Hans", come back unchanged.
QString Main::localeForLanguage(const QString& language)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("en"), QStringLiteral("en_US")}, {QStringLiteral("ja"), QStringLiteral("ja_JP")},
        {QStringLiteral("fr"), QStringLiteral("fr_FR")}, {QStringLiteral("de"), QStringLiteral("de_DE")},
        {QStringLiteral("es"), QStringLiteral("es_ES")}, {QStringLiteral("it"), QStringLiteral("it_IT")},
        {QStringLiteral("ru"), QStringLiteral("ru_RU")}, {QStringLiteral("pt"), QStringLiteral("pt_BR")},
        {QStringLiteral("nl"), QStringLiteral("nl_NL")}, {QStringLiteral("ko"), QStringLiteral("ko_KR")},
        {QStringLiteral("id"), QStringLiteral("id_ID")}, {QStringLiteral("ar"), QStringLiteral("ar_AR")},
    };
    QString locale = language;
    if (locale.size() == 2)
        locale = table.value(locale.toLower(), locale);
    if (locale.size() == 5) {
        const qsizetype dash = locale.indexOf(QLatin1Char('-'));
        if (dash >= 0)
            locale[dash] = QLatin1Char('_');
    }
    return locale;
}

void Main::seedLocale()
{
    const QString locale = localeForLanguage(platform::device().language);
    // Written only when missing, so a locale chosen earlier survives each start.
    if (!m_store.hasProperty(QStringLiteral("locale")))
        m_store.setProperty(QStringLiteral("locale"), locale);
    if (!m_store.save())
        qCWarning(lcStore) << "store not saved:" << m_store.lastError();
}

// Connects before registering, so a token delivered during registerDevice() reaches setReg_id().
// Qt::UniqueConnection works for member functions but not for lambdas; the guard in start() keeps
// the lambda connections from doubling.
void Main::registerPush()
{
    platform::PushClient& push = platform::pushClient();
    connect(&push, &platform::PushClient::tokenReceived, this, &Main::setReg_id, Qt::UniqueConnection);
    // Notifications are heard and have no effect.
    connect(&push, &platform::PushClient::notificationInForeground, this,
            [] { qCDebug(lcPlatform) << "notification in the foreground"; });
    connect(&push, &platform::PushClient::resumedFromNotification, this,
            [] { qCDebug(lcPlatform) << "resumed from a notification"; });
    connect(&push, &platform::PushClient::launchedFromNotification, this,
            [] { qCDebug(lcPlatform) << "launched from a notification"; });
    push.registerDevice(GOOGLE_PROJECT_ID());
}

OdooSessionAuthenticate* Main::oeAuth() const
{
    return d->oeAuth.data();
}

void Main::setOeAuth(OdooSessionAuthenticate* session)
{
    // Done before the comparison, so passing the current session again still makes Main its
    // parent. A replaced session is not deleted here and remains a child of Main.
    if (session)
        session->setParent(this);
    if (d->oeAuth == session)
        return;
    d->oeAuth = session;
    Q_EMIT oeAuthChanged();
}

void Main::setDefault_context(const QJsonValue& context)
{
    if (m_default_context == context)
        return;
    m_default_context = context;
    Q_EMIT default_contextChanged();
}

void Main::setIsDataDirty(bool dirty)
{
    if (m_isDataDirty == dirty)
        return;
    m_isDataDirty = dirty;
    Q_EMIT isDataDirtyChanged();
}

void Main::setPendingMenuActions(const QJsonArray& actions)
{
    m_pendingMenuActions = actions;
    Q_EMIT pendingMenuActionsChanged();
}

void Main::pushPendingMenuAction(const QJsonValue& action)
{
    m_pendingMenuActions.append(action);
    Q_EMIT pendingMenuActionsChanged();
}

QJsonValue Main::popPendingMenuAction()
{
    // Undefined marks the empty stack, which keeps it apart from a stored null.
    if (m_pendingMenuActions.isEmpty())
        return QJsonValue::Undefined;
    // Removed before the signal, so a listener already sees the shorter stack: [A, B] returns B
    // and leaves [A].
    const QJsonValue last = m_pendingMenuActions.takeAt(m_pendingMenuActions.size() - 1);
    Q_EMIT pendingMenuActionsChanged();
    return last;
}

void Main::setCache(const QJsonArray& cache)
{
    m_cache = cache;
    Q_EMIT cacheChanged();
}

// Scans from the oldest entry and stops at the first match. A missing view_id reads as 0 and so
// matches a request for 0. Null means no entry matched; a matching entry without a view member
// gives Undefined.
QJsonValue Main::getViewFromCache(const QString& model, quint32 view_id, const QString& view_type) const
{
    for (const QJsonValue& entry : m_cache) {
        const QJsonObject e = entry.toObject();
        // The exact comparison of doubles is sound here, as a double holds every quint32 without
        // rounding.
        if (e.value(QLatin1String("model")).toString() == model
            && e.value(QLatin1String("view_type")).toString() == view_type
            && e.value(QLatin1String("view_id")).toDouble() == double(view_id))
            return e.value(QLatin1String("view"));
    }
    return QJsonValue::Null;
}

// Does not look for an entry with the same keys. To replace a view, the array has to be rebuilt
// and given to setCache().
void Main::setViewToCache(const QString& model, quint32 view_id, const QString& view_type, const QJsonValue& view)
{
    m_cache.append(QJsonObject{
        {QStringLiteral("model"), model},
        {QStringLiteral("view_type"), view_type},
        {QStringLiteral("view_id"), double(view_id)},
        {QStringLiteral("view"), view},
    });
    Q_EMIT cacheChanged();
}

void Main::setIsTablet(bool tablet)
{
    if (m_isTablet == tablet)
        return;
    m_isTablet = tablet;
    Q_EMIT isTabletChanged();
}

void Main::setReg_id(const QString& token)
{
    if (m_reg_id == token)
        return;
    m_reg_id = token;
    Q_EMIT reg_idChanged();
}

QString Main::mapServiceKey() const
{
    return QString::fromUtf8(BuildSettings::mapServiceKey);
}

QString Main::GOOGLE_PROJECT_ID() const
{
    return QString::fromUtf8(BuildSettings::googleProjectId);
}

// Changes the name only; the screen on display stays until showFirstView() is called.
void Main::setFirstView(const QString& className)
{
    if (m_firstView == className)
        return;
    m_firstView = className;
    Q_EMIT firstViewChanged();
}

void Main::applyLocaleStyle(const QString& style)
{
    platform::applyLocaleStyle(style);
}

// Records the style and notifies; the formatters' default locale is not touched here, so use
// applyLocaleStyle() to change that.
void Main::setLocaleStyle(const QString& style)
{
    if (m_localeStyle == style)
        return;
    m_localeStyle = style;
    Q_EMIT localeStyleChanged();
}

void Main::shareImage(const QString& file)
{
    Q_UNUSED(file);
}

QString Main::documentsFolder()
{
    return platform::documentsFolder();
}

void Main::setDocumentsFolder(const QString& path)
{
    platform::setDocumentsFolder(path);
}
