#include "itemrenderers/IconItemRenderer.h"

#include "components/ItemList.h"
#include "platform/Accessibility.h"
#include "platform/JsonValue.h"
#include "platform/Units.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <climits>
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

namespace {

// Characters every text font holds: a text of these alone is drawn from the
// label's own font, so one line of it is as high as any other.
bool plainLatin(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF || (u < 0x20 && u != u'\n'))
            return false;
    }
    return true;
}

// Line heights per font and count, shared by the renderers of a process.
struct LineHeights
{
    QFont font;
    bool wrap = false;
    QList<int> heights; // index: lines - 1
};

} // namespace

void IconItemRenderer::updateTexts()
{
    m_label = labelFor(m_data);
    m_message = messageFor(m_data);
    m_measured = false;
    m_labelDisplay->setText(m_label);
    m_messageDisplay->setText(displayedMessage());
    m_messageDisplay->setVisible(!m_message.isEmpty());
    QString accessible = m_label;
    if (!m_message.isEmpty())
        accessible += (accessible.isEmpty() ? QString() : QStringLiteral(", ")) + displayedMessage();
    setAccessibleName(accessible);
    updateGeometry();
    relayout();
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

int IconItemRenderer::linesHeight(const QFont& font, int lines, bool wrap) const
{
    static QList<LineHeights> cache;
    LineHeights* entry = nullptr;
    for (LineHeights& known : cache) {
        if (known.wrap == wrap && known.font == font) {
            entry = &known;
            break;
        }
    }
    if (!entry) {
        cache.append(LineHeights{font, wrap, {}});
        entry = &cache.last();
    }
    while (entry->heights.size() < lines) {
        // A label like the row's own, on lines of a letter each.
        QLabel probe;
        probe.setTextFormat(Qt::PlainText);
        probe.setWordWrap(wrap);
        probe.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        probe.setFont(font);
        QStringList text;
        text.fill(QStringLiteral("X"), entry->heights.size() + 1);
        probe.setText(text.join(QLatin1Char('\n')));
        entry->heights.append(wrap ? probe.heightForWidth(10000) : probe.sizeHint().height());
    }
    return entry->heights.at(lines - 1);
}

int IconItemRenderer::titleHeight() const
{
    if (!m_label.isEmpty() && !m_label.contains(QLatin1Char('\n')) && plainLatin(m_label))
        return linesHeight(m_labelDisplay->font(), 1, false);
    return m_labelDisplay->sizeHint().height();
}

void IconItemRenderer::measureMessage() const
{
    if (m_measured)
        return;
    m_measured = true;
    const QString text = displayedMessage();
    m_messageLines = 0;
    m_messageAdvance = -1;
    if (text.isEmpty() || !plainLatin(text))
        return;
    const QFontMetrics metrics(m_messageDisplay->font());
    int widest = 0;
    int lines = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // A line with spaces at its ends may break there; leave it to the label.
        if (line.isEmpty() || line.front().isSpace() || line.back().isSpace())
            return;
        widest = qMax(widest, metrics.horizontalAdvance(line.toString()));
        ++lines;
    }
    m_messageLines = lines;
    m_messageAdvance = widest;
}

int IconItemRenderer::messageHeight(int textWidth) const
{
    measureMessage();
    const int width = qMax(1, textWidth);
    if (m_messageAdvance >= 0 && m_messageAdvance < width)
        return linesHeight(m_messageDisplay->font(), m_messageLines, true);
    return m_messageDisplay->heightForWidth(width);
}

int IconItemRenderer::naturalWidth() const
{
    if (m_message.isEmpty())
        return 0;
    measureMessage();
    if (m_messageAdvance < 0)
        return INT_MAX;
    // The chrome around the text area does not depend on the width.
    const int chrome = 10000 - textArea(10000).width();
    return chrome + m_messageAdvance + 1;
}

int IconItemRenderer::heightForWidth(int width) const
{
    const QRect area = textArea(width);
    int textHeight = titleHeight();
    if (!m_message.isEmpty())
        textHeight += dpi(2) + messageHeight(area.width());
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
    m_iconSize = (pixmap.isNull() || iconSize.isEmpty()) ? QSize() : iconSize;
    if (m_iconSize.isValid()) {
        const QSize pixels(dpi(m_iconSize.width()), dpi(m_iconSize.height()));
        m_iconDisplay->setPixmap(pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_iconDisplay->show();
    } else {
        m_iconDisplay->clear();
        m_iconDisplay->hide();
    }
    updateGeometry();
    relayout();
}

void IconItemRenderer::setDecorator(QWidget* decorator)
{
    if (m_decorator && m_decorator != decorator)
        delete m_decorator.data();
    m_decorator = decorator;
    if (decorator) {
        decorator->setParent(this);
        decorator->setAttribute(Qt::WA_TransparentForMouseEvents);
        decorator->show();
    }
    updateGeometry();
    relayout();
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
    m_measured = false;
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

void IconItemRenderer::layoutParts()
{
    const int w = width();
    const int h = height();
    const QRect area = textArea(w);
    const int title = titleHeight();
    m_labelDisplay->setGeometry(area.left(), area.top(), area.width(), title);
    if (!m_message.isEmpty())
        m_messageDisplay->setGeometry(area.left(), area.top() + title + dpi(2), area.width(), messageHeight(area.width()));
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

void IconItemRenderer::relayout()
{
    if (!m_layoutDeferred)
        layoutParts();
}

void IconItemRenderer::layoutNow()
{
    layoutParts();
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
