#pragma once

#include "platform/Resources.h"

#include <QString>

namespace inventorytexts {

// The text of a key of the string bundle.
inline QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

} // namespace inventorytexts
