// The field-widget contract and the text, number, date, selection and
// switch widgets: fill, edit, commit, cancel and read-only paths.

#include "EngineFixtures.h"
#include "PlatformFixtures.h"

#include "components/HGradientRule.h"
#include "components/IndicatorRequired.h"
#include "components/MobileDateInput.h"
#include "components/MobileInputBase.h"
#include "components/MobileNumberInput.h"
#include "components/MobileSelectionInput.h"
#include "components/MobileSwitchHTTPInput.h"
#include "components/MobileSwitchInput.h"
#include "components/MobileTextInput.h"
#include "components/ToggleSwitch.h"
#include "components/WrapLabel.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/MobileDateInputCallout.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "odoo/models/OdooField.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/PopupLayer.h"
#include "skins/OdooToggleSwitchSkin.h"

#include <QAccessible>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

using testsupport::EngineApp;
using testsupport::runFrames;

namespace {

// A descriptor as the view loader makes it from a server description.
OdooField* field(QObject* owner, const QString& name, const QJsonObject& description)
{
    return OdooField::fromDescription(name, description, owner);
}

// Spies on the user-edit event of a widget.
struct ChangeSpy : QSignalSpy
{
    // QSignalSpy counts from the moment it is made, so the tests create it after the first fill. A
    // count of 0 then speaks only for what the test did afterwards.
    explicit ChangeSpy(MobileInputBase* w)
        : QSignalSpy(w, &MobileInputBase::change)
    {
    }
};

// Reads what the user sees, which can differ from data(): a number field filled with 12.5 and
// showing 0 decimals answers "13" here while data() stays 12.5.
QString shown(MobileInputBase* w)
{
    return w->textLabel()->text();
}

// Key and label pairs in the server's form. Their order matters, because
// selectionEditCommitsTheTappedPair taps the row at index 2 and expects "Done" there.
const QJsonArray kStates{QJsonArray{"draft", "Quotation"}, QJsonArray{"sent", "Quotation Sent"},
                         QJsonArray{"done", "Done"}};

} // namespace

// Qt Test runs each private slot as a test and takes the rows of a data-driven one from the slot
// of the same name ending in _data. Slots with that ending are not run as tests themselves, which
// is why zones_data() can sit here as a shared helper. Widgets that need to be visible, tapped or
// laid out go into an EngineApp; checks on values alone use a widget on the stack.
class TestEngineWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The field labels answer the heights a plain word-wrapped label gives,
    // for a text that fits on one line and for one that wraps, at widths
    // asked in turn and again, and after a change of text or font.
    void wrapLabelHeights_data()
    {
        // Each row takes another way through the label's layout: one line, wrapping, a forced line
        // break, a space at the end, markup that a QLabel detects by itself, letters outside
        // Latin, and no text at all.
        QTest::addColumn<QString>("text");
        QTest::newRow("one short line") << QStringLiteral("Customer Reference");
        QTest::newRow("a long line that wraps")
            << QStringLiteral("The delivery address of the order, used for every picking made from its lines");
        QTest::newRow("two lines") << QStringLiteral("Street\nCity");
        QTest::newRow("a space at the end") << QStringLiteral("Total ");
        QTest::newRow("rich text") << QStringLiteral("<b>Total</b> amount");
        QTest::newRow("not Latin") << QStringLiteral("Ελληνικά και 日本語のテキスト");
        QTest::newRow("empty") << QString();
    }
    void wrapLabelHeights()
    {
        QFETCH(QString, text);
        WrapLabel label;
        QLabel plain;
        plain.setWordWrap(true);
        // The lambda returns a bool instead of using QVERIFY inside, since QVERIFY leaves only the
        // function it stands in and the test would run on. The step name goes into the warning, so
        // a failure tells which change and which width broke the match.
        const auto same = [&](const char* step) {
            // 400 and 60 come up again after other widths, so an answer remembered for the wrong
            // width is caught. The list also runs anew after each change below, so a height kept
            // from the earlier text, font or margins fails as well.
            for (int width : {400, 60, 400, 25, 1000, 60, 141}) {
                if (label.heightForWidth(width) != plain.heightForWidth(width)) {
                    qWarning("%s at %d: %d, a plain label %d", step, width, label.heightForWidth(width),
                             plain.heightForWidth(width));
                    return false;
                }
            }
            return true;
        };
        label.setText(text);
        plain.setText(text);
        QVERIFY(same("text"));
        label.setText(text + QStringLiteral(" and more words after it"));
        plain.setText(text + QStringLiteral(" and more words after it"));
        QVERIFY(same("longer text"));
        QFont big = label.font();
        big.setPixelSize(30);
        label.setFont(big);
        plain.setFont(big);
        QVERIFY(same("larger font"));
        // The margins take 8 pixels from the width left for the text and add 4 to the height. At
        // 60 the text has 52 to wrap in, so a height worked out without them differs.
        label.setContentsMargins(4, 2, 4, 2);
        plain.setContentsMargins(4, 2, 4, 2);
        QVERIFY(same("margins"));
    }

    // Qt Test calls this after each test function and after each row of a data-driven one, also
    // when a check has failed and returned early. The locals of the test are gone by then.
    void cleanup() { testsupport::flushDeletes(); }

    // ---- the contract ----

    void dataChangeOnlyForAValueNotStrictlyEqual_data()
    {
        // The third column tells whether the second fill raises dataChange again. Equality is that
        // of QJsonValue: 12 and 12.0 are the same number, while false, 0, null and the text "12"
        // are values of other types and count as changes. Arrays compare element by element, so 7
        // against 8 in the key is enough.
        QTest::addColumn<QJsonValue>("first");
        QTest::addColumn<QJsonValue>("second");
        QTest::addColumn<bool>("raised");
        QTest::newRow("same number") << QJsonValue(12) << QJsonValue(12.0) << false;
        QTest::newRow("number and its text") << QJsonValue(12) << QJsonValue("12") << true;
        QTest::newRow("false and 0") << QJsonValue(false) << QJsonValue(0) << true;
        QTest::newRow("false and null") << QJsonValue(false) << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("same pair") << QJsonValue(QJsonArray{7, "Agrolait"}) << QJsonValue(QJsonArray{7, "Agrolait"})
                                   << false;
        QTest::newRow("other pair") << QJsonValue(QJsonArray{7, "Agrolait"}) << QJsonValue(QJsonArray{8, "Agrolait"})
                                    << true;
        QTest::newRow("same text") << QJsonValue("a") << QJsonValue("a") << false;
    }

    void dataChangeOnlyForAValueNotStrictlyEqual()
    {
        QFETCH(QJsonValue, first);
        QFETCH(QJsonValue, second);
        QFETCH(bool, raised);
        MobileInputBase widget;
        QSignalSpy dataChange(&widget, &MobileInputBase::dataChange);
        widget.setData(first);
        // The first fill counts for each row, including those that begin with false. A widget that
        // has not been filled yet must therefore hold something that is not equal to false.
        QCOMPARE(dataChange.count(), 1);
        widget.setData(second);
        QCOMPARE(dataChange.count(), raised ? 2 : 1);
        // An equal second value leaves the first in place; otherwise the second is held exactly as
        // given. The base widget does not convert it, unlike the text widget, which turns 12 into
        // "12".
        QCOMPARE(widget.data(), second == first ? first : second);
    }

    void markersAndTheLoaderFollowTheFlags()
    {
        EngineApp app;
        auto* widget = new MobileInputBase;
        OdooViewLoad loader; // the form's loader, as far as widgets touch it
        // isVisible() is true only when the parents are shown too, so the widget has to be in the
        // app's window before the indicators are asked.
        app.put(widget);
        QVERIFY(!widget->indicatorIsRequired()->isVisible());
        QVERIFY(!widget->indicatorIsModified()->isVisible());
        widget->setIsRequired(true);
        QVERIFY(widget->indicatorIsRequired()->isVisible());
        widget->setIsRequired(false);
        QVERIFY(!widget->indicatorIsRequired()->isVisible());

        // Without a loader the dot shows and nothing else is marked.
        widget->setIsModified(true);
        QVERIFY(widget->indicatorIsModified()->isVisible());
        // Back to false before the loader is set, so that the next setIsModified(true) is a real
        // change from false to true and not a repeat that could be ignored.
        widget->setIsModified(false);

        widget->setOeViewLoader(&loader);
        widget->setIsModified(true);
        QVERIFY(widget->indicatorIsModified()->isVisible());
        QVERIFY(loader.isDataModified());
        // A later fill clears the dot, not the loader's flag.
        widget->setIsModified(false);
        QVERIFY(!widget->indicatorIsModified()->isVisible());
        QVERIFY(loader.isDataModified());
    }

    // The marker, the dot and the hint are made only when a shown field
    // first needs them; they take the places they would have had from the
    // start, whatever the order they are needed in: the marker and the dot
    // after the prompt, the hint under the value row, and among the
    // children (the order assistive tools read) prompt, marker, hint,
    // value, dot, before the accessory.
    void partsMadeLaterTakeTheirPlaces_data()
    {
        // Each letter is one step: d sets modified, m sets required, h sets the hint. Each of the
        // three parts comes first in one of the rows, so none can lean on another having been made
        // before it.
        QTest::addColumn<QString>("order");
        QTest::newRow("dot, marker, hint") << "dmh";
        QTest::newRow("hint, marker, dot") << "hmd";
        QTest::newRow("marker, hint, dot") << "mhd";
    }

    void partsMadeLaterTakeTheirPlaces()
    {
        QFETCH(QString, order);
        EngineApp app;
        // A selection widget is used because it also has a lookup button, the accessory that must
        // stay last among the children.
        auto* widget = new MobileSelectionInput;
        app.put(widget);
        widget->setPrompt(QStringLiteral("State"));
        widget->setData(QStringLiteral("draft"));
        // Clearing what was never set makes nothing.
        widget->setHint(QString());
        widget->setIsRequired(false);
        widget->setIsModified(false);
        // findChild looks the parts up without the widget's getters, so the check itself cannot
        // bring a part into being. The names must match the object names the widget gives its
        // parts; with a wrong name the check would pass without testing anything.
        QVERIFY(!widget->findChild<QWidget*>(QStringLiteral("hintLabel")));
        QVERIFY(!widget->findChild<QWidget*>(QStringLiteral("indicatorIsRequired")));
        QVERIFY(!widget->findChild<QWidget*>(QStringLiteral("indicatorIsModified")));

        for (const QChar step : order) {
            if (step == QLatin1Char('d'))
                widget->setIsModified(true);
            else if (step == QLatin1Char('m'))
                widget->setIsRequired(true);
            else
                widget->setHint(QStringLiteral("Where the order stands"));
            // Frames run between the steps, so each part joins a widget that has had time for its
            // layout, instead of all three arriving together.
            runFrames();
        }
        QWidget* prompt = widget->promptLabel();
        QWidget* marker = widget->indicatorIsRequired();
        QWidget* hint = widget->hintLabel();
        QWidget* value = widget->textLabel();
        QWidget* dot = widget->indicatorIsModified();
        QWidget* lookup = widget->lookupBtn();
        for (QWidget* part : {prompt, marker, hint, value, dot, lookup})
            QVERIFY2(part->isVisible(), qPrintable(part->objectName()));

        // A new child goes to the end of children(), so this order holds only if the widget moves
        // a late part to its place. In the row "dmh" the dot is made first, and the marker and the
        // hint must still come before the value. The list keeps just the six parts, as children()
        // also holds other objects such as a layout.
        QList<QWidget*> read;
        for (QObject* child : widget->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w == prompt || w == marker || w == hint || w == value || w == dot || w == lookup)
                read.append(w);
        }
        QCOMPARE(read, (QList<QWidget*>{prompt, marker, hint, value, dot, lookup}));

        const auto middle = [](QWidget* w) { return w->geometry().center(); };
        // geometry() is relative to the parent, and the comparison above has shown that all six
        // parts are children of the same widget, so their rectangles can be compared directly.
        // QRect::right() is the last column inside the rectangle, so parts that touch still pass.
        QVERIFY(marker->geometry().left() >= prompt->geometry().right());
        QVERIFY(dot->geometry().left() >= marker->geometry().right());
        // The two may differ in height, so their middles are compared, with half the prompt's
        // height as the tolerance, instead of their top edges.
        QVERIFY(qAbs(middle(marker).y() - middle(prompt).y()) <= prompt->height() / 2);
        // The hint has to clear both the value and the lookup button, because either of them may
        // be the taller one in the value row.
        QVERIFY(hint->geometry().top() >= value->geometry().bottom());
        QVERIFY(hint->geometry().top() >= lookup->geometry().bottom());
        // The pointer is a plain QWidget here, so the text is read through the property system.
        QCOMPARE(hint->property("text").toString(), QStringLiteral("Where the order stands"));
    }

    void labelsRuleAndValueForDomains()
    {
        EngineApp app;
        auto* widget = new MobileTextInput;
        app.put(widget);
        widget->setPrompt(QStringLiteral("Customer Reference"));
        widget->setHint(QStringLiteral("The customer's own number"));
        QCOMPARE(widget->promptLabel()->text(), QStringLiteral("Customer Reference"));
        QCOMPARE(widget->hintLabel()->text(), QStringLiteral("The customer's own number"));
        QCOMPARE(widget->accessibleName(), QStringLiteral("Customer Reference"));
        widget->setData(QStringLiteral("PO-12"));
        // getValue() is not another name for data(): a text widget answers an empty string here
        // although it has just been filled with "PO-12".
        QCOMPARE(widget->getValue(), QString());

        // The rule is one pixel high and stands 10 pixels in from both sides, hence the width less
        // 20. QRect::bottom() is the last row inside the rectangle, so in a widget 60 high the
        // rule lies on row 58 and row 59 stays free below it.
        const QRect rule = widget->bottomRule()->geometry();
        QCOMPARE(rule.left(), 10);
        QCOMPARE(rule.width(), widget->width() - 20);
        QCOMPARE(rule.height(), 1);
        QCOMPARE(rule.bottom(), widget->height() - 2);
    }

    // An assistive tool reads each field as its label and its shown value:
    // the field, its value label and the control the user acts on (the
    // field itself, or its lookup button or switch) carry both.
    void accessibilityNamesFieldAndValue_data()
    {
        // An empty expected text means that the shown value is only required to be there, because
        // the texts of the date and number rows are formatted ones. The switch row leaves the test
        // before the column is used.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << "text" << "PO-12";
        QTest::newRow("selection") << "selection" << "Quotation Sent";
        QTest::newRow("date") << "date" << "";
        QTest::newRow("number") << "number" << "";
        QTest::newRow("switch") << "switch" << "";
    }
    void accessibilityNamesFieldAndValue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        EngineApp app;
        OdooViewLoad loader;
        MobileInputBase* widget = nullptr;
        // The element the user acts on: the widget itself for text and number, the lookup button
        // for selection and date, the toggle for the switch. Each branch keeps a pointer of the
        // exact type for as long as it needs these getters.
        QWidget* control = nullptr;
        const QString prompt = QStringLiteral("Customer Reference");
        if (kind == u"text") {
            widget = new MobileTextInput;
            control = widget;
        } else if (kind == u"selection") {
            auto* w = new MobileSelectionInput;
            w->setOeFieldInfo(field(w, "state", {{"type", "selection"}, {"selection", kStates}}));
            widget = w;
            control = w->lookupBtn();
        } else if (kind == u"date") {
            auto* w = new MobileDateInput;
            w->setOeFieldInfo(field(w, "date_order", {{"type", "date"}}));
            widget = w;
            control = w->lookupBtn();
        } else if (kind == u"number") {
            auto* w = new MobileNumberInput;
            w->setOeFieldInfo(field(w, "amount", {{"type", "float"}}));
            widget = w;
            control = w;
        } else {
            auto* w = new MobileSwitchInput;
            widget = w;
            control = w->toggleSwitch();
        }
        widget->setOeViewLoader(&loader);
        app.put(widget);
        widget->setPrompt(prompt);
        // Each kind gets a value of the type its fill accepts. A switch, for one, turns on only
        // for a JSON true and not for a text.
        const QJsonValue value = kind == u"text"        ? QJsonValue("PO-12")
                                 : kind == u"selection" ? QJsonValue("sent")
                                 : kind == u"date"      ? QJsonValue("2014-03-05")
                                 : kind == u"number"    ? QJsonValue(1234.5)
                                                        : QJsonValue(true);
        widget->setData(value);
        runFrames();

        // Qt keeps and owns the interface it returns, so the test must not delete it. The result
        // is null when there is none for the widget, hence the check before its use.
        QAccessibleInterface* acting = QAccessible::queryAccessibleInterface(control);
        QVERIFY(acting);
        // Contains, not equals: the name of a lookup button puts a verb before the prompt, as in
        // "Choose Status" for the prompt "Status". The field and its value label further down must
        // carry the prompt alone.
        QVERIFY2(acting->text(QAccessible::Name).contains(prompt), qPrintable(acting->text(QAccessible::Name)));
        // A switch tells its value through its checked state and shows no value text, so the
        // comparisons below do not apply to it.
        if (kind == u"switch") {
            QCOMPARE(acting->role(), QAccessible::CheckBox);
            QVERIFY(acting->state().checked);
            return;
        }
        const QString shownValue = shown(widget);
        QVERIFY(!shownValue.isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(shownValue, expected);
        // The value may be given as the accessible value or as the description. Either one will
        // do, but the whole text must match, so an outdated or shortened value fails.
        auto carriesValue = [&](QAccessibleInterface* i) {
            return i->text(QAccessible::Value) == shownValue || i->text(QAccessible::Description) == shownValue;
        };
        QVERIFY2(carriesValue(acting), qPrintable(acting->text(QAccessible::Description)));
        QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(whole->text(QAccessible::Name), prompt);
        QVERIFY(carriesValue(whole));
        QAccessibleInterface* valueLabel = QAccessible::queryAccessibleInterface(widget->textLabel());
        QCOMPARE(valueLabel->text(QAccessible::Name), prompt);
        QVERIFY2(carriesValue(valueLabel), qPrintable(valueLabel->text(QAccessible::Description)));
    }

    void fillsAndProgrammaticWritesNeverRaiseChange()
    {
        EngineApp app;
        OdooField* states = field(this, "state", {{"type", "selection"}, {"selection", kStates}});
        auto* text = new MobileTextInput;
        auto* number = new MobileNumberInput;
        auto* date = new MobileDateInput;
        auto* selection = new MobileSelectionInput;
        auto* flag = new MobileSwitchInput;
        auto* protocol = new MobileSwitchHTTPInput;
        selection->setOeFieldInfo(states);
        QList<MobileInputBase*> all{text, number, date, selection, flag, protocol};
        // A QSignalSpy is a QObject and cannot be copied, while the elements of a QList must be,
        // so the list holds shared pointers.
        QList<std::shared_ptr<ChangeSpy>> spies;
        for (MobileInputBase* w : all) {
            app.put(w);
            spies << std::make_shared<ChangeSpy>(w);
        }
        // Each of the six values goes into each of the six widgets, also where the kinds do not
        // fit, such as a date text in a switch or a pair in a number field. A value that a widget
        // converts, clears or ignores must be as silent as one it accepts.
        for (const QJsonValue& v : {QJsonValue("2014-03-05"), QJsonValue(12.5), QJsonValue(true), QJsonValue(false),
                                    QJsonValue("done"), QJsonValue(QJsonArray{"sent", "Quotation Sent"})}) {
            for (MobileInputBase* w : all)
                w->setData(v);
        }
        text->setText(QStringLiteral("typed by a screen"));
        number->setValue(4);
        date->setSelectedDate(QDateTime(QDate(2015, 1, 1), QTime(12, 0), QTimeZone::utc()));
        selection->setSelectedValue(QStringLiteral("draft"));
        flag->setSelected(true);
        protocol->setSelected(true);
        // Most editors raise change only some frames after the commit. Without these frames an
        // event that was wrongly queued would still be waiting, and the counts of 0 would prove
        // nothing.
        runFrames(3);
        for (const auto& spy : spies)
            QCOMPARE(spy->count(), 0);
    }

    // ---- text ----

    void textFillShowsTheServerValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("data");
        // The last column is what data() holds after the fill. For false it differs from the shown
        // text: the label is empty, but the value remains false and does not become "".
        QTest::newRow("text") << QJsonValue("Agrolait") << "Agrolait" << QJsonValue("Agrolait");
        QTest::newRow("false") << QJsonValue(false) << "" << QJsonValue(false);
        // The text form becomes the value.
        QTest::newRow("whole number") << QJsonValue(12) << "12" << QJsonValue("12");
        QTest::newRow("fraction") << QJsonValue(0.5) << "0.5" << QJsonValue("0.5");
    }

    void textFillShowsTheServerValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QFETCH(QJsonValue, data);
        MobileTextInput widget;
        widget.setData(value);
        QCOMPARE(widget.text(), text);
        QCOMPARE(shown(&widget), text);
        QCOMPARE(widget.data(), data);
    }

    // Cleared by the server: no text shown, and the value stays false, so
    // that the form sends false (the server's empty value), not "".
    void textFalseAfterATextHoldsFalse()
    {
        MobileTextInput widget;
        widget.setData(QStringLiteral("Agrolait"));
        // The text filled before makes this a real change, so both the old label and the old value
        // must be seen to go.
        widget.setData(false);
        QCOMPARE(widget.text(), QString());
        QCOMPARE(shown(&widget), QString());
        QCOMPARE(widget.data(), QJsonValue(false));
        QCOMPARE(OdooViewLoad::collectedValue(&widget), QJsonValue(false));
    }

    void textEditCommitsOnTheNextFrames()
    {
        EngineApp app;
        auto* widget = new MobileTextInput;
        OdooViewLoad loader; // the form's loader, as far as widgets touch it
        widget->setOeViewLoader(&loader);
        widget->setPrompt(QStringLiteral("Reference"));
        widget->setHint(QStringLiteral("help"));
        widget->setData(QStringLiteral("SO001"));
        app.put(widget);
        ChangeSpy change(widget);

        QTest::mouseClick(widget, Qt::LeftButton);
        // The tap only asks for the editor, which is made in a later frame. Until then callout()
        // is null, so code that follows a tap must run frames before it uses the pointer.
        QVERIFY(!widget->callout());
        runFrames();
        MobileTextInputCallout* editor = widget->callout();
        QVERIFY(editor && editor->isOpen());
        QVERIFY(editor->isModalPopup());
        QCOMPARE(editor->promptLabel()->text(), QStringLiteral("Reference"));
        QCOMPARE(editor->hintLabel()->text(), QStringLiteral("help"));
        QCOMPARE(editor->text(), QStringLiteral("SO001"));
        // The widget has no field descriptor here, and without one the editor has a single line.
        QVERIFY(!editor->isMultiline());

        editor->setText(QStringLiteral("SO002"));
        QTest::mouseClick(editor->okBtn(), Qt::LeftButton);
        // OK closes the editor and writes the text, the modified flag and the loader's flag before
        // the click returns. Only the change event waits for the next frame, so whoever handles it
        // finds the new value already in place.
        QVERIFY(!editor->isOpen());
        QCOMPARE(widget->text(), QStringLiteral("SO002"));
        QCOMPARE(widget->data(), QJsonValue("SO002"));
        QCOMPARE(shown(widget), QStringLiteral("SO002"));
        QVERIFY(widget->isModified());
        QVERIFY(loader.isDataModified());
        QCOMPARE(change.count(), 0);
        runFrames();
        QCOMPARE(change.count(), 1);
        runFrames();
        // A further frame must not raise the event a second time for the same commit.
        QCOMPARE(change.count(), 1);
    }

    void textCommitOfTheSameTextStillCounts()
    {
        EngineApp app;
        auto* widget = new MobileTextInput;
        widget->setData(false);
        app.put(widget);
        ChangeSpy change(widget);
        app.tap(widget);
        runFrames();
        QTest::mouseClick(widget->callout()->okBtn(), Qt::LeftButton);
        runFrames();
        QVERIFY(widget->isModified());
        QCOMPARE(change.count(), 1);
        // Pressing OK is an edit even when the text looks the same. The false from the server is
        // shown as an empty text, and the commit stores that text, so data() goes from false to
        // "".
        QCOMPARE(widget->data(), QJsonValue(QString()));
    }

    void textCancelAndPressOutsideChangeNothing_data()
    {
        QTest::addColumn<bool>("outside");
        QTest::newRow("Cancel") << false;
        QTest::newRow("press outside") << true;
    }

    void textCancelAndPressOutsideChangeNothing()
    {
        QFETCH(bool, outside);
        EngineApp app;
        auto* widget = new MobileTextInput;
        OdooViewLoad loader; // the form's loader, as far as widgets touch it
        widget->setOeViewLoader(&loader);
        widget->setData(QStringLiteral("kept"));
        app.put(widget);
        ChangeSpy change(widget);
        // Made after the fill, so it would catch a draft that is written to the widget and then
        // taken back, which the final text alone would not show.
        QSignalSpy dataChange(widget, &MobileInputBase::dataChange);
        app.tap(widget);
        runFrames();
        widget->callout()->setText(QStringLiteral("dropped"));
        if (outside)
            app.tapOutside();
        else
            QTest::mouseClick(widget->callout()->cancelBtn(), Qt::LeftButton);
        // callout() still answers the editor after it has closed; isOpen() is what tells the two
        // states apart.
        QVERIFY(!widget->callout()->isOpen());
        // A commit that got through by mistake would raise change only in a later frame, so time
        // must pass before the counts mean anything.
        runFrames(2);
        QCOMPARE(widget->text(), QStringLiteral("kept"));
        QVERIFY(!widget->isModified());
        QVERIFY(!loader.isDataModified());
        QCOMPARE(change.count(), 0);
        QCOMPARE(dataChange.count(), 0);
    }

    void readonlyTextAndNumberOpenNothing()
    {
        EngineApp app;
        auto* text = new MobileTextInput;
        auto* number = new MobileNumberInput;
        app.put(text);
        app.put(number);
        text->setIsReadonly(true);
        number->setIsReadonly(true);
        app.tap(text);
        app.tap(number);
        runFrames(2);
        QVERIFY(!text->callout());
        QVERIFY(!number->callout());
        // Asks the window as well as the widgets, so a pop-up opened by any other way is noticed
        // too.
        QVERIFY(!app.window().popupLayer()->hasModalPopup());
        // Editable again, a tap opens the editor.
        text->setIsReadonly(false);
        app.tap(text);
        runFrames();
        QVERIFY(text->callout() && text->callout()->isOpen());
    }

    void aDragOverTheWidgetIsNoTap()
    {
        EngineApp app;
        auto* widget = new MobileTextInput;
        app.put(widget);
        QWindow* window = app.window().windowHandle();
        // The events go to the window, so that Qt itself finds the widget under the pointer and
        // keeps sending it the moves. The points must therefore be in window coordinates. The
        // press is 20 pixels in from the left at half height, and the release is 60 pixels further
        // right.
        const QPoint from = widget->mapTo(&app.window(), QPoint(20, widget->height() / 2));
        const QPoint to = from + QPoint(60, 0);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        runFrames(2);
        QVERIFY(!widget->callout());
        // A plain tap afterwards must still work, which shows that the drag has not left the
        // widget waiting for a release.
        app.tap(widget);
        runFrames();
        QVERIFY(widget->callout());
    }

    void screenReadersCanOpenTheEditor()
    {
        EngineApp app;
        auto* widget = new MobileNumberInput;
        widget->setPrompt(QStringLiteral("Quantity"));
        app.put(widget);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face && face->actionInterface());
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Quantity"));
        // The press action stands in for a tap and follows the same path: the editor is there only
        // after the next frame.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        runFrames();
        QVERIFY(widget->callout() && widget->callout()->isOpen());
    }

    void passwordModeHidesTheText()
    {
        EngineApp app;
        auto* widget = new MobileTextInput;
        app.put(widget);
        widget->setDisplayAsPassword(true);
        widget->setSoftKeyboardType(QStringLiteral("email"));
        // With no text in the field the label says so, which tells the user more than an empty row
        // would. Once a text is set, a fixed wording takes its place, and neither the label nor
        // the accessible description may carry the text.
        QCOMPARE(shown(widget), QStringLiteral("Password is not set."));
        widget->setText(QStringLiteral("s3cret"));
        QCOMPARE(shown(widget), MobileTextInput::passwordSetText);
        QVERIFY(!widget->accessibleDescription().contains(QStringLiteral("s3cret")));
        widget->setText(QString());
        QCOMPARE(shown(widget), QStringLiteral("Password is not set."));
        widget->setPasswordPrompt(QStringLiteral("No password"));
        // The mode is set again after the new wording and before the label is read, so this check
        // does not tell whether setPasswordPrompt() alone refreshes the label.
        widget->setDisplayAsPassword(true);
        QCOMPARE(shown(widget), QStringLiteral("No password"));

        widget->setText(QStringLiteral("s3cret"));
        app.tap(widget);
        runFrames();
        QCOMPARE(widget->callout()->textInput()->echoMode(), QLineEdit::Password);
        // The hints are compared as a whole, so any other flag set beside the one for e-mail fails
        // the check. The keyboard type was given to the widget before the editor existed and has
        // to be handed on when it opens.
        QCOMPARE(widget->callout()->textInput()->inputMethodHints(), Qt::ImhEmailCharactersOnly);
        QCOMPARE(widget->callout()->text(), QStringLiteral("s3cret"));
    }

    void textFieldsEditOnSeveralLines()
    {
        EngineApp app;
        auto* widget = new MobileTextInput;
        widget->setOeFieldInfo(field(widget, "note", {{"type", "text"}, {"string", "Notes"}}));
        widget->setData(QStringLiteral("line one\nline two"));
        app.put(widget);
        QVERIFY(shown(widget).contains(QLatin1Char('\n')));
        app.tap(widget);
        runFrames(2);
        MobileTextInputCallout* editor = widget->callout();
        QVERIFY(editor->isMultiline());
        QCOMPARE(editor->text(), QStringLiteral("line one\nline two"));
        // New text goes in where the cursor stands, so it is first moved behind the text already
        // there.
        editor->textArea()->moveCursor(QTextCursor::End);
        // In the area with several lines, Return is part of the text and must not commit. In the
        // number editor the same key commits and closes.
        QTest::keyClick(editor->textArea(), Qt::Key_Return);
        QTest::keyClicks(editor->textArea(), QStringLiteral("line three"));
        QVERIFY(editor->isOpen());
        QTest::mouseClick(editor->okBtn(), Qt::LeftButton);
        QCOMPARE(widget->data(), QJsonValue("line one\nline two\nline three"));

        // A char field stays on one line.
        auto* name = new MobileTextInput;
        name->setOeFieldInfo(field(name, "name", {{"type", "char"}}));
        app.put(name);
        app.tap(name);
        runFrames();
        QVERIFY(!name->callout()->isMultiline());
    }

    // ---- number ----

    void numberDecimalsComeFromTheField_data()
    {
        QTest::addColumn<QJsonObject>("description");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        // An empty description stands for a widget without a descriptor. The test then skips
        // setOeFieldInfo() altogether, and 12.4 is shown as "12".
        QTest::newRow("no descriptor: 0 decimals") << QJsonObject() << 12.4 << "12";
        QTest::newRow("float: 2 decimals") << QJsonObject{{"type", "float"}} << 1234.5 << "1,234.50";
        // The second entry of digits gives the number of decimals and overrides the 2 that a float
        // has otherwise, so 2.5 becomes "2.500".
        QTest::newRow("float with digits") << QJsonObject{{"type", "float"}, {"digits", QJsonArray{16, 3}}} << 2.5
                                           << "2.500";
        // -0.001 rounds to zero at two decimals, and the label must not keep the minus sign and
        // read "-0.00".
        QTest::newRow("negative zero") << QJsonObject{{"type", "float"}} << -0.001 << "0.00";
    }

    void numberDecimalsComeFromTheField()
    {
        QFETCH(QJsonObject, description);
        QFETCH(double, value);
        QFETCH(QString, label);
        // The expected labels depend on the default locale, which holds for the whole process:
        // en_US gives the comma in "1,234.50". It is set before the widget is made.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        MobileNumberInput widget;
        if (!description.isEmpty())
            widget.setOeFieldInfo(field(&widget, "amount", description));
        widget.setData(value);
        QCOMPARE(shown(&widget), label);
        // Rounding is for the label only; value() still answers the number that was filled, for
        // example 12.4 behind the label "12".
        QCOMPARE(widget.value(), value);
        QLocale::setDefault(QLocale::c());
    }

    void numberFillKeepsTheServerValue()
    {
        MobileNumberInput widget;
        widget.setFractionalDigits(2);
        widget.setData(false);
        // data() tells "no value" from a real zero, while value() answers 0.0 for both. Code that
        // has to know the difference must ask data().
        QCOMPARE(widget.data(), QJsonValue(false));
        QCOMPARE(widget.value(), 0.0);
        widget.setData(QStringLiteral("not a number"));
        QCOMPARE(widget.value(), 0.0); // never NaN
        widget.setData(3.25);
        // setValue() changes value() alone: data() and the label both keep the 3.25 of the last
        // fill. The setters of the other widgets go further; setSelectedValue() of a selection,
        // for one, writes data() and the label as well.
        widget.setValue(9);
        QCOMPARE(widget.value(), 9.0);
        QCOMPARE(widget.data(), QJsonValue(3.25));
        QCOMPARE(shown(&widget), QStringLiteral("3.25"));
    }

    void numberEditShowsEveryDecimalAndCommitsANumber()
    {
        EngineApp app;
        auto* widget = new MobileNumberInput;
        OdooViewLoad loader; // the form's loader, as far as widgets touch it
        widget->setOeViewLoader(&loader);
        widget->setData(12.5);
        app.put(widget);
        ChangeSpy change(widget);
        QCOMPARE(shown(widget), QStringLiteral("13")); // 0 decimals

        app.tap(widget);
        runFrames();
        MobileNumberInputCallout* editor = widget->callout();
        QVERIFY(editor && editor->isOpen());
        // The editor starts from the full value and not from the rounded label. Starting from "13"
        // would turn an OK without any edit into a change from 12.5 to 13.
        QCOMPARE(editor->text(), QStringLiteral("12.5"));
        editor->setText(QStringLiteral("7.25"));
        QTest::keyClick(editor->textInput(), Qt::Key_Return);
        QVERIFY(!editor->isOpen());
        QCOMPARE(change.count(), 0);
        runFrames();
        QVERIFY(!widget->callout()->isOpen()); // the Enter does not open it again
        QCOMPARE(widget->data(), QJsonValue(7.25));
        QCOMPARE(widget->value(), 7.25);
        QVERIFY(widget->isModified());
        QVERIFY(loader.isDataModified());
        QCOMPARE(change.count(), 1);

        // An empty text commits 0; a new editor each time.
        app.tap(widget);
        runFrames();
        // The test goes through widget->callout() from here on, because editor still points to the
        // first editor, which is no longer the one in use.
        QVERIFY(widget->callout() != editor);
        widget->callout()->setText(QString());
        QTest::mouseClick(widget->callout()->okBtn(), Qt::LeftButton);
        QCOMPARE(widget->value(), 0.0);
        QCOMPARE(widget->data(), QJsonValue(0));
    }

    void numberEditorRefusesATextThatIsNoNumber()
    {
        EngineApp app;
        auto* widget = new MobileNumberInput;
        widget->setData(4);
        app.put(widget);
        ChangeSpy change(widget);
        app.tap(widget);
        runFrames();
        widget->callout()->setText(QStringLiteral("four"));
        QTest::mouseClick(widget->callout()->okBtn(), Qt::LeftButton);
        // OK refuses the text by leaving the editor open, so the user can correct it. Nothing is
        // written to the widget, and the Cancel that follows must find the old 4 with no modified
        // flag.
        QVERIFY(widget->callout()->isOpen());
        QCOMPARE(widget->value(), 4.0);
        QTest::mouseClick(widget->callout()->cancelBtn(), Qt::LeftButton);
        runFrames(2);
        QCOMPARE(widget->data(), QJsonValue(4));
        QVERIFY(!widget->isModified());
        QCOMPARE(change.count(), 0);
    }

    void numberEditorShowsNothingForNoNumber()
    {
        EngineApp app;
        auto* widget = new MobileNumberInput;
        widget->setData(false);
        app.put(widget);
        app.tap(widget);
        runFrames();
        // value() answers 0.0 for a field holding false, but the editor opens empty, so the user
        // does not see a zero that the server never sent.
        QCOMPARE(widget->callout()->text(), QString());
    }

    void numberValueStaysClearOfTheRightEdge()
    {
        EngineApp app;
        auto* widget = new MobileNumberInput;
        widget->setData(42);
        app.put(widget);
        QVERIFY(widget->textLabel()->alignment() & Qt::AlignRight);
        // right() is the last column of the label. In a widget 300 wide it may be at most 252,
        // which leaves 47 columns free at the right edge.
        QVERIFY(widget->textLabel()->geometry().right() <= widget->width() - 48);
    }

    // ---- date ----

    void zones_data()
    {
        // The zones lie at both ends of the clock, with UTC in between. A day worked out in the
        // wrong zone moves forward in one of them and back in the other, so a mistake that stays
        // hidden near UTC shows up here.
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Kiritimati +14") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("Pago Pago -11") << QByteArray("Pacific/Pago_Pago");
    }

    // Qt Test pairs rows with a test by name, so each test that runs over the zones needs a small
    // slot of its own to pass on the shared rows.
    void dateFieldKeepsItsCalendarDay_data() { zones_data(); }
    void dateFieldKeepsItsCalendarDay()
    {
        QFETCH(QByteArray, zone);
        testsupport::ScopedTimeZone inZone(zone);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        MobileDateInput widget;
        widget.setOeFieldInfo(field(&widget, "date_order", {{"type", "date"}}));
        widget.setData(QStringLiteral("2014-03-05"));
        QCOMPARE(shown(&widget), QStringLiteral("2014-03-05"));
        // selectedDate() is a moment, and its day is right only when read in the local zone.
        // Midnight of 5 March in Kiritimati is 10:00 on 4 March in UTC, so a conversion through
        // UTC would send the server the day before.
        QCOMPARE(widget.selectedDate().toTimeZone(QTimeZone(zone)).date(), QDate(2014, 3, 5));
        QCOMPARE(widget.serverValue(), QJsonValue("2014-03-05"));
        QCOMPARE(widget.data(), QJsonValue("2014-03-05"));
        QLocale::setDefault(QLocale::c());
    }

    void datetimeFieldShowsLocalTimeAndSendsUtc_data() { zones_data(); }
    void datetimeFieldShowsLocalTimeAndSendsUtc()
    {
        QFETCH(QByteArray, zone);
        testsupport::ScopedTimeZone inZone(zone);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        MobileDateInput widget;
        widget.setOeFieldInfo(field(&widget, "create_date", {{"type", "datetime"}}));
        widget.setData(QStringLiteral("2014-03-05 17:30:00"));
        const QDateTime utc(QDate(2014, 3, 5), QTime(17, 30), QTimeZone::utc());
        QCOMPARE(widget.selectedDate(), utc);
        // The server's text is read as UTC and shown in local time: 17:30 becomes 07:30 on 6 March
        // in Kiritimati and 06:30 on 5 March in Pago Pago. What goes back must be the same text in
        // each zone.
        QCOMPARE(shown(&widget), QLocale(QStringLiteral("en_US")).toString(utc.toTimeZone(QTimeZone(zone)),
                                                                           QStringLiteral("yyyy-MM-dd HH:mm")));
        QCOMPARE(widget.serverValue(), QJsonValue("2014-03-05 17:30:00"));
        QLocale::setDefault(QLocale::c());
    }

    void dateWithoutDescriptorShowsTheDayOnly()
    {
        // The value carries a time, so the day it falls on depends on the zone. Fixing the zone
        // keeps the result the same on each machine.
        testsupport::ScopedTimeZone inZone(QByteArray("UTC"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        MobileDateInput widget;
        widget.setData(QStringLiteral("2014-03-05 17:30:00"));
        QCOMPARE(shown(&widget), QStringLiteral("2014-03-05"));
        // Without a descriptor the widget acts as a plain date field, so the time is dropped from
        // what is sent as well as from the label.
        QCOMPARE(widget.serverValue(), QJsonValue("2014-03-05"));
        QLocale::setDefault(QLocale::c());
    }

    void dateWithoutAValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("false") << QJsonValue(false);
        QTest::newRow("empty text") << QJsonValue("");
        QTest::newRow("no date in the text") << QJsonValue("soon");
    }

    void dateWithoutAValue()
    {
        QFETCH(QJsonValue, value);
        MobileDateInput widget;
        // A valid date goes in first, so the test shows that the second fill really clears the
        // label and the moment and does not merely leave an empty widget empty.
        widget.setData(QStringLiteral("2014-03-05"));
        widget.setData(value);
        QCOMPARE(shown(&widget), QString());
        QVERIFY(!widget.selectedDate().isValid());
        QCOMPARE(widget.serverValue(), QJsonValue(false));
        // An empty text and a text with no date in it both end up as false in data(), the server's
        // own form for no value. The text that was filled is not kept.
        QCOMPARE(widget.data(), QJsonValue(false));
    }

    void dateEditCommitsTheChosenDay_data() { zones_data(); }
    void dateEditCommitsTheChosenDay()
    {
        QFETCH(QByteArray, zone);
        testsupport::ScopedTimeZone inZone(zone);
        EngineApp app(QSize(1000, 700));
        auto* widget = new MobileDateInput;
        OdooViewLoad loader; // the form's loader, as far as widgets touch it
        widget->setOeViewLoader(&loader);
        widget->setOeFieldInfo(field(widget, "date_order", {{"type", "date"}}));
        widget->setPrompt(QStringLiteral("Order Date"));
        widget->setData(QStringLiteral("2014-03-05"));
        app.put(widget);
        ChangeSpy change(widget);
        // The editor of a date field exists from the start and is used again, so this pointer
        // stays good for the whole test. Text and number fields answer null until their editor is
        // first opened.
        MobileDateInputCallout* editor = widget->callout();
        QVERIFY(editor);

        app.tap(widget->textLabel()); // not the tap target
        runFrames();
        QVERIFY(!editor->isOpen());
        QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
        QVERIFY(!editor->isOpen());
        runFrames();
        QVERIFY(editor->isOpen());
        QCOMPARE(editor->promptLabel()->text(), QStringLiteral("Order Date"));
        QCOMPARE(editor->dateSpinner()->date(), QDate(2014, 3, 5));
        QVERIFY(!editor->withTime());
        // The limits go with the 1000 by 700 given to the app above, 50 less in each direction.
        // One frame later the width limit has moved on to 960, so this check has to come before
        // the next runFrames().
        QCOMPARE(editor->maximumWidth(), 950);
        QCOMPARE(editor->maximumHeight(), 650);
        runFrames();
        QCOMPARE(editor->maximumWidth(), 960);

        editor->dateSpinner()->setDate(QDate(2014, 3, 31));
        QTest::mouseClick(editor->okBtn(), Qt::LeftButton);
        QCOMPARE(widget->serverValue(), QJsonValue("2014-03-31"));
        QCOMPARE(widget->data(), QJsonValue("2014-03-31"));
        QVERIFY(widget->isModified());
        QVERIFY(loader.isDataModified());
        QCOMPARE(change.count(), 0);
        // The date is written when OK is pressed, but the event comes one frame later, as with the
        // text widget.
        runFrames();
        QCOMPARE(change.count(), 1);

        // The same editor opens again with the current value.
        QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
        runFrames();
        QCOMPARE(widget->callout(), editor);
        QCOMPARE(editor->dateSpinner()->date(), QDate(2014, 3, 31));
    }

    void datetimeEditMovesTheUtcMoment_data() { zones_data(); }
    void datetimeEditMovesTheUtcMoment()
    {
        QFETCH(QByteArray, zone);
        testsupport::ScopedTimeZone inZone(zone);
        EngineApp app;
        auto* widget = new MobileDateInput;
        widget->setOeFieldInfo(field(widget, "date_planned", {{"type", "datetime"}}));
        widget->setData(QStringLiteral("2014-03-05 23:30:00"));
        app.put(widget);
        QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
        runFrames();
        MobileDateInputCallout* editor = widget->callout();
        QVERIFY(editor->withTime());
        // Two hours after 23:30 UTC is 01:30 on the next day in UTC, whatever the zone. The
        // spinner shows local time, where in Kiritimati the same step goes from 13:30 to 15:30
        // within one day, so the day sent must come from the moment and not from the day on show.
        editor->dateSpinner()->setDateTime(editor->dateSpinner()->dateTime().addSecs(2 * 3600));
        QTest::mouseClick(editor->okBtn(), Qt::LeftButton);
        QCOMPARE(widget->serverValue(), QJsonValue("2014-03-06 01:30:00"));

        // Committed unchanged, the value stays to the second.
        widget->setData(QStringLiteral("2014-03-05 23:30:45"));
        QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
        runFrames();
        // The shown format ends at the minutes, so the 45 seconds are not visible to the user.
        // They must come from the value the widget already holds.
        QTest::mouseClick(editor->okBtn(), Qt::LeftButton);
        QCOMPARE(widget->serverValue(), QJsonValue("2014-03-05 23:30:45"));
    }

    void dateCancelOutsideAndReadonlyChangeNothing()
    {
        EngineApp app;
        auto* widget = new MobileDateInput;
        widget->setData(QStringLiteral("2014-03-05"));
        app.put(widget);
        ChangeSpy change(widget);
        MobileDateInputCallout* editor = widget->callout();

        QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
        runFrames();
        editor->dateSpinner()->setDate(QDate(2015, 1, 1));
        QTest::mouseClick(editor->cancelBtn(), Qt::LeftButton);
        // No frame runs between the Cancel and this click: cancelling closes the editor at once,
        // and it can be asked for again straight away. The second round begins anew and must not
        // bring back the day that was dropped.
        QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
        runFrames();
        editor->dateSpinner()->setDate(QDate(2015, 1, 1));
        app.tapOutside();
        QVERIFY(!editor->isOpen());
        runFrames(2);
        QCOMPARE(widget->serverValue(), QJsonValue("2014-03-05"));
        QVERIFY(!widget->isModified());
        QCOMPARE(change.count(), 0);

        widget->setIsReadonly(true);
        QVERIFY(!widget->lookupBtn()->isEnabled());
        // click() on a disabled button does nothing in Qt, and the tap tries the same through the
        // window. The two together cover the ways by code and by hand.
        widget->lookupBtn()->click();
        app.tap(widget->lookupBtn());
        runFrames(2);
        QVERIFY(!editor->isOpen());
    }

    void writingSelectedDateShowsAtOnce()
    {
        testsupport::ScopedTimeZone inZone(QByteArray("Pacific/Kiritimati"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        MobileDateInput widget;
        ChangeSpy change(&widget);
        QSignalSpy selectedChanged(&widget, &MobileDateInput::selectedDateChanged);
        const QDateTime moment(QDate(2013, 12, 31), QTime(20, 0), QTimeZone::utc()); // 1 Jan 2014 there
        widget.setSelectedDate(moment);
        QCOMPARE(shown(&widget), QStringLiteral("2014-01-01"));
        QCOMPARE(widget.serverValue(), QJsonValue("2014-01-01"));
        QCOMPARE(selectedChanged.count(), 1);
        // Writing the same moment again raises no signal. An invalid QDateTime counts as a change,
        // since it clears the date, so the total goes from 1 to 2.
        widget.setSelectedDate(moment);
        QCOMPARE(selectedChanged.count(), 1);
        widget.setSelectedDate(QDateTime());
        QCOMPARE(shown(&widget), QString());
        QCOMPARE(selectedChanged.count(), 2);
        runFrames();
        QCOMPARE(change.count(), 0);
        QLocale::setDefault(QLocale::c());
    }

    // ---- selection ----

    void selectionFillShowsTheLabelOfTheKey_data()
    {
        QTest::addColumn<QJsonArray>("pairs");
        QTest::addColumn<QJsonValue>("filled");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("selectedValue");
        QTest::addColumn<QJsonValue>("value");
        // The columns keep three forms of one key apart: selectedValue() is its text, value() has
        // the type used by the field's own pairs, and data() stays as it was filled. With the
        // number keys, a filled "1" gives "1", 1 and "1" in turn.
        const QJsonArray textKeys{QJsonArray{"1", "One"}, QJsonArray{"2", "Two"}, QJsonArray{"3", "Three"}};
        const QJsonArray numberKeys{QJsonArray{1, "One"}, QJsonArray{2, "Two"}};
        QTest::newRow("text key") << kStates << QJsonValue("done") << "Done" << "done" << QJsonValue("done");
        QTest::newRow("number on text keys") << textKeys << QJsonValue(2) << "Two" << "2" << QJsonValue("2");
        QTest::newRow("number keys stay numbers") << numberKeys << QJsonValue(2) << "Two" << "2" << QJsonValue(2);
        QTest::newRow("text on number keys") << numberKeys << QJsonValue("1") << "One" << "1" << QJsonValue(1);
        QTest::newRow("version text") << QJsonArray{QJsonArray{"6.1", "6.1"}, QJsonArray{"7.0", "7.0 (*beta)"}}
                                      << QJsonValue("7.0") << "7.0 (*beta)" << "7.0" << QJsonValue("7.0");
        QTest::newRow("later pair of a key wins")
            << QJsonArray{QJsonArray{"a", "First"}, QJsonArray{"a", "Second"}} << QJsonValue("a") << "Second" << "a"
            << QJsonValue("a");
        QTest::newRow("a pair") << kStates << QJsonValue(QJsonArray{"sent", "Quotation Sent"}) << "Quotation Sent"
                                << "sent" << QJsonValue("sent");
        // A key without a label is shown as it is, so a value the choices do not list remains
        // visible and is sent back unchanged.
        QTest::newRow("a key no pair has") << kStates << QJsonValue("cancel") << "cancel" << "cancel"
                                           << QJsonValue("cancel");
    }

    void selectionFillShowsTheLabelOfTheKey()
    {
        QFETCH(QJsonArray, pairs);
        QFETCH(QJsonValue, filled);
        QFETCH(QString, label);
        QFETCH(QString, selectedValue);
        QFETCH(QJsonValue, value);
        MobileSelectionInput widget;
        widget.setOeFieldInfo(field(&widget, "state", {{"type", "selection"}, {"selection", pairs}}));
        widget.setData(filled);
        QCOMPARE(shown(&widget), label);
        QCOMPARE(widget.selectedValue(), selectedValue);
        QCOMPARE(widget.value(), value);
        QCOMPARE(widget.data(), filled);
    }

    void selectionFalseClearsAndOtherKindsChangeNothing()
    {
        MobileSelectionInput widget;
        widget.setOeFieldInfo(field(&widget, "state", {{"type", "selection"}, {"selection", kStates}}));
        QCOMPARE(shown(&widget), QString());
        QCOMPARE(widget.value(), QJsonValue(false));
        widget.setData(QStringLiteral("done"));
        // A fraction or an object can be no key. The widget ignores it and keeps the choice it
        // has, while false is a real value and clears the choice.
        widget.setData(2.5);
        QCOMPARE(shown(&widget), QStringLiteral("Done"));
        widget.setData(QJsonObject{{"a", 1}});
        QCOMPARE(widget.selectedValue(), QStringLiteral("done"));
        widget.setData(false);
        QCOMPARE(shown(&widget), QString());
        QCOMPARE(widget.selectedValue(), QString());
        QCOMPARE(widget.value(), QJsonValue(false));

        widget.setSelectedValue(QStringLiteral("sent"));
        QCOMPARE(shown(&widget), QStringLiteral("Quotation Sent"));
        // Unlike setValue() of the number widget, this setter also writes data(), so the choice
        // made by code is there for whoever reads the field's value.
        QCOMPARE(widget.data(), QJsonValue("sent"));
    }

    void selectionKeyFilledBeforeItsChoicesGetsItsLabel()
    {
        MobileSelectionInput widget;
        // The key comes before the descriptor here, so at first no label can be found for it.
        // Setting the descriptor must look up the label of the key already held, which lets the
        // two calls come in either order.
        widget.setData(QStringLiteral("draft"));
        widget.setOeFieldInfo(field(&widget, "state", {{"type", "selection"}, {"selection", kStates}}));
        QCOMPARE(shown(&widget), QStringLiteral("Quotation"));
    }

    void selectionEditCommitsTheTappedPair()
    {
        EngineApp app(QSize(1000, 700));
        auto* widget = new MobileSelectionInput;
        OdooViewLoad loader; // the form's loader, as far as widgets touch it
        widget->setOeViewLoader(&loader);
        widget->setOeFieldInfo(field(widget, "state", {{"type", "selection"}, {"selection", kStates}}));
        widget->setPrompt(QStringLiteral("Status"));
        widget->setData(QStringLiteral("draft"));
        app.put(widget);
        ChangeSpy change(widget);
        MobileSelectionInputCallout* editor = widget->callout();

        QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
        QVERIFY(!editor->isOpen());
        runFrames();
        QVERIFY(editor->isOpen());
        QCOMPARE(editor->promptLabel()->text(), QStringLiteral("Status"));
        QCOMPARE(widget->lookupBtn()->accessibleName(), QStringLiteral("Choose Status"));
        QCOMPARE(editor->list()->count(), 3);
        QCOMPARE(editor->list()->item(2)->text(), QStringLiteral("Done"));
        // No row is marked although "draft" is the current value. This lets OK without a tap mean
        // that nothing was chosen.
        QVERIFY(editor->list()->selectedItems().isEmpty());
        QCOMPARE(editor->maximumHeight(), 650);

        // The rectangle of an item is in the coordinates of the list's viewport, so the click has
        // to go to the viewport and not to the list. A tap on a row commits by itself, without OK.
        const QRect row = editor->list()->visualItemRect(editor->list()->item(2));
        QTest::mouseClick(editor->list()->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!editor->isOpen());
        // A tap stores the whole pair in data(), whereas a fill with a bare key stores just that
        // key. Code that wants the key alone in both cases must ask value().
        QCOMPARE(widget->data(), QJsonValue(QJsonArray{"done", "Done"}));
        QCOMPARE(shown(widget), QStringLiteral("Done"));
        QCOMPARE(widget->value(), QJsonValue("done"));
        QVERIFY(widget->isModified());
        QVERIFY(loader.isDataModified());
        QCOMPARE(change.count(), 0);
        runFrames();
        QCOMPARE(change.count(), 1);

        // Opened again: the same pop-up, no row selected.
        QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
        runFrames();
        QCOMPARE(widget->callout(), editor);
        QVERIFY(editor->list()->selectedItems().isEmpty());
    }

    void selectionOkWithoutARowCancelAndOutsideChangeNothing()
    {
        EngineApp app;
        auto* widget = new MobileSelectionInput;
        widget->setOeFieldInfo(field(widget, "state", {{"type", "selection"}, {"selection", kStates}}));
        widget->setData(QStringLiteral("sent"));
        app.put(widget);
        ChangeSpy change(widget);
        MobileSelectionInputCallout* editor = widget->callout();
        // The rounds are OK with no row tapped, Cancel, and a press outside. They share one widget
        // and one editor, so each round also shows that the one before left the pop-up ready to
        // open again.
        for (int how = 0; how < 3; ++how) {
            QTest::mouseClick(widget->lookupBtn(), Qt::LeftButton);
            runFrames();
            QVERIFY(editor->isOpen());
            if (how == 0)
                QTest::mouseClick(editor->okBtn(), Qt::LeftButton);
            else if (how == 1)
                QTest::mouseClick(editor->cancelBtn(), Qt::LeftButton);
            else
                app.tapOutside();
            QVERIFY(!editor->isOpen());
        }
        runFrames(2);
        QCOMPARE(widget->data(), QJsonValue("sent"));
        QCOMPARE(widget->value(), QJsonValue("sent"));
        QVERIFY(!widget->isModified());
        QCOMPARE(change.count(), 0);
    }

    void readonlySelectionDoesNotOpen()
    {
        EngineApp app;
        auto* widget = new MobileSelectionInput;
        widget->setOeFieldInfo(field(widget, "state", {{"type", "selection"}, {"selection", kStates}}));
        app.put(widget);
        widget->setIsReadonly(true);
        QVERIFY(!widget->lookupBtn()->isEnabled());
        widget->lookupBtn()->click();
        runFrames(2);
        // The pop-up of a selection exists before it is first opened, so the test asks whether it
        // is open, and not whether the pointer is null as it does for text fields.
        QVERIFY(!widget->callout()->isOpen());
    }

    // ---- switches ----

    void switchFillTakesOnlyFlags_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("selected");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        // Only a JSON true turns the switch on. The text "true" and the number 1 are not converted
        // and leave it off.
        QTest::newRow("text") << QJsonValue("true") << false;
        QTest::newRow("number") << QJsonValue(1) << false;
    }

    void switchFillTakesOnlyFlags()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, selected);
        EngineApp app;
        auto* widget = new MobileSwitchInput;
        app.put(widget);
        // The switch starts on the opposite side, so the fill has to move it. Otherwise the rows
        // that expect "off" would pass even if the fill did nothing.
        widget->setSelected(!selected);
        widget->setData(value);
        QCOMPARE(widget->selected(), selected);
        QCOMPARE(widget->toggleSwitch()->isSelected(), selected);
        auto* skin = qobject_cast<OdooToggleSwitchSkin*>(widget->toggleSwitch()->skin());
        QVERIFY(skin);
        // The label is read from the skin, as that is what is drawn. The value label of the base
        // widget stays hidden, since the toggle shows the state.
        QCOMPARE(skin->shownLabel(), selected ? QStringLiteral("YES") : QStringLiteral("NO"));
        QVERIFY(!widget->textLabel()->isVisible());
    }

    void switchFlipRaisesChangeAtOnce()
    {
        EngineApp app;
        auto* widget = new MobileSwitchInput;
        OdooViewLoad loader; // the form's loader, as far as widgets touch it
        widget->setOeViewLoader(&loader);
        widget->setData(false);
        app.put(widget);
        ChangeSpy change(widget);
        QSignalSpy selectedChanged(widget, &MobileSwitchInput::selectedChanged);
        app.tap(widget->toggleSwitch());
        // No frames are run before this check: a flip has no editor to close, so change comes with
        // the tap itself and not in a later frame as with the other fields.
        QCOMPARE(change.count(), 1);
        QVERIFY(widget->selected());
        QCOMPARE(widget->data(), QJsonValue(true));
        QVERIFY(widget->isModified());
        QVERIFY(loader.isDataModified());
        QCOMPARE(selectedChanged.count(), 1);

        widget->setIsReadonly(true);
        app.tap(widget->toggleSwitch());
        // click() goes around the mouse, so the read-only state must hold for both ways of
        // flipping the switch.
        widget->toggleSwitch()->click();
        QCOMPARE(change.count(), 1);
        QVERIFY(widget->selected());
    }

    void protocolSwitchIsLabelledAndSilent()
    {
        EngineApp app;
        auto* widget = new MobileSwitchHTTPInput;
        app.put(widget);
        auto* skin = qobject_cast<OdooToggleSwitchSkin*>(widget->toggleSwitch()->skin());
        QVERIFY(skin);
        QCOMPARE(skin->shownLabel(), QStringLiteral("HTTP"));
        widget->setSelected(true);
        QCOMPARE(skin->shownLabel(), QStringLiteral("HTTPS"));
        QCOMPARE(widget->data(), QJsonValue(true));
        // The property must carry no notify signal, so changes made by setSelected() are not
        // announced to bindings or listeners. Moc records this in the class, which is why it is
        // asked of the meta-object.
        QCOMPARE(widget->metaObject()->property(widget->metaObject()->indexOfProperty("selected")).hasNotifySignal(),
                 false);

        // The spy comes after the write by code, and the switch is on by now, so the tap turns it
        // off. A flip by the user still raises change and marks the field, even though the
        // property itself is silent.
        ChangeSpy change(widget);
        app.tap(widget->toggleSwitch());
        QCOMPARE(change.count(), 1);
        QVERIFY(!widget->selected());
        QVERIFY(widget->isModified());
    }
};

// Creates the application object that widgets need before any of them is made, then runs the
// slots. The moc file is included below because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestEngineWidgets)
#include "tst_engine_widgets.moc"
