// Buttons, busy indicator, toggle switch, markers and their skins.

#include "EngineFixtures.h"

#include "components/BusyIndicatorWithStatus.h"
#include "components/BusySpinner.h"
#include "components/HGradientRule.h"
#include "components/IndicatorRequired.h"
#include "components/ToggleSwitch.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/MenuButton.h"
#include "components/buttons/NavBackButton.h"
#include "components/buttons/OKButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "platform/Animations.h"
#include "platform/ClassRegistry.h"
#include "ClassTables.h"
#include "skins/OdooToggleSwitchDemoAccountSkin.h"
#include "skins/OdooToggleSwitchHTTPSkin.h"
#include "skins/OdooToggleSwitchSkin.h"
#include "skins/RoundButtonSkin.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using platform::ClassRegistry;
using testsupport::EngineApp;

// Tests that need a window build their own EngineApp, put the widget on it and drive it with taps,
// keys or plain setters. Most then compare state straight after the call, which works because
// init() has switched animations off.
class TestEngineControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fills the registry once, before the tests that create classes by name.
    void initTestCase() { platform::registerAllClasses(); }
    // Runs before each test, since two of them switch animations on and would otherwise leave them
    // on for the next.
    void init() { platform::Animations::setEnabled(false); }

    void classesAreCreatedByTheirQualifiedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cppClass");
        QTest::addColumn<QString>("skin");
        QTest::newRow("BaseButton") << "co.velmarik.components.buttons::BaseButton" << "BaseButton"
                                    << "platform::PlainButtonSkin";
        QTest::newRow("NavBackButton") << "co.velmarik.components.buttons::NavBackButton" << "NavBackButton"
                                       << "co.velmarik.skins::RoundButtonSkin";
        QTest::newRow("MenuButton") << "co.velmarik.components.buttons::MenuButton" << "MenuButton"
                                    << "co.velmarik.skins::RoundButtonSkin";
        QTest::newRow("SearchButton") << "co.velmarik.components.buttons::SearchButton" << "SearchButton"
                                      << "co.velmarik.skins::RoundButtonSkin";
        QTest::newRow("OKButton") << "co.velmarik.components.buttons::OKButton" << "OKButton"
                                  << "platform::PlainButtonSkin";
        QTest::newRow("CancelButton") << "co.velmarik.components.buttons::CancelButton" << "CancelButton"
                                      << "platform::PlainButtonSkin";
        QTest::newRow("confirmation") << "co.velmarik.components.callouts::MobileConfirmationCallout"
                                      << "MobileConfirmationCallout" << "co.velmarik.skins::CommonAlertSkin";
        QTest::newRow("text editor") << "co.velmarik.components.callouts::MobileTextInputCallout"
                                     << "MobileTextInputCallout" << "co.velmarik.skins::CommonAlertSkin";
        QTest::newRow("list editor") << "co.velmarik.components.callouts::MobileSelectionInputCallout"
                                     << "MobileSelectionInputCallout" << "co.velmarik.skins::CommonAlertSkin";
        QTest::newRow("toggle") << "co.velmarik.components::ToggleSwitch" << "ToggleSwitch"
                                << "co.velmarik.skins::OdooToggleSwitchSkin";
        // This class has no skin; the empty text tells the test to expect a widget that is not
        // skinnable.
        QTest::newRow("busy") << "co.velmarik.components::BusyIndicatorWithStatus" << "BusyIndicatorWithStatus"
                              << "";
    }

    void classesAreCreatedByTheirQualifiedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, cppClass);
        QFETCH(QString, skin);
        // The created object has no parent here, so the pointer takes it over and deletes it.
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(name));
        QVERIFY(object);
        // The meta-object's name is that of the nearest class with Q_OBJECT, so this also fails
        // for a class that lacks the macro and reports its base.
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), cppClass);
        if (auto* skinnable = qobject_cast<platform::SkinnableWidget*>(object.get())) {
            QCOMPARE(skinnable->skinClass(), skin);
            QVERIFY(skinnable->skin());
        } else {
            // Without this a class that stopped being skinnable would pass unnoticed, because the
            // cast would simply skip its skin checks.
            QVERIFY(skin.isEmpty());
        }
    }

    void buttonsReportTapsAndCarryTheirCaptions()
    {
        EngineApp app;
        auto* ok = new OKButton;
        auto* cancel = new CancelButton;
        auto* plain = new BaseButton(QStringLiteral("Save"));
        plain->setObjectName(QStringLiteral("saveBtn"));
        // A braced list needs one common type, hence the casts from three button classes to
        // QWidget.
        for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel), static_cast<QWidget*>(plain)})
            app.put(w);
        QCOMPARE(ok->label(), QStringLiteral("OK"));
        QCOMPARE(cancel->label(), QStringLiteral("Cancel"));
        // The "id" property mirrors the object name and "label" the caption, so code that works by
        // property name sees the same values as the getters.
        QCOMPARE(plain->property("id").toString(), QStringLiteral("saveBtn"));
        QCOMPARE(plain->property("label").toString(), QStringLiteral("Save"));
        QCOMPARE(plain->partAs<QLabel>("labelDisplay")->text(), QStringLiteral("Save"));
        // The part exists in the skin but stays hidden while the button has no icon.
        QVERIFY(!plain->part("iconDisplay")->isVisible());

        QSignalSpy okTaps(ok, &BaseButton::clicked);
        QSignalSpy plainTaps(plain, &BaseButton::clicked);
        app.tap(ok);
        app.tap(plain);
        QCOMPARE(okTaps.count(), 1);
        QCOMPARE(plainTaps.count(), 1);
        // A disabled button swallows the tap, so the count stays at the 1 from before.
        ok->setEnabled(false);
        app.tap(ok);
        QCOMPARE(okTaps.count(), 1);
    }

    void iconButtonsShowTheirIconAndAreNamedForScreenReaders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("back") << "co.velmarik.components.buttons::NavBackButton" << "Back";
        QTest::newRow("menu") << "co.velmarik.components.buttons::MenuButton" << "Menu";
        QTest::newRow("search") << "co.velmarik.components.buttons::SearchButton" << "Search";
    }

    void iconButtonsShowTheirIconAndAreNamedForScreenReaders()
    {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        EngineApp app;
        auto* button = ClassRegistry::instance().createAs<BaseButton>(name);
        QVERIFY(button);
        app.put(button);
        // With no text on the button, the accessible name has to be supplied separately, or a
        // screen reader would have nothing to say.
        QVERIFY(button->text().isEmpty());
        auto* icon = button->partAs<QLabel>("iconDisplay");
        QVERIFY(icon && icon->isVisible());
        QVERIFY(!icon->pixmap().isNull());
        // Icon alone: the round skin has no label part.
        QVERIFY(!button->part("labelDisplay"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), accessibleName);
        QSignalSpy taps(button, &BaseButton::clicked);
        // Pressing through the accessibility interface must end in the same clicked signal as a
        // tap.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps.count(), 1);
        // The touch target is at least 44 by 44, however small the icon drawn in it.
        QVERIFY(button->width() >= 44 && button->height() >= 44);
    }

    void roundButtonSkinFollowsTheButtonState()
    {
        EngineApp app;
        auto* back = new NavBackButton;
        app.put(back);
        auto* skin = qobject_cast<RoundButtonSkin*>(back->skin());
        QVERIFY(skin);
        QCOMPARE(skin->currentState(), QStringLiteral("up"));
        // The mouse events go to the window and not to the button, so the point is needed in
        // window coordinates.
        const QPoint centre = back->mapTo(&app.window(), back->rect().center());
        QTest::mousePress(app.window().windowHandle(), Qt::LeftButton, {}, centre);
        QCOMPARE(skin->currentState(), QStringLiteral("down"));
        QCOMPARE(skin->faceColor(), RoundButtonSkin::faceFor("down"));
        QTest::mouseRelease(app.window().windowHandle(), Qt::LeftButton, {}, centre);
        // The state after release is left open, as it may depend on whether the pointer still
        // counts as over the button; it just must not stay "down".
        QVERIFY(skin->currentState() != QStringLiteral("down"));
        back->setEnabled(false);
        QCOMPARE(skin->currentState(), QStringLiteral("disabled"));
    }

    void busyIndicatorStartsIdleAndFollowsItsFields()
    {
        EngineApp app;
        auto* busy = new BusyIndicatorWithStatus;
        app.put(busy);
        // The size comes from the widget itself: nothing here has set one.
        QCOMPARE(busy->size(), QSize(56, 56));
        QVERIFY(busy->status().isNull());
        QVERIFY(!busy->busy());
        QCOMPARE(busy->symbolColor(), 0xFFFFFFu);
        QCOMPARE(busy->backgroundColor(), 0x333333u);
        // With no status there is no message to show, so its label starts hidden.
        QVERIFY(!busy->busyMessage()->isVisible());

        QSignalSpy busyChanges(busy, &BusyIndicatorWithStatus::busyChanged);
        QSignalSpy statusChanges(busy, &BusyIndicatorWithStatus::statusChanged);
        busy->setBusy(true);
        // Setting the same value again must not signal, so two calls give one busyChanged. The
        // status below follows the same rule.
        busy->setBusy(true);
        QCOMPARE(busyChanges.count(), 1);
        QVERIFY(busy->busySpinner()->busy());
        busy->setStatus(QStringLiteral("Loading data..."));
        busy->setStatus(QStringLiteral("Loading data..."));
        QCOMPARE(statusChanges.count(), 1);
        QCOMPARE(busy->busyMessage()->text(), QStringLiteral("Loading data..."));
        QVERIFY(busy->busyMessage()->isVisible());
        // The message lies inside the widget and the spinner ends above it, so neither is cut off
        // or covered.
        QVERIFY(busy->rect().contains(busy->busyMessage()->geometry()));
        QVERIFY(busy->busySpinner()->geometry().bottom() <= busy->busyMessage()->geometry().top());
        // The whole status shows, on one line.
        const QFontMetrics metrics(busy->busyMessage()->font());
        // Measures the text in the label's own font: a status wider than the label would be cut or
        // wrapped.
        QVERIFY(metrics.horizontalAdvance(busy->status()) <= busy->busyMessage()->contentsRect().width());
        QVERIFY(metrics.height() <= busy->busyMessage()->contentsRect().height());

        // One colour setter reaches both the spinner and the message text.
        busy->setSymbolColor(0x00FF00);
        QCOMPARE(busy->busySpinner()->symbolColor(), QColor(0x00FF00));
        QCOMPARE(busy->busyMessage()->palette().color(QPalette::WindowText), QColor(0x00FF00));
        busy->setBackgroundColor(0x123456);
        // Draws the widget and reads a pixel in the middle, two rows from the top, where the
        // background shows. The mask drops the alpha byte, so that 0xFF123456 compares equal to
        // 0x123456.
        const QImage picture = busy->grab().toImage();
        QCOMPARE(QColor(picture.pixel(picture.width() / 2, 2)).rgb() & 0xFFFFFF, 0x123456u);

        // The spinner turns only with animations on and while shown.
        QVERIFY(!busy->busySpinner()->isTurning());
        platform::Animations::setEnabled(true);
        // The indicator is busy already, and setting true again would change nothing. It goes
        // through false so that it starts anew with animations on.
        busy->setBusy(false);
        busy->setBusy(true);
        QVERIFY(busy->busySpinner()->isTurning());
        // Hiding stops the spinner while busy stays true, which is why show() alone sets it
        // turning again.
        busy->hide();
        QVERIFY(!busy->busySpinner()->isTurning());
        busy->show();
        QVERIFY(busy->busySpinner()->isTurning());
        busy->setBusy(false);
        QVERIFY(!busy->busySpinner()->isTurning());
    }

    void markersHaveTheirFixedSizes()
    {
        EngineApp app;
        auto* required = new IndicatorRequired;
        auto* rule = new HGradientRule;
        app.put(required);
        app.put(rule);
        QCOMPARE(required->size(), QSize(50, 17));
        QVERIFY(!required->label()->text().isEmpty());
        QCOMPARE(rule->height(), 1);
        // The rule takes the width of the screen it is put on and stays one pixel high.
        QCOMPARE(rule->width(), app.screen()->width());
    }

    void toggleSwitchFlipsOnUserInputOnly()
    {
        EngineApp app;
        auto* toggle = new ToggleSwitch;
        app.put(toggle);
        QSignalSpy clicked(toggle, &ToggleSwitch::clicked);
        QSignalSpy changed(toggle, &ToggleSwitch::selectedChanged);
        QCOMPARE(toggle->skinState(), QStringLiteral("up"));

        app.tap(toggle);
        QVERIFY(toggle->isSelected());
        QCOMPARE(clicked.count(), 1);
        // The thumb is at its end at once because animations are off;
        // toggleSwitchSlidesWhenAnimationsAreOn covers the other case.
        QCOMPARE(toggle->thumbPosition(), 1.0);
        QCOMPARE(toggle->skinState(), QStringLiteral("upAndSelected"));

        // A change made by code moves the thumb and emits selectedChanged, but not clicked. The
        // counts are therefore 1 click against 2 changes: the tap and this call.
        toggle->setSelected(false);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(toggle->thumbPosition(), 0.0);

        // The key press is handled like a tap and raises the click count to 2.
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(toggle->isSelected());
        QCOMPARE(clicked.count(), 2);

        // Disabling keeps the selection, and the skin state combines both facts in one name.
        toggle->setEnabled(false);
        QCOMPARE(toggle->skinState(), QStringLiteral("disabledAndSelected"));
        app.tap(toggle);
        // Even a click() made by code does nothing while the switch is disabled, so the count
        // stays at 2.
        toggle->click();
        QVERIFY(toggle->isSelected());
        QCOMPARE(clicked.count(), 2);
    }

    void toggleSwitchSkinsShowTheLabelOfTheState_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("field") << OdooToggleSwitchSkin::className << "YES" << "NO";
        QTest::newRow("protocol") << OdooToggleSwitchHTTPSkin::className << "HTTPS" << "HTTP";
        QTest::newRow("demo account") << OdooToggleSwitchDemoAccountSkin::className << "Demo" << "Normal";
    }

    void toggleSwitchSkinsShowTheLabelOfTheState()
    {
        QFETCH(QString, skin);
        QFETCH(QString, on);
        QFETCH(QString, off);
        EngineApp app;
        auto* toggle = new ToggleSwitch;
        // The skin class is chosen before the switch goes on screen, so it is this one that gets
        // shown.
        toggle->setSkinClass(skin);
        app.put(toggle);
        // The protocol and demo account skins pass this cast too, as they derive from the field
        // skin and change its labels.
        auto* s = qobject_cast<OdooToggleSwitchSkin*>(toggle->skin());
        QVERIFY(s);
        QCOMPARE(s->selectedLabel(), on);
        QCOMPARE(s->deselectedLabel(), off);
        // A new switch is off, so the off label is the one shown first.
        QCOMPARE(s->shownLabel(), off);
        toggle->setSelected(true);
        QCOMPARE(s->shownLabel(), on);
        // Both labels fit beside the thumb.
        const QFontMetrics fm(s->font());
        // The thumb takes up a square as wide as the switch is high. What remains, width minus
        // height, must hold either label, since the switch does not resize when it flips.
        QVERIFY(toggle->width() - toggle->height() >= fm.horizontalAdvance(on));
        QVERIFY(toggle->width() - toggle->height() >= fm.horizontalAdvance(off));
    }

    void toggleSwitchSlidesWhenAnimationsAreOn()
    {
        EngineApp app;
        // Overrides what init() has just set; the next test's init() switches animations off
        // again.
        platform::Animations::setEnabled(true);
        auto* toggle = new ToggleSwitch;
        app.put(toggle);
        toggle->setSelected(true);
        // Read directly after the change, the thumb is still on its way. The selected value itself
        // does not wait for the slide.
        QVERIFY(toggle->thumbPosition() < 1.0);
        // Polls while the event loop runs the animation, so the test does not depend on how long
        // the slide takes.
        QTRY_COMPARE(toggle->thumbPosition(), 1.0);
    }
};

QTEST_MAIN(TestEngineControls)
#include "tst_engine_controls.moc"
