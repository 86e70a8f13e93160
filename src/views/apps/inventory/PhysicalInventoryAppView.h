#pragma once

#include "components/OdooAppView.h"

class BaseButton;
class BusyIndicatorWithStatus;
class ItemList;
class OdooDataset;

// The entry screen of physical inventory counting: the inventories being
// counted (stock.inventory in the version's counting state, OdooVersions::
// inventoryCountingState; at most 100, newest date first), read
// again on the frame after each time the screen comes on top. A row shows
// the inventory's name and its date in the locale's short form; a tap opens
// PhysicalInventoryDetailView with the row's id, and newBtn in the action
// bar opens PhysicalInventoryNewView (both on the next frame). The data it
// is pushed with is ignored; a failed read leaves the list as it was, with
// the reason under the busy indicator.
class PhysicalInventoryAppView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.PhysicalInventoryAppView";
    static constexpr int kListLimit = 100;

    explicit PhysicalInventoryAppView(QWidget* parent = nullptr);
    ~PhysicalInventoryAppView() override;

    OdooDataset* oeList() const { return m_oeList; }
    ItemList* inventoryList() const { return m_inventoryList; }
    BaseButton* newBtn() const { return m_newBtn; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }

    // The read of the draft inventories.
    void readInventories();

    // The date label of a row: "" without a date, else the date in the
    // current locale's short date form.
    static QString dateLabel(const QJsonValue& inventory);

private:
    void onRowChosen();

    OdooDataset* m_oeList;
    ItemList* m_inventoryList;
    BaseButton* m_newBtn;
    BusyIndicatorWithStatus* m_busyIndicator;
};
