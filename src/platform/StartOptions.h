#pragma once

#include <QStringList>

#include <optional>

namespace platform {

// The value of a start option: "--name <value>" or "--name=<value>" on the
// command line, else the environment variable given; none when neither is set.
std::optional<QString> startOption(const QStringList& arguments, const QString& name, const char* environmentVariable);

// How long the application runs before it closes its window by itself:
// "--quit-after <ms>" (or "--quit-after=<ms>") on the command line, else the
// environment variable ODOO_QUIT_AFTER_MS; -1 when neither is given or the
// value is not a number of milliseconds. For start-up smoke tests.
int quitAfterMs(const QStringList& arguments);

} // namespace platform
