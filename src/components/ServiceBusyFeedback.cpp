/*
 * Merges the busy state of several services into one indicator and turns a service's failures into
 * toasts. Busy changes and failures both lead to update(), which works the state out again from
 * the whole list, so services may overlap in any order.
 */
#include "components/ServiceBusyFeedback.h"

#include "components/BusyIndicatorWithStatus.h"
#include "odoo/services/OdooService.h"
#include "platform/CallLater.h"
#include "platform/Toast.h"

ServiceBusyFeedback::ServiceBusyFeedback(BusyIndicatorWithStatus* indicator)
    : QObject(indicator)
    , m_indicator(indicator)
{
}

void ServiceBusyFeedback::follow(OdooService* service)
{
    if (!service || m_services.contains(service))
        return;
    m_services.append(service);
    connect(service, &OdooService::busyChanged, this, [this, service] { update(service); });
    connect(service, &OdooService::statusChange, this, [this, service] { m_indicator->setStatus(service->status()); });
    // The flag has to be set before update(), which hides the indicator when nothing runs and no
    // failure is shown.
    auto failed = [this, service] {
        m_failureShown = true;
        m_indicator->setStatus(service->status());
        update(service);
    };
    connect(service, &OdooService::oeError, this, failed);
    connect(service, &OdooService::fault, this, failed);
}

void ServiceBusyFeedback::update(OdooService* changed)
{
    bool busy = false;
    // A service destroyed meanwhile is a null pointer here and counts as idle.
    for (const QPointer<OdooService>& service : std::as_const(m_services))
        busy = busy || (service && service->busy());
    if (changed->busy()) {
        m_failureShown = false;
        m_indicator->setStatus(changed->status());
    }
    m_indicator->setBusy(busy);
    m_indicator->setVisible(busy || m_failureShown);
    if (m_indicator->isVisible())
        m_indicator->raise();
}

void toastFailures(OdooService* service, QObject* context)
{
    auto show = [service, context] {
        // The weak pointer covers a service destroyed before the delayed call.
        platform::callLater(context, [service = QPointer<OdooService>(service)] {
            if (service)
                platform::Toast::show(service->status(), platform::Toast::Long);
        });
    };
    QObject::connect(service, &OdooService::oeError, context, show);
    QObject::connect(service, &OdooService::fault, context, show);
}
