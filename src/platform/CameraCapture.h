#pragma once

#include <QCameraDevice>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTemporaryDir;
class QWidget;

namespace platform {

// The device camera, for one still photo at a time.
//
// capture(owner) starts a capture over the window of owner and returns at
// once; it ends with exactly one of captured(file) (the photo, written to a
// file that lives as long as the capture object), canceled() or
// failed(message). On a device without camera capture (isSupported() false)
// capture() fails on the next frame. A capture asked for while one runs is
// ignored (the running one goes on and ends as it would).
class CameraCapture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() const = 0;
    virtual void capture(QWidget* owner) = 0;
    // True from capture() until its outcome.
    virtual bool isCapturing() const = 0;

Q_SIGNALS:
    void captured(const QString& filePath);
    void canceled();
    void failed(const QString& message);
};

// Qt Multimedia on a desktop: supported when there is a video input. A
// capture shows the camera's picture in a pop-up with "Take photo" and
// "Cancel"; a press outside the pop-up cancels. The photo goes to a
// temporary folder of the object. The video inputs come from
// QMediaDevices unless the object is made with another source of them.
class DesktopCameraCapture : public CameraCapture
{
    Q_OBJECT

public:
    using DeviceSource = std::function<QList<QCameraDevice>()>;

    explicit DesktopCameraCapture(QObject* parent = nullptr);
    DesktopCameraCapture(DeviceSource devices, QObject* parent = nullptr);
    ~DesktopCameraCapture() override;

    bool isSupported() const override;
    void capture(QWidget* owner) override;
    bool isCapturing() const override;

private:
    struct Session;
    void end();
    void failLater(const QString& message);

    DeviceSource m_devices;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_photoCount = 0;
};

// The camera the app uses: the one installed with setCameraCapture, else a
// DesktopCameraCapture made on first use and owned by the application
// object. The caller of the setter keeps the object alive while it is
// installed; nullptr restores the default.
CameraCapture& cameraCapture();
void setCameraCapture(CameraCapture* camera);

} // namespace platform
