// Barcode scanning: the decoder that every camera frame goes through, fed
// with barcodes drawn by zxing's writer, and the scan button driven through
// the fake scanner facility (decoded text, a touch on the preview, a device
// without a scanner, a preview that does not open, Android's camera turn).

#include "EngineFixtures.h"
#include "Main.h"
#include "PlatformFixtures.h"
#include "components/SearchInput.h"
#include "components/ZBarScanButton.h"
#include "PlatformFakes.h"
#include "platform/BarcodeScanner.h"
#include "platform/CallLater.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTransform>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

using platform::BarcodeResult;
using platform::Symbology;

// QTest::addColumn and QFETCH store the format in a QVariant, which needs this declaration. The
// macro has to stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)

namespace {

// A barcode as zxing's writer draws it, black on white.
QImage barcodeImage(ZXing::BarcodeFormat format, const QString& text, int width, int height)
{
    ZXing::MultiFormatWriter writer(format);
    // The blank border around the symbol. Readers find a code by the quiet zone at its edges, so a
    // barcode drawn flush with the image border may not decode.
    writer.setMargin(12);
    // QR texts may hold characters beyond Latin-1, such as the U+2013 dash in the UTF-8 row. The
    // other formats are only given plain ASCII here.
    if (format == ZXing::BarcodeFormat::QRCode)
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), width, height);
    // The size comes from the matrix and not from the arguments, because the writer may return a
    // larger matrix when the symbol does not fit the requested size.
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return image;
}

QImage qrImage(const QString& text)
{
    return barcodeImage(ZXing::BarcodeFormat::QRCode, text, 240, 240);
}

// A tap only schedules the scan, so tests call this after a click before they look for a scanner.
void frame()
{
    testsupport::runFrames(1);
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so each row
// starts with a fresh facility, input and button. Only the engine app is shared by the whole run.
class TestAppsScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_app = new testsupport::EngineApp;
    }

    void cleanupTestCase()
    {
        delete m_app;
    }

    void init()
    {
        m_facility = new platform::FakeBarcodeScannerFacility(true);
        platform::setBarcodeScanner(m_facility);
        // A process-wide flag that a scan switches off and its end switches on again. It is set
        // here so that a test which stopped half way cannot pass its state on.
        platform::setAutoOrients(true);
        m_input = new SearchInput;
        m_button = new ZBarScanButton;
        m_app->put(m_input);
        m_app->put(m_button);
        m_button->setInputControl(m_input);
    }

    void cleanup()
    {
        // The button goes first: destroyed during a scan, it releases its scanner, and for that
        // the facility must still exist. The facility is uninstalled before it is deleted, so the
        // global pointer never refers to a dead object.
        delete m_button;
        delete m_input;
        platform::setBarcodeScanner(nullptr);
        delete m_facility;
        testsupport::flushDeletes();
    }

    // The decoder ---------------------------------------------------------------

    void decodesGeneratedBarcodes_data()
    {
        QTest::addColumn<ZXing::BarcodeFormat>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("formatName");
        QTest::newRow("QR code") << ZXing::BarcodeFormat::QRCode << "https://example.com/p?id=42" << 240 << 240
                                 << "QRCode";
        QTest::newRow("QR code, UTF-8") << ZXing::BarcodeFormat::QRCode << QStringLiteral("Stra\u00dfe 7 \u2013 B")
                                        << 240 << 240 << "QRCode";
        QTest::newRow("Code 128") << ZXing::BarcodeFormat::Code128 << "PROD-0042" << 320 << 90 << "Code128";
        // The last digit must be the valid check digit. Here the odd places add up to 17 and the
        // even ones to 22, so 17 + 3 * 22 = 83, and 7 is missing to 90.
        QTest::newRow("EAN-13") << ZXing::BarcodeFormat::EAN13 << "5901234123457" << 300 << 90 << "EAN-13";
        QTest::newRow("Data Matrix") << ZXing::BarcodeFormat::DataMatrix << "LOT 2024/17" << 160 << 160
                                     << "DataMatrix";
    }

    void decodesGeneratedBarcodes()
    {
        QFETCH(ZXing::BarcodeFormat, format);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, formatName);
        const QImage image = barcodeImage(format, text, width, height);
        const BarcodeResult result = platform::decodeBarcode(image);
        // Checked before the text, so a code that was not found at all fails differently from one
        // that was misread.
        QVERIFY(result.isValid());
        QCOMPARE(result.text, text);
        QCOMPARE(result.format, formatName);
    }

    void decodesFramesTurnedByTheCamera()
    {
        const QImage upright = barcodeImage(ZXing::BarcodeFormat::Code128, QStringLiteral("BIN-A-07"), 320, 90);
        // A camera mounted at 90 degrees delivers the picture turned the other way.
        const QImage turned = upright.transformed(QTransform().rotate(-90));
        QCOMPARE(platform::decodeBarcode(turned, platform::allSymbologies(), 90).text, QStringLiteral("BIN-A-07"));
        // A colour frame (the camera's format) reads the same.
        QCOMPARE(platform::decodeBarcode(qrImage(QStringLiteral("x1")).convertToFormat(QImage::Format_ARGB32)).text,
                 QStringLiteral("x1"));
    }

    void readsOnlyTheEnabledSymbologies()
    {
        const QImage qr = qrImage(QStringLiteral("only QR"));
        QVERIFY(!platform::decodeBarcode(qr, Symbology::Code128).isValid());
        // An empty set of symbologies means that nothing is read; it does not fall back to all of
        // them.
        QVERIFY(!platform::decodeBarcode(qr, {}).isValid());
        QCOMPARE(platform::decodeBarcode(qr, Symbology::QRCode | Symbology::EAN13).text, QStringLiteral("only QR"));
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(!platform::decodeBarcode(blank).isValid());
        // A null image gives an invalid result just as a blank one does, so callers need only
        // check isValid().
        QVERIFY(!platform::decodeBarcode(QImage()).isValid());
    }

    // The facility ------------------------------------------------------------------

    void oneScannerAtATime()
    {
        platform::BarcodeScanner* first = m_facility->createScanner();
        QVERIFY(first);
        // The facility hands out a second scanner only after release() on the first; until then
        // createScanner() returns null.
        QVERIFY(!m_facility->createScanner());
        QVERIFY(!first->attachDecoder()); // no preview yet
        QVERIFY(first->startPreview(QStringLiteral("back")));
        QVERIFY(first->attachDecoder());
        first->release();
        QVERIFY(m_facility->createScanner());
        m_facility->setSupported(false);
        // The scanner is released first, so that the null below comes from the missing support and
        // not from a scanner still in use.
        m_facility->scanner()->release();
        QVERIFY(!m_facility->createScanner());
    }

    void desktopWithoutCameraIsUnsupported()
    {
        // The camera list comes from the function passed in, so an empty list stands for a device
        // without cameras whatever the test machine has.
        platform::DesktopBarcodeScannerFacility none([] { return QList<QCameraDevice>(); });
        QVERIFY(!none.isSupported());
        QVERIFY(!none.createScanner());
        QVERIFY(platform::DesktopBarcodeScannerFacility::cameraFor(QStringLiteral("back"), {}).isNull());

        platform::setBarcodeScanner(&none);
        m_button->click();
        frame();
        QVERIFY(!m_button->isScanning());
        QVERIFY(platform::autoOrients());
        // The local facility dies at the end of this function, so the shared one has to be
        // installed again before that.
        platform::setBarcodeScanner(m_facility);
    }

    // The scan button -----------------------------------------------------------------

    void decodedTextFillsTheInput()
    {
        m_input->setText(QStringLiteral("typed before"));
        // QLineEdit emits textEdited for edits by the user but not for setText(), so a count of
        // zero shows that the decoded text was set by the program.
        QSignalSpy edits(m_input, &QLineEdit::textEdited);
        QSignalSpy searches(m_input, &SearchInput::searchRequest);
        m_button->click();
        // The scan starts on the next frame.
        QVERIFY(m_button->isScanning());
        // isScanning() is already true at the tap although no scanner exists yet; the state covers
        // the gap until the next frame.
        QCOMPARE(m_facility->scannerCount(), 0);
        frame();
        platform::FakeBarcodeScanner* scanner = m_facility->scanner();
        QVERIFY(scanner);
        QCOMPARE(scanner->previewCameras(), QStringList{QStringLiteral("back")});
        QCOMPARE(scanner->symbologies(), platform::allSymbologies());
        QVERIFY(scanner->isDecoderAttached());
        QCOMPARE(scanner->cameraOrientation(), 0);
        QVERIFY(!platform::autoOrients());

        scanner->read(QStringLiteral("4006381333931"));
        QCOMPARE(m_input->text(), QStringLiteral("4006381333931"));
        QCOMPARE(edits.count(), 0);
        // A decoded text must not arm the input's delayed search. The wait further down outlasts
        // that delay by 100 ms, so the search count of zero means something.
        QVERIFY(!m_input->isTimerRunning());
        QVERIFY(scanner->isReleased());
        QCOMPARE(scanner->stopCount(), 1);
        QVERIFY(!m_button->isScanning());
        QVERIFY(platform::autoOrients());
        // Later reads of the released scanner reach nobody.
        scanner->read(QStringLiteral("again"));
        QCOMPARE(m_input->text(), QStringLiteral("4006381333931"));
        QTest::qWait(SearchInput::kDelayMs + 100);
        QCOMPARE(searches.count(), 0);

        // The next tap scans with a new scanner.
        testsupport::flushDeletes();
        m_button->click();
        frame();
        QCOMPARE(m_facility->scannerCount(), 2);
        QVERIFY(m_facility->scanner() && m_facility->scanner() != scanner);
    }

    void aCodeHeldToTheCameraIsDecoded()
    {
        m_app->tap(m_button);
        frame();
        platform::FakeBarcodeScanner* scanner = m_facility->scanner();
        QVERIFY(scanner);
        // Unlike read(), which supplies the text directly, this hands over only a picture, so the
        // text in the input must come from decoding it.
        scanner->show(barcodeImage(ZXing::BarcodeFormat::Code128, QStringLiteral("SHELF-12"), 320, 90));
        QCOMPARE(m_input->text(), QStringLiteral("SHELF-12"));
        QVERIFY(!m_button->isScanning());
    }

    void touchingThePreviewKeepsTheInput()
    {
        m_input->setText(QStringLiteral("kept"));
        m_button->click();
        frame();
        platform::FakeBarcodeScanner* scanner = m_facility->scanner();
        QVERIFY(scanner);
        scanner->touchPreview();
        QCOMPARE(m_input->text(), QStringLiteral("kept"));
        QVERIFY(scanner->isReleased());
        QVERIFY(!scanner->isPreviewRunning());
        QVERIFY(!m_button->isScanning());
        QVERIFY(platform::autoOrients());
    }

    void tapsThatDoNothing_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("bound");
        // Each row takes away one condition and keeps the other, so either one alone has to stop
        // the tap.
        QTest::newRow("no scanner on the device") << false << true;
        QTest::newRow("no input bound") << true << false;
    }

    void tapsThatDoNothing()
    {
        QFETCH(bool, supported);
        QFETCH(bool, bound);
        m_facility->setSupported(supported);
        if (!bound)
            m_button->setInputControl(nullptr);
        m_button->click();
        // The tap is refused at once and not in the following frame; the frame after it shows that
        // nothing was scheduled either.
        QVERIFY(!m_button->isScanning());
        frame();
        QCOMPARE(m_facility->scannerCount(), 0);
        QVERIFY(platform::autoOrients());
    }

    void aTapWhileScanningIsIgnored()
    {
        m_button->click();
        // The second tap falls between the first one and its frame, when there is no scanner yet.
        // Two frames run so that a wrongly queued second scan would show up in the count.
        m_button->click();
        frame();
        frame();
        QCOMPARE(m_facility->scannerCount(), 1);
        m_button->click();
        frame();
        QCOMPARE(m_facility->scannerCount(), 1);
        QVERIFY(m_facility->scanner()->isDecoderAttached());
    }

    void aPreviewThatFailsEndsTheScan_data()
    {
        QTest::addColumn<bool>("opens");
        // Here the preview already fails inside frame(), so the scan is over before the test
        // fetches the scanner. In the other row it opens and is made to fail afterwards.
        QTest::newRow("does not open") << false;
        QTest::newRow("stops by itself") << true;
    }

    void aPreviewThatFailsEndsTheScan()
    {
        QFETCH(bool, opens);
        m_input->setText(QStringLiteral("kept"));
        m_facility->setPreviewOpens(opens);
        m_button->click();
        frame();
        platform::FakeBarcodeScanner* scanner = m_facility->scanner();
        QVERIFY(scanner);
        if (opens)
            scanner->failPreview(QStringLiteral("camera gone"));
        // The released scanner can still be asked because its deletion is deferred until
        // flushDeletes(); after that call the pointer must not be used.
        QVERIFY(scanner->isReleased());
        QVERIFY(!m_button->isScanning());
        QVERIFY(platform::autoOrients());
        QCOMPARE(m_input->text(), QStringLiteral("kept"));
        // The next tap gets a scanner again.
        testsupport::flushDeletes();
        // The setting stays with the facility, so without this the second scan of the first row
        // would fail as well.
        m_facility->setPreviewOpens(true);
        m_button->click();
        frame();
        QVERIFY(m_facility->scanner() && m_facility->scanner()->isDecoderAttached());
    }

    void androidTurnsTheCamera()
    {
        // The device, the fakes and the store are declared before the app, so they are in force
        // while it is built and are undone only after it is destroyed.
        testsupport::ScopedDevice android(testsupport::androidDevice());
        testsupport::ScopedServiceFakes fakes;
        testsupport::TemporaryStore store;
        Main app(nullptr, store.path());
        app.start();
        QVERIFY(app.isAndroid());
        m_button->click();
        frame();
        QVERIFY(m_facility->scanner());
        // With the Android app running the scanner gets 90, where a scan without it gets 0 in
        // decodedTextFillsTheInput().
        QCOMPARE(m_facility->scanner()->cameraOrientation(), 90);
        QVERIFY(m_facility->scanner()->isDecoderAttached());
    }

    void aButtonGoneMidScanReleasesItsScanner()
    {
        m_button->click();
        frame();
        // QPointer turns null when its object is deleted, which lets the test tell the immediate
        // release from the later deletion.
        QPointer<platform::FakeBarcodeScanner> scanner = m_facility->scanner();
        QVERIFY(scanner);
        delete m_button;
        // cleanup() deletes this pointer again, which does nothing on null but would be a double
        // delete otherwise.
        m_button = nullptr;
        QVERIFY(scanner->isReleased());
        QVERIFY(platform::autoOrients());
        testsupport::flushDeletes();
        QVERIFY(!scanner);
        QVERIFY(m_facility->createScanner());
    }

private:
    testsupport::EngineApp* m_app = nullptr;
    platform::FakeBarcodeScannerFacility* m_facility = nullptr;
    SearchInput* m_input = nullptr;
    ZBarScanButton* m_button = nullptr;
};

// The class with Q_OBJECT is defined in this .cpp file, so its generated meta-object code has to
// be included below, after the definition.
QTEST_MAIN(TestAppsScan)
#include "tst_apps_scan.moc"
