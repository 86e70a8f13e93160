/*
 * Shows a binary field as a picture and lets the user replace it from the camera or the picture
 * library. A fill runs from Base64 text to bytes to m_picture, one frame after setData; a new
 * picture runs the other way, from file to m_picture to PNG text, in steps a frame apart.
 * m_picture keeps the full resolution, and layoutStage derives the scaled pixmap from it whenever
 * the picture or the size changes. The camera and browser services are shared, so the widget
 * listens to them only between its own request and the outcome, with the connections kept in
 * m_outcome.
 */
#include "components/MobileImageInput.h"

#include "components/BusyIndicatorWithStatus.h"
#include "components/buttons/BaseButton.h"
#include "platform/CallLater.h"
#include "platform/CameraCapture.h"
#include "platform/PictureBrowser.h"
#include "platform/Resources.h"
#include "platform/JsonValue.h"
#include "platform/Units.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The bytes a Base64 text stands for; false when it is no Base64. Line
// breaks and other blanks (6.1 servers break the text every 76 characters)
// are not part of it.
bool decodeBase64(const QString& text, QByteArray* bytes)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        // A character outside ASCII becomes '!', which is no Base64 letter, so the strict decoding
        // below fails. Merely cutting it to a byte could turn it into a valid letter: U+0141 would
        // become 0x41, an 'A'.
        if (!c.isSpace())
            compact.append(char(c.unicode() < 0x80 ? c.unicode() : '!'));
    }
    // Blanks alone would decode to zero bytes without an error, so they are turned down here.
    if (compact.isEmpty())
        return false;
    // Without the abort flag, wrong characters would be skipped and the rest decoded into other
    // bytes.
    auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *bytes = std::move(*result);
    return true;
}

} // namespace

MobileImageInput::MobileImageInput(QWidget* parent)
    : MobileInputBase(parent)
    , m_stage(new QWidget(this))
    , m_img(new QLabel(m_stage))
    , m_buttons(new QWidget(m_stage))
    , m_cameraBtn(new BaseButton(m_buttons))
    , m_selectImageBtn(new BaseButton(m_buttons))
    , m_downloadBtn(new BaseButton(m_buttons))
    , m_shareBtn(new BaseButton(m_buttons))
    , m_busyIndicator(new BusyIndicatorWithStatus(m_stage))
{
    using platform::resources::getString;
    m_img->setObjectName(QStringLiteral("img"));
    m_cameraBtn->setObjectName(QStringLiteral("cameraBtn"));
    m_selectImageBtn->setObjectName(QStringLiteral("selectImageBtn"));
    m_downloadBtn->setObjectName(QStringLiteral("downloadBtn"));
    m_shareBtn->setObjectName(QStringLiteral("shareBtn"));
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    m_cameraBtn->setLabel(getString(QStringLiteral("relations.image.camera")));
    m_selectImageBtn->setLabel(getString(QStringLiteral("relations.image.pictures")));
    m_downloadBtn->setLabel(getString(QStringLiteral("relations.image.download")));
    m_shareBtn->setLabel(getString(QStringLiteral("relations.image.share")));

    m_img->setAlignment(Qt::AlignCenter);
    m_img->setMinimumSize(1, 1);
    // The label ignores its pixmap's size hint. Otherwise the pixmap, itself scaled to the label,
    // would in turn drive the label's size in the layout.
    m_img->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_img->setAccessibleName(getString(QStringLiteral("relations.image.picture")));
    textLabel()->hide();

    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(platform::dpi(6));
    for (BaseButton* button : {m_cameraBtn, m_selectImageBtn, m_downloadBtn, m_shareBtn})
        row->addWidget(button, 1);
    auto* stageColumn = new QVBoxLayout(m_stage);
    stageColumn->setContentsMargins(0, 0, 0, 0);
    stageColumn->setSpacing(platform::dpi(6));
    stageColumn->addWidget(m_img, 1);
    stageColumn->addWidget(m_buttons, 0);
    // The indicator is in no layout, as it lies over the picture; layoutStage gives it its place.
    m_busyIndicator->hide();

    // The stage goes between the value row and the hint.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(2, m_stage, 1);

    setMinimumHeight(platform::dpi(300));
    setMaximumHeight(platform::dpi(400));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    connect(m_cameraBtn, &BaseButton::clicked, this, [this] {
        if (!isReadonly())
            platform::callLater(this, [this] { takePhoto(); });
    });
    connect(m_selectImageBtn, &BaseButton::clicked, this, [this] {
        if (!isReadonly())
            platform::callLater(this, [this] { choosePicture(); });
    });
    connect(this, &MobileInputBase::isReadonlyChanged, this, &MobileImageInput::updateButtons);
}

MobileImageInput::~MobileImageInput()
{
    // Drops the connections while this class's members still exist; the QObject destructor would
    // do so only after they are gone.
    stopListening();
}

void MobileImageInput::setData(const QJsonValue& value)
{
    MobileInputBase::setData(value);
    platform::callLater(this, [this, value] { showValue(value); });
}

void MobileImageInput::showValue(const QJsonValue& value)
{
    // Empty is told apart from unreadable: an empty value clears the picture, while the returns
    // further down leave the one already shown.
    if (!jsonv::truthy(value)) {
        // An empty field shows no picture (not the one of the record before).
        showPicture(QImage());
        return;
    }
    if (!value.isString())
        return;
    QByteArray bytes;
    if (!decodeBase64(value.toString(), &bytes))
        return;
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return;
    showPicture(image);
}

void MobileImageInput::showPicture(const QImage& image)
{
    m_picture = image;
    layoutStage();
}

void MobileImageInput::layoutStage()
{
    if (m_picture.isNull()) {
        m_img->clear();
    } else {
        // The box is in logical pixels and never larger than the picture, so a small picture is
        // not blown up. For a 4000x3000 picture in a 400x200 label at ratio 2, the box of 400x200
        // becomes 800x400 device pixels, and keeping the aspect gives 533x400.
        const QSize box = m_img->size().boundedTo(m_picture.size());
        const qreal ratio = m_img->devicePixelRatioF();
        QPixmap pixmap = QPixmap::fromImage(
            m_picture.scaled(box * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // Tells the label that the pixmap is in device pixels; without it the picture would be
        // drawn twice as large at ratio 2.
        pixmap.setDevicePixelRatio(ratio);
        m_img->setPixmap(pixmap);
    }
    const QSize busy = m_busyIndicator->sizeHint();
    m_busyIndicator->setGeometry(QRect(QPoint((m_stage->width() - busy.width()) / 2,
                                              (m_stage->height() - busy.height()) / 2),
                                       busy));
    m_busyIndicator->raise();
}

void MobileImageInput::updateButtons()
{
    // Support is asked for at each show and each change of isReadonly, so the constructor need not
    // know the device.
    m_cameraBtn->setEnabled(!isReadonly() && platform::cameraCapture().isSupported());
    m_selectImageBtn->setEnabled(!isReadonly() && platform::pictureBrowser().isSupported());
}

void MobileImageInput::showEvent(QShowEvent* event)
{
    MobileInputBase::showEvent(event);
    updateButtons();
}

void MobileImageInput::resizeEvent(QResizeEvent* event)
{
    MobileInputBase::resizeEvent(event);
    // Scales again from m_picture, not from the pixmap shown, so repeated resizing costs no
    // detail.
    layoutStage();
}

void MobileImageInput::takePhoto()
{
    platform::CameraCapture& camera = platform::cameraCapture();
    // The readonly state may have changed in the frame since the click. A capture already running
    // may belong to another widget, and connecting now would bring its file here.
    if (isReadonly() || !camera.isSupported() || camera.isCapturing())
        return;
    // Clears connections left from an earlier request, so that one file cannot arrive twice. The
    // new ones are made before capture() so that no outcome is missed.
    stopListening();
    m_outcome[0] = connect(&camera, &platform::CameraCapture::captured, this, &MobileImageInput::fileArrived);
    m_outcome[1] = connect(&camera, &platform::CameraCapture::canceled, this, &MobileImageInput::stopListening);
    m_outcome[2] = connect(&camera, &platform::CameraCapture::failed, this, &MobileImageInput::stopListening);
    camera.capture(this);
}

void MobileImageInput::choosePicture()
{
    platform::PictureBrowser& browser = platform::pictureBrowser();
    if (isReadonly() || !browser.isSupported() || browser.isBrowsing())
        return;
    stopListening();
    m_outcome[0] = connect(&browser, &platform::PictureBrowser::chosen, this, &MobileImageInput::fileArrived);
    // Two outcomes are connected here; the third slot stays an empty connection, which
    // stopListening may disconnect without effect.
    m_outcome[1] = connect(&browser, &platform::PictureBrowser::canceled, this, &MobileImageInput::stopListening);
    browser.browse(this);
}

void MobileImageInput::stopListening()
{
    for (QMetaObject::Connection& connection : m_outcome) {
        disconnect(connection);
        connection = {};
    }
}

void MobileImageInput::fileArrived(const QString& filePath)
{
    stopListening();
    m_busyIndicator->setBusy(true);
    m_busyIndicator->show();
    layoutStage();
    // Loading waits a frame so that the indicator can be painted first, and encoding waits another
    // so that the new picture is seen before the slow part starts.
    platform::callLater(this, [this, filePath] {
        QImageReader reader(filePath);
        const QImage image = reader.read();
        if (image.isNull()) {
            m_busyIndicator->setBusy(false);
            m_busyIndicator->hide();
            return;
        }
        showPicture(image);
        platform::callLater(this, [this] { encode(); });
    });
}

void MobileImageInput::encode()
{
    if (m_picture.isNull())
        return;
    // writeData is used in place of setData, which would decode the text just made and draw the
    // same picture again.
    writeData(encodePng(m_picture));
    setIsModified(true);
    m_busyIndicator->setBusy(false);
    m_busyIndicator->hide();
}

QString MobileImageInput::encodePng(const QImage& image)
{
    if (image.isNull())
        return QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // RGB888 has no alpha channel, so transparency is lost here. The Base64 text is a third longer
    // than the file: 300 bytes give 400 characters, without line breaks.
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

QJsonValue MobileImageInput::serverValue() const
{
    return dataAsServerText();
}
