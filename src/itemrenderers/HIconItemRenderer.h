#pragma once

#include "itemrenderers/IconItemRenderer.h"

class QFontMetrics;
class QLabel;

// The row of a record list: the title in the theme colour, the message in
// grey, a state badge over the right end of the title line and the light
// arrow right237 at the row's end.
//
// The badge shows infoFunction of the record, filled with the theme colour
// with corners of radius 7, its text 11 units bold white on one line: it is
// as wide as its text and 6 units on either side, at most 140 units (a
// longer text is elided at its end), and at least 16 units high; it ends
// where the row's text area ends, 4 units below the title's top. With an
// info function the title takes the line up to 8 units before the badge;
// an empty badge text hides the badge (width 0).
class HIconItemRenderer : public IconItemRenderer
{
    Q_OBJECT
    Q_PROPERTY(QString infoText READ infoText NOTIFY textsChanged)

public:
    static constexpr const char* className = "co.velmarik.itemrenderers::HIconItemRenderer";
    static inline const QColor kThemeColor = QColor(0xa2, 0x46, 0x89);
    // Grey that keeps 4.5:1 on the row's white.
    static inline const QColor kMessageColor = QColor(0x6e, 0x6e, 0x6e);

    explicit HIconItemRenderer(QWidget* parent = nullptr);

    ItemFunction infoFunction() const { return m_infoFunction; }
    // Any function given makes the row compute its texts again.
    void setInfoFunction(ItemFunction function);

    static constexpr int kBadgeMaxUnits = 140;
    static constexpr int kBadgePaddingUnits = 6;
    // The badge's width for text drawn with metrics (0 for no text), and
    // the text as the badge shows it.
    static int badgeWidthFor(const QFontMetrics& metrics, const QString& text);
    static QString badgeTextFor(const QFontMetrics& metrics, const QString& text);

    // The badge's text.
    QString infoText() const { return m_infoText; }
    QWidget* badge() const { return m_badge; }
    QLabel* badgeLabel() const { return m_badgeLabel; }

    void updateTexts() override;

protected:
    void layoutParts() override;

private:
    ItemFunction m_infoFunction;
    QString m_infoText;
    QWidget* m_badge;
    QLabel* m_badgeLabel;
};
