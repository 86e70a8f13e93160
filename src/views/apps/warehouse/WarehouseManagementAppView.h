#pragma once

#include "components/OdooAppView.h"

class BaseButton;

// The warehouse app's entry screen: one button per kind of picking
// (btnIncomingShipment, btnDeliveryOrder, btnInternalMove). A tap pushes
// WMPickingSelectView at once, with the tapped button as its data. The data
// the screen is pushed with is ignored; it reads nothing.
class WarehouseManagementAppView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.WarehouseManagementAppView";

    explicit WarehouseManagementAppView(QWidget* parent = nullptr);
    ~WarehouseManagementAppView() override;

    BaseButton* btnIncomingShipment() const { return m_btnIncomingShipment; }
    BaseButton* btnDeliveryOrder() const { return m_btnDeliveryOrder; }
    BaseButton* btnInternalMove() const { return m_btnInternalMove; }

private:
    void openPickings(BaseButton* button);

    BaseButton* m_btnIncomingShipment;
    BaseButton* m_btnDeliveryOrder;
    BaseButton* m_btnInternalMove;
};
