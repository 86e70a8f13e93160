#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

namespace platform {

// The platform's push-notification client: the app registers once with its
// sender number and then hears of the device token and of notifications.
class PushClient : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void registerDevice(const QString& senderId) = 0;

Q_SIGNALS:
    void tokenReceived(const QString& token);
    // A notification arrived while the app was in the foreground.
    void notificationInForeground(const QJsonObject& notification);
    // The app was brought to the foreground from a notification.
    void resumedFromNotification(const QJsonObject& notification);
    // The app was started from a notification.
    void launchedFromNotification(const QJsonObject& notification);
};

// A desktop has no push service: registration is accepted and never yields a
// token, and no notification ever arrives.
class DesktopPushClient : public PushClient
{
    Q_OBJECT

public:
    using PushClient::PushClient;

    void registerDevice(const QString& senderId) override;
};

} // namespace platform
