/*
 * Maps qualified class names to factories and builds objects from them on request. Registration
 * fills one shared hash, which create() searches by exact, case-sensitive name.
 */
#include "platform/ClassRegistry.h"

#include "platform/Logging.h"

namespace platform {

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const QString& qualifiedName, Factory factory)
{
    // Refusing empty factories here lets create() call whatever it finds without a check.
    if (qualifiedName.isEmpty() || !factory) {
        qCWarning(lcUi) << "ClassRegistry: ignored an empty name or factory" << qualifiedName;
        return;
    }
    if (m_factories.contains(qualifiedName))
        qCDebug(lcUi) << "ClassRegistry: replacing the factory of" << qualifiedName;
    m_factories.insert(qualifiedName, std::move(factory));
}

void ClassRegistry::registerTable(std::initializer_list<std::pair<const char*, Factory>> table)
{
    // Entries go in table order, so if a name appears twice the later factory stays.
    for (const auto& entry : table)
        registerClass(QString::fromUtf8(entry.first), entry.second);
}

bool ClassRegistry::unregisterClass(const QString& qualifiedName)
{
    return m_factories.remove(qualifiedName) > 0;
}

bool ClassRegistry::contains(const QString& qualifiedName) const
{
    return m_factories.contains(qualifiedName);
}

QStringList ClassRegistry::names() const
{
    QStringList list = m_factories.keys();
    // QHash keeps no useful order; sorting makes the list the same on each run.
    list.sort();
    return list;
}

QObject* ClassRegistry::create(const QString& qualifiedName, QWidget* parent) const
{
    // constFind() adds no entry for an unknown name.
    const auto it = m_factories.constFind(qualifiedName);
    if (it == m_factories.constEnd()) {
        qCDebug(lcUi) << "ClassRegistry: no class named" << qualifiedName;
        return nullptr;
    }
    return (*it)(parent);
}

void ClassRegistry::reportWrongType(const QString& name, QObject* object, const char* wanted) const
{
    // Reads the object's class name, so createAs() must call this before deleting it.
    qCWarning(lcUi) << "ClassRegistry:" << name << "made a" << object->metaObject()->className()
                            << "where a" << wanted << "was wanted";
}

} // namespace platform
