#include "platform/ClassTables.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/PlaceholderView.h"
#include "platform/StartOptions.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::registerAllClasses();
    platform::MainWindow window;
    window.setBackgroundColor(QColor(0xA24689));
    window.navigator()->setFirstView(QString::fromLatin1(platform::PlaceholderView::className));
    window.show();
    if (const int ms = platform::quitAfterMs(app.arguments()); ms >= 0)
        QTimer::singleShot(ms, &window, &QWidget::close);
    return app.exec();
}
