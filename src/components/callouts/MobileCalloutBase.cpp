/*
 * Builds the column and the button row that subclasses fill, and keeps the popup inside the
 * application and centred. Opening and a move past the bottom edge both go through centerLater(),
 * which folds repeated requests into one deferred center(). Limits are worked out from layerSize()
 * and left alone while that is empty. The background setters store their value and ask the skin,
 * if there is one, to repaint.
 */
#include "components/callouts/MobileCalloutBase.h"

#include "platform/CallLater.h"
#include "platform/Skin.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QVBoxLayout>

MobileCalloutBase::MobileCalloutBase(QWidget* parent)
    : platform::Popup(parent)
    , m_container(new QWidget(contentArea()))
    , m_containerLayout(new QVBoxLayout(m_container))
    , m_buttonsContainer(new QWidget(footerArea()))
    , m_buttonsLayout(new QHBoxLayout(m_buttonsContainer))
    , m_backgroundColor(defaultBackgroundColor())
{
    m_container->setObjectName(QStringLiteral("container"));
    // The scroll area fills the content with the window colour; the skin's
    // background is to show through.
    contentArea()->setAutoFillBackground(false);
    m_buttonsContainer->setObjectName(QStringLiteral("buttonsContainer"));

    auto* contentColumn = new QVBoxLayout(contentArea());
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    contentColumn->addWidget(m_container);
    m_containerLayout->setContentsMargins(0, 0, 0, 0);
    m_containerLayout->setSpacing(platform::dpi(8));

    auto* footerRow = new QHBoxLayout(footerArea());
    footerRow->setContentsMargins(0, platform::dpi(10), 0, 0);
    footerRow->setSpacing(0);
    footerRow->addWidget(m_buttonsContainer);
    m_buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonsLayout->setSpacing(platform::dpi(10));

    setMinimumSize(platform::dpi(300), platform::dpi(100));
    connect(this, &Popup::opened, this, [this] { centerLater(); });
}

MobileCalloutBase::~MobileCalloutBase() = default;

QColor MobileCalloutBase::defaultBackgroundColor()
{
    return QColor(0xFF, 0xFF, 0xFF);
}

void MobileCalloutBase::center()
{
    const QSize area = layerSize();
    if (area.isEmpty())
        return;
    // The floor stops the maximum from falling below the minimum on a narrow layer. With one pixel
    // per unit and the default minimum of 300, a layer 320 wide gives 280, so 300 is used.
    setMaximumWidth(qMax(minimumWidth(), area.width() - platform::dpi(40)));
    Popup::center();
}

void MobileCalloutBase::limitToApplication(qreal margin)
{
    const QSize area = layerSize();
    if (area.isEmpty())
        return;
    const int m = qRound(platform::dp(margin));
    setMaximumSize(qMax(minimumWidth(), area.width() - m), qMax(minimumHeight(), area.height() - m));
}

void MobileCalloutBase::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    if (platform::Skin* s = skin())
        s->update();
}

void MobileCalloutBase::setBackgroundAlpha(qreal alpha)
{
    // Out-of-range values are clamped, so 1.5 is stored as 1.0 and -0.2 as 0.0.
    m_backgroundAlpha = qBound(0.0, alpha, 1.0);
    if (platform::Skin* s = skin())
        s->update();
}

void MobileCalloutBase::moveEvent(QMoveEvent* event)
{
    Popup::moveEvent(event);
    if (!isOpen())
        return;
    const QSize area = layerSize();
    if (!area.isEmpty() && y() + height() > area.height())
        centerLater();
}

void MobileCalloutBase::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void MobileCalloutBase::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void MobileCalloutBase::centerLater()
{
    if (m_centerPending)
        return;
    m_centerPending = true;
    platform::callLater(this, [this] {
        // Cleared before center() runs, because centring can move the popup, and that move must be
        // able to queue another pass.
        m_centerPending = false;
        // The popup may have closed between the request and this call.
        if (isOpen())
            center();
    });
}
