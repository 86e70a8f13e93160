#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QString>

// A word-wrapped label that answers heightForWidth from what it measured
// before. Layouts ask a label for its height at the same few widths many
// times over (sizes, minimum sizes, each pass of each enclosing layout); a
// plain label lays its text out anew each time. This one measures a
// one-line text once: at any width wider than that line it is one line
// high. Other widths are remembered per text. Any change of text, font,
// format, alignment or margins measures again.
class WrapLabel : public QLabel
{
public:
    explicit WrapLabel(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

private:
    void sync() const;

    mutable QString m_text;
    mutable QFont m_font;
    mutable int m_key = -1;
    mutable QMargins m_margins;
    // The width of the text as one line, or -1 when it is not one line of
    // plain text; and the height of that line, -1 until asked.
    mutable int m_advance = -1;
    mutable int m_lineHeight = -1;
    // The last widths asked for and their heights.
    mutable QList<QPair<int, int>> m_heights;
};
