// The look and theme's skins: toggle switches, pop-up and drawer chrome,
// buttons, text inputs, focus rings and the action bar.

#include "EngineFixtures.h"

#include "components/MobileTextInput.h"
#include "components/SearchInput.h"
#include "components/ToggleSwitch.h"
#include "components/ZBarScanButton.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/LookupButton.h"
#include "components/buttons/OdooToggleButton.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "odoo/OdooButtonAction.h"
#include "odoo/OdooButtonReport.h"
#include "platform/ActionBar.h"
#include "platform/Animations.h"
#include "platform/Button.h"
#include "platform/CallLater.h"
#include "platform/ClassRegistry.h"
#include "platform/PlainButtonSkin.h"
#include "platform/SkinnableWidget.h"
#include "platform/Units.h"
#include "skins/BorderlessNavigationButtonSkin.h"
#include "skins/ButtonGlyphs.h"
#include "skins/ButtonSkin.h"
#include "skins/CommonAlertSkin.h"
#include "skins/CustomActionBarSkin.h"
#include "skins/FlatToggleButtonSkin.h"
#include "skins/FocusSkin.h"
#include "skins/LabelDisplayComponent.h"
#include "skins/NavigationDrawerSkin.h"
#include "skins/OdooButtonSkin.h"
#include "skins/OdooToggleSwitchDemoAccountSkin.h"
#include "skins/OdooToggleSwitchHTTPSkin.h"
#include "skins/OdooToggleSwitchSkin.h"
#include "skins/RoundButtonSkin.h"
#include "skins/SearchCalloutSkin.h"
#include "skins/SimpleTextInputSkin.h"
#include "skins/SkinAttachment.h"
#include "skins/ToolbarButtonSkin.h"
#include "skins/ToolbarDrawerSkin.h"

#include <QAccessible>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <memory>

using testsupport::EngineApp;

namespace {

// A host with styles given as dynamic properties.
class StyledHost : public platform::SkinnableWidget
{
    Q_OBJECT

public:
    using SkinnableWidget::SkinnableWidget;
    // Tests may write this field directly, but that tells no skin. The flat toggle tests do so
    // before they set a skin class, when there is nothing to refresh yet; later changes go through
    // setHostState().
    QString state = QStringLiteral("normal");
    // Stores the state before invalidating, because the skin reads it back through
    // currentSkinState(). An equal state is not filtered out here.
    void setHostState(const QString& s)
    {
        state = s;
        invalidateSkinState();
    }

protected:
    // Hands the text on unchecked, so a test must pick a state name that the skin in use declares.
    QString currentSkinState() const override { return state; }
};

// A chrome skin whose radius a test may change.
class RadiusSkin : public ChromeSkin
{
    Q_OBJECT

public:
    // Starts at radius 10, which chromeRadiusNotifiesRealChangesOnly() counts on: setting 10 again
    // must be no change, and the old value in the first signal must be 10.
    explicit RadiusSkin(QWidget* parent = nullptr)
        : ChromeSkin(10, 0, parent)
    {
    }
    using ChromeSkin::setRadius;
};

// Compares channel by channel, with the tolerance inclusive: at 3, 0xCC matches 0xC9 but not 0xC8.
// Alpha counts as well, so a half transparent pixel is not near the same colour made opaque unless
// the caller drops the alpha first.
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// The first pixel where two images differ by more than `tolerance` in a
// channel, as text; "" when none does (and the sizes agree).
QString firstDifference(const QImage& a, const QImage& b, int tolerance = 2)
{
    // The sizes must agree before the loops run, since both images are read at coordinates bounded
    // by the first one only.
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    // Goes row by row, so the pixel reported is the leftmost one in the topmost row that differs.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!near(a.pixelColor(x, y), b.pixelColor(x, y), tolerance))
                return QStringLiteral("at %1,%2: %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixelColor(x, y).name(QColor::HexArgb), b.pixelColor(x, y).name(QColor::HexArgb));
        }
    }
    return {};
}

// Draws a widget with its children into an image of its own size, one pixel to a unit, so a test
// can use widget coordinates as pixel coordinates.
QImage grabOf(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined memory. Filling it, and rendering without the
    // DrawWindowBackground flag, leaves alpha 0 wherever the widget paints nothing, which the
    // tests for clear areas rely on.
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A toggle switch of a given size on its own screen, with animations off.
struct Toggle
{
    // The skin class is set before the switch goes on screen, and the size after it. The events
    // are then processed so that pending layout is done before a test reads any rectangle. An
    // empty class name keeps the switch's own default skin.
    explicit Toggle(const QString& skinClass = QString(), const QSize& size = QSize(160, 30))
    {
        toggle = new ToggleSwitch;
        if (!skinClass.isEmpty())
            toggle->setSkinClass(skinClass);
        app.put(toggle);
        toggle->setFixedSize(size);
        QCoreApplication::processEvents();
        // Looked up once. A test that changes the skin class afterwards must fetch the skin again
        // instead of using this pointer.
        skin = qobject_cast<OdooToggleSwitchSkin*>(toggle->skin());
    }
    // Declared first so that it is constructed before the constructor body creates the switch.
    EngineApp app;
    ToggleSwitch* toggle = nullptr;
    OdooToggleSwitchSkin* skin = nullptr;
};

} // namespace

// Qt Test runs the private slots as tests, apart from init() and the _data slots; a _data slot
// fills the table for the test it is named after. Nothing is kept in members, and the tests that
// need a screen build their own EngineApp.
class TestSkins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test and each data row. It undoes the setEnabled(true) of the
    // transition and focus effect tests, so that elsewhere a state change reaches its end values
    // at once.
    void init() { platform::Animations::setEnabled(false); }

    // ---- toggle switches

    void toggleSkinsMeasureThemselvesByTheirWiderLabel_data()
    {
        QTest::addColumn<QString>("skinClass");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("field") << OdooToggleSwitchSkin::className << "YES" << "NO";
        QTest::newRow("protocol") << OdooToggleSwitchHTTPSkin::className << "HTTPS" << "HTTP";
        QTest::newRow("demo account") << OdooToggleSwitchDemoAccountSkin::className << "Demo" << "Normal";
    }

    void toggleSkinsMeasureThemselvesByTheirWiderLabel()
    {
        QFETCH(QString, skinClass);
        QFETCH(QString, on);
        QFETCH(QString, off);
        EngineApp app;
        auto* toggle = new ToggleSwitch;
        toggle->setSkinClass(skinClass);
        app.put(toggle);
        auto* skin = qobject_cast<OdooToggleSwitchSkin*>(toggle->skin());
        QVERIFY(skin);
        QCOMPARE(skin->selectedLabelDisplay()->text(), on);
        QCOMPARE(skin->unselectedLabelDisplay()->text(), off);
        // Both labels are measured because the switch keeps one width for both states. It must fit
        // the longer text even while the shorter one shows.
        const qreal wider = qMax(skin->selectedLabelDisplay()->preferredSize().width(),
                                 skin->unselectedLabelDisplay()->preferredSize().width());
        QVERIFY(wider > 0);
        // The minimum is the 47 by 28 thumb plus one unit of frame on each side; no label is
        // counted in.
        QCOMPARE(skin->minimumSizeHint(), QSize(49, 30));
        // 67 is 2 for the frame, 47 for the thumb, 7 between thumb and label and 11 at the
        // capsule's end. A label 31.2 wide is rounded up to 32, which gives 99; rounding down
        // would cut it short.
        QCOMPARE(skin->sizeHint(), QSize(67 + int(std::ceil(wider)), 30));
        // At its preferred size the switch shows the wider label whole, 7
        // units from the thumb and 11 from the end of the capsule.
        QCOMPARE(toggle->size(), skin->sizeHint());
        // The label rectangles are relative to the contents, which are 2 units narrower than the
        // switch. In a switch 99 wide, w is 97, and a box from 54 to 86 leaves 11.
        const qreal w = toggle->width() - 2;
        const QRectF box = skin->layoutRect("unselectedLabelDisplay");
        QCOMPARE(box.left(), 47.0 + 7);
        QCOMPARE(w - box.right(), 11.0);
        QVERIFY(!skin->selectedLabelDisplay()->isTruncated());
        QVERIFY(!skin->unselectedLabelDisplay()->isTruncated());
        // The other state's label lies outside the capsule.
        QVERIFY(skin->layoutRect("selectedLabelDisplay").right() <= 0);
    }

    // All numbers here follow from a width of 160. The contents take 158, the thumb can travel 158
    // - 47 = 111, and each label box gets 158 - 47 - 7 - 11 = 93.
    void toggleSkinLaysOutTheWorkedExample()
    {
        Toggle t;
        QVERIFY(t.skin);
        QCOMPARE(t.skin->layoutRect("contents"), QRectF(1, 1, 158, 28));
        QCOMPARE(t.skin->layoutRect("frame"), QRectF(0, 0, 160, 30));
        QCOMPARE(t.skin->layoutRect("track"), QRectF(0, 0, 158, 28));
        QCOMPARE(t.skin->layoutRect("mask"), QRectF(0, 0, 158, 28));
        QCOMPARE(t.skin->layoutRect("slidingContentOverlay"), QRectF(0, 0, 158, 28));
        // When off, this box ends at -100 + 93 = -7, left of the capsule. Moved by the travel of
        // 111 it starts at 11 and ends at 104, which is again 7 units from the thumb.
        QCOMPARE(t.skin->layoutRect("selectedLabelDisplay"), QRectF(-100, 0, 93, 28));
        QCOMPARE(t.skin->layoutRect("unselectedLabelDisplay"), QRectF(54, 0, 93, 28));
        QCOMPARE(t.skin->thumb()->size(), QSize(47, 28));

        // Off: bands, labels and thumb at the left end.
        QCOMPARE(t.skin->layoutRect("slidingContentForeground").x(), 0.0);
        QCOMPARE(t.skin->thumb()->pos(), QPoint(0, 0));
        // On: all of them 111 units to the right; the overlay stays.
        t.toggle->setSelected(true);
        // The position is 1.0 straight after the call only because init() has switched animations
        // off.
        QCOMPARE(t.toggle->thumbPosition(), 1.0);
        QCOMPARE(t.skin->layoutRect("slidingContentBackground").x(), 111.0);
        QCOMPARE(t.skin->layoutRect("slidingContentForeground").x(), 111.0);
        QCOMPARE(t.skin->thumb()->pos(), QPoint(111, 0));
        QCOMPARE(t.skin->layoutRect("slidingContentOverlay").x(), 0.0);
        // Half way the labels and bands ride with the thumb.
        t.toggle->setThumbPosition(0.5);
        QCOMPARE(t.skin->layoutRect("slidingContentForeground").x(), 55.5);
        // Read from the layout rather than from the widget, whose position holds whole units and
        // could not show 55.5.
        QCOMPARE(t.skin->layoutRect("thumb").x(), 55.5);
    }

    void toggleSkinDrawsTheStateSideOfTheCapsule()
    {
        Toggle t;
        QVERIFY(t.skin);
        // Points in the skin's coordinates (contents are at (1, 1)).
        auto pixel = [&](qreal x, qreal y) { return grabOf(t.toggle).pixelColor(int(x + 1), int(y + 1)); };
        // Off: grey band right of the thumb, the thumb's face at the left.
        QVERIFY2(near(pixel(151, 21), QColor(0xCC, 0xCC, 0xCC), 4), qPrintable(pixel(151, 21).name()));
        // This is the middle of the 47 by 28 thumb at rest. The lambda renders the switch anew at
        // each call, so every reading shows the state at that moment.
        QVERIFY(near(pixel(23, 14), QColor(0x99, 0x99, 0x99)));
        // On: the theme band left of the thumb, the thumb at the right.
        t.toggle->setSelected(true);
        QVERIFY2(near(pixel(5, 21), QColor(0xB4, 0x58, 0x9B), 4), qPrintable(pixel(5, 21).name()));
        // The same spot on the thumb after its travel: 23 + 111 = 134.
        QVERIFY(near(pixel(134, 14), QColor(0x99, 0x99, 0x99)));
        // The thumb's rim shades from 0x474747 at the top.
        QVERIFY(near(pixel(134, 0.4), QColor(0x47, 0x47, 0x47), 12));
        // Outside the capsule nothing of the contents shows: the corner stays clear.
        QCOMPARE(grabOf(t.skin).pixelColor(0, 0).alpha(), 0);
    }

    void toggleSkinCentresATallCapsuleWithoutRounding_data()
    {
        QTest::addColumn<int>("height");
        // The expected offset is half the height left over by the 28 unit contents, but at least
        // 1. Height 40 gives (40 - 28) / 2 = 6 and 31 gives 1.5, while 20 would give -4 and is
        // held at 1.
        QTest::addColumn<qreal>("contentsY");
        QTest::newRow("preferred") << 30 << 1.0;
        QTest::newRow("taller") << 40 << 6.0;
        QTest::newRow("half unit") << 31 << 1.5;
        QTest::newRow("too low") << 20 << 1.0;
    }

    void toggleSkinCentresATallCapsuleWithoutRounding()
    {
        QFETCH(int, height);
        QFETCH(qreal, contentsY);
        Toggle t(QString(), QSize(160, height));
        QCOMPARE(t.skin->layoutRect("contents").y(), contentsY);
        QCOMPARE(t.skin->layoutRect("contents").height(), 28.0);
        // The frame surrounds the contents by one unit, so it must move with them, fractions
        // included; at height 31 it starts at 0.5.
        QCOMPARE(t.skin->layoutRect("frame").y(), contentsY - 1);
    }

    void toggleSkinNarrowerThanPreferredTruncatesOrOverflows()
    {
        // 90 units: boxes of 23 units shorten "HTTPS" and "HTTP".
        Toggle narrow(OdooToggleSwitchHTTPSkin::className, QSize(90, 30));
        // 90 less the frame is 88, and 88 - 47 - 7 - 11 leaves 23. The thumb and the gaps keep
        // their size, and the label alone gives way.
        QCOMPARE(narrow.skin->layoutRect("unselectedLabelDisplay").width(), 23.0);
        QVERIFY(narrow.skin->unselectedLabelDisplay()->isTruncated());
        QVERIFY(narrow.skin->selectedLabelDisplay()->isTruncated());
        QCOMPARE(narrow.skin->thumb()->size(), QSize(47, 28));
        // Less than the minimum: the contents stay 47 by 28, past the bounds.
        Toggle tiny(OdooToggleSwitchSkin::className, QSize(30, 20));
        // 30 less the frame would leave 28, narrower than the thumb, so the contents are held at
        // 47 by 28 and stick out of the switch.
        QCOMPARE(tiny.skin->layoutRect("contents"), QRectF(1, 1, 47, 28));
        QCOMPARE(tiny.skin->thumb()->size(), QSize(47, 28));
        // By the same sum as above the box is 47 - 47 - 18 = -18 wide. A negative width has to be
        // accepted by the layout and by the drawing below.
        QVERIFY(tiny.skin->layoutRect("unselectedLabelDisplay").width() < 0);
        tiny.toggle->setSelected(true);
        // With contents as wide as the thumb there is no travel, so even a selected switch moves
        // nothing.
        QCOMPARE(tiny.skin->layoutRect("slidingContentForeground").x(), 0.0);
        (void)grabOf(tiny.toggle); // draws without a label box
    }

    void toggleSkinWithoutAHostStaysOff()
    {
        OdooToggleSwitchSkin skin;
        skin.resize(160, 30);
        // No host or screen lays this skin out, so the test sizes it and runs the layout pass by
        // hand.
        skin.layoutNow();
        QCOMPARE(skin.layoutRect("slidingContentForeground").x(), 0.0);
        QCOMPARE(skin.layoutRect("slidingContentBackground").x(), 0.0);
        QCOMPARE(skin.shownLabel(), QStringLiteral("NO"));
    }

    void toggleSkinDimsOnlyWhileDisabled()
    {
        Toggle t;
        QCOMPARE(t.skin->skinAlpha(), 1.0);
        // A press without release shows the "down" state. The selection flips with the release,
        // which is why the next state read is "upAndSelected".
        QTest::mousePress(t.toggle, Qt::LeftButton);
        QCOMPARE(t.skin->currentState(), QStringLiteral("down"));
        QCOMPARE(t.skin->skinAlpha(), 1.0);
        QTest::mouseRelease(t.toggle, Qt::LeftButton);
        QCOMPARE(t.skin->currentState(), QStringLiteral("upAndSelected"));
        t.toggle->setEnabled(false);
        QCOMPARE(t.skin->currentState(), QStringLiteral("disabledAndSelected"));
        QCOMPARE(t.skin->skinAlpha(), 0.5);
        // The selection can still be changed from code while the switch is disabled, and the skin
        // must follow it without losing its dimming.
        t.toggle->setSelected(false);
        QCOMPARE(t.skin->currentState(), QStringLiteral("disabled"));
        QCOMPARE(t.skin->skinAlpha(), 0.5);
        // The frame is dimmed too.
        const QColor frame = grabOf(t.skin).pixelColor(80, 0);
        // Row 0 lies above the contents, so only the frame is seen there. Its alpha of 0.3 halved
        // by the dimming is 255 * 0.15, about 38, and the check accepts 35 to 41.
        QVERIFY2(qAbs(frame.alpha() - qRound(255 * 0.3 * 0.5)) <= 3, qPrintable(QString::number(frame.alpha())));
    }

    void toggleSkinFollowsAReplacedHostOnly()
    {
        EngineApp app;
        auto* first = new ToggleSwitch;
        app.put(first);
        auto* skin = qobject_cast<OdooToggleSwitchSkin*>(first->skin());
        QVERIFY(skin);
        first->setFixedSize(160, 30);
        QCoreApplication::processEvents();
        // Replacing the skin class drops the old skin with its subscription.
        first->setSkinClass(OdooToggleSwitchDemoAccountSkin::className);
        // Fetched again, because the earlier skin pointer must not be used once the class has
        // changed.
        auto* demo = qobject_cast<OdooToggleSwitchDemoAccountSkin*>(first->skin());
        QVERIFY(demo);
        QCoreApplication::processEvents();
        first->setSelected(true);
        // The switch is still 160 wide, so the new skin must have been laid out to that size for
        // the travel to come out as 111.
        QCOMPARE(demo->layoutRect("slidingContentForeground").x(), 111.0);
        QCOMPARE(demo->shownLabel(), QStringLiteral("Demo"));
    }

    // The skin makes its inner parts when first asked for or drawn. Sized,
    // laid out and flipped before that, a switch measures itself and puts
    // every part where a skin that had them from the start put them.
    void toggleSkinPartsMadeLateTakeTheirLaidOutPlaces_data()
    {
        QTest::addColumn<QString>("skinClass");
        QTest::addColumn<bool>("selected");
        // A width of 0 leaves the switch at the width it measures for itself. The row with 90 adds
        // shortened labels, whose text must come out the same when the labels are made late.
        QTest::addColumn<int>("width");
        QTest::newRow("field, off") << OdooToggleSwitchSkin::className << false << 0;
        QTest::newRow("field, on") << OdooToggleSwitchSkin::className << true << 0;
        QTest::newRow("protocol, on") << OdooToggleSwitchHTTPSkin::className << true << 0;
        QTest::newRow("demo account, off") << OdooToggleSwitchDemoAccountSkin::className << false << 0;
        QTest::newRow("protocol, narrow, on") << OdooToggleSwitchHTTPSkin::className << true << 90;
    }

    void toggleSkinPartsMadeLateTakeTheirLaidOutPlaces()
    {
        QFETCH(QString, skinClass);
        QFETCH(bool, selected);
        QFETCH(int, width);
        EngineApp app;
        // Parts asked for at once, then shown and laid out on a screen.
        auto* early = new ToggleSwitch;
        early->setSkinClass(skinClass);
        auto* earlySkin = qobject_cast<OdooToggleSwitchSkin*>(early->skin());
        // Asking for the thumb here is what makes the parts of this skin exist before any layout;
        // this switch is the reference for the other.
        QVERIFY(earlySkin && earlySkin->thumb());
        if (width > 0)
            early->setFixedWidth(width);
        app.put(early);
        early->setSelected(selected);
        // Measured, laid out and flipped off screen, where nothing draws it.
        auto* late = new ToggleSwitch;
        late->setSkinClass(skinClass);
        auto* lateSkin = qobject_cast<OdooToggleSwitchSkin*>(late->skin());
        QVERIFY(lateSkin);
        // Compared before the late switch has a size or any layout, so its measurement has to work
        // without the inner parts.
        QCOMPARE(late->sizeHint(), early->sizeHint());
        if (width > 0)
            late->setFixedWidth(width);
        late->resize(width > 0 ? width : late->sizeHint().width(), late->sizeHint().height());
        QCOMPARE(late->size(), early->size());
        // Off screen nothing passes the size on to the skin, so the test sizes it and lays it out
        // itself. The flip comes only after that, so the late parts must reflect both the layout
        // and the later change.
        lateSkin->resize(late->size());
        lateSkin->layoutNow();
        late->setSelected(selected);
        // existingPart() looks without creating. part() would make the thumb and so end the very
        // condition being checked.
        QVERIFY(!lateSkin->existingPart(QStringLiteral("thumb")));

        const QStringList parts{"track", "thumb", "mask", "slidingContentBackground", "slidingContentForeground",
                                "slidingContentOverlay", "selectedLabelDisplay", "unselectedLabelDisplay"};
        for (const QString& name : parts) {
            QWidget* want = earlySkin->part(name);
            // This call creates the part for the late skin. It must arrive with its final
            // geometry, since no layout pass is run in between.
            QWidget* got = lateSkin->part(name);
            QVERIFY2(want && got, qPrintable(name));
            QCOMPARE(got->geometry(), want->geometry());
            // isVisibleTo() asks whether the part would show if the skin did. isVisible() would be
            // false for all parts of the late switch, which is not on a screen yet.
            QCOMPARE(got->isVisibleTo(lateSkin), want->isVisibleTo(earlySkin));
        }
        QCOMPARE(lateSkin->partNames(), earlySkin->partNames());
        for (auto [want, got] : {std::pair{earlySkin->selectedLabelDisplay(), lateSkin->selectedLabelDisplay()},
                                 std::pair{earlySkin->unselectedLabelDisplay(), lateSkin->unselectedLabelDisplay()}}) {
            // The shortened text is compared as well as the geometry, because a label made late
            // has to repeat the truncation of a pass that ran without it.
            QCOMPARE(got->shownText(), want->shownText());
            QCOMPARE(got->fieldRect(), want->fieldRect());
            QCOMPARE(got->textField()->geometry(), want->textField()->geometry());
        }
        QCOMPARE(late->thumbPosition(), selected ? 1.0 : 0.0);
        app.put(late);
        // Going on screen must not change the size, or the picture comparison below would report
        // sizes instead of pixels.
        QCOMPARE(late->size(), early->size());
        const QString difference = firstDifference(grabOf(late), grabOf(early));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void labelDisplayCentresAndShortensItsText()
    {
        LabelDisplayComponent label;
        label.setText("Normal");
        const QSizeF full = label.preferredSize();
        QVERIFY(full.width() > 10);
        // 20 units more than the text needs leaves 10 on each side, hence the x of 10.
        QRectF field = label.layoutIn(full.width() + 20, 40);
        QCOMPARE(field.x(), 10.0);
        QCOMPARE(field.y(), (40 - full.height()) / 2);
        QVERIFY(!label.isTruncated());
        field = label.layoutIn(full.width() / 2, 40);
        QCOMPARE(field.width(), full.width() / 2);
        QVERIFY(label.isTruncated());
        QVERIFY(label.shownText() != "Normal");
        // Measured and laid out again, the full text comes back first.
        QCOMPARE(label.preferredSize(), full);
        // One spare unit is enough for the full text to return.
        label.layoutIn(full.width() + 1, 40);
        QVERIFY(!label.isTruncated());
        QCOMPARE(label.textField()->text(), QStringLiteral("Normal"));
    }

    // ---- pop-up and drawer chrome

    void chromeSkinsCarryTheirRadiusAndTransitions_data()
    {
        QTest::addColumn<QString>("skinClass");
        QTest::addColumn<uint>("radius");
        QTest::addColumn<bool>("transitions");
        QTest::newRow("alert") << CommonAlertSkin::className << 10u << false;
        QTest::newRow("search") << SearchCalloutSkin::className << 0u << false;
        QTest::newRow("menu drawer") << NavigationDrawerSkin::className << 0u << true;
        QTest::newRow("form drawer") << ToolbarDrawerSkin::className << 0u << true;
    }

    void chromeSkinsCarryTheirRadiusAndTransitions()
    {
        QFETCH(QString, skinClass);
        QFETCH(uint, radius);
        QFETCH(bool, transitions);
        EngineApp app;
        auto* host = new StyledHost;
        host->setSkinClass(skinClass);
        host->setProperty("backgroundColor", QColor(0x20, 0x40, 0x60));
        app.put(host);
        host->setFixedSize(200, 120);
        auto* skin = qobject_cast<ChromeSkin*>(host->skin());
        QVERIFY(skin);
        QCOMPARE(skin->radius(), radius);
        QCOMPARE(skin->states(), QStringList({"normal", "disabled", "closed", "disabledAndClosed"}));
        // The group name ties the two closed states together; the steps below show that a change
        // inside the group starts no transition.
        QCOMPARE(ChromeSkin::stateGroup("disabledAndClosed"), QStringLiteral("closedGroup"));
        QVERIFY(skin->contentGroup());
        QVERIFY(skin->chrome()->isAncestorOf(skin->contentGroup()));
        QVERIFY(!skin->part("arrow"));

        // Switched on only after the host is on screen and sized, so that the first transition
        // seen is the one the test asks for.
        platform::Animations::setEnabled(true);
        host->setHostState("closed");
        QCOMPARE(skin->isTransitionRunning(), transitions);
        // Called for the rows without transitions too, so it has to cope with none running. It
        // brings a running one to its end values without waiting, after which a closed chrome must
        // be hidden.
        skin->finishTransition();
        QVERIFY(!skin->chrome()->isVisible());
        host->setHostState("disabledAndClosed");
        // From "closed" to "disabledAndClosed" the chrome stays shut, so there is nothing to
        // animate even in the drawer skins.
        QVERIFY(!skin->isTransitionRunning());
        host->setHostState("disabled");
        // Going to "disabled" opens the chrome again, so the skins with transitions animate this
        // step as they did the closing.
        QCOMPARE(skin->isTransitionRunning(), transitions);
        skin->finishTransition();
        QVERIFY(skin->chrome()->isVisible());
        // The finished transition must leave the chrome fully opaque. The dimming of a disabled
        // skin is a separate value, skinOpacity().
        QCOMPARE(skin->chromeOpacity(), 1.0);
    }

    void chromeSkinOpacityAndChromeFollowTheState()
    {
        EngineApp app;
        auto* host = new StyledHost;
        host->setSkinClass(CommonAlertSkin::className);
        app.put(host);
        auto* skin = qobject_cast<ChromeSkin*>(host->skin());
        host->setHostState("disabled");
        QCOMPARE(skin->skinOpacity(), 0.5);
        QVERIFY(skin->isChromeVisible());
        host->setHostState("disabledAndClosed");
        QVERIFY(!skin->isChromeVisible());
        QVERIFY(!skin->chrome()->isVisible());
        // The half opacity belongs to "disabled" alone: once closed the skin is back at 1.0, and
        // reopening in "disabled" must bring 0.5 back.
        QCOMPARE(skin->skinOpacity(), 1.0);
        host->setHostState("disabled");
        QVERIFY(skin->chrome()->isVisible());
        QCOMPARE(skin->skinOpacity(), 0.5);
        host->setHostState("normal");
        QCOMPARE(skin->skinOpacity(), 1.0);
    }

    void chromeBackgroundComesFromTheHostStylesAtTheLayoutPass()
    {
        EngineApp app;
        auto* host = new StyledHost;
        host->setSkinClass(SearchCalloutSkin::className);
        auto* content = new QLabel("content");
        app.put(host);
        host->setFixedSize(200, 100);
        auto* skin = qobject_cast<ChromeSkin*>(host->skin());
        QVERIFY(skin);
        skin->contentGroup()->layout()->addWidget(content);
        QCoreApplication::processEvents();
        // No style: no background, the content still shows.
        QVERIFY(!skin->background()->isVisible());
        QVERIFY(content->isVisible());
        QCOMPARE(grabOf(skin).pixelColor(100, 95).alpha(), 0);

        host->setProperty("backgroundColor", QColor(0x10, 0x80, 0x40));
        host->setProperty("backgroundAlpha", 0.5);
        // No events are processed after the properties are set, so the new style has to be in
        // effect by the time the background is asked for.
        QVERIFY(skin->background()->isVisible());
        QColor seen = grabOf(skin).pixelColor(100, 95);
        QCOMPARE(qRound(seen.alphaF() * 100), 50);
        // near() compares alpha too, so the colour is rebuilt from rgb(), which makes it opaque.
        // The tolerance takes up the rounding of a half transparent colour.
        QVERIFY(near(QColor(seen.rgb()), QColor(0x10, 0x80, 0x40), 2));

        host->setProperty("backgroundAlpha", 1.0);
        seen = grabOf(skin).pixelColor(100, 95);
        QCOMPARE(seen, QColor(0x10, 0x80, 0x40));
        // Setting an invalid QVariant removes a dynamic property, so the host is back to having no
        // such style. The leftover backgroundAlpha alone must not bring up a background.
        host->setProperty("backgroundColor", QVariant());
        QVERIFY(!skin->background()->isVisible());
    }

    void chromeRadiusNotifiesRealChangesOnly()
    {
        RadiusSkin skin;
        QSignalSpy changes(&skin, &ChromeSkin::propertyChange);
        skin.setRadius(10);
        // Setting the value already held must stay silent, or listeners would do their work again
        // for nothing.
        QCOMPARE(changes.count(), 0);
        skin.setRadius(4);
        QCOMPARE(changes.count(), 1);
        // The signal carries the property's name, the old value and the new value, in that order.
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("radius"));
        QCOMPARE(changes.at(0).at(1).toUInt(), 10u);
        QCOMPARE(changes.at(0).at(2).toUInt(), 4u);
        QCOMPARE(skin.radius(), 4u);
    }

    // ---- push buttons

    void pushButtonSkinsFillByState_data()
    {
        QTest::addColumn<QString>("skinClass");
        QTest::addColumn<QColor>("down");
        // When this is true the "over" fill has to equal the idle one, and the last column is an
        // unused, invalid colour.
        QTest::addColumn<bool>("overIsBase");
        QTest::addColumn<QColor>("over");
        QTest::newRow("ButtonSkin") << ButtonSkin::className << QColor(0x21B799) << true << QColor();
        QTest::newRow("OdooButtonSkin") << OdooButtonSkin::className << QColor(0x21B799) << false << QColor(0xCCCCCC);
        QTest::newRow("ToolbarButtonSkin") << ToolbarButtonSkin::className << QColor(0xA24689) << false
                                           << QColor(0xCCCCCC);
    }

    void pushButtonSkinsFillByState()
    {
        QFETCH(QString, skinClass);
        QFETCH(QColor, down);
        QFETCH(bool, overIsBase);
        QFETCH(QColor, over);
        EngineApp app;
        auto* button = new platform::Button("Go");
        button->setSkinClass(skinClass);
        app.put(button);
        // The cast to ButtonSkin has to work for all rows, so the other two skins must stay
        // derived from it.
        auto* skin = qobject_cast<ButtonSkin*>(button->skin());
        QVERIFY(skin);
        QCOMPARE(skin->states(), QStringList({"disabled", "down", "over", "up"}));
        QCOMPARE(skin->labelDisplay()->text(), QStringLiteral("Go"));
        const QColor idle = skin->fillColor();
        QCOMPARE(idle, skin->backgroundColor());
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(skin->currentState(), QStringLiteral("down"));
        QCOMPARE(skin->fillColor(), down);
        QCOMPARE(grabOf(skin).pixelColor(2, 2), down);
        QTest::mouseRelease(button, Qt::LeftButton);
        // Set on the skin directly, so the result does not depend on where the mouse pointer is
        // after the release.
        QVERIFY(skin->setCurrentState("over"));
        QCOMPARE(skin->fillColor(), overIsBase ? idle : over);
        // Disabled looks like idle, label and all.
        QVERIFY(skin->setCurrentState("up"));
        const QImage up = grabOf(skin);
        button->setEnabled(false);
        QCOMPARE(skin->currentState(), QStringLiteral("disabled"));
        QCOMPARE(skin->fillColor(), idle);
        // The whole picture is compared, exactly. A label drawn in the palette's disabled colour
        // would fail here although the fill is right.
        QCOMPARE(grabOf(skin), up);
    }

    void toolbarButtonsWearTheToolbarSkin()
    {
        EngineApp app;
        auto* action = new OdooButtonAction;
        auto* report = new OdooButtonReport;
        action->setLabel("Invoice");
        app.put(action);
        app.put(report);
        QVERIFY(qobject_cast<ToolbarButtonSkin*>(action->skin()));
        QVERIFY(qobject_cast<ToolbarButtonSkin*>(report->skin()));
        // Creating the buttons is not enough: both classes must also be found in the registry
        // under their names.
        QVERIFY(platform::ClassRegistry::instance().contains(OdooButtonAction::className));
        QVERIFY(platform::ClassRegistry::instance().contains(OdooButtonReport::className));
        QCOMPARE(action->font().weight(), QFont::Normal);
    }

    // The lookup button of picker fields draws its face itself: in every
    // state it is the same size and shows the same pixels as a button in
    // the platform's plain skin with the same icon.
    void lookupButtonLooksLikeThePlainSkinnedButton_data()
    {
        QTest::addColumn<QString>("state");
        // The wider rows check that both buttons place icon and face alike when there is more room
        // than they asked for.
        QTest::addColumn<int>("extraWidth");
        QTest::newRow("up") << "up" << 0;
        QTest::newRow("over") << "over" << 0;
        QTest::newRow("down") << "down" << 0;
        QTest::newRow("disabled") << "disabled" << 0;
        QTest::newRow("up, wider") << "up" << 40;
        QTest::newRow("down, wider") << "down" << 40;
    }

    void lookupButtonLooksLikeThePlainSkinnedButton()
    {
        QFETCH(QString, state);
        QFETCH(int, extraWidth);
        EngineApp app;
        auto* skinned = new BaseButton;
        auto* lookup = new LookupButton;
        for (BaseButton* button : {static_cast<BaseButton*>(skinned), static_cast<BaseButton*>(lookup)}) {
            // Both get the same icon and name, so any difference left comes from how they are
            // drawn.
            button->setIcon(ButtonGlyphs::lookup());
            button->setAccessibleName(QStringLiteral("Choose Date"));
        }
        QVERIFY(qobject_cast<platform::PlainButtonSkin*>(skinned->skin()));
        // A null skin is expected: this button paints itself, which is why its pixels and size
        // hints are checked against the skinned one.
        QVERIFY(!lookup->skin());
        QCOMPARE(lookup->sizeHint(), skinned->sizeHint());
        QCOMPARE(lookup->minimumSizeHint(), skinned->minimumSizeHint());
        for (BaseButton* button : {static_cast<BaseButton*>(skinned), static_cast<BaseButton*>(lookup)}) {
            // Both take their size from the skinned button, so a wrong hint of the lookup button
            // cannot hide behind a different size.
            button->setFixedSize(skinned->sizeHint() + QSize(extraWidth, 0));
            app.put(button);
        }
        QCoreApplication::processEvents();

        for (BaseButton* button : {static_cast<BaseButton*>(skinned), static_cast<BaseButton*>(lookup)}) {
            if (state == u"over") {
                // The pointer is not really moved; the enter event is sent by hand to each button
                // so that both count as hovered at once.
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QCoreApplication::sendEvent(button, &enter);
            } else if (state == u"down") {
                QTest::mousePress(button, Qt::LeftButton);
            } else if (state == u"disabled") {
                button->setEnabled(false);
            }
        }
        // Makes sure that the reference button really reached the state; otherwise two idle
        // buttons could match and the row would prove nothing.
        QCOMPARE(skinned->skinState(), state);
        QCOMPARE(lookup->fillColor(), platform::PlainButtonSkin::fillFor(state));
        const QString difference = firstDifference(grabOf(lookup), grabOf(skinned));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // Read as the same push button.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(lookup);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::Button);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Choose Date"));
        if (state == u"down")
            QTest::mouseRelease(lookup, Qt::LeftButton);
    }

    void roundButtonSkinPressesTheFace()
    {
        EngineApp app;
        auto* button = new BaseButton;
        button->setSkinClass(RoundButtonSkin::className);
        // The text is set to show that this skin ignores it: it has an icon part but no label
        // part.
        button->setText("Hidden");
        button->setIcon(QIcon(":/apps/scan.svg"));
        app.put(button);
        auto* skin = qobject_cast<RoundButtonSkin*>(button->skin());
        QVERIFY(skin);
        QVERIFY(skin->part("iconDisplay"));
        QVERIFY(!skin->part("labelDisplay"));
        QCOMPARE(skin->currentState(), QStringLiteral("up"));
        const QColor idle = skin->faceColor();
        // The resting values are recorded instead of written out, so the later checks ask only
        // that the other states return to them exactly.
        const QPointF restOffset = skin->faceOffset();
        const qreal restBlur = skin->blur();
        const QMargins restIcon = skin->iconConstraints();
        const QRect restFace = skin->faceEllipse()->geometry();

        QVERIFY(skin->setCurrentState("down"));
        QCOMPARE(skin->faceColor(), QColor(0x21B799));
        QCOMPARE(skin->blur(), 3.0);
        QCOMPARE(skin->faceOffset(), QPointF(3, 3));
        QCOMPARE(skin->iconConstraints(), QMargins(2, 2, 8, 8));
        // The offsets count from the same origin, so the face moves by the difference. With a
        // resting offset of 1, for example, pressing would shift it by 2, and its size stays as it
        // was.
        QCOMPARE(skin->faceEllipse()->geometry(), restFace.translated(3 - int(restOffset.x()), 3 - int(restOffset.y())));
        const QRect icon = skin->part("iconDisplay")->geometry();
        const int side = qMin(skin->width(), skin->height());
        // The margins pressed are 2 on the left and 8 on the right, 10 together, which leaves the
        // icon 10 less than the shorter side of the button.
        QCOMPARE(icon.width(), side - 10);

        for (const char* state : {"over", "disabled", "up"}) {
            QVERIFY(skin->setCurrentState(state));
            QCOMPARE(skin->faceColor(), idle);
            QCOMPARE(skin->faceOffset(), restOffset);
            QCOMPARE(skin->blur(), restBlur);
            QCOMPARE(skin->iconConstraints(), restIcon);
            // The blur value is kept by the skin itself; no QGraphicsEffect may be left on it
            // after a press.
            QVERIFY(!skin->graphicsEffect());
        }
    }

    void scanButtonShowsNoBorderAndALeftLabel()
    {
        EngineApp app;
        auto* scan = new ZBarScanButton;
        scan->setText("Scan");
        app.put(scan);
        auto* skin = qobject_cast<BorderlessNavigationButtonSkin*>(scan->skin());
        QVERIFY(skin);
        QCOMPARE(skin->upBorderSkin(), QStringLiteral("assets.mobile.BorderlessNavigationButtonSkin"));
        QCOMPARE(skin->downBorderSkin(), QStringLiteral("assets.mobile.BorderlessNavigationButtonSkin"));
        QVERIFY(skin->labelDisplay()->alignment() & Qt::AlignLeft);
        QCOMPARE(skin->labelDisplay()->text(), QStringLiteral("Scan"));
        for (const char* state : {"up", "over", "down", "disabled"}) {
            QVERIFY(skin->setCurrentState(state));
            QVERIFY(skin->border());
            // The border part exists in each state but takes no room, so the button shows none.
            QCOMPARE(skin->border()->geometry(), QRect(0, 0, 0, 0));
            // Both states name the same border class, so this flag is what tells the pressed
            // border from the resting one.
            QCOMPARE(skin->isDownBorder(), QByteArray(state) == "down");
        }
        scan->resize(100, 60);
        // A larger button must not stretch the empty border with it.
        QCOMPARE(skin->border()->geometry(), QRect(0, 0, 0, 0));
    }

    // ---- toggle buttons

    void flatToggleButtonStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("layers");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("fillOpacityOne");
        // A negative value stands for "whatever the layout gives", as an invalid colour does in
        // the fill column.
        QTest::addColumn<qreal>("highlight");
        QTest::addColumn<bool>("whiteShadow");
        QTest::addColumn<qreal>("opacity");
        const QStringList stroke{"highlightStroke"};
        const QStringList downs{"hldownstroke1", "hldownstroke2"};
        const QStringList all{"highlightStroke", "hldownstroke1", "hldownstroke2"};
        const QColor base; // the layout's value
        QTest::newRow("up") << "up" << stroke << base << false << -1.0 << false << 1.0;
        QTest::newRow("over") << "over" << stroke << QColor(0xBBBDBD) << false << 0.22 << false << 1.0;
        QTest::newRow("down") << "down" << downs << QColor(0xAAAAAA) << false << 0.12 << true << 1.0;
        QTest::newRow("disabled") << "disabled" << stroke << base << false << -1.0 << false << 0.5;
        QTest::newRow("upAndSelected") << "upAndSelected" << all << QColor(0xBBBDBD) << false << 0.22 << false << 1.0;
        QTest::newRow("overAndSelected") << "overAndSelected" << all << QColor(0xBBBDBD) << true << 0.22 << false
                                         << 1.0;
        QTest::newRow("downAndSelected") << "downAndSelected" << downs << QColor(0xAAAAAA) << false << 0.12 << true
                                         << 1.0;
        QTest::newRow("disabledAndSelected") << "disabledAndSelected" << all << QColor(0xBBBDBD) << false << 0.22
                                             << false << 0.5;
    }

    void flatToggleButtonStates()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, layers);
        QFETCH(QColor, fill);
        QFETCH(bool, fillOpacityOne);
        QFETCH(qreal, highlight);
        QFETCH(bool, whiteShadow);
        QFETCH(qreal, opacity);
        FlatToggleButtonSkin skin;
        QCOMPARE(skin.currentState(), QStringLiteral("up"));
        // Reads a layer from a newly made skin in "up", which supplies the expected value wherever
        // a row names none.
        const auto base = [&](const QString& layer) {
            FlatToggleButtonSkin fresh;
            fresh.setCurrentState("up");
            return fresh.layer(layer);
        };
        // Start from another state so that every value is set by this one.
        QVERIFY(skin.setCurrentState(state == "down" ? "upAndSelected" : "down"));
        // For the "up" row this is the way back from "down", so the state must also restore what
        // the other one changed.
        QVERIFY(skin.setCurrentState(state));
        QStringList present;
        for (const char* name : {"highlightStroke", "hldownstroke1", "hldownstroke2"}) {
            if (skin.hasLayer(name))
                present << name;
        }
        QCOMPARE(present, layers);
        QCOMPARE(skin.layer("fill").color, fill.isValid() ? fill : base("fill").color);
        QCOMPARE(skin.layer("fill").opacity, fillOpacityOne ? 1.0 : base("fill").opacity);
        QCOMPARE(skin.layer("highlight").opacity, highlight >= 0 ? highlight : base("highlight").opacity);
        if (whiteShadow) {
            // rgb() leaves alpha out, so colour and opacity are checked apart: the shadow runs
            // from clear white to half opaque white.
            QCOMPARE(skin.layer("shadow").stop0.rgb(), QColor(Qt::white).rgb());
            QCOMPARE(skin.layer("shadow").stop0.alphaF(), 0.0);
            QCOMPARE(skin.layer("shadow").stop1.rgb(), QColor(Qt::white).rgb());
            QVERIFY(qAbs(skin.layer("shadow").stop1.alphaF() - 0.5) < 0.01);
        } else {
            QCOMPARE(skin.layer("shadow").stop0, base("shadow").stop0);
            QCOMPARE(skin.layer("shadow").stop1, base("shadow").stop1);
        }
        QCOMPARE(skin.skinOpacity(), opacity);
        // The state layers lie between highlight and border.
        const QStringList order = skin.layerOrder();
        // With no other layers between them, the distance is the number of state layers plus one.
        // Three layers after a highlight at index 4, say, put the border at 8. A layer inserted
        // elsewhere, or one left over from the previous state, breaks the sum.
        QCOMPARE(order.indexOf("highlight") + layers.size() + 1, order.indexOf("border"));
        // The label has to be the topmost layer, or the face would cover it.
        QCOMPARE(order.last(), QStringLiteral("labelDisplay"));
    }

    void flatToggleButtonTakesTheCornerRadiusStyle()
    {
        EngineApp app;
        auto* host = new StyledHost;
        // Written before the skin class is set, so that the skin already finds "up" when it first
        // asks for the state.
        host->state = QStringLiteral("up");
        host->setSkinClass(FlatToggleButtonSkin::className);
        host->setProperty("cornerRadius", 2);
        app.put(host);
        host->setFixedSize(80, 30);
        auto* skin = qobject_cast<FlatToggleButtonSkin*>(host->skin());
        QVERIFY(skin);
        QCOMPARE(skin->minimumSizeHint(), QSize(21, 21));
        QCOMPARE(skin->cornerRadius(), 2.0);
        const qreal shadowRadius = skin->layer("shadow").radius;
        const qreal highlightRadius = skin->layer("highlight").radius;
        skin->layoutNow();
        // A style equal to the stored radius leaves the fixed layers as laid out.
        QCOMPARE(skin->layer("shadow").radius, shadowRadius);
        QCOMPARE(skin->layer("highlight").radius, highlightRadius);
        QCOMPARE(skin->layer("highlightStroke").radius, 2.0);
        // A state layer created later takes the stored radius at the next pass.
        host->setHostState("downAndSelected");
        QVERIFY(skin->hasLayer("hldownstroke1"));
        // Now the style differs from the stored 2, so the pass must update the fixed layers as
        // well as the two made by the state change.
        host->setProperty("cornerRadius", 6);
        skin->layoutNow();
        QCOMPARE(skin->cornerRadius(), 6.0);
        // The highlightStroke layer is missing from the list because "downAndSelected" does not
        // have it.
        for (const char* layer : {"shadow", "fill", "lowlight", "highlight", "border", "hldownstroke1", "hldownstroke2"})
            QCOMPARE(skin->layer(layer).radius, 6.0);
    }

    void flatToggleButtonTintsAllButItsLabel()
    {
        EngineApp app;
        auto* host = new StyledHost;
        host->state = QStringLiteral("up");
        host->setSkinClass(FlatToggleButtonSkin::className);
        app.put(host);
        auto* skin = qobject_cast<FlatToggleButtonSkin*>(host->skin());
        QVERIFY(skin->isTintEnabled());
        const QColor plainFill = skin->tintedColor("fill");
        const QColor plainLabel = skin->tintedColor("labelDisplay");
        host->setProperty("chromeColor", QColor(0xFF, 0x00, 0x00));
        // Pure red tells the channels apart: a 0x00 in the tint wipes out the green, and a 0xFF
        // leaves the red as it was.
        QCOMPARE(skin->tintedColor("fill").green(), 0);
        QCOMPARE(skin->tintedColor("fill").red(), plainFill.red());
        // The label keeps its colour, so that the text stays readable whatever the chrome colour
        // is.
        QCOMPARE(skin->tintedColor("labelDisplay"), plainLabel);
    }

    // ---- text inputs, action bar

    void textInputSkinsDrawOverTheInputsBackground()
    {
        EngineApp app;
        auto* simple = new StyledHost;
        simple->setSkinClass(SimpleTextInputSkin::className);
        auto* plain = new StyledHost;
        plain->setSkinClass(BorderlessTextInputSkin::className);
        app.put(simple);
        app.put(plain);
        simple->setFixedSize(120, 40);
        plain->setFixedSize(120, 40);
        auto* skin = qobject_cast<SimpleTextInputSkin*>(simple->skin());
        QVERIFY(skin);
        // The line takes the bottom 2 units of the 40 high input, rows 38 and 39.
        QCOMPARE(skin->underline(), QRectF(0, 38, 120, 2));
        const QImage image = grabOf(skin);
        const QColor line = image.pixelColor(60, 39);
        // The alpha of 51 is 0.2 * 255. The line is see-through, so its final colour depends on
        // what the input draws below it.
        QVERIFY2(near(line, QColor(0x8F, 0x8F, 0x8F, 51), 2), qPrintable(line.name(QColor::HexArgb)));
        QCOMPARE(image.pixelColor(60, 37).alpha(), 0);
        const QImage none = grabOf(plain->skin());
        QCOMPARE(none.pixelColor(60, 39).alpha(), 0);
    }

    void actionBarIsClearAndBorderless()
    {
        EngineApp app;
        auto* bar = new platform::ActionBar;
        app.put(bar);
        bar->setFixedSize(200, 48);
        auto* skin = qobject_cast<CustomActionBarSkin*>(bar->skin());
        QVERIFY(skin);
        QVERIFY(skin->borderClass().isEmpty());
        // The fill keeps the theme colour's channels but has alpha 0, so the comparison covers
        // both while nothing is seen on screen.
        QCOMPARE(skin->backgroundFill(), QColor(0xA2, 0x46, 0x89, 0));
        QCOMPARE(grabOf(skin).pixelColor(100, 24).alpha(), 0);
        // The whole bar still takes touches.
        QVERIFY(!skin->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(skin->geometry(), bar->rect());
    }

    // ---- the skins on the app's controls

    // A screen of the app's controls as a user sees it: every text input
    // has its underline (a disabled one too), the editor inside a spin box
    // none; a selected toggle button has the flat selected face; the
    // control that took the keyboard focus wears the ring in the theme
    // colour, which goes with the focus, and a tap's focus brings none.
    // The picture is written to skins-on-controls.png.
    void skinsOnTheirControlsScreenshot()
    {
        EngineApp app;
        auto* plain = new QLineEdit;
        auto* search = new SearchInput;
        auto* disabled = new QLineEdit;
        disabled->setEnabled(false);
        auto* area = new QPlainTextEdit;
        auto* spin = new QSpinBox;
        auto* selected = new OdooToggleButton(QStringLiteral("Selected"));
        auto* unselected = new OdooToggleButton(QStringLiteral("Plain"));
        auto* first = new BaseButton(QStringLiteral("First"));
        auto* second = new BaseButton(QStringLiteral("Second"));
        for (QWidget* w : std::initializer_list<QWidget*>{plain, search, disabled, area, spin, selected, unselected, first,
                                                          second}) {
            app.put(w);
            w->setFixedSize(200, 40);
        }
        // Replaces the 40 units of the loop above; the text area is the one control here that is
        // taller.
        area->setFixedSize(200, 60);
        selected->setSelected(true);
        auto* engine = new MobileTextInput;
        app.put(engine);
        engine->click();
        // The click's follow-up work gets a frame and a turn of the event loop before the callout
        // is read.
        platform::runFrame();
        QCoreApplication::processEvents();
        QVERIFY(engine->callout());
        QLineEdit* editor = engine->callout()->textInput();
        QVERIFY(editor);

        // Text inputs: the engine's editor, the task apps' inputs.
        for (QWidget* input : std::initializer_list<QWidget*>{plain, search, disabled, area, editor}) {
            auto* skin = qobject_cast<SimpleTextInputSkin*>(SkinAttachment::textInputSkin(input));
            QVERIFY2(skin, input->metaObject()->className());
            QCOMPARE(skin->geometry(), input->rect());
            QVERIFY(skin->isVisible());
            // The skin lies over the whole input, so it must let the mouse through, or clicks
            // would never reach the editor below.
            QVERIFY(skin->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
        QCOMPARE(qobject_cast<platform::Skin*>(SkinAttachment::textInputSkin(disabled))->currentState(),
                 QStringLiteral("disabled"));
        // A spin box holds a QLineEdit of its own. Dressed like the others, it would show an
        // underline inside the spin box.
        for (QLineEdit* inner : spin->findChildren<QLineEdit*>())
            QVERIFY(!SkinAttachment::textInputSkin(inner));
        // The engine's editor pops up over the screen; closed for the picture.
        engine->callout()->close();
        QCoreApplication::processEvents();
        // An input that grows keeps the underline along its bottom edge.
        plain->setFixedSize(240, 44);
        QCoreApplication::processEvents();
        QCOMPARE(SkinAttachment::textInputSkin(plain)->geometry(), QRect(0, 0, 240, 44));

        // Toggle buttons: the flat skin, selected states.
        auto* toggleSkin = qobject_cast<FlatToggleButtonSkin*>(selected->skin());
        QVERIFY(toggleSkin);
        QCOMPARE(selected->skinState(), QStringLiteral("upAndSelected"));
        QCOMPARE(unselected->skinState(), QStringLiteral("up"));
        QCOMPARE(toggleSkin->layer("fill").color, QColor(0xBB, 0xBD, 0xBD));
        selected->setEnabled(false);
        QCOMPARE(selected->skinState(), QStringLiteral("disabledAndSelected"));
        // Enabled again so that the picture shows the normal selected face.
        selected->setEnabled(true);

        // Focus: a tap's focus brings no ring, the keyboard's does (Tab on to
        // the next control, Backtab back).
        app.window().activateWindow();
        // Strong focus accepts both Tab and clicks, which the steps below need in either direction
        // between the two buttons.
        first->setFocusPolicy(Qt::StrongFocus);
        second->setFocusPolicy(Qt::StrongFocus);
        first->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(first->hasFocus());
        QVERIFY(!SkinAttachment::focusRing(first));
        QTest::keyClick(first, Qt::Key_Tab);
        QVERIFY(second->hasFocus());
        QVERIFY(SkinAttachment::focusRing(second));
        QTest::keyClick(second, Qt::Key_Backtab);
        QVERIFY(first->hasFocus());
        QVERIFY(!SkinAttachment::focusRing(second));
        auto* ring = qobject_cast<FocusSkin*>(SkinAttachment::focusRing(first));
        QVERIFY(ring);
        // The cast would also accept a class derived from FocusSkin, so the exact class is
        // compared too.
        QCOMPARE(ring->metaObject()->className(), FocusSkin::staticMetaObject.className());
        QCOMPARE(ring->target(), first);
        QCOMPARE(ring->size(), first->size());
        QVERIFY(ring->isVisible());
        platform::runFrame();
        QCoreApplication::processEvents();

        const QImage shot = app.window().grab().toImage();
        QVERIFY(!shot.isNull());
        shot.save(QDir::current().filePath(QStringLiteral("skins-on-controls.png")));
        // Takes a point in a widget's coordinates. It is mapped to the window and multiplied by
        // the pixel ratio, because the grab is in device pixels: at a ratio of 2, window point
        // (10, 20) is pixel (20, 40).
        auto at = [&](QWidget* w, const QPoint& p) {
            return shot.pixelColor(w->mapTo(&app.window(), p) * shot.devicePixelRatio());
        };
        // The underline: the bottom 2 units are 0x8F8F8F at 0.2 over what the
        // input draws there itself (its frame included); the rows above it
        // are the input's own.
        for (QWidget* input : std::initializer_list<QWidget*>{plain, search}) {
            QWidget* skin = SkinAttachment::textInputSkin(input);
            // The same input is grabbed once without its skin and once with it, so the check holds
            // for whatever background and frame the platform style paints.
            skin->hide();
            const QImage bare = input->grab().toImage();
            skin->show();
            const QImage dressed = input->grab().toImage();
            const qreal ratio = dressed.devicePixelRatio();
            const int lineRows = qRound(platform::dp(2) * ratio);
            const int x = qRound(input->width() / 2 * ratio);
            const int bottom = dressed.height() - 1;
            // Mixes 80 percent of the ground with 20 percent of 0x8F. On white, 255 * 0.8 + 143 *
            // 0.2 = 232.6, so a channel of 233 is expected.
            const auto blend = [](int g) { return qRound(g * 0.8 + 0x8F * 0.2); };
            for (int y = bottom - lineRows + 1; y <= bottom; ++y) {
                const QColor ground = bare.pixelColor(x, y);
                const QColor line = dressed.pixelColor(x, y);
                const QColor expected(blend(ground.red()), blend(ground.green()), blend(ground.blue()));
                QVERIFY2(near(line, expected, 3), qPrintable(line.name() + " over " + ground.name()));
            }
            // The first row above the line and one 3 rows higher must be unchanged, so a line
            // drawn too thick or too high is caught.
            for (int y : {bottom - lineRows, bottom - lineRows - 3})
                QCOMPARE(dressed.pixelColor(x, y), bare.pixelColor(x, y));
        }
        // The ring along the focused button's edge, in the theme colour.
        QVERIFY2(near(at(first, QPoint(1, first->height() / 2)), QColor(0xA2, 0x46, 0x89), 40),
                 qPrintable(at(first, QPoint(1, first->height() / 2)).name()));
        // The same point on the other button, with the same wide tolerance, must fail to match.
        // This shows that the match above is due to the ring and not to the button's own edge.
        QVERIFY(!near(at(second, QPoint(1, second->height() / 2)), QColor(0xA2, 0x46, 0x89), 40));

        // The focus moves on by the keyboard: the ring goes with it.
        QTest::keyClick(first, Qt::Key_Tab);
        QVERIFY(second->hasFocus());
        QVERIFY(!SkinAttachment::focusRing(first));
        QVERIFY(SkinAttachment::focusRing(second));
        // A ring dropped through deleteLater() lives on until its DeferredDelete event is handled.
        // The event is sent by hand here, so that the search below finds rings that really stayed
        // behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first->findChildren<FocusSkin*>().isEmpty());
    }

    // The scan button, borderless, takes the borderless ring.
    void borderlessControlsTakeTheBorderlessRing()
    {
        EngineApp app;
        auto* scan = new ZBarScanButton;
        app.put(scan);
        QCOMPARE(SkinAttachment::focusSkinClassFor(scan), QString::fromLatin1(BorderlessFocusSkin::className));
        // The choice of ring can be asked for without giving the control focus. The plain button
        // is a child of the window, which deletes it.
        QCOMPARE(SkinAttachment::focusSkinClassFor(new BaseButton(QStringLiteral("x"), &app.window())),
                 QString::fromLatin1(FocusSkin::className));
        app.window().activateWindow();
        scan->setFocusPolicy(Qt::StrongFocus);
        // Backtab counts as keyboard focus, so the ring appears without a key being pressed.
        scan->setFocus(Qt::BacktabFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(qobject_cast<BorderlessFocusSkin*>(SkinAttachment::focusRing(scan)));
    }

    // ---- focus rings

    void focusRingFollowsItsTargetsSkin()
    {
        EngineApp app;
        auto* target = new platform::Button("Target");
        app.put(target);
        target->setFixedSize(120, 44);
        QVERIFY(target->skin());
        // The ring gets a parent other than its target, so its size has to come from the target
        // and not from the widget it sits in.
        auto* parent = new QWidget(&app.window());
        parent->show();
        // The ring also has a parent, but deleting a QObject takes it off its parent's list, so
        // reset() below can destroy it early without a second delete.
        auto ring = std::make_unique<FocusSkin>(parent);
        ring->show();
        ring->setTarget(target);
        QCOMPARE(ring->size(), QSize(120, 44));
        QCOMPARE(ring->focusGroup()->size(), QSize(120, 44));
        // The parent cannot make it another size.
        ring->resize(10, 10);
        QCOMPARE(ring->size(), QSize(120, 44));
        const int passes = ring->layoutPasses();
        target->setFixedSize(150, 50);
        QCoreApplication::processEvents();
        // More than one pass would be fine; what matters is that the target's change of size led
        // to a new layout of the ring.
        QVERIFY(ring->layoutPasses() > passes);
        QCOMPARE(ring->size(), QSize(150, 50));
        // The subscription does not keep the ring: gone, the target lives on.
        ring.reset();
        // A subscription left behind would now call into the deleted ring.
        target->setFixedSize(160, 50);
        QCoreApplication::processEvents();
        QCOMPARE(target->width(), 160);
    }

    void focusRingOfASkinlessTargetIsNotLaidOutByTheLaterSkin()
    {
        EngineApp app;
        auto* target = new platform::Button("Late");
        FocusSkin ring;
        // The order matters: the target gets its skin only with put(), so the ring has nothing to
        // subscribe to at this point.
        ring.setTarget(target); // no skin yet
        const int passes = ring.layoutPasses();
        app.put(target);
        QVERIFY(target->skin());
        target->setFixedSize(90, 40);
        QCoreApplication::processEvents();
        // The ring does not catch up with a skin that arrives later. It would take another
        // setTarget() call to follow it.
        QCOMPARE(ring.layoutPasses(), passes);
    }

    void focusSkinStartsItsEffectOnceWhileItPlays()
    {
        EngineApp app;
        platform::Animations::setEnabled(true);
        // Declared after the app, the ring is destroyed before the window that is its parent. The
        // other way round, the window would try to delete an object on the stack.
        FocusSkin ring(&app.window());
        ring.show();
        // Showing the ring only prepares the effect; it starts with the next frame.
        QCOMPARE(ring.effectStarts(), 0);
        platform::runFrame();
        QCOMPARE(ring.effectStarts(), 1);
        QCOMPARE(ring.efx()->state(), QAbstractAnimation::Running);
        QCOMPARE(ring.efx()->animationCount(), 2);
        ring.hide();
        ring.show();
        platform::runFrame();
        // Hiding and showing the ring while the effect still runs must not start it over.
        QCOMPARE(ring.effectStarts(), 1);
        ring.efx()->stop();
        ring.hide();
        ring.show();
        platform::runFrame();
        // Once the effect has stopped, the next show and frame start it again, so the count rises
        // to 2.
        QCOMPARE(ring.effectStarts(), 2);
    }

    void borderlessFocusSkinPlaysOnceWhenCreated()
    {
        EngineApp app;
        platform::Animations::setEnabled(true);
        BorderlessFocusSkin ring(&app.window());
        // This ring starts its effect in the constructor, before any show or frame, so animations
        // must be switched on before it is made.
        QCOMPARE(ring.effectStarts(), 1);
        ring.efx()->stop();
        ring.show();
        platform::runFrame();
        // Unlike FocusSkin, it does not start again when shown, even though its effect has been
        // stopped.
        QCOMPARE(ring.effectStarts(), 1);
    }
};

// Supplies main() with the application object and runs the slots. The moc include after it is
// needed because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
