/*
 * Paints a rounded, filled badge of fixed size behind a centred, bold white label. The text is
 * read from the string bundle once, in the constructor, so a badge keeps the wording it was made
 * with.
 */
#include "components/IndicatorRequired.h"

#include "platform/Resources.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
// Dark enough for its white text to keep 4.5:1.
const QColor kFill(0xC9, 0x30, 0x2C);
}

IndicatorRequired::IndicatorRequired(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(platform::resources::getString(QStringLiteral("engine.field.required")), this))
{
    setFixedSize(platform::dpi(50), platform::dpi(17));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    // The text stays at least 8 pixels high on small scales.
    font.setPixelSize(qMax(8, platform::dpi(10)));
    font.setBold(true);
    m_label->setFont(font);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(pal);
    // Assistive tools read the badge itself by the label's text.
    setAccessibleName(m_label->text());
}

IndicatorRequired::~IndicatorRequired() = default;

void IndicatorRequired::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFill);
    // Corner radii scale with the display, like the size.
    painter.drawRoundedRect(QRectF(rect()), platform::dp(3), platform::dp(3));
}
