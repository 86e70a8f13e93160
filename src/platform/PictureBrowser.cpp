/*
 * Lets the user pick one image through a file dialog and reports the result by signal.
 * pictureBrowser() hands out the installed browser, or else a default made on demand; both sit in
 * static QPointers, so a destroyed browser reads as null and the next lookup moves on. In the
 * desktop browser m_dialog doubles as the busy flag: browse() sets it and the outcome handlers
 * clear it.
 */
#include "platform/PictureBrowser.h"

#include "platform/MainWindow.h"
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace platform {

DesktopPictureBrowser::~DesktopPictureBrowser()
{
    if (m_dialog) {
        // Disconnecting first keeps the deletion from calling a handler on an object that is being
        // destroyed.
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
    // With the formats png and jpg the pattern part reads "(*.png *.jpg)".
    const QString filter =
        resources::getString(QStringLiteral("relations.pictures.filter")) + QStringLiteral(" (") + patterns.join(u' ') + u')';

    m_dialog = new QFileDialog(window, resources::getString(QStringLiteral("relations.pictures.title")),
                               QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), filter);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QFileDialog* dialog = m_dialog;
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog](const QString& file) {
        if (m_dialog != dialog)
            return;
        // Cleared before the signal, so a slot sees isBrowsing() false and may call browse() again
        // at once.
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

namespace {

QPointer<PictureBrowser>& installedBrowser()
{
    static QPointer<PictureBrowser> browser;
    return browser;
}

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
