#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

struct QMetaObject;

namespace platform {

// The one table that maps host classes to skin classes. Host classes are
// named by their C++ class name as Qt's meta-object system spells it
// ("platform::Button"); skin classes by their name in the class registry.
// A host whose class (and whose base classes) have no entry has no skin.
class Theme
{
public:
    // The entry for exactly this host class, or "".
    static QString skinClassFor(const QString& hostClass);
    // The entry of the nearest class in the host's inheritance chain, or "".
    static QString skinClassFor(const QMetaObject* hostType);

    // Sets the skin of a host class; an empty skin class removes the entry.
    static void setSkinClass(const QString& hostClass, const QString& skinClass);
    static void setSkinClasses(std::initializer_list<std::pair<const char*, const char*>> table);

    static void clear();
};

} // namespace platform
