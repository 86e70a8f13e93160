/*
 * Stacks three buttons in a column and turns a click on one of them into a push of
 * WMPickingSelectView. The buttons differ only in text and object name; one shared handler passes
 * the clicked button itself as the pushed data, so no separate code for the kind of picking is
 * made here.
 */
#include "views/apps/warehouse/WarehouseManagementAppView.h"

#include "components/buttons/BaseButton.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Units.h"
#include "views/apps/warehouse/WMPickingSelectView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

} // namespace

WarehouseManagementAppView::WarehouseManagementAppView(QWidget* parent)
    : OdooAppView(parent)
    , m_btnIncomingShipment(new BaseButton(uiText("warehouse.incoming"), this))
    , m_btnDeliveryOrder(new BaseButton(uiText("warehouse.delivery"), this))
    , m_btnInternalMove(new BaseButton(uiText("warehouse.internal"), this))
{
    m_btnIncomingShipment->setObjectName(QStringLiteral("btnIncomingShipment"));
    m_btnDeliveryOrder->setObjectName(QStringLiteral("btnDeliveryOrder"));
    m_btnInternalMove->setObjectName(QStringLiteral("btnInternalMove"));

    auto* column = new QVBoxLayout(this);
    const int margin = platform::dpi(20);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(platform::dpi(14));
    // One part of the spare height goes above the buttons and two parts below, so the group sits
    // above the middle.
    column->addStretch(1);
    for (BaseButton* button : {m_btnIncomingShipment, m_btnDeliveryOrder, m_btnInternalMove}) {
        button->setMinimumHeight(platform::dpi(56));
        column->addWidget(button);
        connect(button, &BaseButton::clicked, this, [this, button] { openPickings(button); });
    }
    column->addStretch(2);
}

WarehouseManagementAppView::~WarehouseManagementAppView() = default;

void WarehouseManagementAppView::openPickings(BaseButton* button)
{
    // Without a navigator the click does nothing. The pushed QObject pointer does not own the
    // button, which remains a child of this view.
    if (platform::Navigator* nav = navigator())
        nav->pushView(QString::fromLatin1(WMPickingSelectView::className), QVariant::fromValue<QObject*>(button));
}
