#pragma once

#include <QString>
#include <QStringList>

// The "resources" string bundle: the visible texts of the app, looked up by
// key. They are Qt ID-based translations: each area has its own file
// resources/translations/<area>_<locale>.ts, compiled into :/i18n/<area>_<locale>.qm.
namespace platform::resources {

// Installs the translations of the chain: for each locale in order (most
// preferred first, "fr_FR" or "fr-FR"), every :/i18n/<area>_<locale>.qm
// there is. "en_US" is the fallback: it is added at the end when the chain
// lacks it. The translations of an earlier chain are removed. Needs the
// application object.
void setLocaleChain(const QStringList& locales);

// The chain in force, normalised ("fr_FR"), with the fallback; {"en_US"}
// until setLocaleChain is called.
QStringList localeChain();

// The text of key in the first locale of the chain that has it; key itself
// when none does. Installs the default chain when none was set.
QString getString(const QString& key);

} // namespace platform::resources
