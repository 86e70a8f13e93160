#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace platform {

// The platform's share sheet: hands a text and a file to another app.
class ShareService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void share(const QString& text, const QUrl& file) = 0;
};

// A desktop has no share sheet: sharing does nothing.
class DesktopShareService : public ShareService
{
    Q_OBJECT

public:
    using ShareService::ShareService;

    void share(const QString& text, const QUrl& file) override;
};

} // namespace platform
