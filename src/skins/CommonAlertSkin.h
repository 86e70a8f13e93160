#pragma once

#include "platform/Skin.h"

#include <QColor>

class QGraphicsOpacityEffect;

// The default skin of every MobileCalloutBase pop-up: a chrome with corners
// of radius 10 around the content group ("contentGroup"), which holds the
// pop-up's content. The chrome's background is the host's styles
// "backgroundColor" (a QColor) at "backgroundAlpha" (0 to 1, 1 when unset);
// while the host has no valid background colour no background is drawn.
// States: "normal"; "disabled" (the whole skin at alpha 0.5); "closed" and
// "disabledAndClosed" (chrome hidden).
class CommonAlertSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::CommonAlertSkin";

    explicit CommonAlertSkin(QWidget* parent = nullptr);
    ~CommonAlertSkin() override;

    // The corner radius of the chrome, in design units.
    virtual qreal cornerRadius() const { return 10; }

    QWidget* contentGroup() const { return m_contentGroup; }
    // Whether the chrome is shown (false in the closed states).
    bool isChromeVisible() const { return m_chromeVisible; }
    // The fill the chrome draws now; invalid when it draws none.
    QColor backgroundFill() const;
    // The skin's opacity (0.5 while disabled, else 1).
    qreal skinOpacity() const;

protected:
    void applyState(const QString& state) override;
    void hostChanged(QWidget* previous, QWidget* current) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_contentGroup;
    QGraphicsOpacityEffect* m_fade = nullptr;
    bool m_chromeVisible = true;
};
