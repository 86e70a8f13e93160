// The image widget: a binary field's Base64 shown as a picture, replaced
// from a picture file or the camera and saved as PNG Base64 text; the
// platform's camera and picture browser behind it.

#include "DemoErpFixture.h"
#include "EngineFixtures.h"
#include "ErpFixture.h"

#include "components/BusyIndicatorWithStatus.h"
#include "components/MobileImageInput.h"
#include "components/buttons/BaseButton.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "PlatformFakes.h"
#include "platform/CameraCapture.h"
#include "platform/PictureBrowser.h"

#include <QFile>
#include <QFileDialog>
#include <QJsonValue>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

using testsupport::EngineApp;
using testsupport::runFrames;

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(ODOO_FIXTURES_DIR "/images/") + name;
}

QString demoImage(const QString& name)
{
    return QStringLiteral(ODOO_DEMO_DATA_DIR "/files/images/") + name;
}

// A file that cannot be opened gives a null string and no failure here. The tests notice it later,
// when the widget filled from it does not reach the picture size they expect. The text has no line
// breaks, which the row with broken lines below depends on.
QString base64Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll().toBase64());
}

// The camera and the picture library of the test, installed for its
// lifetime.
struct Devices
{
    // The flags are what the fakes answer when asked whether they are supported. The members are
    // built before this body runs and destroyed after the destructor's body, so the registered
    // pointers stay valid for as long as they are set.
    explicit Devices(bool camera = true, bool pictures = true)
        : cam(camera)
        , browser(pictures)
    {
        platform::setCameraCapture(&cam);
        platform::setPictureBrowser(&browser);
    }
    ~Devices()
    {
        platform::setCameraCapture(nullptr);
        platform::setPictureBrowser(nullptr);
    }
    platform::FakeCameraCapture cam;
    platform::FakePictureBrowser browser;
};

// What a PNG's header says: width, height, bit depth, colour type.
struct PngHeader
{
    bool valid = false;
    quint32 width = 0, height = 0;
    int bitDepth = 0, colourType = -1;
};

// Reads the fixed start of a PNG by offset: 8 bytes of signature, the chunk length at 8, IHDR at
// 12, width at 16, height at 20, bit depth at 24 and colour type at 25. That makes 26 bytes the
// least it can read; anything shorter or different comes back with valid false.
PngHeader pngHeader(const QByteArray& bytes)
{
    PngHeader h;
    if (!bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)) || bytes.size() < 26 || bytes.mid(12, 4) != "IHDR")
        return h;
    h.valid = true;
    h.width = qFromBigEndian<quint32>(bytes.constData() + 16);
    h.height = qFromBigEndian<quint32>(bytes.constData() + 20);
    h.bitDepth = quint8(bytes.at(24));
    h.colourType = quint8(bytes.at(25));
    return h;
}

} // namespace

class TestEngineImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every data row too, so objects waiting for deletion from one row are
    // gone before the next starts.
    void cleanup() { testsupport::flushDeletes(); }

    // The expected size tells three outcomes apart: the size of the new picture, 96 x 96 when the
    // value cannot be read and the earlier photo stays, and 0 x 0 when the value means an empty
    // field.
    void fillShowsThePicture_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QSize>("shown"); // of the earlier 96 x 96 photo when it stays
        const QString logo = base64Of(demoImage("company_logo.png"));
        QString broken = logo;
        // The first break goes in at 76; after that the step is 77, because the break just
        // inserted takes a place itself: 76, 153, 230. size() is read again on each turn and so
        // covers the growing text.
        for (int i = 76; i < broken.size(); i += 77)
            broken.insert(i, QLatin1Char('\n'));
        QTest::newRow("Base64 of a PNG") << QJsonValue(logo) << QSize(64, 64);
        QTest::newRow("broken into lines of 76") << QJsonValue(broken) << QSize(64, 64);
        QTest::newRow("Base64 of a JPEG") << QJsonValue(base64Of(fixture("photo.jpg"))) << QSize(48, 32);
        QTest::newRow("no Base64") << QJsonValue("not*base64!") << QSize(96, 96);
        QTest::newRow("Base64 of no picture") << QJsonValue(QString::fromLatin1(QByteArray("plain words").toBase64()))
                                              << QSize(96, 96);
        QTest::newRow("a number") << QJsonValue(12) << QSize(96, 96);
        // An empty field shows none, not the picture of the record before.
        QTest::newRow("false") << QJsonValue(false) << QSize(0, 0);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QSize(0, 0);
        QTest::newRow("empty") << QJsonValue("") << QSize(0, 0);
    }
    // Fills the widget twice: the first photo is there so that a value which is ignored can be
    // told from one which clears the picture.
    void fillShowsThePicture()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QSize, shown);
        EngineApp app;
        Devices devices;
        MobileImageInput widget;
        app.put(&widget);
        QVERIFY(widget.picture().isNull());
        widget.setData(base64Of(demoImage("employee_marc.png")));
        runFrames();
        QCOMPARE(widget.picture().size(), QSize(96, 96));
        QVERIFY(!widget.img()->pixmap().isNull());

        QSignalSpy dataChange(&widget, &MobileInputBase::dataChange);
        widget.setData(value);
        QCOMPARE(widget.picture().size(), QSize(96, 96)); // redrawn on the next frame
        runFrames();
        QCOMPARE(widget.picture().size(), shown);
        // data() gives back the value exactly as it was set, even a number or text that made no
        // picture, so an unreadable value is kept rather than replaced.
        QCOMPARE(widget.data(), value);
        QCOMPARE(dataChange.count(), 1);
        QVERIFY(!widget.isModified());
    }

    void emptyFieldShowsNothing()
    {
        EngineApp app;
        Devices devices;
        MobileImageInput widget;
        app.put(&widget);
        widget.setData(false);
        runFrames();
        QVERIFY(widget.picture().isNull());
        QVERIFY(widget.img()->pixmap().isNull());
        QVERIFY(widget.height() >= 300 && widget.height() <= 400);
    }

    // A picture file or a photo becomes a 24-bit PNG of the file's size,
    // in Base64, without raising change.
    void newPictureIsSavedAsPngBase64_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("file");
        QTest::newRow("picture file with alpha") << "pictures" << fixture("photo_alpha.png");
        QTest::newRow("picture file, JPEG") << "pictures" << fixture("photo.jpg");
        QTest::newRow("camera photo") << "camera" << fixture("photo.jpg");
    }
    void newPictureIsSavedAsPngBase64()
    {
        QFETCH(QString, source);
        QFETCH(QString, file);
        EngineApp app;
        Devices devices;
        MobileImageInput widget;
        OdooViewLoad loader;
        widget.setOeViewLoader(&loader);
        app.put(&widget);
        widget.setData(base64Of(demoImage("employee_marc.png")));
        widget.setIsModified(false);
        runFrames();
        QSignalSpy change(&widget, &MobileInputBase::change);
        QSignalSpy dataChange(&widget, &MobileInputBase::dataChange);

        if (source == "camera") {
            QVERIFY(widget.cameraBtn()->isEnabled());
            app.tap(widget.cameraBtn());
            runFrames();
            QCOMPARE(devices.cam.captureCount(), 1);
            QVERIFY(devices.cam.isCapturing());
            devices.cam.finish(file);
        } else {
            QVERIFY(widget.selectImageBtn()->isEnabled());
            app.tap(widget.selectImageBtn());
            runFrames();
            QCOMPARE(devices.browser.browseCount(), 1);
            devices.browser.choose(file);
        }
        // From here both sources take the same path: the outcome has arrived with a file path, one
        // frame loads the file and shows it, the next encodes it. Between the two frames picture()
        // is already new while isModified() is still false.
        QVERIFY(widget.busyIndicator()->isVisible());
        runFrames(); // the load
        QImage expected(file);
        QVERIFY(!expected.isNull());
        QCOMPARE(widget.picture().size(), expected.size());
        QVERIFY(!widget.isModified());
        runFrames(); // the encoding

        QVERIFY(widget.isModified());
        // Marking the widget modified reaches the loader it was given, which is how a form learns
        // of the new picture although no change signal is raised.
        QVERIFY(loader.isDataModified());
        QVERIFY(!widget.busyIndicator()->isVisible());
        QCOMPARE(change.count(), 0);
        QCOMPARE(dataChange.count(), 0);
        QVERIFY(widget.data().isString());
        // With this option a character outside the Base64 alphabet fails the decoding instead of
        // being skipped, so line breaks in the widget's text would show up as an invalid header
        // below.
        const QByteArray png = QByteArray::fromBase64(widget.data().toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        const PngHeader header = pngHeader(png);
        QVERIFY(header.valid);
        QCOMPARE(QSize(int(header.width), int(header.height)), expected.size());
        QCOMPARE(header.bitDepth, 8);
        QCOMPARE(header.colourType, 2); // RGB, no alpha
        // The pixels are the file's, on an opaque ground.
        const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB888);
        // Both sides are brought to RGB888 because QImage's comparison counts a different pixel
        // format as a difference.
        QCOMPARE(decoded, expected.convertToFormat(QImage::Format_RGB888));
        // encodePng() has to give the same text as the widget's own encoding; pickedPictureIsSaved
        // builds its expected value with it.
        QCOMPARE(widget.data().toString(), MobileImageInput::encodePng(expected));
        runFrames(2);
        QCOMPARE(change.count(), 0);

        // The next value given replaces the picture.
        widget.setData(base64Of(demoImage("company_logo.png")));
        runFrames();
        QCOMPARE(widget.picture().size(), QSize(64, 64));
    }

    // In a form: a record's photo shows, a picked one is what the form
    // saves, and the server keeps it.
    void pickedPictureIsSaved_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("8.0") << "8.0";
    }
    // Goes the whole way: read record 3 from the fixture server, fill the form, pick a picture,
    // save, read the record again. The same steps run for both server versions in the table.
    void pickedPictureIsSaved()
    {
        QFETCH(QString, version);
        EngineApp app;
        Devices devices;
        testsupport::DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooViewLoad loader;
        loader.load("hr.employee");
        QVERIFY(testsupport::waitIdle(loader));
        OdooField* field = loader.fields()->at(loader.fieldNames().indexOf("image_medium"));
        QVERIFY(field);
        QCOMPARE(field->type(), QStringLiteral("binary"));
        auto* widget = new MobileImageInput;
        widget->setOeViewLoader(&loader);
        widget->setOeFieldInfo(field);
        widget->setOeName("image_medium");
        // The loader has to know the widget before updateData() is called, for it hands the
        // record's values to its widgets and collects the modified ones under their names.
        loader.addFieldWidget(widget);
        app.put(widget);

        OdooDatasetGet get;
        get.get("hr.employee", QJsonArray(), 3);
        QVERIFY(testsupport::waitIdle(get));
        loader.updateData(get.resultObject());
        runFrames();
        QCOMPARE(widget->picture(), QImage(demoImage("employee_marc.png")));
        QCOMPARE(loader.getModifiedData(), QJsonObject());

        app.tap(widget->selectImageBtn());
        runFrames();
        devices.browser.choose(fixture("photo_alpha.png"));
        runFrames(2);
        const QString png = MobileImageInput::encodePng(QImage(fixture("photo_alpha.png")));
        QCOMPARE(loader.getModifiedData(), (QJsonObject{{"image_medium", png}}));

        OdooDatasetSave save;
        save.save("hr.employee", 3, loader.getModifiedData());
        QVERIFY(testsupport::waitIdle(save));
        QCOMPARE(save.status(), QStringLiteral("Saved"));
        get.get("hr.employee", QJsonArray(), 3);
        QVERIFY(testsupport::waitIdle(get));
        QCOMPARE(get.resultObject().value("image_medium"), QJsonValue(png));
        // A record whose photo is false shows none and sends nothing.
        loader.updateData(QJsonObject{{"id", 4}, {"image_medium", false}});
        runFrames();
        QVERIFY(widget->picture().isNull());
        QVERIFY(widget->img()->pixmap().isNull());
        // The picked picture made the field modified; filling the form with the next record has to
        // drop that, or record 4 would be sent the photo of record 3.
        QCOMPARE(loader.getModifiedData(), QJsonObject());
    }

    // Nothing changes when the camera is cancelled or fails, or the file
    // does not load.
    void failedPicturesChangeNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("camera cancelled") << "cancel";
        QTest::newRow("camera failed") << "fail";
        QTest::newRow("browser cancelled") << "browserCancel";
        QTest::newRow("file that does not load") << "badFile";
        QTest::newRow("file that is not there") << "noFile";
    }
    void failedPicturesChangeNothing()
    {
        QFETCH(QString, how);
        EngineApp app;
        Devices devices;
        MobileImageInput widget;
        app.put(&widget);
        const QString before = base64Of(demoImage("employee_marc.png"));
        widget.setData(before);
        widget.setIsModified(false);
        runFrames();

        if (how == "cancel" || how == "fail") {
            app.tap(widget.cameraBtn());
            runFrames();
            if (how == "cancel")
                devices.cam.cancel();
            else
                devices.cam.fail("the camera broke");
        } else {
            app.tap(widget.selectImageBtn());
            runFrames();
            // badFile picks this test's own source, a file that exists but holds no image; noFile
            // picks a path with nothing behind it. The two have to end alike.
            if (how == "browserCancel")
                devices.browser.cancel();
            else if (how == "badFile")
                devices.browser.choose(QStringLiteral(ODOO_FIXTURES_DIR "/../tst_engine_image.cpp"));
            else
                devices.browser.choose(fixture("nowhere.png"));
        }
        runFrames(3);
        QCOMPARE(widget.data(), QJsonValue(before));
        QCOMPARE(widget.picture().size(), QSize(96, 96));
        QVERIFY(!widget.isModified());
        QVERIFY(!widget.busyIndicator()->isVisible());

        // The widget no longer listens: a later outcome of another capture
        // is not its own.
        devices.cam.capture(nullptr);
        // photo.jpg is a good picture: a connection left from the earlier tap would load it,
        // change the data and mark the widget modified.
        devices.cam.finish(fixture("photo.jpg"));
        runFrames(3);
        QVERIFY(!widget.isModified());
        QCOMPARE(widget.data(), QJsonValue(before));
    }

    void readonlyAndCameralessButtons()
    {
        EngineApp app;
        Devices devices(false, true);
        MobileImageInput widget;
        app.put(&widget);
        runFrames();
        QVERIFY(!widget.cameraBtn()->isEnabled());
        QVERIFY(widget.selectImageBtn()->isEnabled());
        app.tap(widget.cameraBtn());
        widget.cameraBtn()->click();
        runFrames(2);
        QCOMPARE(devices.cam.captureCount(), 0);

        widget.setIsReadonly(true);
        QVERIFY(!widget.selectImageBtn()->isEnabled());
        widget.selectImageBtn()->click();
        runFrames(2);
        QCOMPARE(devices.browser.browseCount(), 0);

        // Each showing asks the device again.
        devices.cam.setSupported(true);
        // Readonly is lifted first, since it keeps the picture button off whatever the device
        // answers. Then hide() and show() make the widget ask again, so the camera made supported
        // a moment ago enables its button.
        widget.setIsReadonly(false);
        widget.hide();
        widget.show();
        QVERIFY(widget.cameraBtn()->isEnabled());
        QVERIFY(widget.selectImageBtn()->isEnabled());
        devices.browser.setSupported(false);
        widget.hide();
        widget.show();
        QVERIFY(!widget.selectImageBtn()->isEnabled());
    }

    // A desktop without a video input: the camera says it is unsupported
    // and a capture fails at once, without a pop-up.
    void desktopWithoutCameraIsUnsupported()
    {
        EngineApp app;
        // The device list comes from a function, here one giving an empty list, so the result does
        // not depend on the machine the test runs on.
        platform::DesktopCameraCapture camera([] { return QList<QCameraDevice>(); });
        QVERIFY(!camera.isSupported());
        QSignalSpy failed(&camera, &platform::CameraCapture::failed);
        QSignalSpy captured(&camera, &platform::CameraCapture::captured);
        QSignalSpy canceled(&camera, &platform::CameraCapture::canceled);
        // The failure is reported a frame later, not from inside capture(): the count is 0 right
        // after the call and 1 after the event loop has run, so a caller may still connect after
        // calling.
        camera.capture(&app.window());
        QVERIFY(!camera.isCapturing());
        QCOMPARE(failed.count(), 0);
        runFrames();
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.first().at(0).toString().isEmpty());
        QCOMPARE(captured.count() + canceled.count(), 0);

        // The widget on such a desktop offers no camera.
        platform::setCameraCapture(&camera);
        MobileImageInput widget;
        app.put(&widget);
        QVERIFY(!widget.cameraBtn()->isEnabled());
        // The registered pointer is to a local object and has to be cleared before that object is
        // destroyed at the end of the function.
        platform::setCameraCapture(nullptr);
    }

    // The desktop picture browser is a file dialog that does not block.
    void desktopBrowserUsesAFileDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("a file chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void desktopBrowserUsesAFileDialog()
    {
        QFETCH(bool, accept);
        EngineApp app;
        platform::DesktopPictureBrowser browser;
        QVERIFY(browser.isSupported());
        QSignalSpy chosen(&browser, &platform::PictureBrowser::chosen);
        QSignalSpy canceled(&browser, &platform::PictureBrowser::canceled);
        browser.browse(&app.window());
        // browse() has returned with the dialog open.
        QVERIFY(browser.isBrowsing());
        QFileDialog* dialog = browser.dialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        browser.browse(&app.window()); // ignored while open
        QCOMPARE(browser.dialog(), dialog);
        if (accept) {
            // Qt's own dialog is used so that selectFile() and accept() act on its widgets, which
            // a system dialog would not let the test drive.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->selectFile(fixture("photo.jpg"));
            // accept() is protected in QFileDialog and public in QDialog, so the cast makes the
            // call possible; being virtual, it still runs QFileDialog's version, which emits the
            // chosen file.
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
        // No event loop turn lies between the closing and these checks, so the browser has to pass
        // the outcome on directly, and as exactly one of the two signals.
        QCOMPARE(chosen.count(), accept ? 1 : 0);
        QCOMPARE(canceled.count(), accept ? 0 : 1);
        // QFileInfo compares the files meant, so another spelling of the same path still matches.
        if (accept)
            QCOMPARE(QFileInfo(chosen.first().at(0).toString()), QFileInfo(fixture("photo.jpg")));
        QVERIFY(!browser.isBrowsing());
        testsupport::flushDeletes();
    }
};

QTEST_MAIN(TestEngineImage)
#include "tst_engine_image.moc"
