/*
 * Reads barcodes from images with ZXing and runs the desktop camera preview that supplies them. A
 * facility hands out one scanner at a time; startPreview opens the camera and its pop-up, and
 * after attachDecoder the frames of the video sink pass through onFrame to decodeBarcode, whose
 * text goes out as decoded. release() stops the preview and lets the facility create the next
 * scanner. barcodeScanner() gives the installed facility, or else a desktop one made on first use.
 */
#include "platform/BarcodeScanner.h"

#include "platform/CallLater.h"
#include "platform/MainWindow.h"
#include "platform/Popup.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QCamera>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QTransform>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

// Results give their text as UTF-8.
#define ZX_USE_UTF8
#include <ZXing/BarcodeFormat.h>
#include <ZXing/ReadBarcode.h>

namespace platform {

// Decoding ---------------------------------------------------------------------

Symbologies allSymbologies()
{
    Symbologies all;
    // Doubles the bit from 1 up to and including MicroQRCode (1, 2, 4 and so on), so a symbology
    // with a higher bit would not be included.
    for (quint32 bit = 1; bit <= quint32(Symbology::MicroQRCode); bit <<= 1)
        all |= Symbology(bit);
    return all;
}

BarcodeResult decodeBarcode(const QImage& image, Symbologies symbologies, int orientation)
{
    if (image.isNull() || !symbologies)
        return {};
    QImage picture = image;
    // Brings any angle into 0 to 359, since % keeps the sign in C++: -90 gives -90, then 270; 450
    // gives 90, and 720 gives 0, which skips the rotation.
    const int turn = ((orientation % 360) + 360) % 360;
    if (turn != 0)
        picture = picture.transformed(QTransform().rotate(turn));
    // One byte per pixel, as the Lum format of the view below expects.
    picture = picture.convertToFormat(QImage::Format_Grayscale8);

    // The symbology bits are zxing's own.
    const auto formats = ZXing::BarcodeFormats(ZXing::BarcodeFormat(quint32(symbologies.toInt())));
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // The view only borrows the pixels, so picture must live until ReadBarcode returns. The row
    // length is passed because QImage pads rows to four bytes: a picture 101 pixels wide has rows
    // of 104 bytes.
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(), ZXing::ImageFormat::Lum,
                                int(picture.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return {};
    BarcodeResult out;
    out.text = QString::fromStdString(result.text());
    out.format = QString::fromLatin1(ZXing::ToString(result.format()));
    return out;
}

// Scanner and facility -------------------------------------------------------------

BarcodeScanner::BarcodeScanner(QObject* parent)
    : QObject(parent)
{
}

BarcodeScanner::~BarcodeScanner() = default;

void BarcodeScanner::setConfig(Symbologies symbologies, bool enabled)
{
    // Only the given bits change; symbologies set by earlier calls stay as they are.
    if (enabled)
        m_symbologies |= symbologies;
    else
        m_symbologies &= ~symbologies;
}

void BarcodeScanner::setCameraOrientation(int degrees)
{
    m_orientation = degrees;
}

bool BarcodeScanner::attachDecoder()
{
    // The preview has to be started first; without one the call changes nothing and returns false.
    if (!isPreviewRunning())
        return false;
    m_decoderAttached = true;
    return true;
}

void BarcodeScanner::release()
{
    if (m_released)
        return;
    // Set before the preview stops, so that a second release() during the shutdown returns at
    // once. The deletion is deferred, which lets a slot handling one of the scanner's own signals
    // call this.
    m_released = true;
    if (isPreviewRunning())
        stopPreview();
    m_decoderAttached = false;
    deleteLater();
}

BarcodeScanner* BarcodeScannerFacility::createScanner()
{
    if (!isSupported())
        return nullptr;
    // A released scanner no longer blocks a new one, even while its deferred deletion is still
    // pending.
    if (m_active && !m_active->isReleased())
        return nullptr;
    BarcodeScanner* scanner = makeScanner();
    m_active = scanner;
    return scanner;
}

// The desktop scanner ----------------------------------------------------------------

namespace {

// The preview pop-up: the camera's picture and a hint under it. A press on
// it, outside it, or the back key counts as a touch on the preview.
class PreviewPopup : public Popup
{
public:
    explicit PreviewPopup(QWidget* parent, std::function<void()> touched)
        : Popup(parent)
        , m_touched(std::move(touched))
    {
        setObjectName(QStringLiteral("barcodePreview"));
        auto* column = new QVBoxLayout(contentArea());
        const int margin = dpi(sizes::kPanelMargin);
        column->setContentsMargins(margin, margin, margin, margin);
        m_video = new QVideoWidget(contentArea());
        m_video->setObjectName(QStringLiteral("barcodePreviewPicture"));
        m_video->setMinimumSize(dpi(280), dpi(210));
        m_video->installEventFilter(this);
        column->addWidget(m_video, 1);
        auto* hint = new QLabel(resources::getString(QStringLiteral("scan.preview.hint")), contentArea());
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
    }

    QVideoWidget* video() const { return m_video; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_video && event->type() == QEvent::MouseButtonPress) {
            // Consuming the press keeps it from travelling on to the pop-up's mousePressEvent,
            // which would report a second touch.
            touch();
            return true;
        }
        return Popup::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent*) override { touch(); }
    void pressedOutside() override { touch(); }
    void backKeyPressed() override { touch(); }

private:
    // Told on the next frame: the scanner closes the pop-up in its handler.
    void touch()
    {
        callLater(this, [this] {
            if (m_touched)
                m_touched();
        });
    }

    QVideoWidget* m_video;
    std::function<void()> m_touched;
};

// Shows the camera in a pop-up and decodes its frames. A non-null m_camera is what counts as a
// running preview; the camera and the session have no parent and belong to this object from
// startPreview to stopPreview.
class DesktopBarcodeScanner : public BarcodeScanner
{
public:
    DesktopBarcodeScanner(QList<QCameraDevice> devices, QObject* parent)
        : BarcodeScanner(parent)
        , m_devices(std::move(devices))
    {
    }

    ~DesktopBarcodeScanner() override { stopPreview(); }

    bool startPreview(const QString& cameraName) override
    {
        // A second start keeps the running camera, even when it names another one.
        if (m_camera)
            return true;
        MainWindow* window = MainWindow::instance();
        const QCameraDevice device = DesktopBarcodeScannerFacility::cameraFor(cameraName, m_devices);
        if (!window || device.isNull())
            return false;
        m_camera = new QCamera(device);
        m_session = new QMediaCaptureSession;
        m_session->setCamera(m_camera);
        // A touch is delivered later than the press, when the scanner may already be stopped or
        // deleted; the guarded pointer and the running check cover both.
        QPointer<DesktopBarcodeScanner> self(this);
        m_popup = new PreviewPopup(window, [self] {
            if (self && self->isPreviewRunning())
                Q_EMIT self->previewTouched();
        });
        m_session->setVideoOutput(m_popup->video());
        QObject::connect(m_popup->video()->videoSink(), &QVideoSink::videoFrameChanged, this,
                         [this](const QVideoFrame& frame) { onFrame(frame); });
        QObject::connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
            if (error == QCamera::NoError)
                return;
            stopPreview();
            Q_EMIT failed(text);
        });
        m_camera->start();
        m_popup->open(window, true);
        m_clock.start();
        return true;
    }

    bool isPreviewRunning() const override { return m_camera != nullptr; }

    void stopPreview() override
    {
        // May be called repeatedly, since each pointer is cleared once its object is gone. The
        // session is deleted before the camera and the video widget it connects. The pop-up may
        // have been destroyed with its window, hence the QPointer check, and is deleted later
        // because its own handler may still be running.
        detachDecoder();
        if (m_camera)
            m_camera->stop();
        delete m_session;
        m_session = nullptr;
        delete m_camera;
        m_camera = nullptr;
        if (m_popup) {
            if (m_popup->isOpen())
                m_popup->close(false);
            m_popup->deleteLater();
            m_popup = nullptr;
        }
    }

private:
    // A few frames a second are enough to find a code held to the camera,
    // and leave the UI thread free in between.
    static constexpr int kDecodeIntervalMs = 200;

    void onFrame(const QVideoFrame& frame)
    {
        if (!isDecoderAttached() || !frame.isValid())
            return;
        // The flag lets the very first frame through without waiting for the clock started with
        // the preview. With frames every 33 ms and one decoded at 0, those up to 198 ms are
        // skipped and the one at 231 ms is decoded.
        if (m_decodedOnce && m_clock.elapsed() < kDecodeIntervalMs)
            return;
        // Restarted before decoding, so the decoding time counts towards the interval: after 150
        // ms of work, 50 ms remain.
        m_clock.restart();
        m_decodedOnce = true;
        const BarcodeResult result = decodeBarcode(frame.toImage(), symbologies(), cameraOrientation());
        // Nothing filters repeats: a code held in view is reported again for each frame it is read
        // from, so a listener that wants it once must stop or detach.
        if (result.isValid())
            Q_EMIT decoded(result.text);
    }

    QList<QCameraDevice> m_devices;
    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
    QPointer<PreviewPopup> m_popup;
    QElapsedTimer m_clock;
    bool m_decodedOnce = false;
};

} // namespace

DesktopBarcodeScannerFacility::DesktopBarcodeScannerFacility(QObject* parent)
    : DesktopBarcodeScannerFacility(DeviceSource(), parent)
{
}

// An empty source is replaced by Qt's own list of video inputs; a given one can supply a different
// list.
DesktopBarcodeScannerFacility::DesktopBarcodeScannerFacility(DeviceSource devices, QObject* parent)
    : BarcodeScannerFacility(parent)
    , m_devices(devices ? std::move(devices) : DeviceSource([] { return QMediaDevices::videoInputs(); }))
{
}

bool DesktopBarcodeScannerFacility::isSupported() const
{
    // The source is asked on each call, so a camera plugged in later counts, whereas a scanner
    // keeps the list it was created with.
    return !m_devices().isEmpty();
}

// Falls back in steps: the camera asked for, then the default one, then the first. "back" on a
// machine whose cameras report no position therefore gives the default camera; only an empty list
// gives a null device. Any other name must equal a device's id or description exactly.
QCameraDevice DesktopBarcodeScannerFacility::cameraFor(const QString& name, const QList<QCameraDevice>& devices)
{
    if (devices.isEmpty())
        return {};
    auto byPosition = [&devices](QCameraDevice::Position position) {
        for (const QCameraDevice& device : devices) {
            if (device.position() == position)
                return device;
        }
        return QCameraDevice();
    };
    QCameraDevice found;
    if (name == QLatin1String("back"))
        found = byPosition(QCameraDevice::BackFace);
    else if (name == QLatin1String("front"))
        found = byPosition(QCameraDevice::FrontFace);
    else {
        for (const QCameraDevice& device : devices) {
            if (QString::fromUtf8(device.id()) == name || device.description() == name) {
                found = device;
                break;
            }
        }
    }
    if (!found.isNull())
        return found;
    for (const QCameraDevice& device : devices) {
        if (device.isDefault())
            return device;
    }
    return devices.first();
}

BarcodeScanner* DesktopBarcodeScannerFacility::makeScanner()
{
    return new DesktopBarcodeScanner(m_devices(), this);
}

// Installation ----------------------------------------------------------------------

namespace {

// The guarded pointer turns null when the installed facility is destroyed, and barcodeScanner()
// then returns to the default one.
QPointer<BarcodeScannerFacility>& installedFacility()
{
    static QPointer<BarcodeScannerFacility> installed;
    return installed;
}

QPointer<BarcodeScannerFacility>& defaultFacility()
{
    static QPointer<BarcodeScannerFacility> made;
    return made;
}

bool& autoOrientsFlag()
{
    static bool flag = true;
    return flag;
}

} // namespace

BarcodeScannerFacility& barcodeScanner()
{
    if (installedFacility())
        return *installedFacility();
    if (!defaultFacility()) {
        auto* made = new DesktopBarcodeScannerFacility;
        // Parented to the application object so that it is deleted with it, which also clears the
        // guarded pointer.
        made->setParent(QCoreApplication::instance());
        defaultFacility() = made;
    }
    return *defaultFacility();
}

void setBarcodeScanner(BarcodeScannerFacility* facility)
{
    // Ownership stays with the caller. Null brings back the default facility, and scanners already
    // created are not affected.
    installedFacility() = facility;
}

bool autoOrients()
{
    return autoOrientsFlag();
}

void setAutoOrients(bool enabled)
{
    autoOrientsFlag() = enabled;
}

} // namespace platform
