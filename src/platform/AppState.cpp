/*
 * Keeps the process-wide pointer to the installed application state, along with the locale and
 * documents folder helpers that work without one.
 */
#include "platform/AppState.h"

#include "BuildSettings.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

namespace platform {

namespace {

AppState* g_state = nullptr;

QString& documentsOverride()
{
    static QString path;
    return path;
}

} // namespace

AppState* appState()
{
    return g_state;
}

void setAppState(AppState* state)
{
    g_state = state;
}

void applyLocaleStyle(const QString& style)
{
    // Only QLocale objects default-constructed after this call follow the new style; existing ones
    // keep theirs.
    QLocale::setDefault(QLocale(style));
    if (g_state)
        g_state->setLocaleStyle(style);
}

QString documentsFolder()
{
    QString folder = documentsOverride();
    if (folder.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        folder = QDir(documents).filePath(QString::fromUtf8(BuildSettings::appName));
    }
    // Runs on every call, so a folder deleted meanwhile, or an overriding one, is created too.
    QDir().mkpath(folder);
    return folder;
}

void setDocumentsFolder(const QString& path)
{
    documentsOverride() = path;
}

} // namespace platform
