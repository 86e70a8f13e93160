/*
 * Writes the sender id to the debug log and does nothing else, so registering emits no signal.
 */
#include "platform/PushClient.h"

#include "platform/Logging.h"

namespace platform {

void DesktopPushClient::registerDevice(const QString& senderId)
{
    qCDebug(lcPlatform) << "push registration for sender" << senderId
                        << "accepted; a desktop has no push service, so no device token will come";
}

} // namespace platform
