/*
 * Holds one process-wide flag, on at start; while it is off, duration() answers 0.
 */
#include "platform/Animations.h"

namespace platform {
namespace {
bool g_enabled = true;
}

bool Animations::enabled()
{
    return g_enabled;
}

void Animations::setEnabled(bool on)
{
    g_enabled = on;
}

int Animations::duration(int ms)
{
    return g_enabled ? ms : 0;
}

} // namespace platform
