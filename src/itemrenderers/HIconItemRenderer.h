#pragma once

#include "itemrenderers/IconItemRenderer.h"

class QLabel;

// The row of a record list: the title in the theme colour, the message in
// grey, a state badge over the right end of the title line and the light
// arrow right237 at the row's end.
//
// The badge shows infoFunction of the record: 68 by 16 units, filled with
// the theme colour with corners of radius 7, its text 11 units bold white
// on one line. With an info function the title is the row's width minus 73
// wide and the badge's left edge lies 10 units left of the title's end, 4
// units below its top; an empty badge text hides the badge (width 0).
class HIconItemRenderer : public IconItemRenderer
{
    Q_OBJECT
    Q_PROPERTY(QString infoText READ infoText NOTIFY textsChanged)

public:
    static constexpr const char* className = "co.velmarik.itemrenderers::HIconItemRenderer";
    static inline const QColor kThemeColor = QColor(0xa2, 0x46, 0x89);
    static inline const QColor kMessageColor = QColor(0x8f, 0x8f, 0x8f);

    explicit HIconItemRenderer(QWidget* parent = nullptr);

    ItemFunction infoFunction() const { return m_infoFunction; }
    // Any function given makes the row compute its texts again.
    void setInfoFunction(ItemFunction function);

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
