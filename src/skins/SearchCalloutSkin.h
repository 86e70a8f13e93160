#pragma once

#include "platform/Skin.h"

class QGraphicsOpacityEffect;

// The skin of the search and filter pop-ups: a frame with square corners
// whose background rectangle is filled with the host's "backgroundColor"
// at its "backgroundAlpha" (no background while the host has no colour),
// and the content group "contentGroup" that holds the host's controls.
// States "normal", "disabled" (the whole pop-up at half opacity), "closed"
// and "disabledAndClosed" (the frame hidden).
class SearchCalloutSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::SearchCalloutSkin";

    explicit SearchCalloutSkin(QWidget* parent = nullptr);

    QWidget* contentGroup() const { return m_contentGroup; }
    bool isFrameVisible() const { return m_frameVisible; }
    // The fill the background gets now (invalid for none).
    QColor backgroundFill() const;

protected:
    void applyState(const QString& state) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_contentGroup;
    QGraphicsOpacityEffect* m_opacity;
    bool m_frameVisible = false;
};
