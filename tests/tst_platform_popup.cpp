/*
 * Runs platform::Popup and platform::Drawer inside a real MainWindow and checks opening, closing,
 * sizing, stacking, focus, keys, accessibility, ownership, sliding and skins. An App puts a
 * BelowView on screen; open() moves a pop-up from its home parent into the window's PopupLayer,
 * and closing or destroying it gives the window its input back. Clicks and keys mostly go in at
 * the window, so the routing under test decides who receives them, while signal spies record the
 * outcome. The animation switch and the theme are shared by the whole process, so init() and
 * cleanup() reset them around every test.
 */
#include "platform/Animations.h"
#include "platform/ClassRegistry.h"
#include "platform/Drawer.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Popup.h"
#include "platform/PopupLayer.h"
#include "platform/Skin.h"
#include "platform/Theme.h"
#include "platform/View.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using platform::Drawer;
using platform::MainWindow;
using platform::Popup;
using platform::PopupLayer;
using platform::View;

namespace {

// A first screen with a button and a text input near its top.
class BelowView : public View
{
    Q_OBJECT
public:
    explicit BelowView(QWidget* parent)
        : View(parent)
    {
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton("Below", this);
        edit = new QLineEdit(this);
        layout->addWidget(button);
        layout->addWidget(edit);
        // The stretch keeps both controls at the top of the screen, clear of a small pop-up
        // centred over it. Tests that click the button as a point outside the pop-up depend on
        // that.
        layout->addStretch(1);
    }
    QPushButton* button;
    QLineEdit* edit;
};

// A pop-up with a text input and an OK button in its footer.
class TestPopup : public Popup
{
    Q_OBJECT
public:
    // Without a parent the pop-up can live on the stack of a test. With one, that parent is the
    // home it returns to after closing.
    explicit TestPopup(QWidget* parent = nullptr)
        : Popup(parent)
    {
        auto* column = new QVBoxLayout(contentArea());
        edit = new QLineEdit(contentArea());
        column->addWidget(edit);
        auto* row = new QHBoxLayout(footerArea());
        ok = new QPushButton("OK", footerArea());
        row->addWidget(ok);
        // OK is the committing way out: a click ends in closed(true, "ok"), which tells it apart
        // from a press outside or Escape, both of which report false.
        connect(ok, &QPushButton::clicked, this, [this] { close(true, "ok"); });
    }
    QLineEdit* edit;
    QPushButton* ok;
};

// Fills only the content area. Edge, width and insets are left to the tests, which set them before
// opening.
class TestDrawer : public Drawer
{
    Q_OBJECT
public:
    explicit TestDrawer(QWidget* parent = nullptr)
        : Drawer(parent)
    {
        auto* column = new QVBoxLayout(contentArea());
        column->addWidget(new QLabel("Menu", contentArea()));
    }
};

// A skin for TestPopup with a content group and the pop-up states.
class TestPopupSkin : public platform::Skin
{
    Q_OBJECT
public:
    explicit TestPopupSkin(QWidget* parent = nullptr)
        : Skin(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        chrome = new QWidget(this);
        layout->addWidget(chrome);
        auto* chromeLayout = new QVBoxLayout(chrome);
        group = new QWidget(chrome);
        chromeLayout->addWidget(group);
        // The pop-up finds its place in the skin through this part: its content area and footer
        // both end up inside the group, so hiding the chrome hides them too.
        addPart("contentGroup", group);
        setStates({"normal", "disabled", "closed", "disabledAndClosed"});
    }
    QWidget* chrome;
    QWidget* group;

protected:
    // The match is case-sensitive, and "losed" is the piece that "closed" and "disabledAndClosed"
    // share. Searching for "closed" would miss the second one and leave the chrome showing.
    void applyState(const QString& state) override { chrome->setVisible(!state.contains("losed")); }
};

// Objects given to deleteLater() otherwise wait for an event loop to reach them. The null receiver
// makes this cover pending deletions of any object, not just one.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types through the window, so the keys go wherever the focus is.
void typeInto(QWindow* window, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// mapTo() needs window to be an ancestor of widget, so a pop-up's controls can only be located
// after open() has put the pop-up into the window.
QPoint centerIn(QWidget* widget, QWidget* window)
{
    return widget->mapTo(window, widget->rect().center());
}

// Declare it before any pop-up on the stack. Locals are destroyed in reverse order, so a pop-up
// still open at the end goes first; otherwise the window would delete it as a child although it
// was never allocated with new.
struct App
{
    MainWindow window;
    BelowView* view = nullptr;
    App()
    {
        window.resize(360, 640);
        // The factory notes the view it builds, which is how tests reach the button and the input
        // through app.view.
        window.navigator()->setFirstView([this](QWidget* parent) -> View* {
            view = new BelowView(parent);
            return view;
        });
        window.show();
        window.activateWindow();
        // Focus checks and typed keys need an active window, since QApplication::focusWidget() is
        // null without one.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Goes to the native window rather than to a widget, so Qt looks up what lies under the point
    // and a blocking layer gets its chance to take the press.
    void click(const QPoint& at) { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at); }
    PopupLayer* layer() { return window.popupLayer(); }
};

} // namespace

// QtTest runs each private slot as a test, once per row where a function of the same name ending
// in _data exists, with init() before and cleanup() after every run.
class TestPlatformPopup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Done once for the whole run. The name has to match the one the skin test hands to
        // Theme::setSkinClass().
        platform::ClassRegistry::instance().registerClass("test.skins::TestPopupSkin",
                                                          platform::factoryOf<TestPopupSkin>());
    }

    // With animations off, geometry and visibility can be checked right after open() and close().
    // This also undoes the switch made by drawerSlidesInAndOut().
    void init() { platform::Animations::setEnabled(false); }
    void cleanup()
    {
        // Runs after a failed test as well, so a skin mapping cannot leak into the next one when a
        // check returns early.
        platform::Theme::clear();
        flushDeletes();
    }

    void opensCentredOverTheWindow()
    {
        App app;
        auto* popup = new TestPopup(app.view);
        QSignalSpy opened(popup, &Popup::opened);
        QVERIFY(!popup->isVisible());
        popup->open(&app.window);
        QVERIFY(popup->isOpen());
        QCOMPARE(opened.count(), 1);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->parentWidget(), app.layer());
        QCOMPARE(app.layer()->topModalPopup(), popup);
        QCOMPARE(popup->geometry().center().x(), app.window.rect().center().x());
        // Whole pixels allow no exact centre for every height: a 101 high pop-up in the 640 high
        // window starts at 269 or 270, which puts its centre at 319 or 320.
        QVERIFY(qAbs(popup->geometry().center().y() - app.window.rect().center().y()) <= 1);
        // Focus may arrive only after some events, hence the polling. isAncestorOf() is false for
        // the widget itself, so the pop-up holding the focus is a separate case.
        QTRY_VERIFY(popup->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == popup);

        popup->open(&app.window); // already open: nothing more
        QCOMPARE(opened.count(), 1);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(popup);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Dialog);
    }

    void pressOutsideClosesWithoutCommit()
    {
        App app;
        auto* popup = new TestPopup(app.view);
        QSignalSpy closed(popup, &Popup::closed);
        QSignalSpy belowClicked(app.view->button, &QPushButton::clicked);
        popup->open(&app.window);

        app.click(centerIn(popup->edit, &app.window)); // inside: stays open
        QVERIFY(popup->isOpen());

        const QPoint below = centerIn(app.view->button, &app.window);
        // Guards the premise of the test: if the pop-up covered the button, the next press would
        // count as inside.
        QVERIFY(!popup->geometry().contains(below));
        app.click(below);
        QVERIFY(!popup->isOpen());
        // The press that dismisses the pop-up is used up by it and does not also click what lies
        // beneath.
        QCOMPARE(belowClicked.count(), 0);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        QVERIFY(!closed.at(0).at(1).isValid());

        // The pop-up went home and the window takes input again.
        QCOMPARE(popup->parentWidget(), app.view);
        QVERIFY(!popup->isVisible());
        app.click(below);
        QCOMPARE(belowClicked.count(), 1);
        QCOMPARE(closed.count(), 1);
    }

    void closeReportsCommitAndDataOnce_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QVariant>("data");
        QTest::newRow("commit with data") << true << QVariant("x");
        // Commit flag and data are independent. Here 42 travels with a false commit, and both must
        // come out unchanged.
        QTest::newRow("cancel with data") << false << QVariant(42);
        QTest::newRow("commit without data") << true << QVariant();
    }

    void closeReportsCommitAndDataOnce()
    {
        QFETCH(bool, commit);
        QFETCH(QVariant, data);
        App app;
        TestPopup popup;
        QSignalSpy closed(&popup, &Popup::closed);
        QSignalSpy openChanged(&popup, &Popup::openChanged);
        popup.close(true, "before"); // not open: nothing
        QCOMPARE(closed.count(), 0);

        popup.open(&app.window);
        popup.close(commit, data);
        popup.close(true, "again");
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), commit);
        // The spy keeps a QVariant argument as it is, so this also works for the row without data,
        // where two invalid variants are compared.
        QCOMPARE(closed.at(0).at(1).value<QVariant>(), data);
        // One change for opening and one for closing. The close() before opening and the repeated
        // one after it add nothing.
        QCOMPARE(openChanged.count(), 2);
        QVERIFY(app.layer()->openPopups().isEmpty());

        // Every opening ends with its own close.
        popup.open(&app.window);
        QTest::mouseClick(popup.ok, Qt::LeftButton);
        QCOMPARE(closed.count(), 2);
        QCOMPARE(closed.at(1).at(0).toBool(), true);
        QCOMPARE(closed.at(1).at(1).value<QVariant>(), QVariant("ok"));
    }

    void nonModalPopupLetsInputThrough()
    {
        App app;
        TestPopup popup;
        QSignalSpy belowClicked(app.view->button, &QPushButton::clicked);
        // The false makes it non-modal: a press outside reaches the button and does not dismiss
        // the pop-up either.
        popup.open(&app.window, false);
        app.click(centerIn(app.view->button, &app.window));
        QCOMPARE(belowClicked.count(), 1);
        QVERIFY(popup.isOpen());
        app.click(centerIn(popup.ok, &app.window)); // and the pop-up takes its own
        QVERIFY(!popup.isOpen());
    }

    void stackedPopupsCloseFromTheTop()
    {
        App app;
        TestPopup first;
        // Makes the first pop-up larger than the second, so its corner sticks out and can be
        // pressed.
        first.contentArea()->setMinimumSize(300, 300);
        TestPopup second;
        QSignalSpy firstClosed(&first, &Popup::closed);
        QSignalSpy secondClosed(&second, &Popup::closed);
        first.open(&app.window);
        // Gives the focus a known owner before the second pop-up takes over, since that is where
        // it must return.
        first.edit->setFocus();
        second.open(&app.window);
        // The list is in opening order, with the topmost pop-up last.
        QCOMPARE(app.layer()->openPopups(), (QList<Popup*>{&first, &second}));

        // A press on the first pop-up is outside the second one.
        const QPoint onFirst = first.geometry().topLeft() + QPoint(5, 5);
        QVERIFY(!second.geometry().contains(onFirst));
        app.click(onFirst);
        QCOMPARE(secondClosed.count(), 1);
        // One press closes one level only. The first pop-up needs a press of its own further down,
        // and the layer hides once none is left.
        QCOMPARE(firstClosed.count(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), first.edit);

        typeInto(app.window.windowHandle(), "ab");
        QCOMPARE(first.edit->text(), QString("ab"));

        app.click(centerIn(app.view->button, &app.window));
        QCOMPARE(firstClosed.count(), 1);
        QVERIFY(!app.layer()->isVisible());
    }

    void keysDoNotReachWidgetsBelowAModalPopup()
    {
        App app;
        // The input below holds the focus before opening, so the test shows both that the pop-up
        // takes it away and that closing hands it back.
        app.view->edit->setFocus();
        TestPopup popup;
        auto* second = new QLineEdit(popup.contentArea());
        popup.contentArea()->layout()->addWidget(second);
        popup.open(&app.window);

        typeInto(app.window.windowHandle(), "abc");
        QVERIFY(app.view->edit->text().isEmpty());
        QTest::keyClick(app.view->edit, Qt::Key_X); // even sent straight at it
        QVERIFY(app.view->edit->text().isEmpty());

        popup.edit->setFocus();
        typeInto(app.window.windowHandle(), "ok");
        QCOMPARE(popup.edit->text(), QString("ok"));

        // Tab goes round the pop-up's own controls.
        QSet<QWidget*> visited;
        // Six presses against three controls carry the focus past the last one, and every stop
        // must still be the pop-up or something inside it.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(app.window.windowHandle(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus == &popup || popup.isAncestorOf(focus));
            visited << focus;
        }
        QVERIFY(visited.contains(popup.edit));
        QVERIFY(visited.contains(second));

        popup.close();
        QTRY_COMPARE(QApplication::focusWidget(), app.view->edit);
        typeInto(app.window.windowHandle(), "z");
        QCOMPARE(app.view->edit->text(), QString("z"));
    }

    void backKeyClosesThePopupNotTheScreen()
    {
        App app;
        // With two views in the navigator, an Escape that slipped past the pop-up would show as a
        // drop in length from 2 to 1.
        app.window.navigator()->pushView([](QWidget* parent) -> View* { return new BelowView(parent); });
        View* top = app.window.navigator()->activeView();
        QSignalSpy viewBack(top, &View::backKeyPressed);
        QSignalSpy viewMenu(top, &View::menuKeyPressed);
        TestPopup popup;
        QSignalSpy closed(&popup, &Popup::closed);
        popup.open(&app.window);
        popup.edit->setFocus();

        QTest::keyClick(app.window.windowHandle(), Qt::Key_Menu);
        // The Menu key is swallowed: it neither closes the pop-up nor reaches the view, whose spy
        // stays at 0 below.
        QVERIFY(popup.isOpen());
        QTest::keyClick(app.window.windowHandle(), Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        QCOMPARE(viewBack.count(), 0);
        QCOMPARE(viewMenu.count(), 0);
        QCOMPARE(app.window.navigator()->length(), 2);

        // The same key with no pop-up open goes to the view and takes it off the navigator.
        QTest::keyClick(app.window.windowHandle(), Qt::Key_Escape);
        QCOMPARE(viewBack.count(), 1);
        QCOMPARE(app.window.navigator()->length(), 1);
    }

    void sizeFollowsContentWithinLimits_data()
    {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<int>("maximumWidth");
        QTest::addColumn<QSize>("expected");
        // An invalid QSize and a maximum of -1 mean that the limit is left unset.
        QTest::newRow("content size") << QSize(200, 150) << QSize() << -1 << QSize(200, 150);
        QTest::newRow("minimum wins") << QSize(50, 20) << QSize(300, 100) << -1 << QSize(300, 100);
        QTest::newRow("maximum width") << QSize(340, 100) << QSize() << 320 << QSize(320, 100);
        // Both sides exceed the 360 by 640 window that App creates, so the window size becomes the
        // result.
        QTest::newRow("window bounds") << QSize(500, 900) << QSize() << -1 << QSize(360, 640);
    }

    void sizeFollowsContentWithinLimits()
    {
        QFETCH(QSize, content);
        QFETCH(QSize, minimum);
        QFETCH(int, maximumWidth);
        QFETCH(QSize, expected);
        App app;
        Popup popup;
        auto* block = new QWidget(popup.contentArea());
        block->setMinimumSize(content);
        (new QVBoxLayout(popup.contentArea()))->addWidget(block);
        // Without margins the content asks for exactly the size of the block, so the expected
        // sizes need no allowance for style.
        popup.contentArea()->layout()->setContentsMargins(0, 0, 0, 0);
        if (minimum.isValid())
            popup.setMinimumSize(minimum);
        if (maximumWidth > 0)
            popup.setMaximumWidth(maximumWidth);
        popup.open(&app.window);
        QCOMPARE(popup.size(), expected);
        QVERIFY(app.window.rect().contains(popup.geometry()));
    }

    void tallPopupScrollsItsContentAndKeepsItsButtons()
    {
        App app;
        TestPopup popup;
        for (int i = 0; i < 30; ++i)
            popup.contentArea()->layout()->addWidget(new QLabel(QString("Line %1").arg(i)));
        // Thirty labels of at least 40 pixels need 1200 in height, well beyond the 640 of the
        // window, whatever the font.
        for (QLabel* label : popup.contentArea()->findChildren<QLabel*>())
            label->setMinimumHeight(40);
        popup.open(&app.window);
        QVERIFY(app.window.rect().contains(popup.geometry()));
        QTRY_VERIFY(popup.scrollArea()->verticalScrollBar()->maximum() > 0);
        QVERIFY(popup.ok->isVisible());
        // isVisible() stays true for a widget that lies outside the window, so the button's
        // rectangle is checked as well.
        const QRect okInWindow(popup.ok->mapTo(&app.window, QPoint(0, 0)), popup.ok->size());
        QVERIFY(app.window.rect().contains(okInWindow));
        QSignalSpy closed(&popup, &Popup::closed);
        app.click(okInWindow.center());
        QCOMPARE(closed.count(), 1);
    }

    void growingContentResizesTheOpenPopup()
    {
        App app;
        TestPopup popup;
        popup.open(&app.window);
        const QSize before = popup.size();
        auto* extra = new QWidget(popup.contentArea());
        extra->setMinimumSize(300, 200);
        popup.contentArea()->layout()->addWidget(extra);
        // The new size arrives with later layout events, hence the polling. Asking for 150 more,
        // not the full 200 of the block, keeps the check independent of exact margins and spacing.
        QTRY_VERIFY(popup.width() >= 300 && popup.height() >= before.height() + 150);
        QVERIFY(qAbs(popup.geometry().center().y() - app.window.rect().center().y()) <= 1);
    }

    void manualPlacementStaysInsideTheWindow_data()
    {
        QTest::addColumn<QPoint>("requested");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("inside") << QPoint(10, 20) << QPoint(10, 20);
        // The furthest position that still fits: 360 - 200 = 160 across and 640 - 100 = 540 down.
        QTest::newRow("past the corner") << QPoint(5000, 5000) << QPoint(160, 540);
        QTest::newRow("negative") << QPoint(-30, -5) << QPoint(0, 0);
    }

    void manualPlacementStaysInsideTheWindow()
    {
        QFETCH(QPoint, requested);
        QFETCH(QPoint, expected);
        App app;
        Popup popup;
        // Equal minimum and maximum pin the size to 200 by 100, which the expected positions are
        // worked out from.
        popup.setMinimumSize(200, 100);
        popup.setMaximumSize(200, 100);
        popup.setPlacement(Popup::Placement::Manual);
        // The position is asked for before opening; open() then pulls it inside the window.
        popup.move(requested);
        popup.open(&app.window);
        QCOMPARE(popup.pos(), expected);
    }

    // A modal pop-up takes what lies below it out of reach of assistive
    // tools as well: the screen, and a modal pop-up opened before it. A
    // non-modal one leaves everything reachable; what its owner disabled
    // stays disabled after.
    void assistiveToolsCannotReachBelowAModalPopup()
    {
        App app;
        const QString press = QAccessibleActionInterface::pressAction();
        QSignalSpy belowClicked(app.view->button, &QPushButton::clicked);
        // Disabled by its owner before any pop-up opens. The last check of the test makes sure
        // that unblocking has not enabled it.
        app.view->edit->setEnabled(false);
        QAccessibleInterface* below = QAccessible::queryAccessibleInterface(app.view->button);
        QVERIFY(below && below->actionInterface());

        TestPopup loose;
        loose.open(&app.window, false);
        QVERIFY(!below->state().disabled);
        loose.close();

        TestPopup first;
        QSignalSpy firstClosed(&first, &Popup::closed);
        first.open(&app.window);
        QVERIFY(below->state().disabled);
        below->actionInterface()->doAction(press);
        // Qt's press action releases the button after a short delay, so a count taken at once
        // would be 0 even for a reachable button.
        QTest::qWait(300); // a pressed button clicks a little later
        QCOMPARE(belowClicked.count(), 0);
        QAccessibleInterface* firstOk = QAccessible::queryAccessibleInterface(first.ok);
        QVERIFY(!firstOk->state().disabled);

        TestPopup second;
        second.open(&app.window);
        QVERIFY(firstOk->state().disabled);
        firstOk->actionInterface()->doAction(press);
        QTest::qWait(300);
        QCOMPARE(firstClosed.count(), 0);
        QVERIFY(!QAccessible::queryAccessibleInterface(second.ok)->state().disabled);

        second.close();
        // Closing the second pop-up lifts one level: the first is reachable again, while the
        // screen stays blocked by the first.
        QVERIFY(!firstOk->state().disabled);
        QVERIFY(below->state().disabled);
        first.close();
        QVERIFY(!below->state().disabled);
        // The same action now gets through, which shows that the earlier zero counts came from the
        // blocking and not from an action that does nothing.
        below->actionInterface()->doAction(press);
        QTRY_COMPARE(belowClicked.count(), 1);
        QVERIFY(!app.view->edit->isEnabled());
    }

    void destroyingAnOpenPopupUnblocksTheWindow()
    {
        App app;
        QSignalSpy belowClicked(app.view->button, &QPushButton::clicked);
        auto* popup = new TestPopup;
        QSignalSpy closed(popup, &Popup::closed);
        popup->open(&app.window);
        delete popup;
        // Destruction is not a close: nothing is reported, but the layer must still forget the
        // pop-up and let input through.
        QCOMPARE(closed.count(), 0);
        QVERIFY(!app.layer()->hasModalPopup());
        app.click(centerIn(app.view->button, &app.window));
        QCOMPARE(belowClicked.count(), 1);
    }

    void popupGoesWithItsOwnerWhileOpen()
    {
        App app;
        auto* owner = new QWidget(&app.window);
        QPointer<Popup> popup = new TestPopup(owner);
        QSignalSpy closed(popup.data(), &Popup::closed);
        popup->open(&app.window);
        QCOMPARE(popup->parentWidget(), app.layer());
        // The open pop-up is a child of the layer, so Qt's parent rule does not remove it along
        // with its owner; it has to follow by itself.
        delete owner;
        // Lets a deletion that was only scheduled take place before the pointer is checked.
        flushDeletes();
        QVERIFY(popup.isNull());
        QCOMPARE(closed.count(), 0);
        QVERIFY(!app.layer()->hasModalPopup());
    }

    void drawersDockAtEitherEdge_data()
    {
        QTest::addColumn<Drawer::Edge>("edge");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("x");
        QTest::newRow("start, left to right") << Drawer::Edge::Start << Qt::LeftToRight << 0;
        // The far edge is at 360 - 250 = 110. Start and End swap sides when the layout runs right
        // to left.
        QTest::newRow("end, left to right") << Drawer::Edge::End << Qt::LeftToRight << 110;
        QTest::newRow("start, right to left") << Drawer::Edge::Start << Qt::RightToLeft << 110;
        QTest::newRow("end, right to left") << Drawer::Edge::End << Qt::RightToLeft << 0;
    }

    void drawersDockAtEitherEdge()
    {
        QFETCH(Drawer::Edge, edge);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, x);
        App app;
        app.window.setLayoutDirection(direction);
        TestDrawer drawer;
        drawer.setEdge(edge);
        drawer.setDrawerWidth(250);
        // No gap above and 16 below, so the height is 640 - 16 = 624, and 684 once the window is
        // 700 high.
        drawer.setVerticalInsets(0, 16);
        QSignalSpy closed(&drawer, &Popup::closed);
        drawer.open(&app.window);
        QCOMPARE(drawer.geometry(), QRect(x, 0, 250, 624));

        app.window.resize(400, 700); // follows the window
        // A drawer at the left stays at 0, while one at the right moves to 400 - 250 = 150.
        QTRY_COMPARE(drawer.geometry(), QRect(x == 0 ? 0 : 150, 0, 250, 684));

        // A left drawer ends before 250 and a right one starts at 150, so 380 and 20 are clear of
        // them.
        const QPoint outside(x == 0 ? 380 : 20, 300);
        app.click(outside);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), false);
    }

    void drawerSlidesInAndOut()
    {
        App app;
        platform::Animations::setEnabled(true);
        auto* home = new QWidget(&app.window);
        auto* drawer = new TestDrawer(home);
        drawer->setDrawerWidth(250);
        QSignalSpy closed(drawer, &Popup::closed);
        drawer->open(&app.window);
        QVERIFY(drawer->isSliding());
        // Caught right after open(), the drawer is still partly or wholly beyond the left edge.
        QVERIFY(drawer->x() < 0);
        QTRY_COMPARE(drawer->geometry(), QRect(0, 0, 250, 640));

        drawer->close(true);
        // The result is reported when close() is called, not when the slide ends.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!drawer->isOpen());
        QVERIFY(!app.layer()->hasModalPopup()); // input is free at once
        QVERIFY(drawer->isVisible());           // while it slides out
        QTRY_VERIFY(!drawer->isVisible());
        // Checked only after the drawer has vanished, since it needs its place in the window until
        // the slide is over.
        QCOMPARE(drawer->parentWidget(), home);
        QTRY_VERIFY(!app.layer()->isVisible());

        // Opened again while sliding out, it comes back.
        drawer->open(&app.window);
        QTRY_COMPARE(drawer->pos(), QPoint(0, 0));
        drawer->close();
        // Reopened before the slide out has finished. If that slide still ran to its end, it would
        // hide the drawer and send it home, which the last checks would catch.
        drawer->open(&app.window);
        QVERIFY(drawer->isOpen());
        QTRY_COMPARE(drawer->pos(), QPoint(0, 0));
        QVERIFY(drawer->isVisible());
        QCOMPARE(drawer->parentWidget(), app.layer());
    }

    void skinFollowsOpenAndEnabledAndHoldsTheContent()
    {
        // Comes before the pop-up is built, because the skin is expected to be there without any
        // further call.
        platform::Theme::setSkinClass("TestPopup", "test.skins::TestPopupSkin");
        App app;
        TestPopup popup;
        auto* skin = qobject_cast<TestPopupSkin*>(popup.skin());
        QVERIFY(skin);
        QCOMPARE(popup.skinState(), QString("closed"));
        QVERIFY(skin->group->isAncestorOf(popup.contentArea()));
        QVERIFY(skin->group->isAncestorOf(popup.ok));

        popup.open(&app.window);
        QCOMPARE(popup.skinState(), QString("normal"));
        QVERIFY(skin->chrome->isVisible());
        QVERIFY(popup.ok->isVisible());
        // Enabled and open are separate conditions, and the steps from here walk through their
        // combinations, including closing while disabled.
        popup.setEnabled(false);
        QCOMPARE(popup.skinState(), QString("disabled"));
        popup.close();
        QCOMPARE(popup.skinState(), QString("disabledAndClosed"));
        popup.setEnabled(true);
        QCOMPARE(popup.skinState(), QString("closed"));

        // Replacing the skin keeps the content.
        popup.setSkinClass("");
        platform::Theme::clear();
        popup.reloadSkin();
        QCOMPARE(popup.skin(), nullptr);
        // The button sat inside the skin's group and would have been destroyed with it as a child,
        // so the content has to be moved out before the skin goes. The skin pointer must not be
        // used from here on.
        QVERIFY(popup.isAncestorOf(popup.ok));
        popup.open(&app.window);
        QVERIFY(popup.ok->isVisible());
    }
};

// Creates the QApplication that widgets need and runs the tests. The moc include below is required
// because the Q_OBJECT classes are defined in a source file, not a header.
QTEST_MAIN(TestPlatformPopup)
#include "tst_platform_popup.moc"
