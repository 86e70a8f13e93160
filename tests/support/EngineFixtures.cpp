/*
 * Builds a real top-level window and drives it with synthetic clicks and hand-run frames, so that
 * widget tests need no event loop of their own to lay out or delete widgets. put() settles the
 * layout before it returns, because tap() aims at the place the widget has at that moment.
 */
#include "EngineFixtures.h"

#include "platform/Animations.h"
#include "platform/CallLater.h"
#include "ClassTables.h"
#include "platform/Navigator.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace testsupport {

EngineApp::EngineApp(const QSize& size)
{
    platform::registerAllClasses();
    platform::Animations::setEnabled(false);
    m_window.resize(size);
    m_window.navigator()->setFirstView([this](QWidget* parent) -> platform::View* {
        m_screen = new platform::View(parent);
        auto* column = new QVBoxLayout(m_screen);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        return m_screen;
    });
    m_window.show();
    m_window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&m_window))
        qWarning("EngineApp: the window was not exposed");
}

EngineApp::~EngineApp()
{
    platform::Animations::setEnabled(true);
}

void EngineApp::put(QWidget* widget)
{
    auto* column = static_cast<QVBoxLayout*>(m_screen->layout());
    // The last item is the constructor's stretch, so the first widget goes to index 0 and the
    // second to index 1, in the order added.
    column->insertWidget(column->count() - 1, widget);
    widget->show();
    column->activate();
    QCoreApplication::sendPostedEvents();
}

void EngineApp::tap(QWidget* widget)
{
    tapAt(widget->mapTo(&m_window, widget->rect().center()));
}

void EngineApp::tapAt(const QPoint& windowPoint)
{
    QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, {}, windowPoint);
}

void EngineApp::tapOutside()
{
    tapAt(QPoint(2, 2));
}

void runFrames(int n)
{
    // A frame lays out what changed before and after it runs.
    for (int i = 0; i < n; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        platform::runFrame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

void flushDeletes()
{
    // Outside an event loop Qt delivers deferred deletes only when this type is asked for by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
