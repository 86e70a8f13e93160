/*
 * Queues functions and runs them in batches, one batch per frame. callLater() adds to the queue
 * and posts at most one event at a time, whose delivery runs the batch; runFrame() runs it
 * directly instead.
 */
#include "platform/CallLater.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <deque>

namespace platform {
namespace {

struct Deferred
{
    QPointer<QObject> context;
    // Tells a call made without a context, which runs regardless, from one whose context has since
    // been destroyed; the QPointer is null in both cases.
    bool hadContext = false;
    std::function<void()> fn;
};

class FrameScheduler : public QObject
{
public:
    static FrameScheduler& instance()
    {
        // Never deleted, so it stays usable while other statics are destroyed at exit.
        static FrameScheduler* scheduler = new FrameScheduler;
        return *scheduler;
    }

    void add(QObject* context, std::function<void()> fn)
    {
        m_queue.push_back(Deferred{context, context != nullptr, std::move(fn)});
        schedule();
    }

    int run()
    {
        // Only what was queued before this frame began runs in it.
        std::deque<Deferred> frame;
        frame.swap(m_queue);
        int ran = 0;
        while (!frame.empty()) {
            Deferred d = std::move(frame.front());
            frame.pop_front();
            // Tested just before each call, so a context destroyed by an earlier call of the same
            // frame also counts.
            if (d.hadContext && d.context.isNull())
                continue;
            if (d.fn) {
                d.fn();
                ++ran;
            }
        }
        if (!m_queue.empty())
            schedule();
        return ran;
    }

    int pending() const { return int(m_queue.size()); }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == frameEventType()) {
            // Cleared before run(), so that calls queued during the frame can post the next event.
            m_scheduled = false;
            run();
            return true;
        }
        return QObject::event(e);
    }

private:
    static QEvent::Type frameEventType()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }

    void schedule()
    {
        // Without an application object the calls just wait in the queue for runFrame() or a later
        // schedule().
        if (m_scheduled || !QCoreApplication::instance())
            return;
        m_scheduled = true;
        QCoreApplication::postEvent(this, new QEvent(frameEventType()), Qt::LowEventPriority);
    }

    std::deque<Deferred> m_queue;
    bool m_scheduled = false;
};

} // namespace

void callLater(QObject* context, std::function<void()> fn)
{
    FrameScheduler::instance().add(context, std::move(fn));
}

int runFrame()
{
    return FrameScheduler::instance().run();
}

int pendingCalls()
{
    return FrameScheduler::instance().pending();
}

} // namespace platform
