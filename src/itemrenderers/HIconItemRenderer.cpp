/*
 * Extends IconItemRenderer's row with a state badge and a trailing arrow. updateTexts stores the
 * info function's result in m_infoText, and layoutParts later reads it to place or hide the badge.
 * The badge label is a child of the badge, so the two show and hide together.
 */
#include "itemrenderers/HIconItemRenderer.h"

#include "icons/light/right237.h"
#include "platform/Units.h"

#include <QLabel>
#include <QPainter>

using platform::dpi;

namespace {

// The badge's filled rectangle.
class Badge : public QWidget
{
public:
    explicit Badge(QWidget* parent)
        : QWidget(parent)
    {
        // Mouse events pass through the badge to the row beneath, so a click on it still counts as
        // a click on the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(HIconItemRenderer::kThemeColor);
        painter.drawRoundedRect(QRectF(rect()), dpi(7), dpi(7));
    }
};

} // namespace

HIconItemRenderer::HIconItemRenderer(QWidget* parent)
    : IconItemRenderer(parent)
    , m_badge(new Badge(this))
    , m_badgeLabel(new QLabel(m_badge))
{
    setMinimumHeight(0);
    setLabelColor(kThemeColor);
    setMessageColor(kMessageColor);
    setLabelFontSize(18);
    setMessageFontSize(14);

    QFont font = m_badgeLabel->font();
    font.setPixelSize(dpi(11));
    font.setBold(true);
    m_badgeLabel->setFont(font);
    m_badgeLabel->setTextFormat(Qt::PlainText);
    m_badgeLabel->setWordWrap(false);
    m_badgeLabel->setAlignment(Qt::AlignCenter);
    QPalette palette = m_badgeLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_badgeLabel->setPalette(palette);
    m_badge->hide();

    setDecorator(new icons::light::right237);
}

void HIconItemRenderer::setInfoFunction(ItemFunction function)
{
    m_infoFunction = std::move(function);
    updateTexts();
}

void HIconItemRenderer::updateTexts()
{
    // Without an info function the text is empty, which also clears any earlier badge text.
    m_infoText = m_infoFunction ? m_infoFunction(data()) : QString();
    m_badgeLabel->setText(m_infoText);
    IconItemRenderer::updateTexts();
    if (!m_infoText.isEmpty())
        setAccessibleName(accessibleName() + QStringLiteral(", ") + m_infoText);
}

void HIconItemRenderer::layoutParts()
{
    // The base class places the title first; its position and height are kept below and only the
    // width is replaced.
    IconItemRenderer::layoutParts();
    if (!m_infoFunction) {
        m_badge->hide();
        return;
    }
    QLabel* title = labelDisplay();
    // The width is clamped at 0 for rows narrower than 73 units.
    const QRect titleRect(title->x(), title->y(), qMax(0, width() - dpi(73)), title->height());
    title->setGeometry(titleRect);
    if (m_infoText.isEmpty()) {
        m_badge->setGeometry(titleRect.x() + titleRect.width() - dpi(10), titleRect.y() + dpi(4), 0, dpi(16));
        m_badge->hide();
        return;
    }
    // With dpi(n) equal to n, a row 300 wide and a title at x 10, the title is 227 wide and the
    // badge runs from 227 to 295.
    m_badge->setGeometry(titleRect.x() + titleRect.width() - dpi(10), titleRect.y() + dpi(4), dpi(68), dpi(16));
    m_badgeLabel->setGeometry(dpi(3), dpi(3), dpi(68) - dpi(3), dpi(16) - dpi(3));
    m_badge->show();
    // The badge overlaps the last 10 units of the title, so it must be stacked above it.
    m_badge->raise();
}
