#pragma once

#include "components/buttons/BaseButton.h"
#include "platform/BarcodeScanner.h"

#include <QLineEdit>
#include <QPointer>

// A small button that reads one barcode with the rear camera and puts the
// decoded text into its text input, `inputControl`.
//
// A tap does nothing on a device without a barcode scanner or while no
// input is bound, and nothing while a scan is open; otherwise
// startScanning() runs on the next frame: automatic rotation goes off, a
// scanner is made, QR codes and then every symbology are enabled, the rear
// camera's preview opens (turned by 90 degrees on Android) and the decoder
// is attached. A decoded text replaces the input's whole text as a
// program would set it (no edit signal, so a search input does not start
// its delayed search); a touch on the preview leaves the input as it was.
// Either way, and when the preview fails or does not open, the preview
// stops, the scanner is released and automatic rotation comes back on.
//
// Its default skin is BorderlessNavigationButtonSkin, used once that skin
// class is registered; 52 by 42 units.
class ZBarScanButton : public BaseButton
{
    Q_OBJECT
    Q_PROPERTY(QLineEdit* inputControl READ inputControl WRITE setInputControl NOTIFY inputControlChanged)
    Q_PROPERTY(bool scanning READ isScanning NOTIFY scanningChanged)

public:
    static constexpr const char* className = "components::ZBarScanButton";
    static constexpr const char* defaultSkinClass = "co.velmarik.skins::BorderlessNavigationButtonSkin";

    explicit ZBarScanButton(QWidget* parent = nullptr);
    ~ZBarScanButton() override;

    QLineEdit* inputControl() const { return m_inputControl; }
    void setInputControl(QLineEdit* input);

    // From the deferred start of a scan to its end.
    bool isScanning() const { return m_pending || m_scanner; }
    // The scanner of the scan in progress; null between scans.
    platform::BarcodeScanner* scanner() const { return m_scanner; }

    void startScanning();

Q_SIGNALS:
    void inputControlChanged();
    void scanningChanged();

private:
    void onTap();
    void onDecoded(const QString& text);
    void endScan();

    QPointer<QLineEdit> m_inputControl;
    QPointer<platform::BarcodeScanner> m_scanner;
    bool m_pending = false;
};
