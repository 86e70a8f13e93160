/*
 * Drives the navigator's stack of screens in a real, active window and checks what each push and
 * pop does to the views, the action bar and the keys. Screens are built by factories that make a
 * RecordingView, which writes its life events into a shared log, so that a single string list
 * proves both the events and their order. Covered screens are either destroyed and built again
 * later or kept alive, depending on their destruction policy, and destruction is deferred. Tests
 * therefore flush pending deletes before they look at what is left. Animations are off except in
 * the test about transitions, so the other pushes and pops finish inside the call.
 */
#include "platform/ActionBar.h"
#include "platform/Animations.h"
#include "platform/ClassRegistry.h"
#include "platform/ElidedLabel.h"
#include "platform/Navigator.h"
#include "platform/View.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using platform::KeyEvent;
using platform::Navigator;
using platform::View;
using Policy = platform::View::DestructionPolicy;

namespace {

// Shared by the recording views of a test, so entries of different screens stand in the order they
// happened. init() empties it, and tests clear it again before the step they want to look at.
QStringList g_log;
// Counts constructions by name, which tells a view that was built again (2) from one that was kept
// (1).
QHash<QString, int> g_created;

// A screen that writes its life into g_log as "<name>:<event>".
class RecordingView : public View
{
    Q_OBJECT
public:
    // Connects to its own signals in the constructor, so its log entry comes before handlers that
    // a factory adds afterwards. The tests on requests from handlers rely on this.
    RecordingView(const QString& name, Policy policy, QWidget* parent)
        : View(parent)
        , m_name(name)
    {
        setDestructionPolicy(policy);
        ++g_created[name];
        // The data is logged as text: "a" gives "A:create(a)", and a screen without data gives
        // "A:create()". It is read when the signal arrives, because the constructor does not
        // receive it.
        connect(this, &View::creationComplete, this, [this] { g_log << m_name + ":create(" + data().toString() + ")"; });
        connect(this, &View::viewActivate, this, [this] { g_log << m_name + ":activate"; });
        connect(this, &View::viewDeactivate, this, [this] { g_log << m_name + ":deactivate"; });
        connect(this, &View::applicationActivated, this, [this] { g_log << m_name + ":appActive"; });
        auto* layout = new QVBoxLayout(this);
        input = new QLineEdit(this);
        layout->addWidget(input);
    }
    QString name() const { return m_name; }
    // Gives the key tests a focusable widget inside the view. It is a child of the view and goes
    // away with it.
    QLineEdit* input = nullptr;

private:
    QString m_name;
};

Navigator::ViewFactory recording(const QString& name, Policy policy = Policy::Auto)
{
    // Captures by value because the navigator may call the factory again when a covered screen is
    // uncovered, long after the arguments are gone.
    return [=](QWidget* parent) -> View* { return new RecordingView(name, policy, parent); };
}

// Gives null if the active view is not a RecordingView, or if there is none.
RecordingView* active(Navigator* nav)
{
    return qobject_cast<RecordingView*>(nav->activeView());
}

void flushDeletes()
{
    // Deferred deletes normally wait for the event loop, and sending other posted events does not
    // run them. Naming the event type carries them out now, for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A shown, active window holding a navigator.
struct Screen
{
    // Declared before the navigator, whose construction takes the window's address. The window is
    // the parent, so it also deletes the navigator.
    QWidget window;
    Navigator* nav;
    Screen()
        : nav(new Navigator(&window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(nav);
        window.resize(360, 640);
        window.show();
        window.activateWindow();
        // Keyboard focus works only in an active window, and the key tests depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

class TestPlatformNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        platform::Animations::setEnabled(false);
        auto& registry = platform::ClassRegistry::instance();
        for (const char* name : {"A", "B", "C", "D"}) {
            const QString n = QString::fromLatin1(name);
            // The factory keeps its own copy of the name, since it runs long after this loop has
            // ended.
            registry.registerClass(QStringLiteral("test.views::") + n, [n](QWidget* parent) -> QObject* {
                return new RecordingView(n, Policy::Auto, parent);
            });
        }
        // A class that can be created but is no View, for the case where the lookup succeeds and
        // the type is wrong.
        registry.registerClass("test.views::NotAView", platform::factoryOf<QLabel>());
    }

    void init()
    {
        // Repeated for each test because one of them turns animations on and does not turn them
        // off again.
        platform::Animations::setEnabled(false);
        g_log.clear();
        g_created.clear();
    }

    // Runs off the deletes a test has left behind, so that its views do not live on into the next
    // one.
    void cleanup() { flushDeletes(); }

    void pushAndPopActivateInOrder()
    {
        Screen s;
        QSignalSpy changed(s.nav, &Navigator::viewChanged);
        QVERIFY(s.nav->setFirstView("test.views::A", "a"));
        QCOMPARE(g_log, (QStringList{"A:create(a)", "A:activate"}));
        QCOMPARE(s.nav->activeView()->navigator(), s.nav);

        g_log.clear();
        QVERIFY(s.nav->pushView("test.views::B", "b"));
        // The new screen is created before the old one is deactivated, so a push that cannot
        // create its view leaves the old one untouched.
        QCOMPARE(g_log, (QStringList{"B:create(b)", "A:deactivate", "B:activate"}));
        QCOMPARE(s.nav->length(), 2);
        QCOMPARE(active(s.nav)->name(), QString("B"));
        QVERIFY(active(s.nav)->isVisible());
        QVERIFY(active(s.nav)->isActive());
        QCOMPARE(changed.count(), 2);

        g_log.clear();
        QVERIFY(s.nav->popView());
        // A was destroyed while covered, so popping creates it again, and with its data "a". Here
        // the leaving screen is deactivated first, the other way round from a push.
        QCOMPARE(g_log, (QStringList{"B:deactivate", "A:create(a)", "A:activate"}));
        QCOMPARE(s.nav->length(), 1);
        QCOMPARE(active(s.nav)->name(), QString("A"));
        QCOMPARE(changed.count(), 3);

        g_log.clear();
        // The first screen cannot be popped: the call gives false, and neither the log nor the
        // length changes.
        QVERIFY(!s.nav->popView());
        QVERIFY(g_log.isEmpty());
        QCOMPARE(s.nav->length(), 1);
    }

    void pushingWhatIsNoViewDoesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning");
        QTest::newRow("unknown name") << "test.views::Missing" << "cannot push unknown view class";
        QTest::newRow("not a view") << "test.views::NotAView" << "where a platform::View was wanted";
    }

    void pushingWhatIsNoViewDoesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, warning);
        Screen s;
        s.nav->setFirstView("test.views::A");
        g_log.clear();
        // An announced message that does not arrive fails the test, so this also checks that the
        // warning is given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        // A name of the wrong type warns twice: once about the type, and once because no view came
        // out of it. An unknown name stops at the first warning.
        if (name.endsWith("NotAView"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be created"));
        QVERIFY(!s.nav->pushView(name));
        QVERIFY(g_log.isEmpty());
        QCOMPARE(s.nav->length(), 1);
        QVERIFY(s.nav->activeView()->isActive());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be created"));
        // A factory may give null. That is treated like any other failed creation, with a warning
        // and an unchanged stack.
        QVERIFY(!s.nav->pushView(Navigator::ViewFactory([](QWidget*) -> View* { return nullptr; })));
        QCOMPARE(s.nav->length(), 1);
    }

    void coveredViewIsRebuiltOrKept_data()
    {
        QTest::addColumn<Policy>("policy");
        QTest::newRow("auto") << Policy::Auto;
        QTest::newRow("never") << Policy::Never;
    }

    void coveredViewIsRebuiltOrKept()
    {
        QFETCH(Policy, policy);
        Screen s;
        s.nav->setFirstView(recording("A", policy), QVariantMap{{"page", 1}});
        QPointer<View> first = s.nav->activeView();
        // The data changes after the screen was opened with page 1. Finding page 2 after the pop
        // shows that the navigator takes over the view's current data and not the data it was
        // opened with.
        first->setData(QVariantMap{{"page", 2}}); // the screen keeps its state in its data

        s.nav->pushView(recording("B"));
        flushDeletes();
        // With Auto the covered view is gone and one live view is left. With Never it lives on,
        // hidden and inactive, beside the new one.
        if (policy == Policy::Auto) {
            QVERIFY(first.isNull());
            QCOMPARE(s.nav->liveViews().size(), 1);
        } else {
            QVERIFY(first);
            QVERIFY(!first->isVisible());
            QVERIFY(!first->isActive());
            QCOMPARE(s.nav->liveViews().size(), 2);
        }

        s.nav->popView();
        flushDeletes();
        View* shown = s.nav->activeView();
        QCOMPARE(shown->data().toMap().value("page").toInt(), 2);
        QVERIFY(shown->isVisible());
        // Two constructions with Auto (opened, then built again), one with Never.
        QCOMPARE(g_created.value("A"), policy == Policy::Auto ? 2 : 1);
        if (policy == Policy::Never)
            QCOMPARE(shown, first.data());
    }

    void popToFirstViewDropsEverythingAbove()
    {
        Screen s;
        s.nav->setFirstView(recording("A"), "a");
        s.nav->pushView(recording("B", Policy::Never));
        QPointer<View> kept = s.nav->activeView();
        s.nav->pushView(recording("C"));
        s.nav->pushView(recording("D"));
        QPointer<View> top = s.nav->activeView();
        QCOMPARE(s.nav->length(), 4);

        g_log.clear();
        s.nav->popToFirstView();
        // B and C are missing from the log because they are not shown on the way down: they were
        // deactivated when they were covered, and the stack goes straight from D to A.
        QCOMPARE(g_log, (QStringList{"D:deactivate", "A:create(a)", "A:activate"}));
        QCOMPARE(s.nav->length(), 1);
        flushDeletes();
        // B's policy of Never spares it from being destroyed while covered, but not from leaving
        // the stack.
        QVERIFY(kept.isNull());
        QVERIFY(top.isNull());
        QCOMPARE(s.nav->liveViews().size(), 1);

        g_log.clear();
        // With one screen left there is nothing to drop, so A is not deactivated or created again.
        s.nav->popToFirstView();
        QVERIFY(g_log.isEmpty());
    }

    // Three keys count as "back": Escape, Alt+Left and the device's own back key. The enum values
    // travel as int, and the test turns them back into Qt types.
    void backKeyPopsTheActiveView_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("alt+left") << int(Qt::Key_Left) << int(Qt::AltModifier);
        QTest::newRow("device back") << int(Qt::Key_Back) << int(Qt::NoModifier);
    }

    void backKeyPopsTheActiveView()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Screen s;
        s.nav->setFirstView(recording("A"));
        s.nav->pushView(recording("B"));
        // Guarded pointers, as the pop below destroys the view and a plain pointer would dangle.
        QPointer<RecordingView> b = active(s.nav);
        QSignalSpy backOnB(b, &View::backKeyPressed);
        b->input->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), b->input);

        // The key goes to the native window and not to the widget, so that Qt finds the focus
        // widget itself, as it does with a real key.
        QTest::keyClick(s.window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(backOnB.count(), 1);
        QCOMPARE(s.nav->length(), 1);
        flushDeletes();
        QVERIFY(b.isNull());

        // On the first screen the key reaches the screen and nothing else happens.
        RecordingView* a = active(s.nav);
        QSignalSpy backOnA(a, &View::backKeyPressed);
        a->input->setFocus();
        QTest::keyClick(s.window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The signal is still sent on the first screen; what does not happen is the pop, so the
        // length stays 1 and the view is the same.
        QCOMPARE(backOnA.count(), 1);
        QCOMPARE(s.nav->length(), 1);
        QCOMPARE(s.nav->activeView(), a);
    }

    void heldBackKeyPopsOnce()
    {
        Screen s;
        s.nav->setFirstView(recording("A"));
        s.nav->pushView(recording("B"));
        s.nav->pushView(recording("C"));
        QWidget* target = active(s.nav)->input;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The last argument marks the event as an auto-repeat, as sent while a key is held down.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target, &press);
        // The target is looked up again because the first press has already taken C off the stack.
        // Three screens become two with that press, and the two repeats must not take off B as
        // well.
        QApplication::sendEvent(active(s.nav)->input, &repeat);
        QApplication::sendEvent(active(s.nav)->input, &repeat);
        QCOMPARE(s.nav->length(), 2);
    }

    void deviceKeysWinOverShortcuts()
    {
        Screen s;
        s.nav->setFirstView(recording("A"));
        s.nav->pushView(recording("B"));
        // A shortcut in the same window would normally take Escape before the focus widget sees
        // it. The navigator has to get there first: the shortcut is not triggered and the screen
        // is popped.
        QShortcut shortcut(QKeySequence(Qt::Key_Escape), &s.window);
        QSignalSpy shortcutUsed(&shortcut, &QShortcut::activated);
        active(s.nav)->input->setFocus();
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Escape);
        QCOMPARE(shortcutUsed.count(), 0);
        QCOMPARE(s.nav->length(), 1);
    }

    void backKeyHandlerCanKeepTheView()
    {
        Screen s;
        s.nav->setFirstView(recording("A"));
        s.nav->pushView(recording("B"));
        View* b = s.nav->activeView();
        int seen = 0;
        connect(b, &View::backKeyPressed, b, [&](KeyEvent* event) {
            ++seen;
            QCOMPARE(event->kind(), KeyEvent::Kind::Back);
            QCOMPARE(event->key(), int(Qt::Key_Escape));
            // Keeps the navigator from popping after the handlers have run. A screen can use this
            // to close something of its own first.
            event->preventDefault();
        });
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Escape);
        QCOMPARE(seen, 1);
        QCOMPARE(s.nav->length(), 2);
        QCOMPARE(s.nav->activeView(), b);
        QVERIFY(b->isActive());
    }

    void menuKeyReachesOnlyTheActiveView()
    {
        Screen s;
        // A is kept alive on purpose: a destroyed view could not receive the key anyway, and the
        // count of 0 would prove nothing.
        s.nav->setFirstView(recording("A", Policy::Never));
        View* a = s.nav->activeView();
        s.nav->pushView(recording("B"));
        View* b = s.nav->activeView();
        QSignalSpy menuOnA(a, &View::menuKeyPressed);
        QSignalSpy menuOnB(b, &View::menuKeyPressed);
        QSignalSpy backOnB(b, &View::backKeyPressed);
        active(s.nav)->input->setFocus();
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Menu);
        QCOMPARE(menuOnB.count(), 1);
        QCOMPARE(menuOnA.count(), 0);
        // The menu key is a kind of its own, so it must not send the back signal or pop the view.
        QCOMPARE(backOnB.count(), 0);
        QCOMPARE(s.nav->length(), 2);
    }

    void keysOfAnotherWindowAreNotTheNavigators()
    {
        Screen s;
        s.nav->setFirstView(recording("A"));
        s.nav->pushView(recording("B"));
        // Has no parent, so it is a separate window. Key events pass through the whole
        // application, and the navigator must react only to those of its own window.
        QLineEdit elsewhere;
        elsewhere.show();
        QTest::keyClick(&elsewhere, Qt::Key_Escape);
        QCOMPARE(s.nav->length(), 2);
    }

    void applicationActivationReachesLiveCoveredViews()
    {
        Screen s;
        s.nav->setFirstView(recording("A", Policy::Never));
        s.nav->pushView(recording("B"));
        s.nav->pushView(recording("C"));
        // Destroys B, which has the policy Auto and is covered by C. That leaves A, kept by Never,
        // and C as live views.
        flushDeletes();
        g_log.clear();

        // Sent by hand, since a test cannot switch the application's state reliably. Becoming
        // inactive is not passed on to the views.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(g_log.isEmpty());
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        // The views may be told in any order, so the log is sorted before it is compared.
        g_log.sort();
        QCOMPARE(g_log, (QStringList{"A:appActive", "C:appActive"}));

        s.nav->popView();
        flushDeletes();
        g_log.clear();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        g_log.sort();
        // C was popped and B built again, so the live views are now A and B.
        QCOMPARE(g_log, (QStringList{"A:appActive", "B:appActive"}));
    }

    // A title longer than the room the bar's buttons leave gives way: the
    // buttons keep their size inside the window and the title ends in an
    // ellipsis; on a wide window it shows whole.
    void actionBarTitleGivesWayToTheButtons_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        QTest::newRow("360") << 360 << false;
        QTest::newRow("1280") << 1280 << true;
    }
    void actionBarTitleGivesWayToTheButtons()
    {
        QFETCH(int, width);
        QFETCH(bool, whole);
        Screen s;
        s.window.resize(width, 640);
        platform::ActionBar* bar = s.nav->actionBar();
        const QString title = QStringLiteral("Sales Rank by Customer by Revenue, this fiscal year");
        QList<QPushButton*> buttons;
        s.nav->setFirstView([&](QWidget* parent) -> View* {
            // Never, so that the factory runs once. A second run would append further buttons to
            // the list and build the content from the wrong ones.
            auto* view = new RecordingView("A", Policy::Never, parent);
            view->setTitle(title);
            for (const char* text : {"Refresh", "Save", "Options"})
                buttons << new QPushButton(QString::fromLatin1(text));
            view->setActionContent({buttons.at(0), buttons.at(1), buttons.at(2)});
            view->setNavigationContent({new QPushButton(QStringLiteral("Back"))});
            return view;
        });
        // Grabbing forces the layout without waiting for a paint, and the line below delivers
        // layout requests that are still posted. The geometry is final only after both.
        s.window.grab();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* label = qobject_cast<platform::ElidedLabel*>(bar->titleDisplay());
        QVERIFY(label);
        QCOMPARE(label->text(), title);
        // Taken in the bar's coordinates, so that it can be compared with the two groups, which
        // are placed inside the bar.
        const QRect titleBox(label->mapTo(bar, QPoint(0, 0)), label->size());
        QVERIFY(titleBox.right() < bar->actionGroup()->geometry().left());
        QVERIFY(titleBox.left() > bar->navigationGroup()->geometry().right());
        for (QPushButton* b : buttons) {
            // The buttons must not be squeezed: it is the title that gives up room.
            QCOMPARE(b->width(), b->sizeHint().width());
            QVERIFY(s.window.rect().contains(QRect(b->mapTo(&s.window, QPoint(0, 0)), b->size())));
        }
        if (whole) {
            QCOMPARE(label->shownText(), title);
        } else {
            // The last character is the ellipsis. Without it, the shown text has to be the
            // beginning of the title, and with it, the text has to fit into the label.
            QVERIFY(label->shownText().endsWith(QChar(0x2026)));
            QVERIFY(title.startsWith(label->shownText().chopped(1)));
            QVERIFY(label->fontMetrics().horizontalAdvance(label->shownText()) <= label->contentsRect().width());
        }
    }

    void actionBarShowsTheActiveViewsContent()
    {
        Screen s;
        platform::ActionBar* bar = s.nav->actionBar();
        QPointer<QPushButton> save;
        QPointer<QPushButton> menu;
        s.nav->setFirstView([&](QWidget* parent) -> View* {
            auto* view = new RecordingView("A", Policy::Never, parent);
            view->setTitle("Alpha");
            // Created without a parent. The view takes the widgets over and lends them to the bar
            // while it is active.
            save = new QPushButton("Save");
            menu = new QPushButton("Menu");
            view->setActionContent({save});
            view->setNavigationContent({menu});
            return view;
        });
        View* a = s.nav->activeView();
        QCOMPARE(bar->titleDisplay()->text(), QString("Alpha"));
        QVERIFY(bar->titleDisplay()->isVisible());
        QVERIFY(bar->actionGroup()->isAncestorOf(save));
        QVERIFY(bar->navigationGroup()->isAncestorOf(menu));
        QVERIFY(save->isVisible());
        a->setTitle("Alpha 2");
        QCOMPARE(bar->titleDisplay()->text(), QString("Alpha 2"));

        QPointer<QLineEdit> search;
        s.nav->pushView([&](QWidget* parent) -> View* {
            auto* view = new RecordingView("B", Policy::Auto, parent);
            search = new QLineEdit;
            view->setTitleContent({search});
            return view;
        });
        View* b = s.nav->activeView();
        // Covering A hands its buttons back to it as hidden children, so they live as long as the
        // view and not as long as the bar.
        QCOMPARE(save->parent(), a);
        QVERIFY(!save->isVisible());
        QVERIFY(bar->titleGroup()->isAncestorOf(search));
        // Title content of a view's own takes the place of the title text.
        QVERIFY(!bar->titleDisplay()->isVisible());
        QVERIFY(bar->isVisible());
        // The setting belongs to B and not to the bar, so the bar is back as soon as A is active
        // again.
        b->setActionBarVisible(false);
        QVERIFY(!bar->isVisible());

        s.nav->popView();
        flushDeletes();
        QVERIFY(search.isNull()); // it belonged to B
        QVERIFY(bar->isVisible());
        QVERIFY(bar->actionGroup()->isAncestorOf(save));
        QVERIFY(save->isVisible());
        QCOMPARE(bar->titleDisplay()->text(), QString("Alpha 2"));

        // Replacing the content while active shows the new widgets at once.
        auto* share = new QPushButton("Share");
        a->setActionContent({share});
        QVERIFY(bar->actionGroup()->isAncestorOf(share));
        // The replaced button is not deleted. It goes back to the view and is hidden, so code that
        // still holds it can use it again.
        QCOMPARE(save->parent(), a);
        QVERIFY(!save->isVisible());
    }

    void animatedTransitionActivatesWhenItEnds()
    {
        Screen s;
        // Turned on after the window is set up; init() turns it off for the next test.
        platform::Animations::setEnabled(true);
        s.nav->setFirstView(recording("A"));
        g_log.clear();
        s.nav->pushView(recording("B"));
        View* b = s.nav->activeView();
        // A's activation is not in the log after the clear, so the first screen was activated
        // without a transition. A later screen is created at once, but it becomes active only when
        // the slide ends.
        QCOMPARE(g_log, (QStringList{"B:create()", "A:deactivate"}));
        QVERIFY(s.nav->isTransitionRunning());
        QVERIFY(!b->isActive());
        QVERIFY(b->x() > 0); // sliding in from the end edge
        QTRY_VERIFY(b->isActive());
        QCOMPARE(b->pos(), QPoint(0, 0));
        QCOMPARE(g_log.last(), QString("B:activate"));

        // A request during a transition first completes it.
        g_log.clear();
        s.nav->pushView(recording("C"));
        s.nav->popView();
        // The push of C stops short of its activation, and then the pop first ends that
        // transition, which gives "C:activate". Only then is C deactivated and B created again;
        // "B:activate" follows when the second slide ends.
        QCOMPARE(g_log, (QStringList{"C:create()", "B:deactivate", "C:activate", "C:deactivate", "B:create()"}));
        QTRY_VERIFY(!s.nav->isTransitionRunning());
        QCOMPARE(g_log.last(), QString("B:activate"));
        QCOMPARE(s.nav->length(), 2);
    }

    void requestsFromHandlersRunAfterTheCurrentOne()
    {
        Screen s;
        // A first screen that moves on by itself once created (an automatic sign-in).
        s.nav->setFirstView([&](QWidget* parent) -> View* {
            auto* view = new RecordingView("A", Policy::Auto, parent);
            // Asks for a push while setFirstView is still at work. The request has to wait: A is
            // activated first, as the log below shows, and only then is B created. Run at once, it
            // would cover a screen that is not yet active.
            connect(view, &View::creationComplete, view, [nav = s.nav] { nav->pushView(recording("B")); });
            return view;
        });
        QCOMPARE(g_log, (QStringList{"A:create()", "A:activate", "B:create()", "A:deactivate", "B:activate"}));
        QCOMPARE(s.nav->length(), 2);
        QCOMPARE(active(s.nav)->name(), QString("B"));

        // A screen that pops itself as soon as it is shown.
        g_log.clear();
        s.nav->pushView([&](QWidget* parent) -> View* {
            auto* view = new RecordingView("C", Policy::Auto, parent);
            // The same rule for a pop during a push: C's activation is completed before its
            // removal starts. Since nothing is animated here, the whole chain has ended when
            // pushView returns.
            connect(view, &View::viewActivate, view, [nav = s.nav] { nav->popView(); });
            return view;
        });
        QCOMPARE(g_log, (QStringList{"C:create()", "B:deactivate", "C:activate", "C:deactivate", "B:create()", "B:activate"}));
        QCOMPARE(s.nav->length(), 2);
    }

    void aViewCanPushFromItsOwnButton()
    {
        Screen s;
        QPointer<QPushButton> next;
        s.nav->setFirstView([&](QWidget* parent) -> View* {
            auto* view = new RecordingView("A", Policy::Auto, parent);
            next = new QPushButton("Next", view);
            view->layout()->addWidget(next);
            // The push covers the view whose button is still sending its signal. With Auto that
            // view is destroyed, and deleting it at once would pull the button away from under the
            // running handler.
            connect(next, &QPushButton::clicked, view, [nav = s.nav] { nav->pushView(recording("B")); });
            return view;
        });
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(active(s.nav)->name(), QString("B"));
        flushDeletes();
        // The button is gone only after the deferred deletes have run, together with its view.
        QVERIFY(next.isNull());
    }
};

// Needs a full QApplication, as the tests use widgets, focus and real windows.
QTEST_MAIN(TestPlatformNavigator)
#include "tst_platform_navigator.moc"
