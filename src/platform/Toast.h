#pragma once

#include <QString>

class QLabel;

namespace platform {

// A short message in an overlay label over the main window, gone after its
// duration (Short about 2 s, Long about 3.5 s). A newer toast replaces the
// one shown, with its own full duration. The text stays readable through
// currentText() even when there is no main window to show it on.
class Toast
{
public:
    enum Duration { Short, Long };

    static void show(const QString& text, Duration duration = Short);
    static void hide();

    // The text shown now, "" when no toast is up.
    static QString currentText();
    static bool isShowing();
    // Milliseconds until the shown toast goes, -1 when none is up.
    static int remainingTime();
    static int durationMs(Duration duration);

    // The overlay label on the main window; null before the first toast or
    // without a main window.
    static QLabel* label();
};

} // namespace platform
