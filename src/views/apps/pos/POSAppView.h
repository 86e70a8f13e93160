#pragma once

#include "components/OdooAppView.h"

class BaseButton;
class MobileM2OInput;
class OdooField;
class OdooViewLoad;

// The point-of-sale screen, a placeholder: once it is complete it loads the
// default form view of product.product (with its toolbar; from the view
// cache on 6.1) and builds nothing from it. Its product picker and
// btnIncomingShipment have no action of their own. The data it is pushed
// with is ignored.
class POSAppView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.POSAppView";

    explicit POSAppView(QWidget* parent = nullptr);
    ~POSAppView() override;

    OdooViewLoad* oeProductView() const { return m_oeProductView; }
    MobileM2OInput* productInput() const { return m_productInput; }
    BaseButton* btnIncomingShipment() const { return m_btnIncomingShipment; }

protected:
    void onCreationComplete() override;

private:
    OdooViewLoad* m_oeProductView;
    OdooField* m_productField;
    MobileM2OInput* m_productInput;
    BaseButton* m_btnIncomingShipment;
};
