#pragma once

#include <QCameraDevice>
#include <QFlags>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace platform {

// The barcode symbologies a scanner can read.
enum class Symbology : quint32 {
    Aztec = 1u << 0,
    Codabar = 1u << 1,
    Code39 = 1u << 2,
    Code93 = 1u << 3,
    Code128 = 1u << 4,
    DataBar = 1u << 5,
    DataBarExpanded = 1u << 6,
    DataMatrix = 1u << 7,
    EAN8 = 1u << 8,
    EAN13 = 1u << 9,
    ITF = 1u << 10,
    MaxiCode = 1u << 11,
    PDF417 = 1u << 12,
    QRCode = 1u << 13,
    UPCA = 1u << 14,
    UPCE = 1u << 15,
    MicroQRCode = 1u << 16,
};
Q_DECLARE_FLAGS(Symbologies, Symbology)
Q_DECLARE_OPERATORS_FOR_FLAGS(Symbologies)

// Every symbology at once.
Symbologies allSymbologies();

// One barcode read from a picture: its text and the name of its symbology
// ("QRCode", "Code128", ...). No format means nothing was read.
struct BarcodeResult
{
    QString text;
    QString format;
    bool isValid() const { return !format.isEmpty(); }
};

// Reads the first barcode of the given symbologies in a picture, turned by
// orientation degrees (0, 90, 180 or 270) first. Every frame of the
// camera scanner goes through here. No symbology reads nothing.
BarcodeResult decodeBarcode(const QImage& image, Symbologies symbologies = allSymbologies(), int orientation = 0);

// One barcode scanner: a camera preview with a decoder on it. Made by the
// facility (BarcodeScannerFacility::createScanner), one at a time.
//
// Use: choose the symbologies (setConfig), open the preview of a camera
// (startPreview("back") for the rear one, at the facility's own place and
// size), optionally turn the camera (setCameraOrientation), then attach the
// decoder (refused without a running preview). decoded(text) follows each
// barcode read; previewTouched() a touch on the preview; failed() a preview
// that stopped by itself. stopPreview() ends the preview and the decoding;
// release() gives the scanner back to the facility, which then serves a new
// one (the object is deleted later).
class BarcodeScanner : public QObject
{
    Q_OBJECT

public:
    explicit BarcodeScanner(QObject* parent = nullptr);
    ~BarcodeScanner() override;

    // Enables or disables symbologies (all none at first).
    void setConfig(Symbologies symbologies, bool enabled);
    Symbologies symbologies() const { return m_symbologies; }

    // False when the preview could not be opened.
    virtual bool startPreview(const QString& camera) = 0;
    virtual bool isPreviewRunning() const = 0;
    virtual void stopPreview() = 0;

    // The camera's orientation in degrees (0 at first).
    void setCameraOrientation(int degrees);
    int cameraOrientation() const { return m_orientation; }

    // False (and nothing attached) without a running preview.
    bool attachDecoder();
    bool isDecoderAttached() const { return m_decoderAttached; }

    void release();
    bool isReleased() const { return m_released; }

Q_SIGNALS:
    void decoded(const QString& text);
    void previewTouched();
    void failed(const QString& message);

protected:
    // The preview stopped: the decoder goes with it.
    void detachDecoder() { m_decoderAttached = false; }

private:
    Symbologies m_symbologies;
    int m_orientation = 0;
    bool m_decoderAttached = false;
    bool m_released = false;
};

// The device's barcode-scanner facility: a support test and the one
// scanner it serves at a time.
class BarcodeScannerFacility : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() const = 0;
    // A new scanner, owned by the facility; null on a device without
    // support and while an earlier scanner is alive (not released).
    BarcodeScanner* createScanner();
    // The scanner alive now; null when none is.
    BarcodeScanner* activeScanner() const { return m_active; }

protected:
    virtual BarcodeScanner* makeScanner() = 0;

private:
    QPointer<BarcodeScanner> m_active;
};

// Qt Multimedia with zxing-cpp: supported when the device has a camera.
// The preview is a modal pop-up over the main window showing the camera's
// picture; a press on the picture, outside the pop-up or the back key is a
// touch on the preview. Frames are decoded on the UI thread, a few a
// second. The cameras come from QMediaDevices unless the facility is made
// with another source of them.
class DesktopBarcodeScannerFacility : public BarcodeScannerFacility
{
    Q_OBJECT

public:
    using DeviceSource = std::function<QList<QCameraDevice>()>;

    explicit DesktopBarcodeScannerFacility(QObject* parent = nullptr);
    DesktopBarcodeScannerFacility(DeviceSource devices, QObject* parent = nullptr);

    bool isSupported() const override;

    // The camera a name stands for: "back" the first rear camera, "front"
    // the first front one (either else the default camera), any other name
    // the camera of that id or description, else the default one. A null
    // device when there is no camera.
    static QCameraDevice cameraFor(const QString& name, const QList<QCameraDevice>& devices);

protected:
    BarcodeScanner* makeScanner() override;

private:
    DeviceSource m_devices;
};

// The scanner facility the app uses: the one installed with
// setBarcodeScanner, else a DesktopBarcodeScannerFacility made on first use
// and owned by the application object. The caller of the setter keeps the
// object alive while it is installed; nullptr restores the default.
BarcodeScannerFacility& barcodeScanner();
void setBarcodeScanner(BarcodeScannerFacility* facility);

// Whether the application turns with the device's orientation (true at
// first). A scan switches it off while the preview is open. A desktop has
// no orientation sensor: the flag is kept and changes nothing else.
bool autoOrients();
void setAutoOrients(bool enabled);

} // namespace platform
