#pragma once

#include "platform/Skin.h"

#include <QColor>
#include <QVariant>

class QGraphicsOpacityEffect;
class QVBoxLayout;

// The chrome of the app's modal surfaces (pop-ups, search bar, drawers): a
// group "chrome" holding a background rectangle "background", a second
// rectangle (a faint outline) and the content group "contentGroup" that
// receives the host's content. Hiding the chrome hides the whole surface.
//
// The background's fill (bgFill) is the host's style "backgroundColor" (a
// QColor property) at its "backgroundAlpha" (0 to 1, 1 when unset), read on
// every layout pass; while the host has no valid colour the background is
// hidden. The rectangles take the corner radius `radius`.
//
// States: "normal" (all at opacity 1), "disabled" (the whole skin at 0.5),
// "closed" and "disabledAndClosed" (state group "closedGroup": chrome
// hidden, opacity 1). Subclasses choose the radius and the transitions.
class ChromeSkin : public platform::Skin
{
    Q_OBJECT
    Q_PROPERTY(uint radius READ radius NOTIFY propertyChange)
    Q_PROPERTY(qreal chromeOpacity READ chromeOpacity WRITE setChromeOpacity)

public:
    // contentInset: the inset of the content group within the chrome, in design units.
    ChromeSkin(uint radius, int contentInset, QWidget* parent = nullptr);
    ~ChromeSkin() override;

    QWidget* chrome() const { return m_chrome; }
    QWidget* background() const;
    QWidget* secondRect() const;
    QWidget* contentGroup() const { return m_contentGroup; }

    uint radius() const { return m_radius; }
    // The corner radius, in design units.
    virtual qreal cornerRadius() const { return m_radius; }

    // Whether the chrome is shown (false in the closed states).
    bool isChromeVisible() const { return m_chromeVisible; }
    // The fill the background shows now; invalid when it shows none.
    QColor backgroundFill() const;
    // The skin's opacity (0.5 in "disabled", else 1).
    qreal skinOpacity() const;

    // How far the chrome is faded in (1 once a state is in place).
    qreal chromeOpacity() const { return m_chromeOpacity; }
    void setChromeOpacity(qreal opacity);

    // The state group of a state ("closedGroup" for the closed states, else "").
    static QString stateGroup(const QString& state);

Q_SIGNALS:
    // A bindable property changed (carries its name, old and new value).
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);

protected:
    void setRadius(uint radius);

    void applyState(const QString& state) override;
    void hostChanged(QWidget* previous, QWidget* current) override;
    void layoutContents() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A fade of the chrome between an open and a closed state (for the
    // skins that declare transitions).
    QAbstractAnimation* chromeFade(const QString& from, const QString& to);

private:
    class Rect;
    void updateBackground();
    QColor hostFill() const;

    QWidget* m_chrome;
    Rect* m_background;
    Rect* m_second;
    QWidget* m_contentGroup;
    QVBoxLayout* m_chromeLayout;
    uint m_radius;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QGraphicsOpacityEffect* m_chromeFade = nullptr;
    bool m_chromeVisible = true;
    qreal m_chromeOpacity = 1;
    QColor m_bgFill;
};
