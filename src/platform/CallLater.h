#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Runs fn on the next frame: after the event being handled now, in the order
// of the calls, and not at all once context has been destroyed. A call made
// while a frame runs goes to the frame after it.
void callLater(QObject* context, std::function<void()> fn);

// Runs the frame that is due now: exactly the calls queued before this call,
// not those they queue themselves. Returns how many ran (skipped calls of
// destroyed contexts do not count). Tests use it to advance frame by frame.
int runFrame();

// Number of calls waiting for the next frame.
int pendingCalls();

} // namespace platform
