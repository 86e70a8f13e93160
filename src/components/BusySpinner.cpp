/*
 * Draws a ring of spokes that fade behind a bright one, which a timer moves on step by step.
 * setBusy and the show and hide events all go through updateTimer, the one place that starts or
 * stops the timer. A changed animation setting therefore takes effect at the next of these calls.
 */
#include "components/BusySpinner.h"

#include "platform/Animations.h"

#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace {
constexpr int kSpokes = 12;
}

BusySpinner::BusySpinner(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    // Twelve steps of 80 ms make one turn in 960 ms.
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BusySpinner::~BusySpinner() = default;

void BusySpinner::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    updateTimer();
    // paintEvent draws nothing while idle, so this repaint is what clears the spokes once the
    // timer has stopped.
    update();
    Q_EMIT busyChanged();
}

void BusySpinner::setSymbolColor(const QColor& color)
{
    m_color = color;
    update();
}

bool BusySpinner::isTurning() const
{
    return m_timer->isActive();
}

void BusySpinner::updateTimer()
{
    const bool turn = m_busy && isVisible() && platform::Animations::enabled();
    if (turn && !m_timer->isActive())
        m_timer->start();
    else if (!turn)
        m_timer->stop();
}

void BusySpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void BusySpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    if (!m_busy)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        QColor c = m_color;
        // Steps since this spoke was the bright one; adding kSpokes avoids a negative remainder.
        // With m_step 2, spoke 2 has age 0 and alpha 1.0, while spoke 3 has age 11 and alpha 0.25.
        const int age = (m_step - i + kSpokes) % kSpokes;
        c.setAlphaF(1.0 - 0.75 * age / (kSpokes - 1));
        QPen pen(c, qMax<qreal>(1.5, side / 12.0), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // Angle 0 points straight up, and spokes follow clockwise because y grows downwards.
        const qreal angle = 2 * M_PI * i / kSpokes;
        painter.drawLine(QPointF(inner * qSin(angle), -inner * qCos(angle)),
                         QPointF(outer * 0.92 * qSin(angle), -outer * 0.92 * qCos(angle)));
    }
}
