#pragma once

namespace platform {

// One switch for every animation of the UI (view transitions, pop-up and
// drawer slides, skin state transitions, toast fades). When it is off, every
// animated change takes its end value at once, so tests never wait for time.
class Animations
{
public:
    static bool enabled();
    static void setEnabled(bool on);

    // The duration to use for an animation authored as `ms`: `ms` while
    // animations are on, 0 while they are off.
    static int duration(int ms);
};

} // namespace platform
