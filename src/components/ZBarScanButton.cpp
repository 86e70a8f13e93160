/*
 * Runs a one-shot barcode scan for a bound line edit, tracked by m_pending and m_scanner. onTap()
 * marks the scan as pending, startScanning() trades that mark for a live scanner, and the
 * scanner's signals lead to endScan(), as do the start steps that fail. Rotation goes off before
 * the scanner is made, so each path that gives the scanner up has to turn it on again.
 */
#include "components/ZBarScanButton.h"

#include "Main.h"
#include "platform/BarcodeScanner.h"
#include "platform/CallLater.h"
#include "platform/ClassRegistry.h"
#include "platform/Resources.h"
#include "platform/Units.h"

ZBarScanButton::ZBarScanButton(QWidget* parent)
    : BaseButton(parent)
{
    setObjectName(QStringLiteral("scanBtn"));
    if (platform::ClassRegistry::instance().contains(QString::fromLatin1(defaultSkinClass)))
        setSkinClass(QString::fromLatin1(defaultSkinClass));
    setIcon(QIcon(QStringLiteral(":/apps/scan.svg")));
    setIconSize(QSize(platform::dpi(32), platform::dpi(24)));
    setAccessibleName(platform::resources::getString(QStringLiteral("scan.button")));
    setFixedSize(platform::dpi(52), platform::dpi(42));
    connect(this, &BaseButton::clicked, this, &ZBarScanButton::onTap);
}

ZBarScanButton::~ZBarScanButton()
{
    // Ends a scan still open at destruction; unlike endScan(), this emits no scanningChanged().
    if (m_scanner) {
        m_scanner->disconnect(this);
        m_scanner->release();
        platform::setAutoOrients(true);
    }
}

void ZBarScanButton::setInputControl(QLineEdit* input)
{
    if (input == m_inputControl)
        return;
    m_inputControl = input;
    Q_EMIT inputControlChanged();
}

void ZBarScanButton::onTap()
{
    // isScanning() also covers the pending frame, so a quick second tap does not queue another
    // start.
    if (!platform::barcodeScanner().isSupported() || !m_inputControl || isScanning())
        return;
    m_pending = true;
    Q_EMIT scanningChanged();
    platform::callLater(this, [this] { startScanning(); });
}

void ZBarScanButton::startScanning()
{
    // A direct call has no pending mark. After a tap scanningChanged() has already been emitted
    // and isScanning() stays true as the scanner takes over, so the signal is emitted below only
    // when wasPending is false.
    const bool wasPending = m_pending;
    m_pending = false;
    if (m_scanner) {
        if (wasPending)
            Q_EMIT scanningChanged();
        return;
    }
    platform::setAutoOrients(false);
    platform::BarcodeScanner* scanner = platform::barcodeScanner().createScanner();
    if (!scanner) {
        // The facility serves one scanner at a time (or none at all).
        platform::setAutoOrients(true);
        Q_EMIT scanningChanged();
        return;
    }
    m_scanner = scanner;
    connect(scanner, &platform::BarcodeScanner::decoded, this, &ZBarScanButton::onDecoded);
    connect(scanner, &platform::BarcodeScanner::previewTouched, this, &ZBarScanButton::endScan);
    connect(scanner, &platform::BarcodeScanner::failed, this, &ZBarScanButton::endScan);
    scanner->setConfig(platform::Symbology::QRCode, true);
    scanner->setConfig(platform::allSymbologies(), true);
    if (!wasPending)
        Q_EMIT scanningChanged();
    // A failure reported both by signal and by return value ends the scan once, because endScan()
    // returns early when m_scanner is null.
    if (!scanner->startPreview(QStringLiteral("back"))) {
        endScan();
        return;
    }
    Main* app = Main::instance();
    if (app && app->isAndroid())
        scanner->setCameraOrientation(90);
    if (!scanner->attachDecoder())
        endScan();
}

void ZBarScanButton::onDecoded(const QString& text)
{
    if (!m_scanner)
        return;
    // Disconnecting first keeps a second result from replacing the text while setText() runs its
    // handlers.
    disconnect(m_scanner, &platform::BarcodeScanner::decoded, this, &ZBarScanButton::onDecoded);
    if (m_inputControl)
        m_inputControl->setText(text);
    endScan();
}

void ZBarScanButton::endScan()
{
    platform::BarcodeScanner* scanner = m_scanner;
    if (!scanner)
        return;
    // Cleared before the calls below, so a re-entrant endScan() does nothing and listeners of
    // scanningChanged() read isScanning() as false.
    m_scanner = nullptr;
    scanner->disconnect(this);
    scanner->stopPreview();
    scanner->release();
    platform::setAutoOrients(true);
    Q_EMIT scanningChanged();
}
