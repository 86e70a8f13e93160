#pragma once

#include <QColor>
#include <QIcon>

// The small line glyphs the engine's buttons wear until the theme's vector
// icons take their place: drawn in code, 24 by 24 units, in one colour.
class ButtonGlyphs
{
public:
    static QIcon back(const QColor& color = Qt::white);
    static QIcon menu(const QColor& color = Qt::white);
    static QIcon search(const QColor& color = Qt::white);
    // The chevron of a field's lookup button.
    static QIcon lookup(const QColor& color = QColor(0x555555));
};
