#pragma once

#include "components/OdooMenuView.h"

#include <QJsonValue>

class BaseButton;
class BusyIndicatorWithStatus;
class EmptyListIndicator;
class HSwipeRefresh;
class OdooDataset;
class OdooHomePanel;
class OdooList;
class OdooMenuLoader;
class OdooSearchView;
class OdooSessionModules;
class OdooViewList;
class QLabel;
class SearchButton;
class SearchCallout;

// The screen after sign-in. In the state "home" it shows the header panel
// and the buttons to the charts, task apps, partner map, settings, about
// screen and sign-out; in "tree" the records of one window action as a paged
// list: the action of a leaf menu chosen in the drawer, or a window action
// that a record form queued on Main::pendingMenuActions. The list can be
// searched by keyword, a tapped record opens in the record form, and a toast
// tells how far the user has scrolled. The screen stays alive while others
// cover it and reads its list again when a covering screen changed data
// (Main::isDataDirty).
//
// A tapped record pushes "co.velmarik.views::FormView" with the data
// QJsonArray [model, record, context]; the new button pushes it with
// [model]. Screens that are not registered are not pushed.
class HomeView : public OdooMenuView
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.views::HomeView";

    explicit HomeView(QWidget* parent = nullptr);
    ~HomeView() override;

    void setCurrentState(const QString& state) override;

    // Service objects.
    OdooSessionModules* oeModules() const { return m_oeModules; }
    OdooMenuLoader* oeMenu() const { return m_oeMenu; }
    OdooDataset* oeMenuIcons() const { return m_oeMenuIcons; }
    OdooDataset* oeRequests() const { return m_oeRequests; }
    OdooViewList* oeViewList() const { return m_oeViewList; }
    OdooSearchView* oeSearchView() const { return m_oeSearchView; }
    OdooDataset* oeDataset() const { return m_oeDataset; }

    // Controls.
    OdooList* list() const { return m_list; }
    HSwipeRefresh* swipeRefresh() const { return m_swipeRefresh; }
    SearchButton* searchBtn() const { return m_searchBtn; }
    BaseButton* newBtn() const { return m_newBtn; }
    BaseButton* chartBtn() const { return m_chartBtn; }
    BaseButton* appBtn() const { return m_appBtn; }
    BaseButton* mapBtn() const { return m_mapBtn; }
    BaseButton* settingsBtn() const { return m_settingsBtn; }
    BaseButton* infoBtn() const { return m_infoBtn; }
    BaseButton* logoutBtn() const { return m_logoutBtn; }
    QWidget* mainToolbar() const { return m_mainToolbar; }
    OdooHomePanel* homePanel() const { return m_homePanel; }
    EmptyListIndicator* emptyDataIndicator() const { return m_emptyDataIndicator; }
    BusyIndicatorWithStatus* busy() const { return m_busy; }
    SearchCallout* searchCallout() const { return m_searchCallout; }
    QLabel* titleLabel() const { return m_titleLabel; }
    // The home content: the picture row and the scrolling column.
    QWidget* homeContent() const { return m_homeGroup; }

    // The number of the last row in view: (position + visible height) /
    // content height x loaded rows, whole part, at most the loaded rows; 0
    // when the list has no height or no content.
    static int recordsInView(qreal position, qreal visibleHeight, qreal contentHeight, int loaded);

protected:
    void onCreationComplete() override;
    void loadView() override;

    void getModules();
    void getMenu();
    void getRequests();
    // Reads the first page of the current action's records, with keyword.
    void loadData(const QString& keyword = QString());
    // Lists a window action a record form queued.
    void loadActWindow(const QJsonValue& entry);
    void openFormView(const QJsonValue& record);
    // The record-count toast.
    void showVerticalScrollIndicator();
    void openSearchCallout();

private:
    void createControls();
    void onMenuResult();
    void onSearchClosed(bool commit, const QVariant& data);
    void onActivate();
    void onBackKey(platform::KeyEvent* event);
    void push(const char* screen, const QVariant& data = {});
    void updateEmptyIndicator();
    void updateBusy();
    void applyState();

    OdooSessionModules* m_oeModules;
    OdooMenuLoader* m_oeMenu;
    OdooDataset* m_oeMenuIcons;
    OdooDataset* m_oeRequests;
    OdooViewList* m_oeViewList;
    OdooSearchView* m_oeSearchView;
    OdooDataset* m_oeDataset;

    OdooList* m_list = nullptr;
    HSwipeRefresh* m_swipeRefresh = nullptr;
    SearchButton* m_searchBtn = nullptr;
    BaseButton* m_newBtn = nullptr;
    BaseButton* m_chartBtn = nullptr;
    BaseButton* m_appBtn = nullptr;
    BaseButton* m_mapBtn = nullptr;
    BaseButton* m_settingsBtn = nullptr;
    BaseButton* m_infoBtn = nullptr;
    BaseButton* m_logoutBtn = nullptr;
    QWidget* m_mainToolbar = nullptr;
    OdooHomePanel* m_homePanel = nullptr;
    EmptyListIndicator* m_emptyDataIndicator = nullptr;
    BusyIndicatorWithStatus* m_busy = nullptr;
    SearchCallout* m_searchCallout = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_homeGroup = nullptr;
    QWidget* m_treeGroup = nullptr;
    bool m_newBtnShown = false;
    bool m_listAnswered = false;
};
