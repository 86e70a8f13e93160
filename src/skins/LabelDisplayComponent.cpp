/*
 * Shows one line of text centred in the widget and cut with an ellipsis when it is too wide.
 * m_text holds the full text, while the inner label may hold the shortened one; comparing the two
 * is how truncation is detected. New text, a new font and a resize all end in layoutIn(), which
 * starts again from the full text.
 */
#include "skins/LabelDisplayComponent.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

LabelDisplayComponent::LabelDisplayComponent(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_field->setObjectName(QStringLiteral("textField"));
    m_field->setWordWrap(false);
    m_field->setTextInteractionFlags(Qt::NoTextInteraction);
    m_field->setTextFormat(Qt::PlainText);
    m_field->setContentsMargins(0, 0, 0, 0);
    m_field->setIndent(0);
    m_field->setAttribute(Qt::WA_TransparentForMouseEvents);
}

LabelDisplayComponent::~LabelDisplayComponent() = default;

void LabelDisplayComponent::setText(const QString& text)
{
    // The same text is laid out again if the label shows it shortened.
    if (text == m_text && m_field->text() == text)
        return;
    m_text = text;
    commitText();
}

void LabelDisplayComponent::commitText()
{
    m_field->setText(m_text);
    updateGeometry();
    layoutIn(width(), height());
}

QString LabelDisplayComponent::shownText() const
{
    return m_field->text();
}

bool LabelDisplayComponent::isTruncated() const
{
    return m_field->text() != m_text;
}

// Measures m_text, not the shown text, so truncation does not shrink the size hint.
QSizeF LabelDisplayComponent::preferredSize() const
{
    const QFontMetricsF fm(m_field->font());
    return QSizeF(std::ceil(fm.horizontalAdvance(m_text)), std::ceil(fm.height()));
}

qreal LabelDisplayComponent::baseline() const
{
    return m_fieldRect.top() + QFontMetricsF(m_field->font()).ascent();
}

QRectF LabelDisplayComponent::layoutIn(qreal bw, qreal bh)
{
    if (isTruncated())
        m_field->setText(m_text);
    const QSizeF preferred = preferredSize();
    const qreal textHeight = preferred.height();
    // With an 80 by 16 text in a 50 by 40 area the label gets (0, 12, 50, 16) and is elided; a
    // negative width counts as 0.
    const qreal textWidth = qMax<qreal>(0, qMin(bw, preferred.width()));
    m_fieldRect = QRectF((bw - textWidth) / 2, (bh - textHeight) / 2, textWidth, textHeight);
    m_field->setGeometry(m_fieldRect.toAlignedRect());
    if (preferred.width() > textWidth) {
        const QFontMetricsF fm(m_field->font());
        m_field->setText(fm.elidedText(m_text, Qt::ElideRight, textWidth));
    }
    return m_fieldRect;
}

QSize LabelDisplayComponent::sizeHint() const
{
    return preferredSize().toSize();
}

void LabelDisplayComponent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutIn(width(), height());
}

void LabelDisplayComponent::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        commitText();
    QWidget::changeEvent(event);
}
