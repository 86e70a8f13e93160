/*
 * Drives the static Toast interface against real main windows: how long a toast stays, what
 * replaces it, where its label sits and what is left once it is gone. There is one toast at a
 * time, held in state that outlives any single window, so it is hidden after every test. Showing a
 * toast sets the text and the timer and, if a main window exists, a label inside that window.
 */
#include "platform/Animations.h"
#include "platform/MainWindow.h"
#include "platform/Popup.h"
#include "platform/PopupLayer.h"
#include "platform/Toast.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <memory>

using platform::MainWindow;
using platform::Toast;

class TestPlatformToast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { platform::Animations::setEnabled(false); }
    // The test's own windows are already destroyed when this runs, so hiding must also work
    // without a label.
    void cleanup() { Toast::hide(); }

    void showsForItsDuration_data()
    {
        QTest::addColumn<Toast::Duration>("duration");
        QTest::addColumn<int>("ms");
        QTest::newRow("short") << Toast::Short << 2000;
        QTest::newRow("long") << Toast::Long << 3500;
    }

    void showsForItsDuration()
    {
        QFETCH(Toast::Duration, duration);
        QFETCH(int, ms);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Toast::show("Saved", duration);
        QCOMPARE(Toast::currentText(), QString("Saved"));
        QVERIFY(Toast::isShowing());
        // Allows 250 ms for the time since show(): a short toast must still have more than 1750 ms
        // left, a long one more than 3250.
        QVERIFY(Toast::remainingTime() > ms - 250 && Toast::remainingTime() <= ms);

        QLabel* label = Toast::label();
        QVERIFY(label);
        QCOMPARE(label->window(), &window);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString("Saved"));
        QVERIFY(window.rect().contains(label->geometry()));
        // One pixel of slack, because integer centres round when the widths differ in parity.
        QVERIFY(qAbs(label->geometry().center().x() - window.rect().center().x()) <= 1);
        QVERIFY(label->geometry().top() > window.height() / 2);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QString("Saved"));
    }

    void aNewerToastReplacesTheShownOne()
    {
        MainWindow window;
        window.show();
        Toast::show("Loading data...", Toast::Long);
        Toast::show("Error: 42", Toast::Short);
        QCOMPARE(Toast::currentText(), QString("Error: 42"));
        QVERIFY(Toast::remainingTime() <= 2000);
        QCOMPARE(Toast::label()->text(), QString("Error: 42"));
        // The second toast reuses the label or removes the old one; two labels would overlap in
        // the window.
        QCOMPARE(window.findChildren<QLabel*>("toast").size(), 1);

        Toast::show("Logged in", Toast::Long); // and its own full time
        // The short toast before it had at most 2000 ms left, so more than 3000 shows that the
        // timer was started again.
        QVERIFY(Toast::remainingTime() > 3000);
    }

    void goesAwayByItself()
    {
        MainWindow window;
        window.show();
        QElapsedTimer clock;
        clock.start();
        Toast::show("Short one");
        QTRY_COMPARE_WITH_TIMEOUT(Toast::currentText(), QString(), 5000);
        // Slightly under 2000 ms, since timers may fire a little early.
        QVERIFY(clock.elapsed() >= 1950);
        QVERIFY(!Toast::label()->isVisible());
        QVERIFY(!Toast::isShowing());
        QCOMPARE(Toast::remainingTime(), -1);
    }

    void staysAbovePopups()
    {
        MainWindow window;
        window.show();
        Toast::show("Over everything");
        platform::Popup popup;
        popup.open(&window);
        const QObjectList children = window.children();
        // Qt stacks sibling widgets in child order, with later ones on top. The popup opens after
        // the toast, so the toast must still come later in the list.
        QVERIFY(children.indexOf(Toast::label()) > children.indexOf(window.popupLayer()));
        popup.close();
    }

    void textIsKeptWithoutAMainWindow()
    {
        // Holds because the windows of earlier tests were locals and are gone by now.
        QCOMPARE(MainWindow::instance(), nullptr);
        Toast::show("Unable to reach network site: http://127.0.0.1:1", Toast::Long);
        QCOMPARE(Toast::currentText(), QString("Unable to reach network site: http://127.0.0.1:1"));
        QCOMPARE(Toast::label(), nullptr);
        Toast::hide();
        QCOMPARE(Toast::currentText(), QString());
    }
};

QTEST_MAIN(TestPlatformToast)
#include "tst_platform_toast.moc"
