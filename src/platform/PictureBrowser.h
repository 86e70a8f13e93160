#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace platform {

// The device's picture library: lets the user choose one picture.
//
// browse(owner) opens the browser over the window of owner and returns at
// once; it ends with exactly one of chosen(file) or canceled(). On a device
// that cannot browse its pictures (isSupported() false) browse() cancels on
// the next frame. A browse asked for while one is open is ignored.
class PictureBrowser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() const = 0;
    virtual void browse(QWidget* owner) = 0;
    // True from browse() until its outcome.
    virtual bool isBrowsing() const = 0;

Q_SIGNALS:
    void chosen(const QString& filePath);
    void canceled();
};

// A desktop's file dialog over the pictures folder, for the image files Qt
// can read, opened window-modal without blocking (QFileDialog::open).
class DesktopPictureBrowser : public PictureBrowser
{
    Q_OBJECT

public:
    using PictureBrowser::PictureBrowser;
    ~DesktopPictureBrowser() override;

    bool isSupported() const override { return true; }
    void browse(QWidget* owner) override;
    bool isBrowsing() const override { return m_dialog != nullptr; }

    // The dialog while it is open (null otherwise).
    QFileDialog* dialog() const { return m_dialog; }

private:
    QPointer<QFileDialog> m_dialog;
};

// The picture library the app uses: the one installed with
// setPictureBrowser, else a DesktopPictureBrowser made on first use and
// owned by the application object. The caller of the setter keeps the
// object alive while it is installed; nullptr restores the default.
PictureBrowser& pictureBrowser();
void setPictureBrowser(PictureBrowser* browser);

} // namespace platform
