#include "DynamicSplashScreen.h"
#include "Main.h"
#include "ClassTables.h"
#include "platform/MainWindow.h"
#include "platform/StartOptions.h"
#include "views/SettingsView.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::registerAllClasses();
    platform::MainWindow window;
    Main application;
    application.setWindow(&window);
    // The demo account may name another server, port or version than the
    // build's (scripts/run-demo passes them), and a record that the demo
    // switch saved follows it.
    SettingsView::setDemoAccount(SettingsView::demoAccountFromOptions(app.arguments(), SettingsView::demoAccount()));
    application.p().load();
    SettingsView::followDemoAccount(application.p());
    DynamicSplashScreen splash(window.size());
    splash.show();
    QObject::connect(&application, &Main::ready, &window, [&] {
        window.show();
        splash.finish(&window);
    });
    application.start();
    if (const int ms = platform::quitAfterMs(app.arguments()); ms >= 0)
        QTimer::singleShot(ms, &app, [&] {
            window.close();
            app.quit();
        });
    return app.exec();
}
