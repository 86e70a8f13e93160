#pragma once

#include "platform/Skin.h"

#include <QColor>

class QGraphicsOpacityEffect;

// The skin of the navigation drawer: a chrome whose background rectangle is
// filled with the host's style "backgroundColor" (a QColor) at its
// "backgroundAlpha" (0 to 1, 1 when unset), with square corners and no
// arrow, and the content group "contentGroup" that holds the drawer's
// controls. While the host has no valid background colour no background is
// drawn.
//
// States: "normal"; "disabled" (the whole skin at alpha 0.5); "closed" and
// "disabledAndClosed" (chrome hidden). The four changes between an open and
// a closed state fade the chrome in or out.
class NavigationDrawerSkin : public platform::Skin
{
    Q_OBJECT
    Q_PROPERTY(qreal chromeOpacity READ chromeOpacity WRITE setChromeOpacity)

public:
    static constexpr const char* className = "co.velmarik.skins::NavigationDrawerSkin";

    explicit NavigationDrawerSkin(QWidget* parent = nullptr);
    ~NavigationDrawerSkin() override;

    QWidget* contentGroup() const { return m_contentGroup; }
    // Whether the chrome is shown (false in the closed states).
    bool isChromeVisible() const { return m_chromeVisible; }
    // The fill the chrome draws now; invalid when it draws none.
    QColor backgroundFill() const;
    // The skin's opacity (0.5 while disabled, else 1).
    qreal skinOpacity() const;

    // How far the chrome is faded in, 0 to 1 (1 once an open state is in place).
    qreal chromeOpacity() const { return m_chromeOpacity; }
    void setChromeOpacity(qreal opacity);

protected:
    void applyState(const QString& state) override;
    QAbstractAnimation* createTransition(const QString& from, const QString& to) override;
    void hostChanged(QWidget* previous, QWidget* current) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_contentGroup;
    QGraphicsOpacityEffect* m_fade = nullptr;
    bool m_chromeVisible = false;
    qreal m_chromeOpacity = 0;
};
