#include "components/WrapLabel.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <QWidget>

namespace {

constexpr qsizetype kRemembered = 4;

} // namespace

WrapLabel::WrapLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

void WrapLabel::sync() const
{
    // Everything QLabel's own measure depends on besides the width.
    const int key = int(textFormat()) | (wordWrap() ? 0x10 : 0) | (int(alignment()) << 8) | (margin() << 20)
        | ((indent() + 1) << 26);
    const QString current = text();
    const QMargins margins = contentsMargins();
    if (key == m_key && margins == m_margins && current == m_text && font() == m_font)
        return;
    m_key = key;
    m_margins = margins;
    m_text = current;
    m_font = font();
    m_heights.clear();
    m_lineHeight = -1;
    m_advance = -1;
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(current));
    if (plain && wordWrap() && margin() == 0 && indent() <= 0 && frameWidth() == 0 && !current.isEmpty()
        && !current.contains(QLatin1Char('\n')) && !current.front().isSpace() && !current.back().isSpace())
        m_advance = fontMetrics().horizontalAdvance(current);
}

int WrapLabel::heightForWidth(int width) const
{
    sync();
    const int available = width - m_margins.left() - m_margins.right();
    if (m_advance >= 0 && available > m_advance) {
        // A word-wrapped label's minimum height is its height as one line
        // (QLabel measures it for the minimum size, which layouts ask for
        // first and the label keeps), so the line is not laid out again.
        if (m_lineHeight < 0)
            m_lineHeight = QLabel::minimumSizeHint().height();
        return m_lineHeight;
    }
    for (const auto& [known, height] : std::as_const(m_heights)) {
        if (known == width)
            return height;
    }
    const int height = QLabel::heightForWidth(width);
    if (m_heights.size() >= kRemembered)
        m_heights.removeFirst();
    m_heights.append({width, height});
    return height;
}
