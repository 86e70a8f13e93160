/*
 * Draws a status bar out of three child widgets: a centred label, a base line and an indicator
 * line that grows from the middle. The setters store their value and call layoutParts(), which
 * works out the children's geometry from the bar's size, percentage and busy state; a new text
 * alone needs no new layout. The font size also drives sizeHint(), and so the bar's height.
 */
#include "components/HSwipeRefresh.h"

#include "platform/Units.h"

#include <QLabel>
#include <QPainter>

using platform::dpi;

namespace {

const QColor kBackground(0xF2, 0xF2, 0xF2);
const QColor kLine(0xCC, 0xCC, 0xCC);
const QColor kIndicator(0xa2, 0x46, 0x89);

class Line : public QWidget
{
public:
    Line(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        // Mouse events pass through to the bar beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

} // namespace

// Later children lie on top, so the indicator covers the base line where they overlap.
HSwipeRefresh::HSwipeRefresh(QWidget* parent)
    : QWidget(parent)
    , m_stat(new QLabel(this))
    , m_line(new Line(kLine, this))
    , m_indicator(new Line(kIndicator, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_stat->setAlignment(Qt::AlignCenter);
    // Markup characters in a status text are shown as they are.
    m_stat->setTextFormat(Qt::PlainText);
    setFontSize(m_fontSize);
}

void HSwipeRefresh::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    m_stat->setText(text);
    Q_EMIT textChanged();
}

// Has no early return: the constructor passes the size already stored, and the label must still
// get its font.
void HSwipeRefresh::setFontSize(uint units)
{
    const bool changed = m_fontSize != units;
    m_fontSize = units;
    QFont font = m_stat->font();
    // Qt wants a pixel size above zero.
    font.setPixelSize(qMax(1, dpi(int(units))));
    m_stat->setFont(font);
    updateGeometry();
    layoutParts();
    if (changed)
        Q_EMIT fontSizeChanged();
}

void HSwipeRefresh::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    layoutParts();
    Q_EMIT busyChanged();
}

void HSwipeRefresh::setIndicatorPercent(int percent)
{
    if (m_percent == percent)
        return;
    // Stored unclamped, so the getter returns what was set; layoutParts() limits it.
    m_percent = percent;
    layoutParts();
    Q_EMIT indicatorPercentChanged();
}

QSize HSwipeRefresh::sizeHint() const
{
    // One line of the label's font whatever the text, so that the bar keeps
    // its height as texts come and go.
    return QSize(dpi(320), QFontMetrics(m_stat->font()).height() + dpi(8));
}

void HSwipeRefresh::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void HSwipeRefresh::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kBackground);
}

void HSwipeRefresh::layoutParts()
{
    const int w = width();
    const int h = height();
    const int thickness = dpi(3);
    m_stat->setGeometry(0, 0, w, h - thickness);
    m_line->setGeometry(0, h - 1, w, 1);
    const int percent = m_busy ? 100 : qBound(0, m_percent, 100);
    const int indicatorWidth = int(qint64(w) * percent / 100);
    // The line grows from the middle outwards.
    m_indicator->setGeometry((w - indicatorWidth) / 2, h - thickness, indicatorWidth, thickness);
}
