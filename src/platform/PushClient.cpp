/*
 * The desktop client only logs a registration, while the fake one stores sender ids and turns each
 * deliver call directly into the matching PushClient signal, so a test can play the part of the
 * push service.
 */
#include "platform/PushClient.h"

#include "platform/Logging.h"

namespace platform {

void DesktopPushClient::registerDevice(const QString& senderId)
{
    qCDebug(lcPlatform) << "push registration for sender" << senderId
                        << "accepted; a desktop has no push service, so no device token will come";
}

void FakePushClient::registerDevice(const QString& senderId)
{
    // Repeated ids are kept in call order, so a test can count registrations.
    m_senders << senderId;
}

QStringList FakePushClient::registeredSenders() const
{
    return m_senders;
}

void FakePushClient::deliverToken(const QString& token)
{
    Q_EMIT tokenReceived(token);
}

void FakePushClient::deliverNotificationInForeground(const QJsonObject& notification)
{
    Q_EMIT notificationInForeground(notification);
}

void FakePushClient::deliverNotificationResumed(const QJsonObject& notification)
{
    Q_EMIT resumedFromNotification(notification);
}

void FakePushClient::deliverNotificationLaunched(const QJsonObject& notification)
{
    Q_EMIT launchedFromNotification(notification);
}

} // namespace platform
