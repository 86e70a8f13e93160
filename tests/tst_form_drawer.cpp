// The record form with its toolbar drawer against the demo server in 6.1
// and 8.0 mode: what the form hands the drawer, a report row pushing the
// report screen, a chart opened for the record, and the form hearing only
// the first of the drawer's events per opening.

#include "FormTestSupport.h"

#include "components/buttons/CancelButton.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "data/ACChartData.h"
#include "platform/ClassRegistry.h"
#include "platform/Units.h"
#include "views/ChartAnalyticsView.h"
#include "views/DashboardChartClasses.h"
#include "views/PrintView.h"
#include "components/ScreenNames.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace formtest;

namespace {

// A macro, not a function: QVERIFY2 returns from the function it stands in, so a failed start has
// to end the test itself.
#define REQUIRE_APP(a) QVERIFY2((a).error().isEmpty(), qPrintable((a).error()))

// Index of the first row whose renderer shows exactly this label, or -1. Rows that have no
// renderer are skipped, so a label is found only while its row is rendered.
int rowOfLabel(ItemList* list, const QString& label)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->rendererAt(i) && list->rendererAt(i)->label() == label)
            return i;
    }
    return -1;
}

// Clicks the row with this label. False means no rendered row carries it, so callers wrap it in
// QVERIFY to stop there instead of waiting on a click that never happened.
bool tap(ItemList* list, const QString& label)
{
    const int row = rowOfLabel(list, label);
    if (row < 0)
        return false;
    list->rendererAt(row)->click();
    return true;
}

// The data a form is opened with: the model's name, then the record. orderData(58, "SO058") gives
// ["sale.order", {"id": 58, "name": "SO058"}].
QJsonArray orderData(int id, const QString& name)
{
    return QJsonArray{"sale.order", QJsonObject{{"id", id}, {"name", name}}};
}

} // namespace

// Each test builds its own FormApp, so screens and drawer state don't carry over. Tests with a
// _data function run once per version row; the last two fix their version and run once.
class TestFormDrawer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawerGetsTheForm_data() { addVersions(); }
    void drawerGetsTheForm();
    void reportRowPushesReportScreen_data() { addVersions(); }
    void reportRowPushesReportScreen();
    void chartForTheRecord_data() { addVersions(); }
    void chartForTheRecord();
    void chartScreenNotBuilt();
    void firstEventStopsHearing();
};

void TestFormDrawer::drawerGetsTheForm()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(58, "SO058"));
    QVERIFY(form);
    form->optionBtn()->click();
    // The click alone must not open the drawer yet; it is open only after the app has come to
    // rest, so the order of these checks matters.
    QVERIFY(!form->drawer()->isOpen());
    QVERIFY(a.rest());
    ToolbarDrawer* drawer = form->drawer();
    QVERIFY(drawer->isOpen());
    QCOMPARE(drawer->oeView(), form->oeViewLoad());
    QCOMPARE(drawer->oeDataset(), form->oeDataset());
    QCOMPARE(drawer->panelsAC(), form->panels());
    QCOMPARE(drawer->panelList()->count(), 3);
    QCOMPARE(drawer->attachmentList()->dataProvider(), form->oeAttachment()->records());
    QCOMPARE(drawer->attachmentList()->count(), 3);
    QCOMPARE(drawer->toolbarList()->count(), 3);
    QCOMPARE(drawer->chartList()->count(), 6);
    QVERIFY(drawer->removeBtn()->isEnabled());
    QCOMPARE(drawer->width(), platform::dpi(ToolbarDrawer::drawerUnits));
    // At the end edge of the application.
    QVERIFY(drawer->dockedGeometry().right() >= a.shell.window.width() - 2);
}

void TestFormDrawer::reportRowPushesReportScreen()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(58, "SO058"));
    QVERIFY(form);
    form->optionBtn()->click();
    QVERIFY(a.rest());
    QVERIFY(tap(form->drawer()->toolbarList(), QStringLiteral("Order Summary (text)")));
    QVERIFY(a.rest());
    // Ends the running screen transition so that activeView() below is the pushed screen.
    a.navigator()->finishTransition();
    auto* print = qobject_cast<PrintView*>(a.navigator()->activeView());
    QVERIFY(print);
    const QString url = form->drawer()->oeReport()->resultURL();
    // The print screen gets only the address of the report's result, which must be a local file in
    // the app's documents folder.
    QCOMPARE(print->data().toString(), url);
    QCOMPARE(QUrl(url).toLocalFile(), QDir(a.docs.path()).filePath("tmp.txt"));
    QVERIFY(!form->drawer()->isOpen());
    // The form stays alive under it and is there again after it.
    a.navigator()->popView();
    a.navigator()->finishTransition();
    QCOMPARE(a.navigator()->activeView(), form);
}

void TestFormDrawer::chartForTheRecord()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(58, "SO058"));
    QVERIFY(form);
    form->optionBtn()->click();
    QVERIFY(a.rest());
    QVERIFY(tap(form->drawer()->chartList(), QStringLiteral("Sales Rank by Customer")));
    // Two rounds, because two screens are pushed in turn: the chart menu, then the chart from it.
    // One round could leave the second transition unfinished.
    settle();
    a.navigator()->finishTransition();
    settle();
    a.navigator()->finishTransition();
    QVERIFY(!form->drawer()->isOpen());

    // Through the chart menu to the chart, with the entry and the record's id.
    const QList<platform::View*> stack = a.navigator()->liveViews();
    QVERIFY(stack.size() >= 3);
    // The screen just below the top: with form, menu and chart on the stack, size 3 gives index 1,
    // the menu.
    auto* menu = qobject_cast<ChartAnalyticsView*>(stack.at(stack.size() - 2));
    QVERIFY(menu);
    QCOMPARE(menu->currentState(), QStringLiteral("bridge"));
    platform::View* chart = a.navigator()->activeView();
    // Compared by class name, so the chart's type need not be known here. className() would
    // include a namespace, so the class must be a global one.
    QCOMPARE(QString::fromLatin1(chart->metaObject()->className()), QStringLiteral("SalesRankCustomerByRevenueChartView"));
    const QJsonArray data = chart->data().toJsonArray();
    QCOMPARE(data.size(), 2);
    // Entry 5 is picked by position and must be the row tapped above; reordering the chart entries
    // breaks this check.
    QCOMPARE(data.at(0).toObject(), ACChartData::entries().at(5).fields());
    QCOMPARE(data.at(1).toArray(), QJsonArray{58});

    // Back from the chart lands on the form.
    a.navigator()->popView();
    a.navigator()->finishTransition();
    // The menu lies between chart and form, so one pop may not reach the form at once; the check
    // polls for up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(a.navigator()->activeView(), form, 5000);
}

void TestFormDrawer::chartScreenNotBuilt()
{
    FormApp a(QStringLiteral("6.1"));
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(58, "SO058"));
    QVERIFY(form);
    form->optionBtn()->click();
    QVERIFY(a.rest());
    // The monitor is taken out for this: its row then leads nowhere.
    const QString monitor = QStringLiteral("views.charts.SalesOrderMonitorChartView");
    platform::ClassRegistry::instance().unregisterClass(monitor);
    // The registry is shared by the whole process. The destructor registers the chart classes
    // again even when a failing QVERIFY returns early, so later tests still find the monitor.
    struct Restore
    {
        ~Restore() { registerDashboardChartClasses(); }
    } restore;
    QVERIFY(!platform::ClassRegistry::instance().contains(monitor));
    QVERIFY(tap(form->drawer()->chartList(), QStringLiteral("Sales Order Monitor")));
    // Gives the app several passes to push the menu, find no screen for the row and come back,
    // finishing any transition on the way.
    for (int i = 0; i < 5; ++i) {
        settle();
        a.navigator()->finishTransition();
    }
    QTRY_COMPARE_WITH_TIMEOUT(a.navigator()->activeView(), form, 5000);
    QVERIFY(!form->drawer()->isOpen());
}

void TestFormDrawer::firstEventStopsHearing()
{
    // Declared before the app, so it is destroyed after it.
    ScopedUrlRecorder urls;
    FormApp a(QStringLiteral("8.0"));
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(58, "SO058"));
    QVERIFY(form);
    // Fetched once and used for both openings: the form keeps the same drawer.
    ToolbarDrawer* drawer = form->drawer();
    form->optionBtn()->click();
    QVERIFY(a.rest());
    QVERIFY(tap(drawer->attachmentList(), QStringLiteral("Site photo")));
    QVERIFY(a.rest());
    QCOMPARE(urls.opened.size(), 1);
    // The attachment is the first event and leaves the drawer open, which is what lets a second
    // event follow in the same opening.
    QVERIFY(drawer->isOpen());
    // Delete in the same opening: the drawer closes, the form asks nothing.
    drawer->removeBtn()->click();
    QVERIFY(a.rest());
    QVERIFY(!drawer->isOpen());
    QVERIFY(!form->deleteConfirmation());

    // Opened again, the form hears it.
    form->optionBtn()->click();
    QVERIFY(a.rest());
    drawer->removeBtn()->click();
    QVERIFY(a.rest());
    QVERIFY(form->deleteConfirmation());
    QTest::mouseClick(form->deleteConfirmation()->cancelBtn(), Qt::LeftButton);
    QVERIFY(a.rest());
    // The log is not cleared in this test, so this covers both openings: neither the unheard
    // delete nor the cancelled one sent a call.
    QVERIFY(a.requests("/web/dataset/call").isEmpty());
}

QTEST_MAIN(TestFormDrawer)
#include "tst_form_drawer.moc"
