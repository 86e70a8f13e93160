#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/AppState.h"
#include "platform/KeyValueStore.h"

class OdooSessionAuthenticate;
namespace platform {
class MainWindow;
class Navigator;
} // namespace platform

// The application object: exists once for the whole run (Main::instance()),
// starts the system and holds the state that screens and services share: the
// current session, the context of the list the user came from, the dirty flag
// of the record list, the window actions a record form handed back, the view
// cache, the key-value store and the platform facts found at start-up.
//
// Every member is public; observable ones notify with <name>Changed. The
// services reach the few members they need through platform::AppState,
// which the application object installs for its lifetime.
class Main : public QObject, public platform::AppState
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/session/OdooSessionAuthenticate.h")
    Q_PROPERTY(OdooSessionAuthenticate* oeAuth READ oeAuth WRITE setOeAuth NOTIFY oeAuthChanged)
    Q_PROPERTY(QJsonValue default_context READ default_context WRITE setDefault_context NOTIFY default_contextChanged)
    Q_PROPERTY(bool isDataDirty READ isDataDirty WRITE setIsDataDirty NOTIFY isDataDirtyChanged)
    Q_PROPERTY(QJsonArray pendingMenuActions READ pendingMenuActions WRITE setPendingMenuActions NOTIFY pendingMenuActionsChanged)
    Q_PROPERTY(QJsonArray cache READ cache WRITE setCache NOTIFY cacheChanged)
    Q_PROPERTY(bool isTablet READ isTablet WRITE setIsTablet NOTIFY isTabletChanged)
    Q_PROPERTY(bool isIos READ isIos NOTIFY platformChanged)
    Q_PROPERTY(bool isAndroid READ isAndroid NOTIFY platformChanged)
    Q_PROPERTY(bool isIos7 READ isIos7 NOTIFY platformChanged)
    Q_PROPERTY(double iosPaddingTop READ iosPaddingTop NOTIFY platformChanged)
    Q_PROPERTY(QString reg_id READ reg_id WRITE setReg_id NOTIFY reg_idChanged)
    Q_PROPERTY(QString mapServiceKey READ mapServiceKey CONSTANT)
    Q_PROPERTY(QString GOOGLE_PROJECT_ID READ GOOGLE_PROJECT_ID CONSTANT)
    Q_PROPERTY(QString firstView READ firstView WRITE setFirstView NOTIFY firstViewChanged)
    Q_PROPERTY(QString renderQuality READ renderQuality NOTIFY renderQualityChanged)
    Q_PROPERTY(QString localeStyle READ localeStyle NOTIFY localeStyleChanged)

public:
    // Layouts are authored for this density and scaled by the platform.
    static constexpr double designDpi = 160;
    // The application's background colour.
    static inline const QColor backgroundColor = QColor(0xA2, 0x46, 0x89);

    // storePath: the file of the key-value store (tests give a temporary one).
    explicit Main(QObject* parent = nullptr, const QString& storePath = platform::KeyValueStore::defaultFilePath());
    ~Main() override;

    // The application object; null before it is made and after it is gone.
    static Main* instance();

    // The start-up once the application's creation is complete: platform
    // test, store load, and on the next frames locale seeding and push
    // registration. Asks the credential store for the saved password and
    // emits ready() when it has answered, so the first screen finds it.
    void start();
    // Whether ready() was emitted.
    bool isReady() const { return m_ready; }

    // The application is placed on the display: rendering quality "high".
    void placedOnDisplay();

    // The window that shows the screens (not owned): Main gives it the
    // background colour, the design density and the top padding, and shows
    // the first screen in it once ready.
    void setWindow(platform::MainWindow* window);
    platform::MainWindow* window() const;
    // The screen stack of the window; null without one.
    platform::Navigator* navigator() const;
    // Makes firstView the only screen (the placeholder screen while no class
    // of that name is registered). False without a window.
    bool showFirstView();
    // Pops the current screen (signing out); false when there is nothing to pop.
    bool popView();

    // Set when the user signs out (the home screen and the navigation
    // drawer); the sign-in screens shown after it do not sign in by
    // themselves. Cleared by a successful sign-in and by the settings
    // screen's restart; never set at start-up.
    bool signedOut() const { return m_signedOut; }
    void setSignedOut(bool signedOut);

    // The current session: set by the sign-in screen after every attempt and
    // by the settings screen after a connection test that brought a session
    // id. Main takes ownership of the session object (it stays alive for the
    // run, as services made under it keep a pointer to it).
    OdooSessionAuthenticate* oeAuth() const override;
    void setOeAuth(OdooSessionAuthenticate* session);

    QJsonValue default_context() const { return m_default_context; }
    void setDefault_context(const QJsonValue& context);

    bool isDataDirty() const { return m_isDataDirty; }
    void setIsDataDirty(bool dirty);

    // A stack: the record form pushes a window-action reply, the home screen
    // takes the last one off.
    QJsonArray pendingMenuActions() const { return m_pendingMenuActions; }
    void setPendingMenuActions(const QJsonArray& actions);
    void pushPendingMenuAction(const QJsonValue& action);
    // The last entry, removed; Undefined when the stack is empty.
    QJsonValue popPendingMenuAction();

    // View cache entries {model, view_type, view_id, view}, oldest first.
    QJsonArray cache() const { return m_cache; }
    void setCache(const QJsonArray& cache);
    // The view of the oldest entry with these keys; null when none has them.
    Q_INVOKABLE QJsonValue getViewFromCache(const QString& model, quint32 view_id, const QString& view_type) const override;
    // Appends an entry (an older entry with the same keys keeps answering).
    Q_INVOKABLE void setViewToCache(const QString& model, quint32 view_id, const QString& view_type,
                                    const QJsonValue& view) override;

    bool isTablet() const { return m_isTablet; }
    void setIsTablet(bool tablet);

    bool isIos() const override { return m_isIos; }
    bool isAndroid() const override { return m_isAndroid; }
    bool isIos7() const { return m_isIos7; }
    double iosPaddingTop() const { return m_iosPaddingTop; }

    QString reg_id() const { return m_reg_id; }
    void setReg_id(const QString& token);

    // The key-value store, loaded at start-up.
    platform::KeyValueStore& p() { return m_store; }

    // Build settings.
    QString mapServiceKey() const;
    QString GOOGLE_PROJECT_ID() const;

    // The registry name of the first screen (LoginView).
    QString firstView() const { return m_firstView; }
    void setFirstView(const QString& className);

    QString renderQuality() const { return m_renderQuality; }

    // The locale style the date and number formatters follow ("en-US").
    QString localeStyle() const { return m_localeStyle; }
    // Sets the default locale of the formatters (and Main's localeStyle when
    // the application object exists).
    static void applyLocaleStyle(const QString& style);
    void setLocaleStyle(const QString& style) override;

    // Shares an image file a chart card has just written. Does nothing.
    Q_INVOKABLE void shareImage(const QString& file);

    // The app's own folder inside the user's documents folder, where reports,
    // attachments and chart pictures go (created when missing). Tests may
    // point it elsewhere; an empty path restores the default.
    static QString documentsFolder();
    static void setDocumentsFolder(const QString& path);

    // The locale that locale seeding derives from a device language text.
    static QString localeForLanguage(const QString& language);

Q_SIGNALS:
    void oeAuthChanged();
    void default_contextChanged();
    void isDataDirtyChanged();
    void pendingMenuActionsChanged();
    void cacheChanged();
    void isTabletChanged();
    void platformChanged();
    void reg_idChanged();
    void firstViewChanged();
    void renderQualityChanged();
    void localeStyleChanged();
    // The start-up has read what the first screen needs.
    void ready();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void testPlatform();
    void applyToWindow();
    void seedLocale();
    void registerPush();
    void movePasswordOutOfStore();
    void passwordNotKept(const QString& message);

    platform::KeyValueStore m_store;
    class Private;
    std::unique_ptr<Private> d;

    QJsonValue m_default_context;
    bool m_isDataDirty = false;
    QJsonArray m_pendingMenuActions;
    QJsonArray m_cache;
    bool m_isTablet = false;
    bool m_isIos = false;
    bool m_isAndroid = false;
    bool m_isIos7 = false;
    double m_iosPaddingTop = 0;
    QString m_reg_id;
    QString m_firstView = QStringLiteral("co.velmarik.views::LoginView");
    QString m_renderQuality;
    QString m_localeStyle;
    bool m_started = false;
    bool m_ready = false;
    bool m_signedOut = false;
};
