#pragma once

class QNetworkAccessManager;

namespace platform {

class CredentialStore;
class PushClient;
class ShareService;

// Where the app finds the current implementation of each device service.
//
// Each getter gives the implementation installed with its setter, else the
// default one, made on first use and owned by the application object:
// KeychainCredentialStore, DesktopPushClient, DesktopShareService and the
// application's network manager.
//
// A setter does not take ownership: the caller keeps the object alive while
// it is installed (a test owns its fakes). An installed object that is
// destroyed is forgotten, and the getter falls back to the default; passing
// nullptr restores the default explicitly.
CredentialStore& credentialStore();
void setCredentialStore(CredentialStore* store);

PushClient& pushClient();
void setPushClient(PushClient* client);

ShareService& shareService();
void setShareService(ShareService* service);

// The one network manager of the application, so that one cookie jar holds
// the session cookie for every request. Every transfer times out after 30 s
// without data (unless the request sets its own timeout) and redirects are
// not followed: a 3xx reply arrives as it is.
QNetworkAccessManager& network();
void setNetwork(QNetworkAccessManager* manager);

// The transfer timeout of the default network manager, in milliseconds.
inline constexpr int kNetworkTransferTimeoutMs = 30000;

} // namespace platform
