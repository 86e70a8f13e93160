#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class BusyIndicatorWithStatus;
class OdooService;

// Wires a screen's services to its busy indicator. While any followed
// service runs, the indicator turns and shows, with the status of the one
// that started or wrote its status last. After a failure (an error reply
// or a fault) it stays on show, no longer turning, with the failed
// service's reason, until a followed service starts again; otherwise it
// hides when the last one ends. It is raised whenever it shows, over the
// content it shares a place with.
class ServiceBusyFeedback : public QObject
{
    Q_OBJECT

public:
    // Owned by the indicator.
    explicit ServiceBusyFeedback(BusyIndicatorWithStatus* indicator);

    // Follows service (once; null is ignored).
    void follow(OdooService* service);

    // Whether a failure's reason is on show.
    bool failureShown() const { return m_failureShown; }

private:
    void update(OdooService* changed);

    BusyIndicatorWithStatus* m_indicator;
    QList<QPointer<OdooService>> m_services;
    bool m_failureShown = false;
};

// Shows the reason of each failure of service as a long toast, on the
// frame after the failure (the service writes its reason once the failure
// is handled). Nothing is shown once context is gone.
void toastFailures(OdooService* service, QObject* context);
