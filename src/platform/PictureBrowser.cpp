/*
 * Opens a picture chooser and reports its outcome by signal, either with a real file dialog or
 * with a fake that is driven by hand. Callers reach one through pictureBrowser(), which prefers
 * the installed object and otherwise makes a desktop one. Both clear their browsing state before
 * they emit the outcome, so a handler may call browse() again at once.
 */
#include "platform/PictureBrowser.h"

#include "platform/CallLater.h"
#include "platform/MainWindow.h"
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace platform {

DesktopPictureBrowser::~DesktopPictureBrowser()
{
    // Disconnecting first lets the dialog go without chosen() or canceled() coming from a
    // half-destroyed browser.
    if (m_dialog) {
        m_dialog->disconnect(this);
        delete m_dialog;
    }
}

void DesktopPictureBrowser::browse(QWidget* owner)
{
    if (m_dialog)
        return;
    QWidget* window = owner ? owner->window() : MainWindow::instance();
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // With png and jpg as the formats, the part added after the resource text is "(*.png *.jpg)".
    const QString filter =
        resources::getString(QStringLiteral("relations.pictures.filter")) + QStringLiteral(" (") + patterns.join(u' ') + u')';

    m_dialog = new QFileDialog(window, resources::getString(QStringLiteral("relations.pictures.title")),
                               QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), filter);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The handlers compare this copy with m_dialog, so a late signal from a dialog that has
    // already ended cannot end a newer one.
    QFileDialog* dialog = m_dialog;
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog](const QString& file) {
        if (m_dialog != dialog)
            return;
        m_dialog = nullptr;
        Q_EMIT chosen(file);
    });
    connect(dialog, &QFileDialog::rejected, this, [this, dialog] {
        if (m_dialog != dialog)
            return;
        m_dialog = nullptr;
        Q_EMIT canceled();
    });
    // Window-modal, returns at once.
    dialog->open();
}

FakePictureBrowser::FakePictureBrowser(bool supported, QObject* parent)
    : PictureBrowser(parent)
    , m_supported(supported)
{
}

void FakePictureBrowser::browse(QWidget*)
{
    if (m_browsing)
        return;
    ++m_browseCount;
    // m_browsing stays false here, so choose() and cancel() do nothing for this request, though it
    // is counted.
    if (!m_supported) {
        callLater(this, [this] { Q_EMIT canceled(); });
        return;
    }
    m_browsing = true;
}

void FakePictureBrowser::choose(const QString& filePath)
{
    if (!m_browsing)
        return;
    m_browsing = false;
    Q_EMIT chosen(filePath);
}

void FakePictureBrowser::cancel()
{
    if (!m_browsing)
        return;
    m_browsing = false;
    Q_EMIT canceled();
}

namespace {

QPointer<PictureBrowser>& installedBrowser()
{
    static QPointer<PictureBrowser> browser;
    return browser;
}

// Becomes null when the application object deletes the browser, and the next pictureBrowser() then
// makes a new one.
QPointer<PictureBrowser>& defaultBrowser()
{
    static QPointer<PictureBrowser> browser;
    return browser;
}

} // namespace

PictureBrowser& pictureBrowser()
{
    if (installedBrowser())
        return *installedBrowser();
    if (!defaultBrowser())
        defaultBrowser() = new DesktopPictureBrowser(QCoreApplication::instance());
    return *defaultBrowser();
}

void setPictureBrowser(PictureBrowser* browser)
{
    installedBrowser() = browser;
}

} // namespace platform
