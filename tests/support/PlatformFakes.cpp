#include "PlatformFakes.h"

#include "platform/CallLater.h"
#include "platform/Resources.h"

namespace platform {

FakeBarcodeScanner::FakeBarcodeScanner(bool previewOpens, QObject* parent)
    : BarcodeScanner(parent)
    , m_previewOpens(previewOpens)
{
}

bool FakeBarcodeScanner::startPreview(const QString& camera)
{
    m_cameras << camera;
    m_previewRunning = m_previewOpens;
    return m_previewRunning;
}

void FakeBarcodeScanner::stopPreview()
{
    // Only a stop that ends a running preview is counted, so start, stop, stop gives 1. The
    // decoder is detached in either case.
    if (m_previewRunning)
        ++m_stopCount;
    m_previewRunning = false;
    detachDecoder();
}

void FakeBarcodeScanner::read(const QString& text)
{
    if (isDecoderAttached())
        Q_EMIT decoded(text);
}

void FakeBarcodeScanner::show(const QImage& picture)
{
    if (!isDecoderAttached())
        return;
    // The picture goes through the real decoder with the scanner's current symbologies and
    // orientation, so a code of a kind not asked for can stay unread. read() skips all this and
    // emits the text as given.
    const BarcodeResult result = decodeBarcode(picture, symbologies(), cameraOrientation());
    if (result.isValid())
        Q_EMIT decoded(result.text);
}

void FakeBarcodeScanner::touchPreview()
{
    if (m_previewRunning)
        Q_EMIT previewTouched();
}

void FakeBarcodeScanner::failPreview(const QString& message)
{
    if (!m_previewRunning)
        return;
    // Stopping first means that a slot connected to failed() finds the preview down and the
    // decoder detached. It also adds 1 to the stop count.
    stopPreview();
    Q_EMIT failed(message);
}

FakeBarcodeScannerFacility::FakeBarcodeScannerFacility(bool supported, QObject* parent)
    : BarcodeScannerFacility(parent)
    , m_supported(supported)
{
}

BarcodeScanner* FakeBarcodeScannerFacility::makeScanner()
{
    ++m_count;
    // The facility is the parent, so a scanner nobody deletes earlier goes with it.
    return new FakeBarcodeScanner(m_previewOpens, this);
}


FakeCameraCapture::FakeCameraCapture(bool supported, QObject* parent)
    : CameraCapture(parent)
    , m_supported(supported)
{
}

void FakeCameraCapture::capture(QWidget* owner)
{
    if (m_capturing)
        return;
    // Requests on an unsupported camera count too; a request made while another is open does not,
    // having returned above.
    ++m_captureCount;
    m_owner = owner;
    if (!m_supported) {
        // The failure is deferred so that it does not arrive inside the caller's own capture()
        // call. m_capturing stays false, so finish(), cancel() and fail() do nothing for this
        // request.
        callLater(this, [this] { Q_EMIT failed(QStringLiteral("no camera")); });
        return;
    }
    m_capturing = true;
}

void FakeCameraCapture::finish(const QString& filePath)
{
    if (!m_capturing)
        return;
    // The flag is cleared before the signal so that a slot may call capture() again at once; set
    // afterwards, it would wipe out the new request.
    m_capturing = false;
    Q_EMIT captured(filePath);
}

void FakeCameraCapture::cancel()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    Q_EMIT canceled();
}

void FakeCameraCapture::fail(const QString& message)
{
    if (!m_capturing)
        return;
    m_capturing = false;
    Q_EMIT failed(message);
}


FakePictureBrowser::FakePictureBrowser(bool supported, QObject* parent)
    : PictureBrowser(parent)
    , m_supported(supported)
{
}

void FakePictureBrowser::browse(QWidget*)
{
    if (m_browsing)
        return;
    ++m_browseCount;
    if (!m_supported) {
        // An unsupported browser reports canceled(), where the camera reports failed().
        callLater(this, [this] { Q_EMIT canceled(); });
        return;
    }
    m_browsing = true;
}

void FakePictureBrowser::choose(const QString& filePath)
{
    if (!m_browsing)
        return;
    m_browsing = false;
    Q_EMIT chosen(filePath);
}

void FakePictureBrowser::cancel()
{
    if (!m_browsing)
        return;
    m_browsing = false;
    Q_EMIT canceled();
}


void FakePushClient::registerDevice(const QString& senderId)
{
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


void FakeShareService::share(const QString& text, const QUrl& file)
{
    m_calls << Call{text, file};
}

QList<FakeShareService::Call> FakeShareService::calls() const
{
    return m_calls;
}


namespace {
QString simulatedOutage()
{
    return resources::getString(QStringLiteral("platform.keychain.noservice"));
}
} // namespace

void InMemoryCredentialStore::prime(const QString& key)
{
    const quint64 ticket = beginPrime(key);
    // The failure switch is copied when the request is made, but the value is looked up when the
    // call runs. A seed() in between is therefore seen, while a later setFailReads() changes only
    // later requests.
    callLater(this, [this, key, ticket, fail = m_failReads] {
        if (fail) {
            finishPrime(key, ticket, false, std::nullopt,
                        resources::getString(QStringLiteral("platform.keychain.readfailed")).arg(simulatedOutage()));
            return;
        }
        finishPrime(key, ticket, true, stored(key), QString());
    });
}

void InMemoryCredentialStore::setSecret(const QString& key, const QString& secret)
{
    // The base class hears of the write at once, but m_backing changes only in the deferred call.
    // With setFailWrites(true), setSecret(), setFailWrites(false) and then a frame, the write
    // still fails and m_backing keeps its former value.
    const quint64 ticket = beginWrite(key, secret);
    callLater(this, [this, key, secret, ticket, fail = m_failWrites] {
        if (fail) {
            finishWrite(key, ticket, false,
                        resources::getString(QStringLiteral("platform.keychain.writefailed")).arg(simulatedOutage()));
            return;
        }
        m_backing.insert(key, secret);
        finishWrite(key, ticket, true, QString());
    });
}

void InMemoryCredentialStore::removeSecret(const QString& key)
{
    const quint64 ticket = beginRemove(key);
    // Removals follow the write switch; there is none of their own. A failed removal leaves the
    // entry in m_backing.
    callLater(this, [this, key, ticket, fail = m_failWrites] {
        if (fail) {
            finishRemove(key, ticket, false,
                         resources::getString(QStringLiteral("platform.keychain.removefailed")).arg(simulatedOutage()));
            return;
        }
        m_backing.remove(key);
        finishRemove(key, ticket, true, QString());
    });
}

void InMemoryCredentialStore::seed(const QString& key, const QString& secret)
{
    // This goes past the base class: no ticket, no frame and no failure switch. A prime() that
    // completes later finds the value.
    m_backing.insert(key, secret);
}

std::optional<QString> InMemoryCredentialStore::stored(const QString& key) const
{
    // A key that was never stored gives nullopt, which differs from a key stored with an empty
    // text.
    const auto it = m_backing.constFind(key);
    if (it == m_backing.constEnd())
        return std::nullopt;
    return *it;
}

void InMemoryCredentialStore::setFailWrites(bool fail)
{
    m_failWrites = fail;
}

void InMemoryCredentialStore::setFailReads(bool fail)
{
    m_failReads = fail;
}

} // namespace platform
