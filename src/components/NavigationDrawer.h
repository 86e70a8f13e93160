#pragma once

#include "platform/Drawer.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class BaseButton;
class ItemList;
class OdooActionLoad;
class OdooDataset;
class OdooMenuAction;
class OdooMenuLoader;
class OdooMenuView;
class OdooUserInfo;
class QLabel;
class QLayout;
class QLineEdit;
namespace platform {
class Navigator;
}

// The side menu of the home screen: a modal drawer at the start edge that
// shows the server's menu tree level by level, a search over every menu,
// the signed-in user's name, company and photo, and the buttons home,
// charts, task apps and sign-out.
//
// The opener hands over its menu tree (menuLoader) at every opening; a
// loader other than the current one resets the navigation to the root.
// Closing keeps the level, the title and the search results, so a reopened
// drawer shows what it showed.
//
// Choosing a leaf menu resolves its window action in the request form of the
// server version (6.1: "/web/menu/action" through oeMenuAction; 7.0 and 8.0:
// "/web/action/load" with the id of the menu's action text through
// oeActionLoad), sets currentAction and currentModel and raises
// initLoadView(); the opener then lists the action's records. The drawer
// closes one frame after the tap.
//
// Skin: NavigationDrawerSkin (the theme's entry), which reads the styles
// backgroundColor and backgroundAlpha declared here.
class NavigationDrawer : public platform::Drawer
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/menu/OdooMenuLoader.h")
    Q_PROPERTY(OdooMenuLoader* menuLoader READ menuLoader WRITE setMenuLoader NOTIFY menuLoaderChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle WRITE setCurrentTitle NOTIFY currentTitleChanged)
    Q_PROPERTY(QJsonValue currentAction READ currentAction WRITE setCurrentAction NOTIFY currentActionChanged)
    Q_PROPERTY(QString currentModel READ currentModel WRITE setCurrentModel NOTIFY currentModelChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(bool isTablet READ isTablet WRITE setIsTablet NOTIFY isTabletChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(qreal backgroundAlpha READ backgroundAlpha WRITE setBackgroundAlpha)

public:
    static constexpr const char* className = "co.velmarik.components::NavigationDrawer";
    // Width of the drawer (at least; wider when its buttons need it, never
    // wider than the window) and the space left free below it, in design
    // units.
    static constexpr int drawerUnits = 250;
    static constexpr int bottomGapUnits = 16;

    explicit NavigationDrawer(QWidget* parent = nullptr);
    ~NavigationDrawer() override;

    // The menu tree (not owned). A loader other than the current one shows
    // its root menus and forgets the levels; the same one changes nothing.
    OdooMenuLoader* menuLoader() const;
    void setMenuLoader(OdooMenuLoader* loader);

    // The root list first, then the list that was showing at each drill-down.
    QJsonArray menuHistory() const { return m_menuHistory; }
    // "" for the root, then the name of each menu drilled into.
    QStringList menuTitleHistory() const { return m_menuTitleHistory; }

    // The name of the menu tapped last ("" when it has none).
    QString currentTitle() const { return m_currentTitle; }
    void setCurrentTitle(const QString& title);
    // The window action of the chosen leaf; Undefined until one is resolved.
    QJsonValue currentAction() const { return m_currentAction; }
    void setCurrentAction(const QJsonValue& action);
    // res_model of that action.
    QString currentModel() const { return m_currentModel; }
    void setCurrentModel(const QString& model);
    // True from a leaf tap until that leaf's reply has been handled.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    bool isTablet() const { return m_isTablet; }
    void setIsTablet(bool tablet);

    // The stack the chart and task-app screens go on, and the screen that
    // opened the drawer (not owned).
    platform::Navigator* navigator() const;
    void setNavigator(platform::Navigator* navigator);
    OdooMenuView* parentView() const;
    void setParentView(OdooMenuView* view);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(qreal alpha);

    // Service objects, made with the drawer.
    OdooMenuAction* oeMenuAction() const { return m_oeMenuAction; }
    OdooActionLoad* oeActionLoad() const { return m_oeActionLoad; }
    // The user record the drawer shows: its own read, or the one given by
    // setOeUserInfo while that object lives.
    OdooUserInfo* oeUserInfo() const;
    // Shows the user record another part of the screen reads (not owned):
    // the drawer then sends no read of its own for it. Before getUserInfo.
    void setOeUserInfo(OdooUserInfo* shared);
    OdooDataset* oeEmployeeInfo() const { return m_oeEmployeeInfo; }

    // Controls.
    ItemList* menuList() const { return m_menuList; }
    QLabel* menuTitle() const { return m_menuTitle; }
    QLabel* breadcrumbsLabel() const { return m_breadcrumbsLabel; }
    QWidget* breadcrumbGroup() const { return m_breadcrumbGroup; }
    BaseButton* upBtn() const { return m_upBtn; }
    QLabel* moduleIcon() const { return m_moduleIcon; }
    QLineEdit* searchMenuInput() const { return m_searchMenuInput; }
    BaseButton* searchMenuBtn() const { return m_searchMenuBtn; }
    QLabel* userLabel() const { return m_userLabel; }
    QLabel* companyLabel() const { return m_companyLabel; }
    QWidget* photoGroup() const { return m_photoGroup; }
    QLabel* photoDisplay() const { return m_photoDisplay; }
    QWidget* topBar() const { return m_topBar; }
    BaseButton* homeBtn() const { return m_homeBtn; }
    BaseButton* chartBtn() const { return m_chartBtn; }
    BaseButton* appBtn() const { return m_appBtn; }
    BaseButton* logoutBtn() const { return m_logoutBtn; }

    // Asks for the user record (unless another object reads it, see
    // setOeUserInfo) and the employee photo (the menu screen calls it once,
    // when it is created).
    void getUserInfo();
    // Fills the user and company labels from the last user-record reply,
    // then refreshes the title one frame later. Runs one frame after every
    // opening.
    void refreshUserInfo();
    // The title, breadcrumbs and up button for the current level.
    void refreshMenuTitle();

    // The icon class named by the entry's "icon" text (a qualified class
    // name such as "co.velmarik.icons.light.business146"), made with parent;
    // null for an entry without an icon text or a name no class answers to.
    static QWidget* getButtonBarIcon(const QJsonValue& entry, QWidget* parent = nullptr);

    // The menu search's match rule: the entry's name contains the text,
    // whatever the case; an empty text matches every entry.
    static bool searchMenuFunction(const QJsonValue& entry, const QString& text);

    // The drawer's width in pixels for a window area of this width.
    int widthFor(int areaWidth) const;

Q_SIGNALS:
    void menuLoaderChanged();
    void currentTitleChanged();
    void currentActionChanged();
    void currentModelChanged();
    void busyChanged();
    void isTabletChanged();
    // A leaf's window action is in currentAction and currentModel.
    void initLoadView();
    // The employee photo arrived (a null pixmap: the employee has none).
    void photoChanged(const QPixmap& photo);

protected:
    void pressedOutside() override;
    void placeInLayer() override;

private:
    void createControls();
    void placeForOpening();
    void onMenuClick();
    void onMenuLoad();
    void initiateAction();
    void goUp();
    void onSearchTextChanged(const QString& text);
    void clearSearch();
    void showRoots();
    void displayPhoto();
    void mergeRootIcons();
    void closeLater();
    void pushLater(const char* screen);
    void logout();
    QString userLabelText(const QJsonValue& record, bool withServer) const;

    QPointer<OdooMenuLoader> m_menuLoader;
    QJsonArray m_menuHistory;
    QStringList m_menuTitleHistory;
    QString m_currentTitle;
    QJsonValue m_currentAction = QJsonValue::Undefined;
    QString m_currentModel;
    bool m_busy = false;
    bool m_isTablet = false;
    QPointer<platform::Navigator> m_navigator;
    QPointer<OdooMenuView> m_parentView;
    QColor m_backgroundColor = QColor(0xF4, 0xF4, 0xF4);
    qreal m_backgroundAlpha = 1.0;

    OdooMenuAction* m_oeMenuAction;
    OdooActionLoad* m_oeActionLoad;
    OdooUserInfo* m_oeUserInfo;
    QPointer<OdooUserInfo> m_sharedUserInfo;
    OdooDataset* m_oeEmployeeInfo;

    ItemList* m_menuList = nullptr;
    QLabel* m_menuTitle = nullptr;
    QLabel* m_breadcrumbsLabel = nullptr;
    QWidget* m_breadcrumbGroup = nullptr;
    BaseButton* m_upBtn = nullptr;
    QLabel* m_moduleIcon = nullptr;
    QLineEdit* m_searchMenuInput = nullptr;
    QLayout* m_buttonRow = nullptr;
    QLayout* m_searchRow = nullptr;
    BaseButton* m_searchMenuBtn = nullptr;
    QLabel* m_userLabel = nullptr;
    QLabel* m_companyLabel = nullptr;
    QWidget* m_photoGroup = nullptr;
    QLabel* m_photoDisplay = nullptr;
    QWidget* m_topBar = nullptr;
    BaseButton* m_homeBtn = nullptr;
    BaseButton* m_chartBtn = nullptr;
    BaseButton* m_appBtn = nullptr;
    BaseButton* m_logoutBtn = nullptr;
    QMetaObject::Connection m_menuLoadConnection;
};
