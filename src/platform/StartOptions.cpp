/*
 * Looks an option up on the command line first, then in the environment, and reads one such option
 * as milliseconds.
 */
#include "platform/StartOptions.h"

#include <QtGlobal>

namespace platform {
namespace {
int parseMs(const QString& text)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    // " 500 " gives 500; "-5", "1.5", empty text and a number too large for int give -1.
    return ok && ms >= 0 ? ms : -1;
}
} // namespace

std::optional<QString> startOption(const QStringList& arguments, const QString& name, const char* environmentVariable)
{
    // Starts at 1 because the first argument is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == name)
            return i + 1 < arguments.size() ? std::optional<QString>(arguments.at(i + 1)) : std::nullopt;
        if (arg.startsWith(name + QLatin1Char('=')))
            return arg.mid(name.size() + 1);
    }
    if (environmentVariable && qEnvironmentVariableIsSet(environmentVariable))
        return qEnvironmentVariable(environmentVariable);
    return std::nullopt;
}

int quitAfterMs(const QStringList& arguments)
{
    const auto value = startOption(arguments, QStringLiteral("--quit-after"), "ODOO_QUIT_AFTER_MS");
    return value ? parseMs(*value) : -1;
}

} // namespace platform
