#pragma once

#include "components/DateTimeFormatter.h"
#include "components/NumberFormatter.h"
#include "platform/KeyValueStore.h"
#include "platform/View.h"

#include <QJsonValue>
#include <QPointer>

class Main;
class MenuButton;
class NavigationDrawer;
class OdooConnection;
class OdooMenuLoader;
class OdooSessionAuthenticate;

// The base of the home screen: a screen whose action bar carries the drawer
// button navBtn instead of a back button, and which owns one navigation
// drawer (_nd) for its whole life. The drawer opens (one frame later) on a
// tap of navBtn, a swipe across the screen towards the end edge or the
// device's menu key; it gets the screen's stack, tablet flag, menu tree and
// the screen itself at every opening. Each opening arms one reaction to the
// drawer's initLoadView(): the first such event after it runs the hook
// loadView() one frame later.
//
// Like the screen base OdooView it keeps its own copy of the saved
// connection record (loaded one frame after creation and after every
// activation of the application), takes the application's session, store and
// default_context at creation and runs the tablet test on every resize; unlike
// it, default_context is the screen's own once taken.
class OdooMenuView : public platform::View
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/NavigationDrawer.h")
    Q_MOC_INCLUDE("components/buttons/MenuButton.h")
    Q_MOC_INCLUDE("odoo/OdooConnection.h")
    Q_MOC_INCLUDE("odoo/services/menu/OdooMenuLoader.h")
    Q_MOC_INCLUDE("odoo/services/session/OdooSessionAuthenticate.h")
    Q_PROPERTY(NavigationDrawer* _nd READ drawer CONSTANT)
    Q_PROPERTY(MenuButton* navBtn READ navBtn CONSTANT)
    Q_PROPERTY(OdooMenuLoader* menuLoader READ menuLoader WRITE setMenuLoader NOTIFY menuLoaderChanged)
    Q_PROPERTY(OdooSessionAuthenticate* oeAuth READ oeAuth NOTIFY oeAuthChanged)
    Q_PROPERTY(OdooConnection* oeConnection READ oeConnection NOTIFY oeConnectionChanged)
    Q_PROPERTY(QString helpString READ helpString WRITE setHelpString NOTIFY helpStringChanged)
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)

public:
    static constexpr const char* className = "co.velmarik.components::OdooMenuView";
    // The screen width, in inches, from which a device counts as a tablet.
    static constexpr double tabletWidthInches = 6.9;

    explicit OdooMenuView(QWidget* parent = nullptr);
    ~OdooMenuView() override;

    NavigationDrawer* drawer() const { return m_nd; }
    MenuButton* navBtn() const { return m_navBtn; }

    // The tree handed to the drawer: an empty loader of the screen's own that
    // never loads, until the subclass gives the loaded one (not owned then).
    OdooMenuLoader* menuLoader() const;
    void setMenuLoader(OdooMenuLoader* loader);

    // A signed-out session of the screen's own until creation, then the
    // application's when it has one.
    OdooSessionAuthenticate* oeAuth() const;
    // The saved connection record (a default one until the first load; a new
    // object at every load).
    OdooConnection* oeConnection() const { return m_oeConnection; }

    // The help text of the window action whose list is shown.
    QString helpString() const { return m_helpString; }
    void setHelpString(const QString& help);

    // The screen's state; the drawer's home button sets "home". The base
    // keeps the name; subclasses show it.
    QString currentState() const { return m_currentState; }
    virtual void setCurrentState(const QString& state);

    // The context of the list being shown.
    QJsonValue default_context() const { return m_default_context; }
    void setDefault_context(const QJsonValue& context) { m_default_context = context; }

    bool isTablet() const { return m_isTablet; }

    // Whether a screen of these facts counts as a tablet (width over DPI at
    // least 6.9 inches).
    static bool isTabletWidth(int screenWidthPixels, double dpi);

Q_SIGNALS:
    void menuLoaderChanged();
    void oeAuthChanged();
    void oeConnectionChanged();
    void helpStringChanged();
    void currentStateChanged();
    void isTabletChanged();

protected:
    // Reloads the store and the connection record from it (a default record
    // when it holds none).
    virtual void loadSettings();
    // Opens the drawer and hands it the screen's state.
    virtual void showNavigationDrawer();
    // Closes the drawer with commit.
    virtual void hideNavigationDrawer();
    // The drawer resolved a leaf: stop listening, loadView next frame.
    virtual void initLoadView();
    // Lists the drawer's action. Empty here.
    virtual void loadView();
    // The iOS status bar. Has no effect.
    virtual void refreshIOSStatusBarColor();

    // The creation step; subclasses call the base first.
    void onCreationComplete() override;

    platform::KeyValueStore& p();

    DateTimeFormatter df;
    NumberFormatter nf;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void runTabletTest();
    void showDrawerLater();

    NavigationDrawer* m_nd;
    MenuButton* m_navBtn;
    OdooMenuLoader* m_ownLoader;
    QPointer<OdooMenuLoader> m_menuLoader;
    OdooSessionAuthenticate* m_ownAuth;
    QPointer<OdooSessionAuthenticate> m_oeAuth;
    OdooConnection* m_oeConnection;
    platform::KeyValueStore m_ownStore;
    QPointer<Main> m_storeOwner;
    QJsonValue m_default_context = QJsonValue::Undefined;
    QString m_helpString;
    QString m_currentState;
    bool m_isTablet = false;
    bool m_listening = false;
};
