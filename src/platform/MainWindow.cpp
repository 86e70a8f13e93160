/*
 * Builds the window's layers and publishes the window through a guarded global pointer. The
 * navigator is the layout's one item, so the top padding, applied as a layout margin, moves it
 * down. The pop-up layer is a child outside that layout and owes its place above the navigator to
 * creation order.
 */
#include "platform/MainWindow.h"

#include "BuildSettings.h"

#include "platform/Logging.h"
#include "platform/Navigator.h"
#include "platform/PlainText.h"
#include "platform/PopupLayer.h"
#include "platform/Toast.h"
#include "platform/Units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace platform {
namespace {
QPointer<MainWindow> g_instance;
}

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
    , m_navigator(new Navigator(this))
    , m_popupLayer(nullptr)
{
    installPlainTextRule();
    if (g_instance)
        qCWarning(lcUi) << "MainWindow: a second main window replaces the first as instance()";
    g_instance = this;
    setObjectName(QStringLiteral("mainWindow"));
    m_navigator->setObjectName(QStringLiteral("navigator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navigator);
    // Created after the navigator, so it stacks above it.
    m_popupLayer = new PopupLayer(this);
    // Raising the toast after each change of the pop-ups keeps it on top of them; there may be no
    // toast yet.
    connect(m_popupLayer, &PopupLayer::popupsChanged, this, [] {
        if (QLabel* toast = Toast::label())
            toast->raise();
    });
    setAutoFillBackground(true);
    resize(dpi(360), dpi(640));
    // The window is named by the application's display name. The title is
    // set explicitly as well: X11's WM_NAME is written from the widget's own
    // title only, and stays empty without it.
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(BuildSettings::appName));
    setWindowTitle(QGuiApplication::applicationDisplayName());
}

MainWindow::~MainWindow()
{
    // A later window may have taken the pointer over, so only its present holder clears it.
    if (g_instance == this)
        g_instance = nullptr;
}

MainWindow* MainWindow::instance()
{
    return g_instance;
}

Navigator* MainWindow::navigator() const
{
    return m_navigator;
}

PopupLayer* MainWindow::popupLayer() const
{
    return m_popupLayer;
}

QColor MainWindow::backgroundColor() const
{
    return palette().color(QPalette::Window);
}

void MainWindow::setBackgroundColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

qreal MainWindow::topPadding() const
{
    return m_topPadding;
}

void MainWindow::setTopPadding(qreal units)
{
    // Negative padding counts as 0. The value is kept in design units; only the margin is
    // converted and rounded to whole pixels.
    m_topPadding = qMax<qreal>(0, units);
    layout()->setContentsMargins(0, qRound(dp(m_topPadding)), 0, 0);
}

} // namespace platform
