/*
 * Builds a column with a product picker above a shipment button, and starts loading the product
 * form view once creation is complete. The constructor only sets up the controls; the one request
 * goes out from onCreationComplete(). The loader, the field description and both controls are
 * children of the view, so Qt deletes them with it.
 */
#include "views/apps/pos/POSAppView.h"

#include "components/MobileM2OInput.h"
#include "components/buttons/BaseButton.h"
#include "odoo/models/OdooField.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QVBoxLayout>

namespace {

QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

} // namespace

POSAppView::POSAppView(QWidget* parent)
    : OdooAppView(parent)
    , m_oeProductView(new OdooViewLoad(this))
    , m_productField(new OdooField(QStringLiteral("product_id"), uiText("pos.product"), QStringLiteral("many2one"),
                                   QString(), QStringLiteral("product.product"), this))
    , m_productInput(new MobileM2OInput(this))
    , m_btnIncomingShipment(new BaseButton(uiText("pos.incomingShipment"), this))
{
    m_oeProductView->setObjectName(QStringLiteral("oeProductView"));
    m_productInput->setObjectName(QStringLiteral("productInput"));
    m_btnIncomingShipment->setObjectName(QStringLiteral("btnIncomingShipment"));
    // The input gets a pointer to m_productField, which has to live as long as the input does;
    // both have this view as parent.
    m_productInput->setOeFieldInfo(m_productField);
    m_productInput->setOeName(QStringLiteral("product_id"));
    m_productInput->setPrompt(uiText("pos.product"));

    auto* column = new QVBoxLayout(this);
    const int margin = platform::dpi(10);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(m_productInput);
    column->addWidget(m_btnIncomingShipment);
    // The stretch takes the spare height, which keeps the two controls at the top.
    column->addStretch(1);
}

POSAppView::~POSAppView() = default;

void POSAppView::onCreationComplete()
{
    // The base class finishes its own completion before the load starts.
    OdooAppView::onCreationComplete();
    m_oeProductView->load(QStringLiteral("product.product"), 0, QStringLiteral("form"), true, true);
}
