#pragma once

#include "components/OdooAppView.h"
#include "platform/MapGeometry.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

class BaseButton;
class BusySpinner;
class ItemList;
class OdooDataset;
class SearchButton;
class SearchCallout;

namespace platform {
class TileMap;
}

// The partner map: the res.partner records with a position as pins on a
// tile map and as rows of a list, found by keyword or by the area the map
// shows. A row tap opens the partner's CustomerProfileView.
//
// It opens on the first 20 partners with a position (keyword ""), fitted
// to them. Each time the map comes on screen (opening, and back from a
// profile) it takes the map service key and, when the store holds
// "mapBoundsLL" (the bounds of the last pan), centres on their middle at
// zoom 4. Every pan step writes the bounds there; 1 s after the last step
// the visible area is read again (at most 100 partners); a step that comes
// while a read is running has the area the map then shows read as soon as
// that read has answered (or failed). An area across the date line reads
// both sides of it. Keyword searches fit the map to their pins; area reads
// leave the map where it is. Failed reads change nothing. Where partners
// have no street of their own (6.1), the streets of their addresses follow
// in a second read.
//
// States: "map" (the map alone), "list" (the list alone) and "all" (half
// and half), set by allBtn, mapBtn and listBtn. The data it is pushed with
// is ignored.
class MapView : public OdooAppView
{
    Q_OBJECT
    Q_PROPERTY(bool wasSearchByKeyword READ wasSearchByKeyword NOTIFY wasSearchByKeywordChanged)

public:
    static constexpr const char* className = "views.apps.MapView";
    static constexpr const char* boundsKey = "mapBoundsLL";
    static constexpr int kAreaReadDelayMs = 1000;
    static constexpr int kStoredBoundsZoom = 4;

    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    OdooDataset* oePartner() const { return m_oePartner; }
    OdooDataset* oeAddress() const { return m_oeAddress; }
    bool wasSearchByKeyword() const { return m_wasSearchByKeyword; }
    platform::TileMap* mapDisplay() const { return m_mapDisplay; }
    ItemList* partnerList() const { return m_partnerList; }
    SearchCallout* searchCallout() const { return m_searchCallout; }
    BaseButton* allBtn() const { return m_allBtn; }
    BaseButton* mapBtn() const { return m_mapBtn; }
    BaseButton* listBtn() const { return m_listBtn; }
    SearchButton* searchBtn() const { return m_searchBtn; }
    BusySpinner* busySpinner() const { return m_busySpinner; }
    // The pending area-read timer; null when none is pending.
    QTimer* areaTimer() const { return m_timer; }

    // The keyword read (20 partners whose name or city holds the keyword).
    void searchPartner(const QString& keyword);
    // The area read (100 partners inside the bounds).
    void searchPartnerByArea(const platform::map::LatLngBounds& bounds);

    void setCurrentState(const QString& state) override;

    // The bounds as the store keeps them, and back; false when value holds
    // no such bounds.
    static QJsonObject boundsToJson(const platform::map::LatLngBounds& bounds);
    static bool boundsFromJson(const QJsonValue& value, platform::map::LatLngBounds* bounds);

Q_SIGNALS:
    void wasSearchByKeywordChanged();

protected:
    void onCreationComplete() override;

private:
    void onMapPlaced();
    void onMoved();
    void startAreaTimer();
    void stopAreaTimer();
    void onAreaTimer();
    void onPartnerResult();
    void onAddressResult();
    void showPartners(const QJsonArray& records);
    void openSearchCallout();
    void onSearchClosed(bool commit, const QVariant& data);
    void setWasSearchByKeyword(bool value);
    void applyState();

    OdooDataset* m_oePartner;
    // 6.1: the partners' addresses, for their streets, and the partners
    // they were read for.
    OdooDataset* m_oeAddress;
    QJsonArray m_addressesFor;
    bool m_wasSearchByKeyword = false;
    // A pan came while a read was running: the area is read after it.
    bool m_areaPending = false;
    QPointer<QTimer> m_timer;
    SearchCallout* m_searchCallout;
    QWidget* m_mapArea;
    platform::TileMap* m_mapDisplay;
    ItemList* m_partnerList;
    BusySpinner* m_busySpinner;
    BaseButton* m_allBtn;
    BaseButton* m_mapBtn;
    BaseButton* m_listBtn;
    SearchButton* m_searchBtn;
};
