/*
 * Keeps a stack of screens and swaps them under an action bar, sliding when animations allow.
 * Stack changes go through perform(), which runs one at a time and queues requests made from
 * inside another. Each change ends the running transition, alters the stack, refreshes the bar,
 * emits lengthChanged and starts a transition; endTransition() then activates the new screen and
 * emits viewChanged. A covered screen with the Auto policy is destroyed, and its entry keeps the
 * factory and data to rebuild it. Device keys arrive through an application-wide event filter.
 */
#include "platform/Navigator.h"

#include "platform/ActionBar.h"
#include "platform/Animations.h"
#include "platform/ClassRegistry.h"
#include "platform/PopupLayer.h"
#include "platform/Logging.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace platform {
namespace {
constexpr int kTransitionMs = 300;
}

Navigator::Navigator(QWidget* parent)
    : QWidget(parent)
    , m_actionBar(new ActionBar(this))
    , m_viewArea(new QWidget(this))
{
    m_actionBar->setObjectName(QStringLiteral("actionBar"));
    m_viewArea->setObjectName(QStringLiteral("viewArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_actionBar);
    layout->addWidget(m_viewArea, 1);
    // The view area has no layout, because screens overlap and slide in it; eventFilter() passes
    // its size on to them instead.
    m_viewArea->installEventFilter(this);
    if (qApp)
        qApp->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, &Navigator::onApplicationStateChanged);
    }
}

Navigator::~Navigator()
{
    // Disconnecting first makes sure that stop() cannot run the finished handler on a navigator
    // that is being destroyed.
    if (m_transition.animation) {
        m_transition.animation->disconnect(this);
        m_transition.animation->stop();
    }
    returnBarWidgets();
}

bool Navigator::pushView(const QString& className, const QVariant& data)
{
    if (!ClassRegistry::instance().contains(className)) {
        qCWarning(lcUi) << "Navigator: cannot push unknown view class" << className;
        return false;
    }
    // Captured by value, because perform() may queue the operation and run it after this call has
    // returned.
    return perform([=, this] { return doPush(className, factoryForName(className), data); });
}

bool Navigator::pushView(ViewFactory factory, const QVariant& data)
{
    if (!factory)
        return false;
    return perform([=, this] { return doPush(QString(), factory, data); });
}

bool Navigator::popView()
{
    return perform([this] { return doPop(); });
}

void Navigator::popToFirstView()
{
    perform([this] { return doPopToFirst(); });
}

bool Navigator::setFirstView(const QString& className, const QVariant& data)
{
    if (!ClassRegistry::instance().contains(className)) {
        qCWarning(lcUi) << "Navigator: cannot show unknown view class" << className;
        return false;
    }
    return perform([=, this] { return doSetFirst(className, factoryForName(className), data); });
}

bool Navigator::setFirstView(ViewFactory factory, const QVariant& data)
{
    if (!factory)
        return false;
    return perform([=, this] { return doSetFirst(QString(), factory, data); });
}

View* Navigator::activeView() const
{
    // Null for an empty stack and for a top entry that holds no live screen.
    return m_stack.empty() ? nullptr : m_stack.back().view.data();
}

int Navigator::length() const
{
    return int(m_stack.size());
}

QList<View*> Navigator::liveViews() const
{
    // Entries whose screen was given up by cover() are skipped, so the list can be shorter than
    // length().
    QList<View*> views;
    for (const Entry& e : m_stack) {
        if (e.view)
            views << e.view.data();
    }
    return views;
}

ActionBar* Navigator::actionBar() const
{
    return m_actionBar;
}

bool Navigator::isTransitionRunning() const
{
    return m_transition.active;
}

void Navigator::finishTransition()
{
    if (!m_transition.active)
        return;
    // Called from inside another operation this is only queued, so the transition may still be
    // running on return.
    perform([this] {
        endTransition();
        return true;
    });
}

bool Navigator::isInActionBar(const QWidget* widget) const
{
    for (const QPointer<QWidget>& w : m_barWidgets) {
        if (w == widget)
            return true;
    }
    return false;
}

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewArea) {
        if (event->type() == QEvent::Resize) {
            for (const Entry& e : m_stack) {
                if (e.view)
                    e.view->resize(m_viewArea->size());
            }
        }
        return false;
    }
    const QEvent::Type type = event->type();
    // The application filter also sees key events on their way through the native window object;
    // taking only those sent to widgets keeps one press from being handled twice.
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool back = KeyEvent::isBackKey(keyEvent);
    const bool menu = !back && KeyEvent::isMenuKey(keyEvent);
    if (!back && !menu)
        return false;
    if (!handlesKeysOf(static_cast<QWidget*>(watched)))
        return false;
    if (PopupLayer* layer = PopupLayer::forWidget(this, false); layer && layer->hasModalPopup())
        return false; // the pop-up layer owns the keys now
    // Qt asks with ShortcutOverride before it looks for a shortcut. Accepting it makes the key
    // come back as an ordinary KeyPress, which this filter then handles.
    if (type == QEvent::ShortcutOverride) {
        // The device keys are ours, not a shortcut's.
        keyEvent->accept();
        return true;
    }
    // A key held down acts once: its repeats are swallowed, so they do not pop one screen after
    // another.
    if (!keyEvent->isAutoRepeat())
        handleDeviceKey(back ? KeyEvent::Kind::Back : KeyEvent::Kind::Menu, keyEvent);
    return true;
}

bool Navigator::handlesKeysOf(QWidget* receiver) const
{
    if (!receiver || receiver->window() != window() || !isVisible())
        return false;
    // The nearest enclosing navigator takes the key, so a press inside a nested navigator does not
    // also pop the outer one.
    for (QWidget* w = receiver; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(w))
            return nav == this;
    }
    // Outside every navigator (the window itself, say): the window's first one.
    return window()->findChild<Navigator*>() == this;
}

void Navigator::handleDeviceKey(KeyEvent::Kind kind, const QKeyEvent* event)
{
    // Outside an operation this ends a running slide at once, so the key goes to a screen that has
    // already been activated.
    finishTransition();
    View* view = activeView();
    if (!view)
        return;
    KeyEvent deviceKey(kind, event->key(), event->modifiers());
    // A handler may delete the navigator or the screen, so both are guarded and checked before
    // they are used again.
    QPointer<Navigator> self(this);
    QPointer<View> guard(view);
    if (kind == KeyEvent::Kind::Menu) {
        Q_EMIT view->menuKeyPressed(&deviceKey);
        return;
    }
    Q_EMIT view->backKeyPressed(&deviceKey);
    if (!self || !guard || deviceKey.isDefaultPrevented())
        return;
    // The handler may have navigated without accepting the key; popping only while its screen is
    // still on top avoids removing a second one. The first screen stays.
    if (activeView() == view && length() > 1)
        popView();
}

void Navigator::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    const QList<View*> views = liveViews();
    // Handlers may navigate and delete screens during the loop, so it walks a guarded copy instead
    // of the stack.
    QList<QPointer<View>> guarded(views.cbegin(), views.cend());
    for (const QPointer<View>& view : guarded) {
        if (view)
            Q_EMIT view->applicationActivated();
    }
}

bool Navigator::perform(std::function<bool()> op)
{
    // A request made while another runs is queued, and true then means accepted, not done: a
    // viewChanged handler that calls pushView() gets true before the screen is built, even if
    // building it later fails.
    if (m_depth > 0) {
        m_queue.push_back(std::move(op));
        return true;
    }
    ++m_depth;
    const bool result = op();
    --m_depth;
    drainQueue();
    return result;
}

void Navigator::drainQueue()
{
    // Runs requests in the order they came. The raised depth makes requests from a running
    // operation join the end of the queue instead of nesting; the results of queued operations are
    // dropped.
    while (m_depth == 0 && !m_queue.empty()) {
        std::function<bool()> op = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_depth;
        op();
        --m_depth;
    }
}

bool Navigator::doPush(const QString& className, const ViewFactory& factory, const QVariant& data)
{
    // The previous transition may still have to activate the screen about to be covered and
    // destroy the one before it.
    endTransition();
    // Built before the stack is touched, so a failure leaves the current screen on top.
    View* view = build(factory, data);
    if (!view) {
        qCWarning(lcUi) << "Navigator: the view" << (className.isEmpty() ? QStringLiteral("(factory)") : className)
                                << "could not be created";
        return false;
    }
    View* covered = activeView();
    bool destroyCovered = false;
    if (covered) {
        Entry& top = m_stack.back();
        // Read before cover(), which may clear the entry's pointer; covered still points to the
        // screen, which has to live through the slide.
        destroyCovered = covered->destructionPolicy() == View::DestructionPolicy::Auto;
        cover(top);
        covered->setActive(false);
    }
    m_stack.push_back(Entry{className, factory, data, view});
    updateActionBar();
    // Listeners see the finished stack here, but the new screen becomes active only when the
    // transition ends.
    Q_EMIT lengthChanged(length());
    startTransition(covered, destroyCovered, view, true);
    return true;
}

bool Navigator::doPop()
{
    endTransition();
    if (m_stack.size() < 2)
        return false;
    QPointer<View> leaving = m_stack.back().view;
    if (leaving)
        leaving->setActive(false);
    // The leaving screen is off the stack but stays alive for the slide; endTransition() then
    // retires it.
    m_stack.pop_back();
    // May drop entries that cannot be rebuilt, so one pop can shorten the stack by more than one.
    View* arriving = revealTop();
    updateActionBar();
    Q_EMIT lengthChanged(length());
    startTransition(leaving, true, arriving, false);
    return true;
}

bool Navigator::doPopToFirst()
{
    endTransition();
    if (m_stack.size() < 2)
        return false;
    QPointer<View> leaving = m_stack.back().view;
    if (leaving)
        leaving->setActive(false);
    m_stack.pop_back();
    // Screens in between go at once, without a slide: with A, B, C and D on the stack, D slides
    // out, C and B are retired and A is revealed.
    while (m_stack.size() > 1) {
        retire(m_stack.back().view);
        m_stack.pop_back();
    }
    View* arriving = revealTop();
    updateActionBar();
    Q_EMIT lengthChanged(length());
    startTransition(leaving, true, arriving, false);
    return true;
}

bool Navigator::doSetFirst(const QString& className, const ViewFactory& factory, const QVariant& data)
{
    endTransition();
    // As in doPush(), a failed build leaves the old stack in place.
    View* view = build(factory, data);
    if (!view) {
        qCWarning(lcUi) << "Navigator: the view" << (className.isEmpty() ? QStringLiteral("(factory)") : className)
                                << "could not be created";
        return false;
    }
    if (View* current = activeView())
        current->setActive(false);
    returnBarWidgets();
    for (Entry& e : m_stack)
        retire(e.view);
    m_stack.clear();
    m_stack.push_back(Entry{className, factory, data, view});
    updateActionBar();
    Q_EMIT lengthChanged(length());
    // With no leaving screen there is no slide: the new one is shown and activated within this
    // call.
    startTransition(nullptr, false, view, true);
    return true;
}

View* Navigator::build(const ViewFactory& factory, const QVariant& data)
{
    View* view = factory ? factory(m_viewArea) : nullptr;
    if (!view)
        return nullptr;
    // A factory may have ignored the parent it was given; positions and slides are relative to the
    // view area.
    if (view->parentWidget() != m_viewArea)
        view->setParent(m_viewArea);
    view->hide();
    view->m_navigator = this;
    view->setGeometry(m_viewArea->rect());
    view->setData(data);
    // Covered screens can still emit, but only the top one may change the bar. A screen still
    // being created is not on the stack yet; updateActionBar() reads its title later.
    connect(view, &View::titleChanged, this, [this, view] {
        if (view == activeView())
            m_actionBar->setTitle(view->title());
    });
    connect(view, &View::actionBarContentChanged, this, [this, view] {
        if (view == activeView())
            updateActionBar();
    });
    connect(view, &View::actionBarVisibleChanged, this, [this, view] {
        if (view == activeView())
            m_actionBar->setVisible(view->actionBarVisible());
    });
    // Comes last, when the navigator, geometry and data that creation code may use are in place.
    view->completeCreation();
    return view;
}

View* Navigator::revealTop()
{
    // A screen still alive is reused, otherwise it is rebuilt from the factory and the data
    // cover() saved. An entry that fails is dropped and the next one below is tried; null means
    // the stack ran empty.
    while (!m_stack.empty()) {
        Entry& top = m_stack.back();
        if (top.view)
            return top.view;
        View* rebuilt = build(top.factory, top.data);
        if (rebuilt) {
            m_stack.back().view = rebuilt;
            return rebuilt;
        }
        qCWarning(lcUi) << "Navigator: the covered view" << top.className
                                << "could not be created again; dropped";
        m_stack.pop_back();
    }
    return nullptr;
}

void Navigator::cover(Entry& entry)
{
    View* view = entry.view;
    if (!view)
        return;
    // Whatever the screen kept in its data comes back with it.
    entry.data = view->data();
    // The empty pointer tells revealTop() to rebuild; the screen itself is destroyed later, by the
    // transition.
    if (view->destructionPolicy() == View::DestructionPolicy::Auto)
        entry.view = nullptr;
}

void Navigator::retire(View* view)
{
    if (!view)
        return;
    // Widgets lent to the bar go back first, so they are deleted with their screen instead of
    // staying in the bar.
    if (m_barOwner == view)
        returnBarWidgets();
    view->setActive(false);
    view->hide();
    // The screen may be the sender of the signal now being handled, so deletion waits for the
    // event loop.
    view->deleteLater();
}

void Navigator::startTransition(View* leaving, bool destroyLeaving, View* arriving, bool forward)
{
    m_transition.active = true;
    m_transition.leaving = leaving;
    m_transition.destroyLeaving = destroyLeaving;
    m_transition.arriving = arriving;

    if (arriving) {
        arriving->setGeometry(m_viewArea->rect());
        arriving->show();
        arriving->raise();
    }
    const int width = m_viewArea->width();
    // The transition was recorded above, so endTransition() does the same closing work whether or
    // not anything slides.
    if (!leaving || !arriving || !Animations::enabled() || !isVisible() || width <= 0) {
        endTransition();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    auto* in = new QPropertyAnimation(arriving, "pos", group);
    in->setDuration(kTransitionMs);
    in->setEasingCurve(QEasingCurve::OutCubic);
    // In an area 360 wide a push brings the new screen from x 360 and sends the old one to -360; a
    // pop reverses both signs.
    in->setStartValue(QPoint(forward ? width : -width, 0));
    in->setEndValue(QPoint(0, 0));
    auto* out = new QPropertyAnimation(leaving, "pos", group);
    out->setDuration(kTransitionMs);
    out->setEasingCurve(QEasingCurve::OutCubic);
    out->setStartValue(QPoint(0, 0));
    out->setEndValue(QPoint(forward ? -width : width, 0));
    arriving->move(in->startValue().toPoint());
    m_transition.animation = group;
    connect(group, &QAbstractAnimation::finished, this, [this] {
        // The group deletes itself once stopped, so the pointer is dropped before endTransition()
        // could stop it again.
        m_transition.animation = nullptr;
        perform([this] {
            endTransition();
            return true;
        });
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void Navigator::endTransition()
{
    if (!m_transition.active)
        return;
    // Copied and reset first, so handlers called below see no running transition and a nested call
    // returns at once.
    Transition t = m_transition;
    m_transition = Transition{};
    if (t.animation) {
        t.animation->disconnect(this);
        t.animation->stop();
    }
    if (t.leaving) {
        t.leaving->hide();
        // A screen that is kept must not stay at its off-screen end position.
        t.leaving->move(0, 0);
        if (t.destroyLeaving)
            retire(t.leaving);
    }
    if (t.arriving) {
        t.arriving->move(0, 0);
        // The one place where a screen becomes active, after the slide or at once when there is
        // none.
        if (t.arriving == activeView()) {
            t.arriving->setActive(true);
            Q_EMIT viewChanged();
        }
    }
}

void Navigator::updateActionBar()
{
    // Also runs when the same screen changes its content; widgets it no longer offers then end up
    // hidden under it.
    returnBarWidgets();
    View* view = activeView();
    if (!view) {
        m_actionBar->setTitle(QString());
        m_actionBar->setContent({}, {}, {});
        return;
    }
    m_actionBar->setTitle(view->title());
    m_actionBar->setVisible(view->actionBarVisible());
    const QList<QWidget*> navigation = view->navigationContent();
    const QList<QWidget*> title = view->titleContent();
    const QList<QWidget*> action = view->actionContent();
    m_actionBar->setContent(navigation, title, action);
    m_barOwner = view;
    // Remembered together with their owner so that returnBarWidgets() can hand them back.
    for (const QList<QWidget*>* list : {&navigation, &title, &action}) {
        for (QWidget* w : *list)
            m_barWidgets << w;
    }
}

void Navigator::returnBarWidgets()
{
    // The members are cleared before any widget is touched, so a nested call finds nothing to
    // return. Widgets deleted meanwhile are skipped, and without an owner the rest stay hidden
    // where they are.
    const QList<QPointer<QWidget>> widgets = m_barWidgets;
    m_barWidgets.clear();
    View* owner = m_barOwner;
    m_barOwner = nullptr;
    for (const QPointer<QWidget>& w : widgets) {
        if (!w)
            continue;
        w->hide();
        if (owner)
            w->setParent(owner);
    }
}

Navigator::ViewFactory Navigator::factoryForName(const QString& className)
{
    // The name is looked up at each call, and the lambda holds its own copy, so a stack entry can
    // rebuild its screen long after the push.
    return [className](QWidget* parent) -> View* {
        return ClassRegistry::instance().createAs<View>(className, parent);
    };
}

} // namespace platform
