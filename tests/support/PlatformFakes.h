#pragma once

// Stand-ins for the device facilities in tests: each records what the app
// asked of it and answers as the test says. The product has its own desktop
// implementations and links none of these.

#include "platform/BarcodeScanner.h"
#include "platform/CameraCapture.h"
#include "platform/CredentialStore.h"
#include "platform/PictureBrowser.h"
#include "platform/PushClient.h"
#include "platform/ShareService.h"

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace platform {

// A scanner facility for tests: supported or not as set; its scanners
// record what they were asked, and the test reads a code, touches the
// preview or makes it fail.
class FakeBarcodeScanner : public BarcodeScanner
{
    Q_OBJECT

public:
    explicit FakeBarcodeScanner(bool previewOpens, QObject* parent = nullptr);

    bool startPreview(const QString& camera) override;
    bool isPreviewRunning() const override { return m_previewRunning; }
    void stopPreview() override;

    // The cameras asked for, in order.
    QStringList previewCameras() const { return m_cameras; }
    // How many times a running preview was stopped.
    int stopCount() const { return m_stopCount; }

    // A barcode read by the camera: decoded(text) when the decoder is
    // attached; nothing otherwise.
    void read(const QString& text);
    // A barcode in front of the camera: the picture goes through
    // decodeBarcode with the scanner's symbologies and orientation.
    void show(const QImage& picture);
    void touchPreview();
    void failPreview(const QString& message);

private:
    friend class FakeBarcodeScannerFacility;
    bool m_previewOpens;
    bool m_previewRunning = false;
    QStringList m_cameras;
    int m_stopCount = 0;
};

class FakeBarcodeScannerFacility : public BarcodeScannerFacility
{
    Q_OBJECT

public:
    explicit FakeBarcodeScannerFacility(bool supported = true, QObject* parent = nullptr);

    bool isSupported() const override { return m_supported; }
    void setSupported(bool supported) { m_supported = supported; }
    // Whether the previews of later scanners open.
    void setPreviewOpens(bool opens) { m_previewOpens = opens; }

    FakeBarcodeScanner* scanner() const { return qobject_cast<FakeBarcodeScanner*>(activeScanner()); }
    // How many scanners were made.
    int scannerCount() const { return m_count; }

protected:
    BarcodeScanner* makeScanner() override;

private:
    bool m_supported;
    bool m_previewOpens = true;
    int m_count = 0;
};


// A camera for tests: supported or not as set, counts the captures asked
// for, and ends the one running as the test says.
class FakeCameraCapture : public CameraCapture
{
    Q_OBJECT

public:
    explicit FakeCameraCapture(bool supported = true, QObject* parent = nullptr);

    bool isSupported() const override { return m_supported; }
    void setSupported(bool supported) { m_supported = supported; }
    void capture(QWidget* owner) override;
    bool isCapturing() const override { return m_capturing; }

    int captureCount() const { return m_captureCount; }
    QWidget* lastOwner() const { return m_owner; }

    // End the running capture (nothing when none runs).
    void finish(const QString& filePath);
    void cancel();
    void fail(const QString& message);

private:
    bool m_supported;
    bool m_capturing = false;
    int m_captureCount = 0;
    QPointer<QWidget> m_owner;
};


// A picture library for tests: supported or not as set, counts the
// browses asked for, and ends the open one as the test says.
class FakePictureBrowser : public PictureBrowser
{
    Q_OBJECT

public:
    explicit FakePictureBrowser(bool supported = true, QObject* parent = nullptr);

    bool isSupported() const override { return m_supported; }
    void setSupported(bool supported) { m_supported = supported; }
    void browse(QWidget* owner) override;
    bool isBrowsing() const override { return m_browsing; }

    int browseCount() const { return m_browseCount; }

    // End the open browse (nothing when none is open).
    void choose(const QString& filePath);
    void cancel();

private:
    bool m_supported;
    bool m_browsing = false;
    int m_browseCount = 0;
};


// A push client for tests: records registrations; the test delivers the
// token and the notifications (the signals are emitted at once).
class FakePushClient : public PushClient
{
    Q_OBJECT

public:
    using PushClient::PushClient;

    void registerDevice(const QString& senderId) override;

    QStringList registeredSenders() const;
    void deliverToken(const QString& token);
    void deliverNotificationInForeground(const QJsonObject& notification);
    void deliverNotificationResumed(const QJsonObject& notification);
    void deliverNotificationLaunched(const QJsonObject& notification);

private:
    QStringList m_senders;
};


// A share service for tests: records every call.
class FakeShareService : public ShareService
{
    Q_OBJECT

public:
    struct Call
    {
        QString text;
        QUrl file;
        friend bool operator==(const Call&, const Call&) = default;
    };

    using ShareService::ShareService;

    void share(const QString& text, const QUrl& file) override;
    QList<Call> calls() const;

private:
    QList<Call> m_calls;
};


// A credential store in memory for tests. Answers on the next frame
// (platform::callLater). seed() puts a secret into its backing store as if an
// earlier run had saved it; setFailWrites() plays a missing secret service
// for the writes and removals called after it, setFailReads() for prime().
class InMemoryCredentialStore : public CredentialStore
{
    Q_OBJECT

public:
    using CredentialStore::CredentialStore;

    void prime(const QString& key) override;
    void setSecret(const QString& key, const QString& secret) override;
    void removeSecret(const QString& key) override;

    void seed(const QString& key, const QString& secret);
    // What the backing store holds under key (not the view of this run).
    std::optional<QString> stored(const QString& key) const;
    void setFailWrites(bool fail);
    void setFailReads(bool fail);

private:
    QHash<QString, QString> m_backing;
    bool m_failWrites = false;
    bool m_failReads = false;
};

} // namespace platform
