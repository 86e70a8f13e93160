#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

namespace platform {

// Creates objects from their qualified class name ("co.velmarik.views::HomeView",
// "co.velmarik.icons.light.business146"). The registry is filled from explicit
// tables (see ClassTables.h); an unknown name gives null, never a crash.
class ClassRegistry
{
public:
    using Factory = std::function<QObject*(QWidget* parent)>;

    static ClassRegistry& instance();

    // Registers (or replaces) the factory of one name.
    void registerClass(const QString& qualifiedName, Factory factory);
    // Registers a table of names and factories, as a subsystem's table function does.
    void registerTable(std::initializer_list<std::pair<const char*, Factory>> table);
    // Removes a name; true when it was registered.
    bool unregisterClass(const QString& qualifiedName);

    bool contains(const QString& qualifiedName) const;
    QStringList names() const;

    // A new object of the class, or null for an unknown name (or a factory that
    // gives null). The parent is handed to the factory.
    QObject* create(const QString& qualifiedName, QWidget* parent = nullptr) const;

    // A new object of the class as T, or null when the name is unknown or the
    // class is not a T (an object of another type is destroyed at once).
    template<class T>
    T* createAs(const QString& qualifiedName, QWidget* parent = nullptr) const
    {
        QObject* object = create(qualifiedName, parent);
        if (!object)
            return nullptr;
        if (T* typed = qobject_cast<T*>(object))
            return typed;
        reportWrongType(qualifiedName, object, T::staticMetaObject.className());
        delete object;
        return nullptr;
    }

private:
    ClassRegistry() = default;
    void reportWrongType(const QString& name, QObject* object, const char* wanted) const;

    QHash<QString, Factory> m_factories;
};

// The usual factory of a class whose constructor takes its parent.
template<class T>
ClassRegistry::Factory factoryOf()
{
    return [](QWidget* parent) -> QObject* { return new T(parent); };
}

} // namespace platform
