/*
 * Turns mouse and key input into pressed(), released() and clicked(), and shows a text and an icon
 * through a skin or by painting them itself. m_pressed marks a press that began on the button and
 * is still held, while m_down is how it looks now, so dragging outside clears only m_down. The
 * setters store a value, then push it to the skin parts with updateParts(). setDown() and the
 * hover handlers call invalidateSkinState() once their flag is set, because currentSkinState()
 * derives the state's name from the flags.
 */
#include "platform/Button.h"

#include "platform/Accessibility.h"
#include "platform/Skin.h"
#include "platform/Units.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace platform {

Button::Button(QWidget* parent)
    : Button(QString(), parent)
{
}

Button::Button(const QString& text, QWidget* parent)
    : SkinnableWidget(parent)
    , m_text(text)
    , m_iconSize(dpi(24), dpi(24))
{
    // Tab reaches the button, but a mouse click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAccessibleRole(this, QAccessible::Button);
    updateAccessibleName();
}

Button::~Button() = default;

QString Button::text() const
{
    return m_text;
}

void Button::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateParts();
    updateAccessibleName();
    updateGeometry();
    update();
    Q_EMIT textChanged(text);
}

QIcon Button::icon() const
{
    return m_icon;
}

// QIcon has no equality test, so setting the same icon again still emits iconChanged(), unlike
// setText().
void Button::setIcon(const QIcon& icon)
{
    m_icon = icon;
    updateParts();
    updateGeometry();
    update();
    Q_EMIT iconChanged();
}

QSize Button::iconSize() const
{
    return m_iconSize;
}

void Button::setIconSize(const QSize& size)
{
    m_iconSize = size;
    updateParts();
    updateGeometry();
}

bool Button::isDown() const
{
    return m_down;
}

bool Button::isHovered() const
{
    return m_hovered;
}

QSize Button::sizeHint() const
{
    if (skin())
        return SkinnableWidget::sizeHint();
    const QFontMetrics fm = fontMetrics();
    // Taking dpi(n) as n, a text 50 wide and 16 high with a 24 by 24 icon gives 50 + 24 + 24 + 6 =
    // 104 by 24 + 16 = 40. The gap of 6 is added only between an icon and a text.
    int w = fm.horizontalAdvance(m_text) + 2 * dpi(12);
    int h = qMax(fm.height(), m_icon.isNull() ? 0 : m_iconSize.height()) + 2 * dpi(8);
    if (!m_icon.isNull())
        w += m_iconSize.width() + (m_text.isEmpty() ? 0 : dpi(6));
    return QSize(w, qMax(h, dpi(40)));
}

void Button::click()
{
    if (!isEnabled())
        return;
    Q_EMIT clicked();
}

QString Button::currentSkinState() const
{
    // The order of the tests is the rule: disabled wins over down, and down over hover.
    if (!isEnabled())
        return QStringLiteral("disabled");
    if (m_down)
        return QStringLiteral("down");
    if (m_hovered)
        return QStringLiteral("over");
    return QStringLiteral("up");
}

void Button::attachSkin(Skin*)
{
    // A new skin's parts know nothing of the text and icon set earlier, so they are filled here.
    updateParts();
}

void Button::paintEvent(QPaintEvent*)
{
    if (skin())
        return;
    QPainter painter(this);
    const QRect r = rect();
    if (!m_icon.isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        if (m_text.isEmpty()) {
            m_icon.paint(&painter, r, Qt::AlignCenter, mode);
            return;
        }
        // In a button 40 high the centre is y 19, so an icon 24 high starts at 19 - 12 = 7.
        const QRect iconRect(r.left() + dpi(12), r.center().y() - m_iconSize.height() / 2,
                             m_iconSize.width(), m_iconSize.height());
        m_icon.paint(&painter, iconRect, Qt::AlignCenter, mode);
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(r, Qt::AlignCenter, m_text);
}

void Button::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    setDown(true);
    Q_EMIT pressed();
}

void Button::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging out raises the button and dragging back lowers it again; m_pressed stays set
    // throughout.
    if (m_pressed)
        setDown(rect().contains(event->position().toPoint()));
}

void Button::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only if the press began here and was not ended by disabling the button.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    setDown(false);
    QPointer<Button> alive(this);
    Q_EMIT released();
    // A click may well destroy the button (it closes its pop-up or screen).
    if (alive && inside)
        click();
}

void Button::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Holding a key repeats its press events; only the first one starts a press.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select)
        && !event->isAutoRepeat()) {
        m_pressed = true;
        setDown(true);
        Q_EMIT pressed();
        return;
    }
    SkinnableWidget::keyPressEvent(event);
}

void Button::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select)
        && !event->isAutoRepeat() && m_pressed) {
        m_pressed = false;
        setDown(false);
        QPointer<Button> alive(this);
        Q_EMIT released();
        if (alive)
            click();
        return;
    }
    SkinnableWidget::keyReleaseEvent(event);
}

void Button::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    invalidateSkinState();
    SkinnableWidget::enterEvent(event);
}

void Button::leaveEvent(QEvent* event)
{
    m_hovered = false;
    invalidateSkinState();
    SkinnableWidget::leaveEvent(event);
}

void Button::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // Disabling in mid-press ends it: the later release finds m_pressed false and emits
        // neither released() nor clicked().
        m_pressed = false;
        if (m_down) {
            m_down = false;
            Q_EMIT downChanged(false);
        }
    }
    SkinnableWidget::changeEvent(event);
}

void Button::setDown(bool down)
{
    // Many mouse moves inside the button thus give one downChanged(), not one each.
    if (down == m_down)
        return;
    m_down = down;
    invalidateSkinState();
    update();
    Q_EMIT downChanged(down);
}

void Button::updateParts()
{
    if (auto* label = partAs<QLabel>(QStringLiteral("labelDisplay"))) {
        label->setText(m_text);
        // A hidden label takes no room in a layout, so an empty text leaves no gap.
        label->setVisible(!m_text.isEmpty());
    }
    if (auto* iconLabel = partAs<QLabel>(QStringLiteral("iconDisplay"))) {
        iconLabel->setPixmap(m_icon.isNull() ? QPixmap() : m_icon.pixmap(m_iconSize, devicePixelRatioF()));
        iconLabel->setVisible(!m_icon.isNull());
    }
}

// m_nameFromText tells a name set here from one set by the owner. After "Save" becomes "Send" the
// name follows, but once the owner names it "Send mail", later texts leave that alone.
void Button::updateAccessibleName()
{
    // A name the owner set itself stays; otherwise the name is the text.
    if (!accessibleName().isEmpty() && accessibleName() != m_nameFromText)
        return;
    setAccessibleName(m_text);
    m_nameFromText = m_text;
}

} // namespace platform
