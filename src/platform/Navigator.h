#pragma once

#include "platform/View.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

class QParallelAnimationGroup;

namespace platform {

class ActionBar;

// A stack of screens (View) under an action bar.
//
// pushView creates the new screen (by its class name through the
// ClassRegistry, or by a factory), hands it its data, deactivates the screen
// it covers and shows it, sliding it in; it is activated when the transition
// ends (at once while animations are off). popView and popToFirstView go back
// the same way, rebuilding the revealed screen when its DestructionPolicy is
// Auto. A request made while the navigator is in the middle of another (from
// a viewActivate or creationComplete handler, say) runs right after it.
//
// The device keys reach the active screen whatever widget of the window has
// the focus: Esc, Alt+Left and Qt::Key_Back raise backKeyPressed (and pop the
// screen unless a handler accepts the event; nothing happens on the first
// screen), Qt::Key_Menu raises menuKeyPressed. While a modal pop-up is open
// the keys belong to the pop-up. When the application becomes active every
// screen that is alive gets applicationActivated().
class Navigator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)

public:
    using ViewFactory = std::function<View*(QWidget* parent)>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // False (and nothing happens) for a name the registry does not know or
    // whose class is not a View, or a factory that gives null.
    bool pushView(const QString& className, const QVariant& data = {});
    bool pushView(ViewFactory factory, const QVariant& data = {});
    // Pops the top screen; false when it is the only one (or there is none).
    bool popView();
    void popToFirstView();
    // Replaces the whole stack by this one screen, without a transition.
    bool setFirstView(const QString& className, const QVariant& data = {});
    bool setFirstView(ViewFactory factory, const QVariant& data = {});

    // The top screen (already during the transition that shows it).
    View* activeView() const;
    int length() const;
    // The screens that are alive, bottom to top (covered Auto screens are not).
    QList<View*> liveViews() const;

    ActionBar* actionBar() const;
    bool isTransitionRunning() const;
    // Ends a running transition at once.
    void finishTransition();
    // Whether the action bar shows this widget now.
    bool isInActionBar(const QWidget* widget) const;

Q_SIGNALS:
    // The active screen changed (after its transition and viewActivate).
    void viewChanged();
    void lengthChanged(int length);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        QString className;
        ViewFactory factory;
        QVariant data;
        QPointer<View> view;
    };
    struct Transition
    {
        bool active = false;
        QPointer<View> leaving;
        bool destroyLeaving = false;
        QPointer<View> arriving;
        QPointer<QParallelAnimationGroup> animation;
    };

    bool perform(std::function<bool()> op);
    void drainQueue();

    bool doPush(const QString& className, const ViewFactory& factory, const QVariant& data);
    bool doPop();
    bool doPopToFirst();
    bool doSetFirst(const QString& className, const ViewFactory& factory, const QVariant& data);

    View* build(const ViewFactory& factory, const QVariant& data);
    View* revealTop();
    void cover(Entry& entry);
    void retire(View* view);
    void startTransition(View* leaving, bool destroyLeaving, View* arriving, bool forward);
    void endTransition();
    void updateActionBar();
    void returnBarWidgets();
    void handleDeviceKey(KeyEvent::Kind kind, const QKeyEvent* event);
    void onApplicationStateChanged(Qt::ApplicationState state);
    bool handlesKeysOf(QWidget* receiver) const;
    static ViewFactory factoryForName(const QString& className);

    ActionBar* m_actionBar;
    QWidget* m_viewArea;
    std::vector<Entry> m_stack;
    Transition m_transition;
    int m_depth = 0;
    std::deque<std::function<bool()>> m_queue;
    QList<QPointer<QWidget>> m_barWidgets;
    QPointer<View> m_barOwner;
};

} // namespace platform
