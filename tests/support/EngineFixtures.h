#pragma once

// Helpers for the form and list engine's widget tests: a shown main window
// with a plain first screen, animations off and the classes registered;
// taps through the window; frames.

#include "platform/MainWindow.h"
#include "platform/View.h"

#include <QPoint>
#include <QSize>

class QWidget;

namespace testsupport {

// The main window, shown and active, with a plain first screen that widgets
// under test can be put on (screen()). Registers every class table once and
// turns animations off for its lifetime.
class EngineApp
{
public:
    explicit EngineApp(const QSize& size = QSize(360, 640));
    ~EngineApp();
    EngineApp(const EngineApp&) = delete;
    EngineApp& operator=(const EngineApp&) = delete;

    platform::MainWindow& window() { return m_window; }
    // The first screen, with a column layout (screenLayout()).
    platform::View* screen() const { return m_screen; }
    // Adds widget to the first screen's column and lays it out.
    void put(QWidget* widget);

    // A press and release at the centre of widget (through the window, so
    // that modal layers and pop-ups see it as a user would).
    void tap(QWidget* widget);
    // A press and release at a point of the window.
    void tapAt(const QPoint& windowPoint);
    // A tap on the window's top left corner, outside any centred pop-up.
    void tapOutside();

private:
    platform::MainWindow m_window;
    platform::View* m_screen = nullptr;
};

// Runs n frames of deferred calls, laying out what changed around each
// (no other posted event is delivered).
void runFrames(int n = 1);

// Destroys the objects waiting for deleteLater.
void flushDeletes();

} // namespace testsupport
