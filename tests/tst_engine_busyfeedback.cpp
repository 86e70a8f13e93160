// A screen's busy indicator and failure toasts wired to its services,
// against the fake server: which service's status shows, how long a
// failure's reason stays, and when its toast comes.

#include "ErpFixture.h"

#include "components/BusyIndicatorWithStatus.h"
#include "components/ServiceBusyFeedback.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "platform/CallLater.h"
#include "platform/Toast.h"

#include <QJsonArray>
#include <QTest>
#include <memory>

using testsupport::ErpFixture;
using testsupport::waitIdle;

namespace {

// Both the good and the refused reads use this route, so a failure set on it hits whichever
// service reads next.
constexpr const char* kSearchRead = "/web/dataset/search_read";

// The limit of 5 is what the tests compare the record count with.
void readPartners(OdooDataset& dataset)
{
    dataset.search_read(QStringLiteral("res.partner"), QJsonArray{QStringLiteral("name")}, QJsonArray(), 5);
}

// A read the server refuses with an error reply: the model is not there.
void readNoModel(OdooDataset& dataset)
{
    dataset.search_read(QStringLiteral("res.nowhere"), QJsonArray{QStringLiteral("name")}, QJsonArray(), 5);
}

// Runs the event loop for one round of posted work.
void runFrame()
{
    // On a timeout QTRY_VERIFY leaves this helper only: the test is marked as failed, but its
    // remaining lines still run.
    bool ran = false;
    platform::callLater(QCoreApplication::instance(), [&ran] { ran = true; });
    QTRY_VERIFY(ran);
}

} // namespace

// The services report through signals while the event loop turns, so the tests alternate between
// checks made right after a call, which see the start of a request, and checks made after
// waitIdle(), which see its end.
class TestBusyFeedback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void turnsWhileAnyServiceRuns()
    {
        ErpFixture erp(QStringLiteral("7.0"));
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QWidget screen;
        auto* indicator = new BusyIndicatorWithStatus(&screen);
        // Starts hidden, so that being visible later can only come from the feedback object.
        indicator->hide();
        auto* feedback = new ServiceBusyFeedback(indicator);
        OdooDataset first;
        OdooDataset second;
        feedback->follow(&first);
        feedback->follow(&second);
        // Following a service twice must not connect it twice.
        feedback->follow(&first); // once only
        screen.show();

        readPartners(first);
        // No event loop has run since the call: the indicator reacts to the start itself and not
        // to the first reply.
        QVERIFY(indicator->busy());
        QVERIFY(indicator->isVisible());
        QCOMPARE(indicator->status(), first.status());
        QVERIFY(!indicator->status().isEmpty());

        readPartners(second);
        QVERIFY(waitIdle(first));
        // Either reply may come first, so the indicator is compared with whatever state the second
        // service is in, and not with a fixed value. It must keep turning exactly as long as that
        // one runs.
        QCOMPARE(indicator->busy(), second.busy());
        QCOMPARE(indicator->isVisible(), second.busy());
        QVERIFY(waitIdle(second));
        QVERIFY(!indicator->busy());
        QVERIFY(indicator->isHidden());
        QVERIFY(!feedback->failureShown());
        QCOMPARE(first.records().size(), 5);
    }

    void failureStaysUntilTheNextStart_data()
    {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<QString>("reason");
        QTest::newRow("error reply") << false << "res.nowhere";
        // No wording is expected for a dropped connection. Every text contains the empty string,
        // so for this row the check that the status is not empty does the work.
        QTest::newRow("connection dropped") << true << "";
    }
    void failureStaysUntilTheNextStart()
    {
        QFETCH(bool, transport);
        QFETCH(QString, reason);
        ErpFixture erp(QStringLiteral("7.0"));
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Set before the read starts, so that the very first request is dropped without a reply.
        if (transport)
            erp.server().setFailure(kSearchRead, FakeOdooServer::Failure::DropBeforeReply);
        QWidget screen;
        auto* indicator = new BusyIndicatorWithStatus(&screen);
        auto* feedback = new ServiceBusyFeedback(indicator);
        OdooDataset failing;
        OdooDataset other;
        feedback->follow(&failing);
        feedback->follow(&other);
        screen.show();

        if (transport)
            readPartners(failing);
        else
            readNoModel(failing);
        QVERIFY(waitIdle(failing));
        // One more round of posted work, to show that the reason is still there once things have
        // settled and does not flash by.
        runFrame();
        QVERIFY(feedback->failureShown());
        QVERIFY(indicator->isVisible());
        // Visible but not turning: the indicator now serves to show the reason.
        QVERIFY(!indicator->busy());
        QCOMPARE(indicator->status(), failing.status());
        QVERIFY(!indicator->status().isEmpty());
        QVERIFY2(indicator->status().contains(reason), qPrintable(indicator->status()));

        // Another service starting takes the reason away; it does not come
        // back when that one ends.
        erp.server().setFailure(kSearchRead, FakeOdooServer::Failure::None);
        readPartners(other);
        // The old reason goes at the start of the other read, not at its end.
        QVERIFY(!feedback->failureShown());
        QVERIFY(indicator->busy());
        QCOMPARE(indicator->status(), other.status());
        QVERIFY(waitIdle(other));
        QVERIFY(indicator->isHidden());
        QCOMPARE(other.records().size(), 5);
    }

    void failuresToastOnTheNextFrame()
    {
        ErpFixture erp(QStringLiteral("8.0"));
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // The toast is shared by the whole program, so one left over from elsewhere is taken down
        // first.
        platform::Toast::hide();
        // Lives on the heap so that the test can destroy it in the middle of a failure, as happens
        // to a closing screen.
        auto context = std::make_unique<QObject>();
        OdooDataset writer;
        toastFailures(&writer, context.get());

        readPartners(writer);
        QVERIFY(waitIdle(writer));
        QVERIFY(!platform::Toast::isShowing()); // a good reply says nothing

        // Starts as true, so the check below also fails if the error signal never came.
        bool toastAtFailure = true;
        auto atFailure =
            connect(&writer, &OdooService::oeError, this, [&] { toastAtFailure = platform::Toast::isShowing(); });
        readNoModel(writer);
        QVERIFY(waitIdle(writer));
        QVERIFY(!toastAtFailure);
        // The toast is posted and not shown from within the signal, so it has to be waited for.
        QTRY_VERIFY(platform::Toast::isShowing());
        QCOMPARE(platform::Toast::currentText(), writer.status());
        QVERIFY2(writer.status().contains(QStringLiteral("res.nowhere")), qPrintable(writer.status()));

        // The screen gone before the next frame: no toast.
        platform::Toast::hide();
        // The earlier listener is taken off, leaving the one that destroys the context.
        disconnect(atFailure);
        // The context dies during the error signal, after the failure is known and before the
        // posted toast can run.
        connect(&writer, &OdooService::oeError, this, [&] { context.reset(); });
        readNoModel(writer);
        QVERIFY(waitIdle(writer));
        // An absence cannot be waited for, so two rounds of posted work give a late toast its
        // chance to appear.
        runFrame();
        runFrame();
        QVERIFY(!platform::Toast::isShowing());
    }
};

QTEST_MAIN(TestBusyFeedback)
#include "tst_engine_busyfeedback.moc"
