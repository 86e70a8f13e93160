// The pop-up base, its skin, the confirmation and the field editors' pop-ups.

#include "EngineFixtures.h"

#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/MobileCalloutBase.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "components/callouts/MobileDateInputCallout.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "platform/PopupLayer.h"
#include "platform/Skin.h"
#include "PlatformFixtures.h"
#include "skins/CommonAlertSkin.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

using testsupport::EngineApp;
using testsupport::runFrames;

namespace {

// A pop-up with a column of n labels as its content.
class TallCallout : public MobileCalloutBase
{
public:
    // The number of lines sets the height of the content. With 0 the pop-up holds just its OK
    // button, with 80 it is taller than a phone screen.
    explicit TallCallout(int lines, QWidget* parent = nullptr)
        : MobileCalloutBase(parent)
    {
        for (int i = 0; i < lines; ++i)
            containerLayout()->addWidget(new QLabel(QStringLiteral("line %1").arg(i), container()));
        // The button goes into the buttons' container and not into the content, which keeps it out
        // of the part that scrolls.
        ok = new OKButton(buttonsContainer());
        buttonsLayout()->addWidget(ok);
        // The test pop-up closes itself with commit set and the text "ok" as its data.
        connect(ok, &BaseButton::clicked, this, [this] { close(true, QStringLiteral("ok")); });
    }
    OKButton* ok;
};

// The application's locale for a scope.
struct ScopedLocale
{
    // Members are set up before the constructor's body runs, and a QLocale made without a name is
    // the current default. So the old locale is already held in before when the new one is set.
    explicit ScopedLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~ScopedLocale() { QLocale::setDefault(before); }
    QLocale before;
};

QVariant closeData(const QSignalSpy& spy, int i = 0)
{
    // The closed signal carries the commit flag first and the data second. The data is invalid
    // when the pop-up was closed without any.
    return spy.at(i).at(1).value<QVariant>();
}

} // namespace

class TestEngineCallouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test and data row, so objects waiting for deletion are gone before the next
    // one starts.
    void cleanup() { testsupport::flushDeletes(); }

    void smallPopupsTakeTheMinimumSize()
    {
        EngineApp app;
        TallCallout popup(0);
        popup.open(&app.window());
        // Layout and centring are done on a frame, so sizes and positions are read after frames
        // have run.
        runFrames();
        QVERIFY(popup.width() >= 300);
        QVERIFY(popup.height() >= 100);
        QCOMPARE(popup.minimumSize(), QSize(300, 100));
    }

    void centringCapsTheWidthAtTheApplicationMinus40()
    {
        EngineApp app(QSize(1000, 700));
        TallCallout popup(3);
        popup.open(&app.window());
        // The margin is taken from both sides of the application's size: 1000 - 50 = 950 and 700 -
        // 50 = 650.
        popup.limitToApplication(50);
        QCOMPARE(popup.maximumWidth(), 950);
        QCOMPARE(popup.maximumHeight(), 650);
        runFrames();
        // Centring sets the width limit anew, to 1000 - 40 = 960, and so replaces the 950 from
        // before. It leaves the height limit of 650 alone.
        QCOMPARE(popup.maximumWidth(), 960);
        QCOMPARE(popup.maximumHeight(), 650);
        QCOMPARE(popup.geometry().center().x(), app.window().rect().center().x());
        // Half of an odd height is rounded, so the vertical centre may be off by one pixel.
        QVERIFY(qAbs(popup.geometry().center().y() - app.window().rect().center().y()) <= 1);
    }

    void aMoveBelowTheBottomIsCentredOnTheNextFrame()
    {
        EngineApp app;
        TallCallout popup(2);
        popup.open(&app.window());
        runFrames();
        const QPoint centred = popup.pos();

        popup.move(centred.x(), centred.y() - 20); // stays inside: left there
        runFrames();
        QCOMPARE(popup.pos(), QPoint(centred.x(), centred.y() - 20));

        // Half of the pop-up now lies below the window. In a window 640 high, a pop-up 120 high
        // would reach from 580 to 700, which is 60 too far.
        popup.move(10, app.window().height() - popup.height() / 2);
        QCOMPARE(popup.pos().x(), 10); // not at once
        runFrames();
        // Both coordinates return to the centre, although only the bottom edge was crossed.
        QCOMPARE(popup.pos(), centred);
    }

    void aPressOutsideClosesWithoutCommit()
    {
        EngineApp app;
        TallCallout popup(2);
        QSignalSpy closed(&popup, &platform::Popup::closed);
        popup.open(&app.window(), true);
        app.tap(popup.container()); // inside: stays
        QVERIFY(popup.isOpen());
        app.tapOutside();
        QVERIFY(!popup.isOpen());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        // A press outside gives no data, so a listener can tell it from a commit by either
        // argument.
        QVERIFY(!closeData(closed).isValid());
    }

    void contentTallerThanTheLimitScrollsAndTheButtonsStayReachable()
    {
        EngineApp app(QSize(360, 480));
        TallCallout popup(80);
        QSignalSpy closed(&popup, &platform::Popup::closed);
        popup.open(&app.window());
        popup.limitToApplication(50);
        runFrames();
        // The limit is 480 - 50 = 430, far less than 80 lines need, so the content has to scroll.
        QVERIFY(popup.height() <= 480 - 50);
        // The button's corner is mapped to window coordinates, in which the window's own rectangle
        // starts at 0, 0. Then contains() proves that the whole button can be reached.
        const QRect okInWindow(popup.ok->mapTo(&app.window(), QPoint(0, 0)), popup.ok->size());
        QVERIFY(app.window().rect().contains(okInWindow));
        QVERIFY(popup.ok->isVisible());
        // Not squeezed below what its skin draws.
        QVERIFY(popup.ok->skin());
        QVERIFY(popup.ok->height() >= popup.ok->skin()->minimumHeight());
        // A scroll bar has a maximum above 0 when there is more content than fits.
        QVERIFY(popup.scrollArea()->verticalScrollBar()->maximum() > 0);
        app.tap(popup.ok);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
    }

    void commonAlertSkinFollowsThePopupState()
    {
        EngineApp app;
        TallCallout popup(2);
        popup.open(&app.window());
        runFrames();
        // The cast gives null for a skin of another class, and the check below then ends the test
        // before skin is used.
        auto* skin = qobject_cast<CommonAlertSkin*>(popup.skin());
        QVERIFY(skin);
        QCOMPARE(skin->cornerRadius(), 10.0);
        QVERIFY(skin->contentGroup()->isAncestorOf(popup.container()));
        QCOMPARE(skin->currentState(), QStringLiteral("normal"));
        QVERIFY(skin->isChromeVisible());
        QCOMPARE(skin->skinOpacity(), 1.0);

        // Being enabled and being open are independent, which makes four states. Disabling halves
        // the opacity but keeps the frame visible.
        popup.setEnabled(false);
        QCOMPARE(skin->currentState(), QStringLiteral("disabled"));
        QCOMPARE(skin->skinOpacity(), 0.5);
        QVERIFY(skin->isChromeVisible());
        // Closing hides the frame in both closed states. The pop-up lives on the stack, so its
        // skin can still be read after it closes.
        popup.close(false);
        QCOMPARE(skin->currentState(), QStringLiteral("disabledAndClosed"));
        QVERIFY(!skin->isChromeVisible());
        // Enabling a closed pop-up restores the opacity but must not show the frame again.
        popup.setEnabled(true);
        QCOMPARE(skin->currentState(), QStringLiteral("closed"));
        QVERIFY(!skin->isChromeVisible());
        QCOMPARE(skin->skinOpacity(), 1.0);
    }

    void commonAlertSkinFillsWithTheBackgroundStyles()
    {
        EngineApp app;
        TallCallout popup(2);
        popup.open(&app.window());
        runFrames();
        auto* skin = qobject_cast<CommonAlertSkin*>(popup.skin());
        QVERIFY(skin);
        auto centrePixel = [&] {
            QImage image(skin->size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            // The skin is drawn without a window background onto a clear image, so the pixel shows
            // what the skin itself paints. The point is at half the width, away from the round
            // corners, and 4 pixels down, near the top edge.
            skin->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image.pixelColor(image.width() / 2, 4);
        };
        popup.setBackgroundColor(QColor(0x20, 0x40, 0x60));
        popup.setBackgroundAlpha(1);
        QCOMPARE(centrePixel(), QColor(0x20, 0x40, 0x60));
        // The content area lets the background show through.
        const QImage whole = popup.grab().toImage();
        // The point is close to the container's right edge, and mapped to the pop-up because the
        // grabbed image covers the whole of it.
        const QPoint inContent = popup.container()->mapTo(&popup, QPoint(popup.container()->width() - 3, 2));
        QCOMPARE(whole.pixelColor(inContent), QColor(0x20, 0x40, 0x60));
        // The corners are round: the very corner pixel stays clear.
        QImage image(skin->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        skin->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);

        popup.setBackgroundAlpha(0.5);
        // Half of 255 is 127.5, which may be rounded either way, so 127 to 129 are accepted.
        QVERIFY(qAbs(centrePixel().alpha() - 128) <= 1);
        // An invalid colour means no fill. The alpha style is still 0.5, so the skin has to look
        // at the colour before it applies the alpha.
        popup.setBackgroundColor(QColor());
        QVERIFY(!skin->backgroundFill().isValid());
        QCOMPARE(centrePixel().alpha(), 0);
    }

    // Both buttons take the same path and differ in the commit flag they close with.
    void confirmationAnswersOneFrameAfterThePress_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("commit");
        QTest::newRow("OK") << "ok" << true;
        QTest::newRow("Cancel") << "cancel" << false;
    }

    void confirmationAnswersOneFrameAfterThePress()
    {
        QFETCH(QString, press);
        QFETCH(bool, commit);
        EngineApp app;
        auto* confirm = new MobileConfirmationCallout(app.screen());
        QSignalSpy closed(confirm, &platform::Popup::closed);
        confirm->open(&app.window(), true);
        // The prompt is set after opening, so the label must take a new text while the pop-up is
        // shown.
        confirm->setPrompt(QStringLiteral("Delete this record?"));
        QCOMPARE(confirm->promptLabel()->text(), QStringLiteral("Delete this record?"));
        runFrames();
        // A direct press: the window's event processing would run the frame.
        QTest::mouseClick(press == "ok" ? static_cast<QWidget*>(confirm->okBtn()) : confirm->cancelBtn(),
                          Qt::LeftButton);
        // The press itself closes nothing: the pop-up stays open and the answer comes with the
        // next frame. Code that reads the answer right after the press would find none.
        QCOMPARE(closed.count(), 0);
        QVERIFY(confirm->isOpen());
        runFrames();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), commit);
        QVERIFY(!closeData(closed).isValid());
    }

    void confirmationClosedOutsideIsACancel()
    {
        EngineApp app;
        auto* confirm = new MobileConfirmationCallout(app.screen());
        QSignalSpy closed(confirm, &platform::Popup::closed);
        confirm->open(&app.window(), true);
        runFrames();
        app.tapOutside();
        // Unlike the buttons, a press outside closes at once, without waiting for a frame.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        runFrames();
        // The frames that follow must not close it again, or the listener would get two answers to
        // one question.
        QCOMPARE(closed.count(), 1);
    }

    void textEditorFocusesItsInputAndCommitsOnEnter()
    {
        EngineApp app;
        auto* editor = new MobileTextInputCallout(app.screen());
        QSignalSpy closed(editor, &platform::Popup::closed);
        editor->open(&app.window(), true);
        editor->setPrompt(QStringLiteral("Name"));
        editor->setHint(QStringLiteral("The partner's name"));
        editor->setText(QStringLiteral("Agrolait"));
        // The text is not selected yet, because the focus and the selection are set on the first
        // frame after opening.
        QVERIFY(editor->textInput()->selectedText().isEmpty());
        runFrames();
        QCOMPARE(QApplication::focusWidget(), editor->textInput());
        QCOMPARE(editor->textInput()->selectedText(), QStringLiteral("Agrolait"));
        // The old text is selected as a whole, so the first key replaces it. Without the selection
        // the result would contain both names.
        QTest::keyClicks(editor->textInput(), QStringLiteral("ASUStek"));
        QTest::keyClick(editor->textInput(), Qt::Key_Return);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        QCOMPARE(closeData(closed).toString(), QStringLiteral("ASUStek"));
    }

    void textEditorButtons_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK commits the text") << true;
        QTest::newRow("Cancel commits nothing") << false;
    }

    void textEditorButtons()
    {
        QFETCH(bool, ok);
        EngineApp app;
        auto* editor = new MobileTextInputCallout(app.screen());
        QSignalSpy closed(editor, &platform::Popup::closed);
        editor->open(&app.window(), true);
        editor->setText(QStringLiteral("kept"));
        // The cast gives both branches the type QWidget*, which a conditional expression needs
        // when the buttons have different classes.
        app.tap(ok ? static_cast<QWidget*>(editor->okBtn()) : editor->cancelBtn());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), ok);
        // With Cancel the text typed so far is not handed over, so the data is invalid and not
        // merely empty.
        if (ok)
            QCOMPARE(closeData(closed).toString(), QStringLiteral("kept"));
        else
            QVERIFY(!closeData(closed).isValid());
    }

    void multilineTextEditorKeepsLineBreaks()
    {
        EngineApp app;
        auto* editor = new MobileTextInputCallout(app.screen());
        // This exchanges the one-line input for a text area. One of textInput() and textArea() is
        // null, so callers have to know the mode before they use either.
        editor->setMultiline(true);
        QVERIFY(editor->textArea());
        QVERIFY(!editor->textInput());
        QSignalSpy closed(editor, &platform::Popup::closed);
        editor->open(&app.window(), true);
        editor->setText(QStringLiteral("first\nsecond"));
        runFrames();
        QCOMPARE(QApplication::focusWidget(), editor->textArea());
        // The cursor goes to the end first, so that the new line follows "second" and nothing
        // already there is overwritten.
        editor->textArea()->moveCursor(QTextCursor::End);
        QTest::keyClick(editor->textArea(), Qt::Key_Return);
        QTest::keyClicks(editor->textArea(), QStringLiteral("third"));
        QCOMPARE(closed.count(), 0); // Return is a new line here
        app.tap(editor->okBtn());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closeData(closed).toString(), QStringLiteral("first\nsecond\nthird"));
    }

    void textEditorMasksPasswordsAndTakesTheKeyboardType()
    {
        // No window is needed here, since the settings are passed to the input without opening the
        // pop-up.
        MobileTextInputCallout editor;
        editor.setDisplayAsPassword(true);
        editor.setSoftKeyboardType(QStringLiteral("number"));
        QCOMPARE(editor.textInput()->echoMode(), QLineEdit::Password);
        QCOMPARE(editor.textInput()->inputMethodHints(), Qt::ImhFormattedNumbersOnly);
        editor.setSoftKeyboardType(QStringLiteral("email"));
        // The hints are compared as a whole, so the number hint from before must be replaced and
        // not added to.
        QCOMPARE(editor.textInput()->inputMethodHints(), Qt::ImhEmailCharactersOnly);
        editor.setDisplayAsPassword(false);
        QCOMPARE(editor.textInput()->echoMode(), QLineEdit::Normal);
    }

    void numberEditorReadsTheUserLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("number");
        QTest::newRow("en plain") << "en_US" << "12.5" << true << 12.5;
        // In en_US the comma groups thousands and the point marks decimals, in de_DE it is the
        // other way round. So "1,234.5" and "1.234,5" both give 1234.5.
        QTest::newRow("en grouped") << "en_US" << "1,234.5" << true << 1234.5;
        QTest::newRow("en negative") << "en_US" << "-3" << true << -3.0;
        QTest::newRow("en blanks") << "en_US" << " 7 " << true << 7.0;
        // An empty field is accepted as 0 and is no error.
        QTest::newRow("en empty is 0") << "en_US" << "" << true << 0.0;
        QTest::newRow("en words") << "en_US" << "abc" << false << 0.0;
        QTest::newRow("en trailing junk") << "en_US" << "12abc" << false << 0.0;
        // The comma is a group mark here, and it has to be followed by three digits. Refusing the
        // text avoids reading 12,5 as 125. The German row with 12.5 is the same case.
        QTest::newRow("en comma decimal") << "en_US" << "12,5" << false << 0.0;
        // A double can hold nan and inf, but the editor turns them down like other words.
        QTest::newRow("en nan") << "en_US" << "nan" << false << 0.0;
        QTest::newRow("en inf") << "en_US" << "inf" << false << 0.0;
        QTest::newRow("de comma decimal") << "de_DE" << "12,5" << true << 12.5;
        QTest::newRow("de grouped") << "de_DE" << "1.234,5" << true << 1234.5;
        QTest::newRow("de point decimal") << "de_DE" << "12.5" << false << 0.0;
    }

    void numberEditorReadsTheUserLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, number);
        // The locale is set before the application and the editor are made, and put back after the
        // application is gone.
        ScopedLocale inLocale(locale);
        EngineApp app;
        auto* editor = new MobileNumberInputCallout(app.screen());
        QSignalSpy closed(editor, &platform::Popup::closed);
        editor->open(&app.window(), true);
        runFrames();
        editor->textInput()->selectAll();
        QTest::keyClicks(editor->textInput(), typed);
        // Typing nothing sends no keys and would leave the selected text in place, so this row
        // clears the field by hand.
        if (typed.isEmpty())
            editor->textInput()->clear();
        QTest::keyClick(editor->textInput(), Qt::Key_Return);
        if (accepted) {
            QCOMPARE(closed.count(), 1);
            QCOMPARE(closed.at(0).at(0).toBool(), true);
            QCOMPARE(closeData(closed).toDouble(), number);
        } else {
            // Refused input keeps the pop-up open and the typed text as it was, so the user can
            // correct it and need not start again.
            QCOMPARE(closed.count(), 0);
            QVERIFY(editor->isOpen());
            QVERIFY(editor->errorLabel()->isVisible());
            QCOMPARE(editor->text(), typed);
            // OK refuses the same way; typing again clears the message.
            app.tap(editor->okBtn());
            QCOMPARE(closed.count(), 0);
            QTest::keyClick(editor->textInput(), Qt::Key_Backspace);
            QVERIFY(!editor->errorLabel()->isVisible());
        }
    }

    void dateEditorShowsTheLocalWallClock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        // 17:30 UTC on 5 March is 07:30 on 6 March here and 06:30 on 5 March in Pago Pago, so both
        // the hour and the day are put to the test.
        QTest::newRow("Kiritimati +14") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("Pago Pago -11") << QByteArray("Pacific/Pago_Pago");
    }

    void dateEditorShowsTheLocalWallClock()
    {
        QFETCH(QByteArray, zone);
        // The zone has to be in force before the editor is made and for as long as it converts
        // times.
        testsupport::ScopedTimeZone inZone(zone);
        const QTimeZone tz(zone);
        EngineApp app;
        auto* editor = new MobileDateInputCallout(app.screen());
        QSignalSpy closed(editor, &platform::Popup::closed);
        // Without this the editor shows a date alone, as the next test does.
        editor->setWithTime(true);
        const QDateTime moment(QDate(2014, 3, 5), QTime(17, 30, 0), QTimeZone::utc());
        editor->open(&app.window(), true);
        editor->setSelectedDate(moment);
        const QDateTime local = moment.toTimeZone(tz);
        QCOMPARE(editor->dateSpinner()->date(), local.date());
        QCOMPARE(editor->dateSpinner()->time().hour(), local.time().hour());
        QCOMPARE(editor->dateSpinner()->time().minute(), local.time().minute());
        QVERIFY(editor->dateSpinner()->displayFormat().contains(QStringLiteral("HH:mm")));
        // Unchanged, the moment comes back exactly.
        QCOMPARE(editor->selectedDate(), moment);

        // One hour later on the spinner is one hour later in UTC.
        editor->dateSpinner()->setTime(editor->dateSpinner()->time().addSecs(3600));
        app.tap(editor->okBtn());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        const QDateTime chosen = closeData(closed).toDateTime();
        // 17:30 UTC has become 18:30. addSecs() on a time wraps at midnight without changing the
        // day, but the local start times 17:30, 07:30 and 06:30 stay clear of it.
        QCOMPARE(chosen.toUTC(), moment.addSecs(3600));
    }

    void dateEditorWithoutTimeKeepsTheCalendarDay_data()
    {
        // The zones are the same, and the rows go to whichever test is being prepared, so the
        // function can be called directly.
        dateEditorShowsTheLocalWallClock_data();
    }

    void dateEditorWithoutTimeKeepsTheCalendarDay()
    {
        QFETCH(QByteArray, zone);
        testsupport::ScopedTimeZone inZone(zone);
        EngineApp app;
        auto* editor = new MobileDateInputCallout(app.screen());
        QSignalSpy closed(editor, &platform::Popup::closed);
        editor->open(&app.window(), true);
        // Late evening shows whether the local day is used: 23:50 on 5 March in Pago Pago is 10:50
        // UTC on 6 March, and an editor that read the UTC day would show the 6th.
        editor->setSelectedDate(QDateTime(QDate(2014, 3, 5), QTime(23, 50), QTimeZone(zone)));
        QCOMPARE(editor->dateSpinner()->date(), QDate(2014, 3, 5));
        QVERIFY(!editor->dateSpinner()->displayFormat().contains(QStringLiteral("HH")));
        editor->dateSpinner()->setDate(QDate(2014, 3, 31));
        app.tap(editor->okBtn());
        const QDateTime chosen = closeData(closed).toDateTime();
        // The chosen value is a moment, so it has to be read in the same zone to give back the day
        // that was picked.
        QCOMPARE(chosen.toTimeZone(QTimeZone(zone)).date(), QDate(2014, 3, 31));
    }

    void dateEditorWithoutADateStartsToday()
    {
        // The clock is fixed, so today has a known value whenever the test runs.
        testsupport::ScopedClock clock(QDateTime(QDate(2020, 2, 29), QTime(8, 0), QTimeZone::utc()));
        MobileDateInputCallout editor;
        // An invalid date stands for a field without a value, and the editor then offers today.
        editor.setSelectedDate(QDateTime());
        QCOMPARE(editor.dateSpinner()->date(), QDate(2020, 2, 29));
    }

    void dateEditorCancelAndOutsideCommitNothing()
    {
        EngineApp app;
        auto* editor = new MobileDateInputCallout(app.screen());
        QSignalSpy closed(editor, &platform::Popup::closed);
        editor->open(&app.window(), true);
        app.tap(editor->cancelBtn());
        // The same editor is opened again after it was closed, so closing must leave it usable.
        // The spy goes on counting over both rounds.
        editor->open(&app.window(), true);
        runFrames();
        app.tapOutside();
        QCOMPARE(closed.count(), 2);
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        QCOMPARE(closed.at(1).at(0).toBool(), false);
    }

    void selectionEditorCommitsTheTappedRow()
    {
        EngineApp app;
        auto* editor = new MobileSelectionInputCallout(app.screen());
        QSignalSpy closed(editor, &platform::Popup::closed);
        // The first part of a pair may be text or a number. The pair is committed as it was given,
        // so the number 2 does not become text.
        const QJsonArray pairs{QJsonArray{"draft", "Quotation"}, QJsonArray{2, "Confirmed"},
                               QJsonArray{"done", "Done"}};
        editor->open(&app.window(), true);
        editor->setSelection(pairs);
        runFrames();
        QCOMPARE(editor->list()->count(), 3);
        QCOMPARE(editor->list()->item(1)->text(), QStringLiteral("Confirmed"));
        // No row is selected at first, so a user who just presses OK does not commit the first
        // choice.
        QVERIFY(editor->list()->selectedItems().isEmpty());
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list.
        const QRect row = editor->list()->visualItemRect(editor->list()->item(1));
        QTest::mouseClick(editor->list()->viewport(), Qt::LeftButton, {}, row.center());
        // One tap on a row is enough to commit, and OK is not needed.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        QCOMPARE(closeData(closed).toJsonArray(), (QJsonArray{2, "Confirmed"}));
    }

    void selectionEditorOkWithoutARowIsACancel()
    {
        EngineApp app;
        auto* editor = new MobileSelectionInputCallout(app.screen());
        QSignalSpy closed(editor, &platform::Popup::closed);
        editor->open(&app.window(), true);
        editor->setSelection({QJsonArray{"a", "A"}, QJsonArray{"b", "B"}});
        app.tap(editor->okBtn());
        QCOMPARE(closed.count(), 1);
        // OK has nothing to hand over without a row, so it closes without commit.
        QCOMPARE(closed.at(0).at(0).toBool(), false);

        // With a row selected (by keyboard), OK commits it.
        editor->open(&app.window(), true);
        editor->setSelection({QJsonArray{"a", "A"}, QJsonArray{"b", "B"}});
        // Setting the current row from code selects it as the arrow keys would, but it is no tap
        // and leaves the pop-up open for OK.
        editor->list()->setCurrentRow(1);
        app.tap(editor->okBtn());
        QCOMPARE(closed.count(), 2);
        QCOMPARE(closed.at(1).at(0).toBool(), true);
        QCOMPARE(closeData(closed, 1).toJsonArray(), (QJsonArray{"b", "B"}));

        // A new selection starts with no row selected.
        editor->setSelection({QJsonArray{"a", "A"}});
        // The row that was selected before belongs to the old choices. Were its index kept, OK
        // could commit a pair nobody chose.
        QVERIFY(editor->selectedPair().isEmpty());
    }

    void longSelectionListsScrollInsideTheLimit()
    {
        EngineApp app(QSize(360, 480));
        auto* editor = new MobileSelectionInputCallout(app.screen());
        QJsonArray pairs;
        for (int i = 0; i < 40; ++i)
            pairs.append(QJsonArray{i, QStringLiteral("Choice %1").arg(i)});
        editor->open(&app.window(), true);
        editor->setSelection(pairs);
        // The limit is applied after the choices are set, and the height must come down to 480 -
        // 50 = 430 although 40 rows need more.
        editor->limitToApplication(50);
        runFrames();
        QVERIFY(editor->height() <= 430);
        const QRect okInWindow(editor->okBtn()->mapTo(&app.window(), QPoint(0, 0)), editor->okBtn()->size());
        QVERIFY(app.window().rect().contains(okInWindow));
        // The pop-up's own scroll area moves the long list, so OK below it stays within the
        // window.
        QVERIFY(editor->scrollArea()->verticalScrollBar()->maximum() > 0);
    }
};

QTEST_MAIN(TestEngineCallouts)
#include "tst_engine_callouts.moc"
