/*
 * Drives the deferred-call queue by hand: calls are queued with a context object or null,
 * runFrame() runs one batch, and its return value is checked against the number of calls that ran.
 * The queue outlives each test function, so init() empties it before every case. The last case
 * leaves the pumping to the Qt event loop instead.
 */
#include "platform/CallLater.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using platform::callLater;
using platform::runFrame;

class TestCallLater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // One frame may not be enough, because a call can queue another for the next frame.
        while (platform::pendingCalls() > 0)
            runFrame();
    }

    void runsInCallOrderOnTheNextFrame()
    {
        QObject ctx;
        QStringList order;
        callLater(&ctx, [&] { order << "a"; });
        callLater(&ctx, [&] { order << "b"; });
        callLater(nullptr, [&] { order << "c"; });
        QVERIFY(order.isEmpty());
        QCOMPARE(runFrame(), 3);
        QCOMPARE(order, (QStringList{"a", "b", "c"}));
    }

    void callsMadeDuringAFrameWaitForTheNext()
    {
        QObject ctx;
        QStringList order;
        callLater(&ctx, [&] {
            order << "first";
            callLater(&ctx, [&] { order << "nested"; });
        });
        callLater(&ctx, [&] { order << "second"; });
        QCOMPARE(runFrame(), 2);
        QCOMPARE(order, (QStringList{"first", "second"}));
        QCOMPARE(runFrame(), 1);
        QCOMPARE(order, (QStringList{"first", "second", "nested"}));
        QCOMPARE(runFrame(), 0);
    }

    void skippedOnceTheContextIsGone()
    {
        bool ran = false;
        bool otherRan = false;
        auto ctx = std::make_unique<QObject>();
        QObject other;
        callLater(ctx.get(), [&] { ran = true; });
        callLater(&other, [&] { otherRan = true; });
        ctx.reset();
        // Two calls were queued but one is skipped, and the skipped one is not counted.
        QCOMPARE(runFrame(), 1);
        QVERIFY(!ran);
        QVERIFY(otherRan);
    }

    void contextDestroyedByAnEarlierCallOfTheSameFrame()
    {
        auto ctx = std::make_unique<QObject>();
        bool ran = false;
        callLater(nullptr, [&] { ctx.reset(); });
        // The context is still alive when queued and dies while the frame is running, so checking
        // contexts once at the start of the frame would not be enough.
        callLater(ctx.get(), [&] { ran = true; });
        runFrame();
        QVERIFY(!ran);
    }

    void theEventLoopRunsFramesByItself()
    {
        QObject ctx;
        int count = 0;
        callLater(&ctx, [&] { ++count; });
        callLater(&ctx, [&] { callLater(&ctx, [&] { ++count; }); });
        // Needs two frames: the first brings count to 1 and queues the nested call, the second
        // brings it to 2.
        QTRY_COMPARE(count, 2);
        QCOMPARE(platform::pendingCalls(), 0);
    }
};

QTEST_MAIN(TestCallLater)
#include "tst_calllater.moc"
