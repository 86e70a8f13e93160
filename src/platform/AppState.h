#pragma once

#include <QJsonValue>
#include <QString>

class OdooSessionAuthenticate;

namespace platform {

// What the services ask of the running application, without knowing the
// application object: the current session, the platform facts, the view
// cache and the locale style. The application object installs itself for
// its lifetime (setAppState); while none is installed, a service starts
// without a session, the platform is neither iOS nor Android and no view is
// cached.
class AppState
{
public:
    virtual OdooSessionAuthenticate* oeAuth() const = 0;
    virtual bool isIos() const = 0;
    virtual bool isAndroid() const = 0;
    // The view of the oldest cache entry with these keys; null when none has them.
    virtual QJsonValue getViewFromCache(const QString& model, quint32 view_id, const QString& view_type) const = 0;
    virtual void setViewToCache(const QString& model, quint32 view_id, const QString& view_type,
                                const QJsonValue& view) = 0;
    // The locale style the formatters now follow (applyLocaleStyle).
    virtual void setLocaleStyle(const QString& style) = 0;

protected:
    ~AppState() = default;
};

// The installed application state; null when there is none.
AppState* appState();
// Installs state (not owned); null removes it.
void setAppState(AppState* state);

// Sets the default locale of the formatters to style ("en-US") and tells
// the installed application state.
void applyLocaleStyle(const QString& style);

// The app's own folder inside the user's documents folder, where reports,
// attachments and chart pictures go (created when missing). Tests may point
// it elsewhere; an empty path restores the default.
QString documentsFolder();
void setDocumentsFolder(const QString& path);

} // namespace platform
