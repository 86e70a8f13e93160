/*
 * Paints a rounded panel with a spinner and an optional status text, and keeps its size fitted to
 * that text. The setters return early when nothing changes; otherwise they store the value, apply
 * it and emit their signal. The status drives both sizeHint() and layoutParts(), which must agree
 * on paddings and spinner size. The symbol colour is pushed into the two child widgets, while the
 * background colour is read at each paint.
 */
#include "components/BusyIndicatorWithStatus.h"

#include "components/BusySpinner.h"
#include "platform/PlainText.h"
#include "platform/Units.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

BusyIndicatorWithStatus::BusyIndicatorWithStatus(QWidget* parent)
    : QWidget(parent)
    , m_spinner(new BusySpinner(this))
    , m_message(new QLabel(this))
{
    m_spinner->setObjectName(QStringLiteral("busySpinner"));
    m_message->setObjectName(QStringLiteral("busyMessage"));
    platform::plainText(m_message);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The status is still empty, so sizeHint() returns the plain square and does not depend on the
    // label font set below.
    resize(sizeHint());
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setWordWrap(true);
    QFont small = m_message->font();
    small.setPixelSize(qMax(8, platform::dpi(9)));
    m_message->setFont(small);
    m_message->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden explicitly, so layoutParts() gives the spinner the whole inner area until a status
    // arrives.
    m_message->hide();
    applySymbolColor();
    layoutParts();
}

BusyIndicatorWithStatus::~BusyIndicatorWithStatus() = default;

void BusyIndicatorWithStatus::setStatus(const QString& status)
{
    // QString treats null and "" as equal, so the null state is compared too; going from unset to
    // "" still emits the signal.
    if (status == m_status && status.isNull() == m_status.isNull())
        return;
    m_status = status;
    m_message->setText(status);
    // Must come before layoutParts(), which chooses its arrangement by the label's visibility.
    m_message->setVisible(!status.isEmpty());
    setAccessibleDescription(status);
    updateGeometry();
    resize(sizeHint());
    // Needed besides resizeEvent(), which does not run when the size stays the same.
    layoutParts();
    Q_EMIT statusChanged();
}

void BusyIndicatorWithStatus::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    m_spinner->setBusy(busy);
    Q_EMIT busyChanged();
}

void BusyIndicatorWithStatus::setSymbolColor(uint rgb)
{
    // Drops the top byte, so 0xFF123456 and 0x123456 count as the same colour.
    rgb &= 0xFFFFFF;
    if (rgb == m_symbolColor)
        return;
    m_symbolColor = rgb;
    applySymbolColor();
    Q_EMIT symbolColorChanged();
}

void BusyIndicatorWithStatus::setBackgroundColor(uint rgb)
{
    rgb &= 0xFFFFFF;
    if (rgb == m_backgroundColor)
        return;
    m_backgroundColor = rgb;
    update();
    Q_EMIT backgroundColorChanged();
}

QSize BusyIndicatorWithStatus::sizeHint() const
{
    const int side = platform::dpi(56);
    if (m_status.isEmpty())
        return QSize(side, side);
    // The status on one line under the spinner when the parent has room
    // for it, else wrapped to the parent's width.
    const int pad = platform::dpi(kPaddingUnits);
    const QFontMetrics metrics(m_message->font());
    int width = qMax(side, metrics.horizontalAdvance(m_status) + 2 * pad + 2);
    // With one pixel per unit, a 300 pixel text asks for 310; a parent 200 wide limits that to
    // 192, and the text wraps at 184. A parent no wider than the bare square is ignored.
    if (parentWidget() && parentWidget()->width() > side)
        width = qMin(width, parentWidget()->width() - 2 * pad);
    // The large height is only a bound that leaves room for wrapping; the result carries the
    // height actually used.
    const QRect text = metrics.boundingRect(QRect(0, 0, width - 2 * pad, 100000),
                                            Qt::AlignHCenter | Qt::TextWordWrap, m_status);
    return QSize(width, pad + platform::dpi(kSpinnerUnits) + pad + text.height() + pad);
}

void BusyIndicatorWithStatus::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(m_backgroundColor));
    painter.drawRoundedRect(QRectF(rect()), platform::dp(6), platform::dp(6));
}

void BusyIndicatorWithStatus::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void BusyIndicatorWithStatus::layoutParts()
{
    const int pad = platform::dpi(kPaddingUnits);
    const QRect inner = rect().adjusted(pad, pad, -pad, -pad);
    // isVisibleTo() ignores whether the indicator itself is shown, so the parts are placed
    // correctly while it is still hidden.
    if (m_message->isVisibleTo(this)) {
        // Spinner above, the status text under it in what is left.
        const int side = qMin(platform::dpi(kSpinnerUnits), inner.width());
        // QRect::center() rounds down: for an inner area 48 wide starting at 4 it gives 27, and 27
        // - 16 + 1 = 12 leaves 12 on both sides of a 32 wide spinner.
        m_spinner->setGeometry(inner.center().x() - side / 2 + 1, inner.top(), side, side);
        const int top = inner.top() + side + pad;
        // bottom() is the last row inside the rectangle, hence the + 1; a panel too low for text
        // gives height 0, not a negative one.
        m_message->setGeometry(inner.left(), top, inner.width(), qMax(0, inner.bottom() + 1 - top));
    } else {
        m_spinner->setGeometry(inner);
    }
}

void BusyIndicatorWithStatus::applySymbolColor()
{
    const QColor color = QColor::fromRgb(m_symbolColor);
    m_spinner->setSymbolColor(color);
    QPalette pal = m_message->palette();
    // The label draws its text in the WindowText role, so it takes the colour through its palette.
    pal.setColor(QPalette::WindowText, color);
    m_message->setPalette(pal);
}
