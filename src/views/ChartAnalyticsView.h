#pragma once

#include "components/OdooView.h"
#include "data/CatalogueEntry.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

class ACChartData;
class BusyIndicatorWithStatus;
class ItemList;
class NavBackButton;
class QLabel;

// The chart menu: the chart catalogue in two steps, first its four
// categories ("category"), then the entries of the chosen one ("list"); a
// tap on an entry pushes the chart screen its `name` names, with
// [entry, null] (OdooChartView::chartData).
//
// Pushed with [screen class name, entry] or [screen class name, entry,
// extra] (bridgeData(); a JSON array or a variant list, the entry a JSON
// object, a CatalogueEntry or a map) it enters "bridge": it shows only its
// busy indicator, pushes that screen with [entry, extra] on the next frame
// and pops itself whenever it is shown again, so back from the chart lands
// on the screen that pushed the menu. When no screen class has that name it
// pops itself on the next frame.
//
// Its back button: in "list" the categories again (next frame; the category
// filter and the selections stay), in "category" it leaves, in "bridge"
// nothing. The device back key leaves in every state.
class ChartAnalyticsView : public OdooView
{
    Q_OBJECT
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)
    Q_PROPERTY(bool autoBack READ autoBack)

public:
    static constexpr const char* className = "co.velmarik.views::ChartAnalyticsView";

    explicit ChartAnalyticsView(QWidget* parent = nullptr);
    ~ChartAnalyticsView() override;

    // The data that opens a chart at once through the menu (what a record
    // form pushes): [entry's name, entry fields, extra].
    static QVariant bridgeData(const CatalogueEntry& entry, const QJsonValue& extra = QJsonValue::Null);

    QString currentState() const { return m_currentState; }
    // "category", "list" or "bridge"; other names are ignored.
    void setCurrentState(const QString& state);

    // The category rows: name (the entries' category), label_id and label,
    // description, icon.
    QJsonArray categoryAC() const { return m_categoryAC; }
    ItemList* categoryList() const { return m_categoryList; }
    ACChartData* listAC() const { return m_listAC; }
    ItemList* list() const { return m_list; }
    NavBackButton* customBackBtn() const { return m_customBackBtn; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }
    QLabel* categoryHeading() const { return m_categoryHeading; }
    QLabel* listHeader() const { return m_listHeader; }
    bool autoBack() const { return m_autoBack; }

    // Pushes the screen registered under name with [entry, extra]; false
    // (and nothing happens) when there is no such screen or no navigator.
    bool openChartView(const QString& name, const CatalogueEntry& entry, const QJsonValue& extra = QJsonValue::Null);
    // Filters listAC by the selected category row and refreshes it.
    void filterByCategory();
    // True when no category row is selected, else whether the entry's
    // category is the selected row's name.
    bool categoryFilterFunction(const CatalogueEntry& entry) const;
    void showList() { setCurrentState(QStringLiteral("list")); }
    void showCategory() { setCurrentState(QStringLiteral("category")); }

Q_SIGNALS:
    void currentStateChanged();

protected:
    void onCreationComplete() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncList();
    void backTapped();
    void categoryTapped();
    void entryTapped();
    void shownAgain();
    void placeBusyIndicator();

    QString m_currentState = QStringLiteral("category");
    QJsonArray m_categoryAC;
    NavBackButton* m_customBackBtn;
    QLabel* m_categoryHeading;
    ItemList* m_categoryList;
    QLabel* m_listHeader;
    ACChartData* m_listAC;
    ItemList* m_list;
    BusyIndicatorWithStatus* m_busyIndicator;
    bool m_autoBack = false;
    int m_showings = 0;
};
