#include "itemrenderers/HIconItemRenderer.h"

#include "icons/light/right237.h"
#include "platform/Units.h"

#include <QFontMetrics>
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
    m_infoText = m_infoFunction ? m_infoFunction(data()) : QString();
    IconItemRenderer::updateTexts();
    if (!m_infoText.isEmpty())
        setAccessibleName(accessibleName() + QStringLiteral(", ") + m_infoText);
}

int HIconItemRenderer::badgeWidthFor(const QFontMetrics& metrics, const QString& text)
{
    if (text.isEmpty())
        return 0;
    return qMin(dpi(kBadgeMaxUnits), metrics.horizontalAdvance(text) + 2 * dpi(kBadgePaddingUnits));
}

QString HIconItemRenderer::badgeTextFor(const QFontMetrics& metrics, const QString& text)
{
    const int room = badgeWidthFor(metrics, text) - 2 * dpi(kBadgePaddingUnits);
    return metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
}

void HIconItemRenderer::layoutParts()
{
    IconItemRenderer::layoutParts();
    if (!m_infoFunction) {
        m_badge->hide();
        return;
    }
    // The badge ends where the text area ends and is as wide as its text
    // (up to a maximum); the title takes what is left of the line.
    QLabel* title = labelDisplay();
    const QRect area = textArea(width());
    const QFontMetrics metrics(m_badgeLabel->font());
    const int badgeWidth = qMin(badgeWidthFor(metrics, m_infoText), area.width());
    const int badgeLeft = area.right() + 1 - badgeWidth;
    const int titleRight = m_infoText.isEmpty() ? area.right() + 1 : badgeLeft - dpi(kGap);
    title->setGeometry(title->x(), title->y(), qMax(0, titleRight - title->x()), title->height());
    const int badgeHeight = qMax(dpi(16), metrics.height() + dpi(2));
    if (m_infoText.isEmpty()) {
        m_badge->setGeometry(area.right() + 1, title->y() + dpi(4), 0, badgeHeight);
        m_badge->hide();
        return;
    }
    m_badge->setGeometry(badgeLeft, title->y() + dpi(4), badgeWidth, badgeHeight);
    m_badgeLabel->setText(badgeTextFor(metrics, m_infoText));
    m_badgeLabel->setGeometry(0, 0, badgeWidth, badgeHeight);
    m_badge->show();
    m_badge->raise();
}
