/*
 * Checks how a button and its skin work together: the theme or the button names a skin class, the
 * registry builds it, the button hands its text and icon to the skin's parts, and pointer,
 * keyboard and enabled changes move the skin between states. The test skins are registered once,
 * while init() resets the theme and turns animations off before each test, so that colours can be
 * compared right after a state change. Tests that need real input use Window, which shows one
 * button in an exposed top-level window.
 */
#include "platform/Animations.h"
#include "platform/Button.h"
#include "platform/ClassRegistry.h"
#include "ClassTables.h"
#include "platform/PlainButtonSkin.h"
#include "platform/Skin.h"
#include "platform/Theme.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using platform::Button;
using platform::PlainButtonSkin;
using platform::Skin;
using platform::Theme;

namespace {

// Q_OBJECT gives this class a meta object of its own. Without it the theme would see a plain
// Button and could not hold a separate entry for it.
class ToolbarButton : public Button
{
    Q_OBJECT
public:
    using Button::Button;
};

// Stands apart from PlainButtonSkin by having no icon part and by declaring the same four states
// in another order.
class OtherSkin : public Skin
{
    Q_OBJECT
public:
    explicit OtherSkin(QWidget* parent = nullptr)
        : Skin(parent)
    {
        auto* label = new QLabel(this);
        (new QVBoxLayout(this))->addWidget(label);
        // The host finds the label under this name to put its text there, so the name has to match
        // the one the host uses.
        addPart("labelDisplay", label);
        setStates({"disabled", "down", "over", "up"});
    }
};

// Needs a button that wears a PlainButtonSkin: the cast gives null for any other skin, and its
// result is used at once.
QColor fillOf(Button& button)
{
    return qobject_cast<PlainButtonSkin*>(button.skin())->fillColor();
}

struct Window
{
    // Declared before button and so constructed first, which lets it be the button's parent. It
    // also deletes the button when the struct goes.
    QWidget window;
    Button* button;
    explicit Window(const QString& text = "Save")
        : button(new Button(text, &window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        // The stretch takes the spare height and keeps the button at the top, so that (190, 190)
        // in the 200 by 200 window lies clear of it.
        layout->addStretch(1);
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // In window coordinates, because the hover moves are sent to the window's handle and not to
    // the button.
    QPoint buttonCenter() const { return button->mapTo(&window, button->rect().center()); }
};

} // namespace

class TestPlatformSkin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        platform::registerAllClasses();
        platform::ClassRegistry::instance().registerClass("test.skins::OtherSkin", platform::factoryOf<OtherSkin>());
        // A name the registry can build but whose object is no Skin, for the case where creation
        // works and the type does not fit.
        platform::ClassRegistry::instance().registerClass("test.skins::NotASkin", platform::factoryOf<QLabel>());
    }

    void init()
    {
        // With animations off a state has its final colour as soon as it is set. The transition
        // test turns them on again for itself.
        platform::Animations::setEnabled(false);
        Theme::clear();
        Theme::setSkinClass("platform::Button", "platform::PlainButtonSkin");
    }

    void skinComesFromTheNearestThemeEntry()
    {
        Button plain("A");
        ToolbarButton derived("B");
        QVERIFY(qobject_cast<PlainButtonSkin*>(plain.skin()));
        QVERIFY(qobject_cast<PlainButtonSkin*>(derived.skin())); // inherits the base class's entry

        Theme::setSkinClass("ToolbarButton", "test.skins::OtherSkin");
        ToolbarButton own("C");
        QVERIFY(qobject_cast<OtherSkin*>(own.skin()));
        // Asking by class name and asking by meta object must lead to the same entry.
        QCOMPARE(Theme::skinClassFor(QString("ToolbarButton")), QString("test.skins::OtherSkin"));
        QCOMPARE(Theme::skinClassFor(&ToolbarButton::staticMetaObject), QString("test.skins::OtherSkin"));

        // The instance's own class wins over the theme.
        Button special("D");
        // The theme still names PlainButtonSkin for Button, so an OtherSkin can only come from
        // this call.
        special.setSkinClass("test.skins::OtherSkin");
        QVERIFY(qobject_cast<OtherSkin*>(special.skin()));
        QCOMPARE(special.skinClass(), QString("test.skins::OtherSkin"));
    }

    void withoutASkinTheHostDrawsItself_data()
    {
        QTest::addColumn<QString>("skinClass");
        // Having no entry is an ordinary case and stays quiet; an entry that leads to no skin is
        // reported.
        QTest::addColumn<bool>("warns");
        QTest::newRow("no theme entry") << "" << false;
        QTest::newRow("unknown skin class") << "test.skins::Missing" << true;
        QTest::newRow("not a skin") << "test.skins::NotASkin" << true;
    }

    void withoutASkinTheHostDrawsItself()
    {
        QFETCH(QString, skinClass);
        QFETCH(bool, warns);
        Theme::setSkinClass("platform::Button", skinClass);
        // The NotASkin row expects two warnings, one for the object of the wrong type and one for
        // the button left without a skin. Both must be announced before Window builds the button.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no skin: unknown skin class"));
        if (skinClass.endsWith("NotASkin"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("where a platform::Skin was wanted"));
        Window w("Plain");
        QCOMPARE(w.button->skin(), nullptr);
        QCOMPARE(w.button->part("labelDisplay"), nullptr);
        QCOMPARE(w.button->skinState(), QString());
        // Wider than the bare text, so the button still leaves room around it when it draws
        // itself.
        QVERIFY(w.button->sizeHint().width() > w.button->fontMetrics().horizontalAdvance("Plain"));
        QSignalSpy clicked(w.button, &Button::clicked);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void buttonStatesFollowThePointerAndEnabled()
    {
        Window w;
        QSignalSpy clicked(w.button, &Button::clicked);
        QCOMPARE(w.button->skinState(), QString("up"));
        QCOMPARE(fillOf(*w.button), PlainButtonSkin::fillFor("up"));

        // A move sent to the window may reach the button a little later, hence the retrying
        // comparison. Presses and releases go straight to the widget and are compared at once.
        QTest::mouseMove(w.window.windowHandle(), w.buttonCenter());
        QTRY_COMPARE(w.button->skinState(), QString("over"));
        QCOMPARE(fillOf(*w.button), QColor(0xCCCCCC));

        QTest::mousePress(w.button, Qt::LeftButton);
        QCOMPARE(w.button->skinState(), QString("down"));
        QCOMPARE(fillOf(*w.button), QColor(0x21B799));
        QVERIFY(w.button->isDown());
        QTest::mouseRelease(w.button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // The pointer is still on the button after the release, so it falls back to "over" and not
        // to "up".
        QCOMPARE(w.button->skinState(), QString("over"));

        // Released away from the button: no click.
        QTest::mousePress(w.button, Qt::LeftButton);
        // Outside the button's rectangle. While the mouse button is held there, the state is
        // "over", neither "down" nor "up".
        QTest::mouseMove(w.button, QPoint(-20, -20));
        QCOMPARE(w.button->skinState(), QString("over"));
        QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(clicked.count(), 1);

        QTest::mouseMove(w.window.windowHandle(), QPoint(190, 190));
        QTRY_COMPARE(w.button->skinState(), QString("up"));

        w.button->setEnabled(false);
        QCOMPARE(w.button->skinState(), QString("disabled"));
        // Neither a mouse click nor a call of click() gets through while disabled: the count stays
        // at the 1 from the first click.
        QTest::mouseClick(w.button, Qt::LeftButton);
        w.button->click();
        QCOMPARE(clicked.count(), 1);
        w.button->setEnabled(true);
        QCOMPARE(w.button->skinState(), QString("up"));

        // The keyboard presses it too.
        w.button->setFocus();
        QTest::keyClick(w.button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 2);
    }

    void partsShowTheHostsTextAndIcon()
    {
        Window w("Save");
        auto* label = w.button->partAs<QLabel>("labelDisplay");
        auto* icon = w.button->partAs<QLabel>("iconDisplay");
        QVERIFY(label && icon);
        QCOMPARE(w.button->skin()->partNames(), (QStringList{"iconDisplay", "labelDisplay"}));
        // A name the skin has not added as a part gives null, even though other parts exist.
        QCOMPARE(w.button->part("contentGroup"), nullptr);
        QCOMPARE(label->text(), QString("Save"));
        QVERIFY(label->isVisible());
        // The icon part exists without an icon but stays hidden until setIcon() gives it something
        // to show.
        QVERIFY(!icon->isVisible());
        // With a skin the size hint is the skin's own; the button's own measure serves when it has
        // none.
        QCOMPARE(w.button->sizeHint(), w.button->skin()->sizeHint());

        w.button->setText("Save all");
        QCOMPARE(label->text(), QString("Save all"));
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        w.button->setIcon(QIcon(pixmap));
        QVERIFY(icon->isVisible());
        QVERIFY(!icon->pixmap().isNull());

        // The skin lies over the whole host.
        w.button->resize(180, 60);
        QCOMPARE(w.button->skin()->geometry(), w.button->rect());

        // A new skin gets the host's current text.
        w.button->setSkinClass("test.skins::OtherSkin");
        QVERIFY(qobject_cast<OtherSkin*>(w.button->skin()));
        // label and icon belong to the skin just replaced, so the parts are asked for again and
        // the old pointers are not used.
        QCOMPARE(w.button->partAs<QLabel>("labelDisplay")->text(), QString("Save all"));
        QCOMPARE(w.button->part("iconDisplay"), nullptr);
        QCOMPARE(w.button->skinState(), QString("up"));
    }

    void undeclaredStatesAreRefused()
    {
        PlainButtonSkin skin;
        QCOMPARE(skin.states(), (QStringList{"up", "over", "down", "disabled"}));
        QCOMPARE(skin.currentState(), QString("up"));
        QVERIFY(skin.setCurrentState("down"));
        // A refused state returns false and changes nothing: the state set before it, "down",
        // stays, and so does its colour.
        QVERIFY(!skin.setCurrentState("closed"));
        QCOMPARE(skin.currentState(), QString("down"));
        QCOMPARE(skin.fillColor(), QColor(0x21B799));
    }

    void stateTransitionsAnimateToTheEndValues()
    {
        Window w;
        // Turned on after the window is up, so that the press below starts the transition being
        // watched.
        platform::Animations::setEnabled(true);
        Skin* skin = w.button->skin();
        QSignalSpy applied(skin, &Skin::stateApplied);
        QTest::mousePress(w.button, Qt::LeftButton);
        QCOMPARE(w.button->skinState(), QString("down")); // the state is there at once
        QVERIFY(skin->isTransitionRunning());
        // The state's name changes at the press while the colour is still on its way, so code that
        // needs the final look has to wait for the transition.
        QVERIFY(fillOf(*w.button) != QColor(0x21B799));
        QTRY_COMPARE(fillOf(*w.button), QColor(0x21B799));
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.at(0).at(0).toString(), QString("down"));

        // A new state during a transition takes over from where it got to.
        QTest::mouseRelease(w.button, Qt::LeftButton);
        // The release starts a move to "over", and disabling replaces it before the test waits for
        // anything. Finishing then lands on the disabled colour.
        w.button->setEnabled(false);
        QVERIFY(skin->isTransitionRunning());
        skin->finishTransition();
        QVERIFY(!skin->isTransitionRunning());
        QCOMPARE(fillOf(*w.button), PlainButtonSkin::fillFor("disabled"));
        QCOMPARE(applied.last().at(0).toString(), QString("disabled"));
    }

    void buttonIsAccessibleByItsText()
    {
        Window w("Save");
        QSignalSpy clicked(w.button, &Button::clicked);
        // Qt's accessibility cache owns the interface, so it is not deleted here. It is fetched
        // once and reads the button's current text at each query.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.button);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QString("Save"));
        w.button->setText("Delete");
        QCOMPARE(iface->text(QAccessible::Name), QString("Delete"));

        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
        w.button->setEnabled(false);
        // The press action obeys the enabled state as a click does, so the count remains 1.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);

        // A name the owner gives stays when the text changes.
        w.button->setAccessibleName("Delete record");
        w.button->setText("X");
        QCOMPARE(iface->text(QAccessible::Name), QString("Delete record"));
    }
};

QTEST_MAIN(TestPlatformSkin)
#include "tst_platform_skin.moc"
