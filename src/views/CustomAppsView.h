#pragma once

#include "components/OdooView.h"
#include "data/CatalogueEntry.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QPixmap>

class ACCustomAppData;
class BusyIndicatorWithStatus;
class ItemList;
class NavBackButton;
class QLabel;

// The task-app launcher: the task-app catalogue in two steps, first its
// three categories ("purchase", "sale", "stock"), then the apps of the
// chosen category; a tap on an app pushes the screen its entry names with
// the data [entry, null].
//
// States: "category" (the category heading and list), "list" (the header
// and the app list) and "bridge" (pushed with [screen name, entry] or
// [screen name, entry, extra]: it opens that screen at once with [entry,
// extra] and pops itself whenever it is shown again, or at once when no
// screen class has that name). Its own back button
// `customBackBtn` takes the navigation area: in "list" it returns to the
// categories on the next frame (filter and selection stay), in "category"
// it leaves, in "bridge" it does nothing. The device's back key leaves.
// The launcher stays alive while an app covers it.
class CustomAppsView : public OdooView
{
    Q_OBJECT
    Q_PROPERTY(QString currentState READ currentState NOTIFY currentStateChanged)
    Q_PROPERTY(QJsonArray categoryAC READ categoryAC CONSTANT)

public:
    static constexpr const char* className = "co.velmarik.views::CustomAppsView";

    explicit CustomAppsView(QWidget* parent = nullptr);
    ~CustomAppsView() override;

    QString currentState() const { return m_currentState; }

    // The category rows: name, label, label_id, description,
    // description_id and icon.
    QJsonArray categoryAC() const { return m_categoryAC; }
    ItemList* categoryList() const { return m_categoryList; }
    ACCustomAppData* listAC() const { return m_listAC; }
    ItemList* list() const { return m_list; }
    NavBackButton* customBackBtn() const { return m_customBackBtn; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }
    QLabel* categoryHeading() const { return m_categoryHeading; }
    QLabel* listHeader() const { return m_listHeader; }

    // Pushes the screen named `name` with [entry, extra]; false when the
    // name is no screen class (nothing happens then).
    bool openAppView(const QString& name, const CatalogueEntry& entry, const QJsonValue& extra = QJsonValue());

    // Installs categoryFilterFunction as listAC's filter and refreshes it.
    void filterByCategory();
    // True when no category row is selected, else whether the entry's
    // category is the selected row's name.
    bool categoryFilterFunction(const CatalogueEntry& entry) const;
    void showList();
    void showCategory();

    // The row's texts and icon as its row renderer (MenuCategoryItemRenderer)
    // shows them: the bundle's text for label_id (description_id) when the
    // row has that field and the text is not empty, else label
    // (description); the icon class its icon names, drawn 32 by 32 (null
    // when the row has no icon or the name is no widget class).
    static QString getLabel(const QJsonValue& row);
    static QString getMessage(const QJsonValue& row);
    static QPixmap getIcon(const QJsonValue& row);

Q_SIGNALS:
    void currentStateChanged(const QString& state);

protected:
    void onCreationComplete() override;

private:
    void setCurrentState(const QString& state);
    void syncAppList();
    void onBack();
    void onActivate();

    QString m_currentState;
    QJsonArray m_categoryAC;
    ACCustomAppData* m_listAC;
    QLabel* m_categoryHeading;
    ItemList* m_categoryList;
    QLabel* m_listHeader;
    ItemList* m_list;
    NavBackButton* m_customBackBtn;
    BusyIndicatorWithStatus* m_busyIndicator;
    bool m_autoBack = false;
    bool m_coveredOnce = false;
};
