#pragma once

#include "components/MobileInputBase.h"

#include <QImage>
#include <QMetaObject>

class BaseButton;
class BusyIndicatorWithStatus;
class QLabel;

// The field widget of a binary field: shows the field's content as a
// picture and replaces it with a photo from the camera (cameraBtn) or a
// picture chosen from the picture library (selectImageBtn), through the
// platform's CameraCapture and PictureBrowser. downloadBtn and shareBtn do
// nothing.
//
// `data` holds the Base64 text of the file's bytes as the server sends it,
// or false. Setting it redraws the picture on the next frame: a value that
// decodes (Base64, then an image file; line breaks in the text are allowed)
// is shown, an empty one (false, null, "") shows no picture, and anything
// else leaves the picture as it was.
//
// A new picture: the file the camera or the library gives is loaded on the
// next frame (a file that does not load changes nothing) and shown; on the
// frame after, its pixels, at the file's resolution, are encoded as a
// 24-bit RGB PNG (no alpha), whose standard Base64 text becomes `data`
// without dataChange; the widget is then modified. No change() is raised,
// so no on_change runs for a new picture. A cancelled or failed capture
// changes nothing.
//
// Each time it is shown the widget disables cameraBtn on a device without
// camera capture and selectImageBtn on one that cannot browse its
// pictures; both are disabled while isReadonly.
class MobileImageInput : public MobileInputBase
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components::MobileImageInput";

    explicit MobileImageInput(QWidget* parent = nullptr);
    ~MobileImageInput() override;

    void setData(const QJsonValue& value) override;

    QLabel* img() const { return m_img; }
    BaseButton* cameraBtn() const { return m_cameraBtn; }
    BaseButton* selectImageBtn() const { return m_selectImageBtn; }
    BaseButton* downloadBtn() const { return m_downloadBtn; }
    BaseButton* shareBtn() const { return m_shareBtn; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }

    // The picture shown; null while there is none.
    QImage picture() const { return m_picture; }

    // The standard Base64 text of image as a 24-bit RGB PNG; "" for a null
    // image.
    static QString encodePng(const QImage& image);

    // The picture's text (base64) as the field takes it.
    QJsonValue serverValue() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateButtons();
    void showValue(const QJsonValue& value);
    void showPicture(const QImage& image);
    void takePhoto();
    void choosePicture();
    void stopListening();
    void fileArrived(const QString& filePath);
    void encode();
    void layoutStage();

    QWidget* m_stage;
    QLabel* m_img;
    QWidget* m_buttons;
    BaseButton* m_cameraBtn;
    BaseButton* m_selectImageBtn;
    BaseButton* m_downloadBtn;
    BaseButton* m_shareBtn;
    BusyIndicatorWithStatus* m_busyIndicator;
    QImage m_picture;
    QMetaObject::Connection m_outcome[3];
};
