/*
 * Starts the program: registers the classes, shows a splash screen until the application reports
 * ready, then runs the event loop.
 */
#include "DynamicSplashScreen.h"
#include "Main.h"
#include "platform/ClassTables.h"
#include "platform/MainWindow.h"
#include "platform/StartOptions.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::registerAllClasses();
    platform::MainWindow window;
    Main application;
    application.setWindow(&window);
    DynamicSplashScreen splash(window.size());
    splash.show();
    // Connected before start, so a ready signal raised during start is not missed.
    QObject::connect(&application, &Main::ready, &window, [&] {
        window.show();
        splash.finish(&window);
    });
    application.start();
    // A negative value means no timed quit.
    if (const int ms = platform::quitAfterMs(app.arguments()); ms >= 0)
        QTimer::singleShot(ms, &app, [&] {
            window.close();
            app.quit();
        });
    return app.exec();
}
