/*
 * Drives the search box, the search pop-up and the filter pop-up with simulated keys and clicks,
 * and checks the signals, focus, placement, rows and skin states that follow. Two kinds of waiting
 * occur: the request delay of the box passes in real time, through qWait() or a spy's wait(),
 * while placement, focus and committed closing are pushed on by running frames by hand. The box is
 * tested alone first, then inside its pop-up, and the filters last. Each test builds its own
 * widgets and shares only the process-wide set-up done once at the start.
 */
#include "components/SearchInput.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/OdooToggleButton.h"
#include "components/callouts/FilterCallout.h"
#include "odoo/models/OdooSearchViewArch.h"
#include "components/callouts/SearchCallout.h"
#include "platform/Animations.h"
#include "platform/Button.h"
#include "platform/CallLater.h"
#include "ClassTables.h"
#include "platform/MainWindow.h"
#include "platform/PopupLayer.h"
#include "platform/Skin.h"
#include "platform/Units.h"
#include "skins/SearchCalloutSkin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs frames until none is pending (at most a few).
void runFrames(int frames = 4)
{
    // The count is fixed, so a chain of deferred steps longer than four frames needs a larger
    // argument.
    for (int i = 0; i < frames; ++i)
        platform::runFrame();
}

// Parses exactly one JSON value of any kind. The brackets make it an array, since a document's top
// level is an array or object: 5 is read as [5] and element 0 returned. Malformed text, or two
// values such as 1, 2, trips the assertion where assertions are compiled in.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// The texts of a filter row: button labels, "|" for a rule.
QStringList rowTexts(const QList<QWidget*>& row)
{
    QStringList texts;
    for (QWidget* item : row) {
        // The cast gives null for anything but a toggle button, so every other widget in a row
        // counts as a rule.
        if (auto* button = qobject_cast<OdooToggleButton*>(item))
            texts << button->label();
        else
            texts << QStringLiteral("|");
    }
    return texts;
}

} // namespace

class TestEngineSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once before the other slots. With animations off, the tests can compare
    // states and count closings straight after open() and close().
    void initTestCase()
    {
        platform::Animations::setEnabled(false);
        platform::registerAllClasses();
    }

    // One letter, another 500 ms later, then nothing: one request, 750 ms
    // after the second letter.
    void requestComesOnceAfterTheLastKeystroke()
    {
        SearchInput input;
        input.show();
        QVERIFY(QTest::qWaitForWindowExposed(&input));
        // A spy records only what is emitted after it is made, so it has to exist before the first
        // key.
        QSignalSpy requests(&input, &SearchInput::searchRequest);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&input, Qt::Key_A);
        // Shorter than the delay, so the first key's timer is still running when the second key
        // arrives.
        QTest::qWait(500);
        QCOMPARE(requests.count(), 0);
        // Taken before the key is sent, so the measured span cannot come out shorter than the real
        // one.
        const qint64 second = clock.elapsed();
        QTest::keyClick(&input, Qt::Key_B);
        QVERIFY(requests.wait(2000));
        const qint64 after = clock.elapsed() - second;
        // Tells a restarted timer from one left running: with a 750 ms delay, a timer counting
        // from the first key would fire only about 250 ms after the second. Only a lower bound is
        // checked, as a busy machine may deliver late; the 5 ms allow for timer rounding.
        QVERIFY2(after >= SearchInput::kDelayMs - 5, qPrintable(QString::number(after)));
        // Longer than one whole delay, so a second request still on its way would be counted.
        QTest::qWait(900);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(input.text(), QStringLiteral("ab"));
    }

    void deletingAndPastingRestartTheTimer()
    {
        SearchInput input;
        input.setText(QStringLiteral("abc"));
        QSignalSpy requests(&input, &SearchInput::searchRequest);
        // Puts the cursor behind the "c" without selecting, so Backspace has a letter to delete.
        input.end(false);
        QTest::keyClick(&input, Qt::Key_Backspace);
        // setText() starts no timer, so a running one can only come from the key.
        QVERIFY(input.isTimerRunning());
        QVERIFY(requests.wait(2000));
        QCOMPARE(requests.count(), 1);
        // The selection makes the insertion replace the text instead of adding to it.
        input.selectAll();
        input.insert(QStringLiteral("pasted")); // as a paste does: an edit by the user
        QVERIFY(input.isTimerRunning());
        QVERIFY(requests.wait(2000));
        QCOMPARE(requests.count(), 2);
    }

    // Return raises enter at once and stops the timer, so a listener to both signals does not
    // search twice for the same text.
    void returnCancelsThePendingRequest()
    {
        SearchInput input;
        QSignalSpy requests(&input, &SearchInput::searchRequest);
        QSignalSpy enters(&input, &SearchInput::enter);
        QTest::keyClicks(&input, QStringLiteral("abc"));
        QVERIFY(input.isTimerRunning());
        QTest::keyClick(&input, Qt::Key_Return);
        QCOMPARE(enters.count(), 1);
        QVERIFY(!input.isTimerRunning());
        // Waits 250 ms past the delay, to tell a cancelled request from a late one.
        QTest::qWait(SearchInput::kDelayMs + 250);
        QCOMPARE(requests.count(), 0);
    }

    void textSetByCodeRaisesNothing()
    {
        SearchInput input;
        QSignalSpy requests(&input, &SearchInput::searchRequest);
        input.setText(QStringLiteral("from code"));
        QVERIFY(!input.isTimerRunning());
        // ... and leaves a running timer alone.
        QTest::keyClick(&input, Qt::Key_X);
        // The timer started by the X key survives this call, so one request still comes although
        // the box is now empty.
        input.setText(QString());
        QVERIFY(input.isTimerRunning());
        QVERIFY(requests.wait(2000));
        QCOMPARE(requests.count(), 1);
        // Input methods read this hint to decide which Enter key an on-screen keyboard shows.
        QCOMPARE(input.inputMethodQuery(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeySearch));
    }

    void calloutOpensAtTheTopAndFocusesItsInput()
    {
        platform::MainWindow window;
        window.resize(480, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window is the parent and both are on the stack. Declared second, the pop-up is
        // destroyed first and leaves its parent's child list; in the other order the window would
        // delete it as a child.
        SearchCallout callout(&window);
        QCOMPARE(callout.topBar(), nullptr);
        // Starts away from the corner, so the later check of (0, 0) proves that opening moved the
        // pop-up.
        callout.move(100, 300);
        callout.open(&window, true);
        QVERIFY(callout.searchInput());
        QVERIFY(callout.isOpen());
        QVERIFY(qobject_cast<SearchCalloutSkin*>(callout.skin()));
        // Captions from the string bundle.
        QCOMPARE(callout.searchBtn()->label(), QStringLiteral("Search"));
        QCOMPARE(callout.clearBtn()->label(), QStringLiteral("Clear"));
        QCOMPARE(callout.closeBtn()->label(), QStringLiteral("Close"));

        // Placement takes the first frame and focus comes in a later one, so the position is
        // checked before the remaining frames run.
        platform::runFrame(); // placed
        QCOMPARE(callout.pos(), QPoint(0, 0));
        QCOMPARE(callout.width(), window.popupLayer()->width());
        runFrames(); // then focused
        QCOMPARE(QApplication::focusWidget(), callout.searchInput());

        // The pop-up taking the focus gives it back to the input a frame later.
        callout.setFocus();
        // Confirms that the focus really left the input; otherwise the next check would pass
        // without any hand-over.
        QCOMPARE(QApplication::focusWidget(), &callout);
        runFrames();
        QCOMPARE(QApplication::focusWidget(), callout.searchInput());
        callout.close(false);
    }

    // Search and Return commit the text and close one frame later. The other three ways close
    // within the event itself and commit nothing.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<bool>("deferred");
        QTest::newRow("search button") << "search" << true << true;
        QTest::newRow("return key") << "return" << true << true;
        QTest::newRow("close button") << "close" << false << false;
        QTest::newRow("press outside") << "outside" << false << false;
        QTest::newRow("back key") << "back" << false << false;
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, commit);
        QFETCH(bool, deferred);
        platform::MainWindow window;
        window.resize(480, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SearchCallout callout(&window);
        QSignalSpy closed(&callout, &platform::Popup::closed);
        callout.open(&window, true);
        runFrames();
        QTest::keyClicks(callout.searchInput(), QStringLiteral("agro"));

        // The "back" row has no branch of its own: it falls through to the last one, which sends
        // Escape.
        if (how == QLatin1String("search"))
            callout.searchBtn()->click();
        else if (how == QLatin1String("return"))
            QTest::keyClick(callout.searchInput(), Qt::Key_Return);
        else if (how == QLatin1String("close"))
            callout.closeBtn()->click();
        else if (how == QLatin1String("outside")) {
            // Half across and near the bottom of the 480 by 800 window, clear of the pop-up at the
            // top.
            const QPoint point(240, 700);
            QWidget* below = window.popupLayer()->childAt(point);
            // childAt() gives null where there is no child, and would give the pop-up or one of
            // its children if it reached this far down. Either would make the click meaningless.
            QVERIFY(below && below != &callout && !callout.isAncestorOf(below));
            // The click needs the point in the target widget's own coordinates, not the layer's.
            QTest::mouseClick(below, Qt::LeftButton, {}, below->mapFrom(window.popupLayer(), point));
        }
        else
            QTest::keyClick(callout.searchInput(), Qt::Key_Escape);

        // The signal must not have come yet, and exactly one frame must bring it; runFrames()
        // would also let a later closing pass.
        if (deferred) {
            QCOMPARE(closed.count(), 0);
            QVERIFY(callout.isOpen());
            platform::runFrame();
        }
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), commit);
        // The second argument carries the text on a commit and is an invalid QVariant on a cancel.
        QCOMPARE(closed.at(0).at(1), commit ? QVariant(QStringLiteral("agro")) : QVariant());
        QVERIFY(!callout.isOpen());

        // The text stays for the next opening.
        callout.open(&window, true);
        // Holds after a cancel as well as after a commit, since the same pop-up object is opened
        // again.
        QCOMPARE(callout.searchInput()->text(), QStringLiteral("agro"));
        callout.close(false);
    }

    // An empty search still commits: the value is a valid QVariant holding an empty string, which
    // a listener can tell from the invalid one sent on a cancel.
    void emptySearchCommitsAnEmptyText()
    {
        platform::MainWindow window;
        window.resize(480, 800);
        window.show();
        SearchCallout callout(&window);
        QSignalSpy closed(&callout, &platform::Popup::closed);
        callout.open(&window, true);
        runFrames();
        callout.searchBtn()->click();
        runFrames();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        QCOMPARE(closed.at(0).at(1), QVariant(QString()));
    }

    // The clear button raises no request of its own; one pending from typing
    // still comes, and its listener reads the empty text.
    void clearKeepsThePendingRequest()
    {
        platform::MainWindow window;
        window.resize(480, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SearchCallout callout(&window);
        callout.open(&window, true);
        runFrames();
        QStringList heard;
        // Reads the box when the signal arrives, not when the keys are typed, so clearing in
        // between changes what is recorded.
        connect(&callout, &SearchCallout::searchRequest, this, [&] { heard << callout.searchInput()->text(); });
        QTest::keyClicks(callout.searchInput(), QStringLiteral("ab"));
        callout.clearBtn()->click();
        QCOMPARE(callout.searchInput()->text(), QString());
        QVERIFY(callout.isOpen());
        // Keeps the event loop turning until the request arrives, for at most two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 1, 2000);
        QCOMPARE(heard.first(), QString());
        // One more full delay shows that the clear button did not start a second timer.
        QTest::qWait(SearchInput::kDelayMs + 100);
        QCOMPARE(heard.size(), 1);
        // The focus is back in the input a frame after the request.
        callout.setFocus();
        runFrames();
        QCOMPARE(QApplication::focusWidget(), callout.searchInput());
        callout.close(false);
    }

    void skinFollowsTheHost()
    {
        platform::MainWindow window;
        window.resize(480, 800);
        window.show();
        SearchCallout callout(&window);
        auto* skin = qobject_cast<SearchCalloutSkin*>(callout.skin());
        QVERIFY(skin);
        QVERIFY(skin->part(QStringLiteral("contentGroup")));
        // The state is already set before the first opening, and the frame stays hidden with it.
        QCOMPARE(skin->currentState(), QStringLiteral("closed"));
        QVERIFY(!skin->isFrameVisible());
        callout.open(&window, true);
        // No frame runs between open() and this check, so the skin must change state within the
        // call.
        QCOMPARE(skin->currentState(), QStringLiteral("normal"));
        QVERIFY(skin->isFrameVisible());
        // The pop-up's controls sit in the skin's content group.
        QVERIFY(skin->contentGroup()->isAncestorOf(callout.searchInput()));

        callout.setBackgroundColor(QColor(0x33, 0x33, 0x33));
        callout.setBackgroundAlpha(0.8);
        // rgb() leaves the alpha out, so colour and transparency are checked apart. QColor keeps
        // alpha as an integer, hence the tolerance on the next line.
        QCOMPARE(skin->backgroundFill().rgb(), QColor(0x33, 0x33, 0x33).rgb());
        QVERIFY(qAbs(skin->backgroundFill().alphaF() - 0.8) < 0.01);
        callout.setBackgroundColor(QColor());
        // An invalid colour means no fill at all, even though the alpha of 0.8 is still set.
        QVERIFY(!skin->backgroundFill().isValid());

        callout.setEnabled(false);
        callout.invalidateSkinState();
        // Enabled and open are independent and give four states: normal, disabled, closed and
        // disabledAndClosed. This is the open but disabled one.
        QCOMPARE(skin->currentState(), QStringLiteral("disabled"));
        callout.setEnabled(true);
        callout.close(false);
        callout.setEnabled(false);
        callout.invalidateSkinState();
        QCOMPARE(skin->currentState(), QStringLiteral("disabledAndClosed"));
        QVERIFY(!skin->isFrameVisible());
    }

    void filterLayout()
    {
        // Covers each kind of node. Labelled filters become buttons and the separator a rule,
        // while the field, the filter without a label and the button node add nothing.
        const QJsonValue tree = js(R"({"tag": "search", "attrs": {}, "children": [
            {"tag": "filter", "attrs": {"string": "Quotations", "domain": "[('state','=','draft')]"}, "children": []},
            {"tag": "filter", "attrs": {"string": "Sales"}, "children": []},
            {"tag": "separator", "attrs": {"orientation": "vertical"}, "children": []},
            {"tag": "field", "attrs": {"name": "name"}, "children": []},
            {"tag": "filter", "attrs": {"name": "no_label"}, "children": []},
            {"tag": "newline", "attrs": {}, "children": []},
            {"tag": "filter", "attrs": {"string": "To Invoice"}, "children": []},
            {"tag": "group", "attrs": {"string": "Group By..."}, "children": [
                {"tag": "filter", "attrs": {"string": "Customer"}, "children": []},
                {"tag": "newline", "attrs": {}, "children": []},
                {"tag": "filter", "attrs": {"string": "Salesperson"}, "children": []}]},
            {"tag": "filter", "attrs": {"string": "Mine"}, "children": []},
            {"tag": "button", "attrs": {"string": "Not a filter"}, "children": []}]})");
        // Declared before the pop-up that is given its address, so it outlives that pop-up.
        OdooSearchViewArch root(tree, nullptr);
        platform::MainWindow window;
        window.resize(480, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FilterCallout filters(&window);
        filters.setArch(&root);
        const QList<QList<QWidget*>> rows = filters.rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rowTexts(rows.at(0)), (QStringList{"Quotations", "Sales", "|"}));
        // A newline inside a group does not move the outer row. "Customer" joins "To Invoice" in
        // row 1 and the group's newline sends "Salesperson" to row 2, but "Mine", which follows
        // the group, goes back to row 1.
        QCOMPARE(rowTexts(rows.at(1)), (QStringList{"To Invoice", "Customer", "Mine"}));
        QCOMPARE(rowTexts(rows.at(2)), (QStringList{"Salesperson"}));
        QWidget* rule = rows.at(0).at(2);
        // Sizes go through dpi(), so the expected values scale with the screen just as the widgets
        // do.
        QCOMPARE(rule->size(), QSize(platform::dpi(1), platform::dpi(48)));
        OdooToggleButton* first = filters.filterButtons().first();
        QVERIFY(first->minimumWidth() >= platform::dpi(75));
        QVERIFY(first->minimumHeight() >= platform::dpi(48));

        QSignalSpy toggles(&filters, &FilterCallout::toggleButtonClick);
        QSignalSpy closed(&filters, &platform::Popup::closed);
        filters.open(&window, true);
        QVERIFY(qobject_cast<SearchCalloutSkin*>(filters.skin()));
        platform::runFrame();
        QCOMPARE(filters.pos(), QPoint(0, 0));
        QCOMPARE(filters.width(), window.popupLayer()->width());
        first->click();
        QCOMPARE(toggles.count(), 1);
        // The signal carries the clicked button itself, so one listener can serve all the filters.
        QCOMPARE(toggles.at(0).at(0).value<OdooToggleButton*>(), first);
        QVERIFY(first->isSelected());
        QCOMPARE(first->skinState(), QStringLiteral("upAndSelected"));
        first->click();
        QVERIFY(!first->isSelected());
        // Toggling on and off leaves the pop-up open, so several filters can be set in one visit.
        QCOMPARE(closed.count(), 0);

        const QPoint point(240, 700);
        QWidget* below = window.popupLayer()->childAt(point);
        QVERIFY(below && below != &filters && !filters.isAncestorOf(below));
        QTest::mouseClick(below, Qt::LeftButton, {}, below->mapFrom(window.popupLayer(), point));
        QCOMPARE(closed.count(), 1);
        // A press outside closes at once with commit false, as it does for the search pop-up.
        QCOMPARE(closed.at(0).at(0).toBool(), false);

        // A new tree replaces the rows; none leaves the pop-up empty.
        filters.setArch(nullptr);
        QVERIFY(filters.rows().isEmpty());
    }
};

QTEST_MAIN(TestEngineSearch)
#include "tst_engine_search.moc"
