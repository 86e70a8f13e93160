/*
 * Keeps one process-wide table from host class names to skin class names, which a lookup by type
 * searches from the most derived class upwards.
 */
#include "platform/Theme.h"

#include <QHash>
#include <QMetaObject>

namespace platform {
namespace {
// Built on the first call, so entries set during static initialisation find it ready.
QHash<QString, QString>& table()
{
    static QHash<QString, QString> entries;
    return entries;
}
} // namespace

QString Theme::skinClassFor(const QString& hostClass)
{
    return table().value(hostClass);
}

QString Theme::skinClassFor(const QMetaObject* hostType)
{
    // A base class's entry serves its subclasses until a nearer class gets its own.
    for (const QMetaObject* type = hostType; type; type = type->superClass()) {
        const auto it = table().constFind(QString::fromLatin1(type->className()));
        if (it != table().constEnd())
            return *it;
    }
    return {};
}

void Theme::setSkinClass(const QString& hostClass, const QString& skinClass)
{
    if (skinClass.isEmpty())
        table().remove(hostClass);
    else
        table().insert(hostClass, skinClass);
}

void Theme::setSkinClasses(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    for (const auto& entry : entries)
        setSkinClass(QString::fromUtf8(entry.first), QString::fromUtf8(entry.second));
}

void Theme::clear()
{
    table().clear();
}

} // namespace platform
