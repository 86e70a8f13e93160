/*
 * Shows a live camera picture in a pop-up and turns what happens there into one outcome signal.
 * capture() builds a Session, and the handlers it connects hold a raw pointer to that session. The
 * handlers that report an outcome test its ended flag first: whichever runs first sets the flag
 * and the others then do nothing. The winner calls end(), which empties m_session and leaves the
 * deletion to a later frame, and emits last, so a receiver may call capture() again from its slot.
 */
#include "platform/CameraCapture.h"

#include "platform/Button.h"
#include "platform/CallLater.h"
#include "platform/Popup.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QCamera>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace platform {

// One running capture: the camera, its session, and the viewfinder pop-up
// with its two buttons.
struct DesktopCameraCapture::Session
{
    QCamera* camera = nullptr;
    QImageCapture* imageCapture = nullptr;
    QMediaCaptureSession* media = nullptr;
    Popup* viewfinder = nullptr;
    Button* takeBtn = nullptr;
    // Raised before the pop-up is closed by code, because the Popup::closed handler would
    // otherwise report a photo or an error as a cancel.
    bool ended = false;

    ~Session()
    {
        // The media session refers to the image capture and the camera, so it is deleted before
        // them.
        delete media;
        delete imageCapture;
        delete camera;
        if (viewfinder)
            viewfinder->deleteLater();
    }
};

DesktopCameraCapture::DesktopCameraCapture(QObject* parent)
    : DesktopCameraCapture(DeviceSource(), parent)
{
}

// An empty source, as the other constructor passes, is replaced here, so m_devices can be called
// without a test.
DesktopCameraCapture::DesktopCameraCapture(DeviceSource devices, QObject* parent)
    : CameraCapture(parent)
    , m_devices(devices ? std::move(devices) : DeviceSource([] { return QMediaDevices::videoInputs(); }))
{
}

DesktopCameraCapture::~DesktopCameraCapture()
{
    if (m_session) {
        // Signals sent during the teardown find the flag set, so no outcome is emitted from an
        // object being destroyed.
        m_session->ended = true;
        m_session.reset();
    }
}

bool DesktopCameraCapture::isSupported() const
{
    return !m_devices().isEmpty();
}

bool DesktopCameraCapture::isCapturing() const
{
    return m_session != nullptr;
}

void DesktopCameraCapture::failLater(const QString& message)
{
    // Deferred so that capture() has returned before failed() arrives. With this as context, the
    // call is dropped if the object is destroyed first.
    callLater(this, [this, message] { Q_EMIT failed(message); });
}

void DesktopCameraCapture::capture(QWidget* owner)
{
    if (m_session)
        return;
    const QList<QCameraDevice> devices = m_devices();
    if (devices.isEmpty()) {
        failLater(resources::getString(QStringLiteral("relations.camera.none")));
        return;
    }
    // Made once and shared by later captures, since a photo must outlast the session that took it.
    if (!m_folder)
        m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        failLater(m_folder->errorString());
        return;
    }

    // The system default can be null or absent from the list of another source; the first listed
    // camera then serves. The list is known not to be empty here.
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (!devices.contains(device))
        device = devices.first();

    m_session = std::make_unique<Session>();
    Session* s = m_session.get();
    s->camera = new QCamera(device);
    s->imageCapture = new QImageCapture;
    s->media = new QMediaCaptureSession;
    s->media->setCamera(s->camera);
    s->media->setImageCapture(s->imageCapture);

    s->viewfinder = new Popup;
    s->viewfinder->setObjectName(QStringLiteral("cameraViewfinder"));
    auto* column = new QVBoxLayout(s->viewfinder->contentArea());
    auto* video = new QVideoWidget(s->viewfinder->contentArea());
    video->setMinimumSize(dpi(280), dpi(210));
    column->addWidget(video);
    s->media->setVideoOutput(video);
    auto* row = new QHBoxLayout(s->viewfinder->footerArea());
    auto* cancelBtn = new Button(resources::getString(QStringLiteral("relations.camera.cancel")));
    s->takeBtn = new Button(resources::getString(QStringLiteral("relations.camera.take")));
    // Stays disabled until the image capture reports that it is ready.
    s->takeBtn->setEnabled(false);
    row->addWidget(cancelBtn, 1);
    row->addWidget(s->takeBtn, 1);

    // The number goes up even when the capture is cancelled: a cancelled first capture uses up
    // photo-1.jpg and the next one writes photo-2.jpg, so names never repeat within the folder.
    const QString file = m_folder->filePath(QStringLiteral("photo-%1.jpg").arg(++m_photoCount));

    QObject::connect(s->imageCapture, &QImageCapture::readyForCaptureChanged, s->takeBtn,
                     [s](bool ready) { s->takeBtn->setEnabled(ready && !s->ended); });
    QObject::connect(s->takeBtn, &Button::clicked, s->imageCapture, [s, file] {
        if (!s->ended && s->imageCapture->isReadyForCapture()) {
            s->takeBtn->setEnabled(false);
            s->imageCapture->captureToFile(file);
        }
    });
    // Only closes the pop-up; the closed handler below reports the cancel.
    QObject::connect(cancelBtn, &Button::clicked, s->viewfinder, [s] { s->viewfinder->close(false); });
    QObject::connect(s->imageCapture, &QImageCapture::imageSaved, this, [this, s](int, const QString& saved) {
        if (s->ended)
            return;
        s->ended = true;
        s->viewfinder->close(true);
        end();
        Q_EMIT captured(saved);
    });
    QObject::connect(s->imageCapture, &QImageCapture::errorOccurred, this,
                     [this, s](int, QImageCapture::Error, const QString& message) {
                         if (s->ended)
                             return;
                         s->ended = true;
                         s->viewfinder->close(false);
                         end();
                         Q_EMIT failed(message);
                     });
    QObject::connect(s->camera, &QCamera::errorOccurred, this, [this, s](QCamera::Error, const QString& message) {
        if (s->ended)
            return;
        s->ended = true;
        s->viewfinder->close(false);
        end();
        Q_EMIT failed(message);
    });
    // Cancel, a press outside the pop-up, the back key.
    QObject::connect(s->viewfinder, &Popup::closed, this, [this, s](bool, const QVariant&) {
        if (s->ended)
            return;
        s->ended = true;
        end();
        Q_EMIT canceled();
    });

    s->viewfinder->open(owner, true);
    // Started after the handlers are connected, so that an error raised by the start itself is
    // reported too.
    s->camera->start();
}

// Empties m_session at once, so isCapturing() is already false when the outcome is emitted. The
// application object is the context of the deletion because, with this as context, destroying the
// capture object before the next frame would skip the call and leak the session.
void DesktopCameraCapture::end()
{
    // The session's objects are in the middle of emitting: they go once the
    // current event is over.
    Session* s = m_session.release();
    callLater(QCoreApplication::instance(), [s] { delete s; });
}

namespace {

// A QPointer turns null when the installed object is destroyed, and cameraCapture() then falls
// back to the default.
QPointer<CameraCapture>& installedCamera()
{
    static QPointer<CameraCapture> camera;
    return camera;
}

QPointer<CameraCapture>& defaultCamera()
{
    static QPointer<CameraCapture> camera;
    return camera;
}

} // namespace

CameraCapture& cameraCapture()
{
    if (installedCamera())
        return *installedCamera();
    if (!defaultCamera())
        defaultCamera() = new DesktopCameraCapture(QCoreApplication::instance());
    return *defaultCamera();
}

void setCameraCapture(CameraCapture* camera)
{
    installedCamera() = camera;
}

} // namespace platform
