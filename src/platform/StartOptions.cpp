/*
 * Looks for the option on the command line first and in the environment second, and puts whichever
 * text it finds through one parser.
 */
#include "platform/StartOptions.h"

#include <QtGlobal>

namespace platform {
namespace {
int parseMs(const QString& text)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    return ok && ms >= 0 ? ms : -1;
}
} // namespace

int quitAfterMs(const QStringList& arguments)
{
    const QString option = QStringLiteral("--quit-after");
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // The first match decides: a trailing or malformed option gives -1 without a look at the
        // environment.
        if (arg == option)
            return i + 1 < arguments.size() ? parseMs(arguments.at(i + 1)) : -1;
        if (arg.startsWith(option + QLatin1Char('=')))
            return parseMs(arg.mid(option.size() + 1));
    }
    if (qEnvironmentVariableIsSet("ODOO_QUIT_AFTER_MS"))
        return parseMs(qEnvironmentVariable("ODOO_QUIT_AFTER_MS"));
    return -1;
}

} // namespace platform
