/*
 * Each service has a slot held in a function-local static, and its getter and setter are thin
 * wrappers round that slot. A getter returns the installed object while it lives, else the
 * default, which the getter's lambda creates on demand.
 */
#include "platform/Services.h"

#include "platform/CredentialStore.h"
#include "platform/PushClient.h"
#include "platform/ShareService.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

namespace platform {
namespace {

// One service slot: what a test installed, else the default made on demand.
template<typename T>
class Slot
{
public:
    // setParent() needs parent and child in the same thread, so the call that creates a default
    // belongs in the application object's thread.
    template<typename Make>
    T& get(Make make)
    {
        // An existing default stays in place behind an installed object, and the same one returns
        // when that object is removed.
        if (m_installed)
            return *m_installed;
        if (!m_default) {
            T* made = make();
            // Owned by the application object; made again should it be gone.
            made->setParent(QCoreApplication::instance());
            m_default = made;
        }
        return *m_default;
    }

    void install(T* object) { m_installed = object; }

private:
    // QPointers, so an object deleted elsewhere reads as null instead of dangling.
    QPointer<T> m_installed;
    QPointer<T> m_default;
};

Slot<CredentialStore>& credentialSlot()
{
    static Slot<CredentialStore> slot;
    return slot;
}

Slot<PushClient>& pushSlot()
{
    static Slot<PushClient> slot;
    return slot;
}

Slot<ShareService>& shareSlot()
{
    static Slot<ShareService> slot;
    return slot;
}

Slot<QNetworkAccessManager>& networkSlot()
{
    static Slot<QNetworkAccessManager> slot;
    return slot;
}

} // namespace

CredentialStore& credentialStore()
{
    return credentialSlot().get([] { return new KeychainCredentialStore; });
}

void setCredentialStore(CredentialStore* store)
{
    credentialSlot().install(store);
}

PushClient& pushClient()
{
    return pushSlot().get([] { return new DesktopPushClient; });
}

void setPushClient(PushClient* client)
{
    pushSlot().install(client);
}

ShareService& shareService()
{
    return shareSlot().get([] { return new DesktopShareService; });
}

void setShareService(ShareService* service)
{
    shareSlot().install(service);
}

QNetworkAccessManager& network()
{
    return networkSlot().get([] {
        // These settings apply to the default manager only; one given to setNetwork keeps its own.
        auto* manager = new QNetworkAccessManager;
        manager->setTransferTimeout(kNetworkTransferTimeoutMs);
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return manager;
    });
}

void setNetwork(QNetworkAccessManager* manager)
{
    networkSlot().install(manager);
}

} // namespace platform
