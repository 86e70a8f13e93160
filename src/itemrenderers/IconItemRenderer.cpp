/*
 * Shows one list item as a row whose parts are child labels placed by hand, with no QLayout.
 * Setting an item runs updateTexts, which asks the virtual labelFor and messageFor for the texts,
 * fills the labels and places them. The message wraps, so the height depends on the width:
 * heightForWidth and layoutParts both build on textArea and must keep the same sums. Changes of
 * text, icon or decorator call updateGeometry, so the parent asks for the size again, and then
 * layoutParts for the present size. A press and a release close together end in click.
 */
#include "itemrenderers/IconItemRenderer.h"

#include "components/ItemList.h"
#include "platform/Accessibility.h"
#include "platform/JsonValue.h"
#include "platform/Units.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using platform::dpi;

IconItemRenderer::IconItemRenderer(QWidget* parent)
    : QWidget(parent)
    , m_labelDisplay(new QLabel(this))
    , m_messageDisplay(new QLabel(this))
    , m_iconDisplay(new QLabel(this))
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_labelDisplay->setTextFormat(Qt::PlainText);
    m_messageDisplay->setTextFormat(Qt::PlainText);
    m_messageDisplay->setWordWrap(true);
    m_messageDisplay->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_iconDisplay->setAlignment(Qt::AlignCenter);
    m_iconDisplay->hide();
    // The labels let the mouse through, so a press on a text or the icon reaches the row's own
    // handlers.
    for (QLabel* label : {m_labelDisplay, m_messageDisplay, m_iconDisplay})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelFontSize(18);
    setMessageFontSize(14);
    platform::setAccessibleRole(this, QAccessible::ListItem);
}

IconItemRenderer::~IconItemRenderer() = default;

// There is no check for an equal item, so setting the same one again recomputes the row.
// dataChanged goes out last, when label and messageText already match the new item.
void IconItemRenderer::setData(const QJsonValue& data)
{
    m_data = data;
    updateTexts();
    Q_EMIT dataChanged();
}

void IconItemRenderer::setMessageFunction(ItemFunction function)
{
    m_messageFunction = std::move(function);
    updateTexts();
}

void IconItemRenderer::setMessageField(const QString& field)
{
    m_messageField = field;
    updateTexts();
}

void IconItemRenderer::setSelected(bool selected)
{
    // Selection changes only the background colour, so a repaint is enough and no size is computed
    // again.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

ItemList* IconItemRenderer::ownerList() const
{
    return m_list.data();
}

void IconItemRenderer::setOwnerList(ItemList* list)
{
    m_list = list;
}

QString IconItemRenderer::labelFor(const QJsonValue& item) const
{
    // The list is held by a QPointer, so a row that outlives its list falls back to the rule
    // below, where an item that is not a string gets an empty title.
    if (m_list)
        return m_list->itemToLabel(item);
    return item.isString() ? item.toString() : QString();
}

QString IconItemRenderer::messageFor(const QJsonValue& item) const
{
    // The function wins over the field, even when it returns an empty text.
    if (m_messageFunction)
        return m_messageFunction(item);
    if (m_messageField.isEmpty())
        return QString();
    const QJsonValue value = jsonv::get(item, m_messageField);
    return value.isUndefined() ? QString() : jsonv::toText(value);
}

void IconItemRenderer::updateTexts()
{
    m_label = labelFor(m_data);
    m_message = messageFor(m_data);
    m_labelDisplay->setText(m_label);
    m_messageDisplay->setText(displayedMessage());
    m_messageDisplay->setVisible(!m_message.isEmpty());
    // Title "Bolts" with message "In stock\n" is announced as "Bolts, In stock"; the comma is left
    // out when there is no title.
    QString accessible = m_label;
    if (!m_message.isEmpty())
        accessible += (accessible.isEmpty() ? QString() : QStringLiteral(", ")) + displayedMessage();
    setAccessibleName(accessible);
    updateGeometry();
    layoutParts();
    Q_EMIT textsChanged();
}

// The signal comes before the call to the list. m_list is read after the signal, so a clicked
// handler must not delete the row on the spot.
void IconItemRenderer::click()
{
    Q_EMIT clicked();
    if (m_list)
        m_list->rowTapped(this);
}

QString IconItemRenderer::displayedMessage() const
{
    // Messages built line by line end with a line break that shows nothing.
    QString text = m_message;
    // Strips every trailing break but keeps inner ones: "a\nb\n\n" is shown as "a\nb". m_message
    // itself stays whole, so messageText still returns the breaks.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The tallest of the text block, the icon and the decorator decides the height, plus padding above
// and below. With dpi leaving numbers as they are, a title of 22, a message of 34 and an icon of
// 48 give max(22 + 2 + 34, 48) + 20 = 78.
int IconItemRenderer::heightForWidth(int width) const
{
    const QRect area = textArea(width);
    int textHeight = m_labelDisplay->sizeHint().height();
    // On a narrow row textArea can be 0 wide, so the label is asked for the height at a width of
    // at least 1.
    if (!m_message.isEmpty())
        textHeight += dpi(2) + m_messageDisplay->heightForWidth(qMax(1, area.width()));
    int height = textHeight;
    if (!m_iconPixmap.isNull() && m_iconSize.isValid())
        height = qMax(height, dpi(m_iconSize.height()));
    if (m_decorator)
        height = qMax(height, m_decorator->sizeHint().height());
    return height + 2 * dpi(kPadding);
}

QSize IconItemRenderer::sizeHint() const
{
    // The parent's width stands in for the row's own, so that the hinted height already allows for
    // the wrapping; 320 units serve a row without a parent.
    const int width = parentWidget() ? parentWidget()->width() : dpi(320);
    return QSize(width, heightForWidth(width));
}

QSize IconItemRenderer::minimumSizeHint() const
{
    // With a horizontal policy that may shrink, a layout can make the row narrower than its hint;
    // long texts do not force a width on it.
    return QSize(0, 0);
}

void IconItemRenderer::setIcon(const QPixmap& pixmap, const QSize& iconSize)
{
    m_iconPixmap = pixmap;
    // An invalid m_iconSize is the mark for no icon that the sizing and placing code tests, so a
    // null pixmap or an empty size must both end up as QSize().
    m_iconSize = (pixmap.isNull() || iconSize.isEmpty()) ? QSize() : iconSize;
    if (m_iconSize.isValid()) {
        const QSize pixels(dpi(m_iconSize.width()), dpi(m_iconSize.height()));
        // A 100 by 50 picture in a 48 by 48 area becomes 48 by 24, and the label's centre
        // alignment splits the space left over.
        m_iconDisplay->setPixmap(pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_iconDisplay->show();
    } else {
        m_iconDisplay->clear();
        m_iconDisplay->hide();
    }
    updateGeometry();
    layoutParts();
}

void IconItemRenderer::setDecorator(QWidget* decorator)
{
    // The row owns its decorator, so the previous one is deleted here, unless the same widget is
    // passed again.
    if (m_decorator && m_decorator != decorator)
        delete m_decorator.data();
    m_decorator = decorator;
    if (decorator) {
        decorator->setParent(this);
        decorator->setAttribute(Qt::WA_TransparentForMouseEvents);
        // setParent hides a widget, so it has to be shown again.
        decorator->show();
    }
    updateGeometry();
    layoutParts();
}

void IconItemRenderer::setLabelColor(const QColor& color)
{
    QPalette palette = m_labelDisplay->palette();
    palette.setColor(QPalette::WindowText, color);
    m_labelDisplay->setPalette(palette);
}

void IconItemRenderer::setMessageColor(const QColor& color)
{
    QPalette palette = m_messageDisplay->palette();
    palette.setColor(QPalette::WindowText, color);
    m_messageDisplay->setPalette(palette);
}

void IconItemRenderer::setLabelFontSize(int units)
{
    QFont font = m_labelDisplay->font();
    font.setPixelSize(dpi(units));
    m_labelDisplay->setFont(font);
    updateGeometry();
}

void IconItemRenderer::setMessageFontSize(int units)
{
    QFont font = m_messageDisplay->font();
    font.setPixelSize(dpi(units));
    m_messageDisplay->setFont(font);
    updateGeometry();
}

// Only left, top and width carry meaning; the height is always 0. With dpi leaving numbers as they
// are, a row 320 wide with a 48 wide icon and no decorator gives left 10 + 48 + 8 = 66, right 310
// and width 244.
QRect IconItemRenderer::textArea(int width) const
{
    int left = dpi(kPadding);
    if (!m_iconPixmap.isNull() && m_iconSize.isValid())
        left += dpi(m_iconSize.width()) + dpi(kGap);
    int right = width - dpi(kPadding);
    if (m_decorator)
        right -= m_decorator->sizeHint().width() + dpi(kGap);
    return QRect(left, dpi(kPadding), qMax(0, right - left), 0);
}

// Texts start at the top padding, while icon and decorator are centred in the row's height. A
// subclass that moves parts must do so here, since this runs again after each resize and text
// change.
void IconItemRenderer::layoutParts()
{
    const int w = width();
    const int h = height();
    const QRect area = textArea(w);
    const int titleHeight = m_labelDisplay->sizeHint().height();
    m_labelDisplay->setGeometry(area.left(), area.top(), area.width(), titleHeight);
    if (!m_message.isEmpty()) {
        const int messageHeight = m_messageDisplay->heightForWidth(qMax(1, area.width()));
        m_messageDisplay->setGeometry(area.left(), area.top() + titleHeight + dpi(2), area.width(), messageHeight);
    }
    if (m_iconSize.isValid()) {
        const QSize icon(dpi(m_iconSize.width()), dpi(m_iconSize.height()));
        m_iconDisplay->setGeometry(dpi(kPadding), (h - icon.height()) / 2, icon.width(), icon.height());
    } else {
        m_iconDisplay->setGeometry(dpi(kPadding), h / 2, 0, 0);
    }
    if (m_decorator) {
        const QSize size = m_decorator->sizeHint();
        m_decorator->setGeometry(w - dpi(kPadding) - size.width(), (h - size.height()) / 2, size.width(), size.height());
    }
}

void IconItemRenderer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width wraps the message differently and moves the decorator, so the parts are placed
    // again.
    layoutParts();
}

void IconItemRenderer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The fill comes first, since it covers the whole row and would paint over the separator on
    // the bottom pixel line.
    painter.fillRect(rect(), m_selected ? QColor(0xE6, 0xD5, 0xE1) : palette().color(QPalette::Base));
    painter.setPen(QColor(0xDD, 0xDD, 0xDD));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void IconItemRenderer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void IconItemRenderer::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs a left press on this row, a release inside it and a total movement under 10
    // units: 4 across and 5 down counts (9), 6 across and 5 down does not (11).
    const bool tap = m_pressed && event->button() == Qt::LeftButton
        && (event->position().toPoint() - m_pressPos).manhattanLength() < dpi(10) && rect().contains(event->position().toPoint());
    // The press is cleared and the base class called before click, because click runs outside
    // handlers and nothing here should touch the row after them.
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (tap)
        click();
}
