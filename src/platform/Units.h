#pragma once

#include <QtGlobal>

namespace platform {

struct DeviceInfo;

// Design units. Layouts are authored for 160 dpi; the application DPI (one of
// the classes 160, 240, 320, 480) maps them onto the device. Qt's
// devicePixelRatio applies on top of the pixels returned here.
class Units
{
public:
    // The DPI class of a screen: desktops and screens below 200 dpi are 160;
    // below 280 is 240, below 400 is 320, anything denser is 480.
    static int dpiClassFor(qreal screenDpi, bool isDesktop);
    // The same for a device: a desktop unless its runtime is iOS or Android.
    static int dpiClassFor(const DeviceInfo& device);

    // The application DPI in use (160 unless set); set once at start from the
    // device facts, or by tests.
    static int applicationDpi();
    static void setApplicationDpi(int dpiClass);

    // Pixels per design unit: applicationDpi() / 160.
    static qreal scale();
};

// Design units to device-independent pixels.
qreal dp(qreal units);
// The same, rounded to whole pixels, for widget sizes and margins.
int dpi(int units);

// Sizes in design units that recur across the screens; dpi() maps them.
namespace sizes {
// The least height of a one-line control: an editor in a pop-up or a
// screen, a search field, a button.
inline constexpr int kControlHeight = 40;
// The side of a target picked with a finger: a choice row, a grid row, a
// keypad key, a round button.
inline constexpr int kTouchTarget = 44;
// The margin around a panel's content.
inline constexpr int kPanelMargin = 8;
} // namespace sizes

} // namespace platform
